// The real program worked by keys alone, as a user without a mouse works it: at 80 x 24, 100 x 60
// and 190 x 50 every slider to both ends, pause and resume, the ball and the view moved, a reset,
// the help shown and hidden, and q; and Ctrl+L mending a screen something else wrote over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/key_map.h"
#include "app/screen_layout.h"
#include "end_to_end_test.h"
#include "frame_in_pane.h"
#include "terminal_given_back.h"
#include "testing/terminal_model/terminal_model.h"
#include "testing/tmux/termflag_pane.h"
#include "testing/tmux/tmux_session.h"

namespace termflag {

namespace {

// The focused slider's caption is black on bright white.
bool CaptionReversed(const TerminalModel& screen, const SliderPlace& place) {
  const TerminalModelCell& cell = screen.At(place.column, place.captionRow);
  return cell.ShownForeground() == 0 && cell.ShownBackground() == 15;
}

// The slider whose caption shows the focus, -1 for none, -2 for more than one.
int32_t FocusShown(const TmuxSession& tmux, const ScreenLayout& layout) {
  const TerminalModel screen = tmux.CaptureScreen();
  int32_t focused = -1;
  for (int32_t i = 0; i < kSliderCount; ++i) {
    if (CaptionReversed(screen, layout.sliders[i])) {
      focused = focused == -1 ? i : -2;
    }
  }
  return focused;
}

bool ShowsText(const TmuxSession& tmux, int32_t column, int32_t row, const std::string& text) {
  return tmux.CaptureScreen().RowText(row).compare(static_cast<size_t>(column), text.size(),
                                                   text) == 0;
}

bool ShowsPaused(const TmuxSession& tmux, const ScreenLayout& layout) {
  return ShowsText(tmux, layout.pausedMark.column, layout.pausedMark.row, layout.pausedMark.text);
}

// The help's first line of keys where the layout puts it.
bool ShowsHelp(const TmuxSession& tmux, const ScreenLayout& layout) {
  return ShowsText(tmux, layout.help.column + 2, layout.help.row + 1,
                   layout.help.text->lines[0].keys);
}

// Sends one key by tmux's name and waits until the pane shows what it did.
template <typename Shown>
void PressUntil(const TmuxSession& tmux, const std::string& key, Shown shown, const char* what) {
  tmux.SendKeys(key);
  EXPECT_TRUE(TmuxSession::WaitUntil(shown)) << key << ": " << what << "\n" << tmux.Capture();
}

class TermflagKeys : public EndToEndTest {};

}  // namespace

TEST_F(TermflagKeys, AtEachSizeTheKeysAloneWorkEveryControl) {
  const ConsoleSize sizes[] = {{80, 24}, {100, 60}, {190, 50}};
  for (const ConsoleSize& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const ScreenLayout layout = ScreenLayoutFor(size.width, size.height);
    const Reference reference = ReferenceFrame(size);
    TmuxSession tmux(size.width, size.height, TermflagCommand());
    ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();
    ASSERT_TRUE(TmuxSession::WaitUntil([&] { return ShowsAllCaptions(tmux, layout); }))
        << tmux.Capture();
    const auto startFoot = ShownPoleFoot(tmux);

    // Tab down the column from the top slider; each to its left end and its right end.
    for (int32_t i = kSliderCount - 1; i >= 0; --i) {
      const SliderDefinition& definition = kSliderDefinitions[i];
      const SliderPlace& place = layout.sliders[i];
      const std::string label = std::string(definition.caption) + ": ";
      PressUntil(
          tmux, "Tab", [&] { return FocusShown(tmux, layout) == i; }, definition.caption);
      PressUntil(
          tmux, "Home",
          [&] {
            return ShowsCaption(tmux.CaptureScreen(), place,
                                label + std::to_string(definition.minValue));
          },
          definition.caption);
      PressUntil(
          tmux, "End",
          [&] {
            return ShowsCaption(tmux.CaptureScreen(), place,
                                label + std::to_string(definition.maxValue));
          },
          definition.caption);
    }
    PressUntil(
        tmux, "Tab", [&] { return FocusShown(tmux, layout) == -1; }, "no focus");

    // Paused, the counter stands while the ball still moves; resumed, it goes on.
    PressUntil(
        tmux, "Space", [&] { return ShowsPaused(tmux, layout); }, "paused");
    const int32_t held = ShownFrame(tmux);
    const auto pausedFoot = ShownPoleFoot(tmux);
    tmux.SendKeys("d");
    ExpectFootMoved(tmux, pausedFoot, kKeyDragCells, 0);
    EXPECT_EQ(ShownFrame(tmux), held) << tmux.Capture();
    EXPECT_TRUE(ShowsPaused(tmux, layout)) << tmux.Capture();
    PressUntil(
        tmux, "Space", [&] { return ShownFrame(tmux) > held && !ShowsPaused(tmux, layout); },
        "resumed");

    // The ball by Shift and an arrow, the view by arrows.
    const auto foot = ShownPoleFoot(tmux);
    tmux.SendKeys("S-Right");
    tmux.SendKeys("S-Up");
    ExpectFootMoved(tmux, foot, kKeyDragCells, -kKeyDragCells);
    ASSERT_EQ(PoleColumns(tmux), 1) << tmux.Capture();
    for (int32_t i = 0; i < 5; ++i) {
      tmux.SendKeys("Left");
    }
    EXPECT_TRUE(TmuxSession::WaitUntil([&] { return PoleColumns(tmux) >= 3; })) << tmux.Capture();

    // r: the start frame's layout, the sliders where they started and the pole upright where it
    // stood.
    tmux.SendKeys("r");
    ExpectOnScreen(tmux, reference);
    ExpectFootMoved(tmux, startFoot, 0, 0);
    EXPECT_EQ(PoleColumns(tmux), 1) << tmux.Capture();

    PressUntil(
        tmux, "?", [&] { return ShowsHelp(tmux, layout); }, "the help");
    PressUntil(
        tmux, "?", [&] { return !ShowsHelp(tmux, layout); }, "no help");
    PressUntil(
        tmux, "F1", [&] { return ShowsHelp(tmux, layout); }, "the help");
    PressUntil(
        tmux, "Escape", [&] { return !ShowsHelp(tmux, layout); }, "no help");

    tmux.SendKeys("q");
    ExpectTerminalGivenBack(tmux, "termflag", "0");
  }
}

// Only cells that change are sent, so what another program wrote over the banner stays there
// until Ctrl+L repaints everything.
TEST_F(TermflagKeys, CtrlLRepaintsAScreenWrittenOver) {
  const Reference reference = ReferenceFrame(kReferenceGrid);
  TmuxSession tmux(kReferenceGrid.width, kReferenceGrid.height, TermflagCommand());
  ASSERT_TRUE(tmux.WaitForText("Wind: 26")) << tmux.Capture();
  WriteToPaneTerminal(tmux, "\x1b[0m\x1b[2J\x1b[Hwritten over");
  ASSERT_TRUE(tmux.WaitForText("written over")) << tmux.Capture();
  tmux.SendKeys("C-l");
  ExpectOnScreen(tmux, reference);
  EXPECT_EQ(tmux.Capture().find("written over"), std::string::npos) << tmux.Capture();
  tmux.SendKeys("q");
  ExpectTerminalGivenBack(tmux, "termflag", "0");
}

}  // namespace termflag
