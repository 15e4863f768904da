#pragma once

#include <string>

#include "app/size_notice.h"
#include "console/ansi/terminal_encoder.h"
#include "frame_presenter.h"

namespace termflag {

// termflag's own presentation: the terminal encoder and one write a frame, as the terminal device
// does it in a UTF-8 locale on a terminal that erases with the current background, as xterm does.
class EncoderPresenter : public FramePresenter {
 public:
  void Start(const RecordedFrames& frames, int descriptor) override;
  void Present(const RecordedFrame& frame) override;
  void Finish() override {}

 private:
  TerminalEncoder encoder{TermflagSizeNotice};
  TerminalWindow terminal;
  std::string out;
  int descriptor = -1;
  int32_t width = 0;
  int32_t height = 0;
};

}  // namespace termflag
