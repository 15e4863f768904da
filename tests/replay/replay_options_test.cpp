/*
 * Checks how replay command lines become a ReplayOptions, or are refused with an exact message.
 * Parsing comes first and settles all that the arguments alone decide, including a named
 * scenario's length. For a script, TakeScriptLength follows with the script's contents, and
 * settles the size, the number of passes and whether the dumped passes exist. Both steps work on
 * the same options and error string.
 */
#include "replay/replay_options.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace termflag {

namespace {

// The list holds the options alone, without a program name in front: its first entry is already
// read as an option. An empty list gives a count of 0.
bool Parse(std::vector<const char*> args, ReplayOptions& options, std::string& error) {
  return ParseReplayOptions(static_cast<int>(args.size()), args.data(), options, error);
}

}  // namespace

TEST(ReplayOptionsTest, DefaultsToOnePassDumpingTheLast) {
  ReplayOptions options;
  std::string error;
  ASSERT_TRUE(Parse({}, options, error)) << error;
  EXPECT_EQ(options.frames, 1);
  // The default dump is the last pass, which is pass 0 when one pass runs.
  EXPECT_TRUE(options.ShouldDump(0));
  EXPECT_FALSE(options.particles);
  EXPECT_TRUE(options.scriptPath.empty());
  EXPECT_EQ(options.size.width, 100);
  EXPECT_EQ(options.size.height, 60);
}

TEST(ReplayOptionsTest, ReadsEveryOption) {
  ReplayOptions options;
  std::string error;
  ASSERT_TRUE(
      Parse({"--script", "in.txt", "--frames=300", "--dump", "0,7,last", "--particles", "--out",
             "dump.txt", "--ansi=a.ans", "--asciicast", "run.cast", "--size", "132x43"},
            options, error))
      << error;
  EXPECT_EQ(options.scriptPath, "in.txt");
  EXPECT_EQ(options.size.width, 132);
  EXPECT_EQ(options.size.height, 43);
  EXPECT_EQ(options.frames, 300);
  EXPECT_TRUE(options.particles);
  EXPECT_EQ(options.outPath, "dump.txt");
  EXPECT_EQ(options.ansiPath, "a.ans");
  EXPECT_EQ(options.asciicastPath, "run.cast");
  EXPECT_TRUE(options.ShouldDump(0));
  EXPECT_TRUE(options.ShouldDump(7));
  // Passes count from 0, so with 300 of them 'last' means pass 299.
  EXPECT_TRUE(options.ShouldDump(299));
  EXPECT_FALSE(options.ShouldDump(1));
  EXPECT_FALSE(options.ShouldDump(298));
}

TEST(ReplayOptionsTest, DumpAllSelectsEveryPass) {
  ReplayOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--frames", "5", "--dump", "all"}, options, error)) << error;
  for (int pass = 0; pass < 5; ++pass) {
    EXPECT_TRUE(options.ShouldDump(pass));
  }
}

// A named scenario is the input; its length is the number of passes unless --frames says otherwise,
// wherever --frames stands.
TEST(ReplayOptionsTest, AScenarioIsTheInputAndItsLengthTheDefault) {
  struct Case {
    std::vector<const char*> args;
    const char* scenario;
    int64_t frames;
  };
  // The second case is accepted only if --dump is checked against the scenario's 300 passes; the
  // default of one pass would refuse 299. The last two give --frames on either side of --scenario,
  // and 5 wins both times.
  const std::vector<Case> cases = {
      {{"--scenario", "ball-drag"}, "ball-drag", 300},
      {{"--scenario=idle", "--dump", "0,299"}, "idle", 300},
      {{"--scenario", "view-rotation", "--frames", "5"}, "view-rotation", 5},
      {{"--frames", "5", "--scenario", "slider-drag"}, "slider-drag", 5},
  };
  for (const Case& c : cases) {
    ReplayOptions options;
    std::string error;
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    EXPECT_EQ(options.scenario, c.scenario);
    EXPECT_EQ(options.frames, c.frames) << c.scenario;
    EXPECT_TRUE(options.scriptPath.empty());
  }
}

