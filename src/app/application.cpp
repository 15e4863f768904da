#include "app/application.h"

#include "app/frame_loop.h"
#include "app/frame_period.h"
#include "console/console_screen.h"
#include "console/frame_pause.h"
#include "console/int32_range.h"
#include "math3d/vector4.h"
#include "physics/physics_world.h"
#include "widgets/slider_widget.h"
#include "widgets/widget.h"

namespace {

constexpr int32_t kScreenWidth = 100;
constexpr int32_t kScreenHeight = 60;

// Segments of the ball that reach deeper than this are on its far side and are left out.
constexpr double kBallBackDepth = 5.0;

}  // namespace

Application::Application(ConsoleDevice& device) {
  screen = new ConsoleScreen(device, kScreenWidth, kScreenHeight);
}

Application::~Application() {
  delete flag;
  delete rotateArea;
  delete ballArea;
  delete windSlider;
  delete gravitySlider;
  delete springSlider;
  delete dragSlider;
  delete turbulenceSlider;
  delete screen;
}

void Application::CreateWidgets() {
  const int32_t w = screen->Width();
  const int32_t h = screen->Height();

  rotateArea = new Widget(0, 0, w, h);
  widgets.AddWidget(*rotateArea);
  // Placed over the ball by every pass of the frame loop.
  ballArea = new Widget(0, 0, 12, 12);
  widgets.AddWidget(*ballArea);

  struct SliderSpec {
    SliderWidget* Application::*field;
    int32_t row;
    const char* label;
    int32_t minValue;
    int32_t maxValue;
    int32_t startValue;
  };
  const SliderSpec sliders[] = {
      {&Application::windSlider, h - 4, "Wind", 0, 100, 30},
      {&Application::gravitySlider, h - 7, "Gravity", 0, 2000, 800},
      {&Application::springSlider, h - 10, "Spring Constant", 5, 200, 150},
      {&Application::dragSlider, h - 13, "Drag", 0, 100, 15},
      {&Application::turbulenceSlider, h - 16, "Turbulence", 0, 20, 8},
  };
  for (const SliderSpec& s : sliders) {
    SliderWidget* slider = new SliderWidget(2, s.row, 22, 2, s.label, s.minValue, s.maxValue);
    this->*s.field = slider;
    widgets.AddWidget(*slider);
    slider->SetValue(s.startValue);
  }
}

void Application::RunFrameLoop(FramePause& pause) {
  FrameLoop loop(*this);
  loop.SetUp();
  for (;;) {
    loop.RunPass();
    pause.Wait(kFramePeriodMilliseconds);
  }
}

void Application::DrawWireframe(Vector4* const* points, char character, uint16_t attribute) {
  for (int i = 0; points[i] != nullptr; i += 2) {
    const Vector4 p1 = *points[i];
    const Vector4 p2 = *points[i + 1];
    if (character == '.' && (p1.z > kBallBackDepth || p2.z > kBallBackDepth)) {
      continue;
    }
    const int32_t cx = screen->Width() / 2;
    const int32_t cy = screen->Height() / 2;
    const double column1 = static_cast<double>(cx) + p1.x;
    const double row1 = static_cast<double>(cy) - p1.y;
    const double column2 = static_cast<double>(cx) + p2.x;
    const double row2 = static_cast<double>(cy) - p2.y;
    // A cloth driven unstable can reach coordinates no cell can have; such a segment is not drawn.
    if (!FitsInt32(column1) || !FitsInt32(row1) || !FitsInt32(column2) || !FitsInt32(row2)) {
      continue;
    }
    screen->DrawLine(static_cast<int32_t>(column1), static_cast<int32_t>(row1),
                     static_cast<int32_t>(column2), static_cast<int32_t>(row2), character,
                     attribute);
  }
}
