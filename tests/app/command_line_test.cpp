/*
 * Checks the two stages of the program's command line: parsing the arguments into a request with
 * its error and record path, and answering that request with text on two streams and an exit
 * status. Parse turns a list of strings into the count and pointer the parser takes, and AnswerOf
 * passes the parsed result on to the answer, with temporary files as the streams. The statuses
 * expected are 0 for an answer or a run, 2 for a misused line and, on Linux, 1 when the text
 * cannot be written.
 */
#include "app/command_line.h"
#include "tests/support/written_text.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace termflag {

namespace {

// The list holds what follows the program's name: an empty list is a plain run, and "--help" at
// index 0 already counts as an option. The data pointer of an empty vector may be null, so with a
// count of 0 the parser must not read through it.
CommandLine Parse(const std::vector<const char*>& arguments) {
  return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

struct Answer {
  int status;
  std::string out;
  std::string err;
};

// Returns both texts and the status together, so that a test can check that the other stream
// stayed empty. The status stays at -1, which no test expects, if a temporary file could not be
// opened.
Answer AnswerOf(const std::vector<const char*>& arguments) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // The ASSERT macros return without a value and so cannot be used in a function that returns an
  // Answer; hence the separate null check before the streams are used.
  EXPECT_NE(out, nullptr);
  EXPECT_NE(err, nullptr);
  Answer answer{-1, "", ""};
  if (out != nullptr && err != nullptr) {
    answer.status = AnswerCommandLine(Parse(arguments), out, err);
    answer.out = StreamText(out);
    answer.err = StreamText(err);
  }
  // Reached on both paths, so a file that did open is closed even when the other did not. A null
  // pointer must not be given to fclose.
  for (std::FILE* file : {out, err}) {
    if (file != nullptr) {
      std::fclose(file);
    }
  }
  return answer;
}

}  // namespace

// Each row is checked in all three fields, so a usage error must also leave the record path empty:
// "--record a --help" reports the error and does not keep "a".
TEST(CommandLineTest, ParsesEachForm) {
  struct Case {
    std::vector<const char*> arguments;
    CommandLineRequest request;
    std::string error;
    std::string recordPath;
  };
  const std::vector<Case> cases = {
      {{}, CommandLineRequest::kRun, "", ""},
      {{"--help"}, CommandLineRequest::kHelp, "", ""},
      {{"-h"}, CommandLineRequest::kHelp, "", ""},
      {{"--version"}, CommandLineRequest::kVersion, "", ""},
      {{"--version", "--help"}, CommandLineRequest::kHelp, "", ""},
      {{"--help", "--help"}, CommandLineRequest::kHelp, "", ""},
      {{"--frames"}, CommandLineRequest::kUsageError, "unknown option '--frames'", ""},
      {{"-"}, CommandLineRequest::kUsageError, "unknown option '-'", ""},
      {{"--"}, CommandLineRequest::kUsageError, "unknown option '--'", ""},
      {{"--help=all"}, CommandLineRequest::kUsageError, "unknown option '--help=all'", ""},
      {{"--HELP"}, CommandLineRequest::kUsageError, "unknown option '--HELP'", ""},
      {{"flag.txt"}, CommandLineRequest::kUsageError, "unexpected argument 'flag.txt'", ""},
      {{""}, CommandLineRequest::kUsageError, "unexpected argument ''", ""},
      // An error anywhere wins over a request for help, so a mistyped line is never half obeyed.
      {{"--help", "-x"}, CommandLineRequest::kUsageError, "unknown option '-x'", ""},
      {{"--version", "q"}, CommandLineRequest::kUsageError, "unexpected argument 'q'", ""},
      // The file is the user's, taken as given, whatever it looks like.
      {{"--record", "run.rec"}, CommandLineRequest::kRun, "", "run.rec"},
      {{"--record=../a b"}, CommandLineRequest::kRun, "", "../a b"},
      {{"--record", "--help"}, CommandLineRequest::kRun, "", "--help"},
      {{"--record=x=y"}, CommandLineRequest::kRun, "", "x=y"},
      {{"--record"}, CommandLineRequest::kUsageError, "--record needs a file name", ""},
      {{"--record", ""}, CommandLineRequest::kUsageError, "--record needs a file name", ""},
      {{"--record="}, CommandLineRequest::kUsageError, "--record needs a file name", ""},
      {{"--record", "a", "--record", "b"},
       CommandLineRequest::kUsageError,
       "--record given more than once: a session is recorded in one file",
       ""},
      {{"--record", "a", "--help"},
       CommandLineRequest::kUsageError,
       "--record records a session, which --help does not run",
       ""},
      {{"--version", "--record=a"},
       CommandLineRequest::kUsageError,
       "--record records a session, which --version does not run",
       ""},
      {{"--recording", "a"}, CommandLineRequest::kUsageError, "unknown option '--recording'", ""},
  };
  for (const Case& c : cases) {
    // An empty list has no element 0 to show. The count tells apart rows that begin alike:
    // "--record and 1 in all" is not "--record and 2 in all".
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    SCOPED_TRACE(shown + " and " + std::to_string(c.arguments.size()) + " in all");
    const CommandLine commandLine = Parse(c.arguments);
    EXPECT_EQ(commandLine.request, c.request);
    EXPECT_EQ(commandLine.error, c.error);
    EXPECT_EQ(commandLine.recordPath, c.recordPath);
  }
}