TEST(ReplayOptionsTest, RejectsBadCommandLinesWithAMessage) {
  // The shared start of the --size messages; each case appends the refused text in quotes.
  const std::string kSizeNeeded =
      "--size needs WxH, two whole numbers from 1 to 65535 such as 120x30, not ";
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  // Some cases sit right at an edge. An argument after --frames is its value even when it starts
  // with a dash, as -3 does. An empty item inside a --dump list is quoted as a bad item, while a
  // trailing comma gets the message about the whole list. 0x24 is a width of 0 and a height of 24,
  // refused for the zero, and 65536 is one above the limit. With --frames 3, pass 3 is already one
  // too far.
  const std::vector<Case> cases = {
      {{"--fast"}, "unknown option '--fast' (see --help)"},
      {{"extra.txt"}, "unknown option 'extra.txt' (see --help)"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames needs a whole number from 1 to 2147483647, not '0'"},
      {{"--frames", "-3"}, "--frames needs a whole number from 1 to 2147483647, not '-3'"},
      {{"--frames", "2x"}, "--frames needs a whole number from 1 to 2147483647, not '2x'"},
      {{"--frames", "99999999999"},
       "--frames needs a whole number from 1 to 2147483647, not '99999999999'"},
      {{"--dump", "first"}, "--dump: 'first' is not a pass number, 'all' or 'last'"},
      {{"--dump", "1,,2"}, "--dump: '' is not a pass number, 'all' or 'last'"},
      {{"--dump", "1,"}, "--dump needs a comma-separated list of pass numbers, 'all' or 'last'"},
      {{"--frames", "3", "--dump", "3"},
       "--dump: pass 3 is not run (--frames 3 runs passes 0 to 2)"},
      {{"--out", ""}, "--out needs a file name"},
      {{"--particles=yes"}, "--particles takes no value"},
      {{"--scenario"}, "--scenario needs a value"},
      {{"--size"}, "--size needs a value"},
      {{"--size", "120"}, kSizeNeeded + "'120'"},
      {{"--size", "0x24"}, kSizeNeeded + "'0x24'"},
      {{"--size", "80x65536"}, kSizeNeeded + "'80x65536'"},
      {{"--size", "80X24"}, kSizeNeeded + "'80X24'"},
      {{"--size", "-80x24"}, kSizeNeeded + "'-80x24'"},
      {{"--size=80x"}, kSizeNeeded + "'80x'"},
      {{"--scenario", "gale"},
       "--scenario: 'gale' is not one of idle, slider-drag, view-rotation, ball-drag, tour"},
      {{"--script", "in.txt", "--scenario", "idle"},
       "--script and --scenario cannot be given together: each is the whole input"},
      {{"--scenario", "idle", "--dump", "300"},
       "--dump: pass 300 is not run (--frames 300 runs passes 0 to 299)"},
  };
  for (const Case& c : cases) {
    ReplayOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// A count or a pass number is plain digits: a blank or a sign anywhere refuses it, in --frames and
// --dump alike.
TEST(ReplayOptionsTest, CountsAndPassNumbersAreDigitsAlone) {
  struct Case {
    const char* value;
    bool taken;
  };
  // Leading zeros are digits and pass, so 05 is taken, but -0 is refused for its sign although its
  // value is zero.
  const Case cases[] = {
      {"5", true},    {"05", true},  {"300", true}, {" +5", false}, {" 5", false},
      {"\t7", false}, {"+5", false}, {"5 ", false}, {"-0", false},  {"5\n", false},
  };
  for (const Case& c : cases) {
    // The passes --dump names must run.
    const std::vector<std::vector<const char*>> lines = {
        {"--frames", c.value}, {"--frames", "2147483647", "--dump", c.value}};
    for (const std::vector<const char*>& args : lines) {
      // The value comes last, so the argument before it is the option under test, --frames or
      // --dump.
      SCOPED_TRACE(std::string(args[args.size() - 2]) + " '" + c.value + "'");
      ReplayOptions options;
      std::string error;
      EXPECT_EQ(Parse(args, options, error), c.taken) << error;
      if (!c.taken) {
        // The message must quote the value unchanged, blanks included: ' 5' must not appear as
        // '5'.
        EXPECT_NE(error.find(std::string("'") + c.value + "'"), std::string::npos) << error;
      }
    }
  }
}

// A recording replays at its size for the passes it holds, unless --frames says otherwise; where
// the length comes from the script, --dump is held to it once the script is read.
TEST(ReplayOptionsTest, ARecordingGivesTheSizeAndTheLength) {
  // Three scripts: a recording of three passes, a recording of none, and a plain script without a
  // recording header.
  ReplayScript recording;
  recording.recording = ScriptRecording{"0.1.0", ConsoleSize{120, 30}, 3};
  ReplayScript empty;
  empty.recording = ScriptRecording{"0.1.0", ConsoleSize{120, 30}, 0};
  const ReplayScript plain;
  struct Case {
    std::vector<const char*> args;
    const ReplayScript* script;
    int64_t frames;  // 0 with an error
    std::string error;
  };
  // --frames may exceed what the recording holds: 7 runs passes 0 to 6 although 3 were recorded.
  // An empty recording gives 0 passes, while a plain script keeps the default of 1. --size is
  // refused for a recording even when it equals the recorded size.
  const Case cases[] = {
      {{"--script", "r"}, &recording, 3, ""},
      {{"--script", "r", "--dump", "0,2"}, &recording, 3, ""},
      {{"--script", "r", "--frames", "7", "--dump", "6"}, &recording, 7, ""},
      {{"--script", "r", "--frames", "1"}, &recording, 1, ""},
      {{"--script", "r"}, &empty, 0, ""},
      {{"--script", "r"}, &plain, 1, ""},
      {{"--script", "r", "--dump", "3"},
       &recording,
       0,
       "--dump: pass 3 is not run (the recording 'r' holds passes 0 to 2)"},
      {{"--script", "r", "--dump", "0"},
       &empty,
       0,
       "--dump: pass 0 is not run (the recording 'r' holds no pass)"},
      {{"--script", "r", "--dump", "1"},
       &plain,
       0,
       "--dump: pass 1 is not run (--frames 1 runs passes 0 to 0)"},
      {{"--script", "r", "--size", "120x30"},
       &recording,
       0,
       "--size cannot be given for the recording 'r': its header gives the console's size, "
       "120x30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.args.size() << " arguments, " << c.frames << " frames");
    ReplayOptions options;
    std::string error;
    // Parsing must succeed in the failing cases too, since --dump 3 can be judged only once the
    // script's length is known.
    ASSERT_TRUE(Parse(c.args, options, error)) << error;
    EXPECT_EQ(TakeScriptLength(*c.script, options, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    if (c.error.empty()) {
      EXPECT_EQ(options.frames, c.frames);
      // A plain script has no size of its own, so the options keep the reference grid.
      const ConsoleSize size = c.script->recording ? ConsoleSize{120, 30} : kReferenceGrid;
      EXPECT_EQ(options.size.width, size.width);
      EXPECT_EQ(options.size.height, size.height);
    }
  }
}

}  // namespace termflag
