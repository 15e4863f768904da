/*
 * Checks the in-memory console that other tests rely on: input moves from its queue to the end of
 * the caller's list, and a presented grid goes to the observer and, while frames are kept, into a
 * copy.
 */
#include "console/memory_console_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace termflag {

TEST(MemoryConsoleDevice, HandsOverEveryQueuedEventOldestFirstAfterWhatTheCallerHolds) {
  MemoryConsoleDevice device;
  device.input = {MouseEvent(1, 2, kLeftButton), MouseEvent(3, 4, 0)};
  std::vector<ConsoleEvent> events{KeyEvent('k')};
  device.TakeInput(events);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].key.character, 'k');
  EXPECT_EQ(events[1].x, 1);
  EXPECT_EQ(events[2].x, 3);
  EXPECT_TRUE(device.input.empty());
  // An empty queue adds nothing, but the call still counts.
  device.TakeInput(events);
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(device.takeInputCalls, 2);
}

TEST(MemoryConsoleDevice, KeepsACopyOfEachGridAndReportsItToTheObserver) {
  MemoryConsoleDevice device;
  std::vector<char> observed;
  device.onPresent = [&observed](const GridView& grid) {
    // The last cell, index 3 * 2 - 1 = 5, is the one that changes between the two presentations.
    observed.push_back(grid.cells[grid.width * grid.height - 1].asciiChar);
  };
  std::vector<ConsoleCell> grid(6, ConsoleCell{'a', 0, 7});

  device.Present(GridView{grid.data(), 3, 2, 1, 1});
  grid[5].asciiChar = 'b';
  // This stops the copies alone: the observer, the call count and the cursor still follow the
  // second grid.
  device.keepFrames = false;
  device.Present(GridView{grid.data(), 3, 2, 2, 0});

  ASSERT_EQ(device.frames.size(), 1u);
  ASSERT_EQ(device.frames[0].size(), 6u);
  EXPECT_EQ(device.frames[0][5].asciiChar, 'a');
  EXPECT_EQ(device.frames[0][5].attributes, 7);
  EXPECT_EQ(observed, (std::vector<char>{'a', 'b'}));
  EXPECT_EQ(device.presentCalls, 2);
  EXPECT_EQ(device.cursorX, 2);
  EXPECT_EQ(device.cursorY, 0);
}

}  // namespace termflag
