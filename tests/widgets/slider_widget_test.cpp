#include "widgets/slider_widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "console/console_event.h"
#include "console/console_screen.h"
#include "console/memory_console_device.h"
#include "widgets/widget_list.h"

static constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
static constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

static std::string RowText(const ConsoleScreen& screen, int32_t row, int32_t from, int32_t count) {
  std::string text;
  for (int32_t x = from; x < from + count; ++x) {
    text += screen.CellAt(x, row).asciiChar;
  }
  return text;
}

static ConsoleEvent LeftButton(int16_t x, int16_t y, bool held) {
  return MouseEvent(x, y, held ? kLeftButton : 0u);
}

static void Dispatch(WidgetList& list, std::initializer_list<ConsoleEvent> events) {
  for (const ConsoleEvent& event : events) {
    list.Dispatch(event);
  }
}

TEST(SliderWidget, StartsWithTheHandleInTheMiddle) {
  const SliderWidget slider(2, 56, 22, 2, "Wind", 0, 100);
  EXPECT_EQ(slider.handleX, 13);
  EXPECT_EQ(slider.label, "Wind");
}

TEST(SliderWidget, ReadsTheTruncatedInterpolationAlongTheTrack) {
  SliderWidget slider(2, 56, 22, 2, "Wind", 0, 100);
  std::vector<int32_t> values;
  for (slider.handleX = 3; slider.handleX <= 22; ++slider.handleX) {
    values.push_back(slider.Value());
  }
  EXPECT_EQ(values, (std::vector<int32_t>{0,  5,  10, 15, 21, 26, 31, 36, 42, 47,
                                          52, 57, 63, 68, 73, 78, 84, 89, 94, 100}));
}

TEST(SliderWidget, AZeroToTwentySliderNeverShowsNineteen) {
  SliderWidget slider(2, 44, 22, 2, "Turbulence", 0, 20);
  std::set<int32_t> shown;
  for (slider.handleX = 3; slider.handleX <= 22; ++slider.handleX) {
    shown.insert(slider.Value());
  }
  std::set<int32_t> expected;
  for (int32_t v = 0; v <= 18; ++v) {
    expected.insert(v);
  }
  expected.insert(20);
  EXPECT_EQ(shown, expected);
}

TEST(SliderWidget, SetValuePlacesTheHandleForTheClampedValue) {
  const struct {
    int32_t minValue;
    int32_t maxValue;
    int32_t set;
    int32_t handleX;
    int32_t value;
  } cases[] = {
      // The control panel's starting values.
      {0, 100, 30, 8, 26},
      {0, 2000, 800, 10, 736},
      {5, 200, 150, 17, 148},
      {0, 100, 15, 5, 10},
      {0, 20, 8, 10, 7},
      // The ends, and values beyond them.
      {0, 100, 0, 3, 0},
      {0, 100, 100, 22, 100},
      {0, 100, -1, 3, 0},
      {0, 100, kMin, 3, 0},
      {0, 100, 101, 22, 100},
      {0, 100, kMax, 22, 100},
      // Truncation is toward zero, also below zero.
      {-50, 50, 0, 12, -2},
      // A falling range.
      {100, 0, 30, 16, 31},
      // The widest range: the integer differences do not fit 32 bits.
      {kMin, kMax, kMin, 3, kMin},
      {kMin, kMax, kMax, 22, kMax},
      {kMin, kMax, 0, 12, -113025455},
  };
  for (const auto& c : cases) {
    SliderWidget slider(2, 56, 22, 2, "S", c.minValue, c.maxValue);
    slider.SetValue(c.set);
    EXPECT_EQ(slider.handleX, c.handleX) << c.minValue << " to " << c.maxValue << ", " << c.set;
    EXPECT_EQ(slider.Value(), c.value) << c.minValue << " to " << c.maxValue << ", " << c.set;
  }
}

TEST(SliderWidget, OnDragPutsTheHandleAtThePreviousPointerColumnWithinTheTrack) {
  const struct {
    int32_t lastX;
    int32_t handleX;
  } cases[] = {{10, 10}, {3, 3}, {2, 3}, {-100, 3}, {kMin, 3}, {22, 22}, {23, 22}, {kMax, 22}};
  for (const auto& c : cases) {
    SliderWidget slider(2, 56, 22, 2, "Wind", 0, 100);
    slider.lastX = c.lastX;
    slider.OnDrag(99, -7);
    EXPECT_EQ(slider.handleX, c.handleX) << "lastX " << c.lastX;
  }
}

