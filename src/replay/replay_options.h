#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "app/screen_layout.h"
#include "console/console_device.h"
#include "replay/replay_script.h"

namespace termflag {

// The command line of termflag-replay.
struct ReplayOptions {
  std::string scriptPath;  // empty: no input at all, or the scenario's
  std::string scenario;    // the name of one of ReplayScenarios(), whose script is the input
  int64_t frames = 1;
  bool framesGiven = false;
  // The console's size at the start; a script's resize lines change it.
  ConsoleSize size = kReferenceGrid;
  bool sizeGiven = false;
  bool dumpAll = false;
  bool dumpLast = true;  // the default when --dump is not given
  std::set<int64_t> dumpPasses;
  bool particles = false;
  std::string outPath;  // empty: standard output
  std::string ansiPath;
  std::string asciicastPath;
  bool help = false;

  bool ShouldDump(int64_t pass) const {
    return dumpAll || (dumpLast && pass == frames - 1) || dumpPasses.count(pass) != 0;
  }
};

// Parses the arguments after the program name. With a scenario and no --frames, `frames` is the
// scenario's length. On a bad command line returns false and sets `error` to a message naming the
// problem.
bool ParseReplayOptions(int argc, const char* const* argv, ReplayOptions& options,
                        std::string& error);

// Takes what the script read for --script says of itself: a recording gives the console's size at
// the start (which --size may then not give) and, where --frames does not, the number of passes:
// those it holds. Then checks that every pass --dump names is run. On a conflict returns false
// and sets `error` to a message naming it.
bool TakeScriptLength(const ReplayScript& script, ReplayOptions& options, std::string& error);

// What --help prints.
std::string ReplayUsage();

}  // namespace termflag
