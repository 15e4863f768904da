/*
 * Drives a presenter through a pipe and feeds its output, frame by frame, to one terminal model
 * kept for the whole run, so a frame that sends only its changes is judged on top of what earlier
 * frames left.
 */
#include "presentation_check.h"

#include <sstream>

#include "byte_pipe.h"
#include "testing/terminal_model/frame_check.h"
#include "testing/terminal_model/terminal_model.h"

namespace termflag {

static std::string FrameError(size_t index, const std::string& what) {
  std::ostringstream text;
  text << "frame " << index << ": " << what;
  return text.str();
}

std::string CheckPresentation(FramePresenter& presenter, const RecordedFrames& frames,
                              std::vector<int64_t>& frameBytes) {
  BytePipe pipe;
  TerminalModel model(frames.width, frames.height);
  std::string bytes;
  frameBytes.clear();
  presenter.Start(frames, pipe.writeDescriptor);
  // What Start writes goes to the model but counts towards no frame's bytes.
  pipe.Drain(bytes);
  model.Feed(bytes);
  std::string problem;
  // Stops at the first problem, whose frame is already counted: a failure at index 2 leaves three
  // entries in frameBytes.
  for (size_t index = 0; index < frames.frames.size() && problem.empty(); ++index) {
    const RecordedFrame& frame = frames.frames[index];
    presenter.Present(frame);
    bytes.clear();
    pipe.Drain(bytes);
    frameBytes.push_back(static_cast<int64_t>(bytes.size()));
    model.Feed(bytes);
    if (!model.errors.empty()) {
      problem = FrameError(index, "the terminal model did not understand it: " + model.errors[0]);
    } else if (const std::string difference = FirstFrameDifference(
                   model, frame.cells.data(), frames.width, frames.height, FrameCheck());
               !difference.empty()) {
      problem = FrameError(index, difference);
    } else if (model.cursorColumn != frame.cursorX || model.cursorRow != frame.cursorY) {
      problem = FrameError(index, "the cursor is not where the frame wants it");
    }
  }
  // Reached after a failure too, while the pipe is still open; what Finish writes is neither
  // counted nor checked.
  presenter.Finish();
  return problem;
}

}  // namespace termflag
