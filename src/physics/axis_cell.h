#pragma once

#include <cmath>
#include <cstdint>

// Where a coordinate falls on one axis: the lattice index of its cell, the index below that
// (wrapping from 0 to period - 1), and the distance above the lower index.
struct AxisCell {
  int32_t index;
  int32_t lower;
  double fraction;
};

inline AxisCell LocateOnAxis(double c, int32_t period) {
  // The integer steps below stay within int32_t for |c| < 2^31 - 2 * period. Farther out the
  // coordinate is first reduced by whole periods (fmod is exact, so the cell and the fraction stay
  // those of the coordinate itself); a coordinate that is not finite has no cell and samples the
  // origin's.
  if (!(std::fabs(c) < 2147483648.0 - 2.0 * period)) {
    c = std::isfinite(c) ? std::fmod(c, static_cast<double>(period)) : 0.0;
  }
  if (c < 0.0) {
    const int32_t periods = static_cast<int32_t>(c / period);
    c += static_cast<double>((periods - 1) * -period);
  }
  const int32_t whole = static_cast<int32_t>(c);
  AxisCell cell;
  cell.fraction = c - whole;
  cell.index = (whole + period) % period;
  cell.lower = (cell.index + period - 1) % period;
  return cell;
}
