#include "console/win32/win32_console_device.h"

#ifndef NOMINMAX  // libstdc++'s mingw configuration may have defined it already
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

#include "base/termflag_error.h"

namespace termflag {

// A console as a user might have it: line editing, echo, Ctrl+C processing, insert and QuickEdit
// on, a large visible cursor.
constexpr DWORD kUserInputMode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                 ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE |
                                 ENABLE_EXTENDED_FLAGS;
constexpr DWORD kUserCursorSize = 50;

// The console as a user left it before termflag started: its buffer, and the window's size at the
// buffer's top-left.
struct UserConsole {
  SHORT bufferWidth;
  SHORT bufferHeight;
  SHORT windowWidth;
  SHORT windowHeight;
};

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

  // Sets the buffer, then the window over it from row `top`; a window larger than the new buffer
  // is made smaller first, as the buffer cannot be smaller than the window.
  void SetUserConsole(const UserConsole& user, SHORT top = 0) const {
    const SMALL_RECT corner{0, 0, 0, 0};
    ASSERT_TRUE(SetConsoleWindowInfo(output, TRUE, &corner));
    ASSERT_TRUE(SetConsoleScreenBufferSize(output, COORD{user.bufferWidth, user.bufferHeight}));
    const SMALL_RECT window{0, top, static_cast<SHORT>(user.windowWidth - 1),
                            static_cast<SHORT>(top + user.windowHeight - 1)};
    ASSERT_TRUE(SetConsoleWindowInfo(output, TRUE, &window));
  }

