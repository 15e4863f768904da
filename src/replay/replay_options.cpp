/*
 * Turns a command line into ReplayOptions in two stages, because a recording's length is known
 * only once its script has been read. ParseReplayOptions goes through the arguments in order, then
 * Complete makes the checks that depend on several options at once. TakeScriptLength is for
 * afterwards, with the script read: it fills in the recording's size and pass count and makes the
 * check of the dumped passes that Complete put off. Failures come back as false with a message in
 * `error`, and the options may by then be partly filled in.
 */
#include "replay/replay_options.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include "app/frame_period.h"
#include "base/parse_decimal.h"
#include "replay/replay_scenarios.h"
#include "replay/replay_script.h"

namespace termflag {

namespace {

// "idle, slider-drag, ...": the names --scenario takes.
std::string ScenarioNames() {
  std::string names;
  for (const ReplayScenario& scenario : ReplayScenarios()) {
    names += (names.empty() ? "" : ", ") + scenario.name;
  }
  return names;
}

// The time between two passes in seconds, as the recording spaces its events.
std::string FramePeriodText() {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", kFramePeriodSeconds);
  return text;
}

// A count or a pass number: plain digits, from low to the largest an int32_t holds.
bool ParseCount(const std::string& text, int64_t low, int64_t& value) {
  // The value is held in 64 bits though its limit is that of 32, so arithmetic such as frames - 1
  // has room to spare.
  return ParseDecimal(text, low, std::numeric_limits<int32_t>::max(), value);
}

std::string SizeText(ConsoleSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// "WxH", each side from 1 to the largest a console may have.
bool ParseSize(const std::string& text, ConsoleSize& size) {
  // The first 'x' splits the text, "120x30" into "120" and "30"; a second one would stay in the
  // height's text. Without any, `size` is left as it was.
  const std::size_t x = text.find('x');
  return x != std::string::npos && ParseConsoleSize(text.substr(0, x), text.substr(x + 1), size);
}

bool ParseDumpList(const std::string& text, ReplayOptions& options, std::string& error) {
  // Clearing all three drops the default of dumping the last pass, so that "--dump 3" dumps pass 3
  // alone. It also makes a repeated --dump replace the earlier list instead of adding to it.
  options.dumpAll = false;
  options.dumpLast = false;
  options.dumpPasses.clear();
  std::istringstream items(text);
  std::string item;
  bool any = false;
  while (std::getline(items, item, ',')) {
    any = true;
    int64_t pass = 0;
    if (item == "all") {
      options.dumpAll = true;
    } else if (item == "last") {
      options.dumpLast = true;
    } else if (ParseCount(item, 0, pass)) {
      // A set, so a pass named twice counts once, and CheckDumpedPassesRun meets the passes in
      // ascending order and reports the lowest that is not run.
      options.dumpPasses.insert(pass);
    } else {
      error = "--dump: '" + item + "' is not a pass number, 'all' or 'last'";
      return false;
    }
  }
  // getline gives no empty item after a final comma: "3," yields just "3", so the last character
  // has to be looked at separately. Empty text yields no item at all, and testing `any` first
  // keeps back() from being called on it.
  if (!any || text.back() == ',') {
    error = "--dump needs a comma-separated list of pass numbers, 'all' or 'last'";
    return false;
  }
  return true;
}

// `recordingLength`: the number of passes is the recording's, not --frames'.
bool CheckDumpedPassesRun(const ReplayOptions& options, bool recordingLength, std::string& error) {
  for (int64_t pass : options.dumpPasses) {
    // Passes count from 0, so with 10 frames pass 9 is the last that can be dumped.
    if (pass >= options.frames) {
      const std::string length = recordingLength
                                     ? "the recording '" + options.scriptPath + "' holds"
                                     : "--frames " + std::to_string(options.frames) + " runs";
      // With no frames the range would read "0 to -1", hence the separate wording.
      const std::string passes =
          options.frames == 0 ? "no pass" : "passes 0 to " + std::to_string(options.frames - 1);
      error =
          "--dump: pass " + std::to_string(pass) + " is not run (" + length + " " + passes + ")";
      return false;
    }
  }
  return true;
}

// The checks that need the whole command line: one input at most, the scenario's length as the
// default, and only passes that run dumped, where the length is known before the script is read.
bool Complete(ReplayOptions& options, int64_t scenarioPasses, std::string& error) {
  if (!options.scriptPath.empty() && !options.scenario.empty()) {
    error = "--script and --scenario cannot be given together: each is the whole input";
    return false;
  }
  // Done after all arguments are read, so that --frames wins over the scenario's length whether it
  // comes before or after --scenario.
  if (!options.scenario.empty() && !options.framesGiven) {
    options.frames = scenarioPasses;
  }
  // With a script and no --frames, `frames` still holds its default of 1, and checking against
  // that would refuse passes a recording does hold. The check is then left to TakeScriptLength.
  return (!options.scriptPath.empty() && !options.framesGiven) ||
         CheckDumpedPassesRun(options, false, error);
}

}  // namespace

// The scenario names, sizes and frame period are put in from the values the program itself uses,
// so the help follows when they change; the remaining text, the limits and defaults written out in
// it included, has to be kept in step by hand.
std::string ReplayUsage() {
  return "Usage: termflag-replay [--script FILE | --scenario NAME] [--size WxH] [--frames N]\n"
         "                       [--dump LIST] [--particles] [--out FILE] [--ansi FILE]\n"
         "                       [--asciicast FILE]\n"
         "\n"
         "Runs termflag headless for N passes, without pausing, feeding it the console input of a\n"
         "script, and writes the frames it presented. A recording made by termflag --record FILE\n"
         "replays as it was shown: --script FILE alone runs its passes at its size.\n"
         "\n"
         "  --script FILE     input records to replay (default: none). Lines:\n"
         "                      @ N            the following records wait for pass N (from 0)\n"
         "                      mouse X Y B    a mouse record at column X, row Y, buttons B\n"
         "                                     (bit 0 left, bit 1 right, bit 2 middle)\n"
         "                      key NAME       a key press: Up, Shift+Tab, Esc, F1, q, Space,\n"
         "                                     Ctrl+L... (every name is in docs/REPLAY.md)\n"
         "                      key            a key the program does not know, dropped\n"
         "                      resize W H     the console is now W columns by H rows\n"
         "                      recording V W H\n"
         "                                     a recording's first line (termflag --record):\n"
         "                                     version V, a W x H console at the start; it\n"
         "                                     holds the passes up to its last @ N\n"
         "                    Blank lines and lines starting with # are ignored.\n"
         "  --scenario NAME   a built-in script instead of --script, with its length as the\n"
         "                    default for --frames: " +
         ScenarioNames() +
         "\n"
         "  --size WxH        the console's size in cells at the start (default " +
         SizeText(kReferenceGrid) +
         ", or a\n                    recording's); the grid takes it, each side held to " +
         SizeText(kGridBounds.smallest) + " to\n                    " +
         SizeText(kGridBounds.largest) +
         "\n"
         "  --frames N        number of passes to run (default 1, the scenario's length, or the\n"
         "                    passes a recording holds)\n"
         "  --dump LIST       passes to dump: comma-separated pass numbers, 'all' or 'last'\n"
         "                    (default 'last')\n"
         "  --particles       after each dumped frame, the flag's particles (x y z w, %.17g)\n"
         "  --out FILE        write the frame dump to FILE (default: standard output)\n"
         "  --ansi FILE       write the byte stream the terminal device would have written\n"
         "  --asciicast FILE  write an asciicast v2 recording, one event per pass, " +
         FramePeriodText() +
         " s apart\n"
         "                    (play it with: asciinema play FILE)\n"
         "  --help            show this text\n"
         "\n"
         "Each output needs a file of its own: two of --out, --ansi, --asciicast and the standard\n"
         "output (where it takes the dump) that are one file are refused.\n"
         "\n"
         "Frame dump: 'frame n', then a line of characters per row of the grid (bytes outside\n"
         "32..126 as '?'), then a line per row of two hex digits per cell, the low byte of its\n"
         "attribute: at 100x60, 60 lines of 100 characters and 60 lines of 200 digits.\n";
}

bool ParseReplayOptions(int argc, const char* const* argv, ReplayOptions& options,
                        std::string& error) {
  std::vector<std::string> args(argv, argv + argc);
  int64_t scenarioPasses = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // Only the first '=' splits, so "--out=a=b" names the file "a=b". An argument that does not
    // start with "--" is left whole.
    const std::size_t equals = name.find('=');
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      hasValue = true;
    }
    // Gives the text after '=' if there was one, otherwise the next argument, whatever it looks
    // like: in "--out --ansi" the second word is the file name. It moves `i` on, so the loop does
    // not read the value again as an option.
    auto takeValue = [&]() {
      if (!hasValue) {
        if (i + 1 >= args.size()) {
          error = name + " needs a value";
          return false;
        }
        value = args[++i];
      }
      return true;
    };

