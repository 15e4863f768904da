/*
 * Turns a grid of console cells into the bytes that change a terminal from the last frame to the
 * new one. Encode lays out the visible part, composes the wanted cells as keys in target, then
 * sends the cells whose key differs from shown. Along the way it compares costs in bytes, for
 * erasing against writing blanks and for one cursor move against another. The records of screen,
 * cursor and pen advance as bytes are appended, not as they reach the terminal, so a caller that
 * loses bytes must call Invalidate before the next Encode.
 */
#include "console/terminal/terminal_encoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/terminal/cp437.h"
#include "console/terminal/terminal_sequences.h"

// Cell keys: glyph byte in bits 0-7, console attribute in bits 8-15, and bit 16 for the size
// notice, which is drawn in reverse video of the terminal's default colours.
static constexpr uint32_t kNoticeBit = 1u << 16;
static constexpr uint8_t kBlank = ' ';

// SGR 0 then 40: the black background that ED fills the cleared screen with.
static constexpr std::string_view kClearPen = "\x1b[0;40m";
// SGR 0 then 7: reverse video of the default colours, for the size notice.
static constexpr std::string_view kNoticePen = "\x1b[0;7m";

// ECH of fewer cells never beats writing the blanks: CSI n X is at least as long, and it leaves the
// cursor behind instead of after the run.
static constexpr int32_t kShortestErase = 5;

// Larger than any move: a cell or gap that cannot be written this way.
static constexpr int32_t kImpossible = 1 << 30;

static uint8_t GlyphOf(uint32_t key) {
  return static_cast<uint8_t>(key & 0xFF);
}
static int32_t ForegroundOf(uint32_t key) {
  return static_cast<int32_t>((key >> 8) & 0xF);
}
static int32_t BackgroundOf(uint32_t key) {
  return static_cast<int32_t>((key >> 12) & 0xF);
}
static bool IsNotice(uint32_t key) {
  return (key & kNoticeBit) != 0;
}
// The notice's blanks do not count: they are in reverse video, so EncodeRow writes them as
// characters and never offers them to TryErase.
static bool IsBlank(uint32_t key) {
  return GlyphOf(key) == kBlank && !IsNotice(key);
}

// Bytes, not cells, and it must agree with what AppendGlyph appends, or RewriteCost would misjudge
// a rewrite.
static int32_t GlyphLength(uint8_t glyph) {
  return (glyph >= 32 && glyph <= 126) ? 1 : Cp437Glyph(glyph).length;
}

// Sends nothing itself. The old records stay in place until the next Encode, where Repaint
// replaces them.
void TerminalEncoder::Invalidate() {
  valid = false;
}

// cells must hold at least width x height cells, since rows are found at row * width even where
// the terminal shows fewer columns.
void TerminalEncoder::Encode(const ConsoleCell* cells, int32_t width, int32_t height,
                             int32_t cursorX, int32_t cursorY, std::string& out) {
  counters = TerminalEncoderCounters();
  Layout(width, height);
  if (terminalWidth <= 0 || terminalHeight <= 0) {
    return;
  }
  // This has to come before Repaint, which sets valid: while valid is still false, every visible
  // grid row is composed in full and not compared with the previous frame.
  ComposeTarget(cells, width, valid);

  const size_t start = out.size();
  out += kSynchronizedUpdateBegin;
  const size_t bodyStart = out.size();
  if (!valid) {
    Repaint(out);
  }
  for (int32_t row = 0; row < static_cast<int32_t>(terminalRowOf.size()); ++row) {
    EncodeRow(row, out);
  }
  // The cursor is clamped because the grid may be larger than the window. The -1 rules out
  // rewriting cells on the way, since the cursor's row need not be a tracked one.
  MoveCursor(std::clamp(cursorX, 0, terminalWidth - 1), std::clamp(cursorY, 0, terminalHeight - 1),
             -1, out);

  // Neither a cell nor the cursor changed, so the opening mark is taken back and out is left as
  // the caller passed it.
  if (out.size() == bodyStart) {
    out.resize(start);
    return;
  }
  out += kSynchronizedUpdateEnd;
  counters.bytes = static_cast<int64_t>(out.size() - start);
}

