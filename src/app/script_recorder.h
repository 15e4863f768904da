#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/session_recorder.h"

namespace termflag {

struct ScriptLine;

// A session recorded into a file as it runs, as a replay script that termflag-replay replays
// (docs/REPLAY.md, "Recordings"): a header with the program's version and the console's size,
// then for each pass its mark once it has presented, and after the mark a line for each input
// event the pass took. Each mark is flushed at once, with the input of the pass before it: a
// program killed at any moment leaves a file whose marks are the passes it showed, each but the
// last with its whole input, and at most a last line cut short, which the replay drops. A write
// that fails throws, naming the file and why, and so ends the program: a session whose recording
// is being lost does not go on as if it were recorded.
class ScriptRecorder : public SessionRecorder {
 public:
  ScriptRecorder() = default;
  ScriptRecorder(const ScriptRecorder&) = delete;
  ScriptRecorder& operator=(const ScriptRecorder&) = delete;

  // Opens the file at path as given, creating it or emptying it; returns false, with what failed
  // and why in error, when it cannot.
  bool Open(const std::string& path, std::string& error);

  void Begin(ConsoleSize console) override;
  void PassPresented() override;
  void InputTaken(const ConsoleEvent& event) override;

  // Writes out the last pass's input and closes the file.
  void Finish();

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void Write(const char* text, size_t length);
  void Write(const ScriptLine& line);
  void Flush();
  [[noreturn]] void Fail(int reason) const;

  std::unique_ptr<std::FILE, Closer> file;
  std::string name;  // as messages give it: recording 'path'
  int64_t passes = 0;
};

}  // namespace termflag
