/*
 * Formats the notice into the caller's buffer, cutting it to fit.
 */
#include "app/size_notice.h"

#include <algorithm>
#include <cstdio>

namespace termflag {

int32_t TermflagSizeNotice(char* text, int32_t capacity, int32_t gridWidth, int32_t gridHeight,
                           int32_t terminalWidth, int32_t terminalHeight) {
  if (capacity <= 0) {
    return 0;
  }
  const int written = std::snprintf(text, static_cast<size_t>(capacity),
                                    "termflag needs %d x %d cells; this window is %d x %d",
                                    gridWidth, gridHeight, terminalWidth, terminalHeight);
  // snprintf returns the uncut length, or a negative value on error: capacity 20 yields at most
  // 19, an error 0.
  return std::clamp(written, 0, capacity - 1);
}

}  // namespace termflag
