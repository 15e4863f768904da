/*
 * Replays a terminal's byte stream onto a grid of cells and records as errors what it does not
 * model. Feed passes bytes one by one to Step, a state machine whose state, sequence and half-read
 * UTF-8 outlive the call, so a stream may be split at any byte. In the ground state a byte is
 * printed, decoded or obeyed as a control; CSI sequences are collected whole and then dispatched
 * to cursor moves, erases, scrolls, modes or the pen. Printing copies the pen and erasing takes
 * its background, so the order of SGR, text and erases decides what a cell holds.
 */
#include "testing/terminal_model/terminal_model.h"

#include <algorithm>
#include <cstdio>

namespace termflag {

static constexpr uint8_t kEscapeByte = 0x1B;
// A CSI or OSC longer than this is taken for garbage.
static constexpr size_t kLongestSequence = 256;

int32_t TerminalModelCell::ShownForeground() const {
  return (attributes & kModelReverse) ? background : foreground;
}

int32_t TerminalModelCell::ShownBackground() const {
  return (attributes & kModelReverse) ? foreground : background;
}

// Of the attributes only reverse counts, through the shown colours: a bold and a plain glyph in
// the same colours compare equal.
bool TerminalModelCell::Shows(char32_t glyph, int32_t shownForeground,
                              int32_t shownBackground) const {
  if (codePoint != glyph || ShownBackground() != shownBackground) {
    return false;
  }
  return glyph == U' ' || ShownForeground() == shownForeground;
}

static std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
  return text;
}

// The lead byte carries the top bits and each further byte six more: U+2588 becomes E2 96 88.
static void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

// The grid starts as default blanks, with the scroll region covering every row.
TerminalModel::TerminalModel(int32_t width, int32_t height)
    : width(width),
      height(height),
      cells(static_cast<size_t>(width) * height),
      scrollBottom(height - 1) {}

void TerminalModel::Feed(std::string_view bytes) {
  for (char byte : bytes) {
    Step(static_cast<uint8_t>(byte));
  }
}

const TerminalModelCell& TerminalModel::At(int32_t column, int32_t row) const {
  return cells[static_cast<size_t>(row) * width + column];
}

TerminalModelCell& TerminalModel::CellAt(int32_t column, int32_t row) {
  return cells[static_cast<size_t>(row) * width + column];
}

std::string TerminalModel::RowText(int32_t row) const {
  std::string text;
  for (int32_t column = 0; column < width; ++column) {
    AppendUtf8(text, At(column, row).codePoint);
  }
  return text;
}

// The position is where the cursor stands when the error is found. Recording one does not stop the
// replay.
void TerminalModel::Error(const std::string& message) {
  char where[48];
  std::snprintf(where, sizeof where, " at column %d, row %d", cursorColumn, cursorRow);
  errors.push_back(message + where);
}

// Only the pen's background is taken over: reverse, underline and the foreground do not reach
// erased cells.
TerminalModelCell TerminalModel::Blank() const {
  TerminalModelCell blank;
  if (backColourErase) {
    blank.background = pen.background;
  }
  return blank;
}

