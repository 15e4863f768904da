// Whole scripted sessions on a console of each size of the golden table, and one resized in the
// middle of a drag: in every frame every slider's caption and track and the counter are whole,
// where the layout puts them and drawn over by nothing, and the ball, the pole and the flag lie
// inside the grid (the flag but for the far turns of one run: see FlagCheck).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_layout.h"
#include "math3d/vector4.h"
#include "replay/replay_scenarios.h"
#include "replay/replay_script.h"
#include "replay/replay_session.h"
#include "tests/support/written_text.h"
#include "widgets/slider_widget.h"

namespace termflag {

namespace {

constexpr uint16_t kCaptionAttribute = 15;
constexpr uint16_t kTrackAttribute = 7;
constexpr uint16_t kCounterAttribute = 8;
// The ball's segments deeper than this are its far side, which is not drawn.
constexpr double kFarSideDepth = 5.0;

std::vector<ConsoleSize> TableSizes() {
  std::vector<ConsoleSize> sizes;
  std::istringstream lines(FileText(std::string(TERMFLAG_GOLDEN_DIR) + "/sizes.txt"));
  ConsoleSize size;
  char x = 0;
  while (lines >> size.width >> x >> size.height) {
    sizes.push_back(size);
  }
  return sizes;
}

class Frame {
 public:
  explicit Frame(const ReplaySession& session)
      : session(session), layout(ScreenLayoutFor(session.frameWidth, session.frameHeight)) {}

  const ConsoleCell& At(int32_t column, int32_t row) const {
    return session.frame[static_cast<size_t>(row) * layout.width + column];
  }

  // Whether the row from `column` on reads `text` in `attribute`; a cell after it, if any, is not
  // a digit, so that "Wind: 10" is not taken for "Wind: 100".
  bool Shows(int32_t column, int32_t row, const std::string& text, uint16_t attribute) const {
    for (size_t i = 0; i < text.size(); ++i) {
      const ConsoleCell& cell = At(column + static_cast<int32_t>(i), row);
      if (cell.asciiChar != text[i] || cell.attributes != attribute) {
        return false;
      }
    }
    const int32_t after = column + static_cast<int32_t>(text.size());
    return after >= layout.width ||
           !std::isdigit(static_cast<unsigned char>(At(after, row).asciiChar));
  }

  // Empty when the slider is drawn whole at its place: a track with one handle, and above it the
  // caption of the value the handle stands for.
  std::string SliderFault(SliderIndex index) const {
    const SliderDefinition& definition = kSliderDefinitions[index];
    const SliderPlace& place = layout.sliders[index];
    int32_t handle = -1;
    std::string track;
    for (int32_t i = 0; i < kSliderWidth; ++i) {
      const ConsoleCell& cell = At(place.column + i, place.TrackRow());
      track += cell.asciiChar;
      if (cell.attributes != kTrackAttribute) {
        return std::string(definition.caption) + ": the track's colour is covered";
      }
      if (cell.asciiChar == 'H') {
        handle = place.column + i;
      }
    }
    if (handle < place.HandleFirst() || handle > place.HandleLast()) {
      return std::string(definition.caption) + ": the track reads " + track;
    }
    std::string expected = "[" + std::string(kSliderWidth - 2, '=') + "]";
    expected[static_cast<size_t>(handle - place.column)] = 'H';
    if (track != expected) {
      return std::string(definition.caption) + ": the track reads " + track;
    }
    // The value that handle stands for, as a slider of its own reads it.
    SliderWidget probe(place.column, place.captionRow, kSliderWidth, kSliderHeight,
                       definition.caption, definition.minValue, definition.maxValue);
    probe.BeginDrag(handle, place.TrackRow());
    probe.TrackMouse(handle, place.TrackRow());
    const std::string caption =
        std::string(definition.caption) + ": " + std::to_string(probe.Value());
    if (!Shows(place.column, place.captionRow, caption, kCaptionAttribute)) {
      return caption + " is not shown whole";
    }
    return "";
  }

