/*
 * Drives a screen through an in-memory device to check how it turns input records into widget
 * drags, and how it finds, stores and draws its widgets. A test queues records in the device's
 * input, and PresentAndPollInput writes the frame and consumes the records that were waiting.
 * Left-button records become movements for the widget under the press, which a logging widget
 * keeps for comparison. The screen refers to widgets by address, so they are declared as locals
 * that stay put while it uses them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/console_input_record.h"
#include "console/console_screen.h"
#include "console/memory_console_device.h"
#include "widgets/widget.h"

static constexpr uint32_t kLeft = kLeftButtonPressed;
static constexpr uint32_t kRight = 0x2;
static constexpr uint32_t kMiddle = 0x4;

static ConsoleInputRecord Mouse(int16_t x, int16_t y, uint32_t buttons) {
  return ConsoleInputRecord{kMouseEventType, x, y, buttons};
}

// A key press: not a mouse record, whatever its other fields say.
static ConsoleInputRecord Key() {
  // The other fields would make a left press inside a widget at (10, 10), so a dispatcher that
  // ignored the record type would start a drag and fail the key cases.
  return ConsoleInputRecord{1, 12, 12, kLeft};
}

// Keeps every movement handed to OnDrag and its place in the drawing order.
class DragLogWidget : public Widget {
 public:
  // The log is borrowed and may be null, in which case drawing records nothing.
  DragLogWidget(int32_t x, int32_t y, int32_t width, int32_t height, std::string* drawLog = nullptr,
                char name = '?')
      : Widget(x, y, width, height), drawLog_(drawLog), name_(name) {}

  // Movements of (0,0) are kept too, so the press itself and a held button that did not move both
  // show up in the log.
  void OnDrag(int32_t dx, int32_t dy) override { onDrags.push_back(DragMove{dx, dy}); }
  void Draw(ConsoleScreen& /*screen*/) override {
    if (drawLog_ != nullptr) {
      *drawLog_ += name_;
    }
  }

  std::vector<DragMove> onDrags;

 private:
  std::string* drawLog_;
  char name_;
};

// Text such as (0,0)(2,-1) lets a case state its expected drags as one literal, and no movements
// give an empty string.
static std::string Moves(const std::vector<DragMove>& moves) {
  std::string text;
  for (const DragMove& m : moves) {
    text += "(" + std::to_string(m.dx) + "," + std::to_string(m.dy) + ")";
  }
  return text;
}

