#include "app/application.h"

#include "app/control_panel_layout.h"
#include "app/frame_period.h"
#include "app/segment_drawing.h"
#include "base/fixed_text.h"
#include "console/frame_pause.h"

namespace termflag {

namespace {

constexpr uint16_t kClearAttribute = 15;
constexpr uint16_t kBallAttribute = 4;
constexpr uint16_t kPoleAttribute = 8;
constexpr uint16_t kFlagAttribute = 13;
constexpr uint16_t kCounterAttribute = 8;
constexpr uint16_t kBannerAttribute = 14;
constexpr uint16_t kInstructionAttribute = 7;

struct OverlayText {
  int32_t row;
  int32_t column;
  uint16_t attribute;
  const char* text;
};

// The instruction lines keep their spaces: the continuation lines line up with the text after
// "Instructions: ".
constexpr OverlayText kOverlayTexts[] = {
    {0, 0, kBannerAttribute, "3D Graphics and physics engine rendered to text console."},
    {1, 0, kBannerAttribute, "Source code: the termflag repository (see README.md)."},
    {4, 1, kInstructionAttribute,
     "Instructions: Use the mouse to move sliders and adjust settings. "},
    {5, 1, kInstructionAttribute, "              Click and drag the ball to move it. "},
    {6, 1, kInstructionAttribute, "              Click and drag away from the ball to rotate it. "},
};

bool IsQuitKey(const ConsoleEvent& event) {
  return event.kind == ConsoleEvent::Kind::kKey &&
         (event.key.character == 'q' || event.key.character == 'Q');
}

}  // namespace

// The ball starts on its cell of the layout: view x and y are cells right of and above the
// screen's middle cell.
Application::Application(ConsoleDevice& device)
    : screen(device, kScreenWidth, kScreenHeight),
      panel(kScreenWidth, kScreenHeight),
      scene(kBallStartColumn - kScreenWidth / 2, kScreenHeight / 2 - kBallStartRow) {}

void Application::Run(FramePause& pause) {
  for (;;) {
    RunPass();
    pause.Wait(kFramePeriodMilliseconds);
    TakeInput();
    if (quitRequested) {
      return;
    }
  }
}

void Application::RunPass() {
  scene.Turn(panel.TakeRotateMoves());
  scene.MoveBall(panel.TakeBallMoves());
  panel.KeepBallAreaOver(scene.BallX(), scene.BallY());
  scene.Advance(panel.Settings());
  ComposeFrame();
  screen.Present();
  // Wraps instead of overflowing after 2^31 passes (about two years at 30 passes a second).
  frameNumber = static_cast<int32_t>(static_cast<uint32_t>(frameNumber) + 1u);
}

void Application::TakeInput() {
  screen.TakeInput(events);
  for (const ConsoleEvent& event : events) {
    if (IsQuitKey(event)) {
      quitRequested = true;
    }
    panel.Dispatch(event);
  }
}

// Later writes cover earlier ones: the pole covers the ball, the flag the pole, the controls the
// scene, and the counter and the texts everything.
void Application::ComposeFrame() {
  screen.Clear(' ', kClearAttribute);
  DrawSegments(screen, scene.BallSegments(), '.', kBallAttribute, SegmentCull::kFarSide);
  DrawSegments(screen, scene.PoleSegments(), 'o', kPoleAttribute, SegmentCull::kDrawAll);
  DrawSegments(screen, scene.FlagSegments(), '*', kFlagAttribute, SegmentCull::kDrawAll);
  panel.Draw(screen);
  char counter[32];
  FixedText(counter, sizeof counter).Append("Frame: ").AppendDecimal(frameNumber);
  screen.DrawText(counter, screen.Width() - 14, screen.Height() - 3, kCounterAttribute);
  for (const OverlayText& overlay : kOverlayTexts) {
    screen.DrawText(overlay.text, overlay.column, overlay.row, overlay.attribute);
  }
}

}  // namespace termflag
