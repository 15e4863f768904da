#include "encoder_presenter.h"

#include "console/ansi/screen_modes.h"
#include "write_frame.h"

namespace termflag {

void EncoderPresenter::Start(const RecordedFrames& frames, int outputDescriptor) {
  descriptor = outputDescriptor;
  width = frames.width;
  height = frames.height;
  encoder = TerminalEncoder(TermflagSizeNotice);
  terminal = TerminalWindow{width, height, true, true};
  // The screen modes the terminal device sets before its first frame, but for the mouse.
  out = ScreenModesOn(ScreenModeSet::kWithoutInput);
  WriteFrame(descriptor, out);
}

void EncoderPresenter::Present(const RecordedFrame& frame) {
  out.clear();
  encoder.Encode(GridView{frame.cells.data(), width, height, frame.cursorX, frame.cursorY},
                 terminal, out);
  if (!out.empty()) {
    WriteFrame(descriptor, out);
  }
}

}  // namespace termflag
