#include "replay/replay_script.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

bool Parse(const std::string& text, ReplayScript& script, std::string& error) {
  std::istringstream in(text);
  return ParseReplayScript(in, script, error);
}

}  // namespace

TEST(ReplayScriptTest, ReadsRecordsAndTheirPasses) {
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(
      Parse("mouse 1 2 0\n"
            "\n"
            "   # a comment\n"
            "@ 3\n"
            "\tmouse 22 57 1\n"
            "key\n"
            "@ 3\n"
            "@ 4\n"
            "mouse -32768 32767 4294967295\n",
            script, error))
      << error;
  ASSERT_EQ(script.records.size(), 4u);
  EXPECT_EQ(script.records[0].pass, 0);
  EXPECT_EQ(script.records[0].record.kind, ConsoleEvent::Kind::kMouse);
  EXPECT_EQ(script.records[0].record.x, 1);
  EXPECT_EQ(script.records[0].record.y, 2);
  EXPECT_EQ(script.records[1].pass, 3);
  EXPECT_EQ(script.records[1].record.x, 22);
  EXPECT_EQ(script.records[1].record.buttons, 1u);
  EXPECT_EQ(script.records[2].pass, 3);
  EXPECT_NE(script.records[2].record.kind, ConsoleEvent::Kind::kMouse);
  EXPECT_EQ(script.records[3].pass, 4);
  EXPECT_EQ(script.records[3].record.x, -32768);
  EXPECT_EQ(script.records[3].record.y, 32767);
  EXPECT_EQ(script.records[3].record.buttons, 4294967295u);
}

TEST(ReplayScriptTest, NamesTheLineAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"click 1 2\n", "line 1: expected \"@ N\", \"mouse X Y B\" or \"key\""},
      {"\n@ 2\n@ 1\n", "line 3: expected \"@ N\" with N not smaller than the previous one (2)"},
      {"@ -1\n", "line 1: expected \"@ N\" with N a non-negative integer"},
      {"@\n", "line 1: expected \"@ N\" with N a non-negative integer"},
      {"@ 1 2\n", "line 1: expected \"@ N\" with N a non-negative integer"},
      {"@ x\n", "line 1: expected \"@ N\" with N a non-negative integer"},
      {"@3\n", "line 1: expected \"@ N\", \"mouse X Y B\" or \"key\""},
      {"mouse 1 2\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"mouse 32768 0 0\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"mouse 0 0 -1\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"mouse 0 0 4294967296\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"mouse 1.5 0 0\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"key\nkey now\n", "line 2: expected \"key\" alone on its line"},
  };
  for (const Case& c : cases) {
    ReplayScript script;
    std::string error;
    EXPECT_FALSE(Parse(c.text, script, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_TRUE(script.records.empty()) << c.text;
  }
}

TEST(ReplayScriptTest, AWrittenScriptReadsBackTheSame) {
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(Parse("mouse 1 2 0\n@ 3\nmouse -5 70 7\nkey\n@ 9\nkey\n", script, error));
  std::ostringstream out;
  WriteReplayScript(out, script);
  EXPECT_EQ(out.str(), "@ 0\nmouse 1 2 0\n@ 3\nmouse -5 70 7\nkey\n@ 9\nkey\n");
  ReplayScript again;
  ASSERT_TRUE(Parse(out.str(), again, error)) << error;
  ASSERT_EQ(again.records.size(), script.records.size());
  for (std::size_t i = 0; i < script.records.size(); ++i) {
    EXPECT_EQ(again.records[i].pass, script.records[i].pass);
    EXPECT_EQ(again.records[i].record.kind, script.records[i].record.kind);
    EXPECT_EQ(again.records[i].record.x, script.records[i].record.x);
    EXPECT_EQ(again.records[i].record.y, script.records[i].record.y);
    EXPECT_EQ(again.records[i].record.buttons, script.records[i].record.buttons);
  }
}
