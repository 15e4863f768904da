#include "app/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "app/frame_period.h"
#include "math3d/vector4.h"
#include "physics/physics_world.h"
#include "tests/support/expect_vector.h"

namespace termflag {

namespace {

// The ball where the program starts it: its centre 13 cells below the screen's middle.
constexpr double kStartX = 0.0;
constexpr double kStartY = -13.0;
constexpr int32_t kColumns = 6;
constexpr int32_t kRows = 4;
constexpr int32_t kParticles = kColumns * kRows;
// The flag's cloth at rest, pole upright: 14 cells from the upper to the lower attachment point,
// three spacings.
constexpr double kSpacing = 14.0 / 3;
constexpr double kTop = 17.0;
constexpr double kTwoPi = 6.283185307179586;

// The sliders as the program starts them.
constexpr SliderSettings kStartSettings{26, 736, 148, 10, 7};
// With no drag, no gravity and no spring force, nothing pulls on the cloth: only the pole moves it.
constexpr SliderSettings kNoForces{0, 0, 0, 0, 0};

DragMoves Moves(std::initializer_list<DragMove> list) {
  DragMoves moves;
  for (const DragMove& move : list) {
    moves.Record(move);
  }
  return moves;
}

bool Pinned(int32_t particle) {
  return particle % kColumns == 0;
}

std::vector<Vector4> Positions(const Scene& scene) {
  std::vector<Vector4> positions;
  for (int32_t i = 0; i < scene.Flag()->ParticleCount(); ++i) {
    positions.push_back(scene.Flag()->ParticleAt(i).position);
  }
  return positions;
}

}  // namespace

// A cell of pointer movement is a unit of view space at scale 1, and 1 / scale units elsewhere;
// the view turns by the cell whatever the scale.
TEST(SceneTest, DragsTurnTheViewAndMoveTheBallWithThePointer) {
  Scene scene(kStartX, kStartY);
  scene.Turn(Moves({{1, 0}, {0, 1}, {2, -3}}));
  EXPECT_DOUBLE_EQ(scene.AngleZ(), -0.3);
  EXPECT_DOUBLE_EQ(scene.AngleX(), 0.2);
  scene.MoveBall(Moves({{1, 0}, {0, 1}, {4, 2}}), 1.0);
  EXPECT_EQ(scene.BallX(), 5.0);
  EXPECT_EQ(scene.BallY(), -16.0);
  scene.Turn(DragMoves());
  scene.MoveBall(DragMoves(), 1.0);
  EXPECT_DOUBLE_EQ(scene.AngleZ(), -0.3);
  EXPECT_EQ(scene.BallX(), 5.0);
  scene.MoveBall(Moves({{2, -1}}), 0.5);
  EXPECT_EQ(scene.BallX(), 9.0);
  EXPECT_EQ(scene.BallY(), -14.0);
  scene.MoveBall(Moves({{5, 0}}), 2.5);
  EXPECT_EQ(scene.BallX(), 11.0);
}

// The ball and the pole are brought into view space again only after a drag: each drag must show
// in the very next pass, an empty one leaves every point as it was.
TEST(SceneTest, TheBallAndThePoleFollowEachDragFromTheNextPass) {
  Scene scene(kStartX, kStartY);
  scene.Advance(kStartSettings);
  const std::vector<Vector4> start = scene.BallSegments();
  scene.Turn(DragMoves());
  scene.MoveBall(DragMoves(), 1.0);
  scene.Advance(kStartSettings);
  ASSERT_EQ(scene.BallSegments().size(), start.size());
  EXPECT_EQ(scene.BallSegments()[0].x, start[0].x);
  scene.MoveBall(Moves({{3, 0}}), 1.0);
  scene.Advance(kStartSettings);
  EXPECT_EQ(scene.BallSegments()[0].x, start[0].x + 3);
  ExpectVector(scene.PoleSegments()[1], 3, 17, 0, 1);
  scene.Turn(Moves({{0, 5}}));
  scene.Advance(kStartSettings);
  // A drag downwards turns the top of the pole towards the viewer, half a radian about X.
  EXPECT_NEAR(scene.PoleSegments()[1].y, -13 + 30 * std::cos(0.5), 1e-9);
  EXPECT_NEAR(scene.PoleSegments()[1].z, -30 * std::sin(0.5), 1e-9);
}

TEST(SceneTest, TheUnturnedPoleStandsTenToThirtyCellsAboveTheBallsCentre) {
  Scene scene(kStartX, kStartY);
  scene.Advance(kStartSettings);
  ASSERT_EQ(scene.PoleSegments().size(), 2u);
  ExpectVector(scene.PoleSegments()[0], 0, -3, 0, 1);
  ExpectVector(scene.PoleSegments()[1], 0, 17, 0, 1);
  EXPECT_EQ(scene.BallSegments().size(), 108u);
  EXPECT_EQ(scene.FlagSegments().size(), 76u);
}

// The ball has radius 10 about depth 0: with the view unturned, 17 of its 54 segments reach
// beyond depth 5, what the drawing leaves out.
TEST(SceneTest, SeventeenBallSegmentsReachItsFarSideAtTheStart) {
  Scene scene(kStartX, kStartY);
  scene.Advance(kStartSettings);
  const std::vector<Vector4>& points = scene.BallSegments();
  int deep = 0;
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    deep += points[i].z > 5.0 || points[i + 1].z > 5.0;
  }
  EXPECT_EQ(deep, 17);
}

