#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Widget arithmetic on 32-bit fields is done in wider types and brought back through these, so
// that no sum overflows and no double outside the 32-bit range is converted to an integer.

inline int32_t ClampToInt32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  if (v > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(v);
}

// Truncates toward zero; values beyond the range saturate, and NaN gives 0.
inline int32_t TruncateToInt32(double v) {
  if (std::isnan(v)) {
    return 0;
  }
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(v);
}
