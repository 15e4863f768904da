#pragma once

#include <cstdint>
#include <string>

#include "frame_presenter.h"

namespace termflag {

// The baseline: every cell of every frame, row by row, with a colour change wherever the
// attribute differs from the cell before it. It remembers nothing between frames.
class NaivePresenter : public FramePresenter {
 public:
  void Start(const RecordedFrames& frames, int descriptor) override;
  void Present(const RecordedFrame& frame) override;
  void Finish() override {}

 private:
  std::string out;
  int descriptor = -1;
  int32_t width = 0;
  int32_t height = 0;
};

}  // namespace termflag
