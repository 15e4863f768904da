// Runs the termflag-replay binary itself: its exit status and messages are its interface. The
// command goes through the system's shell (sh, or cmd.exe on Windows), which joins standard error
// to standard output.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <gtest/gtest.h>

#include "app/screen_layout.h"
#include "replay/replay_scenarios.h"
#include "tests/support/temporary_directory.h"

namespace termflag {

namespace {

using namespace std::string_literals;

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

struct Result {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// `redirection` applies to standard output after standard error has joined the pipe; `prelude`
// is a shell command run before the tool.
Result RunTool(const std::string& arguments, const std::string& redirection = "",
               const std::string& prelude = "") {
  const std::string command =
      prelude + std::string(TERMFLAG_REPLAY_PATH) + " " + arguments + " 2>&1 " + redirection;
  Result result;
#ifdef _WIN32
  // Text mode: the tool's standard output, in text mode too, comes back with its CR LF as LF.
  std::FILE* pipe = _popen(command.c_str(), "r");
#else
  std::FILE* pipe = popen(command.c_str(), "r");
#endif
  if (pipe == nullptr) {
    return result;
  }
  char chunk[4096];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
    result.output.append(chunk, n);
  }
#ifdef _WIN32
  result.status = _pclose(pipe);  // the command's exit code
#else
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return result;
}

// Where two dumps diverge, as a line number and the two lines there.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual);
  std::istringstream e(expected);
  std::string lineA;
  std::string lineE;
  for (int line = 1;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreE = static_cast<bool>(std::getline(e, lineE));
    if (!moreA && !moreE) {
      return "the same lines";
    }
    if (moreA != moreE || lineA != lineE) {
      return "line " + std::to_string(line) + " is '" + (moreA ? lineA : "<end>") +
             "', expected '" + (moreE ? lineE : "<end>") + "'";
    }
  }
}

class ReplayToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(directory.path.empty()) << "no directory of its own for the test";
    dir = directory.path;
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TemporaryDirectory directory;
  std::string dir;
};

}  // namespace

TEST_F(ReplayToolTest, HelpExplainsEveryOption) {
  const Result r = RunTool("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* option :
       {"--script", "--scenario", "--size", "--frames", "--dump", "--particles", "--out", "--ansi",
        "--asciicast", "resize W H", "recording V W H"}) {
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
  }
}

TEST_F(ReplayToolTest, DumpsTheLastPassByDefault) {
  const Result r = RunTool("--frames 3");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output.rfind("frame 2\n", 0), 0u);
  EXPECT_EQ(r.output.find("frame 0"), std::string::npos);
  EXPECT_EQ(r.output.size(), 8 + 60 * 101 + 60 * 201u);
}

TEST_F(ReplayToolTest, BadInputStopsBeforeAnyPassRuns) {
  const std::string script = Write("bad.txt", "@ 1\nmouse 1 2 1\nwiggle\n");
  // Not "nul.txt": Windows takes that name for its null device.
  const std::string nul = Write("nul-byte.txt", "@ 1\nmouse 3\0junk 57 1\n"s);
  const std::string out = dir + "/dump.txt";
  struct Case {
    std::string arguments;
    std::string message;
  };
  std::vector<Case> cases = {
      {"--script " + script + " --out " + out,
       "termflag-replay: " + script +
           ": line 3: expected \"@ N\", \"mouse X Y B\", \"key\" or \"resize W H\"\n"},
      {"--bogus", "termflag-replay: unknown option '--bogus' (see --help)\n"},
      {"--script " + dir + "/missing.txt", "termflag-replay: cannot read script '" + dir +
                                               "/missing.txt': No such file or directory\n"},
      {"--out " + dir + "/no/such/dir/dump.txt",
       "termflag-replay: cannot write '" + dir +
           "/no/such/dir/dump.txt': No such file or directory\n"},
      {"--script " + nul + " --out " + out,
       "termflag-replay: " + nul + ": line 2: expected a line without NUL bytes\n"},
  };
#ifdef _WIN32
  // Windows does not open a directory as a file at all.
  cases.push_back({"--script " + dir + " --out " + out,
                   "termflag-replay: cannot read script '" + dir + "': Permission denied\n"});
#else
  // POSIX opens a directory, and the first read fails; /dev/zero never ends a line.
  cases.push_back({"--script " + dir + " --out " + out,
                   "termflag-replay: " + dir + ": cannot read line 1: Is a directory\n"});
  cases.push_back({"--script /dev/zero --out " + out,
                   "termflag-replay: /dev/zero: line 1: expected a line without NUL bytes\n"});
#endif
  for (const Case& c : cases) {
    const Result r = RunTool(c.arguments);
    EXPECT_NE(r.status, 0) << c.arguments;
    EXPECT_EQ(r.output, c.message) << c.arguments;
  }
  // The bad scripts' runs wrote nothing.
  EXPECT_EQ(Read(out), "");
}

