#pragma once

#include <cstdint>

namespace termflag {

// The lattice repeats every 2000 units along each axis.
constexpr int32_t noisePeriodX = 2000;
constexpr int32_t noisePeriodY = 2000;
constexpr int32_t noisePeriodZ = 2000;

// A pseudo-random value in [0, 1] for each lattice point.
double LatticeHash(int32_t ix, int32_t iy, int32_t iz);
// The lattice values blended trilinearly: continuous, in [0, 1], periodic.
double ValueNoise(double x, double y, double z);
// Six octaves of ValueNoise, shifted down and clamped to [0, 1].
double TurbulenceNoise(double x, double y, double z);

}  // namespace termflag
