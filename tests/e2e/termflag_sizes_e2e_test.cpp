// The real program in the windows users have: at 80 x 24, 120 x 30 and 190 x 50 every slider is
// there and answers the pointer to both ends, the ball follows a drag and a drag elsewhere turns
// the view; a window resized during a drag keeps everything on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/screen_layout.h"
#include "end_to_end_test.h"
#include "replay/replay_script.h"
#include "replay/replay_session.h"
#include "terminal_given_back.h"
#include "testing/terminal_model/frame_layout.h"
#include "testing/terminal_model/terminal_model.h"
#include "testing/tmux/tmux_session.h"

namespace termflag {

namespace {

constexpr int32_t kPress = 0;
constexpr int32_t kMotion = 32;

// A left-button report in SGR form for the cell (column, row), counted from 0 as the grid counts:
// the report counts from 1.
std::string Report(int32_t button, int32_t column, int32_t row, bool release = false) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" +
         std::to_string(row + 1) + (release ? "m" : "M");
}

// Pressed at `from`, moved a cell at a time (a report per cell, as a hand moves), released at
// `to`; `release` false leaves the button down.
std::string Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool release = true) {
  std::string reports = Report(kPress, fromX, fromY);
  int32_t x = fromX;
  int32_t y = fromY;
  while (x != toX || y != toY) {
    x += (toX > x) - (toX < x);
    y += (toY > y) - (toY < y);
    reports += Report(kMotion, x, y);
  }
  // The handle trails the pointer by one report: a last one on the same cell brings it there.
  reports += Report(kMotion, x, y);
  return release ? reports + Report(kPress, x, y, true) : reports;
}

// Whether the slider's caption row shows `caption` at its place, and no digit after it: "Wind: 10"
// is not "Wind: 100".
bool ShowsCaption(const TerminalModel& screen, const SliderPlace& place,
                  const std::string& caption) {
  const std::string shown = screen.RowText(place.captionRow);
  if (shown.compare(static_cast<size_t>(place.column), caption.size(), caption) != 0) {
    return false;
  }
  const size_t after = static_cast<size_t>(place.column) + caption.size();
  return after >= shown.size() || !std::isdigit(static_cast<unsigned char>(shown[after]));
}

// Whether every slider's caption is there, with the value it has.
bool ShowsAllCaptions(const TmuxSession& tmux, const ScreenLayout& layout) {
  const TerminalModel screen = tmux.CaptureScreen();
  for (int32_t i = 0; i < kSliderCount; ++i) {
    const std::string caption = std::string(kSliderSpecs[i].caption) + ": ";
    if (screen.RowText(layout.sliders[i].captionRow)
            .compare(static_cast<size_t>(layout.sliders[i].column), caption.size(), caption) != 0) {
      return false;
    }
  }
  return true;
}

// The cells that show the pole, 'o' in its dark grey (ANSI colour 8; the ball's dark red is 1).
std::vector<std::pair<int32_t, int32_t>> PoleCells(const TerminalModel& screen) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t row = 0; row < screen.height; ++row) {
    for (int32_t column = 0; column < screen.width; ++column) {
      if (screen.At(column, row).codePoint == U'o' &&
          screen.At(column, row).ShownForeground() == 8) {
        cells.push_back({column, row});
      }
    }
  }
  return cells;
}

// The pole's foot: its lowest cell, which the flag, fastened higher up, leaves in view.
std::pair<int32_t, int32_t> PoleFoot(const TmuxSession& tmux) {
  const auto cells = PoleCells(tmux.CaptureScreen());
  if (cells.empty()) {
    return {-1, -1};
  }
  return *std::max_element(cells.begin(), cells.end(),
                           [](const auto& a, const auto& b) { return a.second < b.second; });
}

int32_t PoleColumns(const TmuxSession& tmux) {
  const auto cells = PoleCells(tmux.CaptureScreen());
  int32_t left = tmux.CaptureScreen().width;
  int32_t right = -1;
  for (const auto& [column, row] : cells) {
    left = std::min(left, column);
    right = std::max(right, column);
  }
  return right - left + 1;
}

// A frame of termflag on a console of that size with the sliders where they start, and the size.
struct Reference {
  std::vector<ConsoleCell> cells;
  ConsoleSize size;
};

Reference ReferenceFrame(ConsoleSize size) {
  ReplaySession session(ReplayScript{}, size);
  session.RunPass();
  return {session.frame, size};
}

// Empty when the pane shows the reference's layout, every text, caption, track and the counter in
// place and whole and the rest the scene or blank, with the ball's dots clear of the window's
// edges, so that none of it is cut off.
std::string OnScreenDifference(const TmuxSession& tmux, const Reference& reference) {
  const TerminalModel screen = tmux.CaptureScreen();
  const std::string layout =
      FirstLayoutDifference(screen, reference.cells, reference.size.width, reference.size.height);
  if (!layout.empty()) {
    return layout;
  }
  int32_t left = screen.width;
  int32_t right = -1;
  int32_t top = screen.height;
  int32_t bottom = -1;
  for (int32_t row = 0; row < screen.height; ++row) {
    for (int32_t column = 0; column < screen.width; ++column) {
      if (screen.At(column, row).codePoint == U'.' &&
          screen.At(column, row).ShownForeground() == 1) {
        left = std::min(left, column);
        right = std::max(right, column);
        top = std::min(top, row);
        bottom = std::max(bottom, row);
      }
    }
  }
  if (right < 0 || left == 0 || top == 0 || right == screen.width - 1 ||
      bottom == screen.height - 1) {
    return "the ball is not all in the window";
  }
  return "";
}