// A script whose records do not fit the memory the tool may take is an error it names, not a crash.
TEST_F(ReplayToolTest, AScriptTooLargeToHoldIsAnErrorNamingIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#elif defined(_WIN32)
  GTEST_SKIP() << "the memory limit is set with a POSIX shell's ulimit";
#else
  const std::string path = dir + "/large.txt";
  {
    std::ofstream large(path);
    large << "@ 0\n";
    for (int i = 0; i < 2000000; ++i) {
      large << "mouse 1 2 1\n";
    }
  }
  const Result r = RunTool("--script " + path, "", "ulimit -v 40000; ");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "termflag-replay: cannot hold the script '" + path + "': out of memory\n");
#endif
}

// Whichever output fails, the message names it and says why.
TEST_F(ReplayToolTest, AFailedWriteNamesTheOutputAndWhy) {
  struct Case {
    std::string arguments;
    std::string redirection;
    std::string message;
  };
  const std::string full = ": No space left on device\n";
  const Case cases[] = {
      {"--frames 2", ">/dev/full", "termflag-replay: cannot write standard output" + full},
      {"--frames 2", ">&-", "termflag-replay: cannot write standard output: Bad file descriptor\n"},
      {"--help", ">/dev/full", "termflag-replay: cannot write standard output" + full},
      {"--frames 2 --out /dev/full", "", "termflag-replay: cannot write '/dev/full'" + full},
      {"--frames 2 --ansi /dev/full", ">/dev/null",
       "termflag-replay: cannot write '/dev/full'" + full},
      {"--frames 2 --asciicast /dev/full", ">/dev/null",
       "termflag-replay: cannot write '/dev/full'" + full},
  };
  for (const Case& c : cases) {
    const Result r = RunTool(c.arguments, c.redirection);
    EXPECT_EQ(r.status, 1) << c.arguments << " " << c.redirection;
    EXPECT_EQ(r.output, c.message) << c.arguments << " " << c.redirection;
  }
}

// Two outputs that are one file would write their streams over each other: the run is refused
// before anything is written, with a message naming both. One file by its path, by where its path
// leads (./x and x), by a second name (a hard link), or as the standard output that takes the dump.
TEST_F(ReplayToolTest, TwoOutputsOfOneFileAreRefused) {
  const std::string kept = Write("kept.txt", "kept\n");
  const std::string link = dir + "/link.txt";
  std::filesystem::create_hard_link(kept, link);
  std::filesystem::create_directory(dir + "/folder");
  const std::string same = dir + "/same.txt";
  const std::string other = dir + "/other.txt";
  const std::string standardOutput = dir + "/standard-output.txt";
  const std::string sharing = " are the same file: each output needs a file of its own\n";
  struct Case {
    std::string arguments;
    std::string redirection;
    std::string message;
  };
  const Case cases[] = {
      {"--out " + same + " --asciicast " + same, "",
       "termflag-replay: --out '" + same + "' and --asciicast '" + same + "'" + sharing},
      {"--out " + same + " --ansi " + dir + "/./same.txt", "",
       "termflag-replay: --out '" + same + "' and --ansi '" + dir + "/./same.txt'" + sharing},
      {"--ansi " + same + " --asciicast " + dir + "/folder/../same.txt --out " + other, "",
       "termflag-replay: --ansi '" + same + "' and --asciicast '" + dir + "/folder/../same.txt'" +
           sharing},
      {"--out " + other + " --ansi " + same + " --asciicast " + other, "",
       "termflag-replay: --out '" + other + "' and --asciicast '" + other + "'" + sharing},
      {"--ansi " + kept + " --out " + link, "",
       "termflag-replay: --out '" + link + "' and --ansi '" + kept + "'" + sharing},
      {"--asciicast " + standardOutput, ">" + standardOutput,
       "termflag-replay: the standard output (the dump, without --out) and --asciicast '" +
           standardOutput + "'" + sharing},
  };
  for (const Case& c : cases) {
    const Result r = RunTool(c.arguments, c.redirection);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_EQ(r.output, c.message) << c.arguments;
  }
  EXPECT_EQ(Read(kept), "kept\n");
  EXPECT_EQ(Read(standardOutput), "");
  for (const std::string& path : {same, other}) {
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
  }
}

