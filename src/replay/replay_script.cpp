#include "replay/replay_script.h"

#include <exception>
#include <limits>
#include <sstream>
#include <streambuf>
#include <system_error>

#include "base/parse_decimal.h"
#include "console/key_names.h"
#include "script/script_line.h"

namespace termflag {

namespace {

// kUnended: the last line, which the input ended before its line end.
enum class LineRead { kLine, kUnended, kEnd, kNul, kTooLong };

// Takes the next line, its line end (LF or CR LF) dropped, from the buffer itself: a stream would
// catch what a failed read throws and keep only badbit, and the reason with it would be lost. It
// stops at the first NUL byte or the first byte past the longest line, so that input with no
// newline in it (/dev/zero, say) ends in an error after a bounded read. The CR of a CR LF is no
// part of the line, so it counts against the limit no more than the LF does.
LineRead ReadLine(std::streambuf& buffer, std::string& line) {
  using Traits = std::streambuf::traits_type;
  line.clear();
  for (;;) {
    const Traits::int_type c = buffer.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
      return line.empty() ? LineRead::kEnd : LineRead::kUnended;
    }
    if (c == '\n') {
      return LineRead::kLine;
    }
    if (c == '\0') {
      return LineRead::kNul;
    }
    if (c == '\r' && Traits::eq_int_type(buffer.sgetc(), Traits::to_int_type('\n'))) {
      continue;
    }
    if (line.size() == kMaxReplayScriptLine) {
      return LineRead::kTooLong;
    }
    line.push_back(Traits::to_char_type(c));
  }
}

// Why a read failed: for a system error its own message ("Is a directory"), not the library's
// account of where it happened.
std::string Reason(const std::exception& failure) {
  if (const auto* system = dynamic_cast<const std::system_error*>(&failure)) {
    return system->code().message();
  }
  return failure.what();
}

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream words(line);
  std::vector<std::string> tokens;
  std::string token;
  while (words >> token) {
    tokens.push_back(token);
  }
  return tokens;
}

// Where the reader stands: the pass the records belong to, whether any line other than a blank or
// a comment has come yet, and the script so far.
struct ParseState {
  int64_t pass = 0;
  bool begun = false;
  ReplayScript& script;
};

std::string ParsePass(const std::vector<std::string>& tokens, ParseState& state) {
  // A recording counts its passes, so its last mark has a pass after it.
  const int64_t largest = std::numeric_limits<int64_t>::max() - (state.script.recording ? 1 : 0);
  int64_t n = 0;
  if (tokens.size() != 2 || !ParseDecimal(tokens[1], 0, largest, n)) {
    return state.script.recording
               ? "\"@ N\" with N a non-negative integer below " + std::to_string(largest + 1)
               : "\"@ N\" with N a non-negative integer";
  }
  if (n < state.pass) {
    return "\"@ N\" with N not smaller than the previous one (" + std::to_string(state.pass) + ")";
  }
  state.pass = n;
  if (state.script.recording) {
    state.script.recording->passes = n + 1;
  }
  return "";
}

// The console's size as the last two tokens of a line.
bool ParseSizeAtEnd(const std::vector<std::string>& tokens, ConsoleSize& size) {
  const size_t count = tokens.size();
  return ParseConsoleSize(tokens[count - 2], tokens[count - 1], size);
}

// What a line that ends with a size is expected to be: `line`, with `others` said of its other
// words.
std::string SizeExpected(const char* line, const std::string& others = "") {
  return std::string("\"") + line + "\" with " + others + "W and H whole numbers from 1 to " +
         std::to_string(kMaxReplayConsoleSide);
}

std::string ParseRecording(const std::vector<std::string>& tokens, ParseState& state) {
  if (state.begun || state.script.recording) {
    return "\"recording\" only once, as the first line (blank lines and comments aside)";
  }
  ConsoleSize console;
  if (tokens.size() != 4 || tokens[1].size() > kMaxRecordedVersion ||
      !ParseSizeAtEnd(tokens, console)) {
    return SizeExpected(
        "recording VERSION W H",
        "a VERSION of at most " + std::to_string(kMaxRecordedVersion) + " characters and ");
  }
  state.script.recording = ScriptRecording{tokens[1], console};
  return "";
}

