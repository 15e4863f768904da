/*
 * Turns a session's events into script lines and appends them to one stdio stream, which Open must
 * have opened before anything is written. Pass marks are flushed at once, while input lines wait
 * in the stream's buffer for the next mark or for Finish. A failed write, flush or close ends in
 * Fail, which throws with the name Open stored.
 */
#include "app/script_recorder.h"

#include <cerrno>

#include "base/cannot_write.h"
#include "base/termflag_error.h"
#include "script/script_line.h"

namespace termflag {

namespace {

// The program's version, from the project's one definition of it.
const char kTermflagVersion[] = TERMFLAG_VERSION;
static_assert(sizeof kTermflagVersion - 1 <= kMaxRecordedVersion, "the header holds the version");

const char kComment[] =
    "# A termflag session's input, pass by pass, as termflag --record wrote it while the session\n"
    "# ran: termflag-replay --script FILE shows its frames again.\n";

}  // namespace

bool ScriptRecorder::Open(const std::string& path, std::string& error) {
  name = "recording '" + path + "'";
  file.reset(std::fopen(path.c_str(), "wb"));
  if (file == nullptr) {
    error = CannotWrite(name, errno);
    return false;
  }
  return true;
}

void ScriptRecorder::Begin(ConsoleSize console) {
  Write(kComment, sizeof kComment - 1);
  Write(RecordingLine(kTermflagVersion, console));
  Flush();
}

void ScriptRecorder::PassPresented() {
  // The first mark carries 0; the count goes up even if the write then throws.
  Write(PassLine(passes++));
  Flush();
}

void ScriptRecorder::InputTaken(const ConsoleEvent& event) {
  Write(RecordLine(event));
}

void ScriptRecorder::Finish() {
  if (file == nullptr) {
    return;
  }
  Flush();
  // release() gives up ownership before the close, so Closer cannot close the stream again when
  // Fail throws, and a second Finish returns early.
  if (std::fclose(file.release()) != 0) {
    Fail(errno);
  }
}

void ScriptRecorder::Write(const char* text, size_t length) {
  if (std::fwrite(text, 1, length, file.get()) != length) {
    Fail(errno);
  }
}

void ScriptRecorder::Write(const ScriptLine& line) {
  Write(line.text, line.length);
}

void ScriptRecorder::Flush() {
  if (std::fflush(file.get()) != 0) {
    Fail(errno);
  }
}

void ScriptRecorder::Fail(int reason) const {
  throw TermflagError(CannotWrite(name, reason));
}

}  // namespace termflag