  // The buffer is width x height cells, and the window shows all of it: no scroll bars.
  void ExpectBufferAndWindow(SHORT width, SHORT height) const {
    CONSOLE_SCREEN_BUFFER_INFO info = BufferInfo();
    EXPECT_EQ(info.dwSize.X, width);
    EXPECT_EQ(info.dwSize.Y, height);
    EXPECT_EQ(info.srWindow.Left, 0);
    EXPECT_EQ(info.srWindow.Top, 0);
    EXPECT_EQ(info.srWindow.Right, width - 1);
    EXPECT_EQ(info.srWindow.Bottom, height - 1);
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

// A standard handle that is not the console's: a file or either end of a pipe.
class NotAConsole {
 public:
  enum class Kind { kFile, kPipe };

  explicit NotAConsole(Kind kind) {
    if (kind == Kind::kFile) {
      char directory[MAX_PATH];
      char name[MAX_PATH];
      if (GetTempPathA(MAX_PATH, directory) && GetTempFileNameA(directory, "tf", 0, name)) {
        handle = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      }
    } else {
      CreatePipe(&handle, &otherEnd, nullptr, 0);
    }
  }
  ~NotAConsole() {
    for (HANDLE h : {handle, otherEnd}) {
      if (h != nullptr && h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
      }
    }
  }
  NotAConsole(const NotAConsole&) = delete;
  NotAConsole& operator=(const NotAConsole&) = delete;

  HANDLE handle = nullptr;

 private:
  HANDLE otherEnd = nullptr;
};

TEST_F(Win32ConsoleDeviceTest, RefusesHandlesThatAreNotTheConsolesSayingWhich) {
  using Kind = NotAConsole::Kind;
  struct Case {
    bool replaceInput;
    bool replaceOutput;
    Kind kind;
    const char* message;
  };
  const Case cases[] = {
      {false, true, Kind::kFile, "standard output is not a console"},
      {false, true, Kind::kPipe, "standard output is not a console"},
      {true, false, Kind::kFile, "standard input is not a console"},
      {true, false, Kind::kPipe, "standard input is not a console"},
      {true, true, Kind::kPipe, "standard input and standard output are not consoles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    NotAConsole replacement(c.kind);
    ASSERT_NE(replacement.handle, nullptr);
    ASSERT_NE(replacement.handle, INVALID_HANDLE_VALUE);
    if (c.replaceInput) {
      ASSERT_TRUE(SetStdHandle(STD_INPUT_HANDLE, replacement.handle));
    }
    if (c.replaceOutput) {
      ASSERT_TRUE(SetStdHandle(STD_OUTPUT_HANDLE, replacement.handle));
    }
    bool refused = false;
    try {
      Win32ConsoleDevice device;
    } catch (const TermflagError& error) {
      refused = true;
      EXPECT_STREQ(error.what(), c.message);
    }
    SetStdHandle(STD_INPUT_HANDLE, input);
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    EXPECT_TRUE(refused);
    ExpectUserSettings();
  }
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

TEST_F(Win32ConsoleDeviceTest, BufferAndWindowTakeAsMuchOfTheSizeAsTheScreenShowsAndStay) {
  const COORD largest = GetLargestConsoleWindowSize(output);
  ASSERT_GT(largest.X, 0);
  ASSERT_GT(largest.Y, 0);
  struct Case {
    UserConsole user;
    ConsoleSize preferred;
  };
  const Case cases[] = {
      {{80, 300, 80, 25}, {100, 60}},
      // A window wider than the grid: the buffer cannot be made narrower than it.
      {{120, 300, 120, 40}, {100, 30}},
      {{120, 40, 120, 40}, {100, 60}},
      {{80, 25, 80, 25}, {40, 12}},
      // More than any screen shows.
      {{80, 300, 80, 25}, {1000, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.preferred.width << " x " << c.preferred.height << " from a "
                 << c.user.windowWidth << " x " << c.user.windowHeight << " window");
    ASSERT_NO_FATAL_FAILURE(SetUserConsole(c.user));
    const SHORT width = std::min<SHORT>(static_cast<SHORT>(c.preferred.width), largest.X);
    const SHORT height = std::min<SHORT>(static_cast<SHORT>(c.preferred.height), largest.Y);
    {
      Win32ConsoleDevice device;
      const ConsoleSize opened = device.Open(c.preferred);
      EXPECT_EQ(opened.width, width);
      EXPECT_EQ(opened.height, height);
    }
    ExpectBufferAndWindow(width, height);
  }
}

TEST_F(Win32ConsoleDeviceTest, TheBufferFollowsTheUsersResizesAndEachNewSizeIsReported) {
  Win32ConsoleDevice device;
  const ConsoleSize opened = device.Open(ConsoleSize{60, 20});
  ASSERT_EQ(opened.width, 60);
  ASSERT_EQ(opened.height, 20);
  // What the console does as the user drags the window's edges: a smaller window over the buffer
  // as it was, a buffer grown with a larger window, a window scrolled down a taller buffer.
  struct Case {
    const char* what;
    UserConsole user;
    SHORT windowTop;
    bool reported;
  };
  const Case cases[] = {
      {"smaller", {60, 20, 45, 15}, 0, true},
      {"larger", {90, 30, 90, 30}, 0, true},
      {"scrolled, of the same size", {90, 200, 90, 30}, 50, false},
      {"narrower and taller", {70, 40, 70, 40}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(SetUserConsole(c.user, c.windowTop));
    std::vector<ConsoleEvent> events;
    device.TakeInput(events);
    std::vector<ConsoleEvent> resizes;
    for (const ConsoleEvent& event : events) {
      if (event.kind == ConsoleEvent::Kind::kResize) {
        resizes.push_back(event);
      } else {
        ExpectFromTheConsoleItself(event);
      }
    }
    if (c.reported) {
      ASSERT_EQ(resizes.size(), 1u);
      EXPECT_EQ(events.front().kind, ConsoleEvent::Kind::kResize) << "before every record";
      EXPECT_EQ(resizes[0].width, c.user.windowWidth);
      EXPECT_EQ(resizes[0].height, c.user.windowHeight);
    } else {
      EXPECT_TRUE(resizes.empty());
    }
    ExpectBufferAndWindow(c.user.windowWidth, c.user.windowHeight);
    // Once followed, the same window is not reported again.
    events.clear();
    device.TakeInput(events);
    for (const ConsoleEvent& event : events) {
      ExpectFromTheConsoleItself(event);
    }
  }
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
