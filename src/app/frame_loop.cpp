#include "app/frame_loop.h"

#include <cstdio>

#include "app/application.h"
#include "app/build_sphere.h"
#include "app/create_flag.h"
#include "app/interpolate.h"
#include "console/console_screen.h"
#include "console/int32_range.h"
#include "physics/physics_world.h"
#include "physics/turbulence_noise.h"
#include "widgets/slider_widget.h"
#include "widgets/widget.h"

namespace {

// One cell of mouse movement turns the scene by this many radians.
constexpr double kRadiansPerCell = 0.1;
// Model units to cells.
constexpr double kViewScale = 10.0;
// The lower attachment point lies this fraction of the way from the pole's top to its foot.
constexpr double kFlagBottomFraction = 0.7;
constexpr double kTwoPi = 6.283185307179586;

constexpr uint16_t kClearAttribute = 15;
constexpr uint16_t kBallAttribute = 4;
constexpr uint16_t kPoleAttribute = 8;
constexpr uint16_t kFlagAttribute = 13;
constexpr uint16_t kCounterAttribute = 8;
constexpr uint16_t kBannerAttribute = 14;
constexpr uint16_t kInstructionAttribute = 7;

struct OverlayText {
  int32_t row;
  int32_t column;
  uint16_t attribute;
  const char* text;
};

// The instruction lines keep their spaces: the continuation lines line up with the text after
// "Instructions: ".
constexpr OverlayText kOverlayTexts[] = {
    {0, 0, kBannerAttribute, "3D Graphics and physics engine rendered to text console."},
    {1, 0, kBannerAttribute, "Source code: the termflag repository (see README.md)."},
    {4, 1, kInstructionAttribute,
     "Instructions: Use the mouse to move sliders and adjust settings. "},
    {5, 1, kInstructionAttribute, "              Click and drag the ball to move it. "},
    {6, 1, kInstructionAttribute, "              Click and drag away from the ball to rotate it. "},
};

}  // namespace

FrameLoop::FrameLoop(Application& application) : app(application) {}

void FrameLoop::SetUp() {
  app.CreateWidgets();
  BuildSphere(flagBase);
  flagPole.AddPoint(0, 1, 0);
  flagPole.AddPoint(0, 3, 0);
}

void FrameLoop::RunPass() {
  ApplyDragInput();
  UpdateViewTransform();
  TakeAttachmentPoints();
  if (!app.flag) {
    app.flag = CreateFlag(flagTop, flagBottom, flagColumns, flagRows);
  }
  ApplySliderValues();
  SetTurbulenceAngles();
  RunSubSteps();
  DrawFrame();
  app.screen->Present();
  TakeInput();
  lastTop = flagTop;
  lastBottom = flagBottom;
  // Wraps instead of overflowing after 2^31 passes (about two years at 30 passes a second).
  frameNumber = static_cast<int32_t>(static_cast<uint32_t>(frameNumber) + 1u);
}

// Reads exactly the input events waiting now: the drags they make are read by the next pass.
void FrameLoop::TakeInput() {
  app.screen->TakeInput(app.events);
  for (const ConsoleEvent& event : app.events) {
    app.widgets.Dispatch(event);
  }
}

void FrameLoop::ApplyDragInput() {
  Widget& rotate = *app.rotateArea;
  for (int32_t i = 0; i < rotate.moveCount; ++i) {
    angleX = angleX - rotate.moves[i].dy * kRadiansPerCell;
    angleZ = angleZ - rotate.moves[i].dx * kRadiansPerCell;
  }
  Widget& ball = *app.ballArea;
  for (int32_t i = 0; i < ball.moveCount; ++i) {
    // Rows grow downwards, view y grows upwards.
    flagBaseY = flagBaseY - ball.moves[i].dy;
    flagBaseX = flagBaseX + ball.moves[i].dx;
  }

  const int32_t hw = ball.width / 2;
  const int32_t hs = app.screen->Width() / 2;
  const int32_t vs = app.screen->Height() / 2;
  const int32_t hh = ball.height / 2;
  // The ball can be dragged arbitrarily far; saturate rather than overflow the conversion.
  ball.x = TruncateToInt32(flagBaseX - hw + hs);
  ball.y = TruncateToInt32(vs - (hh + flagBaseY));

  rotate.moveCount = 0;
  ball.moveCount = 0;
}