TEST(SliderWidget, TheHandleJumpsToThePressAndThenTrailsThePointerByOneEvent) {
  WidgetList list;
  SliderWidget slider(2, 56, 22, 2, "Wind", 0, 100);
  slider.SetValue(30);
  list.AddWidget(slider);

  Dispatch(list, {LeftButton(10, 57, true)});
  EXPECT_EQ(slider.handleX, 10);

  Dispatch(list, {LeftButton(11, 57, true), LeftButton(12, 57, true), LeftButton(13, 57, true),
                  LeftButton(20, 40, false)});
  EXPECT_EQ(slider.handleX, 12);
}

TEST(SliderWidget, DraggingPastTheRightEndShowsExactlyTheMaximum) {
  WidgetList list;
  SliderWidget slider(2, 56, 22, 2, "Wind", 0, 100);
  slider.SetValue(30);
  list.AddWidget(slider);
  Dispatch(list, {LeftButton(10, 57, true), LeftButton(40, 57, true), LeftButton(80, 30, true),
                  LeftButton(80, 30, false)});
  EXPECT_EQ(slider.handleX, 22);
  EXPECT_EQ(slider.Value(), 100);

  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  screen.Clear(' ', 15);
  list.DrawWidgets(screen);
  EXPECT_EQ(RowText(screen, 57, 2, 22), "[===================H]");
  EXPECT_EQ(RowText(screen, 56, 2, 10), "Wind: 100 ");
}

TEST(SliderWidget, DrawsTheCaptionAndTheTrack) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  screen.Clear('.', 0);
  SliderWidget slider(2, 56, 22, 2, "Wind", 0, 100);
  slider.SetValue(30);

  slider.Draw(screen);

  EXPECT_STREQ(slider.captionText, "Wind: 26");
  EXPECT_EQ(RowText(screen, 56, 0, 12), "..Wind: 26..");
  EXPECT_EQ(RowText(screen, 57, 0, 26), "..[=====H==============]..");
  EXPECT_EQ(RowText(screen, 58, 0, 26), std::string(26, '.'));
  for (int32_t x = 2; x < 10; ++x) {
    EXPECT_EQ(screen.CellAt(x, 56).attributes, 15);
  }
  for (int32_t x = 2; x < 24; ++x) {
    EXPECT_EQ(screen.CellAt(x, 57).attributes, 7);
  }
  // The caption is where the cursor is left when the grid is shown.
  screen.Present();
  EXPECT_EQ(device.cursorX, 2);
  EXPECT_EQ(device.cursorY, 56);
}

TEST(SliderWidget, ANegativeValueIsCaptionedWithItsSign) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  SliderWidget slider(2, 56, 22, 2, "Offset", -50, 50);
  slider.SetValue(0);
  slider.Draw(screen);
  EXPECT_STREQ(slider.captionText, "Offset: -2");
}

TEST(SliderWidget, ACaptionLongerThan255CharactersIsCut) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  screen.Clear('.', 0);
  const std::string label(300, 'w');
  SliderWidget slider(0, 10, 22, 2, label.c_str(), 0, 100);
  slider.Draw(screen);
  EXPECT_EQ(std::strlen(slider.captionText), 255u);
  EXPECT_EQ(std::string(slider.captionText), std::string(255, 'w'));
  // Running on into the next rows, as all text does; the track then overwrites row 11.
  EXPECT_EQ(RowText(screen, 12, 0, 56), std::string(55, 'w') + ".");
}

TEST(SliderWidget, PositionsAndRangesAtThe32BitEdgesStayInRange) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  screen.Clear('.', 0);

  SliderWidget edge(kMax - 1, kMax, 22, 2, "Edge", 0, 100);
  EXPECT_EQ(edge.handleX, kMax);
  edge.lastX = kMax;
  edge.OnDrag(0, 0);
  EXPECT_EQ(edge.handleX, kMax);
  edge.SetValue(100);
  EXPECT_EQ(edge.handleX, kMax);
  edge.Draw(screen);
  EXPECT_EQ(RowText(screen, 0, 0, 100), std::string(100, '.'));

  // A handle put off the track by hand reads a value beyond the range, saturated.
  SliderWidget wide(0, 0, 22, 2, "Wide", kMin, kMax);
  wide.handleX = 1000;
  EXPECT_EQ(wide.Value(), kMax);
  wide.handleX = -1000;
  EXPECT_EQ(wide.Value(), kMin);

  // Outside the preconditions, a track without steps or an empty range still gives numbers.
  SliderWidget narrow(0, 0, 3, 2, "Narrow", 0, 10);
  narrow.SetValue(5);
  EXPECT_EQ(narrow.handleX, 1);
  EXPECT_EQ(narrow.Value(), 0);
  SliderWidget empty(0, 0, 22, 2, "Empty", 7, 7);
  empty.SetValue(7);
  EXPECT_EQ(empty.handleX, 1);
  EXPECT_EQ(empty.Value(), 7);
}
