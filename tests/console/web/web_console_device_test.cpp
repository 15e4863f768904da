#include "console/web/web_console_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/size_notice.h"
#include "testing/terminal_model/frame_check.h"
#include "testing/terminal_model/terminal_model.h"

namespace termflag {

static void PageTypes(WebConsoleDevice& device, const std::string& bytes) {
  ASSERT_LE(bytes.size(), device.InboxRoom());
  std::memcpy(device.InboxSpace(), bytes.data(), bytes.size());
  device.CommitInput(bytes.size());
}

static std::string Output(WebConsoleDevice& device) {
  std::string taken;
  device.TakeOutput(taken);
  return taken;
}

static bool SameEvent(const ConsoleEvent& a, const ConsoleEvent& b) {
  return a.kind == b.kind && a.key == b.key && a.x == b.x && a.y == b.y && a.buttons == b.buttons &&
         a.width == b.width && a.height == b.height;
}

static std::string Describe(const std::vector<ConsoleEvent>& events) {
  std::string text;
  for (const ConsoleEvent& event : events) {
    text += "{kind " + std::to_string(static_cast<int>(event.kind)) + " key " +
            std::to_string(static_cast<int>(event.key.named)) + "/" +
            std::to_string(event.key.character) + " at " + std::to_string(event.x) + "," +
            std::to_string(event.y) + " buttons " + std::to_string(event.buttons) + " size " +
            std::to_string(event.width) + "x" + std::to_string(event.height) + "} ";
  }
  return text;
}

static void ExpectEvents(const std::vector<ConsoleEvent>& events,
                         const std::vector<ConsoleEvent>& expected) {
  bool same = events.size() == expected.size();
  for (size_t i = 0; same && i < events.size(); ++i) {
    same = SameEvent(events[i], expected[i]);
  }
  EXPECT_TRUE(same) << "got " << Describe(events) << "\nexpected " << Describe(expected);
}

// A grid of the size with a character of its own in each cell.
static std::vector<ConsoleCell> Pattern(ConsoleSize size, char first) {
  std::vector<ConsoleCell> cells(static_cast<size_t>(size.width) * size.height);
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i] = ConsoleCell{static_cast<char>('!' + (first + i) % 90), 0,
                           static_cast<uint16_t>(1 + i % 15)};
  }
  return cells;
}

TEST(WebConsoleDeviceTest, OpenTakesThePagesTerminalOrWhereThePageGaveNoneThePreferredSize) {
  struct Case {
    ConsoleSize page;
    ConsoleSize opened;
  };
  const Case cases[] = {
      {{183, 61}, {183, 61}},
      {{80, 85}, {80, 85}},
      {{0, 0}, {100, 60}},
  };
  for (const Case& c : cases) {
    WebConsoleDevice device(TermflagSizeNotice, c.page);
    const ConsoleSize opened = device.Open(ConsoleSize{100, 60});
    EXPECT_EQ(opened.width, c.opened.width);
    EXPECT_EQ(opened.height, c.opened.height);
    EXPECT_EQ(device.Width(), c.opened.width);
    EXPECT_EQ(device.Height(), c.opened.height);
  }
}

