#pragma once

#include <cstdint>

#include "console/key.h"

namespace termflag {

// The mouse buttons as an event's `buttons` holds them.
constexpr uint32_t kLeftButton = 0x1;
constexpr uint32_t kRightButton = 0x2;
constexpr uint32_t kMiddleButton = 0x4;

// One input event, as every console device hands it over.
struct ConsoleEvent {
  enum class Kind : uint8_t {
    kMouse,   // the pointer moved, or a button went down or up: x, y and buttons say how it stands
    kKey,     // a key was pressed: key says which
    kResize,  // the console is now width x height cells
    kOther,   // anything else a console reports (focus, a menu)
  };

  Kind kind = Kind::kOther;
  Key key;
  int16_t x = 0;         // the pointer's column, 0-based
  int16_t y = 0;         // the pointer's row, 0-based
  uint32_t buttons = 0;  // the buttons held after the event
  int32_t width = 0;     // a resize's new size in cells
  int32_t height = 0;
};

inline ConsoleEvent MouseEvent(int16_t x, int16_t y, uint32_t buttons) {
  ConsoleEvent event;
  event.kind = ConsoleEvent::Kind::kMouse;
  event.x = x;
  event.y = y;
  event.buttons = buttons;
  return event;
}

inline ConsoleEvent ResizeEvent(int32_t width, int32_t height) {
  ConsoleEvent event;
  event.kind = ConsoleEvent::Kind::kResize;
  event.width = width;
  event.height = height;
  return event;
}

inline ConsoleEvent KeyEvent(Key key) {
  ConsoleEvent event;
  event.kind = ConsoleEvent::Kind::kKey;
  event.key = key;
  return event;
}

// The key a character arriving as itself is (CharacterKey): 'q', Ctrl+L as 0x0C, Tab as '\t';
// 0 for a key the program does not know.
inline ConsoleEvent KeyEvent(char character) {
  return KeyEvent(CharacterKey(character));
}

inline ConsoleEvent KeyEvent(NamedKey named, bool shift = false) {
  return KeyEvent(Key{named, 0, shift});
}

}  // namespace termflag
