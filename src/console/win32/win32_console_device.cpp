#include "console/win32/win32_console_device.h"

#ifndef NOMINMAX  // libstdc++'s mingw configuration may have defined it already
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstddef>

#include "base/termflag_error.h"

namespace termflag {

// The grid goes to WriteConsoleOutputA as it is, so a cell must be a CHAR_INFO byte for byte.
static_assert(sizeof(ConsoleCell) == sizeof(CHAR_INFO), "a cell is one CHAR_INFO");
static_assert(offsetof(ConsoleCell, asciiChar) == offsetof(CHAR_INFO, Char.AsciiChar),
              "the character is CHAR_INFO's AsciiChar");
static_assert(offsetof(ConsoleCell, attributes) == offsetof(CHAR_INFO, Attributes),
              "the attribute is CHAR_INFO's Attributes");
static_assert(sizeof(ConsoleCell::attributes) == sizeof(CHAR_INFO::Attributes),
              "the attribute is a 16-bit word");

// What the console looked like before the device changed it. It lives in static storage because the
// control handler runs on a thread of its own, possibly while the device is being destroyed.
struct SavedConsoleState {
  HANDLE outputHandle = nullptr;
  HANDLE inputHandle = nullptr;
  bool haveInputMode = false;
  DWORD inputMode = 0;
  bool haveCursorInfo = false;
  CONSOLE_CURSOR_INFO cursorInfo{};
};

static SavedConsoleState savedState;

// The hidden cursor keeps the size the console reported, or the consoles' default where it could
// not be read, rather than size 1, which Wine's console has been seen to draw as a caret.
constexpr DWORD kDefaultCursorSize = 25;

static void RestoreConsole() {
  if (savedState.haveInputMode) {
    SetConsoleMode(savedState.inputHandle, savedState.inputMode);
  }
  if (savedState.haveCursorInfo) {
    SetConsoleCursorInfo(savedState.outputHandle, &savedState.cursorInfo);
  }
}

// Ctrl+Break, Ctrl+C (when the console still processes it) and closing the window end the process;
// give the console back first. FALSE lets the next handler, in the end the one that exits, run.
static BOOL WINAPI RestoreConsoleOnControlEvent(DWORD) {
  RestoreConsole();
  return FALSE;
}

// A handle that is not a console's (a file, a pipe, none at all) has no console mode.
static bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

static void CheckConsole(HANDLE output, HANDLE input) {
  const bool inputIsConsole = IsConsole(input);
  const bool outputIsConsole = IsConsole(output);
  if (!inputIsConsole && !outputIsConsole) {
    throw TermflagError("standard input and standard output are not consoles");
  }
  if (!inputIsConsole) {
    throw TermflagError("standard input is not a console");
  }
  if (!outputIsConsole) {
    throw TermflagError("standard output is not a console");
  }
}

Win32ConsoleDevice::Win32ConsoleDevice() {
  outputHandle = GetStdHandle(STD_OUTPUT_HANDLE);
  inputHandle = GetStdHandle(STD_INPUT_HANDLE);
  CheckConsole(outputHandle, inputHandle);
  savedState = SavedConsoleState{};
  savedState.outputHandle = outputHandle;
  savedState.inputHandle = inputHandle;
  savedState.haveInputMode = GetConsoleMode(inputHandle, &savedState.inputMode) != 0;
  savedState.haveCursorInfo = GetConsoleCursorInfo(outputHandle, &savedState.cursorInfo) != 0;
  SetConsoleCtrlHandler(RestoreConsoleOnControlEvent, TRUE);
}

Win32ConsoleDevice::~Win32ConsoleDevice() {
  SetConsoleCtrlHandler(RestoreConsoleOnControlEvent, FALSE);
  RestoreConsole();
}

static SMALL_RECT WindowRect(SHORT width, SHORT height) {
  return SMALL_RECT{0, 0, static_cast<SHORT>(width - 1), static_cast<SHORT>(height - 1)};
}

// The window's size in cells.
static COORD ShownSize(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  return COORD{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
               static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
}

// A size no larger than `largest` in either direction, where the console could tell its largest.
static SHORT Fitted(int32_t wanted, SHORT largest) {
  const int32_t limit = largest > 0 ? largest : SHRT_MAX;
  return static_cast<SHORT>(std::clamp<int32_t>(wanted, 1, limit));
}

ConsoleSize Win32ConsoleDevice::Open(ConsoleSize preferred) {
  // The largest window the screen has room for, at the console's font.
  const COORD largest = GetLargestConsoleWindowSize(outputHandle);
  const SHORT width = Fitted(preferred.width, largest.X);
  const SHORT height = Fitted(preferred.height, largest.Y);
  // The buffer cannot become smaller than the window: a window larger than the new size in either
  // direction is made smaller first.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(outputHandle, &info)) {
    const COORD shown = ShownSize(info);
    if (shown.X > width || shown.Y > height) {
      const SMALL_RECT inside = WindowRect(std::min(shown.X, width), std::min(shown.Y, height));
      SetConsoleWindowInfo(outputHandle, TRUE, &inside);
    }
  }
  SetConsoleScreenBufferSize(outputHandle, COORD{width, height});
  const SMALL_RECT window = WindowRect(width, height);
  SetConsoleWindowInfo(outputHandle, TRUE, &window);
  // ENABLE_EXTENDED_FLAGS makes the console take the QuickEdit and insert bits from this value,
  // both clear; without it they would stay as the user had them.
  SetConsoleMode(inputHandle, ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS);
  DWORD cursorSize = kDefaultCursorSize;
  if (savedState.haveCursorInfo && savedState.cursorInfo.dwSize >= 1 &&
      savedState.cursorInfo.dwSize <= 100) {
    cursorSize = savedState.cursorInfo.dwSize;
  }
  CONSOLE_CURSOR_INFO hidden{cursorSize, FALSE};
  SetConsoleCursorInfo(outputHandle, &hidden);
  // What the console made of it: a console that refused part of it is followed as it is.
  size = ConsoleSize{width, height};
  FollowWindow();
  return size;
}

bool Win32ConsoleDevice::FollowWindow() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(outputHandle, &info)) {
    return false;
  }
  const COORD shown = ShownSize(info);
  const SHORT width = shown.X;
  const SHORT height = shown.Y;
  if (width <= 0 || height <= 0) {
    return false;
  }
  // The window at the buffer's top-left first, so that a buffer of the window's size holds it.
  if (info.srWindow.Left != 0 || info.srWindow.Top != 0) {
    const SMALL_RECT window = WindowRect(width, height);
    SetConsoleWindowInfo(outputHandle, TRUE, &window);
  }
  if (info.dwSize.X != width || info.dwSize.Y != height) {
    SetConsoleScreenBufferSize(outputHandle, COORD{width, height});
  }
  if (width == size.width && height == size.height) {
    return false;
  }
  size = ConsoleSize{width, height};
  return true;
}