// Recomputes what is tracked when the grid size, the terminal size or utf8 has changed; otherwise
// it returns at once and the records carry over to this frame.
void TerminalEncoder::Layout(int32_t width, int32_t height) {
  if (width == gridWidth && height == gridHeight && terminalWidth == paintedTerminalWidth &&
      terminalHeight == paintedTerminalHeight && utf8 == paintedUtf8) {
    return;
  }
  valid = false;
  gridWidth = width;
  gridHeight = height;
  paintedTerminalWidth = terminalWidth;
  paintedTerminalHeight = terminalHeight;
  paintedUtf8 = utf8;

  columns = std::max(0, std::min(width, terminalWidth));
  gridRows = std::max(0, std::min(height, terminalHeight));
  terminalRowOf.clear();
  for (int32_t row = 0; row < gridRows; ++row) {
    terminalRowOf.push_back(row);
  }
  noticeRow = -1;
  // A grid of 80 x 25 in a window of 100 x 20 gives gridRows 20 and the notice on tracked row 19,
  // over grid content. In a window of 60 x 30 all 25 rows fit, so the notice becomes tracked row
  // 25, shown on terminal row 29.
  if (columns > 0 && terminalHeight > 0 && (width > terminalWidth || height > terminalHeight)) {
    if (height >= terminalHeight) {
      noticeRow = gridRows - 1;  // the notice takes the place of the last visible grid row
    } else {
      noticeRow = gridRows;
      terminalRowOf.push_back(terminalHeight - 1);
    }
  }
  const size_t trackedCells = terminalRowOf.size() * static_cast<size_t>(columns);
  target.assign(trackedCells, 0);
  shown.assign(trackedCells, 0);
  previousCells.assign(static_cast<size_t>(gridRows) * columns, ConsoleCell{});
  // Whole rows count as changed at first. ComposeTarget narrows the range for grid rows but skips
  // the notice's row, which therefore keeps its full range.
  changedFrom.assign(terminalRowOf.size(), 0);
  changedTo.assign(terminalRowOf.size(), columns - 1);

  // The table depends on utf8, which is why a change of utf8 counts as a change of layout.
  for (int32_t byte = 0; byte < 256; ++byte) {
    const bool printable = byte >= 32 && byte <= 126;
    if (printable) {
      glyphOf[byte] = static_cast<uint8_t>(byte);
    } else if (!utf8) {
      glyphOf[byte] = '?';
    } else {
      glyphOf[byte] = byte == 0 ? kBlank : static_cast<uint8_t>(byte);
    }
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
  // Compares the chunk that ends at column to, inclusive. When the rows are equal, from is already
  // past to, so neither loop runs and the range stays empty.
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

// Narrows each row to the span between its first and last changed cell and rebuilds just those
// keys. Target outside the span still holds the previous frame's keys, which are the ones shown.
void TerminalEncoder::ComposeTarget(const ConsoleCell* cells, int32_t width, bool reuseRows) {
  if (columns == 0) {
    return;
  }
  for (int32_t row = 0; row < gridRows; ++row) {
    if (row == noticeRow) {
      continue;
    }
    const ConsoleCell* source = cells + static_cast<size_t>(row) * width;
    ConsoleCell* previous = &previousCells[static_cast<size_t>(row) * columns];
    int32_t from = 0;
    int32_t to = columns - 1;
    if (reuseRows) {
      from = FirstDifference(previous, source, 0, columns);
      to = LastDifference(previous, source, from, columns - 1);
    }
    changedFrom[row] = from;
    changedTo[row] = to;
    std::copy(source + from, source + to + 1, previous + from);
    CellKey* keys = &target[static_cast<size_t>(row) * columns];
    for (int32_t column = from; column <= to; ++column) {
      const uint8_t glyph = glyphOf[static_cast<uint8_t>(source[column].asciiChar)];
      uint32_t attributes = source[column].attributes & 0xFFu;
      // Drops the foreground, which a blank does not show. A space with attribute 0x1F gets the
      // key 0x1020, while 'A' with the same attribute gets 0x1F41.
      if (glyph == kBlank) {
        attributes &= 0xF0u;
      }
      keys[column] = glyph | attributes << 8;
    }
  }
  if (noticeRow >= 0) {
    ComposeNotice(&target[static_cast<size_t>(noticeRow) * columns], gridWidth, gridHeight);
  }
}

// Fills the whole row, cutting the text at the window's width and padding with notice blanks. The
// clamp covers both a failed snprintf (negative) and a text longer than the buffer.
void TerminalEncoder::ComposeNotice(CellKey* row, int32_t width, int32_t height) const {
  char text[96];
  const int written =
      std::snprintf(text, sizeof text, "termflag needs %d x %d cells; this window is %d x %d",
                    width, height, terminalWidth, terminalHeight);
  const int32_t length = std::clamp(written, 0, static_cast<int32_t>(sizeof text) - 1);
  for (int32_t column = 0; column < columns; ++column) {
    const uint8_t glyph = column < length ? static_cast<uint8_t>(text[column]) : kBlank;
    row[column] = glyph | kNoticeBit;
  }
}

void TerminalEncoder::Repaint(std::string& out) {
  out += kClearPen;
  out += kEraseScreen;
  ++counters.colourChanges;
  penKnown = true;
  penReverse = false;
  penForeground = -1;
  penBackground = 0;
  // This key is a blank on background 0, as the erase leaves the screen, so black blanks of the
  // new frame match and are not sent.
  std::fill(shown.begin(), shown.end(), kBlank);
  cursorKnown = false;
  valid = true;
}

// Goes left to right, so cells behind the cursor are already up to date in shown when a later move
// considers rewriting them.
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
    if (IsBlank(wanted[column])) {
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

// Tries to cover the run of equal blanks starting at column with one ECH. Returns the number of
// cells erased, or 0 when writing is no dearer. The cell at column must differ from what is shown.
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
  // Trims blanks at the end of the run that are already shown. It stops at column at the latest,
  // because that cell differs.
  while (wanted[last] == current[last]) {
    --last;
  }
  const int32_t count = last - column + 1;
  if (count < kShortestErase) {
    return 0;
  }

  const int32_t row = terminalRowOf[trackedRow];
  // Writing needs the same position and pen, so nothing is wasted if the erase is rejected:
  // WriteCell then finds both in place. The estimates below also rely on this pen.
  MoveCursor(column, row, trackedRow, out);
  SetPen(blank, out);
  int32_t next = last + 1;
  while (next <= to && wanted[next] == current[next]) {
    ++next;
  }
  int32_t plainCost = count;
  int32_t eraseCost = CountedSequenceLength(count);
  // Erasing leaves the cursor at the start of the run, so the way to the next changed cell counts
  // too. Six blanks from column 20 with a change at 26 cost 6 bytes written, but 4 erased plus 4
  // to move forward, so they are written.
  if (next <= to) {
    const int32_t afterWriting = std::min(column + count, terminalWidth - 1);
    MovePlan unused;
    plainCost += PlanMove(true, afterWriting, row, next, row, trackedRow, &unused);
    eraseCost += PlanMove(true, column, row, next, row, trackedRow, &unused);
  }
  if (eraseCost >= plainCost) {
    return 0;
  }
  // ECH blanks with the current background and leaves the cursor where it is.
  AppendEraseCharacters(out, count);
  ++counters.erases;
  std::fill(current + column, current + column + count, blank);
  return count;
}

void TerminalEncoder::WriteCell(int32_t trackedRow, int32_t column, std::string& out) {
  const size_t index = static_cast<size_t>(trackedRow) * columns + column;
  MoveCursor(column, terminalRowOf[trackedRow], trackedRow, out);
  SetPen(target[index], out);
  AppendGlyph(GlyphOf(target[index]), out);
  shown[index] = target[index];
  ++counters.cellsSent;
}

// Returns 0 only when the cursor is already there, which MoveCursor takes as nothing to send. From
// column 12, row 3 to column 10, row 4, one LF and two backspaces make 3 bytes against 7 for the
// absolute move.
int32_t TerminalEncoder::PlanMove(bool known, int32_t fromColumn, int32_t fromRow, int32_t toColumn,
                                  int32_t toRow, int32_t trackedRow, MovePlan* plan) const {
  if (known && fromColumn == toColumn && fromRow == toRow) {
    *plan = MovePlan();
    return 0;
  }
  *plan = MovePlan();
  plan->absolute = true;
  int32_t best = CursorPositionLength(toColumn, toRow);
  if (!known) {
    return best;
  }

  // LF never scrolls here: every one is sent above toRow, which is at most the last row.
  MovePlan relative;
  int32_t verticalCost = 0;
  const int32_t down = toRow - fromRow;
  // Counts LF as a move straight down, which holds only while the terminal's output processing
  // does not turn it into CR LF.
  if (down > 0 && down <= CountedSequenceLength(down)) {
    relative.vertical = MovePlan::kLineFeeds;
    verticalCost = down;
  } else if (down > 0) {
    relative.vertical = MovePlan::kDown;
    verticalCost = CountedSequenceLength(down);
  } else if (down < 0) {
    relative.vertical = MovePlan::kUp;
    verticalCost = CountedSequenceLength(-down);
  }

  int32_t horizontalCost = 0;
  const int32_t right = toColumn - fromColumn;
  if (right != 0) {
    relative.horizontal = right > 0 ? MovePlan::kForward : MovePlan::kBack;
    horizontalCost = CountedSequenceLength(right > 0 ? right : -right);
    const int32_t returnCost = 1 + (toColumn > 0 ? CountedSequenceLength(toColumn) : 0);
    if (returnCost < horizontalCost) {
      relative.horizontal = MovePlan::kReturn;
      horizontalCost = returnCost;
    }
    if (right < 0 && -right < horizontalCost) {
      relative.horizontal = MovePlan::kBackspaces;
      horizontalCost = -right;
    }
    if (down == 0 && right > 0 && trackedRow >= 0) {
      const int32_t rewriteCost = RewriteCost(trackedRow, fromColumn, toColumn, horizontalCost);
      if (rewriteCost < horizontalCost) {
        relative.horizontal = MovePlan::kRewrite;
        horizontalCost = rewriteCost;
      }
    }
  }

  if (verticalCost + horizontalCost < best) {
    *plan = relative;
    best = verticalCost + horizontalCost;
  }
  return best;
}

// The bytes needed to pass over unchanged cells by writing them again, or kImpossible if one
// differs, needs another pen, or the total reaches limit. Three ASCII cells cost 3 and beat a
// 4-byte forward move; two glyphs of three bytes do not.
int32_t TerminalEncoder::RewriteCost(int32_t trackedRow, int32_t fromColumn, int32_t toColumn,
                                     int32_t limit) const {
  const size_t rowStart = static_cast<size_t>(trackedRow) * columns;
  int32_t cost = 0;
  for (int32_t column = fromColumn; column < toColumn; ++column) {
    const CellKey key = target[rowStart + column];
    if (key != shown[rowStart + column] || !PenShows(key)) {
      return kImpossible;
    }
    cost += GlyphLength(GlyphOf(key));
    if (cost >= limit) {
      return kImpossible;
    }
  }
  return cost;
}

void TerminalEncoder::MoveCursor(int32_t toColumn, int32_t toRow, int32_t trackedRow,
                                 std::string& out) {
  MovePlan plan;
  if (PlanMove(cursorKnown, cursorColumn, cursorRow, toColumn, toRow, trackedRow, &plan) == 0) {
    return;
  }
  ++counters.moves;
  if (plan.absolute) {
    AppendCursorPosition(out, toColumn, toRow);
  } else {
    // The vertical part leaves the column alone, so the horizontal part can still start from
    // cursorColumn. The record is set to the destination after both.
    AppendVerticalMove(plan, toRow - cursorRow, out);
    AppendHorizontalMove(plan, toColumn, trackedRow, out);
  }
  cursorKnown = true;
  cursorColumn = toColumn;
  cursorRow = toRow;
}

void TerminalEncoder::AppendVerticalMove(const MovePlan& plan, int32_t down,
                                         std::string& out) const {
  switch (plan.vertical) {
    case MovePlan::kStay:
      break;
    case MovePlan::kLineFeeds:
      for (int32_t i = 0; i < down; ++i) {
        out += kLineFeed;
      }
      break;
    case MovePlan::kDown:
      AppendCursorDown(out, down);
      break;
    case MovePlan::kUp:
      AppendCursorUp(out, -down);
      break;
  }
}

void TerminalEncoder::AppendHorizontalMove(const MovePlan& plan, int32_t toColumn,
                                           int32_t trackedRow, std::string& out) {
  switch (plan.horizontal) {
    case MovePlan::kKeep:
      break;
    case MovePlan::kForward:
      AppendCursorForward(out, toColumn - cursorColumn);
      break;
    case MovePlan::kBack:
      AppendCursorBack(out, cursorColumn - toColumn);
      break;
    case MovePlan::kBackspaces:
      for (int32_t column = cursorColumn; column > toColumn; --column) {
        out += kBackspace;
      }
      break;
    case MovePlan::kReturn:
      out += kCarriageReturn;
      if (toColumn > 0) {
        AppendCursorForward(out, toColumn);
      }
      break;
    case MovePlan::kRewrite: {
      // The cells passed over already show these glyphs in the current colours.
      const size_t rowStart = static_cast<size_t>(trackedRow) * columns;
      // The loop needs its own counter, since AppendGlyph advances cursorColumn as it goes.
      for (int32_t column = cursorColumn; column < toColumn; ++column) {
        AppendGlyph(GlyphOf(target[rowStart + column]), out);
        ++counters.cellsSent;
      }
      break;
    }
  }
}

// For a blank the foreground is ignored, so a run of blanks between coloured text does not cause a
// colour change of its own.
bool TerminalEncoder::PenShows(CellKey key) const {
  if (IsNotice(key)) {
    return penKnown && penReverse;
  }
  if (!penKnown || penReverse || penBackground != BackgroundOf(key)) {
    return false;
  }
  return GlyphOf(key) == kBlank || penForeground == ForegroundOf(key);
}

// When PenShows fails, at least one parameter follows: either the reset, or a colour that differs.
// An empty parameter list would itself mean a reset and would put the pen record out of step.
void TerminalEncoder::SetPen(CellKey key, std::string& out) {
  if (PenShows(key)) {
    return;
  }
  ++counters.colourChanges;
  if (IsNotice(key)) {
    out += kNoticePen;
    penKnown = true;
    penReverse = true;
    penForeground = -1;
    penBackground = -1;
    return;
  }
  // SGR with only the parameters that change; after the notice or an unknown state, reset first.
  out += "\x1b[";
  bool first = true;
  if (!penKnown || penReverse) {
    out.push_back('0');
    first = false;
    penKnown = true;
    penReverse = false;
    // No console colour equals -1, so after a reset the background is always sent, and the
    // foreground too unless the cell is blank.
    penForeground = -1;
    penBackground = -1;
  }
  const int32_t foreground = ForegroundOf(key);
  if (GlyphOf(key) != kBlank && penForeground != foreground) {
    if (!first) {
      out.push_back(';');
    }
    AppendDecimal(out, ForegroundParameter(static_cast<uint8_t>(foreground)));
    penForeground = foreground;
    first = false;
  }
  const int32_t background = BackgroundOf(key);
  if (penBackground != background) {
    if (!first) {
      out.push_back(';');
    }
    AppendDecimal(out, BackgroundParameter(static_cast<uint8_t>(background)));
    penBackground = background;
  }
  out.push_back('m');
}

void TerminalEncoder::AppendGlyph(uint8_t glyph, std::string& out) {
  if (glyph >= 32 && glyph <= 126) {
    out.push_back(static_cast<char>(glyph));
  } else {
    const Utf8Glyph& encoded = Cp437Glyph(glyph);
    out.append(encoded.bytes, encoded.length);
  }
  // With auto-wrap off the cursor stays in the last column after a glyph is written there, and the
  // record must do the same.
  if (cursorColumn + 1 < terminalWidth) {
    ++cursorColumn;
  }
}
