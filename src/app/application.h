#pragma once

#include <cstdint>
#include <vector>

#include "app/control_panel.h"
#include "app/key_control.h"
#include "app/scene.h"
#include "app/screen_layout.h"
#include "console/console_event.h"
#include "console/console_screen.h"
#include "console/grid_storage.h"

namespace termflag {

class ConsoleDevice;
class FramePause;
class SessionRecorder;

// The program above the console: a screen on a device, laid out for its size, the control panel,
// the scene and what the keys do. A pass takes the drags to the scene, advances it (or, paused,
// only brings it to its place), and composes and presents the frame; the input is taken apart
// from the pass, so that the interactive loop can read it just before the pass that shows it.
// Headless users (the tests, the replay tool, the benchmarks) run RunPass then TakeInput, pass
// after pass, without pausing: the input pass N takes is what waits after it presented, and a
// resize among it lays out the frames from pass N + 1 on.
class Application {
 public:
  // Opens the device as the screen, asking for the reference grid's size and taking the size the
  // console has, and sets everything up for the first pass. The screen's cells are in storage
  // where one is given (the soak's guard), which must outlive the application.
  explicit Application(ConsoleDevice& device, GridStorage* cells = nullptr);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Before the first pass: the recorder is told the console's size, and from then on hears of
  // every pass and every input event taken. It must outlive the application.
  void RecordTo(SessionRecorder& recorder);

  // The interactive program: for ever a pass, the frame period's pause, and the input waiting
  // then. When the pause ends early because the console changed, the input is taken and the same
  // frame shown again, at the console's new size, before the pause goes on to its end. Returns
  // once the user has pressed q.
  void Run(FramePause& pause);

  // One pass: the drags taken since the last pass given to the scene, the scene advanced, the
  // frame composed and presented. While the simulation is paused the scene is not advanced and the
  // counter shows what it showed, marked as paused.
  void RunPass();
  // Takes the input events waiting now, in order: a resize lays the screen out for the console's
  // new size, mouse events go to the controls, and keys do what the key map says (KeyControl).
  void TakeInput();
  // Composes and presents the last pass's frame again, as the screen is laid out now; the scene
  // does not move and the counter shows what it showed. After the first pass.
  void ShowAgain();
  bool QuitRequested() const { return keys.QuitRequested(); }

  const ConsoleScreen& Screen() const { return screen; }
  const ScreenLayout& Layout() const { return layout; }
  const ControlPanel& Panel() const { return panel; }
  const Scene& GetScene() const { return scene; }
  // The test seam: tests and benchmarks reach the scene through it to disturb the flag's world.
  Scene& SceneForTesting() { return scene; }
  // The number the next frame's counter shows: the passes completed that advanced the scene.
  int32_t FrameNumber() const { return frameNumber; }

 private:
  void Resize(int32_t consoleWidth, int32_t consoleHeight);
  void ComposeFrame(int32_t counter);

  ConsoleScreen screen;
  ScreenLayout layout;
  ControlPanel panel;
  Scene scene;
  KeyControl keys{panel, scene, screen, layout};
  int32_t frameNumber = 0;
  SessionRecorder* recorder = nullptr;
  // The input of one pass, kept to reuse its storage.
  std::vector<ConsoleEvent> events;
};

}  // namespace termflag
