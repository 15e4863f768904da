// Runs the termflag-replay binary itself: its exit status and messages are its interface. The
// command goes through the system's shell (sh, or cmd.exe on Windows), which joins standard error
// to standard output.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <gtest/gtest.h>

namespace {

#ifdef _WIN32
constexpr const char* kNullDevice = "NUL";
#else
constexpr const char* kNullDevice = "/dev/null";
#endif

struct Result {
  int status = -1;
  std::string output;  // standard output and standard error together
};

Result RunTool(const std::string& arguments) {
  const std::string command = std::string(TERMFLAG_REPLAY_PATH) + " " + arguments + " 2>&1";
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

class ReplayToolTest : public ::testing::Test {
 protected:
  // A directory of the test's own, new in the system's temporary directory.
  void SetUp() override {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt) {
      const std::filesystem::path candidate =
          temp / ("termflag-replay-test-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        dir = candidate.string();
      }
    }
    ASSERT_FALSE(dir.empty()) << "no directory of its own in " << temp;
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir, error);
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

  std::string dir;
};

}  // namespace

TEST_F(ReplayToolTest, HelpExplainsEveryOption) {
  const Result r = RunTool("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* option :
       {"--script", "--frames", "--dump", "--particles", "--out", "--ansi", "--asciicast"}) {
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
  const std::string out = dir + "/dump.txt";
  struct Case {
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"--script " + script + " --out " + out,
       "termflag-replay: " + script + ": line 3: expected \"@ N\", \"mouse X Y B\" or \"key\"\n"},
      {"--bogus", "termflag-replay: unknown option '--bogus' (see --help)\n"},
      {"--script " + dir + "/missing.txt", "termflag-replay: cannot read script '" + dir +
                                               "/missing.txt': No such file or directory\n"},
      {"--out " + dir + "/no/such/dir/dump.txt",
       "termflag-replay: cannot write '" + dir +
           "/no/such/dir/dump.txt': No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const Result r = RunTool(c.arguments);
    EXPECT_NE(r.status, 0) << c.arguments;
    EXPECT_EQ(r.output, c.message) << c.arguments;
  }
  // The bad script's run wrote nothing.
  EXPECT_EQ(Read(out), "");
}

TEST_F(ReplayToolTest, WritesTheDumpToAFileAndIsDeterministic) {
  const std::string script =
      Write("drag.txt", "@ 2\nmouse 50 43 1\n@ 3\nmouse 58 40 1\n@ 5\nmouse 58 40 0\n");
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