TEST_F(ReplayToolTest, WritesTheDumpToAFileAndIsDeterministic) {
  // The ball dragged from its cell eight right and three up.
  const ScreenLayout layout = ScreenLayoutFor(100, 60);
  const std::string from =
      std::to_string(layout.ballStartColumn) + " " + std::to_string(layout.ballStartRow);
  const std::string to =
      std::to_string(layout.ballStartColumn + 8) + " " + std::to_string(layout.ballStartRow - 3);
  const std::string script = Write(
      "drag.txt", "@ 2\nmouse " + from + " 1\n@ 3\nmouse " + to + " 1\n@ 5\nmouse " + to + " 0\n");
  const std::string common = "--script " + script + " --frames 12 --dump 0,5,last --particles";
  ASSERT_EQ(RunTool(common + " --out " + dir + "/a.txt").status, 0);
  ASSERT_EQ(RunTool(common + " --out " + dir + "/b.txt").status, 0);
  const std::string a = Read(dir + "/a.txt");
  EXPECT_EQ(a, Read(dir + "/b.txt"));
  EXPECT_NE(a.find("frame 0\n"), std::string::npos);
  EXPECT_NE(a.find("frame 5\n"), std::string::npos);
  EXPECT_NE(a.find("frame 11\n"), std::string::npos);
  EXPECT_EQ(a.find("frame 1\n"), std::string::npos);
  EXPECT_NE(a.find("particles 24\n"), std::string::npos);
}

// Every frame and every particle's bits of the scenarios at five passes, against the dumps checked
// in beside this test (tests/replay/golden/README.md says how they were made).
TEST_F(ReplayToolTest, EachScenarioDumpsExactlyAsCheckedIn) {
#ifdef _WIN32
  GTEST_SKIP() << "the dumps hold the bits of glibc's sin and cos, which mingw-w64's differ from; "
                  "windows_replay_matches_linux compares the two builds where they agree";
#endif
  for (const ReplayScenario& scenario : ReplayScenarios()) {
    const Result r =
        RunTool("--scenario " + scenario.name + " --frames 300 --dump 0,1,99,199,299 --particles");
    ASSERT_EQ(r.status, 0) << scenario.name << ": " << r.output.substr(0, 200);
    const std::string golden =
        Read(std::string(TERMFLAG_GOLDEN_DIR) + "/" + scenario.name + ".dump");
    ASSERT_FALSE(golden.empty()) << "no golden dump for " << scenario.name;
    EXPECT_TRUE(r.output == golden) << scenario.name << ": " << FirstDifference(r.output, golden);
  }
}

// The tour on a console of each size of the table, and a session resized twice in the middle of a
// ball's drag, against their dumps: at each size its own grid, at 100 x 60 the same as ever.
TEST_F(ReplayToolTest, EachSizeAndAResizedSessionDumpExactlyAsCheckedIn) {
#ifdef _WIN32
  GTEST_SKIP() << "the dumps hold the bits of glibc's sin and cos, which mingw-w64's differ from";
#endif
  const std::string golden = TERMFLAG_GOLDEN_DIR;
  std::istringstream sizes(Read(golden + "/sizes.txt"));
  int32_t count = 0;
  for (std::string size; std::getline(sizes, size);) {
    const Result r = RunTool("--scenario tour --size " + size + " --dump 0,99,199,299 --particles");
    ASSERT_EQ(r.status, 0) << size << ": " << r.output.substr(0, 200);
    const std::string expected = Read(golden + "/tour-" + size + ".dump");
    ASSERT_FALSE(expected.empty()) << "no golden dump for " << size;
    EXPECT_TRUE(r.output == expected) << size << ": " << FirstDifference(r.output, expected);
    ++count;
  }
  EXPECT_GE(count, 6);
  const Result r = RunTool("--script " + golden + "/resize.script --size 190x50 --frames 140 " +
                           "--dump 39,40,41,60,80,81,100,139 --particles");
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 200);
  const std::string expected = Read(golden + "/resize.dump");
  EXPECT_TRUE(r.output == expected) << FirstDifference(r.output, expected);
}

// A frame of another size has that many rows and columns; a console below the smallest grid
// gets the smallest, and the terminal stream says how large its window must be.
TEST_F(ReplayToolTest, DumpsTheGridAtTheConsolesSize) {
  const struct {
    const char* size;
    size_t width;
    size_t height;
  } cases[] = {{"80x24", 80, 24}, {"300x90", 300, 90}, {"60x20", 80, 24}, {"79x100", 80, 100}};
  for (const auto& c : cases) {
    const Result r = RunTool(std::string("--size ") + c.size + " --ansi " + dir + "/run.ans");
    EXPECT_EQ(r.status, 0) << c.size;
    EXPECT_EQ(r.output.size(), 8 + c.height * (c.width + 1) + c.height * (2 * c.width + 1))
        << c.size;
  }
  EXPECT_NE(Read(dir + "/run.ans").find("termflag needs 80 x 100 cells; this window is 79 x 100"),
            std::string::npos);
}

