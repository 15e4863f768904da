#include "math3d/wireframe.h"

#include <gtest/gtest.h>
#include "support/expect_vector.h"

TEST(WireframeTest, StartsEmptyWithTheIdentity) {
  Wireframe wireframe;
  EXPECT_EQ(wireframe.capacity, 1000);
  EXPECT_EQ(wireframe.pointCount, 0);
  EXPECT_EQ(wireframe.transformed, nullptr);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(wireframe.transform.m[i], Identity().m[i]);
  }
  Vector4** points = wireframe.TransformedPoints();
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points[0], nullptr);
}

TEST(WireframeTest, IdentityReturnsCopiesOfThePointsInOrder) {
  Wireframe wireframe;
  wireframe.AddPoint(1, 2, 3);
  wireframe.AddPointCopy(Vector4(4, 5, 6, 0.5));
  Vector4** points = wireframe.TransformedPoints();
  ExpectVector(*points[0], 1, 2, 3, 1);
  ExpectVector(*points[1], 4, 5, 6, 0.5);
  EXPECT_EQ(points[2], nullptr);
  EXPECT_NE(points[0], wireframe.points[0]);
}

TEST(WireframeTest, TranslationMovesAddedPointsButNotDirections) {
  Wireframe wireframe;
  wireframe.AddPoint(0, 3, 0);
  wireframe.AddPointCopy(Vector4(0, 3, 0, 0));
  wireframe.SetTransform(Translation(1, 0, 0));
  Vector4** points = wireframe.TransformedPoints();
  ExpectVector(*points[0], 1, 3, 0, 1);
  ExpectVector(*points[1], 0, 3, 0, 0);
}

TEST(WireframeTest, CacheKeepsItsVectorsAndRefreshesTheirValues) {
  Wireframe wireframe;
  wireframe.AddPoint(0, 1, 0);
  wireframe.AddPoint(0, 3, 0);
  Vector4** first = wireframe.TransformedPoints();
  Vector4* firstPoint = first[0];
  wireframe.SetTransform(Scaling(10));
  Vector4** second = wireframe.TransformedPoints();
  EXPECT_EQ(second, first);
  EXPECT_EQ(second[0], firstPoint);
  ExpectVector(*second[0], 0, 10, 0, 1);
  ExpectVector(*second[1], 0, 30, 0, 1);

  wireframe.ResetTransform();
  wireframe.TransformedPoints();
  ExpectVector(*first[0], 0, 1, 0, 1);
  ExpectVector(*first[1], 0, 3, 0, 1);
}

TEST(WireframeTest, ApplyTransformPostMultiplies) {
  Wireframe wireframe;
  wireframe.AddPoint(1, 0, 0);
  wireframe.SetTransform(Translation(1, 0, 0));
  wireframe.ApplyTransform(Scaling(10));
  ExpectVector(*wireframe.TransformedPoints()[0], 11, 0, 0, 1);
}

TEST(WireframeTest, PointsBeyondTheCapacityAreNotAdded) {
  Wireframe wireframe;
  for (int i = 0; i < 1000; ++i) {
    wireframe.AddPoint(i, 0, 0);
  }
  EXPECT_EQ(wireframe.pointCount, wireframe.capacity);
  wireframe.AddPoint(-1, 0, 0);
  wireframe.AddPointCopy(Vector4(-1, 0, 0, 1));
  EXPECT_EQ(wireframe.pointCount, 1000);
  Vector4** points = wireframe.TransformedPoints();
  ExpectVector(*points[999], 999, 0, 0, 1);
  EXPECT_EQ(points[1000], nullptr);
}

TEST(WireframeTest, PointsAddedAfterTheCacheExistsAreNotStored) {
  Wireframe wireframe;
  wireframe.AddPoint(0, 1, 0);
  wireframe.AddPoint(0, 3, 0);
  Vector4** points = wireframe.TransformedPoints();
  wireframe.AddPoint(7, 7, 7);
  wireframe.AddPointCopy(Vector4(8, 8, 8, 1));
  EXPECT_EQ(wireframe.pointCount, 2);
  EXPECT_EQ(wireframe.points[2], nullptr);
  EXPECT_EQ(wireframe.TransformedPoints(), points);
  ExpectVector(*points[1], 0, 3, 0, 1);
  EXPECT_EQ(points[2], nullptr);
}
