#pragma once

#include <cstdint>
#include <vector>

#include "app/scene_view.h"
#include "math3d/vector4.h"

namespace termflag {

class ConsoleScreen;

// Which segments DrawSegments leaves out.
enum class SegmentCull : uint8_t {
  kDrawAll,
  // Segments with an end deeper than z = 5: on a ball of radius 10 about z = 0, its far side.
  kFarSide,
};

// Draws view-space segments, points 2k and 2k + 1 the ends of segment k, onto the screen: each
// point projected orthographically onto the grid as the view places it (x to the right, y upwards,
// depth dropped) and the pair joined by a line of glyph in attribute. A segment with an end that no
// cell coordinate can hold (a cloth driven unstable gets there) is not drawn.
void DrawSegments(ConsoleScreen& screen, const SceneView& view, const std::vector<Vector4>& points,
                  char glyph, uint16_t attribute, SegmentCull cull);

}  // namespace termflag
