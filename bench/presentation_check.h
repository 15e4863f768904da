#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame_presenter.h"

namespace termflag {

// Presents every frame once and replays the bytes into the terminal model: after each frame the
// modelled screen must show exactly that frame, with the cursor where the frame wants it, and the
// model must have understood every byte. Returns an empty string, or what first went wrong; bytes
// then holds how many bytes each frame took.
std::string CheckPresentation(FramePresenter& presenter, const RecordedFrames& frames,
                              std::vector<int64_t>& bytes);

}  // namespace termflag