TEST(WebConsoleDeviceTest, AResizeIsHandedOverBetweenTheInputBeforeItAndTheInputAfterIt) {
  WebConsoleDevice device(TermflagSizeNotice, ConsoleSize{100, 60});
  device.Open(ConsoleSize{100, 60});
  std::vector<ConsoleEvent> events;

  PageTypes(device, "a\x1b[<0;5;7M");
  device.Resize(ConsoleSize{120, 40});
  PageTypes(device, "\x1b[<0;5;7mb");
  device.TakeInput(events);
  ExpectEvents(events, {KeyEvent('a'), MouseEvent(4, 6, 1), ResizeEvent(120, 40),
                        MouseEvent(4, 6, 0), KeyEvent('b')});

  // Once handed over, it is not handed over again; the size the terminal has is no resize.
  events.clear();
  device.Resize(ConsoleSize{120, 40});
  device.Resize(ConsoleSize{0, 0});
  PageTypes(device, "c");
  device.TakeInput(events);
  ExpectEvents(events, {KeyEvent('c')});

  // The bytes before a resize were all the page had then: an ESC at their end is the Esc key.
  events.clear();
  PageTypes(device, "\x1b");
  device.Resize(ConsoleSize{110, 45});
  PageTypes(device, "\x1b[A");
  device.TakeInput(events);
  ExpectEvents(events,
               {KeyEvent(NamedKey::kEscape), ResizeEvent(110, 45), KeyEvent(NamedKey::kUp)});

  // Two resizes between passes: one event, where the first came, with the last size.
  events.clear();
  PageTypes(device, "d");
  device.Resize(ConsoleSize{90, 30});
  PageTypes(device, "e");
  device.Resize(ConsoleSize{130, 50});
  device.TakeInput(events);
  ExpectEvents(events, {KeyEvent('d'), ResizeEvent(130, 50), KeyEvent('e')});
  EXPECT_EQ(device.Width(), 130);
  EXPECT_EQ(device.Height(), 50);
}

// xterm.js keeps nothing sure of what it showed through a resize: after one, the next
// presentation must bring a terminal of the new size that shows anything at all to the grid.
TEST(WebConsoleDeviceTest, APresentationAfterAResizeRepaintsTheWholeTerminalAtItsNewSize) {
  struct Case {
    const char* what;
    std::vector<ConsoleSize> resizes;
    ConsoleSize grid;
  };
  const Case cases[] = {
      {"smaller, the grid at the new size", {{80, 24}}, {80, 24}},
      {"larger, the grid at the new size", {{150, 70}}, {150, 70}},
      {"smaller and back before the next pass", {{80, 24}, {100, 60}}, {100, 60}},
      // Before the program has taken the resize: as much as fits, and the size notice.
      {"smaller, the grid as it was", {{80, 24}}, {100, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WebConsoleDevice device(TermflagSizeNotice, ConsoleSize{100, 60});
    device.Open(ConsoleSize{100, 60});
    const std::vector<ConsoleCell> first = Pattern(ConsoleSize{100, 60}, 0);
    device.Present(GridView{first.data(), 100, 60, 0, 0});
    Output(device);
    for (const ConsoleSize& size : c.resizes) {
      device.Resize(size);
    }
    // The same cells as before where the grid kept its size: only a repaint brings them back.
    const std::vector<ConsoleCell> next = Pattern(c.grid, 0);
    device.Present(GridView{next.data(), c.grid.width, c.grid.height, 0, 0});

    TerminalModel model(device.Width(), device.Height());
    model.Feed(std::string(static_cast<size_t>(model.width) * model.height, '#'));
    model.Feed("\x1b[H");
    model.Feed(Output(device));
    EXPECT_EQ(FirstFrameDifference(model, next.data(), c.grid.width, c.grid.height, FrameCheck{}),
              "");
  }
}

// An unchanged grid sends nothing, unless it asks for a repaint: then every cell, over whatever
// the terminal shows.
TEST(WebConsoleDeviceTest, AGridThatAsksForARepaintIsSentWhole) {
  WebConsoleDevice device(TermflagSizeNotice, ConsoleSize{80, 24});
  device.Open(ConsoleSize{80, 24});
  const std::vector<ConsoleCell> cells = Pattern(ConsoleSize{80, 24}, 3);
  GridView grid{cells.data(), 80, 24, 0, 0};
  device.Present(grid);
  Output(device);
  device.Present(grid);
  EXPECT_EQ(Output(device), "");
  grid.repaint = true;
  device.Present(grid);
  TerminalModel model(80, 24);
  model.Feed(std::string(static_cast<size_t>(80) * 24, '#'));
  model.Feed("\x1b[H");
  model.Feed(Output(device));
  EXPECT_EQ(FirstFrameDifference(model, cells.data(), 80, 24, FrameCheck{}), "");
}

}  // namespace termflag
