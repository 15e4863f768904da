#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/console_cell.h"
#include "console/grid_view.h"
#include "console/ansi/cell_key.h"
#include "console/ansi/cursor_move_plan.h"
#include "console/ansi/sgr_pen.h"

namespace termflag {

// What the last Encode sent.
struct TerminalEncoderCounters {
  int64_t bytes = 0;
  int32_t cellsSent = 0;  // cells written as characters, rewritten unchanged cells included
  int32_t colourChanges = 0;
  int32_t moves = 0;
  int32_t erases = 0;  // ECH sequences
};

// The terminal that bytes are encoded for: its window in cells, whether it takes UTF-8, and whether
// it has back-colour erase, filling the cells it erases with the current background (xterm does;
// GNU screen as it comes fills them with its default colours). Where it has not, the encoder erases
// nothing it means to show: it writes blanks in the background's colour.
struct TerminalWindow {
  int32_t width = 0;
  int32_t height = 0;
  bool utf8 = false;
  bool backColourErase = false;

  bool operator==(const TerminalWindow& other) const {
    return width == other.width && height == other.height && utf8 == other.utf8 &&
           backColourErase == other.backColourErase;
  }
};

// Writes into text at most capacity bytes (no terminator needed) of the line that tells the user a
// gridWidth x gridHeight grid does not fit a terminalWidth x terminalHeight window, and returns how
// many it wrote. The text is its user's: it names the program and says what to do.
using SizeNoticeText = int32_t (*)(char* text, int32_t capacity, int32_t gridWidth,
                                   int32_t gridHeight, int32_t terminalWidth,
                                   int32_t terminalHeight);

// Turns successive cell grids into the bytes that bring an xterm-like terminal (auto-wrap off) from
// what it shows to the next frame. It keeps its own record of the terminal's screen, cursor and
// colours, sends only the cells that differ, and never touches a file descriptor, so that the bytes
// can be written to a terminal, a file or a test's terminal model alike. A terminal smaller than
// the grid shows as much as fits, and on its last row the size notice; the cells of a larger one
// that the grid does not cover are blank on black.
//
// The bytes of each Encode are one synchronized update: kSynchronizedUpdateBegin first,
// kSynchronizedUpdateEnd last.
class TerminalEncoder {
 public:
  explicit TerminalEncoder(SizeNoticeText sizeNotice);

  // The next Encode clears the terminal and sends every cell: what it shows is no longer known.
  void Invalidate();

  // Appends to out the bytes that show the grid at the terminal's top-left and leave the hidden
  // cursor where the grid says (within the window). Appends nothing when the terminal already
  // shows exactly that. A terminal unlike the last (another size, charset or erase) repaints
  // everything.
  void Encode(const GridView& grid, const TerminalWindow& terminal, std::string& out);

  const TerminalEncoderCounters& Counters() const { return counters; }

 private:
  void Layout(int32_t width, int32_t height, const TerminalWindow& terminal);
  // Keeps a copy of the whole grid, and finds in each of its rows the columns that changed.
  void RecordGrid(const GridView& grid);
  void ComposeTarget(const ConsoleCell* cells, int32_t width);
  void ComposeNotice(CellKey* row) const;
  void Repaint(std::string& out);
  void PaintMargin(std::string& out);
  void EncodeRow(int32_t trackedRow, std::string& out);
  int32_t TryErase(int32_t trackedRow, int32_t column, std::string& out);
  void WriteCell(int32_t trackedRow, int32_t column, std::string& out);
  CursorRowView RowView(int32_t trackedRow, const SgrPen& withPen) const;
  void MoveCursor(int32_t toColumn, int32_t toRow, const CursorRowView& row, std::string& out);
  void SetPen(CellKey key, std::string& out);

  SizeNoticeText sizeNotice;
  TerminalEncoderCounters counters;

  // The layout the terminal was last painted with; any change repaints.
  bool valid = false;
  int32_t gridWidth = -1;
  int32_t gridHeight = -1;
  TerminalWindow painted{-1, -1, false, false};

  // Tracked cells: `columns` wide, one tracked row per terminal row in terminalRowOf. The visible
  // cells of the grid come first; a size notice on a row below the grid is tracked after it.
  int32_t columns = 0;
  int32_t gridRows = 0;
  int32_t noticeRow = -1;  // tracked row that holds the size notice, or -1
  std::vector<int32_t> terminalRowOf;
  std::vector<CellKey> target;
  std::vector<CellKey> shown;
  // The last grid, all of it, and per grid row the columns gridChangedFrom to gridChangedTo
  // (inclusive; none when from > to) outside which it was as the grid before. gridRecorded once
  // lastCells holds a grid of the layout's size.
  std::vector<ConsoleCell> lastCells;
  std::vector<int32_t> gridChangedFrom;
  std::vector<int32_t> gridChangedTo;
  bool gridRecorded = false;
  // Per tracked row the columns changedFrom to changedTo (inclusive; none when changedFrom >
  // changedTo) outside which its cells are as before and so already shown.
  std::vector<int32_t> changedFrom;
  std::vector<int32_t> changedTo;
  // The glyph the terminal is sent for each byte of the grid.
  uint8_t glyphOf[256] = {};

  bool cursorKnown = false;
  int32_t cursorColumn = 0;
  int32_t cursorRow = 0;
  SgrPen pen;
};

}  // namespace termflag