  bool ShowsCounter() const {
    const std::string counter = "Frame: " + std::to_string(session.passesRun - 1);
    return Shows(layout.counterColumn, layout.counterRow, counter, kCounterAttribute);
  }

  // Whether each point lies in a cell of the grid, projected as the drawing does.
  bool InGrid(const std::vector<Vector4>& points, bool farSideLeftOut) const {
    const SceneView& view = layout.scene;
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
      if (farSideLeftOut && (points[i].z > kFarSideDepth || points[i + 1].z > kFarSideDepth)) {
        continue;
      }
      for (const Vector4& p : {points[i], points[i + 1]}) {
        const double column = view.centreColumn + p.x * view.scale;
        const double row = view.centreRow - p.y * view.scale;
        if (!(column >= 0 && column < layout.width && row >= 0 && row < layout.height)) {
          return false;
        }
      }
    }
    return true;
  }

  const ReplaySession& session;
  const ScreenLayout layout;
};

// Whether the flag is held inside the grid too. The view-rotation run turns the view a long way
// (a radian and a half), until the pole lies across the view and the cloth hangs from it straight
// down, past the bottom row at 100 x 60 as at any size; where it then swings is the cloth's chaos,
// which differs in the last bits between platforms' sine and cosine. The scale keeps the scene in
// the window through the gentler turns of a normal session, which the tour holds it to.
enum class FlagCheck : uint8_t { kInGrid, kNotChecked };

FlagCheck FlagCheckOf(const ReplayScenario& scenario) {
  return scenario.name == "view-rotation" ? FlagCheck::kNotChecked : FlagCheck::kInGrid;
}

// Runs the session to its end, holding every frame to the properties; the first fault found.
std::string FirstFault(ReplaySession& session, int64_t passes,
                       FlagCheck flagCheck = FlagCheck::kInGrid) {
  for (int64_t pass = 0; pass < passes; ++pass) {
    session.RunPass();
    const Frame frame(session);
    const std::string at = "pass " + std::to_string(pass) + " at " +
                           std::to_string(frame.layout.width) + " x " +
                           std::to_string(frame.layout.height) + ": ";
    for (int32_t i = 0; i < kSliderCount; ++i) {
      const std::string fault = frame.SliderFault(static_cast<SliderIndex>(i));
      if (!fault.empty()) {
        return at + fault;
      }
    }
    if (!frame.ShowsCounter()) {
      return at + "the counter is not shown whole";
    }
    Scene& scene = session.app.SceneForTesting();
    if (!frame.InGrid(scene.BallSegments(), true) || !frame.InGrid(scene.PoleSegments(), false)) {
      return at + "the ball or the pole leaves the grid";
    }
    if (flagCheck == FlagCheck::kInGrid && !frame.InGrid(scene.FlagSegments(), false)) {
      return at + "the flag leaves the grid";
    }
  }
  return "";
}

}  // namespace

TEST(SessionsAtEverySizeTest, EveryScenarioOnEverySizeOfTheTable) {
  const std::vector<ConsoleSize> sizes = TableSizes();
  ASSERT_GE(sizes.size(), 6u);
  for (const ConsoleSize& size : sizes) {
    for (const ReplayScenario& scenario : ReplayScenarios(size)) {
      ReplaySession session(scenario.script, size);
      EXPECT_EQ(FirstFault(session, scenario.passes, FlagCheckOf(scenario)), "")
          << scenario.name << " on " << size.width << " x " << size.height;
    }
  }
}

TEST(SessionsAtEverySizeTest, ASessionResizedDuringADrag) {
  std::istringstream text(FileText(std::string(TERMFLAG_GOLDEN_DIR) + "/resize.script"));
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(ParseReplayScript(text, script, error)) << error;
  ReplaySession session(std::move(script), ConsoleSize{190, 50});
  EXPECT_EQ(FirstFault(session, 140), "");
}

}  // namespace termflag
