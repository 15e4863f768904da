/*
 * Copies the file's stream buffer whole and unparsed; a file that did not open gives no
 * characters.
 */
#include "terminfo_fixture.h"

#include <fstream>
#include <sstream>

namespace termflag {

std::string TerminfoFixture(const std::string& name) {
  std::ifstream file(std::string(TERMFLAG_TERMINFO_FIXTURES) + "/t/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace termflag
