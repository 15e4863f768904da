/*
 * Checks a list of model points that is kept apart from its transformed copies. Points are added,
 * a matrix is set or multiplied on, and TransformedPoints then works out the copies from the model
 * points, so a change shows only after the next call. The copies live in one storage that callers
 * may hold on to between calls, and the number of points is capped.
 */
#include "math3d/wireframe.h"

#include <gtest/gtest.h>

#include "tests/support/expect_vector.h"

namespace termflag {

TEST(WireframeTest, StartsEmptyWithTheIdentity) {
  Wireframe wireframe;
  EXPECT_EQ(wireframe.PointCount(), 0);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(wireframe.Transform().m[i], Identity().m[i]);
  }
  EXPECT_TRUE(wireframe.TransformedPoints().empty());
}

TEST(WireframeTest, AddPointGivesWOneAndAddPointCopyKeepsIt) {
  Wireframe wireframe;
  wireframe.AddPoint(1, 2, 3);
  wireframe.AddPointCopy(Vector4(4, 5, 6, 0.5));
  ASSERT_EQ(wireframe.PointCount(), 2);
  ExpectVector(wireframe.PointAt(0), 1, 2, 3, 1);
  ExpectVector(wireframe.PointAt(1), 4, 5, 6, 0.5);
  const std::vector<Vector4>& points = wireframe.TransformedPoints();
  ASSERT_EQ(points.size(), 2u);
  ExpectVector(points[0], 1, 2, 3, 1);
  ExpectVector(points[1], 4, 5, 6, 0.5);
}

TEST(WireframeTest, TranslationMovesAddedPointsButNotDirections) {
  Wireframe wireframe;
  wireframe.AddPoint(0, 3, 0);
  // With w 0 this is a direction, so the translation's offset is multiplied by 0 and drops out.
  wireframe.AddPointCopy(Vector4(0, 3, 0, 0));
  wireframe.SetTransform(Translation(1, 0, 0));
  const std::vector<Vector4>& points = wireframe.TransformedPoints();
  ExpectVector(points[0], 1, 3, 0, 1);
  ExpectVector(points[1], 0, 3, 0, 0);
}

// The drawing reads the points of every pass from the same storage, refreshed by each call, and
// leaves the model points as they were.
TEST(WireframeTest, EachCallRefreshesTheSameStorageFromTheModelPoints) {
  Wireframe wireframe;
  wireframe.AddPoint(0, 1, 0);
  wireframe.AddPoint(0, 3, 0);
  // Taken before the transform changes, to show that a later call with the same number of points
  // neither moves nor replaces the storage.
  const Vector4* first = wireframe.TransformedPoints().data();
  wireframe.SetTransform(Scaling(10));
  const std::vector<Vector4>& scaled = wireframe.TransformedPoints();
  EXPECT_EQ(scaled.data(), first);
  EXPECT_EQ(&wireframe.LastTransformedPoints(), &scaled);
  ExpectVector(scaled[0], 0, 10, 0, 1);
  ExpectVector(scaled[1], 0, 30, 0, 1);
  ExpectVector(wireframe.PointAt(1), 0, 3, 0, 1);

  wireframe.ResetTransform();
  // The result is ignored because scaled already refers to the storage this call refills. The
  // first y goes from 10 back to 1, which shows that the call starts from the model point and not
  // from the previous result.
  wireframe.TransformedPoints();
  ExpectVector(scaled[0], 0, 1, 0, 1);
  ExpectVector(scaled[1], 0, 3, 0, 1);
}

TEST(WireframeTest, ApplyTransformPostMultiplies) {
  Wireframe wireframe;
  wireframe.AddPoint(1, 0, 0);
  wireframe.SetTransform(Translation(1, 0, 0));
  // The scaling becomes the right factor and so acts first: 1*10 + 1 = 11. Multiplied on from the
  // left, it would give (1 + 1)*10 = 20.
  wireframe.ApplyTransform(Scaling(10));
  ExpectVector(wireframe.TransformedPoints()[0], 11, 0, 0, 1);
}

TEST(WireframeTest, PointsBeyondTheCapacityAreNotAdded) {
  Wireframe wireframe;
  for (int i = 0; i < Wireframe::kCapacity; ++i) {
    wireframe.AddPoint(i, 0, 0);
  }
  // Points over the limit are dropped silently, by both ways of adding; neither overwrites an
  // earlier point.
  wireframe.AddPoint(-1, 0, 0);
  wireframe.AddPointCopy(Vector4(-1, 0, 0, 1));
  EXPECT_EQ(wireframe.PointCount(), Wireframe::kCapacity);
  const std::vector<Vector4>& points = wireframe.TransformedPoints();
  ASSERT_EQ(points.size(), static_cast<size_t>(Wireframe::kCapacity));
  // The x values count up from 0, so 999 at the end is the last point that fitted, not one of the
  // two with -1.
  ExpectVector(points.back(), 999, 0, 0, 1);
}

TEST(WireframeTest, APointAddedAfterATransformIsTransformedByTheNextCall) {
  Wireframe wireframe;
  wireframe.AddPoint(0, 1, 0);
  wireframe.SetTransform(Scaling(2));
  // This call fills the storage for one point; the next has to extend it to two and transform the
  // newcomer, 7*2 = 14.
  wireframe.TransformedPoints();
  wireframe.AddPoint(7, 7, 7);
  const std::vector<Vector4>& points = wireframe.TransformedPoints();
  ASSERT_EQ(points.size(), 2u);
  ExpectVector(points[1], 14, 14, 14, 1);
}

}  // namespace termflag
