#include "console/frame_pause.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace termflag {

namespace {

// A pause that only sleeps for a time, as the Windows console's does.
class SleepingPause : public FramePause {
 public:
  void Wait(int32_t milliseconds) override { waits.push_back(milliseconds); }
  std::vector<int32_t> waits;
};

}  // namespace

// A pause that cannot tell of a console's changes waits out what remains, rounded up to whole
// milliseconds so that it never ends early, and nothing for an end that has passed.
TEST(FramePauseTest, WaitsThroughWhatRemainsOfTheTime) {
  SleepingPause pause;
  EXPECT_TRUE(pause.WaitUntil(FramePause::Clock::now() + std::chrono::seconds(10)));
  ASSERT_EQ(pause.waits.size(), 1u);
  EXPECT_LE(pause.waits[0], 10000);
  EXPECT_GT(pause.waits[0], 0);
  EXPECT_TRUE(pause.WaitUntil(FramePause::Clock::now() - std::chrono::milliseconds(1)));
  EXPECT_EQ(pause.waits.size(), 1u);
}

}  // namespace termflag
