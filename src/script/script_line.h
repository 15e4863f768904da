#pragma once

#include <cstddef>
#include <cstdint>

#include "console/console_device.h"
#include "console/console_event.h"

namespace termflag {

// The words that begin the lines of a replay script (docs/REPLAY.md): their one home, read by
// the replay tool's parser and written by the script's writer and the program's recorder.
constexpr char kPassWord[] = "@";
constexpr char kMouseWord[] = "mouse";
constexpr char kKeyWord[] = "key";
constexpr char kResizeWord[] = "resize";
constexpr char kRecordingWord[] = "recording";

// Room for the longest line written here, its line end and a terminating NUL: a recording's
// header with a version of up to kMaxRecordedVersion characters.
constexpr size_t kMaxRecordedVersion = 32;
constexpr size_t kScriptLineCapacity = 80;

// One line of a script, its line end included, composed in room of its own: written out without
// an allocation, as a recording writes a line or two each pass.
struct ScriptLine {
  char text[kScriptLineCapacity];
  size_t length;
};

// "@ N": the records on the lines after it wait for pass N.
ScriptLine PassLine(int64_t pass);

// The record as a line that reads back as the same record: "mouse X Y B", "resize W H", a key by
// its name, "key NAME"; a key the program does not know, and any other record, as a bare "key",
// which reads back as a key the program does not know.
ScriptLine RecordLine(const ConsoleEvent& record);

// A recording's header, "recording VERSION W H": the program that made it, and the console's size
// when it began. A longer version is cut to its first kMaxRecordedVersion characters.
ScriptLine RecordingLine(const char* version, ConsoleSize console);

}  // namespace termflag
