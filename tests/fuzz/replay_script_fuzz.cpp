// The replay script reader on arbitrary text: it must not crash or hang; a rejected script gets a
// message naming a line of the text and leaves no records; text with a NUL byte or a line longer
// than the limit is rejected; an accepted one has passes that never decrease, reads back as the
// same records once written out again, and is rejected, naming the line after its last newline,
// when the read after its last byte fails.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>

#include "console/key_names.h"
#include "replay/replay_script.h"
#include "script/script_line.h"

namespace termflag {

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "replay script reader: %s\n", what);
  std::abort();
}

bool Same(const ScriptedRecord& a, const ScriptedRecord& b) {
  return a.pass == b.pass && a.record.kind == b.record.kind && a.record.key == b.record.key &&
         a.record.x == b.record.x && a.record.y == b.record.y &&
         a.record.buttons == b.record.buttons && a.record.width == b.record.width &&
         a.record.height == b.record.height;
}

// The line number of a message "line N: expected ...", or 0 if it does not start that way.
long LineOfError(const std::string& error) {
  if (error.rfind("line ", 0) != 0) {
    return 0;
  }
  char* end = nullptr;
  const long line = std::strtol(error.c_str() + 5, &end, 10);
  return std::string(end).rfind(": expected ", 0) == 0 ? line : 0;
}

// Whether the text must be rejected whatever its lines say.
bool HasNulOrOverlongLine(const std::string& text) {
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      // The CR of a CR LF line end is not counted either.
      const bool crlf = i < text.size() && i > lineStart && text[i - 1] == '\r';
      if (i - lineStart - (crlf ? 1 : 0) > kMaxReplayScriptLine) {
        return true;
      }
      lineStart = i + 1;
    } else if (text[i] == '\0') {
      return true;
    }
  }
  return false;
}

// Serves the text, then throws on the next read.
class FailingAtTheEnd : public std::streambuf {
 public:
  explicit FailingAtTheEnd(std::string served) : text(std::move(served)) {
    setg(text.data(), text.data(), text.data() + text.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("the device failed"); }

 private:
  std::string text;
};

void CheckFailedRead(const std::string& text) {
  FailingAtTheEnd buffer(text);
  std::istream in(&buffer);
  ReplayScript script;
  std::string error;
  const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (ParseReplayScript(in, script, error) || !script.records.empty() ||
      error != "cannot read line " + std::to_string(lines) + ": the device failed") {
    Fail("a read that fails after the script is not an error naming the line it was reading");
  }
}

void CheckRecords(const ReplayScript& script) {
  int64_t pass = 0;
  for (const ScriptedRecord& scripted : script.records) {
    if (scripted.pass < pass) {
      Fail("the passes decrease");
    }
    pass = scripted.pass;
    const ConsoleEvent& record = scripted.record;
    const bool pointerFields = record.x != 0 || record.y != 0 || record.buttons != 0;
    const bool sizeFields = record.width != 0 || record.height != 0;
    switch (record.kind) {
      case ConsoleEvent::Kind::kMouse:
        if (sizeFields || record.key != Key{}) {
          Fail("a mouse record with a size or a key");
        }
        break;
      case ConsoleEvent::Kind::kKey:
        if (pointerFields || sizeFields) {
          Fail("a key record with fields set");
        }
        break;
      case ConsoleEvent::Kind::kResize:
        if (pointerFields || record.key != Key{} || record.width <= 0 || record.height <= 0) {
          Fail("a resize record with other fields set, or no size");
        }
        break;
      case ConsoleEvent::Kind::kOther:
        Fail("a record of no kind a script has");
    }
    Key named;
    if (record.kind == ConsoleEvent::Kind::kKey && record.key != Key{} &&
        (!ParseKeyName(NameOfKey(record.key).text, named) || named != record.key)) {
      Fail("a key that its name does not give back");
    }
  }
}

// A recording's header has a size and a version a line holds, and its length counts its marks:
// every record belongs to a pass it holds, or to pass 0 where it holds none.
void CheckRecording(const ReplayScript& script, const std::string& text) {
  if (!script.recording) {
    return;
  }
  const ScriptRecording& recording = *script.recording;
  if (recording.version.empty() || recording.version.size() > kMaxRecordedVersion ||
      recording.console.width < 1 || recording.console.height < 1 ||
      text.find("recording") == std::string::npos) {
    Fail("a recording's header that no line gave");
  }
  for (const ScriptedRecord& scripted : script.records) {
    if (scripted.pass >= std::max<int64_t>(recording.passes, 1)) {
      Fail("a recording's record beyond its passes");
    }
  }
}

}  // namespace

}  // namespace termflag

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace termflag;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  ReplayScript script;
  // Left over from an earlier read: the reader starts afresh.
  script.records.push_back({7, MouseEvent(1, 2, 3)});
  script.recording = ScriptRecording{"left over", ConsoleSize{1, 1}, 9};
  std::string error;
  if (!ParseReplayScript(in, script, error)) {
    const long line = LineOfError(error);
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (line < 1 || line > lines) {
      Fail("a rejected script's message does not name one of its lines");
    }
    if (!script.records.empty() || script.recording) {
      Fail("a rejected script left records or a recording");
    }
    return 0;
  }
  if (HasNulOrOverlongLine(text)) {
    Fail("a script with a NUL byte or an overlong line is accepted");
  }
  if (!error.empty()) {
    Fail("an accepted script has a message");
  }
  CheckRecords(script);
  CheckRecording(script, text);
  CheckFailedRead(text);

  std::stringstream written;
  WriteReplayScript(written, script);
  ReplayScript again;
  std::string againError;
  if (!ParseReplayScript(written, again, againError)) {
    Fail("a written script is rejected");
  }
  if (again.records.size() != script.records.size()) {
    Fail("a written script reads back with another number of records");
  }
  for (size_t i = 0; i < script.records.size(); ++i) {
    if (!Same(script.records[i], again.records[i])) {
      Fail("a written script reads back with other records");
    }
  }
  if (script.recording.has_value() != again.recording.has_value() ||
      (script.recording && (script.recording->version != again.recording->version ||
                            script.recording->console.width != again.recording->console.width ||
                            script.recording->console.height != again.recording->console.height ||
                            script.recording->passes != again.recording->passes))) {
    Fail("a written recording reads back with another header or length");
  }
  return 0;
}