// Parses one non-blank, non-comment line; returns what was expected, or an empty string if the
// line was good.
std::string ParseLine(const std::vector<std::string>& tokens, ParseState& state) {
  const std::string& verb = tokens[0];
  ReplayScript& script = state.script;
  const int64_t pass = state.pass;
  if (verb == kRecordingWord) {
    return ParseRecording(tokens, state);
  }
  state.begun = true;
  if (verb == kPassWord) {
    return ParsePass(tokens, state);
  }
  if (verb == kMouseWord) {
    int64_t x = 0;
    int64_t y = 0;
    int64_t buttons = 0;
    if (tokens.size() != 4 || !ParseDecimal(tokens[1], INT16_MIN, INT16_MAX, x) ||
        !ParseDecimal(tokens[2], INT16_MIN, INT16_MAX, y) ||
        !ParseDecimal(tokens[3], 0, UINT32_MAX, buttons)) {
      return "\"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned integer";
    }
    script.records.push_back({pass, MouseEvent(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                               static_cast<uint32_t>(buttons))});
    return "";
  }
  if (verb == kKeyWord) {
    // A bare "key" is a key the program does not know, as in scripts from before keys had names.
    Key key;
    if (tokens.size() > 2 || (tokens.size() == 2 && !ParseKeyName(tokens[1], key))) {
      return "\"key\" or \"key NAME\" with NAME a key's name (docs/REPLAY.md lists them)";
    }
    script.records.push_back({pass, KeyEvent(key)});
    return "";
  }
  if (verb == kResizeWord) {
    ConsoleSize console;
    if (tokens.size() != 3 || !ParseSizeAtEnd(tokens, console)) {
      return SizeExpected("resize W H");
    }
    script.records.push_back({pass, ResizeEvent(console.width, console.height)});
    return "";
  }
  return "\"@ N\", \"mouse X Y B\", \"key\" or \"resize W H\"";
}

// What was expected of a line read whole or cut short, or an empty string if the line was good.
std::string ParseRead(LineRead read, const std::string& line, ParseState& state) {
  if (read == LineRead::kNul) {
    return "a line without NUL bytes";
  }
  if (read == LineRead::kTooLong) {
    return "a line of at most " + std::to_string(kMaxReplayScriptLine) + " bytes";
  }
  const std::vector<std::string> tokens = Tokens(line);
  if (tokens.empty() || tokens[0][0] == '#') {
    return "";
  }
  return ParseLine(tokens, state);
}

}  // namespace

bool ParseConsoleSize(const std::string& width, const std::string& height, ConsoleSize& size) {
  int64_t columns = 0;
  int64_t rows = 0;
  if (!ParseDecimal(width, 1, kMaxReplayConsoleSide, columns) ||
      !ParseDecimal(height, 1, kMaxReplayConsoleSide, rows)) {
    return false;
  }
  size = ConsoleSize{static_cast<int32_t>(columns), static_cast<int32_t>(rows)};
  return true;
}

bool ParseReplayScript(std::istream& in, ReplayScript& script, std::string& error) {
  return ParseReplayScript(in, 1, script, error);
}

bool ParseReplayScript(std::istream& in, int64_t firstLine, ReplayScript& script,
                       std::string& error) {
  script.records.clear();
  script.recording.reset();
  ParseState state{0, false, script};
  std::string line;
  for (int64_t lineNumber = firstLine;; ++lineNumber) {
    LineRead read = LineRead::kEnd;
    try {
      read = ReadLine(*in.rdbuf(), line);
    } catch (const std::exception& failure) {
      error = "cannot read line " + std::to_string(lineNumber) + ": " + Reason(failure);
      script.records.clear();
      script.recording.reset();
      in.setstate(std::ios::badbit);
      return false;
    }
    // The recorder ends every line it writes: a recording's last line without its end is one
    // that the program's end cut short.
    if (read == LineRead::kEnd || (read == LineRead::kUnended && script.recording)) {
      in.setstate(std::ios::eofbit);
      return true;
    }
    const std::string expected = ParseRead(read, line, state);
    if (!expected.empty()) {
      error = "line " + std::to_string(lineNumber) + ": expected " + expected;
      script.records.clear();
      script.recording.reset();
      return false;
    }
  }
}

void WriteReplayScript(std::ostream& out, const ReplayScript& script) {
  const auto put = [&out](const ScriptLine& line) {
    out.write(line.text, static_cast<std::streamsize>(line.length));
  };
  // A recording's length is its last mark: one that holds no pass has none at all, and one whose
  // last pass took no input ends with that pass's mark.
  const int64_t passes = script.recording ? script.recording->passes : -1;
  if (script.recording) {
    put(RecordingLine(script.recording->version.c_str(), script.recording->console));
  }
  bool marked = false;
  int64_t pass = 0;
  for (const ScriptedRecord& scripted : script.records) {
    if (passes != 0 && (!marked || scripted.pass != pass)) {
      put(PassLine(scripted.pass));
      marked = true;
      pass = scripted.pass;
    }
    put(RecordLine(scripted.record));
  }
  if (passes > 0 && (!marked || pass != passes - 1)) {
    put(PassLine(passes - 1));
  }
}

}  // namespace termflag
