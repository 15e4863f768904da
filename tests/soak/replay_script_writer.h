#pragma once

#include <ostream>

#include "tools/replay/replay_script.h"

// Writes a script in the replay format, so that reading it back gives the same records. Records
// that are not mouse records are written as "key", which reads back as a record with every field
// zero.
void WriteReplayScript(std::ostream& out, const ReplayScript& script);
