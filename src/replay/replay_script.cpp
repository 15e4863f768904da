#include "replay/replay_script.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

// A whole decimal integer token with an optional sign, within [low, high].
bool ParseInteger(const std::string& token, long long low, long long high, long long& value) {
  if (token.empty()) {
    return false;
  }
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(token.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || end == token.c_str() || parsed < low || parsed > high) {
    return false;
  }
  value = parsed;
  return true;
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
    long long n = 0;
    if (tokens.size() != 2 || !ParseInteger(tokens[1], 0, std::numeric_limits<int64_t>::max(), n)) {
      return "\"@ N\" with N a non-negative integer";
    }
    if (n < pass) {
      return "\"@ N\" with N not smaller than the previous one (" + std::to_string(pass) + ")";
    }
    pass = n;
    return "";
  }
  if (verb == "mouse") {
    long long x = 0;
    long long y = 0;
    long long buttons = 0;
    if (tokens.size() != 4 || !ParseInteger(tokens[1], INT16_MIN, INT16_MAX, x) ||
        !ParseInteger(tokens[2], INT16_MIN, INT16_MAX, y) || tokens[3][0] == '-' ||
        !ParseInteger(tokens[3], 0, UINT32_MAX, buttons)) {
      return "\"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned integer";
    }
    script.records.push_back({pass, MouseEvent(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                               static_cast<uint32_t>(buttons))});
    return "";
  }
  if (verb == "key") {
    if (tokens.size() != 1) {
      return "\"key\" alone on its line";
    }
    script.records.push_back({pass, KeyEvent(0)});
    return "";
  }
  return "\"@ N\", \"mouse X Y B\" or \"key\"";
}

}  // namespace

bool ParseReplayScript(std::istream& in, ReplayScript& script, std::string& error) {
  script.records.clear();
  int64_t pass = 0;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.empty() || tokens[0][0] == '#') {
      continue;
    }
    const std::string expected = ParseLine(tokens, pass, script);
    if (!expected.empty()) {
      error = "line " + std::to_string(lineNumber) + ": expected " + expected;
      script.records.clear();
      return false;
    }
  }
  return true;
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
    } else {
      out << "key\n";
    }
  }
}
