#pragma once

#include <cstdint>
#include <string>

#include "console/ansi/cell_key.h"

namespace termflag {

// The terminal's current SGR state as the encoder last set it: the colours that the next glyph is
// written in. Until it is first set it is unknown, and the first change resets the terminal's
// attributes before it sets any colour.
class SgrPen {
 public:
  // Whether a cell of this key comes out right written with the pen as it is: a blank needs only
  // its background, the size notice the reverse video of the default colours.
  bool Shows(CellKey key) const;

  // Appends the SGR that makes the pen show key, with only the parameters that change (after the
  // notice's reverse video or while unknown, a reset first). Appends nothing, and returns false,
  // when the pen shows key already.
  bool Take(CellKey key, std::string& out);

  // The pen as Take(key) would leave it, without sending anything.
  SgrPen After(CellKey key) const;

  // Appends SGR 0 then 40, the default colours on the black background: what the erase of the
  // whole screen that follows it fills the screen with where the terminal erases with the current
  // background, and the pen that blanks are written with where it does not.
  void Clear(std::string& out);

 private:
  bool known = false;
  bool reverse = false;
  // Console colours (0-15), or -1 for the terminal's default.
  int32_t foreground = -1;
  int32_t background = -1;
};

}  // namespace termflag
