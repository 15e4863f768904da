/*
 * Turns a TERM value into a refusal message or an empty string, comparing whole names, so that
 * "dumb-color" passes where "dumb" is refused.
 */
#include "console/terminal/terminal_type.h"

#include <cstring>

namespace termflag {

static const char kNeeded[] =
    "a terminal that takes cursor movement and colour sequences is needed";

std::string TerminalTypeProblem(const char* term) {
  if (term == nullptr || term[0] == '\0') {
    return std::string("TERM is not set: ") + kNeeded;
  }
  if (std::strcmp(term, "dumb") == 0) {
    return std::string("TERM is dumb: ") + kNeeded;
  }
  return "";
}

}  // namespace termflag
