#include "console/win32/win32_console_device.h"

#ifndef NOMINMAX  // libstdc++'s mingw configuration may have defined it already
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace termflag {

// A console as a user might have it: line editing, echo, Ctrl+C processing, insert and QuickEdit
// on, a large visible cursor.
constexpr DWORD kUserInputMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                 ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE |
                                 ENABLE_EXTENDED_FLAGS;
constexpr DWORD kUserCursorSize = 50;

class Win32ConsoleDeviceTest : public testing::Test {
 protected:
  // ctest runs the tests with pipes for standard handles: each test process gets a console of its
  // own, which also becomes its standard input and output. Now and then Wine gives a process a
  // console whose input does not answer yet; it is asked for another, until a deadline.
  static void SetUpTestSuite() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      FreeConsole();
      DWORD mode = 0;
      if (AllocConsole() && GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) {
        return;
      }
      Sleep(50);
    } while (std::chrono::steady_clock::now() < deadline);
  }

  void SetUp() override {
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    ASSERT_TRUE(GetConsoleMode(input, &mode)) << "no console to test with";
    ASSERT_TRUE(SetConsoleMode(input, kUserInputMode));
    CONSOLE_CURSOR_INFO userCursor{kUserCursorSize, TRUE};
    ASSERT_TRUE(SetConsoleCursorInfo(output, &userCursor));
    ASSERT_TRUE(FlushConsoleInputBuffer(input));
  }

  // Once Open has turned mouse input on and resized the window, Wine's console may add a record of
  // its own at a moment of its choosing: the pointer's place, without a button. Neither a key nor
  // a button can come from anywhere but a user.
  static void ExpectFromTheConsoleItself(const ConsoleEvent& event) {
    EXPECT_NE(event.kind, ConsoleEvent::Kind::kKey);
    EXPECT_EQ(event.buttons, 0u);
  }

  DWORD InputMode() const {
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    return mode;
  }

  CONSOLE_CURSOR_INFO CursorInfo() const {
    CONSOLE_CURSOR_INFO info{};
    GetConsoleCursorInfo(output, &info);
    return info;
  }

  CONSOLE_SCREEN_BUFFER_INFO BufferInfo() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output, &info);
    return info;
  }

  void ExpectUserSettings() const {
    EXPECT_EQ(InputMode(), kUserInputMode);
    CONSOLE_CURSOR_INFO cursor = CursorInfo();
    EXPECT_EQ(cursor.dwSize, kUserCursorSize);
    EXPECT_TRUE(cursor.bVisible);
  }

  HANDLE output = nullptr;
  HANDLE input = nullptr;
};

TEST_F(Win32ConsoleDeviceTest, TakesTheStandardHandles) {
  Win32ConsoleDevice device;
  EXPECT_EQ(device.outputHandle, output);
  EXPECT_EQ(device.inputHandle, input);
}

TEST_F(Win32ConsoleDeviceTest, OpenLeavesOnlyMouseEventsTurnsQuickEditOffAndHidesTheCursor) {
  Win32ConsoleDevice device;
  device.Open(ConsoleSize{100, 60});
  DWORD mode = InputMode();
  EXPECT_NE(mode & ENABLE_MOUSE_INPUT, 0u);
  // Only with the extended flags does the console take the QuickEdit bit from the mode at all.
  EXPECT_NE(mode & ENABLE_EXTENDED_FLAGS, 0u);
  EXPECT_EQ(mode & ENABLE_QUICK_EDIT_MODE, 0u) << "QuickEdit would take the clicks";
  EXPECT_EQ(mode & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                    ENABLE_WINDOW_INPUT | ENABLE_INSERT_MODE),
            0u);
  // The hidden cursor keeps the size the console had.
  CONSOLE_CURSOR_INFO cursor = CursorInfo();
  EXPECT_FALSE(cursor.bVisible);
  EXPECT_EQ(cursor.dwSize, kUserCursorSize);
}

TEST_F(Win32ConsoleDeviceTest, DestructionGivesBackInputModeAndCursor) {
  {
    Win32ConsoleDevice device;
    device.Open(ConsoleSize{100, 60});
    ASSERT_NE(InputMode(), kUserInputMode);
  }
  ExpectUserSettings();
}

