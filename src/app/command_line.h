#pragma once

#include <cstdio>
#include <string>

namespace termflag {

// What termflag's command line asks for. termflag takes no arguments but --record FILE, which runs
// the session and records it, and --help and --version, which are answered without a terminal,
// before any console device is opened.
enum class CommandLineRequest { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::kRun;
  // For kRun: the file to record the session in, or empty for none.
  std::string recordPath;
  // For kUsageError: what was wrong, naming the argument.
  std::string error;
};

// The exit status of a command line that termflag cannot take, and of a run that cannot begin
// (a recording's file that cannot be opened): nothing has run.
constexpr int kUsageStatus = 2;

// Parses the arguments after the program's name. Any argument that is not an option termflag knows
// makes the whole command line an error, whatever else it holds; --help wins over --version.
// --record takes its file as the next argument or after '=' (--record=FILE), at most once, and
// neither with --help nor with --version, which run no session to record.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Answers the request and returns the exit status: the help or the version on out, the standard
// output (0, or 1 where out could not take it, with what failed and why on err), or the error and
// the usage on err (2, as for any misused command). A run is not answered here: nothing is written
// for it.
int AnswerCommandLine(const CommandLine& commandLine, std::FILE* out, std::FILE* err);

// Tells the user on err what went wrong, as "termflag: " and the message on a line.
void Complain(std::FILE* err, const std::string& message);

}  // namespace termflag
