#pragma once

#include <cstdint>

// The interactive loop's pace: a pass, then a pause this long.
constexpr int32_t kFramePeriodMilliseconds = 33;