void TerminalModel::Step(uint8_t byte) {
  switch (state) {
    case State::kGround:
      // An unfinished UTF-8 sequence comes first, even for an ASCII byte, so that StepUtf8 can
      // report the cut before the byte is handled.
      if (utf8Remaining > 0 || byte >= 0x80) {
        StepUtf8(byte);
      } else if (byte < 0x20 || byte == 0x7F) {
        Control(byte);
      } else {
        Print(byte);
      }
      return;
    case State::kEscape:
      Escape(byte);
      return;
    case State::kCharset:
      state = State::kGround;  // designating a character set: only ASCII ('B') is modelled
      if (byte != 'B') {
        Error("character set " + std::string(1, static_cast<char>(byte)) + " is not modelled");
      }
      return;
    case State::kCsi:
      // A byte from 0x40 to 0x7E ends the sequence. It is stored too, as DispatchCsi takes the
      // final byte from the end of the string.
      if (byte >= 0x40 && byte <= 0x7E) {
        sequence.push_back(static_cast<char>(byte));
        state = State::kGround;
        DispatchCsi();
      } else if (byte >= 0x20 && byte <= 0x3F && sequence.size() < kLongestSequence) {
        sequence.push_back(static_cast<char>(byte));
      } else {
        Error("malformed CSI " + sequence + " cut by " + Hex(byte));
        // Back to ground before the byte is replayed, or it would meet the same branch again.
        // Replaying keeps it from being lost: an ESC here starts a new sequence.
        state = State::kGround;
        Step(byte);
      }
      return;
    case State::kOsc:
      // An OSC ends with BEL or with ESC and a backslash. Its text is gathered only to limit its
      // length; nothing acts on it.
      if (byte == 0x07) {
        state = State::kGround;
      } else if (byte == kEscapeByte) {
        state = State::kOscEscape;
      } else if (sequence.size() < kLongestSequence) {
        sequence.push_back(static_cast<char>(byte));
      } else {
        Error("unterminated OSC");
        state = State::kGround;
      }
      return;
    case State::kOscEscape:
      state = State::kGround;
      if (byte != '\\') {
        Error("OSC not ended by ST");
        Step(byte);
      }
      return;
  }
}

