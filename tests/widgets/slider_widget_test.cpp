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

namespace termflag {

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The handle follows a press at once: a press and a release on one column put it there.
void PlaceHandle(SliderWidget& slider, int32_t column) {
  slider.BeginDrag(column, slider.Y() + 1);
  slider.TrackMouse(column, slider.Y() + 1);
  slider.EndDrag(column, slider.Y() + 1);
}

// The values a slider shows with its handle on each of its track's columns in turn.
std::vector<int32_t> ValuesAlongTheTrack(SliderWidget& slider) {
  std::vector<int32_t> values;
  for (int32_t column = slider.X() + 1; column <= slider.X() + slider.Width() - 2; ++column) {
    PlaceHandle(slider, column);
    values.push_back(slider.Value());
  }
  return values;
}

ConsoleEvent LeftButton(int16_t x, int16_t y, bool held) {
  return MouseEvent(x, y, held ? kLeftButton : 0u);
}

// A 0 to 100 slider of width 22 at column 2, row 56, in a widget list and over a grid of dots.
class SliderTest : public ::testing::Test {
 protected:
  static constexpr int32_t kLeft = 2;
  static constexpr int32_t kRow = 56;
  static constexpr int16_t kTrackRow = kRow + 1;

  SliderTest() {
    screen.Clear('.', 0);
    list.AddWidget(slider);
  }

  void Dispatch(std::initializer_list<ConsoleEvent> events) {
    for (const ConsoleEvent& event : events) {
      list.Dispatch(event);
    }
  }
  std::string RowText(int32_t row, int32_t from, int32_t count) const {
    std::string text;
    for (int32_t x = from; x < from + count; ++x) {
      text += screen.CellAt(x, row).asciiChar;
    }
    return text;
  }

  MemoryConsoleDevice device;
  ConsoleScreen screen{device, 100, 60};
  WidgetList list;
  SliderWidget slider{kLeft, kRow, 22, 2, "Wind", 0, 100};
};

}  // namespace

TEST_F(SliderTest, StartsWithTheHandleInTheMiddle) {
  EXPECT_EQ(slider.HandleX(), 13);
  EXPECT_EQ(slider.Label(), "Wind");
}

TEST_F(SliderTest, ReadsTheTruncatedInterpolationAlongTheTrack) {
  EXPECT_EQ(ValuesAlongTheTrack(slider),
            (std::vector<int32_t>{0,  5,  10, 15, 21, 26, 31, 36, 42, 47,
                                  52, 57, 63, 68, 73, 78, 84, 89, 94, 100}));
}

TEST(SliderWidget, AZeroToTwentySliderNeverShowsNineteen) {
  SliderWidget slider(2, 44, 22, 2, "Turbulence", 0, 20);
  const std::vector<int32_t> values = ValuesAlongTheTrack(slider);
  std::set<int32_t> expected;
  for (int32_t v = 0; v <= 18; ++v) {
    expected.insert(v);
  }
  expected.insert(20);
  EXPECT_EQ(std::set<int32_t>(values.begin(), values.end()), expected);
}

TEST(SliderWidget, SetValuePlacesTheHandleForTheClampedValue) {
  const struct {
    int32_t minValue;
    int32_t maxValue;
    int32_t set;
    int32_t handleX;
    int32_t value;
  } cases[] = {
      // Truncation can leave the value below the one set.
      {0, 100, 30, 8, 26},
      {0, 2000, 800, 10, 736},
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
    EXPECT_EQ(slider.HandleX(), c.handleX) << c.minValue << " to " << c.maxValue << ", " << c.set;
    EXPECT_EQ(slider.Value(), c.value) << c.minValue << " to " << c.maxValue << ", " << c.set;
  }
}

TEST_F(SliderTest, OnDragPutsTheHandleAtThePreviousPointerColumnWithinTheTrack) {
  const struct {
    int32_t lastX;
    int32_t handleX;
  } cases[] = {{10, 10}, {3, 3}, {2, 3}, {-100, 3}, {kMin, 3}, {22, 22}, {23, 22}, {kMax, 22}};
  for (const auto& c : cases) {
    slider.BeginDrag(c.lastX, kTrackRow);
    slider.OnDrag(99, -7);
    EXPECT_EQ(slider.HandleX(), c.handleX) << "lastX " << c.lastX;
  }
}

// The keys' steps: a cell at a time, held to the track however far they go.
TEST_F(SliderTest, MoveHandleByStepsAlongTheTrackAndStopsAtItsEnds) {
  const struct {
    int32_t from;
    int32_t cells;
    int32_t handleX;
  } cases[] = {{10, 1, 11}, {10, -1, 9}, {3, -1, 3},     {22, 1, 22},
               {21, 5, 22},  {4, -5, 3},  {13, kMax, 22}, {13, kMin, 3}};
  for (const auto& c : cases) {
    PlaceHandle(slider, c.from);
    slider.MoveHandleBy(c.cells);
    EXPECT_EQ(slider.HandleX(), c.handleX) << "from " << c.from << " by " << c.cells;
  }
}

