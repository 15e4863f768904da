#include "physics/turbulence_noise.h"

#include <cmath>

#include "physics/avx2_kernel.h"
#include "physics/axis_cell.h"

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
#if TERMFLAG_AVX2_KERNEL
  if (ProcessorHasAvx2()) {
    return ValueNoiseAvx2(x, y, z);
  }
#endif
  return ValueNoisePortable(x, y, z);
}

double ValueNoisePortable(double x, double y, double z) {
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