void TerminalModel::StepUtf8(uint8_t byte) {
  if (utf8Remaining > 0) {
    if ((byte & 0xC0) != 0x80) {
      Error("UTF-8 sequence cut by " + Hex(byte));
      // Cleared before Step, which would otherwise send the byte straight back here without end.
      utf8Remaining = 0;
      Step(byte);
      return;
    }
    utf8CodePoint = (utf8CodePoint << 6) | (byte & 0x3F);
    if (--utf8Remaining > 0) {
      return;
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach. Surrogates and values past 0x10FFFF are refused as well.
    if (utf8CodePoint < utf8Minimum || utf8CodePoint > 0x10FFFF ||
        (utf8CodePoint >= 0xD800 && utf8CodePoint <= 0xDFFF)) {
      // Well-formed UTF-8 can still encode a C1 control: C2 9B decodes to 0x9B, which is reported
      // and not printed.
      Error("invalid UTF-8 for code point " + Hex(utf8CodePoint));
    } else if (utf8CodePoint < 0xA0) {
      Error("C1 control " + Hex(utf8CodePoint) + " sent as UTF-8");
    } else {
      Print(utf8CodePoint);
    }
    return;
  }
  // The high bits of the lead byte tell how many bytes follow, and the rest start the code point:
  // E2 leaves 2, with two bytes to come and a minimum of 0x800.
  if ((byte & 0xE0) == 0xC0) {
    utf8CodePoint = byte & 0x1F;
    utf8Remaining = 1;
    utf8Minimum = 0x80;
  } else if ((byte & 0xF0) == 0xE0) {
    utf8CodePoint = byte & 0x0F;
    utf8Remaining = 2;
    utf8Minimum = 0x800;
  } else if ((byte & 0xF8) == 0xF0) {
    utf8CodePoint = byte & 0x07;
    utf8Remaining = 3;
    utf8Minimum = 0x10000;
  } else {
    Error("byte " + Hex(byte) + " is not UTF-8");
  }
}

void TerminalModel::Control(uint8_t byte) {
  switch (byte) {
    case kEscapeByte:
      state = State::kEscape;
      return;
    case '\r':
      cursorColumn = 0;
      // Without this, a glyph after a full row and a CR would wrap to the next row instead of
      // overwriting this one.
      wrapPending = false;
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      cursorColumn = std::max(0, cursorColumn - 1);
      wrapPending = false;
      return;
    case '\t':
      // Tab stops lie every eight columns: from column 5 the cursor goes to 8, from 8 to 16, and
      // never past the last column.
      cursorColumn = std::min(width - 1, (cursorColumn / 8 + 1) * 8);
      return;
    default:
      Error("control byte " + Hex(byte));
  }
}

void TerminalModel::Escape(uint8_t byte) {
  // Ground is the default outcome; the cases that expect more bytes set another state below.
  state = State::kGround;
  switch (byte) {
    case '[':
      state = State::kCsi;
      sequence.clear();
      return;
    case ']':
      state = State::kOsc;
      sequence.clear();
      return;
    case '(':
    case ')':
      state = State::kCharset;
      return;
    case '7':
      // Only the position is saved, not the pen. ESC 7, CSI s and entering the alternate screen
      // share this one slot, so the latest of them wins.
      savedColumn = cursorColumn;
      savedRow = cursorRow;
      return;
    case '8':
      cursorColumn = savedColumn;
      cursorRow = savedRow;
      wrapPending = false;
      return;
    case 'D':
      LineFeed();
      return;
    case 'M':
      ReverseIndex();
      return;
    case '=':
    case '>':
      return;  // keypad modes
    default:
      Error("unknown escape ESC " + std::string(1, static_cast<char>(byte)));
  }
}

// Wrapping is deferred. In a grid 80 wide, a glyph in column 79 leaves the cursor there with
// wrapPending set, and only the next glyph moves to column 0 of the following row. Filling the
// bottom right cell therefore does not scroll by itself. With autoWrap off, further glyphs
// overwrite the last column.
void TerminalModel::Print(char32_t codePoint) {
  if (wrapPending && autoWrap) {
    cursorColumn = 0;
    LineFeed();
  }
  wrapPending = false;
  TerminalModelCell& cell = CellAt(cursorColumn, cursorRow);
  cell = pen;
  cell.codePoint = codePoint;
  // Kept for CSI b, which repeats it.
  lastPrinted = codePoint;
  if (cursorColumn + 1 < width) {
    ++cursorColumn;
  } else if (autoWrap) {
    wrapPending = true;
  }
}

// Below the scroll region a line feed moves down to the last row and no further.
void TerminalModel::LineFeed() {
  wrapPending = false;
  // Only the region's last row scrolls. The column stays as it is, so a new line at the left edge
  // needs a CR too.
  if (cursorRow == scrollBottom) {
    ScrollUp(scrollTop, scrollBottom, 1);
    ++scrolls;
  } else if (cursorRow + 1 < height) {
    ++cursorRow;
  }
}

void TerminalModel::ReverseIndex() {
  wrapPending = false;
  // The mirror of LineFeed: at the region's top row the content moves down, elsewhere the cursor
  // moves up until row 0. It does not add to scrolls.
  if (cursorRow == scrollTop) {
    ScrollDown(scrollTop, scrollBottom, 1);
  } else if (cursorRow > 0) {
    --cursorRow;
  }
}

bool TerminalModel::InScrollRegion() const {
  return cursorRow >= scrollTop && cursorRow <= scrollBottom;
}

// xterm homes the cursor after setting the region. One that is empty or inverted it ignores, but a
// presenter that sends one has miscounted, so that is an error here.
void TerminalModel::SetScrollRegion(const std::vector<int32_t>& parameters) {
  // DispatchCsi passes at least one parameter, with -1 for one left out. Rows count from 1 here
  // and from 0 in the members: with 24 rows, CSI 5;30r is cut to 5 and 24 and gives scrollTop 4
  // and scrollBottom 23.
  const int32_t top = std::max(1, parameters[0]);
  const int32_t bottom =
      parameters.size() > 1 && parameters[1] > 0 ? std::min(parameters[1], height) : height;
  if (parameters.size() > 2 || top >= bottom) {
    Error("bad scroll region CSI " + sequence);
    return;
  }
  scrollTop = top - 1;
  scrollBottom = bottom - 1;
  cursorColumn = 0;
  cursorRow = 0;
}

void TerminalModel::ScrollUp(int32_t top, int32_t bottom, int32_t count) {
  // A count as large as the region or larger blanks all of it.
  count = std::min(count, bottom - top + 1);
  // Top row first, because each row is copied from one further down that must not be overwritten
  // yet. For rows 2 to 5 and a count of 1, row 2 takes row 3 and row 5 becomes blank.
  for (int32_t row = top; row <= bottom; ++row) {
    for (int32_t column = 0; column < width; ++column) {
      CellAt(column, row) = row + count <= bottom ? At(column, row + count) : Blank();
    }
  }
}

void TerminalModel::ScrollDown(int32_t top, int32_t bottom, int32_t count) {
  count = std::min(count, bottom - top + 1);
  // Bottom row first, since here the source lies above the target.
  for (int32_t row = bottom; row >= top; --row) {
    for (int32_t column = 0; column < width; ++column) {
      CellAt(column, row) = row - count >= top ? At(column, row - count) : Blank();
    }
  }
}

// Erases from `from` up to but not including `to`. Both ends are clipped to the row, so callers
// may pass a count that runs past the edge; the row itself must be in the grid.
void TerminalModel::EraseCells(int32_t row, int32_t from, int32_t to) {
  for (int32_t column = std::max(0, from); column < std::min(to, width); ++column) {
    CellAt(column, row) = Blank();
  }
}

// Splits the sequence into marker, parameters and final byte: "1;5H" gives 1 and 5 with final H,
// and "?25l" goes to DispatchPrivate with 25.
void TerminalModel::DispatchCsi() {
  const char final = sequence.back();
  std::string body = sequence.substr(0, sequence.size() - 1);
  char marker = 0;
  if (!body.empty() && (body[0] == '?' || body[0] == '>' || body[0] == '<' || body[0] == '=')) {
    marker = body[0];
    body.erase(0, 1);
  }
  std::vector<int32_t> parameters;
  int32_t value = -1;  // -1: left out
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      // The cap keeps a long run of digits from overflowing: 100000 * 10 + 9 still fits in 32
      // bits.
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 100000);
    } else if (c == ';') {
      parameters.push_back(value);
      value = -1;
    } else {
      Error("CSI " + sequence + " has parameter byte " + std::string(1, c));
      return;
    }
  }
  // The last parameter has no semicolon after it. Pushing it unconditionally also means the list
  // is never empty, so parameters[0] exists even for a bare "H", as -1.
  parameters.push_back(value);
  if (marker == '?') {
    DispatchPrivate(final, parameters);
    return;
  }
  if (marker != 0) {
    Error("unknown CSI " + sequence);
    return;
  }
  const int32_t first = parameters[0];
  // For most commands a parameter that is 0 or left out means 1. Erase commands look at `first`
  // instead, because there 0 and 1 differ.
  const int32_t count = std::max(1, first);
  const auto parameter = [&](size_t index) {
    return index < parameters.size() && parameters[index] > 0 ? parameters[index] : 1;
  };
  wrapPending = false;
  switch (final) {
    case 'H':
    case 'f':
      // Positions count from 1 in the sequence and from 0 in the grid; too large ones land on the
      // last row or column.
      cursorRow = std::min(parameter(0), height) - 1;
      cursorColumn = std::min(parameter(1), width) - 1;
      return;
    // Vertical moves that start inside the scroll region stop at its margins.
    case 'A':
      // With a region of rows 5 to 10, CSI 20A from row 7 stops at row 5, and from row 3 it
      // reaches row 0.
      cursorRow = std::max(cursorRow >= scrollTop ? scrollTop : 0, cursorRow - count);
      return;
    case 'B':
      cursorRow =
          std::min(cursorRow <= scrollBottom ? scrollBottom : height - 1, cursorRow + count);
      return;
    case 'C':
      cursorColumn = std::min(width - 1, cursorColumn + count);
      return;
    case 'D':
      cursorColumn = std::max(0, cursorColumn - count);
      return;
    case 'E':
      cursorRow =
          std::min(cursorRow <= scrollBottom ? scrollBottom : height - 1, cursorRow + count);
      cursorColumn = 0;
      return;
    case 'F':
      cursorRow = std::max(cursorRow >= scrollTop ? scrollTop : 0, cursorRow - count);
      cursorColumn = 0;
      return;
    case 'G':
    case '`':
      cursorColumn = std::min(count, width) - 1;
      return;
    case 'd':
      cursorRow = std::min(count, height) - 1;
      return;
    case 'X':
      // Blanks cells in place: nothing shifts and the cursor stays.
      EraseCells(cursorRow, cursorColumn, cursorColumn + count);
      return;
    case 'K':
      // Covers both 0 and the -1 of a parameter left out: erase from the cursor to the end of the
      // row.
      if (first <= 0) {
        EraseCells(cursorRow, cursorColumn, width);
      } else if (first == 1) {
        EraseCells(cursorRow, 0, cursorColumn + 1);
      } else if (first == 2) {
        EraseCells(cursorRow, 0, width);
      } else {
        Error("unknown CSI " + sequence);
      }
      return;
    case 'J':
      if (first <= 0) {
        EraseCells(cursorRow, cursorColumn, width);
        for (int32_t row = cursorRow + 1; row < height; ++row) {
          EraseCells(row, 0, width);
        }
      } else if (first == 1) {
        for (int32_t row = 0; row < cursorRow; ++row) {
          EraseCells(row, 0, width);
        }
        EraseCells(cursorRow, 0, cursorColumn + 1);
      } else if (first == 2 || first == 3) {
        for (int32_t row = 0; row < height; ++row) {
          EraseCells(row, 0, width);
        }
      } else {
        Error("unknown CSI " + sequence);
      }
      return;
    case '@': {
      // Cells pushed past the right edge are lost. Copying runs from the right so that no source
      // is overwritten early: at width 10, cursor 4 and count 2, column 9 takes 7, down to column
      // 6 taking 4, and then 4 and 5 are blanked.
      const int32_t shift = std::min(count, width - cursorColumn);
      for (int32_t column = width - 1; column >= cursorColumn + shift; --column) {
        CellAt(column, cursorRow) = At(column - shift, cursorRow);
      }
      EraseCells(cursorRow, cursorColumn, cursorColumn + shift);
      return;
    }
    case 'P': {
      // The reverse of insert, copied from the left: with the same numbers column 4 takes 6,
      // column 7 takes 9, and 8 and 9 are blanked.
      const int32_t shift = std::min(count, width - cursorColumn);
      for (int32_t column = cursorColumn; column + shift < width; ++column) {
        CellAt(column, cursorRow) = At(column + shift, cursorRow);
      }
      EraseCells(cursorRow, width - shift, width);
      return;
    }
    // Insert and delete line work only inside the scroll region.
    case 'L':
      if (InScrollRegion()) {
        // The cursor's row serves as the top of the scroll, so rows above it keep their content.
        ScrollDown(cursorRow, scrollBottom, count);
        cursorColumn = 0;
      }
      return;
    case 'M':
      if (InScrollRegion()) {
        ScrollUp(cursorRow, scrollBottom, count);
        cursorColumn = 0;
      }
      return;
    case 'S':
      // Unlike a line feed, this leaves the scrolls counter alone.
      ScrollUp(scrollTop, scrollBottom, count);
      return;
    case 'T':
      ScrollDown(scrollTop, scrollBottom, count);
      return;
    case 'b':
      // Zero means that nothing has been printed yet. The repeats go through Print, so they use
      // the current pen and wrap like other text.
      for (int32_t i = 0; i < count && lastPrinted != 0; ++i) {
        Print(lastPrinted);
      }
      return;
    case 'm':
      SelectGraphicRendition(parameters);
      return;
    case 'r':
      SetScrollRegion(parameters);
      return;
    case 's':
      savedColumn = cursorColumn;
      savedRow = cursorRow;
      return;
    case 'u':
      cursorColumn = savedColumn;
      cursorRow = savedRow;
      return;
    case 't':
      windowOperations.push_back(parameters);
      return;
    case 'h':
    case 'l':
      // Only switching insert mode on would make later printing differ from the model, so
      // switching it off passes quietly.
      if (first == 4 && final == 'h') {
        Error("insert mode is not modelled");
      }
      return;
    default:
      Error("unknown CSI " + sequence);
  }
}

