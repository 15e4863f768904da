#pragma once

#include <cstdint>

namespace termflag {

// What the five sliders read, taken together once a pass: the values their captions show.
struct SliderSettings {
  int32_t wind = 0;
  int32_t gravity = 0;
  int32_t springConstant = 0;
  int32_t drag = 0;
  int32_t turbulence = 0;
};

}  // namespace termflag
