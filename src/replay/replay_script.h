#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "console/console_event.h"

// One input record of a replay script, with the pass whose presentation finds it waiting.
struct ScriptedRecord {
  int64_t pass = 0;
  ConsoleEvent record;
};

// The records of a replay script, in script order (their passes never decrease).
struct ReplayScript {
  std::vector<ScriptedRecord> records;
};

// Reads a script in the replay format. On a bad line returns false and sets `error` to the line
// number and what was expected there; `script` is then left empty.
bool ParseReplayScript(std::istream& in, ReplayScript& script, std::string& error);

// Writes a script in the same format, so that reading it back gives the same records. Records that
// are not mouse records are written as "key", which reads back as a key without a character.
void WriteReplayScript(std::ostream& out, const ReplayScript& script);
