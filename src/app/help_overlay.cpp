/*
 * Paints from back to front: the blank box row by row, then the title and the lines over it, so
 * the text has to come last. Sizes are taken as the HelpText gives them, without measuring or
 * clipping.
 */
#include "app/help_overlay.h"

#include "console/console_screen.h"

namespace termflag {

namespace {

// Bright white and bright yellow on blue.
constexpr uint16_t kBoxAttribute = 0x1F;
constexpr uint16_t kKeysAttribute = 0x1E;

// One row of the box: its two corners or sides and what lies between them.
void DrawBoxRow(ConsoleScreen& screen, int32_t column, int32_t row, int32_t width, char edge,
                char fill) {
  screen.PutCell(column, row, edge, kBoxAttribute);
  for (int32_t i = 1; i < width - 1; ++i) {
    screen.PutCell(column + i, row, fill, kBoxAttribute);
  }
  screen.PutCell(column + width - 1, row, edge, kBoxAttribute);
}

}  // namespace

void DrawHelpOverlay(ConsoleScreen& screen, const HelpPlace& place) {
  const HelpText& text = *place.text;
  // The box's last row, itself included: a box 19 high placed at row 2 ends at row 20.
  const int32_t bottom = place.row + text.height - 1;
  DrawBoxRow(screen, place.column, place.row, text.width, '+', '-');
  for (int32_t row = place.row + 1; row < bottom; ++row) {
    DrawBoxRow(screen, place.column, row, text.width, '|', ' ');
  }
  DrawBoxRow(screen, place.column, bottom, text.width, '+', '-');
  screen.DrawText(text.title, place.column + 2, place.row, kKeysAttribute);
  const int32_t keysColumn = place.column + 2;
  // With keys 21 wide and the box at column 10, keys start at 12 and actions at 35.
  const int32_t actionColumn = keysColumn + text.keysWidth + 2;
  for (int32_t i = 0; i < text.lineCount; ++i) {
    const HelpLine& line = text.lines[i];
    const int32_t row = place.row + 1 + i;
    screen.DrawText(line.keys, keysColumn, row, kKeysAttribute);
    // A heading has no action to draw; an empty one is not null and passes.
    if (line.action != nullptr) {
      screen.DrawText(line.action, actionColumn, row, kBoxAttribute);
    }
  }
}

}  // namespace termflag
