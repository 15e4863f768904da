// A long session of the whole program, headless: a seeded random script drags every slider, the
// ball and the view, with floods of records and keys, and every pass is held against what must
// keep working however long the program runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/termflag_error.h"
#include "replay/replay_script.h"
#include "replay/replay_session.h"
#include "testing/soak/grid_guard.h"
#include "testing/soak/heap_usage.h"
#include "testing/soak/soak_plan.h"
#include "widgets/widget.h"

namespace termflag {

namespace {

constexpr uint64_t kSeed = 20250611;
// make test runs a short soak; CI's sanitizer run and a local full run set TERMFLAG_SOAK_PASSES.
constexpr int64_t kDefaultPasses = 5000;
// Memory is held against its level at this pass: by then every kind of episode, floods included,
// has run several times and the allocator has settled.
constexpr int64_t kWarmUpPasses = 1000;
constexpr int64_t kHeapSampleInterval = 1000;
// Allocator bookkeeping moves a little from sample to sample; a block kept per pass or per record
// exceeds this within a few thousand passes.
constexpr size_t kHeapSlack = 16 * 1024;

// The pass count, or 0 when TERMFLAG_SOAK_PASSES is not a count above the warm-up.
int64_t SoakPasses() {
  const char* text = std::getenv("TERMFLAG_SOAK_PASSES");
  if (text == nullptr || *text == '\0') {
    return kDefaultPasses;
  }
  char* end = nullptr;
  const long long passes = std::strtoll(text, &end, 10);
  return *end == '\0' && passes > kWarmUpPasses ? passes : 0;
}

std::string Text(const std::vector<ConsoleCell>& frame, const ScreenLayout& layout, int32_t column,
                 int32_t row, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    text += frame[static_cast<size_t>(row) * layout.width + column + i].asciiChar;
  }
  return text;
}

// Empty if the frame shows pass's counter, else what it shows.
std::string CounterDifference(const std::vector<ConsoleCell>& frame, const ScreenLayout& layout,
                              int64_t pass) {
  const std::string wanted = "Frame: " + std::to_string(pass);
  const std::string shown =
      Text(frame, layout, layout.counterColumn, layout.counterRow, wanted.size() + 1);
  if (shown.compare(0, wanted.size(), wanted) == 0 &&
      !std::isdigit(static_cast<unsigned char>(shown.back()))) {
    return "";
  }
  return "the counter reads \"" + shown + "\", wanted \"" + wanted + "\"";
}

std::string TrackWith(const SliderPlace& place, int32_t handleColumn) {
  std::string track = "[" + std::string(place.HandleLast() - place.HandleFirst() + 1, '=') + "]";
  track[static_cast<size_t>(handleColumn - place.column)] = 'H';
  return track;
}

// Empty if the frame and the ball's drag area show what the checkpoint expects.
std::string CheckpointDifference(const std::vector<ConsoleCell>& frame, const Widget& ballArea,
                                 const SoakPlan& plan, const SoakCheckpoint& checkpoint) {
  std::ostringstream difference;
  for (int32_t s = 0; s < kSoakSliderCount; ++s) {
    const SoakSlider& slider = plan.sliders[s];
    const SliderPlace& place = slider.place;
    const int32_t handle = checkpoint.handleColumns[s];
    const std::string caption =
        std::string(slider.label) + ": " + std::to_string(SliderValueAt(slider, handle));
    const std::string shownCaption =
        Text(frame, plan.layout, place.column, place.captionRow, caption.size() + 1);
    if (shownCaption.compare(0, caption.size(), caption) != 0 ||
        std::isdigit(static_cast<unsigned char>(shownCaption.back()))) {
      difference << "caption \"" << shownCaption << "\", wanted \"" << caption << "\"; ";
    }
    const std::string track = TrackWith(place, handle);
    const std::string shownTrack =
        Text(frame, plan.layout, place.column, place.TrackRow(), track.size());
    if (shownTrack != track) {
      difference << slider.label << " track " << shownTrack << ", wanted " << track << "; ";
    }
  }
  // The ball's drag area is centred on the ball's cell.
  const int32_t reach = plan.layout.ballAreaSize / 2;
  if (ballArea.X() != checkpoint.ballColumn - reach || ballArea.Y() != checkpoint.ballRow - reach) {
    difference << "the ball's area is at (" << ballArea.X() << ", " << ballArea.Y() << "), wanted ("
               << checkpoint.ballColumn - reach << ", " << checkpoint.ballRow - reach << ")";
  }
  return difference.str();
}

}  // namespace

