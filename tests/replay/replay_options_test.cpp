#include "replay/replay_options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

bool Parse(std::vector<const char*> args, ReplayOptions& options, std::string& error) {
  return ParseReplayOptions(static_cast<int>(args.size()), args.data(), options, error);
}

}  // namespace

TEST(ReplayOptionsTest, DefaultsToOnePassDumpingTheLast) {
  ReplayOptions options;
  std::string error;
  ASSERT_TRUE(Parse({}, options, error)) << error;
  EXPECT_EQ(options.frames, 1);
  EXPECT_TRUE(options.ShouldDump(0));
  EXPECT_FALSE(options.particles);
  EXPECT_TRUE(options.scriptPath.empty());
}

TEST(ReplayOptionsTest, ReadsEveryOption) {
  ReplayOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--script", "in.txt", "--frames=300", "--dump", "0,7,last", "--particles",
                     "--out", "dump.txt", "--ansi=a.ans", "--asciicast", "run.cast"},
                    options, error))
      << error;
  EXPECT_EQ(options.scriptPath, "in.txt");
  EXPECT_EQ(options.frames, 300);
  EXPECT_TRUE(options.particles);
  EXPECT_EQ(options.outPath, "dump.txt");
  EXPECT_EQ(options.ansiPath, "a.ans");
  EXPECT_EQ(options.asciicastPath, "run.cast");
  EXPECT_TRUE(options.ShouldDump(0));
  EXPECT_TRUE(options.ShouldDump(7));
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

TEST(ReplayOptionsTest, RejectsBadCommandLinesWithAMessage) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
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
  };
  for (const Case& c : cases) {
    ReplayOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.args, options, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}
