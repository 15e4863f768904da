/*
 * Builds the byte strings that put a terminal into its display modes and back, both from one
 * table. Setting walks the table forwards and undoing walks it backwards, with InSet choosing the
 * entries for either direction. The same set has to be passed to both for the second to undo the
 * first.
 */
#include "console/ansi/screen_modes.h"

#include <iterator>

#include "console/ansi/terminal_sequences.h"

namespace termflag {

namespace {

// A terminal mode, the sequence that undoes it, and what it is for.
struct ScreenMode {
  enum class Use { kScreen, kDisplay, kMouse };
  std::string_view make;
  std::string_view undo;
  Use use;
};

constexpr ScreenMode kScreenModes[] = {
    {kAlternateScreenOn, kAlternateScreenOff, ScreenMode::Use::kScreen},
    {kCursorHidden, kCursorShown, ScreenMode::Use::kDisplay},
    {kAutoWrapOff, kAutoWrapOn, ScreenMode::Use::kDisplay},
    {kMouseButtonEventsOn, kMouseButtonEventsOff, ScreenMode::Use::kMouse},
    {kMouseSgrCoordinatesOn, kMouseSgrCoordinatesOff, ScreenMode::Use::kMouse},
};

bool InSet(const ScreenMode& mode, ScreenModeSet set) {
  switch (set) {
    case ScreenModeSet::kInteractive:
      return true;
    case ScreenModeSet::kWithoutInput:
      return mode.use != ScreenMode::Use::kMouse;
    case ScreenModeSet::kRecording:
      return mode.use == ScreenMode::Use::kDisplay;
  }
  return false;
}

}  // namespace

std::string ScreenModesOn(ScreenModeSet set) {
  std::string bytes;
  for (const ScreenMode& mode : kScreenModes) {
    if (InSet(mode, set)) {
      bytes += mode.make;
    }
  }
  return bytes;
}

std::string ScreenModesOff(ScreenModeSet set) {
  std::string bytes(kResetAttributes);
  // The index is unsigned, so it is tested before it is decremented: the body sees 4 down to 0,
  // and the loop stops before a wrapped index is used.
  for (size_t i = std::size(kScreenModes); i-- > 0;) {
    if (InSet(kScreenModes[i], set)) {
      bytes += kScreenModes[i].undo;
    }
  }
  return bytes;
}

}  // namespace termflag