static std::atomic<bool> controlEventSeen{false};

// Stands in for the default handler, which would end the test process.
static BOOL WINAPI SwallowControlEvent(DWORD) {
  controlEventSeen = true;
  return TRUE;
}

TEST_F(Win32ConsoleDeviceTest, ControlEventGivesBackInputModeAndCursorBeforeTheProcessEnds) {
  controlEventSeen = false;
  ASSERT_TRUE(SetConsoleCtrlHandler(SwallowControlEvent, TRUE));
  {
    Win32ConsoleDevice device;
    device.Open(ConsoleSize{100, 60});
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    // Handlers run on a thread of their own, the device's first (the last registered).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!controlEventSeen && std::chrono::steady_clock::now() < deadline) {
      Sleep(10);
    }
    ASSERT_TRUE(controlEventSeen);
    ExpectUserSettings();
  }
  SetConsoleCtrlHandler(SwallowControlEvent, FALSE);
}

TEST_F(Win32ConsoleDeviceTest, BufferAndWindowTakeTheGridSizeAndStayAfterDestruction) {
  {
    Win32ConsoleDevice device;
    device.Open(ConsoleSize{100, 60});
  }
  CONSOLE_SCREEN_BUFFER_INFO info = BufferInfo();
  EXPECT_EQ(info.dwSize.X, 100);
  EXPECT_EQ(info.dwSize.Y, 60);
  EXPECT_EQ(info.srWindow.Left, 0);
  EXPECT_EQ(info.srWindow.Top, 0);
  EXPECT_EQ(info.srWindow.Right, 99);
  EXPECT_EQ(info.srWindow.Bottom, 59);
}

TEST_F(Win32ConsoleDeviceTest, PresentShowsEveryCellsCharacterAndAttributeAndMovesTheCursor) {
  constexpr int32_t width = 100;
  constexpr int32_t height = 60;
  Win32ConsoleDevice device;
  device.Open(ConsoleSize{width, height});
  std::vector<ConsoleCell> cells(width * height);
  for (size_t i = 0; i < cells.size(); ++i) {
    cells[i].asciiChar = static_cast<char>(32 + i % 95);
    cells[i].unused = 0;
    cells[i].attributes = static_cast<uint16_t>(i % 256);
  }
  device.Present(GridView{cells.data(), width, height, 37, 44});

  std::vector<CHAR_INFO> shown(cells.size());
  SMALL_RECT region{0, 0, width - 1, height - 1};
  ASSERT_TRUE(ReadConsoleOutputA(output, shown.data(), COORD{width, height}, COORD{0, 0}, &region));
  for (size_t i = 0; i < cells.size(); ++i) {
    ASSERT_EQ(shown[i].Char.AsciiChar, cells[i].asciiChar) << "cell " << i;
    ASSERT_EQ(shown[i].Attributes, cells[i].attributes) << "cell " << i;
  }
  COORD cursor = BufferInfo().dwCursorPosition;
  EXPECT_EQ(cursor.X, 37);
  EXPECT_EQ(cursor.Y, 44);
}

static INPUT_RECORD MouseRecord(SHORT x, SHORT y, DWORD buttons, DWORD flags) {
  INPUT_RECORD record{};
  record.EventType = MOUSE_EVENT;
  record.Event.MouseEvent.dwMousePosition = COORD{x, y};
  record.Event.MouseEvent.dwButtonState = buttons;
  record.Event.MouseEvent.dwEventFlags = flags;
  return record;
}

static INPUT_RECORD KeyRecord(WCHAR character, WORD virtualKey = 0, DWORD controlKeys = 0) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = TRUE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  record.Event.KeyEvent.dwControlKeyState = controlKeys;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  return record;
}

static INPUT_RECORD FocusRecord() {
  INPUT_RECORD record{};
  record.EventType = FOCUS_EVENT;
  record.Event.FocusEvent.bSetFocus = TRUE;
  return record;
}

static INPUT_RECORD KeyUpRecord(WCHAR character) {
  INPUT_RECORD record = KeyRecord(character);
  record.Event.KeyEvent.bKeyDown = FALSE;
  return record;
}

