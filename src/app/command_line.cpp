/*
 * Turns the arguments into a CommandLine and answers those that need no session. ParseCommandLine
 * writes nothing: a mistake comes back as a request of its own with its message, which
 * AnswerCommandLine prints along with the usage and turns into an exit status. AnswerCommandLine
 * returns 0 for a run as well as for a help or version that was written, so a caller has to look
 * at the request, not the status, to tell whether to go on.
 */
#include "app/command_line.h"

#include <cerrno>
#include <string>

#include "base/cannot_write.h"

namespace termflag {

namespace {

// The program's version, from the project's one definition of it.
const char kTermflagVersion[] = TERMFLAG_VERSION;

const char kUsage[] = "Usage: termflag [--record FILE | --help | --version]\n";

// Follows kUsage on the output, so its leading newline makes the blank line between them.
const char kHelp[] =
    "\n"
    "termflag draws 3-D graphics and cloth physics in a text console: a wireframe\n"
    "ball on a pole and a flag that flutters in the wind, thirty frames a second.\n"
    "\n"
    "The mouse, with its left button:\n"
    "  drag a slider (bottom left)  wind, gravity, spring constant, drag, turbulence\n"
    "  drag the ball                move the ball, its pole and the flag together\n"
    "  drag anywhere else           turn the view\n"
    "\n"
    "The keys (a letter in either case):\n"
    "  Tab, Shift+Tab         focus the next, the previous slider: the top one\n"
    "                         first, and after the bottom one none\n"
    "  Left, Right, h, l      move the focused slider's handle by one cell\n"
    "  Home, End              move it to its left end, its right end\n"
    "  Esc                    leave the slider, and hide the help\n"
    "  arrows                 turn the view (Left and Right with no slider focused)\n"
    "  Shift+arrows, w a s d  move the ball\n"
    "  Space                  pause or resume the cloth; the counter stops, paused\n"
    "  r                      start again: ball, view and sliders as at first, and\n"
    "                         a new flag\n"
    "  ? or F1                show or hide the help: these keys, over the picture\n"
    "  Ctrl+L                 repaint the whole screen\n"
    "Other keys do nothing.\n"
    "\n"
    "q ends it, as do Ctrl+C and closing the window; the terminal is given back as\n"
    "it was.\n"
    "\n"
    "It needs a terminal of at least 80 x 24 cells on its standard input and\n"
    "output. The mouse works where the terminal reports it (xterm, GNOME Terminal,\n"
    "Konsole, kitty, Alacritty, or tmux or screen inside one of them), the keys\n"
    "everywhere. It takes the window's size and follows it as the window is\n"
    "resized; a window smaller than 80 x 24 shows as much as fits. On Windows it\n"
    "runs in a console window.\n"
    "\n"
    "  --record FILE  record the session's input in FILE as it runs, for\n"
    "                 termflag-replay --script FILE to show its frames again\n"
    "  --help         show this text\n"
    "  --version      show the version\n";

const char kRecordOption[] = "--record";

// Builds the result afresh, so a record path gathered before the mistake does not reach the
// caller.
CommandLine UsageError(const std::string& error) {
  CommandLine commandLine;
  commandLine.request = CommandLineRequest::kUsageError;
  commandLine.error = error;
  return commandLine;
}

}  // namespace

void Complain(std::FILE* err, const std::string& message) {
  std::fprintf(err, "termflag: %s\n", message.c_str());
}

// Scans from index 0, so argv has to start after the program's name. The loop only gathers the
// options; they are weighed against each other after it, so that "--help --record f" and "--record
// f --help" end in the same error.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine commandLine;
  bool help = false;
  bool version = false;
  bool record = false;
  const std::string recordEquals = std::string(kRecordOption) + "=";
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--version") {
      // A match at position 0 is a prefix test: --record=a.txt passes, while --recorder falls
      // through to the unknown options.
      version = true;
    } else if (argument == kRecordOption || argument.rfind(recordEquals, 0) == 0) {
      if (record) {
        return UsageError("--record given more than once: a session is recorded in one file");
      }
      record = true;
      if (argument == kRecordOption) {
        if (i + 1 == argc) {
          return UsageError("--record needs a file name");
        }
        // Takes the next argument whatever it looks like and steps past it: "--record --help"
        // records in a file named --help.
        commandLine.recordPath = argv[++i];
      } else {
        commandLine.recordPath = argument.substr(recordEquals.size());
      }
      // Catches both "--record=" and an empty argument after --record; RunEntryRoutine takes an
      // empty path to mean no recording.
      if (commandLine.recordPath.empty()) {
        return UsageError("--record needs a file name");
      }
    } else {
      // The argument may be empty: its [0] is then the terminating null, so it is reported as
      // unexpected rather than as an option.
      return UsageError(argument[0] == '-' ? "unknown option '" + argument + "'"
                                           : "unexpected argument '" + argument + "'");
    }
  }
  if (record && (help || version)) {
    return UsageError(std::string("--record records a session, which ") +
                      (help ? "--help" : "--version") + " does not run");
  }
  if (help) {
    commandLine.request = CommandLineRequest::kHelp;
  } else if (version) {
    commandLine.request = CommandLineRequest::kVersion;
  }
  return commandLine;
}

int AnswerCommandLine(const CommandLine& commandLine, std::FILE* out, std::FILE* err) {
  switch (commandLine.request) {
    case CommandLineRequest::kHelp:
      std::fputs(kUsage, out);
      std::fputs(kHelp, out);
      break;
    case CommandLineRequest::kVersion:
      std::fprintf(out, "termflag %s\n", kTermflagVersion);
      break;
    case CommandLineRequest::kRun:
      return 0;
    case CommandLineRequest::kUsageError:
      Complain(err, commandLine.error);
      std::fputs(kUsage, err);
      std::fputs("Run 'termflag --help' to see what it does.\n", err);
      return kUsageStatus;
  }
  // A help or version that could not be written (a closed or full output) is a failure, and says
  // why. A write that failed left its reason in errno; one that only filled the buffer fails when
  // the buffer is flushed.
  const bool writeFailed = std::ferror(out) != 0;
  // Kept before another call can change errno. Where the writes succeeded, the flush is tried and
  // its own errno is the one reported.
  const int writeError = errno;
  if (!writeFailed && std::fflush(out) == 0) {
    return 0;
  }
  Complain(err, CannotWrite("standard output", writeFailed ? writeError : errno));
  return 1;
}

}  // namespace termflag
