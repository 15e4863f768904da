#pragma once

#include "app/screen_layout.h"

namespace termflag {

class ConsoleScreen;

// Draws the help overlay at its place: a bordered box, its title in the top border, and the
// text's lines, the keys in one colour and what they do in another, over whatever the box covers.
void DrawHelpOverlay(ConsoleScreen& screen, const HelpPlace& place);

}  // namespace termflag
