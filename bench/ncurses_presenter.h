#pragma once

#include <cstdint>
#include <cstdio>

#include "frame_presenter.h"

// ncurses' own type, declared as its header does.
struct screen;

namespace termflag {

// The reference: ncurses on an xterm-256color terminal, a colour pair for each attribute the frames
// use (its two console colours as two of the 16 ANSI colours), every cell of every frame handed
// over with mvaddch, then the cursor placed and one refresh.
class NcursesPresenter : public FramePresenter {
 public:
  ~NcursesPresenter() override;

  void Start(const RecordedFrames& frames, int descriptor) override;
  void Present(const RecordedFrame& frame) override;
  void Finish() override;

 private:
  ::screen* terminal = nullptr;
  std::FILE* output = nullptr;
  std::FILE* input = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  // The colour pair of each attribute byte, shifted into place for mvaddch.
  uint32_t pairBitsOf[256] = {};
};

}  // namespace termflag
