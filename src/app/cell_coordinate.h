#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// A view-space coordinate becomes a cell coordinate by truncation toward zero. That conversion is
// only defined where the truncated value fits an int32_t, and a cloth driven unstable produces
// coordinates that do not (or are not finite at all).
inline bool FitsCellCoordinate(double v) {
  return std::isfinite(v) && v > -2147483649.0 && v < 2147483648.0;
}

// Truncation toward zero, saturated to the int32_t range; values that are not numbers give 0.
inline int32_t SaturatingTruncate(double v) {
  if (FitsCellCoordinate(v)) {
    return static_cast<int32_t>(v);
  }
  if (std::isnan(v)) {
    return 0;
  }
  return v < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}
