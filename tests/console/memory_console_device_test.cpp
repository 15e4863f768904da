#include "console/memory_console_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(MemoryConsoleDevice, ServesQueuedInputOldestFirstThenNonMouseRecords) {
  MemoryConsoleDevice device;
  device.input = {ConsoleInputRecord{kMouseEventType, 1, 2, kLeftButtonPressed},
                  ConsoleInputRecord{kMouseEventType, 3, 4, 0}};
  EXPECT_EQ(device.WaitingInputCount(), 2u);
  EXPECT_EQ(device.ReadInput().mouseX, 1);
  EXPECT_EQ(device.ReadInput().mouseX, 3);
  EXPECT_EQ(device.WaitingInputCount(), 0u);
  EXPECT_NE(device.ReadInput().eventType, kMouseEventType);
  EXPECT_EQ(device.readInputCalls, 3);
}

TEST(MemoryConsoleDevice, KeepsACopyOfEachWriteAndReportsItToTheObserver) {
  MemoryConsoleDevice device;
  std::vector<char> observed;
  device.onWrite = [&observed](const ConsoleCell* cells, int32_t width, int32_t height) {
    observed.push_back(cells[width * height - 1].asciiChar);
  };
  std::vector<ConsoleCell> grid(6, ConsoleCell{'a', 0, 7});

  device.WriteCells(grid.data(), 3, 2);
  grid[5].asciiChar = 'b';
  device.recordWrites = false;
  device.WriteCells(grid.data(), 3, 2);

  ASSERT_EQ(device.writes.size(), 1u);
  ASSERT_EQ(device.writes[0].size(), 6u);
  EXPECT_EQ(device.writes[0][5].asciiChar, 'a');
  EXPECT_EQ(device.writes[0][5].attributes, 7);
  EXPECT_EQ(observed, (std::vector<char>{'a', 'b'}));
  EXPECT_EQ(device.writeCellsCalls, 2);
}