void FrameLoop::UpdateViewTransform() {
  flagBaseTransform = Translation(flagBaseX, flagBaseY, 0)
                          .Multiply(Scaling(kViewScale))
                          .Multiply(RotationX(angleX))
                          .Multiply(RotationZ(angleZ));
  flagBase.SetTransform(flagBaseTransform);
  flagPole.SetTransform(flagBaseTransform);
  ballPoints = flagBase.TransformedPoints();
  polePoints = flagPole.TransformedPoints();
}

void FrameLoop::TakeAttachmentPoints() {
  flagTop = *polePoints[1];
  flagBottom = Interpolate(*polePoints[1], *polePoints[0], kFlagBottomFraction);
  if (firstFrame) {
    firstFrame = false;
    lastTop = flagTop;
    lastBottom = flagBottom;
  }
}

void FrameLoop::ApplySliderValues() {
  PhysicsWorld& world = *app.flag;
  const int32_t wind = app.windSlider->Value();
  world.wind = Vector4(-wind, 0, 0);
  // Both values are at most 100, so the product cannot overflow.
  world.turbulence = wind * app.turbulenceSlider->Value();
  world.gravity = Vector4(0, -app.gravitySlider->Value(), 0);
  world.drag = app.dragSlider->Value() / 100.0;
  const int32_t stiffness = app.springSlider->Value();
  for (int32_t i = 0; i < world.SpringCount(); ++i) {
    world.SetSpringStiffness(i, stiffness);
  }
}

void FrameLoop::SetTurbulenceAngles() {
  // Each particle samples the noise at its own place, 0.2 lattice units to a cell: neighbours of
  // the flag, 14/3 cells apart, sample about one lattice cell apart, so their gusts are related but
  // not alike. The time terms slide the field along x and z by 0.1 lattice units a second, so that
  // the gusts drift through the cloth even while it hangs still. Times 2 pi, the noise's [0, 1]
  // becomes a whole turn of the gust's direction.
  PhysicsWorld& world = *app.flag;
  const double t = simulationTime;
  for (int32_t i = 0; i < world.ParticleCount(); ++i) {
    Particle& p = world.ParticleAt(i);
    const Vector4& at = p.position;
    p.turbulenceAngle =
        TurbulenceNoise(at.x * 0.2 + t * 0.1, at.y * 0.2, at.z * 0.2 + t * 0.1) * kTwoPi;
  }
}

void FrameLoop::RunSubSteps() {
  PhysicsWorld& world = *app.flag;
  for (int32_t s = 0; s < subStepCount; ++s) {
    // The pole's movement since the last pass is spread evenly over the sub-steps.
    const double f = s / static_cast<double>(subStepCount);
    realTop = Interpolate(lastTop, flagTop, f);
    realBottom = Interpolate(lastBottom, flagBottom, f);
    for (int32_t r = 0; r < flagRows; ++r) {
      world.SetParticlePosition(r * flagColumns,
                                Interpolate(realTop, realBottom, r / (flagRows - 1.0)));
    }
    Step(world, subStepLength, simulationTime);
    simulationTime = simulationTime + subStepLength;
  }
}

void FrameLoop::DrawFrame() {
  ConsoleScreen& screen = *app.screen;
  screen.Clear(' ', kClearAttribute);
  app.DrawWireframe(ballPoints, '.', kBallAttribute);
  app.DrawWireframe(polePoints, 'o', kPoleAttribute);
  app.DrawWireframe(app.flag->Lines(), '*', kFlagAttribute);
  app.widgets.DrawWidgets(screen);
  std::snprintf(buffer, sizeof buffer, "Frame: %d", frameNumber);
  screen.DrawText(buffer, screen.Width() - 14, screen.Height() - 3, kCounterAttribute);
  for (const OverlayText& overlay : kOverlayTexts) {
    screen.DrawText(overlay.text, overlay.column, overlay.row, overlay.attribute);
  }
}
