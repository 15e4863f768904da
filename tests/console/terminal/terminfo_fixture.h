#pragma once

#include <string>

namespace termflag {

// The bytes of a compiled entry of terminfo/fixtures.ti ("termflag-bce", "termflag-plain",
// "termflag-wide", "termflag-around"), or "" when it cannot be read.
std::string TerminfoFixture(const std::string& name);

}  // namespace termflag
