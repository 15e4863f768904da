#include "console/ansi/terminal_encoder.h"

#include <algorithm>
#include <cstring>

#include "console/ansi/cp437.h"
#include "console/ansi/terminal_sequences.h"

namespace termflag {

// ECH of fewer cells never beats writing the blanks: CSI n X is at least as long, and it leaves the
// cursor behind instead of after the run.
static constexpr int32_t kShortestErase = 5;

// Room for the size notice's text; a longer one is cut at the terminal's width anyway.
static constexpr int32_t kNoticeCapacity = 128;

TerminalEncoder::TerminalEncoder(SizeNoticeText sizeNotice) : sizeNotice(sizeNotice) {}

void TerminalEncoder::Invalidate() {
  valid = false;
}

void TerminalEncoder::Encode(const GridView& grid, const TerminalWindow& terminal,
                             std::string& out) {
  counters = TerminalEncoderCounters();
  Layout(grid.width, grid.height, terminal);
  RecordGrid(grid);
  if (painted.width <= 0 || painted.height <= 0) {
    return;
  }
  ComposeTarget(grid.cells, grid.width);

  const size_t start = out.size();
  out += kSynchronizedUpdateBegin;
  const size_t bodyStart = out.size();
  if (!valid) {
    Repaint(out);
  }
  for (int32_t row = 0; row < static_cast<int32_t>(terminalRowOf.size()); ++row) {
    EncodeRow(row, out);
  }
  MoveCursor(std::clamp(grid.cursorX, 0, painted.width - 1),
             std::clamp(grid.cursorY, 0, painted.height - 1), CursorRowView(), out);

  if (out.size() == bodyStart) {
    out.resize(start);
    return;
  }
  out += kSynchronizedUpdateEnd;
  counters.bytes = static_cast<int64_t>(out.size() - start);
}

void TerminalEncoder::Layout(int32_t width, int32_t height, const TerminalWindow& terminal) {
  if (width == gridWidth && height == gridHeight && terminal == painted) {
    return;
  }
  valid = false;
  if (width != gridWidth || height != gridHeight) {
    gridWidth = width;
    gridHeight = height;
    const size_t gridCells = static_cast<size_t>(std::max(0, width)) * std::max(0, height);
    lastCells.assign(gridCells, ConsoleCell{});
    gridChangedFrom.assign(static_cast<size_t>(std::max(0, height)), 0);
    gridChangedTo.assign(static_cast<size_t>(std::max(0, height)), width - 1);
    gridRecorded = false;
  }
  painted = terminal;

  columns = std::max(0, std::min(width, terminal.width));
  gridRows = std::max(0, std::min(height, terminal.height));
  terminalRowOf.clear();
  for (int32_t row = 0; row < gridRows; ++row) {
    terminalRowOf.push_back(row);
  }
  noticeRow = -1;
  if (columns > 0 && terminal.height > 0 && (width > terminal.width || height > terminal.height)) {
    if (height >= terminal.height) {
      noticeRow = gridRows - 1;  // the notice takes the place of the last visible grid row
    } else {
      noticeRow = gridRows;
      terminalRowOf.push_back(terminal.height - 1);
    }
  }
  const size_t trackedCells = terminalRowOf.size() * static_cast<size_t>(columns);
  target.assign(trackedCells, 0);
  shown.assign(trackedCells, 0);
  changedFrom.assign(terminalRowOf.size(), 0);
  changedTo.assign(terminalRowOf.size(), columns - 1);

  // Without UTF-8 only printable ASCII can be shown as it is meant; with it, every byte has its
  // code page 437 glyph, NUL a blank.
  for (int32_t byte = 0; byte < 256; ++byte) {
    if (IsPrintableAscii(static_cast<uint8_t>(byte))) {
      glyphOf[byte] = static_cast<uint8_t>(byte);
    } else if (!terminal.utf8) {
      glyphOf[byte] = '?';
    } else {
      glyphOf[byte] = byte == 0 ? kBlankGlyph : static_cast<uint8_t>(byte);
    }
  }
  // The notice says only what the layout says, so it is composed with the layout, not per frame.
  if (noticeRow >= 0) {
    ComposeNotice(&target[static_cast<size_t>(noticeRow) * columns]);
  }
}

// Rows of cells or keys are compared this many at a time first: most of a changed row is as before.
static constexpr int32_t kCompareChunk = 8;

// The first of the columns from to end - 1 in which rows a and b differ, or end.
template <typename Cell>
static int32_t FirstDifference(const Cell* a, const Cell* b, int32_t from, int32_t end) {
  while (end - from >= kCompareChunk &&
         std::memcmp(a + from, b + from, kCompareChunk * sizeof(Cell)) == 0) {
    from += kCompareChunk;
  }
  while (from < end && std::memcmp(a + from, b + from, sizeof(Cell)) == 0) {
    ++from;
  }
  return from;
}

// The last of the columns from to to in which rows a and b differ, or from - 1.
template <typename Cell>
static int32_t LastDifference(const Cell* a, const Cell* b, int32_t from, int32_t to) {
  while (to + 1 - from >= kCompareChunk &&
         std::memcmp(a + to + 1 - kCompareChunk, b + to + 1 - kCompareChunk,
                     kCompareChunk * sizeof(Cell)) == 0) {
    to -= kCompareChunk;
  }
  while (to >= from && std::memcmp(a + to, b + to, sizeof(Cell)) == 0) {
    --to;
  }
  return to;
}

void TerminalEncoder::RecordGrid(const GridView& grid) {
  for (int32_t row = 0; row < gridHeight; ++row) {
    const ConsoleCell* source = grid.cells + static_cast<size_t>(row) * gridWidth;
    ConsoleCell* last = &lastCells[static_cast<size_t>(row) * gridWidth];
    int32_t from = 0;
    int32_t to = gridWidth - 1;
    // Most rows are as before: one comparison of the whole row tells.
    if (gridRecorded && gridWidth > 0 &&
        std::memcmp(last, source, sizeof(ConsoleCell) * static_cast<size_t>(gridWidth)) == 0) {
      from = gridWidth;
      to = gridWidth - 1;
    } else if (gridRecorded) {
      from = FirstDifference(last, source, 0, gridWidth);
      to = LastDifference(last, source, from, gridWidth - 1);
    }
    gridChangedFrom[static_cast<size_t>(row)] = from;
    gridChangedTo[static_cast<size_t>(row)] = to;
    std::copy(source + from, source + to + 1, last + from);
  }
  gridRecorded = true;
}

void TerminalEncoder::ComposeTarget(const ConsoleCell* cells, int32_t width) {
  if (columns == 0) {
    return;
  }
  for (int32_t row = 0; row < gridRows; ++row) {
    if (row == noticeRow) {
      continue;
    }
    // Of the row's changes, those the window shows; all of its cells for a repaint.
    const ConsoleCell* source = cells + static_cast<size_t>(row) * width;
    int32_t from = 0;
    int32_t to = columns - 1;
    if (valid) {
      from = gridChangedFrom[static_cast<size_t>(row)];
      to = std::min(gridChangedTo[static_cast<size_t>(row)], columns - 1);
    }
    changedFrom[row] = from;
    changedTo[row] = to;
    CellKey* keys = &target[static_cast<size_t>(row) * columns];
    for (int32_t column = from; column <= to; ++column) {
      keys[column] = GridCellKey(glyphOf[static_cast<uint8_t>(source[column].asciiChar)],
                                 source[column].attributes);
    }
  }
}

void TerminalEncoder::ComposeNotice(CellKey* row) const {
  char text[kNoticeCapacity];
  const int32_t length = std::clamp(
      sizeNotice(text, kNoticeCapacity, gridWidth, gridHeight, painted.width, painted.height), 0,
      kNoticeCapacity);
  // The text is shown as grid bytes are: none of it reaches the terminal as a control.
  for (int32_t column = 0; column < columns; ++column) {
    const uint8_t glyph =
        column < length ? glyphOf[static_cast<uint8_t>(text[column])] : kBlankGlyph;
    row[column] = NoticeCellKey(glyph);
  }
}

void TerminalEncoder::Repaint(std::string& out) {
  pen.Clear(out);
  out += kEraseScreen;
  ++counters.colourChanges;
  cursorKnown = false;
  valid = true;
  if (painted.backColourErase) {
    std::fill(shown.begin(), shown.end(), GridCellKey(kBlankGlyph, 0));
    return;
  }
  // The erase filled the screen with the terminal's own default colours: every tracked cell is
  // written as the frame is encoded, and the cells outside them now.
  std::fill(shown.begin(), shown.end(), kErasedToDefault);
  PaintMargin(out);
}

// The cells of the window that no tracked row covers: right of the grid's columns, and whole rows
// below the grid other than the size notice's. Nothing is drawn there after a repaint, so they are
// written once, with the blank pen the repaint leaves.
void TerminalEncoder::PaintMargin(std::string& out) {
  const bool noticeBelowGrid = noticeRow == gridRows;
  for (int32_t row = 0; row < painted.height; ++row) {
    const bool tracked = row < gridRows || (noticeBelowGrid && row == painted.height - 1);
    const int32_t from = tracked ? columns : 0;
    if (from >= painted.width) {
      continue;
    }
    MoveCursor(from, row, CursorRowView(), out);
    out.append(static_cast<size_t>(painted.width - from), static_cast<char>(kBlankGlyph));
    counters.cellsSent += painted.width - from;
    // Auto-wrap is off: the cursor stays in the last column.
    cursorColumn = painted.width - 1;
  }
}

void TerminalEncoder::EncodeRow(int32_t trackedRow, std::string& out) {
  const CellKey* wanted = &target[static_cast<size_t>(trackedRow) * columns];
  const CellKey* current = &shown[static_cast<size_t>(trackedRow) * columns];
  const int32_t to = changedTo[trackedRow];
  int32_t column = changedFrom[trackedRow];
  for (;;) {
    column = FirstDifference(wanted, current, column, to + 1);
    if (column > to) {
      return;
    }
    if (painted.backColourErase && IsBlank(wanted[column])) {
      const int32_t erased = TryErase(trackedRow, column, out);
      if (erased > 0) {
        column += erased;
        continue;
      }
    }
    WriteCell(trackedRow, column, out);
    ++column;
  }
}

// A run of blanks may be erased with ECH instead of written. Either way the cursor goes to the
// run's first cell and the pen takes the blank's colours first, so those bytes are left out of the
// comparison; what differs is the bytes for the run itself and the move on to the row's next
// change, which writing starts from the end of the run and erasing from its first cell. Nothing is
// sent unless erasing wins: otherwise the caller writes the first blank as any other cell.
int32_t TerminalEncoder::TryErase(int32_t trackedRow, int32_t column, std::string& out) {
  const CellKey* wanted = &target[static_cast<size_t>(trackedRow) * columns];
  CellKey* current = &shown[static_cast<size_t>(trackedRow) * columns];
  const CellKey blank = wanted[column];
  // Past the row's changed columns every cell already shows what it should.
  const int32_t to = changedTo[trackedRow];
  int32_t end = column;
  while (end <= to && wanted[end] == blank) {
    ++end;
  }
  int32_t last = end - 1;
  while (wanted[last] == current[last]) {
    --last;
  }
  const int32_t count = last - column + 1;
  if (count < kShortestErase) {
    return 0;
  }

  const int32_t row = terminalRowOf[trackedRow];
  int32_t next = last + 1;
  while (next <= to && wanted[next] == current[next]) {
    ++next;
  }
  int32_t plainCost = count;
  int32_t eraseCost = CountedSequenceLength(count);
  if (next <= to) {
    const SgrPen blankPen = pen.After(blank);
    const CursorRowView onward = RowView(trackedRow, blankPen);
    const int32_t afterWriting = std::min(column + count, painted.width - 1);
    plainCost += PlanCursorMove(true, afterWriting, row, next, row, onward).cost;
    eraseCost += PlanCursorMove(true, column, row, next, row, onward).cost;
  }
  if (eraseCost >= plainCost) {
    return 0;
  }
  MoveCursor(column, row, RowView(trackedRow, pen), out);
  SetPen(blank, out);
  // ECH blanks with the current background and leaves the cursor where it is.
  AppendEraseCharacters(out, count);
  ++counters.erases;
  std::fill(current + column, current + column + count, blank);
  return count;
}

void TerminalEncoder::WriteCell(int32_t trackedRow, int32_t column, std::string& out) {
  const size_t index = static_cast<size_t>(trackedRow) * columns + column;
  MoveCursor(column, terminalRowOf[trackedRow], RowView(trackedRow, pen), out);
  SetPen(target[index], out);
  AppendGlyphBytes(out, GlyphOf(target[index]));
  // Auto-wrap is off: at the last column the cursor stays.
  if (cursorColumn + 1 < painted.width) {
    ++cursorColumn;
  }
  shown[index] = target[index];
  ++counters.cellsSent;
}

CursorRowView TerminalEncoder::RowView(int32_t trackedRow, const SgrPen& withPen) const {
  const size_t rowStart = static_cast<size_t>(trackedRow) * columns;
  return CursorRowView{&target[rowStart], &shown[rowStart], &withPen};
}

void TerminalEncoder::MoveCursor(int32_t toColumn, int32_t toRow, const CursorRowView& row,
                                 std::string& out) {
  const CursorMovePlan plan =
      PlanCursorMove(cursorKnown, cursorColumn, cursorRow, toColumn, toRow, row);
  if (plan.cost == 0) {
    return;
  }
  ++counters.moves;
  counters.cellsSent += AppendCursorMove(plan, cursorColumn, cursorRow, toColumn, toRow, row, out);
  cursorKnown = true;
  cursorColumn = toColumn;
  cursorRow = toRow;
}

void TerminalEncoder::SetPen(CellKey key, std::string& out) {
  if (pen.Take(key, out)) {
    ++counters.colourChanges;
  }
}

}  // namespace termflag
