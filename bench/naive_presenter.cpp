/*
 * Builds each frame's bytes in one reused string and hands them to WriteFrame together; Start must
 * come first, as it sets the descriptor and grid size that Present uses and sends the screen
 * modes.
 */
#include "naive_presenter.h"

#include "console/ansi/cp437.h"
#include "console/ansi/screen_modes.h"
#include "console/ansi/terminal_sequences.h"
#include "write_frame.h"

namespace termflag {

void NaivePresenter::Start(const RecordedFrames& frames, int outputDescriptor) {
  descriptor = outputDescriptor;
  width = frames.width;
  height = frames.height;
  out.clear();
  out += ScreenModesOn(ScreenModeSet::kWithoutInput);
  WriteFrame(descriptor, out);
}

void NaivePresenter::Present(const RecordedFrame& frame) {
  out.clear();
  AppendCursorPosition(out, 0, 0);
  // No attribute byte equals -1, so the first cell sets its colours whatever the last frame left.
  int32_t pen = -1;
  for (int32_t row = 0; row < height; ++row) {
    // Breaks go between rows only: a line feed after the bottom row would scroll the screen.
    if (row > 0) {
      // Auto-wrap is off: the cursor stayed on the last column.
      out += kCarriageReturn;
      out += kLineFeed;
    }
    const ConsoleCell* cells = &frame.cells[static_cast<size_t>(row) * width];
    for (int32_t column = 0; column < width; ++column) {
      const uint8_t attributes = static_cast<uint8_t>(cells[column].attributes & 0xFF);
      if (attributes != pen) {
        // Low four bits are foreground, high four background: 0x1F gives 15 and 1.
        out += "\x1b[";
        AppendDecimal(out, ForegroundParameter(attributes & 0xF));
        out.push_back(';');
        AppendDecimal(out, BackgroundParameter(static_cast<uint8_t>(attributes >> 4)));
        out.push_back('m');
        pen = attributes;
      }
      const uint8_t glyph = static_cast<uint8_t>(cells[column].asciiChar);
      if (IsPrintableAscii(glyph)) {
        out.push_back(static_cast<char>(glyph));
      } else {
        out.append(Cp437Glyph(glyph).bytes, Cp437Glyph(glyph).length);
      }
    }
  }
  AppendCursorPosition(out, frame.cursorX, frame.cursorY);
  WriteFrame(descriptor, out);
}

}  // namespace termflag