// Each case gets its own device, screen and widgets, so no drag state carries over. Widget A
// covers 10 to 15 on both axes and B covers 30 to 35. A movement is measured from the previous
// mouse record, not from the press: 12,12 then 13,12 then 15,14 gives (0,0)(1,0)(2,2).
TEST(ConsoleScreenDispatch, TurnsLeftButtonRecordsIntoDragsOnThePressedWidget) {
  using Frame = std::vector<ConsoleInputRecord>;
  const struct {
    const char* name;
    // One inner list holds the records waiting at one poll; an empty one is a frame without input,
    // which must not end a drag.
    std::vector<Frame> frames;
    const char* aDrags;  // what widget A's OnDrag received
    const char* bDrags;
    bool aDragging;  // A's state after the last frame
    // Follows the left button even where no widget was hit: after a press at (50, 50) it is 1
    // while A is not dragging, and moving onto A with the button held does not start a drag.
    int32_t mouseDown;
  } cases[] = {
      {"press", {{Mouse(12, 12, kLeft)}}, "(0,0)", "", true, 1},
      {"held",
       {{Mouse(12, 12, kLeft), Mouse(13, 12, kLeft), Mouse(15, 14, kLeft)}},
       "(0,0)(1,0)(2,2)",
       "",
       true,
       1},
      {"held without moving",
       {{Mouse(12, 12, kLeft), Mouse(12, 12, kLeft)}},
       "(0,0)(0,0)",
       "",
       true,
       1},
      {"release records nothing",
       {{Mouse(12, 12, kLeft), Mouse(13, 12, kLeft), Mouse(20, 20, 0)}},
       "(0,0)(1,0)",
       "",
       false,
       0},
      {"press and release in one frame",
       {{Mouse(12, 12, kLeft), Mouse(12, 12, 0)}},
       "(0,0)",
       "",
       false,
       0},
      {"a drag spans frames",
       {{Mouse(12, 12, kLeft)}, {}, {Mouse(14, 11, kLeft)}},
       "(0,0)(2,-1)",
       "",
       true,
       1},
      {"press with no widget", {{Mouse(50, 50, kLeft), Mouse(12, 12, kLeft)}}, "", "", false, 1},
      {"press with no widget, release, press on a widget",
       {{Mouse(50, 50, kLeft), Mouse(12, 12, 0), Mouse(12, 12, kLeft)}},
       "(0,0)",
       "",
       true,
       1},
      {"keys dropped", {{Key(), Key()}}, "", "", false, 0},
      {"keys during a drag",
       {{Mouse(12, 12, kLeft), Key(), Mouse(13, 12, kLeft)}},
       "(0,0)(1,0)",
       "",
       true,
       1},
      {"right button alone",
       {{Mouse(12, 12, kRight), Mouse(13, 12, kRight), Mouse(13, 12, 0)}},
       "",
       "",
       false,
       0},
      {"middle button alone", {{Mouse(12, 12, kMiddle)}}, "", "", false, 0},
      {"other buttons while the left is held",
       {{Mouse(12, 12, kLeft), Mouse(12, 12, kLeft | kRight), Mouse(13, 12, kLeft | kMiddle)}},
       "(0,0)(0,0)(1,0)",
       "",
       true,
       1},
      {"the pressed widget keeps the drag off its rectangle and over another",
       {{Mouse(12, 12, kLeft), Mouse(32, 32, kLeft), Mouse(60, 50, kLeft), Mouse(61, 50, 0)}},
       "(0,0)(20,20)(28,18)",
       "",
       false,
       0},
      {"the release ends the drag: the next press is hit-tested again",
       {{Mouse(12, 12, kLeft), Mouse(32, 32, 0), Mouse(32, 32, kLeft), Mouse(33, 32, kLeft)}},
       "(0,0)",
       "(0,0)(1,0)",
       false,
       1},
  };
  for (const auto& c : cases) {
    MemoryConsoleDevice device;
    ConsoleScreen screen(device, 100, 60);
    DragLogWidget a(10, 10, 5, 5);
    DragLogWidget b(30, 30, 5, 5);
    screen.AddWidget(a);
    screen.AddWidget(b);
    for (const Frame& frame : c.frames) {
      device.input.assign(frame.begin(), frame.end());
      screen.PresentAndPollInput();
      // Records that cause no drag, such as keys, must be taken off the queue as well.
      EXPECT_TRUE(device.input.empty()) << c.name;
    }
    EXPECT_EQ(Moves(a.onDrags), c.aDrags) << c.name;
    // The widget's own list, the first moveCount entries of moves, must agree with what OnDrag was
    // handed. The braces build a vector from that pointer range.
    EXPECT_EQ(Moves(a.onDrags), Moves({a.moves, a.moves + a.moveCount})) << c.name;
    EXPECT_EQ(Moves(b.onDrags), c.bDrags) << c.name;
    EXPECT_EQ(a.dragging, c.aDragging) << c.name;
    EXPECT_EQ(screen.mouseDown, c.mouseDown) << c.name;
    // With the button up no drag target may remain, whether a drag has just ended or none began.
    if (c.mouseDown == 0) {
      EXPECT_EQ(screen.dragWidget, nullptr) << c.name;
    }
  }
}

TEST(ConsoleScreenDispatch, TheReleasePositionReachesTheWidgetWithoutBeingRecorded) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  DragLogWidget area(0, 0, 100, 60);
  screen.AddWidget(area);
  device.input = {Mouse(5, 6, kLeft), Mouse(7, 9, kLeft), Mouse(40, 30, 0)};
  screen.PresentAndPollInput();

  // Recording the release would have added (33,21), the step from (7, 9) to (40, 30).
  EXPECT_EQ(Moves({area.moves, area.moves + area.moveCount}), "(0,0)(2,3)");
  EXPECT_EQ(area.lastX, 40);
  EXPECT_EQ(area.lastY, 30);
  EXPECT_FALSE(area.dragging);
}

// Input that arrives while the waiting records are read is left for the next frame.
class ArrivingInputDevice : public MemoryConsoleDevice {
 public:
  // Adding a key before every read keeps the queue from ever running dry, so a loop that read
  // until it was empty would not finish.
  ConsoleInputRecord ReadInput() override {
    input.push_back(Key());
    return MemoryConsoleDevice::ReadInput();
  }
};