    if (name == "--help" || name == "-h") {
      // Parsing goes on after --help, so a mistake later on the line is still reported as an
      // error.
      options.help = true;
    } else if (name == "--particles") {
      options.particles = true;
    } else if (name == "--script" || name == "--out" || name == "--ansi" || name == "--asciicast") {
      if (!takeValue()) {
        return false;
      }
      // Reached by "--out=" or an empty argument. An empty path means "not given" in
      // ReplayOptions, so storing it would silently drop the option.
      if (value.empty()) {
        error = name + " needs a file name";
        return false;
      }
      std::string& path = name == "--script" ? options.scriptPath
                          : name == "--out"  ? options.outPath
                          : name == "--ansi" ? options.ansiPath
                                             : options.asciicastPath;
      path = value;
    } else if (name == "--frames") {
      if (!takeValue()) {
        return false;
      }
      if (!ParseCount(value, 1, options.frames)) {
        error = "--frames needs a whole number from 1 to 2147483647, not '" + value + "'";
        return false;
      }
      options.framesGiven = true;
    } else if (name == "--scenario") {
      if (!takeValue()) {
        return false;
      }
      const std::optional<ReplayScenario> scenario = FindReplayScenario(value);
      if (!scenario) {
        error = "--scenario: '" + value + "' is not one of " + ScenarioNames();
        return false;
      }
      options.scenario = value;
      // Kept apart from options.frames, because a --frames may still follow; Complete decides
      // between the two.
      scenarioPasses = scenario->passes;
    } else if (name == "--size") {
      if (!takeValue()) {
        return false;
      }
      if (!ParseSize(value, options.size)) {
        error = "--size needs WxH, two whole numbers from 1 to " +
                std::to_string(kMaxReplayConsoleSide) + " such as 120x30, not '" + value + "'";
        return false;
      }
      options.sizeGiven = true;
    } else if (name == "--dump") {
      if (!takeValue() || !ParseDumpList(value, options, error)) {
        return false;
      }
    } else {
      // The argument is quoted as typed, with any "=value" that was cut from `name`. No value has
      // been taken on this path, so `i` still points at it.
      error = "unknown option '" + args[i] + "' (see --help)";
      return false;
    }
    // The branches for these flags do not look at `value`, so "--particles=1" gets this far with
    // the flag already set and is refused here.
    if (hasValue && (name == "--help" || name == "-h" || name == "--particles")) {
      error = name + " takes no value";
      return false;
    }
  }
  return Complete(options, scenarioPasses, error);
}

// Call this after ParseReplayOptions has succeeded. A script that is not a recording changes
// neither size nor frames: without --frames it runs the default single pass, and only the check at
// the end applies to it.
bool TakeScriptLength(const ReplayScript& script, ReplayOptions& options, std::string& error) {
  if (script.recording) {
    const ConsoleSize console = script.recording->console;
    if (options.sizeGiven) {
      error = "--size cannot be given for the recording '" + options.scriptPath +
              "': its header gives the console's size, " + SizeText(console);
      return false;
    }
    options.size = console;
    if (!options.framesGiven) {
      options.frames = script.recording->passes;
    }
  }
  // The flag picks the message's wording: a --frames given along with a recording sets the limit
  // itself, so the message then names --frames and not the recording.
  return CheckDumpedPassesRun(options, script.recording && !options.framesGiven, error);
}

}  // namespace termflag
