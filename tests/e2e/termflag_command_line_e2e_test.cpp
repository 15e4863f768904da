// The real program's command line with no terminal anywhere: standard input from /dev/null and
// the output into files, as from a script or a package's test. --help and --version must answer
// without opening the terminal (which would fail here, and then wait for Enter).
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/written_text.h"

extern char** environ;

namespace termflag {


namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

class TermflagCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/termflag-command-line-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory = pattern;
  }
  void TearDown() override {
    unlink((directory + "/out").c_str());
    unlink((directory + "/err").c_str());
    rmdir(directory.c_str());
  }

  // The standard output goes to a file of the test's own, to `output` where one is named, or is
  // closed where `output` is null.
  Outcome Termflag(const std::vector<std::string>& arguments,
                   std::optional<const char*> output = std::nullopt) const {
    const std::string outPath = directory + "/out";
    const std::string errPath = directory + "/err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!output) {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    } else if (*output != nullptr) {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, *output, O_WRONLY, 0);
    } else {
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words = {TERMFLAG_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
      argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    Outcome run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TERMFLAG_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      run.status = WEXITSTATUS(status);
    }
    run.out = FileText(outPath);
    run.err = FileText(errPath);
    return run;
  }

  std::string directory;
};

}  // namespace

TEST_F(TermflagCommandLine, HelpAndVersionAnswerWithoutATerminal) {
  const Outcome help = Termflag({"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.rfind("Usage: termflag", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("q ends it"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");

  const Outcome version = Termflag({"--version"});
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out, std::string("termflag ") + TERMFLAG_PROJECT_VERSION + "\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(TermflagCommandLine, AnUnknownOptionOrArgumentIsAUsageError) {
  for (const char* argument : {"--fullscreen", "demo"}) {
    SCOPED_TRACE(argument);
    const Outcome run = Termflag({argument});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "nothing of the program started";
    EXPECT_EQ(run.err.rfind(std::string("termflag: "), 0), 0u) << run.err;
    EXPECT_NE(run.err.find(argument), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Usage: termflag"), std::string::npos) << run.err;
  }
}

// The recording's file is opened before the terminal is looked at: one that cannot be opened ends
// termflag at once, with status 2, saying why; with --help or --version none is made.
TEST_F(TermflagCommandLine, ARecordingThatCannotBeMadeEndsItBeforeTheTerminalIsTaken) {
  const std::string missing = directory + "/no/such/session.rec";
  const Outcome run = Termflag({"--record", missing});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "termflag: cannot write recording '" + missing + "': No such file or directory\n");

  const std::string unwanted = directory + "/session.rec";
  for (const char* request : {"--help", "--version"}) {
    SCOPED_TRACE(request);
    const Outcome refused = Termflag({"--record", unwanted, request});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.rfind("termflag: --record records a session, which ", 0), 0u)
        << refused.err;
    EXPECT_NE(access(unwanted.c_str(), F_OK), 0) << "no file made";
  }
}

// `termflag --version > /dev/full`, or with the standard output closed: status 1, and a message
// that says what failed and why.
TEST_F(TermflagCommandLine, AnAnswerThatCannotBeWrittenSaysWhy) {
  struct Case {
    const char* argument;
    const char* output;  // null: closed
    const char* message;
  };
  const Case cases[] = {
      {"--version", "/dev/full",
       "termflag: cannot write standard output: No space left on device\n"},
      {"--help", "/dev/full", "termflag: cannot write standard output: No space left on device\n"},
      {"--version", nullptr, "termflag: cannot write standard output: Bad file descriptor\n"},
      {"--help", nullptr, "termflag: cannot write standard output: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argument) + " to " + (c.output != nullptr ? c.output : "(closed)"));
    const Outcome run = Termflag({c.argument}, c.output);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
  }
}

}  // namespace termflag
