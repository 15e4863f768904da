#include "app/build_sphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "math3d/vector4.h"
#include "math3d/wireframe.h"

namespace termflag {

namespace {

// The ring heights, cos of 0.4, 0.4 + (pi - 0.8) / 4, ... , pi - 0.4, to six places: both caps
// within 0.4 radian of the poles are open, and the rings are evenly spaced between.
constexpr double kRingHeights[] = {0.921061, 0.552531, 0.0, -0.552531, -0.921061};
constexpr int32_t kRings = 5;
constexpr int32_t kMeridians = 6;

// The ring a point lies on, or -1.
int32_t RingOf(const Vector4& p) {
  for (int32_t i = 0; i < kRings; ++i) {
    if (std::fabs(p.y - kRingHeights[i]) < 1e-6) {
      return i;
    }
  }
  return -1;
}

// The meridian a point lies on, by its azimuth from +x toward +z in steps of 60 degrees, or -1.
int32_t MeridianOf(const Vector4& p) {
  const double degrees = std::atan2(p.z, p.x) * 180.0 / 3.141592653589793;
  const double step = (degrees < -1e-9 ? degrees + 360.0 : degrees) / 60.0;
  const double nearest = std::round(step);
  return std::fabs(step - nearest) < 1e-9 ? static_cast<int32_t>(nearest) % kMeridians : -1;
}

struct Segment {
  Vector4 a;
  Vector4 b;
};

std::vector<Segment> Segments() {
  Wireframe ball;
  BuildSphere(ball);
  std::vector<Segment> segments;
  for (int32_t i = 0; i + 1 < ball.PointCount(); i += 2) {
    segments.push_back({ball.PointAt(i), ball.PointAt(i + 1)});
  }
  return segments;
}

bool IsRingSegment(const Segment& s) {
  return RingOf(s.a) == RingOf(s.b);
}

}  // namespace

TEST(BuildSphereTest, EveryPointLiesOnTheUnitSphereOnARingAndAMeridian) {
  Wireframe ball;
  BuildSphere(ball);
  ASSERT_EQ(ball.PointCount(), 108);
  std::set<std::pair<int32_t, int32_t>> places;
  for (int32_t i = 0; i < ball.PointCount(); ++i) {
    const Vector4& p = ball.PointAt(i);
    EXPECT_NEAR(p.Length(), 1.0, 1e-15) << i;
    EXPECT_EQ(p.w, 1.0) << i;
    ASSERT_NE(RingOf(p), -1) << i << " at y " << p.y;
    ASSERT_NE(MeridianOf(p), -1) << i;
    places.insert({RingOf(p), MeridianOf(p)});
  }
  EXPECT_EQ(places.size(), static_cast<size_t>(kRings * kMeridians));
}

// 30 ring segments close a hexagon on each ring, 24 meridian segments join each ring to the next
// at the same azimuth.
TEST(BuildSphereTest, RingsAreClosedHexagonsAndMeridiansJoinNeighbouringRings) {
  const std::vector<Segment> segments = Segments();
  ASSERT_EQ(segments.size(), 54u);
  std::map<int32_t, std::set<std::pair<int32_t, int32_t>>> ringSides;
  std::set<std::pair<int32_t, int32_t>> meridianSides;
  for (const Segment& s : segments) {
    if (IsRingSegment(s)) {
      const int32_t from = MeridianOf(s.a);
      const int32_t to = MeridianOf(s.b);
      EXPECT_EQ(to, (from + 1) % kMeridians) << "ring " << RingOf(s.a);
      ringSides[RingOf(s.a)].insert({from, to});
      // A hexagon's side is as long as its circumradius.
      EXPECT_NEAR(s.a.Distance(s.b), std::sqrt(s.a.x * s.a.x + s.a.z * s.a.z), 1e-14);
    } else {
      EXPECT_EQ(RingOf(s.b), RingOf(s.a) + 1);
      EXPECT_EQ(MeridianOf(s.a), MeridianOf(s.b));
      meridianSides.insert({RingOf(s.a), MeridianOf(s.a)});
    }
  }
  ASSERT_EQ(ringSides.size(), static_cast<size_t>(kRings));
  for (const auto& ring : ringSides) {
    EXPECT_EQ(ring.second.size(), static_cast<size_t>(kMeridians)) << "ring " << ring.first;
  }
  EXPECT_EQ(meridianSides.size(), static_cast<size_t>((kRings - 1) * kMeridians));
}

// Ring by ring from the top, meridian by meridian from +x toward +z: each ring segment followed by
// the meridian segment that leaves its first point downwards; the bottom ring has ring segments
// only.
TEST(BuildSphereTest, SegmentsComeRingByRingEachRingSideWithItsMeridianBelow) {
  const std::vector<Segment> segments = Segments();
  size_t k = 0;
  for (int32_t ring = 0; ring < kRings; ++ring) {
    for (int32_t meridian = 0; meridian < kMeridians; ++meridian) {
      ASSERT_LT(k, segments.size());
      const Segment& side = segments[k++];
      EXPECT_TRUE(IsRingSegment(side)) << k;
      EXPECT_EQ(RingOf(side.a), ring) << k;
      EXPECT_EQ(MeridianOf(side.a), meridian) << k;
      if (ring < kRings - 1) {
        const Segment& down = segments[k++];
        EXPECT_FALSE(IsRingSegment(down)) << k;
        EXPECT_EQ(down.a.x, side.a.x) << k;
        EXPECT_EQ(down.a.y, side.a.y) << k;
        EXPECT_EQ(down.a.z, side.a.z) << k;
      }
    }
  }
  EXPECT_EQ(k, segments.size());
}

TEST(BuildSphereTest, TheTopAndBottomRingsMirrorEachOtherInY) {
  std::map<int32_t, Vector4> top;
  std::map<int32_t, Vector4> bottom;
  for (const Segment& s : Segments()) {
    for (const Vector4& p : {s.a, s.b}) {
      if (RingOf(p) == 0) {
        top[MeridianOf(p)] = p;
      } else if (RingOf(p) == kRings - 1) {
        bottom[MeridianOf(p)] = p;
      }
    }
  }
  ASSERT_EQ(top.size(), static_cast<size_t>(kMeridians));
  for (const auto& [meridian, p] : top) {
    EXPECT_NEAR(p.x, bottom[meridian].x, 1e-15) << meridian;
    EXPECT_NEAR(p.z, bottom[meridian].z, 1e-15) << meridian;
    EXPECT_NEAR(p.y, -bottom[meridian].y, 1e-15) << meridian;
  }
}

}  // namespace termflag
