/*
 * Walks a flat list of view-space points two at a time, drops the pairs the cull mode excludes,
 * and hands the rest to the screen as lines between whole cells.
 */
#include "app/segment_drawing.h"

#include <cstddef>

#include "console/console_screen.h"
#include "base/int32_range.h"

namespace termflag {

namespace {

constexpr double kFarSideDepth = 5.0;

bool LeftOut(const Vector4& p1, const Vector4& p2, SegmentCull cull) {
  // The comparison is strict, so an end at exactly z = 5 is still drawn.
  return cull == SegmentCull::kFarSide && (p1.z > kFarSideDepth || p2.z > kFarSideDepth);
}

// Column cx + x * scale and row cy - y * scale, formed in double and truncated toward zero.
void DrawSegment(ConsoleScreen& screen, const SceneView& view, const Vector4& p1, const Vector4& p2,
                 char glyph, uint16_t attribute) {
  const double cx = static_cast<double>(view.centreColumn);
  const double cy = static_cast<double>(view.centreRow);
  const double column1 = cx + p1.x * view.scale;
  const double row1 = cy - p1.y * view.scale;
  const double column2 = cx + p2.x * view.scale;
  const double row2 = cy - p2.y * view.scale;
  // Checked before the casts, because converting a double outside int32_t's range is undefined.
  // With centre (40, 12) and scale 0.4, point (3, -13) gives 41.2 and 17.2, hence column 41, row
  // 17.
  if (!FitsInt32(column1) || !FitsInt32(row1) || !FitsInt32(column2) || !FitsInt32(row2)) {
    return;
  }
  screen.DrawLine(static_cast<int32_t>(column1), static_cast<int32_t>(row1),
                  static_cast<int32_t>(column2), static_cast<int32_t>(row2), glyph, attribute);
}

}  // namespace

void DrawSegments(ConsoleScreen& screen, const SceneView& view, const std::vector<Vector4>& points,
                  char glyph, uint16_t attribute, SegmentCull cull) {
  // Writing i + 1 < size() avoids unsigned wrap-around on an empty list and skips an unpaired last
  // point.
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    if (!LeftOut(points[i], points[i + 1], cull)) {
      DrawSegment(screen, view, points[i], points[i + 1], glyph, attribute);
    }
  }
}

}  // namespace termflag
