#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace termflag {

// Arithmetic on 32-bit cell coordinates and widget fields is done in wider types and brought back
// through these, so that no sum overflows and no double outside the 32-bit range is converted to an
// integer (a cloth driven unstable produces such doubles, and infinities and NaNs besides).

inline int32_t ClampToInt32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  if (v > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(v);
}

// Whether truncating v toward zero gives an int32_t.
inline bool FitsInt32(double v) {
  return std::isfinite(v) && v > -2147483649.0 && v < 2147483648.0;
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

}  // namespace termflag
