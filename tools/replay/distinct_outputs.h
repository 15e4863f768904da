#pragma once

#include <string>

#include "replay/replay_options.h"

namespace termflag {

// Two outputs of one run that write one file write their streams over each other, and neither can
// be read back. Returns what is wrong where two outputs of `options` are one file, naming both, or
// "" where each has a file of its own. Two are one file where their paths are the same, where the
// system gives the files there one identity (file_identity.h), or, for files not there yet, where
// the paths lead to the same place (./x and x). The standard output counts where it takes the dump
// (no --out).
std::string SharedOutputFile(const ReplayOptions& options);

}  // namespace termflag