void TerminalModel::DispatchPrivate(char final, const std::vector<int32_t>& parameters) {
  if (final != 'h' && final != 'l') {
    Error("unknown CSI ?" + sequence);
    return;
  }
  const bool on = final == 'h';
  // One sequence may carry several modes, applied in order. Each is noted in privateModes, even
  // those that change nothing else here.
  for (int32_t mode : parameters) {
    privateModes[mode] = on;
    switch (mode) {
      case 6:
        if (on) {
          Error("origin mode is not modelled");
        }
        break;
      case 7:
        autoWrap = on;
        break;
      case 25:
        cursorVisible = on;
        break;
      case 1049:
        SetAlternateScreen(on);
        break;
      case 2026:
        // A misplaced begin or end is reported, yet the new state is still taken, and a nested
        // begin still counts as an update.
        if (on && synchronized) {
          Error("synchronized update begun inside another");
        }
        if (!on && !synchronized) {
          Error("synchronized update ended, but none was begun");
        }
        if (on) {
          ++synchronizedUpdates;
        }
        synchronized = on;
        break;
      default:
        break;
    }
  }
}

void TerminalModel::SetAlternateScreen(bool on) {
  // Without this return, a repeated switch on would save the alternate grid over mainScreen, and
  // the main content would be lost.
  if (on == alternateScreen) {
    return;
  }
  alternateScreen = on;
  if (on) {
    savedColumn = cursorColumn;
    savedRow = cursorRow;
    mainScreen = cells;
    std::fill(cells.begin(), cells.end(), Blank());
  } else {
    // What the alternate screen showed is dropped. The grid and cursor position come back; the pen
    // and the scroll region stay as they are now.
    cells = mainScreen;
    cursorColumn = savedColumn;
    cursorRow = savedRow;
  }
}

