#include "physics/turbulence_noise.h"

#include <cmath>

namespace termflag {

// Where a coordinate falls on one axis: the lattice index of its cell, the index below that
// (wrapping from 0 to period - 1), and the distance above the lower index.
struct AxisCell {
  int32_t index;
  int32_t lower;
  double fraction;
};

static AxisCell LocateOnAxis(double c, int32_t period) {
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

double LatticeHash(int32_t ix, int32_t iy, int32_t iz) {
  // The hash wraps on 32 bits. Unsigned arithmetic gives the same bits as two's complement without
  // the undefined behaviour of signed overflow.
  uint32_t n = static_cast<uint32_t>(ix) + static_cast<uint32_t>(iy) * 57u +
               static_cast<uint32_t>(iz) * 3461u;
  const bool positive = n != 0u && n < 0x80000000u;
  if (!positive) {
    n = 0u - n;
  }
  n = (n << 13) ^ n;
  const uint32_t v = n * (n * n * 15731u + 789221u) + 1376312589u;
  return v / 4294967295.0;
}

double ValueNoise(double x, double y, double z) {
  const AxisCell cx = LocateOnAxis(x, noisePeriodX);
  const AxisCell cy = LocateOnAxis(y, noisePeriodY);
  const AxisCell cz = LocateOnAxis(z, noisePeriodZ);
  const double fx = cx.fraction;
  const double fy = cy.fraction;
  const double fz = cz.fraction;
  double sum = 0.0;
  sum += fx * fy * fz * LatticeHash(cx.index, cy.index, cz.index);
  sum += (1 - fy) * fx * fz * LatticeHash(cx.index, cy.lower, cz.index);
  sum += (1 - fx) * fy * fz * LatticeHash(cx.lower, cy.index, cz.index);
  sum += (1 - fx) * (1 - fy) * fz * LatticeHash(cx.lower, cy.lower, cz.index);
  sum += fx * fy * (1 - fz) * LatticeHash(cx.index, cy.index, cz.lower);
  sum += (1 - fy) * fx * (1 - fz) * LatticeHash(cx.index, cy.lower, cz.lower);
  sum += (1 - fx) * fy * (1 - fz) * LatticeHash(cx.lower, cy.index, cz.lower);
  sum += (1 - fx) * (1 - fy) * (1 - fz) * LatticeHash(cx.lower, cy.lower, cz.lower);
  return sum;
}

double TurbulenceNoise(double x, double y, double z) {
  // Six octaves, each of twice the frequency and half the amplitude of the one before: detail at
  // every scale from one lattice cell down to 1/32 of one, the coarse shape dominating. The sum
  // lies in [0, 1.96875] and averages about half of that, 0.98 (the lattice values average 0.5);
  // less 0.45 it averages near the middle of [0, 1], and the clamp cuts off what lies outside.
  double sum = 0.0;
  double amplitude = 1.0;
  for (int32_t octave = 0; octave < 6; ++octave) {
    const double frequency = static_cast<double>(1 << octave);
    sum += ValueNoise(x * frequency, y * frequency, z * frequency) * amplitude;
    // Halving is exact, so the amplitudes are exactly 1, 0.5, ..., 0.03125.
    amplitude *= 0.5;
  }
  const double shifted = sum - 0.45;
  if (shifted < 0.0) {
    return 0.0;
  }
  if (shifted > 1.0) {
    return 1.0;
  }
  return shifted;
}

}  // namespace termflag
