#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace termflag {

// A whole number in [low, high] written as decimal digits alone, with a '-' before them only where
// low is negative: no blank, no '+', nothing after. strtoll by itself would skip leading blanks
// and take a '+', so that " +5" passed where "+5" written alone was refused. The one rule for the
// numbers of the project's command lines and scripts.
inline bool ParseDecimal(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  const std::size_t first = low < 0 && !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == first || text.find_first_not_of("0123456789", first) != std::string::npos) {
    return false;
  }
  errno = 0;
  const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || parsed < low || parsed > high) {
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace termflag
