#pragma once

#include <cstdint>

namespace termflag {

// Heap allocations made so far through the global operator new, in every form, by the program
// that links allocation_counter.cpp (which replaces operator new and delete). A benchmark reads it
// before and after the code it measures.
int64_t AllocationCount();

}  // namespace termflag
