/*
 * Tracks the terminal's colours and sends only the SGR parameters that the next cell needs. Shows
 * decides whether anything must be sent, After works out the resulting state, and Take writes the
 * difference and adopts that state. The record holds only while colour changes go through Take or
 * Clear.
 */
#include "console/ansi/sgr_pen.h"

#include <string_view>

#include "console/ansi/terminal_sequences.h"

namespace termflag {

// SGR 0 then 7: reverse video of the default colours, for the size notice.
static constexpr std::string_view kNoticePen = "\x1b[0;7m";
// SGR 0 then 40: the default foreground on black.
static constexpr std::string_view kClearPen = "\x1b[0;40m";

bool SgrPen::Shows(CellKey key) const {
  if (IsNotice(key)) {
    return known && reverse;
  }
  if (!known || reverse || background != BackgroundOf(key)) {
    return false;
  }
  return GlyphOf(key) == kBlankGlyph || foreground == ForegroundOf(key);
}

SgrPen SgrPen::After(CellKey key) const {
  if (Shows(key)) {
    return *this;
  }
  SgrPen next;
  next.known = true;
  if (IsNotice(key)) {
    // The colours stay at -1 because the notice's sequence begins with a reset.
    next.reverse = true;
    return next;
  }
  // A reset leaves the default colours; a blank leaves the foreground as it was.
  const bool reset = !known || reverse;
  next.foreground = reset ? -1 : foreground;
  if (GlyphOf(key) != kBlankGlyph) {
    next.foreground = ForegroundOf(key);
  }
  next.background = BackgroundOf(key);
  return next;
}

bool SgrPen::Take(CellKey key, std::string& out) {
  if (Shows(key)) {
    return false;
  }
  const SgrPen next = After(key);
  if (next.reverse) {
    out += kNoticePen;
    *this = next;
    return true;
  }
  const bool reset = !known || reverse;
  // After a reset the old colours no longer count, so the comparison is with the defaults. Going
  // from the notice to a blank therefore sends the reset and a background, but no foreground.
  const int32_t shownForeground = reset ? -1 : foreground;
  const int32_t shownBackground = reset ? -1 : background;
  out += "\x1b[";
  // At least one parameter always follows, since Shows has just failed; an empty list would act as
  // a full reset.
  bool first = true;
  const auto separate = [&] {
    if (!first) {
      out.push_back(';');
    }
    first = false;
  };
  if (reset) {
    separate();
    out.push_back('0');
  }
  // A foreground of -1 always equals shownForeground here, so the cast only sees a colour taken
  // from the key.
  if (next.foreground != shownForeground) {
    separate();
    AppendDecimal(out, ForegroundParameter(static_cast<uint8_t>(next.foreground)));
  }
  if (next.background != shownBackground) {
    separate();
    AppendDecimal(out, BackgroundParameter(static_cast<uint8_t>(next.background)));
  }
  out.push_back('m');
  *this = next;
  return true;
}

void SgrPen::Clear(std::string& out) {
  out += kClearPen;
  known = true;
  reverse = false;
  foreground = -1;
  background = 0;
}

}  // namespace termflag
