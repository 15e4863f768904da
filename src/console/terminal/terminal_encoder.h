#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_cell.h"

// What the last Encode sent.
struct TerminalEncoderCounters {
  int64_t bytes = 0;
  int32_t cellsSent = 0;  // cells written as characters, rewritten unchanged cells included
  int32_t colourChanges = 0;
  int32_t moves = 0;
  int32_t erases = 0;  // ECH sequences
};

// Turns successive cell grids into the bytes that bring an xterm-like terminal (auto-wrap off) from
// what it shows to the next frame. It keeps its own record of the terminal's screen, cursor and
// colours, sends only the cells that differ, and never touches a file descriptor, so that the bytes
// can be written to a terminal, a file or a test's terminal model alike.
class TerminalEncoder {
 public:
  // The terminal's window in cells, and whether it takes UTF-8. A change repaints everything.
  int32_t terminalWidth = 0;
  int32_t terminalHeight = 0;
  bool utf8 = false;

  TerminalEncoderCounters counters;

  // The next Encode clears the terminal and sends every cell: what it shows is no longer known.
  void Invalidate();

  // Appends to out the bytes that show the width x height grid (row-major) at the terminal's
  // top-left and leave the hidden cursor at (cursorX, cursorY). Appends nothing when the terminal
  // already shows exactly that.
  void Encode(const ConsoleCell* cells, int32_t width, int32_t height, int32_t cursorX,
              int32_t cursorY, std::string& out);

 private:
  // A cell as the terminal shows it: the glyph's byte in bits 0-7 and the attribute in bits 8-16.
  // Blanks keep only their background, since that is all they show, so that equal keys look equal.
  using CellKey = uint32_t;

  // One way to move the cursor: CUP, or a vertical part then a horizontal part.
  struct MovePlan {
    enum Vertical { kStay, kLineFeeds, kDown, kUp };
    enum Horizontal { kKeep, kForward, kBack, kBackspaces, kReturn, kRewrite };
    bool absolute = false;
    Vertical vertical = kStay;
    Horizontal horizontal = kKeep;
  };

  void Layout(int32_t width, int32_t height);
  void ComposeTarget(const ConsoleCell* cells, int32_t width, bool reuseRows);
  void ComposeNotice(CellKey* row, int32_t width, int32_t height) const;
  void Repaint(std::string& out);
  void EncodeRow(int32_t trackedRow, std::string& out);
  int32_t TryErase(int32_t trackedRow, int32_t column, std::string& out);
  void WriteCell(int32_t trackedRow, int32_t column, std::string& out);
  // The cost in bytes of the cheapest move; trackedRow (or -1) offers rewriting the cells between.
  int32_t PlanMove(bool known, int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow,
                   int32_t trackedRow, MovePlan* plan) const;
  int32_t RewriteCost(int32_t trackedRow, int32_t fromColumn, int32_t toColumn,
                      int32_t limit) const;
  void MoveCursor(int32_t toColumn, int32_t toRow, int32_t trackedRow, std::string& out);
  void AppendVerticalMove(const MovePlan& plan, int32_t down, std::string& out) const;
  void AppendHorizontalMove(const MovePlan& plan, int32_t toColumn, int32_t trackedRow,
                            std::string& out);
  bool PenShows(CellKey key) const;
  void SetPen(CellKey key, std::string& out);
  void AppendGlyph(uint8_t glyph, std::string& out);

  // The layout the terminal was last painted with; any change repaints.
  bool valid = false;
  int32_t gridWidth = -1;
  int32_t gridHeight = -1;
  int32_t paintedTerminalWidth = -1;
  int32_t paintedTerminalHeight = -1;
  bool paintedUtf8 = false;

  // Tracked cells: `columns` wide, one tracked row per terminal row in terminalRowOf. The visible
  // part of the grid comes first; a size notice on a row below the grid is tracked after it.
  int32_t columns = 0;
  int32_t gridRows = 0;
  int32_t noticeRow = -1;  // tracked row that holds the size notice, or -1
  std::vector<int32_t> terminalRowOf;
  std::vector<CellKey> target;
  std::vector<CellKey> shown;
  // The visible cells of the last grid, row by row, and per tracked row the columns changedFrom to
  // changedTo (inclusive; none when changedFrom > changedTo) outside which its cells are as before
  // and so already shown.
  std::vector<ConsoleCell> previousCells;
  std::vector<int32_t> changedFrom;
  std::vector<int32_t> changedTo;
  uint8_t glyphOf[256] = {};

  bool cursorKnown = false;
  int32_t cursorColumn = 0;
  int32_t cursorRow = 0;

  // The terminal's current SGR state: colours as console colours, -1 for the terminal's default.
  bool penKnown = false;
  bool penReverse = false;
  int32_t penForeground = -1;
  int32_t penBackground = -1;
};
