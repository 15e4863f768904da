#pragma once

#include <cstdint>
#include <vector>

#include "console/console_event.h"
#include "widgets/widget_list.h"

class ConsoleDevice;
class ConsoleScreen;
class FramePause;
class PhysicsWorld;
class SliderWidget;
class Vector4;
class Widget;

// The top-level object: owns the screen, the seven widgets and the flag's world. A field that
// holds none is null; the destructor copes with any of them still being none.
class Application {
 public:
  // Creates the 100 x 60 screen on the given device; every other field stays none until the frame
  // loop's set-up and first pass.
  explicit Application(ConsoleDevice& device);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The two drag areas and the five sliders, registered with the screen in that order.
  void CreateWidgets();
  // Set-up, then for ever one pass and a pause of the frame period. Leaves only by an exception.
  void RunFrameLoop(FramePause& pause);
  // Projects view-space segments (pairs of points, ended by null) onto the grid and draws them.
  void DrawWireframe(Vector4* const* points, char character, uint16_t attribute);

  Widget* rotateArea = nullptr;
  Widget* ballArea = nullptr;
  SliderWidget* windSlider = nullptr;
  SliderWidget* gravitySlider = nullptr;
  SliderWidget* springSlider = nullptr;
  SliderWidget* dragSlider = nullptr;
  SliderWidget* turbulenceSlider = nullptr;
  PhysicsWorld* flag = nullptr;
  ConsoleScreen* screen = nullptr;
  // The seven widgets, in the order they were created, for drawing and the mouse.
  WidgetList widgets;
  // The input events of one pass, kept to reuse their storage.
  std::vector<ConsoleEvent> events;
};