TEST(ConsoleScreenDispatch, ReadsExactlyTheRecordsWaitingWhenPollingStarts) {
  ArrivingInputDevice device;
  ConsoleScreen screen(device, 100, 60);
  device.input = {Key(), Key(), Key()};
  screen.PresentAndPollInput();
  EXPECT_EQ(device.waitingInputCountCalls, 1);
  EXPECT_EQ(device.readInputCalls, 3);
  // Three records waiting, three arriving and three read leave three.
  EXPECT_EQ(device.input.size(), 3u);

  // Without input the frame is still written, but no read is attempted.
  MemoryConsoleDevice idle;
  ConsoleScreen quiet(idle, 100, 60);
  quiet.PresentAndPollInput();
  EXPECT_EQ(idle.writeCellsCalls, 1);
  EXPECT_EQ(idle.readInputCalls, 0);
}

TEST(ConsoleScreenWidgets, HitRectanglesIncludeTheirRightAndBottomEdges) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  DragLogWidget slider(2, 56, 22, 2);
  DragLogWidget ball(0, 0, 12, 12);
  screen.AddWidget(slider);
  screen.AddWidget(ball);
  // The far edge is position plus size, itself included: the slider at x 2 with width 22 is hit at
  // 24 and missed at 25. A null hit means no widget is there.
  const struct {
    int32_t x;
    int32_t y;
    Widget* hit;
  } cases[] = {
      {2, 56, &slider}, {24, 58, &slider}, {24, 56, &slider}, {2, 58, &slider}, {25, 56, nullptr},
      {2, 59, nullptr}, {1, 56, nullptr},  {2, 55, nullptr},  {0, 0, &ball},    {12, 12, &ball},
      {12, 0, &ball},   {13, 12, nullptr}, {12, 13, nullptr}, {-1, 0, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(screen.WidgetAt(c.x, c.y), c.hit) << "(" << c.x << ", " << c.y << ")";
  }
}

TEST(ConsoleScreenWidgets, TheWidgetAddedLaterWins) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  DragLogWidget area(0, 0, 100, 60);
  DragLogWidget first(10, 10, 5, 5);
  DragLogWidget second(10, 10, 5, 5);
  screen.AddWidget(area);
  screen.AddWidget(first);
  screen.AddWidget(second);
  EXPECT_EQ(screen.WidgetAt(12, 12), &second);
  // The small rectangles end at 15, so 16 falls through to the area beneath them.
  EXPECT_EQ(screen.WidgetAt(16, 16), &area);
}

TEST(ConsoleScreenWidgets, HitTestingWidgetsAtTheEdgeOfThe32BitRangeDoesNotOverflow) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  // The right and bottom edges lie past the largest 32-bit value, so adding position and size in
  // 32 bits would overflow. The rectangle still has to contain kMax and exclude kMax - 6, one
  // column to its left.
  DragLogWidget farRight(kMax - 5, kMax - 5, 100, 100);
  screen.AddWidget(farRight);
  EXPECT_EQ(screen.WidgetAt(kMax, kMax), &farRight);
  EXPECT_EQ(screen.WidgetAt(kMax - 6, kMax), nullptr);
}

TEST(ConsoleScreenWidgets, AddsAtMostMaxWidgets) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  std::vector<DragLogWidget> widgets;
  widgets.reserve(ConsoleScreen::MaxWidgets + 2);
  for (int32_t i = 0; i < ConsoleScreen::MaxWidgets + 2; ++i) {
    widgets.emplace_back(0, 0, 10, 10);
  }
  // Widgets are added only once the vector is full, since growing it later could move them away
  // from the addresses the screen holds.
  for (DragLogWidget& w : widgets) {
    screen.AddWidget(w);
  }
  EXPECT_EQ(screen.widgetCount, ConsoleScreen::MaxWidgets);
  EXPECT_EQ(screen.widgets[ConsoleScreen::MaxWidgets - 1], &widgets[ConsoleScreen::MaxWidgets - 1]);
  // The two surplus widgets are ignored rather than replacing earlier ones, so the last one
  // accepted is on top.
  EXPECT_EQ(screen.WidgetAt(5, 5), &widgets[ConsoleScreen::MaxWidgets - 1]);
}

TEST(ConsoleScreenWidgets, DrawWidgetsDrawsInTheOrderTheyWereAdded) {
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 100, 60);
  std::string order;
  DragLogWidget a(0, 0, 1, 1, &order, 'a');
  DragLogWidget b(0, 0, 1, 1, &order, 'b');
  DragLogWidget c(0, 0, 1, 1, &order, 'c');
  // The order of adding differs from both the names and the declarations, so sorting by either
  // would show in the log.
  screen.AddWidget(c);
  screen.AddWidget(a);
  screen.AddWidget(b);
  screen.DrawWidgets();
  EXPECT_EQ(order, "cab");
}
