#pragma once

#include <cstdint>
#include <vector>

#include "app/control_panel.h"
#include "app/scene.h"
#include "console/console_event.h"
#include "console/console_screen.h"

namespace termflag {

class ConsoleDevice;
class FramePause;

// The program above the console: a 100 x 60 screen on a device, the control panel and the scene.
// A pass takes the drags to the scene, advances it, and composes and presents the frame; the input
// is taken apart from the pass, so that the interactive loop can read it just before the pass that
// shows it. Headless users (the tests, the replay tool, the benchmarks) run RunPass then TakeInput,
// pass after pass, without pausing: the input pass N takes is what waits after it presented.
class Application {
 public:
  // Opens the device as the screen and sets everything up for the first pass.
  explicit Application(ConsoleDevice& device);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The interactive program: for ever a pass, the frame period's pause, and the input waiting
  // then. Returns once the user has pressed q.
  void Run(FramePause& pause);

  // One pass: the drags taken since the last pass given to the scene, the scene advanced, the
  // frame composed and presented.
  void RunPass();
  // Takes the input events waiting now: mouse events go to the controls, and the key q or Q asks
  // the program to end. Other keys are ignored.
  void TakeInput();
  bool QuitRequested() const { return quitRequested; }

  const ConsoleScreen& Screen() const { return screen; }
  // For the soak's guard, which moves the grid between guard cells.
  ConsoleScreen& Screen() { return screen; }
  const ControlPanel& Panel() const { return panel; }
  const Scene& GetScene() const { return scene; }
  Scene& GetScene() { return scene; }
  // The number the next frame's counter shows: the passes completed.
  int32_t FrameNumber() const { return frameNumber; }

 private:
  void ComposeFrame();

  ConsoleScreen screen;
  ControlPanel panel;
  Scene scene;
  int32_t frameNumber = 0;
  bool quitRequested = false;
  // The input of one pass, kept to reuse its storage.
  std::vector<ConsoleEvent> events;
};

}  // namespace termflag