void TerminalModel::SelectGraphicRendition(const std::vector<int32_t>& parameters) {
  // Indexed by SGR code; a 0 marks a code that sets no attribute through this table.
  static constexpr uint16_t kSetBy[10] = {
      0,           kModelBold, kModelDim,     kModelItalic, kModelUnderline,
      kModelBlink, 0,          kModelReverse, kModelHidden, kModelStrike};
  // Codes apply from left to right: "1;38;5;196" sets bold, then foreground 196, and the index
  // skips the two arguments.
  for (size_t i = 0; i < parameters.size(); ++i) {
    const int32_t code = std::max(0, parameters[i]);
    if (code == 0) {
      pen = TerminalModelCell();
    } else if (code < 10 && kSetBy[code] != 0) {
      pen.attributes |= kSetBy[code];
    } else if (code == 22) {
      // Bold and dim share one code for switching off, so 22 falls outside the minus 20 rule
      // below.
      pen.attributes &= ~(kModelBold | kModelDim);
    } else if (code >= 23 && code <= 29 && code != 26 && kSetBy[code - 20] != 0) {
      // Codes 23 to 29 undo the code 20 lower: 24 clears underline, which 4 sets.
      pen.attributes &= ~kSetBy[code - 20];
    } else if (code >= 30 && code <= 37) {
      pen.foreground = code - 30;
    } else if (code == 39) {
      pen.foreground = -1;
    } else if (code >= 40 && code <= 47) {
      pen.background = code - 40;
    } else if (code == 49) {
      pen.background = -1;
    } else if (code >= 90 && code <= 97) {
      // The bright range follows the eight basic colours: 94 gives palette index 12.
      pen.foreground = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      pen.background = code - 100 + 8;
    } else if ((code == 38 || code == 48) && i + 2 < parameters.size() && parameters[i + 1] == 5) {
      (code == 38 ? pen.foreground : pen.background) = std::clamp(parameters[i + 2], 0, 255);
      i += 2;
    } else {
      Error("SGR " + std::to_string(code) + " is not modelled");
      // The remaining parameters are given up, since they may be arguments: in "38;2;..." the 2
      // would be read as dim. Codes already applied stay.
      return;
    }
  }
}

}  // namespace termflag
