/*
 * Reads termflag's screen out of tmux captures by glyph and colour, and compares it with a frame
 * that a replay session makes inside the test process. Plain readings look at a single capture;
 * ShownPoleFoot, ExpectFootMoved and ExpectOnScreen poll instead, with a fresh capture on each
 * try, because the program goes on drawing meanwhile. Cells are (column, row) pairs counted from 0
 * at the top left, and (-1, -1) stands for no pole.
 */
#include "frame_in_pane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "replay/replay_script.h"
#include "replay/replay_session.h"
#include "testing/terminal_model/frame_layout.h"

namespace termflag {

namespace {

// The cells that show that glyph in that ANSI colour.
std::vector<std::pair<int32_t, int32_t>> GlyphCells(const TerminalModel& screen, char32_t glyph,
                                                    int32_t colour) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t row = 0; row < screen.height; ++row) {
    for (int32_t column = 0; column < screen.width; ++column) {
      if (screen.At(column, row).codePoint == glyph &&
          screen.At(column, row).ShownForeground() == colour) {
        cells.push_back({column, row});
      }
    }
  }
  return cells;
}

// The cells that show the pole, 'o' in its dark grey (ANSI colour 8).
std::vector<std::pair<int32_t, int32_t>> PoleCells(const TerminalModel& screen) {
  return GlyphCells(screen, U'o', 8);
}

// Empty when the pane shows the reference's layout with the whole ball in the window.
std::string OnScreenDifference(const TmuxSession& tmux, const Reference& reference) {
  // One capture serves both checks, so the layout and the ball are judged at the same moment.
  const TerminalModel screen = tmux.CaptureScreen();
  const std::string layout =
      FirstLayoutDifference(screen, reference.cells, reference.size.width, reference.size.height);
  if (!layout.empty()) {
    return layout;
  }
  // The bounds start inside out, so the first cell sets all four; with no ball cell, right stays
  // -1.
  int32_t left = screen.width;
  int32_t right = -1;
  int32_t top = screen.height;
  int32_t bottom = -1;
  // The ball's cells, '.' in its dark red (ANSI colour 1).
  for (const auto& [column, row] : GlyphCells(screen, U'.', 1)) {
    left = std::min(left, column);
    right = std::max(right, column);
    top = std::min(top, row);
    bottom = std::max(bottom, row);
  }
  // A ball touching an outer row or column may go on beyond it, so it counts as cut off: 80
  // columns allow 1 to 78.
  if (right < 0 || left == 0 || top == 0 || right == screen.width - 1 ||
      bottom == screen.height - 1) {
    return "the ball is not all in the window";
  }
  return "";
}

}  // namespace

bool ShowsCaption(const TerminalModel& screen, const SliderPlace& place,
                  const std::string& caption) {
  const std::string shown = screen.RowText(place.captionRow);
  if (shown.compare(static_cast<size_t>(place.column), caption.size(), caption) != 0) {
    return false;
  }
  // A caption that ends exactly at the row text's end has no digit after it and passes.
  const size_t after = static_cast<size_t>(place.column) + caption.size();
  return after >= shown.size() || !std::isdigit(static_cast<unsigned char>(shown[after]));
}

bool ShowsAllCaptions(const TmuxSession& tmux, const ScreenLayout& layout) {
  const TerminalModel screen = tmux.CaptureScreen();
  for (int32_t i = 0; i < kSliderCount; ++i) {
    // The text compared stops after the colon and space, so it matches whatever value follows.
    const std::string caption = std::string(kSliderDefinitions[i].caption) + ": ";
    if (screen.RowText(layout.sliders[i].captionRow)
            .compare(static_cast<size_t>(layout.sliders[i].column), caption.size(), caption) != 0) {
      return false;
    }
  }
  return true;
}

std::pair<int32_t, int32_t> PoleFoot(const TmuxSession& tmux) {
  const auto cells = PoleCells(tmux.CaptureScreen());
  if (cells.empty()) {
    return {-1, -1};
  }
  // Among equal rows the first cell wins, the leftmost by GlyphCells' order: (9,20), (10,21),
  // (11,21) gives (10,21).
  return *std::max_element(cells.begin(), cells.end(),
                           [](const auto& a, const auto& b) { return a.second < b.second; });
}

std::pair<int32_t, int32_t> ShownPoleFoot(const TmuxSession& tmux) {
  std::pair<int32_t, int32_t> foot{-1, -1};
  // The result is not needed: after a timeout, foot still holds the last try's (-1, -1).
  TmuxSession::WaitUntil([&] {
    foot = PoleFoot(tmux);
    return foot.first >= 0;
  });
  return foot;
}

int32_t PoleColumns(const TmuxSession& tmux) {
  const TerminalModel screen = tmux.CaptureScreen();
  const auto cells = PoleCells(screen);
  int32_t left = screen.width;
  int32_t right = -1;
  for (const auto& [column, row] : cells) {
    left = std::min(left, column);
    right = std::max(right, column);
  }
  // Columns 40 to 42 give 3; with no pole the result is minus the screen's width, never a valid
  // span.
  return right - left + 1;
}

void ExpectFootMoved(const TmuxSession& tmux, std::pair<int32_t, int32_t> from, int32_t dx,
                     int32_t dy) {
  // Stops here when the starting foot was never found, since an offset from -1 would mean nothing.
  ASSERT_GE(from.first, 0) << tmux.Capture();
  EXPECT_TRUE(TmuxSession::WaitUntil([&] {
    const auto foot = PoleFoot(tmux);
    return std::abs(foot.first - (from.first + dx)) <= 1 &&
           std::abs(foot.second - (from.second + dy)) <= 1;
  })) << "from ("
      << from.first << ", " << from.second << ") by (" << dx << ", " << dy << ")\n"
      << tmux.Capture();
}

Reference ReferenceFrame(ConsoleSize console, const std::string& script) {
  std::istringstream text(script);
  ReplayScript records;
  std::string error;
  EXPECT_TRUE(ParseReplayScript(text, records, error)) << error;
  ReplaySession session(std::move(records), console);
  session.RunPass();
  // The frame returned is the second pass's, by which the records of pass 0 have taken effect.
  session.RunPass();
  return {session.frame, ConsoleSize{session.frameWidth, session.frameHeight}};
}

std::string LayoutDifference(const TmuxSession& tmux, const Reference& reference) {
  return FirstLayoutDifference(tmux.CaptureScreen(), reference.cells, reference.size.width,
                               reference.size.height);
}

void ExpectOnScreen(const TmuxSession& tmux, const Reference& reference) {
  std::string difference;
  EXPECT_TRUE(TmuxSession::WaitUntil([&] {
    // Overwritten on each try, so a failure reports the last difference seen.
    difference = OnScreenDifference(tmux, reference);
    return difference.empty();
  })) << difference
      << "\n"
      << tmux.Capture();
}

}  // namespace termflag
