#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/console_device.h"
#include "console/console_event.h"

namespace termflag {

// One input record of a replay script, with the pass whose presentation finds it waiting.
struct ScriptedRecord {
  int64_t pass = 0;
  ConsoleEvent record;
};

// What a recording (termflag --record) says of itself: in its header, the version of the program
// that made it and the console's size when it began; and the passes it holds, those through its
// last "@ N", each of which the program presented.
struct ScriptRecording {
  std::string version;
  ConsoleSize console;
  int64_t passes = 0;
};

// The records of a replay script, in script order (their passes never decrease).
struct ReplayScript {
  std::vector<ScriptedRecord> records;
  // A recording's own account of itself; none for a script written by other means.
  std::optional<ScriptRecording> recording;
};

// The longest line a script may have, in bytes, its line end (LF or CR LF) not counted.
constexpr std::size_t kMaxReplayScriptLine = 4096;
// The largest side of a console a script or the command line may give, in cells: what a terminal
// can report.
constexpr int32_t kMaxReplayConsoleSide = 65535;

// The console's size from the text of its width and its height, each a whole number from 1 to
// kMaxReplayConsoleSide; false, and size as it was, where either is not.
bool ParseConsoleSize(const std::string& width, const std::string& height, ConsoleSize& size);

// Reads a script in the replay format. On a bad line returns false and sets `error` to the line
// number and what was expected there; on a read that fails, to the number of the line being read
// and why, and sets badbit in `in`. `script` is then left empty.
bool ParseReplayScript(std::istream& in, ReplayScript& script, std::string& error);

// The same, numbering the stream's first line `firstLine` rather than 1.
bool ParseReplayScript(std::istream& in, int64_t firstLine, ReplayScript& script,
                       std::string& error);

// Writes a script in the same format, so that reading it back gives the same records: a key by its
// name, a resize as "resize W H"; a key the program does not know, and any other record, as a bare
// "key", which reads back as a key the program does not know. A recording is written with its
// header, and its last pass marked, so that it reads back as the same recording.
void WriteReplayScript(std::ostream& out, const ReplayScript& script);

}  // namespace termflag