TEST_F(Win32ConsoleDeviceTest, InputRecordsAreReadInOrderAndTranslated) {
  struct Case {
    INPUT_RECORD record;
    ConsoleEvent expected;
  };
  const Case cases[] = {
      {MouseRecord(5, 7, FROM_LEFT_1ST_BUTTON_PRESSED, 0), MouseEvent(5, 7, 1)},
      {MouseRecord(99, 59, FROM_LEFT_1ST_BUTTON_PRESSED | RIGHTMOST_BUTTON_PRESSED, MOUSE_MOVED),
       MouseEvent(99, 59, 3)},
      {KeyRecord(L'q', 'Q'), KeyEvent('q')},
      {KeyUpRecord(L'q'), KeyEvent(0)},
      {KeyRecord(0x00e9), KeyEvent(0)},
      {KeyRecord(0, VK_UP), KeyEvent(NamedKey::kUp)},
      {KeyRecord(0, VK_LEFT, SHIFT_PRESSED), KeyEvent(NamedKey::kLeft, true)},
      {KeyRecord(0, VK_HOME), KeyEvent(NamedKey::kHome)},
      {KeyRecord(0, VK_END, SHIFT_PRESSED | NUMLOCK_ON), KeyEvent(NamedKey::kEnd, true)},
      {KeyRecord(0, VK_F1), KeyEvent(NamedKey::kF1)},
      {KeyRecord(L'\t', VK_TAB), KeyEvent(NamedKey::kTab)},
      {KeyRecord(L'\t', VK_TAB, SHIFT_PRESSED), KeyEvent(NamedKey::kTab, true)},
      {KeyRecord(0x1b, VK_ESCAPE), KeyEvent(NamedKey::kEscape)},
      {KeyRecord(L'\r', VK_RETURN), KeyEvent(NamedKey::kEnter)},
      {KeyRecord(0x08, VK_BACK), KeyEvent(NamedKey::kBackspace)},
      {KeyRecord(L' ', VK_SPACE), KeyEvent(' ')},
      {KeyRecord(L'?', VK_OEM_2, SHIFT_PRESSED), KeyEvent('?')},
      {KeyRecord(0x0c, 'L', LEFT_CTRL_PRESSED), KeyEvent('\x0c')},
      {KeyRecord(0, VK_UP, RIGHT_CTRL_PRESSED), KeyEvent(0)},
      {KeyRecord(0, VK_RIGHT, LEFT_ALT_PRESSED | SHIFT_PRESSED), KeyEvent(0)},
      {MouseRecord(0, 0, FROM_LEFT_2ND_BUTTON_PRESSED, 0), MouseEvent(0, 0, 4)},
      {FocusRecord(), ConsoleEvent{}},
      {MouseRecord(-3, 300, 0, MOUSE_WHEELED), MouseEvent(-3, 300, 0)},
  };
  for (const Case& c : cases) {
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputW(input, &c.record, 1, &written));
    ASSERT_EQ(written, 1u);
  }

  Win32ConsoleDevice device;
  device.Open(ConsoleSize{100, 60});
  std::vector<ConsoleEvent> events;
  device.TakeInput(events);
  ASSERT_GE(events.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ConsoleEvent& expected = cases[i].expected;
    EXPECT_EQ(events[i].kind, expected.kind) << "record " << i;
    EXPECT_EQ(events[i].key, expected.key) << "record " << i;
    EXPECT_EQ(events[i].x, expected.x) << "record " << i;
    EXPECT_EQ(events[i].y, expected.y) << "record " << i;
    EXPECT_EQ(events[i].buttons, expected.buttons) << "record " << i;
  }
  for (size_t i = std::size(cases); i < events.size(); ++i) {
    ExpectFromTheConsoleItself(events[i]);
  }
}

TEST_F(Win32ConsoleDeviceTest, AnEmptyQueueHandsOverNothingAtOnce) {
  Win32ConsoleDevice device;
  device.Open(ConsoleSize{100, 60});
  std::vector<ConsoleEvent> events;
  device.TakeInput(events);
  for (const ConsoleEvent& event : events) {
    ExpectFromTheConsoleItself(event);
  }
}

}  // namespace termflag
