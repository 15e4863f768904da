/*
 * Drives a WidgetList with mouse and key events and checks which widget is hit, dragged and drawn.
 * Dispatch hit-tests a press of the left button, keeps the drag on that widget until the release,
 * and hands it each movement as a difference from the previous position. DragLogWidget stands in
 * for a real widget and logs its OnDrag and Draw calls, and Text turns the logged movements into a
 * string to compare. The list refers to the widgets by address, so they have to stay where they
 * are while it is in use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/console_event.h"
#include "console/console_screen.h"
#include "console/memory_console_device.h"
#include "widgets/widget.h"
#include "widgets/widget_list.h"

namespace termflag {

static constexpr uint32_t kLeft = kLeftButton;
static constexpr uint32_t kRight = kRightButton;
static constexpr uint32_t kMiddle = kMiddleButton;

static ConsoleEvent Mouse(int16_t x, int16_t y, uint32_t buttons) {
  return MouseEvent(x, y, buttons);
}

// A key press: not a mouse event, whatever its other fields say.
static ConsoleEvent Key() {
  // The position lies inside widget A of the dispatch test and the left button is set, so a key
  // mistaken for a mouse event would show up as an extra movement.
  ConsoleEvent key = KeyEvent('q');
  key.x = 12;
  key.y = 12;
  key.buttons = kLeft;
  return key;
}

// Keeps every movement handed to OnDrag and its place in the drawing order.
class DragLogWidget : public Widget {
 public:
  // The log is borrowed, not owned, and has to outlive the drawing. Several widgets can share one,
  // each adding its own letter; with a null log, Draw does nothing.
  DragLogWidget(int32_t x, int32_t y, int32_t width, int32_t height, std::string* drawLog = nullptr,
                char name = '?')
      : Widget(x, y, width, height), drawLog_(drawLog), name_(name) {}

  // Kept apart from the movements that TakeMoves returns, so that a test can compare the two
  // records.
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

// A template, so that it takes the vector in onDrags as well as whatever sequence TakeMoves
// returns. Movements of 1,0 and 2,2 become "(1,0)(2,2)", and no movement gives an empty string.
template <typename Moves>
static std::string Text(const Moves& moves) {
  std::string text;
  for (const DragMove& m : moves) {
    text += "(" + std::to_string(m.dx) + "," + std::to_string(m.dy) + ")";
  }
  return text;
}

TEST(WidgetListDispatch, TurnsLeftButtonEventsIntoDragsOnThePressedWidget) {
  using Frame = std::vector<ConsoleEvent>;
  const struct {
    const char* name;
    // Events are dispatched one after another with nothing done between frames, so the grouping,
    // even with an empty frame, must not change the result.
    std::vector<Frame> frames;
    const char* aDrags;  // what widget A's OnDrag received
    const char* bDrags;
    bool aDragging;  // A's state after the last frame
    // Can be true with no drag under way: after a press on empty ground the button counts as held,
    // and moving onto A does not start a drag there.
    bool buttonHeld;
  } cases[] = {
      {"press", {{Mouse(12, 12, kLeft)}}, "(0,0)", "", true, true},
      {"held",
       {{Mouse(12, 12, kLeft), Mouse(13, 12, kLeft), Mouse(15, 14, kLeft)}},
       "(0,0)(1,0)(2,2)",
       "",
       true,
       true},
      {"held without moving",
       {{Mouse(12, 12, kLeft), Mouse(12, 12, kLeft)}},
       "(0,0)(0,0)",
       "",
       true,
       true},
      {"release records nothing",
       {{Mouse(12, 12, kLeft), Mouse(13, 12, kLeft), Mouse(20, 20, 0)}},
       "(0,0)(1,0)",
       "",
       false,
       false},
      {"press and release in one frame",
       {{Mouse(12, 12, kLeft), Mouse(12, 12, 0)}},
       "(0,0)",
       "",
       false,
       false},
      {"a drag spans frames",
       {{Mouse(12, 12, kLeft)}, {}, {Mouse(14, 11, kLeft)}},
       "(0,0)(2,-1)",
       "",
       true,
       true},
      {"press with no widget", {{Mouse(50, 50, kLeft), Mouse(12, 12, kLeft)}}, "", "", false, true},
      {"press with no widget, release, press on a widget",
       {{Mouse(50, 50, kLeft), Mouse(12, 12, 0), Mouse(12, 12, kLeft)}},
       "(0,0)",
       "",
       true,
       true},
      {"keys dropped", {{Key(), Key()}}, "", "", false, false},
      {"keys during a drag",
       {{Mouse(12, 12, kLeft), Key(), Mouse(13, 12, kLeft)}},
       "(0,0)(1,0)",
       "",
       true,
       true},
      {"right button alone",
       {{Mouse(12, 12, kRight), Mouse(13, 12, kRight), Mouse(13, 12, 0)}},
       "",
       "",
       false,
       false},
      {"middle button alone", {{Mouse(12, 12, kMiddle)}}, "", "", false, false},
      {"other buttons while the left is held",
       {{Mouse(12, 12, kLeft), Mouse(12, 12, kLeft | kRight), Mouse(13, 12, kLeft | kMiddle)}},
       "(0,0)(0,0)(1,0)",
       "",
       true,
       true},
      {"the pressed widget keeps the drag off its rectangle and over another",
       {{Mouse(12, 12, kLeft), Mouse(32, 32, kLeft), Mouse(60, 50, kLeft), Mouse(61, 50, 0)}},
       "(0,0)(20,20)(28,18)",
       "",
       false,
       false},
      {"the release ends the drag: the next press is hit-tested again",
       {{Mouse(12, 12, kLeft), Mouse(32, 32, 0), Mouse(32, 32, kLeft), Mouse(33, 32, kLeft)}},
       "(0,0)",
       "(0,0)(1,0)",
       false,
       true},
  };
  for (const auto& c : cases) {
    // A fresh list and fresh widgets for each case, since a button left held would turn the next
    // case's press into a movement.
    WidgetList list;
    // A covers 10 to 15 both ways and B 30 to 35, edges included, so 12,12 hits A, 32,32 hits B
    // and 50,50 neither.
    DragLogWidget a(10, 10, 5, 5);
    DragLogWidget b(30, 30, 5, 5);
    list.AddWidget(a);
    list.AddWidget(b);
    for (const Frame& frame : c.frames) {
      for (const ConsoleEvent& event : frame) {
        list.Dispatch(event);
      }
    }
    EXPECT_EQ(Text(a.onDrags), c.aDrags) << c.name;
    // The widget's own record must match the OnDrag calls one for one, including the 0,0 of the
    // press and of a held event without movement.
    EXPECT_EQ(Text(a.onDrags), Text(a.TakeMoves())) << c.name;
    EXPECT_EQ(Text(b.onDrags), c.bDrags) << c.name;
    EXPECT_EQ(a.Dragging(), c.aDragging) << c.name;
    EXPECT_EQ(list.ButtonHeld(), c.buttonHeld) << c.name;
    if (!c.buttonHeld) {
      EXPECT_EQ(list.DragWidget(), nullptr) << c.name;
    }
  }
}

TEST(WidgetListDispatch, TheReleasePositionReachesTheWidgetWithoutBeingRecorded) {
  WidgetList list;
  DragLogWidget area(0, 0, 100, 60);
  list.AddWidget(area);
  // The release is 33,21 away from the last held position. That difference must not appear among
  // the movements, yet LastX and LastY must take the new place.
  for (const ConsoleEvent& event : {Mouse(5, 6, kLeft), Mouse(7, 9, kLeft), Mouse(40, 30, 0)}) {
    list.Dispatch(event);
  }

  EXPECT_EQ(Text(area.TakeMoves()), "(0,0)(2,3)");
  EXPECT_EQ(area.LastX(), 40);
  EXPECT_EQ(area.LastY(), 30);
  EXPECT_FALSE(area.Dragging());
}

TEST(WidgetList, HitRectanglesIncludeTheirRightAndBottomEdges) {
  WidgetList list;
  // The right edge is 2 + 22 = 24 and the bottom 56 + 2 = 58, and both still hit. A width of 22
  // thus answers on 23 columns, and 25 is the first miss.
  DragLogWidget slider(2, 56, 22, 2);
  DragLogWidget ball(0, 0, 12, 12);
  list.AddWidget(slider);
  list.AddWidget(ball);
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
    EXPECT_EQ(list.WidgetAt(c.x, c.y), c.hit) << "(" << c.x << ", " << c.y << ")";
  }
}

TEST(WidgetList, TheWidgetAddedLaterWins) {
  WidgetList list;
  DragLogWidget area(0, 0, 100, 60);
  DragLogWidget first(10, 10, 5, 5);
  DragLogWidget second(10, 10, 5, 5);
  list.AddWidget(area);
  list.AddWidget(first);
  list.AddWidget(second);
  EXPECT_EQ(list.WidgetAt(12, 12), &second);
  // 16,16 is just past the small widgets' edges at 15, so the search falls through to the area
  // added first.
  EXPECT_EQ(list.WidgetAt(16, 16), &area);
}

TEST(WidgetList, HitTestingWidgetsAtTheEdgeOfThe32BitRangeDoesNotOverflow) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  WidgetList list;
  // The right edge, kMax - 5 + 100, does not fit 32 bits. If it wrapped to a negative number, the
  // point at kMax would be missed.
  DragLogWidget farRight(kMax - 5, kMax - 5, 100, 100);
  list.AddWidget(farRight);
  EXPECT_EQ(list.WidgetAt(kMax, kMax), &farRight);
  EXPECT_EQ(list.WidgetAt(kMax - 6, kMax), nullptr);
}

TEST(WidgetList, AddsAtMostMaxWidgets) {
  WidgetList list;
  std::vector<DragLogWidget> widgets;
  widgets.reserve(WidgetList::MaxWidgets + 2);
  for (int32_t i = 0; i < WidgetList::MaxWidgets + 2; ++i) {
    widgets.emplace_back(0, 0, 10, 10);
  }
  // Adding starts once the vector has stopped growing, because growth could move widgets whose
  // addresses the list already holds.
  for (DragLogWidget& w : widgets) {
    list.AddWidget(w);
  }
  EXPECT_EQ(list.WidgetCount(), WidgetList::MaxWidgets);
  EXPECT_EQ(list.WidgetAtIndex(WidgetList::MaxWidgets - 1), &widgets[WidgetList::MaxWidgets - 1]);
  // All the widgets cover 5,5 and a later one wins, so a hit on the last that fitted shows that
  // the two surplus ones were left out.
  EXPECT_EQ(list.WidgetAt(5, 5), &widgets[WidgetList::MaxWidgets - 1]);
}

TEST(WidgetList, DrawWidgetsDrawsInTheOrderTheyWereAdded) {
  WidgetList list;
  std::string order;
  DragLogWidget a(0, 0, 1, 1, &order, 'a');
  DragLogWidget b(0, 0, 1, 1, &order, 'b');
  DragLogWidget c(0, 0, 1, 1, &order, 'c');
  // Added in an order that differs from both the names and the declarations, so that neither can
  // produce "cab" by chance.
  list.AddWidget(c);
  list.AddWidget(a);
  list.AddWidget(b);
  MemoryConsoleDevice device;
  ConsoleScreen screen(device, 10, 10);
  list.DrawWidgets(screen);
  EXPECT_EQ(order, "cab");
}

}  // namespace termflag
