#include "app/scene.h"

#include "app/build_sphere.h"
#include "app/create_flag.h"
#include "app/interpolate.h"
#include "physics/turbulence_noise.h"

namespace termflag {

namespace {

// One cell of mouse movement turns the scene by this many radians.
constexpr double kRadiansPerCell = 0.1;
// Model units to view space: the unit ball is 10 units in radius.
constexpr double kViewScale = 10.0;
// The lower attachment point lies this fraction of the way from the pole's top to its foot, so the
// flag hangs along the pole's upper 70 percent.
constexpr double kFlagBottomFraction = 0.7;
constexpr double kTwoPi = 6.283185307179586;

constexpr int32_t kFlagColumns = 6;
constexpr int32_t kFlagRows = 4;

constexpr int32_t kPoleFoot = 0;
constexpr int32_t kPoleTop = 1;

}  // namespace

Scene::Scene(double startX, double startY)
    : ballX(startX), ballY(startY), startX(startX), startY(startY) {
  BuildSphere(ball);
  pole.AddPoint(0, 1, 0);
  pole.AddPoint(0, 3, 0);
  TransformBallAndPole();
}

void Scene::Turn(const DragMoves& moves) {
  viewMoved = viewMoved || moves.Count() > 0;
  for (const DragMove& move : moves) {
    angleX = angleX - move.dy * kRadiansPerCell;
    angleZ = angleZ - move.dx * kRadiansPerCell;
  }
}

void Scene::MoveBall(const DragMoves& moves, double scale) {
  viewMoved = viewMoved || moves.Count() > 0;
  for (const DragMove& move : moves) {
    // Rows grow downwards, view y grows upwards.
    ballY = ballY - move.dy / scale;
    ballX = ballX + move.dx / scale;
  }
}

void Scene::Advance(const SliderSettings& settings) {
  Hold();
  ApplySettings(settings);
  SetTurbulenceAngles();
  RunSubSteps();
  lastTop = flagTop;
  lastBottom = flagBottom;
}

void Scene::Reset() {
  angleX = 0.0;
  angleZ = 0.0;
  ballX = startX;
  ballY = startY;
  viewMoved = true;
  simulationTime = 0.0;
  flag.reset();
}

void Scene::Hold() {
  if (viewMoved) {
    TransformBallAndPole();
  }
  TakeAttachmentPoints();
  if (!flag) {
    // The first pass has no last one: its sub-steps hold the flag's edge where it is.
    lastTop = flagTop;
    lastBottom = flagBottom;
    MakeFlag();
  }
}

// Model points are turned about Z first, then about X, then scaled to view space and moved to
// the ball's place; the ball's centre always lies at depth 0.
void Scene::TransformBallAndPole() {
  viewMoved = false;
  const Matrix4 viewTransform = Translation(ballX, ballY, 0)
                                    .Multiply(Scaling(kViewScale))
                                    .Multiply(RotationX(angleX))
                                    .Multiply(RotationZ(angleZ));
  ball.SetTransform(viewTransform);
  pole.SetTransform(viewTransform);
  ball.TransformedPoints();
  pole.TransformedPoints();
}

// On the first pass the last pass's points are this pass's, so the pole stands still.
void Scene::TakeAttachmentPoints() {
  const std::vector<Vector4>& polePoints = pole.LastTransformedPoints();
  flagTop = polePoints[kPoleTop];
  flagBottom = Interpolate(polePoints[kPoleTop], polePoints[kPoleFoot], kFlagBottomFraction);
}

// The flag's world. Its particles are numbered row by row from the top, each row from the pole
// outward, so particle r * kFlagColumns is row r's pole-side one.

void Scene::MakeFlag() {
  flag = CreateFlag(flagTop, flagBottom, kFlagColumns, kFlagRows);
}

const std::vector<Vector4>& Scene::FlagSegments() {
  return flag ? flag->Lines() : noSegments;
}

// No wind, no turbulence: the gusts' strength is the product of the two sliders.
void Scene::ApplySettings(const SliderSettings& settings) {
  PhysicsWorld& world = *flag;
  world.wind = Vector4(-settings.wind, 0, 0);
  // Both values are at most 100, so the product cannot overflow.
  world.SetTurbulence(settings.wind * settings.turbulence);
  world.gravity = Vector4(0, -settings.gravity, 0);
  world.drag = settings.drag / 100.0;
  for (int32_t i = 0; i < world.SpringCount(); ++i) {
    world.SetSpringStiffness(i, settings.springConstant);
  }
}

// Sampled once a pass, from where the last pass left the particles and at the time the pass
// starts; the angles hold through the pass's sub-steps. Each particle samples the noise at its own
// place, 0.2 lattice units to a unit of view space: neighbours of the flag, 14/3 units apart,
// sample about one lattice cell apart, so their gusts are related but not alike. The time terms
// slide the field along x and z by 0.1 lattice units a second, so that the gusts drift through the
// cloth even while it hangs still. Times 2 pi, the noise's [0, 1] becomes a whole turn of the
// gust's direction.
void Scene::SetTurbulenceAngles() {
  PhysicsWorld& world = *flag;
  const double t = simulationTime;
  for (int32_t i = 0; i < world.ParticleCount(); ++i) {
    const Vector4& at = world.ParticleAt(i).position;
    world.SetTurbulenceAngle(
        i, TurbulenceNoise(at.x * 0.2 + t * 0.1, at.y * 0.2, at.z * 0.2 + t * 0.1) * kTwoPi);
  }
}

// The pole's movement since the last pass is spread evenly over the sub-steps: before sub-step s
// the pole-side edge stands s / 60 of the way from where the pole was to where it is, spread from
// the top attachment point down to the bottom one. Only positions are set; those particles keep
// their velocities and are stepped like the rest.
void Scene::RunSubSteps() {
  PhysicsWorld& world = *flag;
  for (int32_t s = 0; s < kSubStepCount; ++s) {
    const double f = s / static_cast<double>(kSubStepCount);
    const Vector4 realTop = Interpolate(lastTop, flagTop, f);
    const Vector4 realBottom = Interpolate(lastBottom, flagBottom, f);
    for (int32_t r = 0; r < kFlagRows; ++r) {
      world.SetParticlePosition(r * kFlagColumns,
                                Interpolate(realTop, realBottom, r / (kFlagRows - 1.0)));
    }
    world.Step(kSubStepLength);
    simulationTime = simulationTime + kSubStepLength;
  }
}

}  // namespace termflag
