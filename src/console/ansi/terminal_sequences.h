#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace termflag {

// The xterm control sequences the terminal device writes. Positions and counts taken by the
// builders are 0-based cells and plain counts; the builders turn them into the 1-based parameters
// of the wire.

constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";  // also saves the cursor
constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";
constexpr std::string_view kCursorHidden = "\x1b[?25l";
constexpr std::string_view kCursorShown = "\x1b[?25h";
constexpr std::string_view kAutoWrapOff = "\x1b[?7l";
constexpr std::string_view kAutoWrapOn = "\x1b[?7h";
constexpr std::string_view kMouseButtonEventsOn = "\x1b[?1002h";
constexpr std::string_view kMouseButtonEventsOff = "\x1b[?1002l";
constexpr std::string_view kMouseSgrCoordinatesOn = "\x1b[?1006h";
constexpr std::string_view kMouseSgrCoordinatesOff = "\x1b[?1006l";
constexpr std::string_view kSynchronizedUpdateBegin = "\x1b[?2026h";
constexpr std::string_view kSynchronizedUpdateEnd = "\x1b[?2026l";
constexpr std::string_view kEraseScreen = "\x1b[2J";  // ED 2: fills with the current background
constexpr std::string_view kResetAttributes = "\x1b[0m";
constexpr std::string_view kCarriageReturn = "\r";
// Down one row; in raw mode no carriage return comes with it.
constexpr std::string_view kLineFeed = "\n";
// Left one column; with auto-wrap off it never goes back to the row above.
constexpr std::string_view kBackspace = "\b";

// SGR parameters of the 16 ANSI colours for a console colour (bits: blue 1, green 2, red 4,
// intensity 8). ANSI numbers red 1, green 2, blue 4, so red and blue trade places; intensity
// selects the bright range.
int32_t ForegroundParameter(uint8_t consoleColour);
int32_t BackgroundParameter(uint8_t consoleColour);

// The parameters of a sequence, value >= 0: its number of digits, and the digits.
int32_t DecimalLength(int32_t value);
void AppendDecimal(std::string& out, int32_t value);

// CUP to a 0-based cell, with defaulted parameters left out.
int32_t CursorPositionLength(int32_t column, int32_t row);
void AppendCursorPosition(std::string& out, int32_t column, int32_t row);

// CUF, CUB, CUU, CUD and ECH share one shape, CSI n F, with a count of 1 left out.
int32_t CountedSequenceLength(int32_t count);
void AppendCursorForward(std::string& out, int32_t count);
void AppendCursorBack(std::string& out, int32_t count);
void AppendCursorUp(std::string& out, int32_t count);
void AppendCursorDown(std::string& out, int32_t count);
void AppendEraseCharacters(std::string& out, int32_t count);

}  // namespace termflag
