#pragma once

#include <string>

namespace termflag {

// Why a terminal whose TERM is this value (null when it is not set) cannot show the program, or ""
// when it can. The device draws with the control sequences that every terminal of the xterm kind
// takes (cursor movement, SGR colours, private modes it ignores where it lacks them); of what TERM
// names only whether it erases with the background is looked up (HasBackColourErase), which
// decides no more than how blanks are sent. Refused are only the values that say outright that
// nothing of the kind is understood: none, an empty one, and "dumb", the type of a terminal that
// can neither move the cursor nor colour anything, which editors' shell buffers and build logs set
// and which would show the sequences as garbage.
std::string TerminalTypeProblem(const char* term);

}  // namespace termflag
