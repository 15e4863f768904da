#pragma once

#include "console/terminal/terminfo_search.h"

namespace termflag {

// Whether the terminal of type term (TERM; null when not set) fills the cells it erases with the
// current background, so that the frame's black may be erased rather than written: as its
// compiled terminfo entry says (the bce capability), found in the places given; where no valid
// entry is found, whether it is one of a few terminals known to. GNU screen, which does only when
// told to (defbce on), and tmux both have entries without it.
bool HasBackColourErase(const char* term, const TerminfoPlaces& places);

}  // namespace termflag
