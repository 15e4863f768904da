#pragma once

#include <string>

// Writes all of bytes to the descriptor; throws if it cannot.
void WriteFrame(int descriptor, const std::string& bytes);
