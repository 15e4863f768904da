/*
 * Both directions come from one table: modes are made in its order, and since Register puts each
 * inverse in front, they are undone in reverse, leaving the alternate screen last.
 */
#include "console/terminal/screen_modes.h"

#include "console/terminal/terminal_sequences.h"

namespace {

constexpr ModeChange kScreenModes[] = {
    {kAlternateScreenOn, kAlternateScreenOff},
    {kCursorHidden, kCursorShown},
    {kAutoWrapOff, kAutoWrapOn},
    {kMouseButtonEventsOn, kMouseButtonEventsOff},
    {kMouseSgrCoordinatesOn, kMouseSgrCoordinatesOff},
};

}  // namespace

std::string ScreenModesOn() {
  std::string bytes;
  for (const ModeChange& mode : kScreenModes) {
    bytes += mode.make;
  }
  return bytes;
}

void RegisterScreenModesOff(RestoreSequence& restore) {
  for (const ModeChange& mode : kScreenModes) {
    restore.Register(mode.undo);
  }
  // Registered after the modes, these two come out before them, the synchronized update's end
  // first.
  restore.Register(kResetAttributes);
  restore.Register(kSynchronizedUpdateEnd);
}