// Every cell goes to the console each time, so a repaint asked for is one already.
void Win32ConsoleDevice::Present(const GridView& grid) {
  // The console's cursor position is 16-bit: larger values wrap as the console would take them.
  SetConsoleCursorPosition(
      outputHandle, COORD{static_cast<SHORT>(grid.cursorX), static_cast<SHORT>(grid.cursorY)});
  COORD bufferSize{static_cast<SHORT>(grid.width), static_cast<SHORT>(grid.height)};
  SMALL_RECT region{0, 0, static_cast<SHORT>(grid.width - 1), static_cast<SHORT>(grid.height - 1)};
  WriteConsoleOutputA(outputHandle, reinterpret_cast<const CHAR_INFO*>(grid.cells), bufferSize,
                      COORD{0, 0}, &region);
}

// The keys known by their virtual-key code; every other key by the character it types.
struct VirtualKey {
  WORD code;
  NamedKey key;
};
static constexpr VirtualKey kVirtualKeys[] = {
    {VK_UP, NamedKey::kUp},         {VK_DOWN, NamedKey::kDown},     {VK_LEFT, NamedKey::kLeft},
    {VK_RIGHT, NamedKey::kRight},   {VK_HOME, NamedKey::kHome},     {VK_END, NamedKey::kEnd},
    {VK_INSERT, NamedKey::kInsert}, {VK_DELETE, NamedKey::kDelete}, {VK_PRIOR, NamedKey::kPageUp},
    {VK_NEXT, NamedKey::kPageDown}, {VK_TAB, NamedKey::kTab},       {VK_F1, NamedKey::kF1},
    {VK_F2, NamedKey::kF2},         {VK_F3, NamedKey::kF3},         {VK_F4, NamedKey::kF4},
    {VK_F5, NamedKey::kF5},         {VK_F6, NamedKey::kF6},         {VK_F7, NamedKey::kF7},
    {VK_F8, NamedKey::kF8},         {VK_F9, NamedKey::kF9},         {VK_F10, NamedKey::kF10},
    {VK_F11, NamedKey::kF11},       {VK_F12, NamedKey::kF12},
};

// A key press is the key a terminal would send for it: a named key with Shift where the record
// says so, and, as from a terminal, one the program does not know with Ctrl or Alt; any other key
// the character it types (Enter, Esc and Backspace among them), where that is ASCII. Releases give
// a key event without a key.
static ConsoleEvent TranslateKey(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) {
    return KeyEvent(Key{});
  }
  constexpr DWORD kCtrlOrAlt =
      LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED | LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;
  for (const VirtualKey& virtualKey : kVirtualKeys) {
    if (virtualKey.code == key.wVirtualKeyCode) {
      if ((key.dwControlKeyState & kCtrlOrAlt) != 0) {
        return KeyEvent(Key{});
      }
      return KeyEvent(virtualKey.key, (key.dwControlKeyState & SHIFT_PRESSED) != 0);
    }
  }
  const WCHAR character = key.uChar.UnicodeChar;
  return KeyEvent(character < 0x80 ? static_cast<char>(character) : '\0');
}

static ConsoleEvent Translate(const INPUT_RECORD& record) {
  switch (record.EventType) {
    case MOUSE_EVENT: {
      const MOUSE_EVENT_RECORD& mouse = record.Event.MouseEvent;
      return MouseEvent(mouse.dwMousePosition.X, mouse.dwMousePosition.Y, mouse.dwButtonState);
    }
    case KEY_EVENT:
      return TranslateKey(record.Event.KeyEvent);
    default:
      return ConsoleEvent{};
  }
}

void Win32ConsoleDevice::TakeInput(std::vector<ConsoleEvent>& events) {
  if (FollowWindow()) {
    events.push_back(ResizeEvent(size.width, size.height));
  }
  DWORD waiting = 0;
  if (!GetNumberOfConsoleInputEvents(inputHandle, &waiting)) {
    return;
  }
  // Exactly the records waiting now: ReadConsoleInputW would wait on an empty queue, and the frame
  // loop must never wait for input.
  for (DWORD i = 0; i < waiting; ++i) {
    INPUT_RECORD record{};
    DWORD readCount = 0;
    if (!ReadConsoleInputW(inputHandle, &record, 1, &readCount) || readCount != 1) {
      return;
    }
    events.push_back(Translate(record));
  }
}

}  // namespace termflag
