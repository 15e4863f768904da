#include "testing/soak/heap_usage.h"

#if defined(__SANITIZE_ADDRESS__)
#define TERMFLAG_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERMFLAG_ASAN_HEAP 1
#endif
#endif

#if defined(TERMFLAG_ASAN_HEAP)
// In every AddressSanitizer runtime; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace termflag {

#if defined(TERMFLAG_ASAN_HEAP)
size_t LiveHeapBytes() {
  return __sanitizer_get_current_allocated_bytes();
}
#else
// Small blocks in the arenas, large ones mapped on their own.
size_t LiveHeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
#endif

}  // namespace termflag
