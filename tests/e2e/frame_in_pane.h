#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/screen_layout.h"
#include "console/console_cell.h"
#include "console/console_device.h"
#include "testing/terminal_model/terminal_model.h"
#include "testing/tmux/tmux_session.h"

namespace termflag {

// What the end-to-end tests read of termflag's frame in a tmux pane: the sliders' captions, the
// pole, and the frame's layout against a frame of the program made headless.

// Whether the slider's caption row shows `caption` at its place, and no digit after it: "Wind: 10"
// is not "Wind: 100".
bool ShowsCaption(const TerminalModel& screen, const SliderPlace& place,
                  const std::string& caption);

// Whether every slider's caption is there, with the value it has.
bool ShowsAllCaptions(const TmuxSession& tmux, const ScreenLayout& layout);

// The pole's foot: its lowest cell, which the flag, fastened higher up, leaves in view; (-1, -1)
// where no pole is shown.
std::pair<int32_t, int32_t> PoleFoot(const TmuxSession& tmux);
// The pole's foot once the pane shows one: the flag, swinging, is drawn over the whole pole now and
// then on a small grid. (-1, -1) where none is shown before the deadline.
std::pair<int32_t, int32_t> ShownPoleFoot(const TmuxSession& tmux);

// How many columns the pole's cells span: 1 while it stands upright.
int32_t PoleColumns(const TmuxSession& tmux);

// Waits until the pole's foot stands (dx, dy) from where it stood, give or take a cell for the
// truncation of its place.
void ExpectFootMoved(const TmuxSession& tmux, std::pair<int32_t, int32_t> from, int32_t dx,
                     int32_t dy);

// A frame termflag presents, and the size of its grid.
struct Reference {
  std::vector<ConsoleCell> cells;
  ConsoleSize size;
};

// The frame termflag presents on a console of that size once the replay script's records of pass 0
// have taken effect; with no script, the sliders where they start.
Reference ReferenceFrame(ConsoleSize console, const std::string& script = "");

// Empty when the pane shows the reference's layout (FirstLayoutDifference); otherwise the first
// cell that differs.
std::string LayoutDifference(const TmuxSession& tmux, const Reference& reference);

// Waits until the pane shows the reference's layout, every text, caption, track and the counter
// in place and whole and the rest the scene or blank, with the ball's dots clear of the window's
// edges, so that none of it is cut off.
void ExpectOnScreen(const TmuxSession& tmux, const Reference& reference);

}  // namespace termflag
