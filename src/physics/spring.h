#pragma once

#include <cstdint>

namespace termflag {

// A linear spring without damping between two particles of one world, named by their indices in
// it. Its force on its ends is the world's to apply (sub_step_algorithm.h): a stretched spring
// pulls them together and a compressed one pushes them apart, with equal and opposite forces; ends
// that coincide get none.
struct Spring {
  int32_t particleA = 0;
  int32_t particleB = 0;
  double stiffness = 600.0;
  double restLength = 1.6;
};

}  // namespace termflag