void ExpectOnScreen(const TmuxSession& tmux, const Reference& reference) {
  std::string difference;
  EXPECT_TRUE(TmuxSession::WaitUntil([&] {
    difference = OnScreenDifference(tmux, reference);
    return difference.empty();
  })) << difference
      << "\n"
      << tmux.Capture();
}

// Waits until the pole's foot stands (dx, dy) from where it stood, give or take a cell for the
// truncation of its place.
void ExpectFootMoved(const TmuxSession& tmux, std::pair<int32_t, int32_t> from, int32_t dx,
                     int32_t dy) {
  ASSERT_GE(from.first, 0) << tmux.Capture();
  EXPECT_TRUE(TmuxSession::WaitUntil([&] {
    const auto foot = PoleFoot(tmux);
    return std::abs(foot.first - (from.first + dx)) <= 1 &&
           std::abs(foot.second - (from.second + dy)) <= 1;
  })) << "from ("
      << from.first << ", " << from.second << ") by (" << dx << ", " << dy << ")\n"
      << tmux.Capture();
}

class TermflagSizes : public EndToEndTest {};

}  // namespace

TEST_F(TermflagSizes, AtEachSizeEverySliderTheBallAndTheViewAnswerThePointer) {
  const ConsoleSize sizes[] = {{80, 24}, {120, 30}, {190, 50}};
  for (const ConsoleSize& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const ScreenLayout layout = ScreenLayoutFor(size.width, size.height);
    TmuxSession tmux(size.width, size.height, TermflagCommand());
    ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();
    EXPECT_TRUE(TmuxSession::WaitUntil([&] { return ShowsAllCaptions(tmux, layout); }))
        << tmux.Capture();

    // The ball from its cell six right and two up: the pole's foot goes with it.
    const auto foot = PoleFoot(tmux);
    tmux.SendBytes(Drag(layout.ballStartColumn, layout.ballStartRow, layout.ballStartColumn + 6,
                        layout.ballStartRow - 2));
    ExpectFootMoved(tmux, foot, 6, -2);

    // Fifteen cells across the sky turn the view by a radian and a half: the upright pole leans
    // over.
    ASSERT_EQ(PoleColumns(tmux), 1) << tmux.Capture();
    const int32_t skyX = layout.scene.centreColumn + static_cast<int32_t>(30 * layout.scene.scale);
    const int32_t skyY = layout.scene.centreRow - static_cast<int32_t>(16 * layout.scene.scale);
    tmux.SendBytes(Drag(skyX, skyY, skyX + 15, skyY));
    EXPECT_TRUE(TmuxSession::WaitUntil([&] { return PoleColumns(tmux) >= 3; })) << tmux.Capture();

    // Each slider to its left end and its right end, by a drag from its track's '[' to beyond.
    for (int32_t i = 0; i < kSliderCount; ++i) {
      const SliderSpec& spec = kSliderSpecs[i];
      const SliderPlace& place = layout.sliders[i];
      const std::string label = std::string(spec.caption) + ": ";
      tmux.SendBytes(Drag(place.column, place.TrackRow(), 0, place.TrackRow()));
      EXPECT_TRUE(TmuxSession::WaitUntil([&] {
        return ShowsCaption(tmux.CaptureScreen(), place, label + std::to_string(spec.minValue));
      })) << tmux.Capture();
      tmux.SendBytes(
          Drag(place.column, place.TrackRow(), place.column + kSliderWidth + 10, place.TrackRow()));
      EXPECT_TRUE(TmuxSession::WaitUntil([&] {
        return ShowsCaption(tmux.CaptureScreen(), place, label + std::to_string(spec.maxValue));
      })) << tmux.Capture();
    }

    tmux.SendKeys("q");
    ExpectTerminalGivenBack(tmux, "termflag", "0");
  }
}

// The ball's drag goes on through a resize to the smallest grid and back: at each size the grid
// is laid out for it, whole, with the whole ball on it, and the drag carries on from the pointer's
// next cell on the new grid, with the pointer's moves after it.
TEST_F(TermflagSizes, AResizeDuringADragKeepsEverythingOnScreen) {
  const ConsoleSize large{190, 50};
  const ConsoleSize small{80, 24};
  TmuxSession tmux(large.width, large.height, TermflagCommand());
  ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();
  const ScreenLayout layout = ScreenLayoutFor(large.width, large.height);
  const int32_t x = layout.ballStartColumn;
  const int32_t y = layout.ballStartRow;
  const auto start = PoleFoot(tmux);
  tmux.SendBytes(Drag(x, y, x + 10, y - 2, false));
  ExpectFootMoved(tmux, start, 10, -2);

  tmux.Resize(small.width, small.height);
  ExpectOnScreen(tmux, ReferenceFrame(small));
  const auto onSmall = PoleFoot(tmux);
  tmux.SendBytes(Report(kMotion, 50, 16) + Report(kMotion, 48, 17) + Report(kMotion, 46, 17));
  ExpectFootMoved(tmux, onSmall, -4, 1);
  ExpectOnScreen(tmux, ReferenceFrame(small));

  tmux.Resize(large.width, large.height);
  ExpectOnScreen(tmux, ReferenceFrame(large));
  const auto onLarge = PoleFoot(tmux);
  tmux.SendBytes(Report(kMotion, 100, 36) + Report(kMotion, 98, 37) + Report(kPress, 98, 37, true));
  ExpectFootMoved(tmux, onLarge, -2, 1);
  ExpectOnScreen(tmux, ReferenceFrame(large));
  tmux.SendKeys("q");
  ExpectTerminalGivenBack(tmux, "termflag", "0");
}

}  // namespace termflag
