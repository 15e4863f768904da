#pragma once

#include <cstddef>

namespace termflag {

// The bytes the process holds on the heap now: from the allocator that serves it, which under
// AddressSanitizer is the sanitizer's own rather than the C library's.
size_t LiveHeapBytes();

}  // namespace termflag
