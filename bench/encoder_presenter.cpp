#include "encoder_presenter.h"

#include "console/terminal/terminal_sequences.h"
#include "write_frame.h"

void EncoderPresenter::Start(const RecordedFrames& frames, int outputDescriptor) {
  descriptor = outputDescriptor;
  width = frames.width;
  height = frames.height;
  encoder = TerminalEncoder();
  encoder.terminalWidth = width;
  encoder.terminalHeight = height;
  encoder.utf8 = true;
  // The screen modes the terminal device sets before its first frame.
  out.clear();
  out += kAlternateScreenOn;
  out += kCursorHidden;
  out += kAutoWrapOff;
  WriteFrame(descriptor, out);
}

void EncoderPresenter::Present(const RecordedFrame& frame) {
  out.clear();
  encoder.Encode(frame.cells.data(), width, height, frame.cursorX, frame.cursorY, out);
  if (!out.empty()) {
    WriteFrame(descriptor, out);
  }
}
