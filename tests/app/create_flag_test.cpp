/*
 * Checks the flag as it is first built: its forces, the grid of particles, the springs between
 * neighbours, and the refusal of a grid too large for its world. The fixture holds a flag of 6
 * columns and 4 rows on a pole 14 long, and the shape tests build others. One spacing, twice the
 * pole's length divided by the columns, sets both the particles' places and the springs' rest
 * length.
 */
#include "app/create_flag.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/termflag_error.h"
#include "tests/support/expect_vector.h"

namespace termflag {

// The attachment points of the first frame: no rotation, the ball where it starts.
class CreateFlagTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so a test may change this flag, as
  // StartsInBalance does, without touching the others.
  PhysicsWorld flag = CreateFlag(Vector4(0, 17, 0, 1), Vector4(0, 3, 0, 1), 6, 4);
};

TEST_F(CreateFlagTest, SetsTheStartingForces) {
  ExpectVector(flag.gravity, 0, -800, 0, 0);
  EXPECT_EQ(flag.drag, 0.15);
  ExpectVector(flag.wind, -20, 0, 0, 0);
  EXPECT_EQ(flag.Turbulence(), 160);
}

// Particle i * 6 + j is in row i counted down from the top and column j counted away from the
// pole, so indices 0, 6, 12 and 18 are the edge at the pole.
TEST_F(CreateFlagTest, LaysParticlesOutRowByRowFromThePole) {
  ASSERT_EQ(flag.ParticleCount(), 24);
  // About 4.667. The three gaps between four rows add up to 14, which puts the last row level with
  // the pole's lower end at y 3; the five gaps between columns reach x 23.33.
  const double spacing = 14.0 * 2 / 6;
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t j = 0; j < 6; ++j) {
      const Particle& particle = flag.ParticleAt(i * 6 + j);
      SCOPED_TRACE(i * 6 + j);
      EXPECT_EQ(particle.mass, 0.01);
      // Exact comparison holds because the expected value is worked out with the same operations.
      // The fractions further down are rounded along another path and get the few units in the
      // last place that EXPECT_DOUBLE_EQ allows.
      EXPECT_EQ(particle.position.x, j * spacing);
      EXPECT_EQ(particle.position.y, 17 - i * spacing);
      EXPECT_EQ(particle.position.z, 0);
      EXPECT_EQ(particle.position.w, 1);
      ExpectVector(particle.velocity, 0, 0, 0, 0);
    }
  }
  EXPECT_DOUBLE_EQ(flag.ParticleAt(5).position.x, 70.0 / 3);
  EXPECT_EQ(flag.ParticleAt(5).position.y, 17);
  EXPECT_DOUBLE_EQ(flag.ParticleAt(23).position.x, 70.0 / 3);
  EXPECT_DOUBLE_EQ(flag.ParticleAt(23).position.y, 3);
  EXPECT_DOUBLE_EQ(flag.ParticleAt(6).position.y, 17 - 14.0 / 3);
  EXPECT_DOUBLE_EQ(flag.ParticleAt(12).position.y, 17 - 28.0 / 3);
  EXPECT_DOUBLE_EQ(flag.ParticleAt(18).position.y, 3);
}

TEST_F(CreateFlagTest, JoinsNeighboursColumnByColumnAtRestLength) {
  // Per column: the horizontal then the vertical spring of each row; the last column has vertical
  // springs only.
  const std::vector<std::pair<int32_t, int32_t>> expected = {
      {0, 1},   {0, 6},   {6, 7},   {6, 12},  {12, 13}, {12, 18}, {18, 19}, {1, 2},
      {1, 7},   {7, 8},   {7, 13},  {13, 14}, {13, 19}, {19, 20}, {2, 3},   {2, 8},
      {8, 9},   {8, 14},  {14, 15}, {14, 20}, {20, 21}, {3, 4},   {3, 9},   {9, 10},
      {9, 15},  {15, 16}, {15, 21}, {21, 22}, {4, 5},   {4, 10},  {10, 11}, {10, 16},
      {16, 17}, {16, 22}, {22, 23}, {5, 11},  {11, 17}, {17, 23}};
  // Four rows of 5 horizontal springs make 20, six columns of 3 vertical ones make 18.
  ASSERT_EQ(flag.SpringCount(), 38);
  const std::vector<Vector4>& lines = flag.Lines();
  // Two end points for each spring, at 2 * s and 2 * s + 1. The assertion stops the test before
  // the loop could index past the end.
  ASSERT_EQ(lines.size(), 76u);
  for (int32_t s = 0; s < flag.SpringCount(); ++s) {
    SCOPED_TRACE(s);
    const Spring& spring = flag.SpringAt(s);
    EXPECT_EQ(spring.particleA, expected[s].first);
    EXPECT_EQ(spring.particleB, expected[s].second);
    EXPECT_EQ(spring.stiffness, 400);
    EXPECT_EQ(spring.restLength, 14.0 * 2 / 6);
    const Vector4& a = flag.ParticleAt(spring.particleA).position;
    const Vector4& b = flag.ParticleAt(spring.particleB).position;
    EXPECT_DOUBLE_EQ(a.Distance(b), spring.restLength);
    ExpectVector(lines[2 * s], a);
    ExpectVector(lines[2 * s + 1], b);
  }
}

