#include "app/segment_drawing.h"

#include <cstddef>

#include "console/console_screen.h"
#include "base/int32_range.h"

namespace termflag {

namespace {

constexpr double kFarSideDepth = 5.0;

bool LeftOut(const Vector4& p1, const Vector4& p2, SegmentCull cull) {
  return cull == SegmentCull::kFarSide && (p1.z > kFarSideDepth || p2.z > kFarSideDepth);
}

// Column cx + x and row cy - y, formed in double and truncated toward zero.
void DrawSegment(ConsoleScreen& screen, const Vector4& p1, const Vector4& p2, char glyph,
                 uint16_t attribute) {
  const int32_t cx = screen.Width() / 2;
  const int32_t cy = screen.Height() / 2;
  const double column1 = static_cast<double>(cx) + p1.x;
  const double row1 = static_cast<double>(cy) - p1.y;
  const double column2 = static_cast<double>(cx) + p2.x;
  const double row2 = static_cast<double>(cy) - p2.y;
  if (!FitsInt32(column1) || !FitsInt32(row1) || !FitsInt32(column2) || !FitsInt32(row2)) {
    return;
  }
  screen.DrawLine(static_cast<int32_t>(column1), static_cast<int32_t>(row1),
                  static_cast<int32_t>(column2), static_cast<int32_t>(row2), glyph, attribute);
}

}  // namespace

void DrawSegments(ConsoleScreen& screen, const std::vector<Vector4>& points, char glyph,
                  uint16_t attribute, SegmentCull cull) {
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    if (!LeftOut(points[i], points[i + 1], cull)) {
      DrawSegment(screen, points[i], points[i + 1], glyph, attribute);
    }
  }
}

}  // namespace termflag
