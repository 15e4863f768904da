#pragma once

#include <string>

namespace termflag {

// Writes all of bytes to the descriptor; throws if it cannot.
void WriteFrame(int descriptor, const std::string& bytes);

}  // namespace termflag
