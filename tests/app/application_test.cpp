#include "app/application.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/frame_loop.h"
#include "console/console_screen.h"
#include "console/memory_console_device.h"
#include "math3d/vector4.h"
#include "support/app_fixture.h"
#include "widgets/slider_widget.h"
#include "widgets/widget.h"

TEST(ApplicationTest, ConstructionOpensA100By60ScreenAndNothingElse) {
  MemoryConsoleDevice device;
  Application app(device);
  ASSERT_NE(app.screen, nullptr);
  EXPECT_EQ(app.screen->Width(), 100);
  EXPECT_EQ(app.screen->Height(), 60);
  EXPECT_EQ(device.openWidth, 100);
  EXPECT_EQ(device.openHeight, 60);
  EXPECT_EQ(app.rotateArea, nullptr);
  EXPECT_EQ(app.ballArea, nullptr);
  EXPECT_EQ(app.windSlider, nullptr);
  EXPECT_EQ(app.gravitySlider, nullptr);
  EXPECT_EQ(app.springSlider, nullptr);
  EXPECT_EQ(app.dragSlider, nullptr);
  EXPECT_EQ(app.turbulenceSlider, nullptr);
  EXPECT_FALSE(app.flag.has_value());
  // Destroying it with every other field still none releases only the screen (ASan would see
  // anything else).
}

TEST(ApplicationTest, CreateWidgetsRegistersTheSevenWidgetsInOrder) {
  MemoryConsoleDevice device;
  Application app(device);
  app.CreateWidgets();
  ASSERT_EQ(app.widgets.WidgetCount(), 7);
  Widget* const expected[] = {app.rotateArea,      app.ballArea,     app.windSlider,
                              app.gravitySlider,   app.springSlider, app.dragSlider,
                              app.turbulenceSlider};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(app.widgets.WidgetAtIndex(i), expected[i]) << "widget " << i;
  }
  EXPECT_EQ(app.rotateArea->width, 100);
  EXPECT_EQ(app.rotateArea->height, 60);
  EXPECT_EQ(app.ballArea->width, 12);
  EXPECT_EQ(app.ballArea->height, 12);

  struct Start {
    SliderWidget* slider;
    int32_t row;
    int32_t handleX;
    int32_t value;
  };
  const Start starts[] = {{app.windSlider, 56, 8, 26},
                          {app.gravitySlider, 53, 10, 736},
                          {app.springSlider, 50, 17, 148},
                          {app.dragSlider, 47, 5, 10},
                          {app.turbulenceSlider, 44, 10, 7}};
  for (const Start& s : starts) {
    EXPECT_EQ(s.slider->x, 2) << s.slider->label;
    EXPECT_EQ(s.slider->y, s.row) << s.slider->label;
    EXPECT_EQ(s.slider->width, 22) << s.slider->label;
    EXPECT_EQ(s.slider->handleX, s.handleX) << s.slider->label;
    EXPECT_EQ(s.slider->Value(), s.value) << s.slider->label;
  }
}

TEST(ApplicationTest, PressesFindSlidersBallAreaOrRotateArea) {
  MemoryConsoleDevice device;
  Application app(device);
  app.CreateWidgets();
  // The ball area is left at (0, 0) here.
  struct Hit {
    int32_t x;
    int32_t y;
    Widget* expected;
  };
  const Hit hits[] = {
      {2, 56, app.windSlider}, {24, 58, app.windSlider},      {25, 56, app.rotateArea},
      {2, 43, app.rotateArea}, {2, 44, app.turbulenceSlider}, {24, 55, app.gravitySlider},
      {12, 12, app.ballArea},  {13, 13, app.rotateArea},      {99, 59, app.rotateArea},
  };
  for (const Hit& h : hits) {
    EXPECT_EQ(app.widgets.WidgetAt(h.x, h.y), h.expected) << "(" << h.x << ", " << h.y << ")";
  }
}

class DrawWireframeTest : public ::testing::Test {
 protected:
  DrawWireframeTest() { app.screen->Clear(' ', 15); }

  int CountCells(char ch) const {
    int count = 0;
    for (int row = 0; row < app.screen->Height(); ++row) {
      for (int column = 0; column < app.screen->Width(); ++column) {
        count += app.screen->CellAt(column, row).asciiChar == ch;
      }
    }
    return count;
  }
  char Char(int column, int row) const { return app.screen->CellAt(column, row).asciiChar; }

  MemoryConsoleDevice device;
  Application app{device};
};

TEST_F(DrawWireframeTest, EmptySequenceDrawsNothing) {
  Vector4* none[] = {nullptr};
  app.DrawWireframe(none, '#', 7);
  EXPECT_EQ(CountCells('#'), 0);
}

TEST_F(DrawWireframeTest, BallCharacterSkipsSegmentsDeeperThanFive) {
  // Each segment is a single cell, so the cells drawn count the segments drawn.
  struct Case {
    double z1;
    double z2;
    char ch;
    bool drawn;
  };
  const Case cases[] = {
      {5.0, 5.0, '.', true},   {5.0000001, 0.0, '.', false}, {0.0, 6.0, '.', false},
      {-100, -100, '.', true}, {6.0, 6.0, '*', true},        {1e9, 1e9, 'o', true},
  };
  for (const Case& c : cases) {
    app.screen->Clear(' ', 15);
    Vector4 a(0, 0, c.z1, 1);
    Vector4 b(0, 0, c.z2, 1);
    Vector4* points[] = {&a, &b, nullptr};
    app.DrawWireframe(points, c.ch, 4);
    EXPECT_EQ(Char(50, 30) == c.ch, c.drawn) << c.z1 << " " << c.z2 << " " << c.ch;
  }
}

TEST_F(DrawWireframeTest, ProjectsAboutTheCentreWithTruncationTowardZero) {
  struct Case {
    double x;
    double y;
    int column;
    int row;
  };
  const Case cases[] = {
      {0, 0, 50, 30},        {3.9, 2.9, 53, 27}, {-50.5, 0, 0, 30},   {0, 30.5, 50, 0},
      {-49.5, -29.5, 0, 59}, {49.99, 0, 99, 30}, {-0.5, 0.5, 49, 29},
  };
  for (const Case& c : cases) {
    app.screen->Clear(' ', 15);
    Vector4 p(c.x, c.y, 0, 1);
    Vector4* points[] = {&p, &p, nullptr};
    app.DrawWireframe(points, '#', 4);
    EXPECT_EQ(CountCells('#'), 1) << c.x << ", " << c.y;
    EXPECT_EQ(Char(c.column, c.row), '#') << c.x << ", " << c.y;
  }
}

TEST_F(DrawWireframeTest, SegmentsNoCellCanHoldAreSkipped) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Vector4 good1(-10, 0, 0, 1);
  Vector4 good2(10, 0, 0, 1);
  const double bad[] = {inf, -inf, nan, 3e9, -3e9, 2147483640.0};
  for (double v : bad) {
    app.screen->Clear(' ', 15);
    Vector4 wild(v, 0, 0, 1);
    Vector4 wildY(0, -v, 0, 1);
    Vector4* points[] = {&good1, &wild, &wildY, &good2, &good1, &good2, nullptr};
    app.DrawWireframe(points, '#', 4);
    // Only the last, sane segment is drawn: row 30 from column 40 to 60.
    EXPECT_EQ(CountCells('#'), 21) << v;
  }
}
