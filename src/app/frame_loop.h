#pragma once

#include <cstdint>

#include "math3d/matrix4.h"
#include "math3d/vector4.h"
#include "math3d/wireframe.h"

class Application;

// The state of the frame loop and its passes. The interactive loop is SetUp() then, for ever,
// RunPass() and a pause; tests and the replay tool call RunPass() one pass at a time.
class FrameLoop {
 public:
  explicit FrameLoop(Application& app);
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Creates the widgets and builds the ball and the pole.
  void SetUp();
  // One pass: reads the drags, moves the scene, steps the flag, composes and presents the frame.
  void RunPass();

  Application& app;

  Wireframe flagBase;  // the ball
  Wireframe flagPole;  // point 0 the pole's foot, point 1 its top
  double angleX = 0.0;
  double angleZ = 0.0;
  double flagBaseX = 0.0;
  double flagBaseY = -13.0;
  Matrix4 flagBaseTransform;
  Vector4 flagTop;
  Vector4 flagBottom;
  Vector4 lastTop;
  Vector4 lastBottom;
  Vector4 realTop;
  Vector4 realBottom;
  bool firstFrame = true;
  double simulationTime = 0.0;
  static constexpr int32_t flagColumns = 6;
  static constexpr int32_t flagRows = 4;
  static constexpr int32_t subStepCount = 60;
  static constexpr double subStepLength = 0.033 / 60;
  int32_t frameNumber = 0;
  char buffer[1000] = {};

 private:
  void ApplyDragInput();
  void UpdateViewTransform();
  void TakeAttachmentPoints();
  void ApplySliderValues();
  void SetTurbulenceAngles();
  void RunSubSteps();
  void DrawFrame();
  void TakeInput();

  // This pass's transformed points of the ball and the pole, valid until the next pass.
  Vector4** ballPoints = nullptr;
  Vector4** polePoints = nullptr;
};
