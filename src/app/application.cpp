#include "app/application.h"

#include <algorithm>

#include "app/frame_period.h"
#include "app/help_overlay.h"
#include "app/segment_drawing.h"
#include "app/session_recorder.h"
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
constexpr uint16_t kPausedAttribute = 14;

uint16_t TextAttribute(OverlayText::Kind kind) {
  switch (kind) {
    case OverlayText::Kind::kBanner:
      return kBannerAttribute;
    case OverlayText::Kind::kPausedMark:
      return kPausedAttribute;
    case OverlayText::Kind::kInstructions:
      break;
  }
  return kInstructionAttribute;
}

void DrawOverlayText(ConsoleScreen& screen, const OverlayText& text) {
  screen.DrawText(text.text, text.column, text.row, TextAttribute(text.kind));
}

// The counter's number wraps instead of overflowing after 2^31 passes (about two years at 30
// passes a second).
int32_t Wrapped(int64_t number) {
  return static_cast<int32_t>(static_cast<uint32_t>(number));
}

}  // namespace

Application::Application(ConsoleDevice& device, GridStorage* cells)
    : screen(device, kReferenceGrid, kGridBounds, cells),
      layout(ScreenLayoutFor(screen.Width(), screen.Height())),
      panel(layout),
      scene(kBallStartX, kBallStartY) {}

void Application::RecordTo(SessionRecorder& sessionRecorder) {
  recorder = &sessionRecorder;
  recorder->Begin(screen.Console());
}

void Application::Run(FramePause& pause) {
  for (;;) {
    RunPass();
    const FramePause::Clock::time_point end =
        FramePause::Clock::now() + std::chrono::milliseconds(kFramePeriodMilliseconds);
    while (!pause.WaitUntil(end)) {
      TakeInput();
      ShowAgain();
    }
    TakeInput();
    if (QuitRequested()) {
      return;
    }
  }
}

void Application::RunPass() {
  scene.Turn(panel.TakeRotateMoves());
  scene.MoveBall(panel.TakeBallMoves(), layout.scene.scale);
  panel.KeepBallAreaOver(scene.BallX(), scene.BallY(), layout.scene);
  if (keys.Paused()) {
    scene.Hold();
    ShowAgain();
  } else {
    scene.Advance(panel.Settings());
    ComposeFrame(frameNumber);
    screen.Present();
    frameNumber = Wrapped(int64_t{frameNumber} + 1);
  }
  if (recorder != nullptr) {
    recorder->PassPresented();
  }
}

void Application::ShowAgain() {
  ComposeFrame(Wrapped(int64_t{frameNumber} - 1));
  screen.Present();
}

void Application::TakeInput() {
  screen.TakeInput(events);
  for (const ConsoleEvent& event : events) {
    if (recorder != nullptr) {
      recorder->InputTaken(event);
    }
    if (event.kind == ConsoleEvent::Kind::kKey) {
      keys.Press(event.key);
    }
    if (event.kind == ConsoleEvent::Kind::kResize) {
      Resize(event.width, event.height);
    }
    panel.Dispatch(event);
  }
}

// The scene keeps its place in view space; where that is on the grid, and the controls' places,
// come from the new layout, and the ball's area goes where the ball now is.
void Application::Resize(int32_t consoleWidth, int32_t consoleHeight) {
  if (!screen.Resize(ConsoleSize{consoleWidth, consoleHeight})) {
    return;
  }
  layout = ScreenLayoutFor(screen.Width(), screen.Height());
  panel.Place(layout);
  panel.KeepBallAreaOver(scene.BallX(), scene.BallY(), layout.scene);
}

// Later writes cover earlier ones: the pole covers the ball, the flag the pole, the controls the
// scene, the counter and the texts everything before them, and the help everything.
void Application::ComposeFrame(int32_t counter) {
  screen.Clear(' ', kClearAttribute);
  DrawSegments(screen, layout.scene, scene.BallSegments(), '.', kBallAttribute,
               SegmentCull::kFarSide);
  DrawSegments(screen, layout.scene, scene.PoleSegments(), 'o', kPoleAttribute,
               SegmentCull::kDrawAll);
  DrawSegments(screen, layout.scene, scene.FlagSegments(), '*', kFlagAttribute,
               SegmentCull::kDrawAll);
  panel.Draw(screen);
  char text[32];
  const FixedText counterText =
      FixedText(text, sizeof text).Append("Frame: ").AppendDecimal(counter);
  // The layout's place holds seven digits, almost four days of passes; a longer number moves left
  // rather than run on into the next row.
  const int32_t counterColumn =
      std::min(layout.counterColumn, layout.width - static_cast<int32_t>(counterText.Length()));
  screen.DrawText(text, counterColumn, layout.counterRow, kCounterAttribute);
  if (keys.Paused()) {
    DrawOverlayText(screen, layout.pausedMark);
  }
  for (int32_t i = 0; i < layout.textCount; ++i) {
    DrawOverlayText(screen, layout.texts[i]);
  }
  if (keys.HelpShown()) {
    DrawHelpOverlay(screen, layout.help);
  }
}

}  // namespace termflag
