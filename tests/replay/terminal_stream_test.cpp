/*
 * Plays a scripted drag session and feeds the stream's output to a terminal model, whose screen
 * must match the session's frame after every pass. Start, one Frame per pass and End reach the
 * same model in that order, so whatever a pass leaves on the screen carries into the next
 * comparison. The writer's tests compare exact text instead: single escaped strings, then a
 * recording of two events.
 */
#include "replay/terminal_stream.h"

#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/screen_layout.h"
#include "console/console_event.h"
#include "console/console_screen.h"
#include "replay/asciicast_writer.h"
#include "replay/replay_session.h"
#include "testing/terminal_model/frame_check.h"
#include "testing/terminal_model/terminal_model.h"
#include "tests/support/written_text.h"

namespace termflag {

namespace {

// With `left` false the button state is 0, which is how the script ends a drag.
ScriptedRecord Mouse(int64_t pass, int32_t x, int32_t y, bool left) {
  return {pass,
          MouseEvent(static_cast<int16_t>(x), static_cast<int16_t>(y), left ? kLeftButton : 0)};
}

// The ball dragged, then the Wind slider, then the view.
ReplayScript DragScript() {
  const ScreenLayout layout = ScreenLayoutFor(100, 60);
  const int32_t ballX = layout.ballStartColumn;
  const int32_t ballY = layout.ballStartRow;
  const SliderPlace& wind = layout.sliders[kWindSlider];
  const int32_t windTrack = wind.TrackRow();
  ReplayScript script;
  // Passes never go back, and each drag is released before the next begins. The Wind press and its
  // move to column 30 share pass 6, so one pass has to take both records.
  script.records = {
      Mouse(2, ballX, ballY, true),
      Mouse(3, ballX + 8, ballY - 5, true),
      Mouse(4, ballX + 8, ballY - 5, false),
      Mouse(6, wind.column, windTrack, true),
      Mouse(6, 30, windTrack, true),
      Mouse(7, 30, windTrack, false),
      Mouse(9, 80, 10, true),
      Mouse(10, 70, 25, true),
      Mouse(11, 70, 25, false),
  };
  return script;
}

}  // namespace

TEST(TerminalStreamTest, ATerminalFedTheStreamShowsEveryFrameAndIsGivenBackAtTheEnd) {
  ReplaySession session(DragScript());
  TerminalStream stream(100, 60);
  TerminalModel terminal(100, 60);
  terminal.Feed(stream.Start());
  EXPECT_TRUE(terminal.alternateScreen);
  EXPECT_FALSE(terminal.cursorVisible);
  for (int pass = 0; pass < 30; ++pass) {
    session.RunPass();
    terminal.Feed(stream.Frame(session.frame.data(), 100, 60, session.device.cursorX,
                               session.device.cursorY));
    ASSERT_EQ(FirstFrameDifference(terminal, session.frame.data(), 100, 60, FrameCheck{}), "")
        << "pass " << pass;
    // Frame is handed the device's cursor and has to leave the terminal's there, wherever it drew
    // cells.
    EXPECT_EQ(terminal.cursorColumn, 2) << "the cursor is parked where the last slider drew";
    EXPECT_EQ(terminal.cursorRow, 44);
  }
  terminal.Feed(stream.End());
  EXPECT_FALSE(terminal.alternateScreen);
  EXPECT_TRUE(terminal.cursorVisible);
  EXPECT_TRUE(terminal.autoWrap);
  EXPECT_FALSE(terminal.synchronized);
  EXPECT_FALSE(terminal.privateModes[1002]);
  EXPECT_FALSE(terminal.privateModes[1006]);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(terminal.errors.empty()) << terminal.errors.front();
}

TEST(AsciicastWriterTest, EscapesWhatAJsonStringCannotHold) {
  struct Case {
    std::string bytes;
    std::string escaped;
  };
  // The explicit length keeps the NUL, which would otherwise end the string. The UTF-8 bytes pass
  // through unchanged.
  const Case cases[] = {
      {"plain", "plain"},
      {"\x1b[2J", "\\u001b[2J"},
      {"a\"b\\c", "a\\\"b\\\\c"},
      {"\r\n\b\x7f", "\\u000d\\u000a\\u0008\\u007f"},
      {"\xe2\x98\xba", "\xe2\x98\xba"},
      {std::string("\0", 1), "\\u0000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonEscape(c.bytes), c.escaped);
  }
}

TEST(AsciicastWriterTest, WritesAHeaderThenOneEventALine) {
  const std::string text = WrittenText([](std::FILE* out) {
    AsciicastWriter writer(out, 100, 60);
    writer.Output(0.0, "\x1b[H");
    writer.Output(0.033, "x");
  });
  // Times are written with three decimals, so 0.0 becomes 0.000.
  EXPECT_EQ(text,
            "{\"version\": 2, \"width\": 100, \"height\": 60}\n"
            "[0.000, \"o\", \"\\u001b[H\"]\n"
            "[0.033, \"o\", \"x\"]\n");
}

}  // namespace termflag