TEST_F(CreateFlagTest, StartsInBalance) {
  // Every spring at its rest length: the only forces of the first evaluation are gravity and the
  // drag of the wind, the same for every particle.
  flag.SetTurbulence(0);
  // Wind times drag over mass gives -20 * 0.15 / 0.01 = -300 along x, while gravity is already an
  // acceleration and is not divided by the mass. The turbulence of 160 had to be set to 0 first
  // for the wind to act alone.
  flag.EvaluateDerivatives();
  for (int32_t i = 0; i < flag.ParticleCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(flag.ParticleAt(i).acceleration.x, -20 * 0.15 / 0.01, 1e-9);
    EXPECT_NEAR(flag.ParticleAt(i).acceleration.y, -800, 1e-9);
  }
}

// The ends differ by (3, -4, 0), a distance of 5 in which w has no part. The rows still go
// straight down from the first end rather than along the slanted line, and w is the first end's
// 0.5.
TEST(CreateFlagShapeTest, OnlyTheDistanceBetweenTheEndsMatters) {
  const PhysicsWorld flag = CreateFlag(Vector4(1, 2, 3, 0.5), Vector4(4, -2, 3, 7), 6, 4);
  const double spacing = 5.0 * 2 / 6;
  for (int32_t i = 0; i < 4; ++i) {
    for (int32_t j = 0; j < 6; ++j) {
      SCOPED_TRACE(i * 6 + j);
      ExpectVector(flag.ParticleAt(i * 6 + j).position, j * spacing + 1, 2 - i * spacing, 3, 0.5);
    }
  }
}

// Springs number rows * (columns - 1) + columns * (rows - 1): for 20 x 15 that is 285 + 280 = 565.
// A single row or column has springs in one direction, a single particle none.
TEST(CreateFlagShapeTest, CountsFollowTheGrid) {
  struct Case {
    int32_t columns, rows, particles, springs;
  };
  const Case cases[] = {
      {6, 4, 24, 38}, {1, 1, 1, 0}, {3, 1, 3, 2}, {1, 3, 3, 2}, {20, 15, 300, 565}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    const PhysicsWorld flag =
        CreateFlag(Vector4(0, 17, 0, 1), Vector4(0, 3, 0, 1), c.columns, c.rows);
    EXPECT_EQ(flag.ParticleCount(), c.particles);
    EXPECT_EQ(flag.SpringCount(), c.springs);
  }
}

// 50 x 40 needs 2000 particles, one too many, and is refused for them although its springs would
// not fit either. 40 x 40 has 1600 particles, which fit, but needs 3120 springs.
TEST(CreateFlagShapeTest, AGridBeyondTheWorldsCapacityIsRefused) {
  struct Case {
    int32_t columns, rows;
    const char* message;
  };
  const Case cases[] = {
      {50, 40, "The world is full: it holds at most 1999 particles"},
      {40, 40, "The world is full: it holds at most 999 springs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    // Stays in place if nothing is thrown, so a grid wrongly accepted shows up as a readable
    // mismatch.
    std::string message = "no exception";
    try {
      CreateFlag(Vector4(0, 17, 0, 1), Vector4(0, 3, 0, 1), c.columns, c.rows);
    } catch (const TermflagError& error) {
      message = error.what();
    }
    EXPECT_EQ(message, c.message);
  }
  // A world made larger holds the whole grid.
  PhysicsWorld large(1600, 3120);
  // The capacity is exactly what the grid needs, 1600 particles and 2 * 40 * 39 springs, so a
  // single extra one would be refused.
  BuildFlag(large, Vector4(0, 17, 0, 1), Vector4(0, 3, 0, 1), 40, 40);
  EXPECT_EQ(large.ParticleCount(), 1600);
  EXPECT_EQ(large.SpringCount(), 3120);
}

}  // namespace termflag
