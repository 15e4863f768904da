#pragma once

#include <cstdint>

namespace termflag {

// The interactive loop's pace: a pass, then a pause this long, about 30 frames a second. Every
// pass advances the simulation by the same period of simulated time, whatever it really took.
constexpr int32_t kFramePeriodMilliseconds = 33;
// The same period in seconds: 33 / 1000.0 rounds to the same double as 0.033.
constexpr double kFramePeriodSeconds = kFramePeriodMilliseconds / 1000.0;

}  // namespace termflag