// Only the caption shows the focus, in reverse video; the track is drawn as ever.
TEST_F(SliderTest, AFocusedSliderDrawsItsCaptionReversed) {
  slider.SetValue(30);
  for (const bool focused : {true, false}) {
    slider.SetFocused(focused);
    slider.Draw(screen);
    EXPECT_EQ(slider.Focused(), focused);
    for (int32_t x = 2; x < 10; ++x) {
      EXPECT_EQ(screen.CellAt(x, kRow).attributes, focused ? 0xF0 : 15) << x;
    }
    for (int32_t x = 2; x < 24; ++x) {
      EXPECT_EQ(screen.CellAt(x, kTrackRow).attributes, 7) << x;
    }
    EXPECT_EQ(RowText(kRow, 0, 12), "..Wind: 26..");
  }
}

TEST_F(SliderTest, TheHandleJumpsToThePressAndThenTrailsThePointerByOneEvent) {
  slider.SetValue(30);
  Dispatch({LeftButton(10, kTrackRow, true)});
  EXPECT_EQ(slider.HandleX(), 10);

  Dispatch({LeftButton(11, kTrackRow, true), LeftButton(12, kTrackRow, true),
            LeftButton(13, kTrackRow, true), LeftButton(20, 40, false)});
  EXPECT_EQ(slider.HandleX(), 12);
}

TEST_F(SliderTest, DraggingPastTheRightEndShowsExactlyTheMaximum) {
  slider.SetValue(30);
  Dispatch({LeftButton(10, kTrackRow, true), LeftButton(40, kTrackRow, true),
            LeftButton(80, 30, true), LeftButton(80, 30, false)});
  EXPECT_EQ(slider.HandleX(), 22);
  EXPECT_EQ(slider.Value(), 100);

  list.DrawWidgets(screen);
  EXPECT_EQ(RowText(kTrackRow, 2, 22), "[===================H]");
  EXPECT_EQ(RowText(kRow, 2, 10), "Wind: 100.");
}

TEST_F(SliderTest, DrawsTheCaptionAndTheTrack) {
  slider.SetValue(30);
  slider.Draw(screen);

  EXPECT_STREQ(slider.Caption(), "Wind: 26");
  EXPECT_EQ(RowText(kRow, 0, 12), "..Wind: 26..");
  EXPECT_EQ(RowText(kTrackRow, 0, 26), "..[=====H==============]..");
  EXPECT_EQ(RowText(kTrackRow + 1, 0, 26), std::string(26, '.'));
  for (int32_t x = 2; x < 10; ++x) {
    EXPECT_EQ(screen.CellAt(x, kRow).attributes, 15);
  }
  for (int32_t x = 2; x < 24; ++x) {
    EXPECT_EQ(screen.CellAt(x, kTrackRow).attributes, 7);
  }
  // The caption is where the cursor is left when the grid is shown.
  screen.Present();
  EXPECT_EQ(device.cursorX, 2);
  EXPECT_EQ(device.cursorY, kRow);
}

TEST_F(SliderTest, ANegativeValueIsCaptionedWithItsSign) {
  SliderWidget offset(2, 56, 22, 2, "Offset", -50, 50);
  offset.SetValue(0);
  offset.Draw(screen);
  EXPECT_STREQ(offset.Caption(), "Offset: -2");
}

TEST_F(SliderTest, ACaptionLongerThan255CharactersIsCut) {
  const std::string label(300, 'w');
  SliderWidget longCaption(0, 10, 22, 2, label.c_str(), 0, 100);
  longCaption.Draw(screen);
  EXPECT_EQ(std::strlen(longCaption.Caption()), 255u);
  EXPECT_EQ(std::string(longCaption.Caption()), std::string(255, 'w'));
  // Running on into the next rows, as all text does; the track then overwrites row 11.
  EXPECT_EQ(RowText(12, 0, 56), std::string(55, 'w') + ".");
}

TEST_F(SliderTest, PositionsAndRangesAtThe32BitEdgesStayInRange) {
  SliderWidget edge(kMax - 1, kMax, 22, 2, "Edge", 0, 100);
  EXPECT_EQ(edge.HandleX(), kMax);
  edge.BeginDrag(kMax, kMax);
  edge.OnDrag(0, 0);
  EXPECT_EQ(edge.HandleX(), kMax);
  edge.SetValue(100);
  EXPECT_EQ(edge.HandleX(), kMax);
  edge.Draw(screen);
  EXPECT_EQ(RowText(0, 0, 100), std::string(100, '.'));

  // Outside the preconditions, a track without steps or an empty range still gives numbers.
  SliderWidget narrow(0, 0, 3, 2, "Narrow", 0, 10);
  narrow.SetValue(5);
  EXPECT_EQ(narrow.HandleX(), 1);
  EXPECT_EQ(narrow.Value(), 0);
  SliderWidget empty(0, 0, 22, 2, "Empty", 7, 7);
  empty.SetValue(7);
  EXPECT_EQ(empty.HandleX(), 1);
  EXPECT_EQ(empty.Value(), 7);
}

}  // namespace termflag
