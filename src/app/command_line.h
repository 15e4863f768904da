#pragma once

#include <cstdio>
#include <string>

namespace termflag {

// What termflag's command line asks for. termflag takes no arguments but --help and --version,
// which are answered without a terminal, before any console device is opened.
enum class CommandLineRequest { kRun, kHelp, kVersion, kUsageError };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::kRun;
  // For kUsageError: what was wrong, naming the argument.
  std::string error;
};

// Parses the arguments after the program's name. Any argument that is not an option termflag knows
// makes the whole command line an error, whatever else it holds; --help wins over --version.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// Answers the request and returns the exit status: the help or the version on out, the standard
// output (0, or 1 where out could not take it, with what failed and why on err), or the error and
// the usage on err (2, as for any misused command). A run is not answered here: nothing is written
// for it.
int AnswerCommandLine(const CommandLine& commandLine, std::FILE* out, std::FILE* err);

}  // namespace termflag
