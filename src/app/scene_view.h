#pragma once

#include <cstdint>

namespace termflag {

// Where view space meets the grid. View space is the scene's own: x to the right, y upwards, in
// the units of the grid the scene was drawn for, in which the ball is 10 across its radius. The
// view point (x, y) is drawn at column centreColumn + x * scale, row centreRow - y * scale, and a
// pointer that moves d cells moves the ball d / scale units. The cloth is simulated in view space,
// so its physics is the same at every scale.
struct SceneView {
  int32_t centreColumn = 0;
  int32_t centreRow = 0;
  double scale = 1.0;
};

}  // namespace termflag
