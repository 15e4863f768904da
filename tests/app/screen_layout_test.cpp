#include "app/screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace termflag {

namespace {

// A rectangle of cells, its right and bottom edges inside.
struct Box {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

bool Meet(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Inside(const Box& box, const ScreenLayout& layout) {
  return box.left >= 0 && box.top >= 0 && box.right < layout.width && box.bottom < layout.height;
}

// What answers a press on the slider (caption, track and the row below), and what it draws.
Box SliderHit(const SliderPlace& place) {
  return {place.column, place.captionRow, place.column + kSliderWidth,
          place.captionRow + kSliderHeight};
}

// The counter with room for seven digits.
Box Counter(const ScreenLayout& layout) {
  return {layout.counterColumn, layout.counterRow, layout.counterColumn + 13, layout.counterRow};
}

Box Text(const OverlayText& text) {
  return {text.column, text.row, text.column + static_cast<int32_t>(std::strlen(text.text)) - 1,
          text.row};
}

// The scene's reach while it is played with, in cells: the flag from just over the pole's top
// down to the ball's upper half and out 30 units left of the pole, and the ball, 10 units about
// its start.
Box FlagReach(const ScreenLayout& layout) {
  const SceneView& v = layout.scene;
  return {static_cast<int32_t>(v.centreColumn - 30 * v.scale),
          static_cast<int32_t>(v.centreRow - 18 * v.scale), v.centreColumn,
          static_cast<int32_t>(v.centreRow + 12 * v.scale)};
}
Box BallReach(const ScreenLayout& layout) {
  const SceneView& v = layout.scene;
  return {static_cast<int32_t>(v.centreColumn - 10 * v.scale),
          static_cast<int32_t>(v.centreRow + 3 * v.scale),
          static_cast<int32_t>(v.centreColumn + 10 * v.scale),
          static_cast<int32_t>(v.centreRow + 23 * v.scale)};
}

// Empty when the layout holds together: every widget and text inside the grid and clear of every
// other, the texts above the scene, the scene inside the grid and clear of the sliders; otherwise
// what does not.
std::string Fault(const ScreenLayout& layout) {
  std::vector<std::pair<std::string, Box>> widgets;
  for (int32_t i = 0; i < kSliderCount; ++i) {
    widgets.push_back({kSliderDefinitions[i].caption, SliderHit(layout.sliders[i])});
  }
  widgets.push_back({"the counter", Counter(layout)});
  widgets.push_back({"the paused mark", Text(layout.pausedMark)});
  for (int32_t i = 0; i < layout.textCount; ++i) {
    widgets.push_back({layout.texts[i].text, Text(layout.texts[i])});
  }
  for (size_t i = 0; i < widgets.size(); ++i) {
    if (!Inside(widgets[i].second, layout)) {
      return widgets[i].first + " leaves the grid";
    }
    for (size_t j = 0; j < i; ++j) {
      if (Meet(widgets[i].second, widgets[j].second)) {
        return widgets[i].first + " meets " + widgets[j].first;
      }
    }
  }
  const Box flag = FlagReach(layout);
  const Box ball = BallReach(layout);
  for (const Box& scene : {flag, ball}) {
    if (!Inside(scene, layout)) {
      return "the scene leaves the grid";
    }
    for (size_t i = 0; i < widgets.size(); ++i) {
      if (Meet(scene, widgets[i].second)) {
        return "the scene meets " + widgets[i].first;
      }
    }
  }
  // The help is drawn over everything, but inside the grid, and clear of the sliders.
  const HelpPlace& help = layout.help;
  const Box helpBox{help.column, help.row, help.column + help.text->width - 1,
                    help.row + help.text->height - 1};
  if (!Inside(helpBox, layout)) {
    return "the help leaves the grid";
  }
  for (int32_t i = 0; i < kSliderCount; ++i) {
    if (Meet(helpBox, widgets[i].second)) {
      return "the help meets " + widgets[i].first;
    }
  }
  const Box start{layout.ballStartColumn, layout.ballStartRow, layout.ballStartColumn,
                  layout.ballStartRow};
  if (!Meet(start, ball)) {
    return "the ball starts outside its reach";
  }
  return "";
}

}  // namespace

// The grid the scene was drawn for keeps every place it had.
TEST(ScreenLayoutTest, The100By60GridKeepsItsPlacesAndScale1) {
  const ScreenLayout layout = ScreenLayoutFor(100, 60);
  EXPECT_EQ(layout.width, 100);
  EXPECT_EQ(layout.height, 60);
  EXPECT_EQ(layout.scene.centreColumn, 50);
  EXPECT_EQ(layout.scene.centreRow, 30);
  EXPECT_EQ(layout.scene.scale, 1.0);
  const int32_t rows[kSliderCount] = {56, 53, 50, 47, 44};
  for (int32_t i = 0; i < kSliderCount; ++i) {
    EXPECT_EQ(layout.sliders[i].column, 2);
    EXPECT_EQ(layout.sliders[i].captionRow, rows[i]);
  }
  EXPECT_EQ(layout.sliders[kWindSlider].HandleFirst(), 3);
  EXPECT_EQ(layout.sliders[kWindSlider].HandleLast(), 22);
  EXPECT_EQ(layout.counterColumn, 86);
  EXPECT_EQ(layout.counterRow, 57);
  ASSERT_EQ(layout.textCount, 5);
  EXPECT_EQ(layout.texts[4].row, 6);
  EXPECT_EQ(layout.ballAreaSize, 12);
  EXPECT_EQ(layout.ballStartColumn, 50);
  EXPECT_EQ(layout.ballStartRow, 43);
}

// Every grid from the smallest up to 400 x 150, and larger ones more sparsely: nothing leaves the
// grid or meets anything else, and the scene stays clear of the texts and the sliders.
TEST(ScreenLayoutTest, EveryGridHoldsTogether) {
  for (int32_t width = 80; width <= 1000; width += width < 400 ? 1 : 37) {
    for (int32_t height = 24; height <= 400; height += height < 150 ? 1 : 29) {
      const std::string fault = Fault(ScreenLayoutFor(width, height));
      ASSERT_EQ(fault, "") << width << " x " << height;
    }
  }
}

// Smaller where the window is short or narrow, larger where it is larger both ways, never
// smaller for more room.
TEST(ScreenLayoutTest, TheScaleGrowsWithTheRoom) {
  EXPECT_LT(ScreenLayoutFor(100, 59).scene.scale, 1.0);
  EXPECT_LT(ScreenLayoutFor(99, 60).scene.scale, 1.0);
  EXPECT_EQ(ScreenLayoutFor(400, 60).scene.scale, 1.0);
  EXPECT_GT(ScreenLayoutFor(101, 61).scene.scale, 1.0);
  EXPECT_EQ(ScreenLayoutFor(80, 24).scene.scale, 0.4);
  EXPECT_EQ(ScreenLayoutFor(300, 90).scene.scale, 1.5);
  for (int32_t width = 80; width <= 400; width += 3) {
    for (int32_t height = 24; height <= 150; height += 2) {
      const double scale = ScreenLayoutFor(width, height).scene.scale;
      ASSERT_LE(scale, ScreenLayoutFor(width + 1, height).scene.scale) << width << " x " << height;
      ASSERT_LE(scale, ScreenLayoutFor(width, height + 1).scene.scale) << width << " x " << height;
    }
  }
}

// The help in full where there is room for it beside the sliders, else in short.
TEST(ScreenLayoutTest, TheHelpIsInFullWhereItHasRoom) {
  EXPECT_EQ(ScreenLayoutFor(80, 24).help.text, &kShortHelp);
  EXPECT_EQ(ScreenLayoutFor(97, 60).help.text, &kShortHelp);
  EXPECT_EQ(ScreenLayoutFor(100, 60).help.text, &kFullHelp);
  EXPECT_EQ(ScreenLayoutFor(120, 30).help.text, &kFullHelp);
  EXPECT_EQ(ScreenLayoutFor(1000, 400).help.text, &kFullHelp);
}

// Short rows take the short texts; a console outside the bounds gets the nearest grid.
TEST(ScreenLayoutTest, ShortGridsShortenTheTextsAndTheGridKeepsItsBounds) {
  EXPECT_EQ(ScreenLayoutFor(80, 24).textCount, 2);
  EXPECT_EQ(ScreenLayoutFor(190, 39).textCount, 2);
  EXPECT_EQ(ScreenLayoutFor(190, 40).textCount, 5);
  const struct {
    int32_t width;
    int32_t height;
    int32_t gridWidth;
    int32_t gridHeight;
  } cases[] = {{1, 1, 80, 24}, {79, 500, 80, 400}, {0, -5, 80, 24}, {65535, 30, 1000, 30}};
  for (const auto& c : cases) {
    const ScreenLayout layout = ScreenLayoutFor(c.width, c.height);
    EXPECT_EQ(layout.width, c.gridWidth) << c.width << " x " << c.height;
    EXPECT_EQ(layout.height, c.gridHeight) << c.width << " x " << c.height;
  }
}

}  // namespace termflag