// Under gravity alone a particle falls g t^2 / 2 in time t, and the midpoint method integrates
// a constant acceleration exactly: one pass, 60 sub-steps, is 0.033 s of it.
TEST(SceneTest, APassIsAThirtyThirdOfASecondOfFreeFall) {
  Scene scene(kStartX, kStartY);
  const double g = 800.0;
  const double t = kFramePeriodSeconds;
  scene.Advance(SliderSettings{0, 800, 0, 0, 0});
  EXPECT_NEAR(scene.SimulationTime(), t, 1e-15);
  const PhysicsWorld& world = *scene.Flag();
  for (int32_t i = 0; i < world.ParticleCount(); ++i) {
    if (Pinned(i)) {
      continue;
    }
    const Particle& p = world.ParticleAt(i);
    EXPECT_NEAR(p.position.y, kTop - (i / kColumns) * kSpacing - g * t * t / 2, 1e-9) << i;
    EXPECT_NEAR(p.position.x, (i % kColumns) * kSpacing, 1e-12) << i;
    EXPECT_NEAR(p.velocity.y, -g * t, 1e-9) << i;
  }
}

// The pole's movement between two passes is spread over the sub-steps: the pass after the ball
// moves ends with the edge 59/60 of the way, and the next one starts with it at the pole.
TEST(SceneTest, ThePinnedEdgeFollowsThePoleSpreadOverTheSubSteps) {
  Scene scene(kStartX, kStartY);
  scene.Advance(kNoForces);
  const std::vector<Vector4> start = Positions(scene);
  ASSERT_EQ(start.size(), static_cast<size_t>(kParticles));
  for (int32_t i = 0; i < kParticles; ++i) {
    EXPECT_NEAR(start[i].x, (i % kColumns) * kSpacing, 1e-12) << i;
    EXPECT_NEAR(start[i].y, kTop - (i / kColumns) * kSpacing, 1e-12) << i;
  }

  // Five cells right and two up.
  scene.MoveBall(Moves({{5, -2}}), 1.0);
  for (const double fraction : {59.0 / 60.0, 1.0, 1.0}) {
    scene.Advance(kNoForces);
    const std::vector<Vector4> now = Positions(scene);
    for (int32_t i = 0; i < kParticles; ++i) {
      const double moved = Pinned(i) ? fraction : 0.0;
      EXPECT_NEAR(now[i].x, start[i].x + 5 * moved, 1e-12) << i << " at " << fraction;
      EXPECT_NEAR(now[i].y, start[i].y + 2 * moved, 1e-12) << i << " at " << fraction;
      EXPECT_EQ(now[i].z, 0.0) << i;
    }
  }
}

// The gusts' directions for a pass are sampled where the particles stand when it starts: what
// the particles do during the pass does not change them, where they stand does.
TEST(SceneTest, TurbulenceAnglesComeFromWhereThePassStarts) {
  Scene a(kStartX, kStartY);
  Scene faster(kStartX, kStartY);
  Scene moved(kStartX, kStartY);
  for (int pass = 0; pass < 3; ++pass) {
    a.Advance(kStartSettings);
    faster.Advance(kStartSettings);
    moved.Advance(kStartSettings);
  }
  const int32_t corner = kParticles - 1;
  faster.FlagForTesting()->ParticleAt(corner).velocity.x += 50.0;
  moved.FlagForTesting()->ParticleAt(corner).position.x += 1.0;
  a.Advance(kStartSettings);
  faster.Advance(kStartSettings);
  moved.Advance(kStartSettings);

  ASSERT_NE(faster.Flag()->ParticleAt(corner).position.x, a.Flag()->ParticleAt(corner).position.x);
  for (int32_t i = 0; i < kParticles; ++i) {
    const double angle = a.Flag()->TurbulenceAngle(i);
    EXPECT_GE(angle, 0.0) << i;
    EXPECT_LE(angle, kTwoPi) << i;
    EXPECT_EQ(faster.Flag()->TurbulenceAngle(i), angle) << i;
  }
  EXPECT_NE(moved.Flag()->TurbulenceAngle(corner), a.Flag()->TurbulenceAngle(corner));
}

}  // namespace termflag