TEST(SoakTest, EveryPassKeepsCountingDraggingAndWithinItsGridAndMemory) {
  const int64_t passes = SoakPasses();
  ASSERT_GT(passes, 0) << "TERMFLAG_SOAK_PASSES must be a number of passes above " << kWarmUpPasses;
  SoakPlan plan = BuildSoakPlan(passes, kSeed);
  GridGuard guard;
  ReplaySession session(std::move(plan.script), kReferenceGrid, &guard);

  size_t checkpoint = 0;
  size_t warmHeap = 0;
  size_t largestHeap = 0;
  for (int64_t pass = 0; pass < passes; ++pass) {
    try {
      session.RunPass();
    } catch (const TermflagError& error) {
      FAIL() << "pass " << pass << " threw \"" << error.what() << "\"";
    } catch (...) {
      FAIL() << "pass " << pass << " threw";
    }
    ASSERT_TRUE(guard.Intact()) << "pass " << pass << " wrote outside the grid";
    const std::string counter = CounterDifference(session.frame, plan.layout, pass);
    ASSERT_EQ(counter, "") << "pass " << pass;
    if (checkpoint < plan.checkpoints.size() && plan.checkpoints[checkpoint].pass == pass) {
      const std::string difference = CheckpointDifference(
          session.frame, session.app.Panel().BallArea(), plan, plan.checkpoints[checkpoint]);
      ASSERT_EQ(difference, "") << "pass " << pass;
      ++checkpoint;
    }
    if (session.passesRun % kHeapSampleInterval == 0 && session.passesRun >= kWarmUpPasses) {
      const size_t heap = LiveHeapBytes();
      if (session.passesRun == kWarmUpPasses) {
        warmHeap = heap;
      }
      largestHeap = std::max(largestHeap, heap);
      ASSERT_LE(heap, warmHeap + kHeapSlack)
          << "the heap grew from " << warmHeap << " bytes at pass " << kWarmUpPasses << " to "
          << heap << " at pass " << session.passesRun;
    }
  }
  EXPECT_EQ(checkpoint, plan.checkpoints.size());
  std::printf("soak: %lld passes, %zu checkpoints, heap %zu bytes after pass %lld, at most %zu\n",
              static_cast<long long>(passes), plan.checkpoints.size(), warmHeap,
              static_cast<long long>(kWarmUpPasses), largestHeap);
}

// The soak proves only what its script exercises: the default run already takes every slider to
// every handle column, the ball beyond each edge of the 16-bit range, and floods in every pass
// kind.
TEST(SoakPlanTest, TheDefaultRunCoversEverySliderPositionFarOffTheGridAndFloods) {
  const SoakPlan plan = BuildSoakPlan(kDefaultPasses, kSeed);
  std::set<std::pair<int32_t, int32_t>> handlesSeen;
  for (const SoakCheckpoint& checkpoint : plan.checkpoints) {
    for (int32_t s = 0; s < kSoakSliderCount; ++s) {
      handlesSeen.insert({s, checkpoint.handleColumns[s]});
    }
  }
  const SliderPlace& place = plan.sliders[kWindSlider].place;
  EXPECT_EQ(handlesSeen.size(),
            static_cast<size_t>(kSoakSliderCount) *
                static_cast<size_t>(place.HandleLast() - place.HandleFirst() + 1));

  std::set<int16_t> farColumns;
  std::set<int16_t> farRows;
  int64_t floods = 0;
  int64_t recordsInPass = 0;
  for (size_t i = 0; i < plan.script.records.size(); ++i) {
    const ScriptedRecord& scripted = plan.script.records[i];
    recordsInPass =
        i > 0 && plan.script.records[i - 1].pass == scripted.pass ? recordsInPass + 1 : 1;
    floods += recordsInPass == 1000;
    if (scripted.record.kind == ConsoleEvent::Kind::kMouse) {
      for (int16_t end : {int16_t{-32768}, int16_t{32767}}) {
        if (scripted.record.x == end) {
          farColumns.insert(end);
        }
        if (scripted.record.y == end) {
          farRows.insert(end);
        }
      }
    }
  }
  EXPECT_EQ(farColumns.size(), 2u);
  EXPECT_EQ(farRows.size(), 2u);
  EXPECT_GE(floods, 20);
}

// The script the sanitizer run hands to termflag-replay reads back as the same records.
TEST(SoakPlanTest, ItsScriptReadsBackAsTheSameRecords) {
  const SoakPlan plan = BuildSoakPlan(2000, kSeed);
  std::stringstream text;
  WriteReplayScript(text, plan.script);
  ReplayScript read;
  std::string error;
  ASSERT_TRUE(ParseReplayScript(text, read, error)) << error;
  ASSERT_EQ(read.records.size(), plan.script.records.size());
  for (size_t i = 0; i < read.records.size(); ++i) {
    const ConsoleEvent& a = read.records[i].record;
    const ConsoleEvent& b = plan.script.records[i].record;
    ASSERT_EQ(read.records[i].pass, plan.script.records[i].pass) << i;
    ASSERT_EQ(a.kind, b.kind) << i;
    ASSERT_EQ(a.key, b.key) << i;
    ASSERT_EQ(a.x, b.x) << i;
    ASSERT_EQ(a.y, b.y) << i;
    ASSERT_EQ(a.buttons, b.buttons) << i;
  }
}

}  // namespace termflag
