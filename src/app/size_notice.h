#pragma once

#include <cstdint>

namespace termflag {

// termflag's size notice, for a terminal too small for its grid: "termflag needs W x H cells;
// this window is w x h". Writes at most capacity bytes of it into text and returns how many.
int32_t TermflagSizeNotice(char* text, int32_t capacity, int32_t gridWidth, int32_t gridHeight,
                           int32_t terminalWidth, int32_t terminalHeight);

}  // namespace termflag