TEST(CommandLineTest, HelpGoesToStandardOutputAndTellsHowToUseAndEndIt) {
  const Answer answer = AnswerOf({"--help"});
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.err, "");
  // Searching backwards from position 0 can match only at the very start, so the result is 0 if
  // the text begins with the usage line and npos otherwise.
  EXPECT_EQ(answer.out.rfind("Usage: termflag [--record FILE | --help | --version]\n", 0), 0u)
      << answer.out;
  for (const char* topic :
       {"mouse", "slider", "ball", "turn the view", "q ends it", "Ctrl+C", "closing the window",
        "80 x 24", "--record FILE", "termflag-replay --script FILE", "--version",
        "Tab, Shift+Tab", "Left, Right, h, l", "Home, End", "Esc", "arrows", "w a s d", "Space",
        "  r ", "? or F1", "Ctrl+L"}) {
    EXPECT_NE(answer.out.find(topic), std::string::npos) << topic;
  }
}

TEST(CommandLineTest, VersionIsTheProjectsOne) {
  const Answer answer = AnswerOf({"--version"});
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.out, std::string("termflag ") + TERMFLAG_PROJECT_VERSION + "\n");
  EXPECT_EQ(answer.err, "");
}

// The request for help comes first here, yet nothing of it reaches standard output. Status 2 keeps
// a misused line apart from status 1, a failed write.
TEST(CommandLineTest, AMisusedCommandLineShowsTheUsageOnStandardErrorWithStatus2) {
  const Answer answer = AnswerOf({"--help", "--colour"});
  EXPECT_EQ(answer.status, 2);
  EXPECT_EQ(answer.out, "");
  EXPECT_EQ(answer.err,
            "termflag: unknown option '--colour'\n"
            "Usage: termflag [--record FILE | --help | --version]\n"
            "Run 'termflag --help' to see what it does.\n");
}

TEST(CommandLineTest, ARunIsNotAnswered) {
  // A status of 0 shows that the call was made, as AnswerOf starts from -1. Joining the two texts
  // checks with one comparison that both are empty.
  const Answer answer = AnswerOf({});
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.out + answer.err, "");
}

#if defined(__linux__)
// `termflag --help > /dev/full`, or with the standard output closed: the text is lost, which must
// not pass for success, and the message says what failed and why, as the replay tool's does.
TEST(CommandLineTest, AnAnswerThatCannotBeWrittenFailsSayingWhy) {
  // The path and mode choose the error: /dev/full opens normally but refuses the data for lack of
  // space, while a stream opened for reading refuses it as a bad descriptor.
  struct Case {
    const char* argument;
    const char* path;
    const char* mode;  // "r": a stream that takes no writes, as a closed descriptor
    const char* message;
  };
  const Case cases[] = {
      {"--help", "/dev/full", "w",
       "termflag: cannot write standard output: No space left on device\n"},
      {"--version", "/dev/full", "w",
       "termflag: cannot write standard output: No space left on device\n"},
      {"--help", "/dev/null", "r", "termflag: cannot write standard output: Bad file descriptor\n"},
      {"--version", "/dev/null", "r",
       "termflag: cannot write standard output: Bad file descriptor\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argument) + " to " + c.path + " opened '" + c.mode + "'");
    std::FILE* out = std::fopen(c.path, c.mode);
    ASSERT_NE(out, nullptr);
    int status = -1;
    // The failure has to be found before AnswerCommandLine returns. A text as short as the version
    // line can wait in the stream's buffer, where the fclose below would be the first to meet the
    // error, too late for the status.
    const std::string err = WrittenText(
        [&](std::FILE* stream) { status = AnswerCommandLine(Parse({c.argument}), out, stream); });
    std::fclose(out);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, c.message);
  }
}
#endif

}  // namespace termflag
