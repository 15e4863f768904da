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

constexpr int32_t kGridWidth = kScreenWidth;
constexpr int32_t kCounterColumn = 86;
constexpr int32_t kCounterRow = 57;
// The ball's drag area is centred on the ball's cell.
constexpr int32_t kBallReach = kBallAreaWidth / 2;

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

std::string Text(const std::vector<ConsoleCell>& frame, int32_t column, int32_t row,
                 size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) {
    text += frame[static_cast<size_t>(row) * kGridWidth + column + i].asciiChar;
  }
  return text;
}

// Empty if the frame shows pass's counter, else what it shows.
std::string CounterDifference(const std::vector<ConsoleCell>& frame, int64_t pass) {
  const std::string wanted = "Frame: " + std::to_string(pass);
  const std::string shown = Text(frame, kCounterColumn, kCounterRow, wanted.size() + 1);
  if (shown.compare(0, wanted.size(), wanted) == 0 &&
      !std::isdigit(static_cast<unsigned char>(shown.back()))) {
    return "";
  }
  return "the counter reads \"" + shown + "\", wanted \"" + wanted + "\"";
}

std::string TrackWith(int32_t handleColumn) {
  std::string track = "[" + std::string(kSliderHandleLast - kSliderHandleFirst + 1, '=') + "]";
  track[static_cast<size_t>(handleColumn - kSliderColumn)] = 'H';
  return track;
}

// Empty if the frame and the ball's drag area show what the checkpoint expects.
std::string CheckpointDifference(const std::vector<ConsoleCell>& frame, const Widget& ballArea,
                                 const SoakCheckpoint& checkpoint) {
  std::ostringstream difference;
  for (int32_t s = 0; s < kSoakSliderCount; ++s) {
    const SoakSlider& slider = kSoakSliders[s];
    const int32_t handle = checkpoint.handleColumns[s];
    const std::string caption =
        std::string(slider.label) + ": " + std::to_string(SliderValueAt(slider, handle));
    const std::string shownCaption = Text(frame, kSliderColumn, slider.row, caption.size() + 1);
    if (shownCaption.compare(0, caption.size(), caption) != 0 ||
        std::isdigit(static_cast<unsigned char>(shownCaption.back()))) {
      difference << "caption \"" << shownCaption << "\", wanted \"" << caption << "\"; ";
    }
    const std::string track = TrackWith(handle);
    const std::string shownTrack = Text(frame, kSliderColumn, slider.row + 1, track.size());
    if (shownTrack != track) {
      difference << slider.label << " track " << shownTrack << ", wanted " << track << "; ";
    }
  }
  if (ballArea.X() != checkpoint.ballColumn - kBallReach ||
      ballArea.Y() != checkpoint.ballRow - kBallReach) {
    difference << "the ball's area is at (" << ballArea.X() << ", " << ballArea.Y() << "), wanted ("
               << checkpoint.ballColumn - kBallReach << ", " << checkpoint.ballRow - kBallReach
               << ")";
  }
  return difference.str();
}

}  // namespace

TEST(SoakTest, EveryPassKeepsCountingDraggingAndWithinItsGridAndMemory) {
  const int64_t passes = SoakPasses();
  ASSERT_GT(passes, 0) << "TERMFLAG_SOAK_PASSES must be a number of passes above " << kWarmUpPasses;
  SoakPlan plan = BuildSoakPlan(passes, kSeed);
  ReplaySession session(std::move(plan.script));
  GridGuard guard(session.app.Screen());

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
    const std::string counter = CounterDifference(session.frame, pass);
    ASSERT_EQ(counter, "") << "pass " << pass;
    if (checkpoint < plan.checkpoints.size() && plan.checkpoints[checkpoint].pass == pass) {
      const std::string difference = CheckpointDifference(
          session.frame, session.app.Panel().BallArea(), plan.checkpoints[checkpoint]);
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
  EXPECT_EQ(handlesSeen.size(),
            static_cast<size_t>(kSoakSliderCount) *
                static_cast<size_t>(kSliderHandleLast - kSliderHandleFirst + 1));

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
