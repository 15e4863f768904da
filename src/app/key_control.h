#pragma once

#include "app/control_panel.h"
#include "app/scene.h"
#include "app/screen_layout.h"
#include "console/console_screen.h"
#include "console/key.h"

namespace termflag {

// What the keys do, as the key map (key_map.h) says: to the control panel's focus and handles,
// the scene's view and ball, the screen's next presentation, and to what the keys alone set,
// held here: whether the simulation is paused, whether the help is shown, and whether the user
// asked to quit. It refers to the application's parts, which must outlive it.
class KeyControl {
 public:
  KeyControl(ControlPanel& panel, Scene& scene, ConsoleScreen& screen, const ScreenLayout& layout)
      : panel(panel), scene(scene), screen(screen), layout(layout) {}
  KeyControl(const KeyControl&) = delete;
  KeyControl& operator=(const KeyControl&) = delete;

  // Does what the key does; a key the map does not hold does nothing. A turn of the view or a move
  // of the ball shows from the next pass on, as a drag's does.
  void Press(const Key& key);

  bool Paused() const { return paused; }
  bool HelpShown() const { return helpShown; }
  bool QuitRequested() const { return quitRequested; }

 private:
  ControlPanel& panel;
  Scene& scene;
  ConsoleScreen& screen;
  const ScreenLayout& layout;
  bool paused = false;
  bool helpShown = false;
  bool quitRequested = false;
};

}  // namespace termflag
