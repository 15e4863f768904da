#include "tools/replay/terminal_stream.h"

#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "console/console_screen.h"
#include "frame_check.h"
#include "terminal_model.h"
#include "tests/support/written_text.h"
#include "tools/replay/asciicast_writer.h"
#include "tools/replay/replay_session.h"

namespace {

ReplayScript DragScript() {
  std::istringstream in(
      "@ 2\nmouse 50 43 1\n@ 3\nmouse 58 38 1\n@ 4\nmouse 58 38 0\n"
      "@ 6\nmouse 2 57 1\nmouse 30 57 1\n@ 7\nmouse 30 57 0\n"
      "@ 9\nmouse 80 10 1\n@ 10\nmouse 70 25 1\n@ 11\nmouse 70 25 0\n");
  ReplayScript script;
  std::string error;
  EXPECT_TRUE(ParseReplayScript(in, script, error)) << error;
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
  EXPECT_TRUE(terminal.errors.empty()) << terminal.errors.front();
}

TEST(AsciicastWriterTest, EscapesWhatAJsonStringCannotHold) {
  struct Case {
    std::string bytes;
    std::string escaped;
  };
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
  EXPECT_EQ(text,
            "{\"version\": 2, \"width\": 100, \"height\": 60}\n"
            "[0.000, \"o\", \"\\u001b[H\"]\n"
            "[0.033, \"o\", \"x\"]\n");
}
