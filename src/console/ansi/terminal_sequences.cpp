/*
 * Appends cursor and erase sequences to a caller's string and gives the colour numbers for others.
 * Each length function counts exactly the bytes its append function writes, so a change to one
 * must be made in the other.
 */
#include "console/ansi/terminal_sequences.h"

#include "base/decimal_digits.h"

namespace termflag {

// Bit 1 stays put and intensity is dropped here, for the callers to add as a range: 12 (red 4 +
// intensity 8) gives index 1, so foreground 91.
static int32_t AnsiColourIndex(uint8_t consoleColour) {
  return ((consoleColour & 1) << 2) | (consoleColour & 2) | ((consoleColour & 4) >> 2);
}

int32_t ForegroundParameter(uint8_t consoleColour) {
  return ((consoleColour & 8) ? 90 : 30) + AnsiColourIndex(consoleColour);
}

int32_t BackgroundParameter(uint8_t consoleColour) {
  return ((consoleColour & 8) ? 100 : 40) + AnsiColourIndex(consoleColour);
}

int32_t DecimalLength(int32_t value) {
  int32_t length = 1;
  while (value >= 10) {
    value /= 10;
    ++length;
  }
  return length;
}

void AppendDecimal(std::string& out, int32_t value) {
  // Ten digits hold any 32-bit value; they come lowest first, hence the backward read.
  char digits[10];
  int32_t count = ReversedDecimalDigits(static_cast<uint32_t>(value), digits);
  while (count > 0) {
    out.push_back(digits[--count]);
  }
}

// Column 9, row 0 is ESC [ 1 ; 10 H: 4 fixed bytes, 1 and 2 digits, 7 in all.
int32_t CursorPositionLength(int32_t column, int32_t row) {
  if (column == 0) {
    return row == 0 ? 3 : 3 + DecimalLength(row + 1);
  }
  return 4 + DecimalLength(row + 1) + DecimalLength(column + 1);
}

void AppendCursorPosition(std::string& out, int32_t column, int32_t row) {
  out += "\x1b[";
  if (row != 0 || column != 0) {
    AppendDecimal(out, row + 1);
  }
  if (column != 0) {
    out.push_back(';');
    AppendDecimal(out, column + 1);
  }
  out.push_back('H');
}

// A count of 0 is written out, and terminals move by 1 for it.
int32_t CountedSequenceLength(int32_t count) {
  return count == 1 ? 3 : 3 + DecimalLength(count);
}

static void AppendCounted(std::string& out, int32_t count, char final) {
  out += "\x1b[";
  if (count != 1) {
    AppendDecimal(out, count);
  }
  out.push_back(final);
}

void AppendCursorForward(std::string& out, int32_t count) {
  AppendCounted(out, count, 'C');
}

void AppendCursorBack(std::string& out, int32_t count) {
  AppendCounted(out, count, 'D');
}

void AppendCursorUp(std::string& out, int32_t count) {
  AppendCounted(out, count, 'A');
}

void AppendCursorDown(std::string& out, int32_t count) {
  AppendCounted(out, count, 'B');
}

void AppendEraseCharacters(std::string& out, int32_t count) {
  AppendCounted(out, count, 'X');
}

}  // namespace termflag
