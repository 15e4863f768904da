#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace termflag {

// Cell attributes other than colour, as SGR sets them.
constexpr uint16_t kModelBold = 1;
constexpr uint16_t kModelDim = 2;
constexpr uint16_t kModelItalic = 4;
constexpr uint16_t kModelUnderline = 8;
constexpr uint16_t kModelBlink = 16;
constexpr uint16_t kModelReverse = 32;
constexpr uint16_t kModelHidden = 64;
constexpr uint16_t kModelStrike = 128;

// One cell as the modelled terminal holds it. Colours are palette indices (0-7, 8-15 for the
// bright range, up to 255), or -1 for the terminal's default colour.
struct TerminalModelCell {
  char32_t codePoint = U' ';
  int32_t foreground = -1;
  int32_t background = -1;
  uint16_t attributes = 0;

  // The colours the cell shows, reverse video applied.
  int32_t ShownForeground() const;
  int32_t ShownBackground() const;
  // Looks the same as a cell with this glyph and these shown colours: a blank shows only its
  // background, so its foreground does not count.
  bool Shows(char32_t glyph, int32_t foreground, int32_t background) const;
};

// A small xterm-like terminal for tests: it replays a byte stream onto a grid of cells, enough of
// ECMA-48 and the DEC modes for a presenter's output (cursor moves, erasing, SGR, insert and
// delete, scroll regions, DEC 2026, the alternate screen, UTF-8), and is strict about everything
// else: control bytes other than CR, LF, BS and TAB, sequences it does not know, and malformed
// UTF-8 or C1 code points are recorded in errors rather than guessed at, and so is the end of a
// synchronized update that none was begun for, or a begin inside one. Every glyph is one cell wide.
// Erasing fills with the current background (back-colour erase), as xterm and tmux do, or, with
// backColourErase off, with the default colours, as GNU screen does as it comes (defbce off).
class TerminalModel {
 public:
  TerminalModel(int32_t width, int32_t height);

  void Feed(std::string_view bytes);

  const TerminalModelCell& At(int32_t column, int32_t row) const;
  // The row's glyphs as UTF-8.
  std::string RowText(int32_t row) const;

  int32_t width;
  int32_t height;
  std::vector<TerminalModelCell> cells;
  int32_t cursorColumn = 0;
  int32_t cursorRow = 0;
  // The pen: what the next glyph or erase is drawn with.
  TerminalModelCell pen;
  bool backColourErase = true;

  bool autoWrap = true;             // DEC mode 7
  bool cursorVisible = true;        // DEC mode 25
  bool alternateScreen = false;     // DEC mode 1049
  bool synchronized = false;        // inside a DEC 2026 synchronized update
  int32_t synchronizedUpdates = 0;  // updates begun
  // Every DEC private mode as last set (true) or reset (false).
  std::map<int32_t, bool> privateModes;
  // The parameters of every xterm window operation (CSI ... t).
  std::vector<std::vector<int32_t>> windowOperations;
  // The scroll region (DECSTBM), first and last row: line feeds, reverse index, insert and delete
  // line and SU/SD move only these rows.
  int32_t scrollTop = 0;
  int32_t scrollBottom;
  // Lines scrolled off the top of the scroll region by a line feed on its last row.
  int32_t scrolls = 0;
  std::vector<std::string> errors;

 private:
  enum class State { kGround, kEscape, kCharset, kCsi, kOsc, kOscEscape };

  void Step(uint8_t byte);
  void Control(uint8_t byte);
  void Escape(uint8_t byte);
  void StepUtf8(uint8_t byte);
  void Print(char32_t codePoint);
  void DispatchCsi();
  void DispatchPrivate(char final, const std::vector<int32_t>& parameters);
  void SelectGraphicRendition(const std::vector<int32_t>& parameters);
  void LineFeed();
  void ReverseIndex();
  void SetScrollRegion(const std::vector<int32_t>& parameters);
  bool InScrollRegion() const;
  // Rows top to bottom move up (or down) by count; the rows they leave are blanked.
  void ScrollUp(int32_t top, int32_t bottom, int32_t count);
  void ScrollDown(int32_t top, int32_t bottom, int32_t count);
  void EraseCells(int32_t row, int32_t from, int32_t to);
  void SetAlternateScreen(bool on);
  TerminalModelCell& CellAt(int32_t column, int32_t row);
  TerminalModelCell Blank() const;
  void Error(const std::string& message);

  State state = State::kGround;
  std::string sequence;
  char32_t utf8CodePoint = 0;
  int32_t utf8Remaining = 0;
  char32_t utf8Minimum = 0;
  bool wrapPending = false;
  char32_t lastPrinted = 0;
  int32_t savedColumn = 0;
  int32_t savedRow = 0;
  std::vector<TerminalModelCell> mainScreen;
};

}  // namespace termflag