TEST_F(ReplayToolTest, RecordsTheTerminalStreamAndAnAsciicast) {
  const std::string ansi = dir + "/run.ans";
  const std::string cast = dir + "/run.cast";
  const std::string outputs = "--ansi " + ansi + " --asciicast " + cast + " --out " + kNullDevice;
  ASSERT_EQ(RunTool("--frames 5 " + outputs).status, 0);
  const std::string stream = Read(ansi);
  EXPECT_EQ(stream.rfind("\x1b[?1049h", 0), 0u) << "starts on the alternate screen";
  EXPECT_NE(stream.find("3D Graphics and physics engine"), std::string::npos);
  EXPECT_NE(stream.find("\x1b[?1049l"), std::string::npos) << "ends on the main screen";

  std::istringstream lines(Read(cast));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "{\"version\": 2, \"width\": 100, \"height\": 60}");
  const char* const times[] = {"[0.000, \"o\", \"", "[0.033, \"o\", \"", "[0.066, \"o\", \"",
                               "[0.099, \"o\", \"", "[0.132, \"o\", \""};
  for (const char* time : times) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.rfind(time, 0), 0u) << line.substr(0, 40);
    EXPECT_EQ(line.substr(line.size() - 2), "\"]");
  }
  EXPECT_FALSE(std::getline(lines, line));
}

// The recording starts at the console's size, and a resize in the script is a resize event at the
// time of the first frame at the new size.
TEST_F(ReplayToolTest, TheAsciicastTakesTheSizeAndItsResizes) {
  const std::string cast = dir + "/run.cast";
  const std::string script = Write("resize.txt", "@ 1\nresize 80 24\n");
  ASSERT_EQ(RunTool("--size 120x30 --frames 3 --script " + script + " --asciicast " + cast +
                    " --out " + kNullDevice)
                .status,
            0);
  std::istringstream lines(Read(cast));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "{\"version\": 2, \"width\": 120, \"height\": 30}");
  const char* const starts[] = {"[0.000, \"o\", \"", "[0.033, \"o\", \"",
                                "[0.066, \"r\", \"80x24\"]", "[0.066, \"o\", \""};
  for (const char* start : starts) {
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.rfind(start, 0), 0u) << line.substr(0, 40);
  }
  EXPECT_FALSE(std::getline(lines, line));
}

// Without --frames a recording runs the passes it holds, from its header's size: its last frame is
// the last pass it marks, and its asciicast is that session to share.
TEST_F(ReplayToolTest, ARecordingReplaysItsPassesAtItsSize) {
  const std::string recording = Write("session.rec",
                                      "recording 0.1.0 120 30\n@ 0\n@ 1\nmouse 60 10 1\n@ 2\n@ 3\n"
                                      "mouse 64 10 0\nresize 80 24\n@ 4\nkey q\n");
  const Result last = RunTool("--script " + recording);
  EXPECT_EQ(last.status, 0) << last.output;
  EXPECT_EQ(last.output.rfind("frame 4\n", 0), 0u) << last.output.substr(0, 40);
  EXPECT_EQ(last.output.size(), 8 + 24 * 81 + 24 * 161u) << "at the size of its resize";

  const Result all = RunTool("--script " + recording + " --dump all");
  EXPECT_EQ(all.status, 0) << all.output;
  EXPECT_EQ(all.output.size(), 4 * 8 + 4 * (30 * 121 + 30 * 241u) + 8 + 24 * 81 + 24 * 161u);
  EXPECT_EQ(all.output.find("frame 5"), std::string::npos);

  const std::string cast = dir + "/session.cast";
  ASSERT_EQ(
      RunTool("--script " + recording + " --asciicast " + cast + " --out " + kNullDevice).status,
      0);
  std::istringstream lines(Read(cast));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "{\"version\": 2, \"width\": 120, \"height\": 30}");
  int events = 0;
  while (std::getline(lines, line)) {
    events += line.find("\"o\"") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(events, 5);

  // A recording killed before its first mark holds no pass: nothing to dump, and no failure.
  const Result none = RunTool("--script " + Write("none.rec", "recording 0.1.0 100 60\nmou"));
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.output, "");
}

}  // namespace termflag
