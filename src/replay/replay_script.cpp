#include "replay/replay_script.h"

#include <exception>
#include <limits>
#include <sstream>
#include <streambuf>
#include <system_error>

#include "base/parse_decimal.h"
#include "console/key_names.h"

namespace termflag {

namespace {

enum class LineRead { kLine, kEnd, kNul, kTooLong };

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
      return line.empty() ? LineRead::kEnd : LineRead::kLine;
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

// Parses one non-blank, non-comment line; returns what was expected, or an empty string if the
// line was good.
std::string ParseLine(const std::vector<std::string>& tokens, int64_t& pass, ReplayScript& script) {
  const std::string& verb = tokens[0];
  if (verb == "@") {
    int64_t n = 0;
    if (tokens.size() != 2 || !ParseDecimal(tokens[1], 0, std::numeric_limits<int64_t>::max(), n)) {
      return "\"@ N\" with N a non-negative integer";
    }
    if (n < pass) {
      return "\"@ N\" with N not smaller than the previous one (" + std::to_string(pass) + ")";
    }
    pass = n;
    return "";
  }
  if (verb == "mouse") {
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
  if (verb == "key") {
    // A bare "key" is a key the program does not know, as in scripts from before keys had names.
    Key key;
    if (tokens.size() > 2 || (tokens.size() == 2 && !ParseKeyName(tokens[1], key))) {
      return "\"key\" or \"key NAME\" with NAME a key's name (docs/REPLAY.md lists them)";
    }
    script.records.push_back({pass, KeyEvent(key)});
    return "";
  }
  if (verb == "resize") {
    int64_t width = 0;
    int64_t height = 0;
    if (tokens.size() != 3 || !ParseDecimal(tokens[1], 1, kMaxReplayConsoleSide, width) ||
        !ParseDecimal(tokens[2], 1, kMaxReplayConsoleSide, height)) {
      return "\"resize W H\" with W and H whole numbers from 1 to " +
             std::to_string(kMaxReplayConsoleSide);
    }
    script.records.push_back(
        {pass, ResizeEvent(static_cast<int32_t>(width), static_cast<int32_t>(height))});
    return "";
  }
  return "\"@ N\", \"mouse X Y B\", \"key\" or \"resize W H\"";
}

// What was expected of a line read whole or cut short, or an empty string if the line was good.
std::string ParseRead(LineRead read, const std::string& line, int64_t& pass, ReplayScript& script) {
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
  return ParseLine(tokens, pass, script);
}

}  // namespace

bool ParseReplayScript(std::istream& in, ReplayScript& script, std::string& error) {
  return ParseReplayScript(in, 1, script, error);
}

bool ParseReplayScript(std::istream& in, int64_t firstLine, ReplayScript& script,
                       std::string& error) {
  script.records.clear();
  int64_t pass = 0;
  std::string line;
  for (int64_t lineNumber = firstLine;; ++lineNumber) {
    LineRead read = LineRead::kEnd;
    try {
      read = ReadLine(*in.rdbuf(), line);
    } catch (const std::exception& failure) {
      error = "cannot read line " + std::to_string(lineNumber) + ": " + Reason(failure);
      script.records.clear();
      in.setstate(std::ios::badbit);
      return false;
    }
    if (read == LineRead::kEnd) {
      in.setstate(std::ios::eofbit);
      return true;
    }
    const std::string expected = ParseRead(read, line, pass, script);
    if (!expected.empty()) {
      error = "line " + std::to_string(lineNumber) + ": expected " + expected;
      script.records.clear();
      return false;
    }
  }
}

void WriteReplayScript(std::ostream& out, const ReplayScript& script) {
  bool first = true;
  int64_t pass = 0;
  for (const ScriptedRecord& scripted : script.records) {
    if (first || scripted.pass != pass) {
      out << "@ " << scripted.pass << '\n';
      first = false;
      pass = scripted.pass;
    }
    const ConsoleEvent& record = scripted.record;
    if (record.kind == ConsoleEvent::Kind::kMouse) {
      out << "mouse " << record.x << ' ' << record.y << ' ' << record.buttons << '\n';
    } else if (record.kind == ConsoleEvent::Kind::kResize) {
      out << "resize " << record.width << ' ' << record.height << '\n';
    } else {
      const KeyNameText name =
          NameOfKey(record.kind == ConsoleEvent::Kind::kKey ? record.key : Key{});
      out << "key" << (name.text[0] != '\0' ? " " : "") << name.text << '\n';
    }
  }
}

}  // namespace termflag
