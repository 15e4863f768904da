#pragma once

#include <string>
#include <string_view>

namespace termflag {

// The terminal modes set for as long as frames are shown, in the order they are set: alternate
// screen, hidden cursor, auto-wrap off, mouse button events reported with SGR coordinates. Some
// streams of frames take only some of them.
enum class ScreenModeSet {
  kInteractive,   // all of them: the terminal device
  kWithoutInput,  // no mouse reports: frames written where no input comes back (a benchmark's pipe)
  kRecording,     // neither mouse reports nor the alternate screen: a recording, which is played
                  // back inside its viewer's own screen and must not leave it reporting the mouse
};

// The bytes that set the modes of the set.
std::string ScreenModesOn(ScreenModeSet set);

// The bytes that give them back: a reset of the attributes a last frame leaves set, then the
// inverse of each mode, the last one set first.
std::string ScreenModesOff(ScreenModeSet set);

}  // namespace termflag
