#pragma once

// The interactive program runs one pass every 33 ms, about 30 frames a second, and every pass
// advances the simulation by this much simulated time, whatever the pass really took.
constexpr int kFramePeriodMilliseconds = 33;
// The same period in seconds: 33 / 1000.0 rounds to the same double as 0.033.
constexpr double kFramePeriodSeconds = kFramePeriodMilliseconds / 1000.0;
