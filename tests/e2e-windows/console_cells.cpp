// Test helper for the end-to-end test: attaches to the console of a running termflag.exe and writes
// what that console holds, in the frame dump's text form (60 lines of characters, 60 of attribute
// bytes), followed by a line with its input mode, cursor, buffer and window. With --close it then
// closes the console window and waits for termflag.exe to end.
//
//   console_cells.exe OUTPUT-FILE [--close]
//
// Exit status 0 on success, 1 when there is no termflag.exe or its console cannot be read.
#ifndef NOMINMAX  // libstdc++'s mingw configuration may have defined it already
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/console_cell.h"

namespace termflag {

static DWORD FindProcess(const char* exeName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return 0;
  }
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, exeName) == 0) {
      found = entry.th32ProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return found;
}

static HANDLE OpenConsoleFile(const char* name) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

static bool WriteConsoleState(HANDLE output, HANDLE input, std::FILE* out) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output, &info)) {
    return false;
  }
  const SHORT width = info.dwSize.X;
  const SHORT height = std::min<SHORT>(info.dwSize.Y, 60);
  std::vector<CHAR_INFO> cells(static_cast<size_t>(width) * height);
  SMALL_RECT region{0, 0, static_cast<SHORT>(width - 1), static_cast<SHORT>(height - 1)};
  if (!ReadConsoleOutputA(output, cells.data(), COORD{width, height}, COORD{0, 0}, &region)) {
    return false;
  }
  for (SHORT y = 0; y < height; ++y) {
    for (SHORT x = 0; x < width; ++x) {
      unsigned char c = static_cast<unsigned char>(cells[y * width + x].Char.AsciiChar);
      std::fputc(IsPrintableAscii(c) ? c : '?', out);
    }
    std::fputc('\n', out);
  }
  for (SHORT y = 0; y < height; ++y) {
    for (SHORT x = 0; x < width; ++x) {
      std::fprintf(out, "%02x", cells[y * width + x].Attributes & 0xff);
    }
    std::fputc('\n', out);
  }
  DWORD mode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  GetConsoleMode(input, &mode);
  GetConsoleCursorInfo(output, &cursor);
  std::fprintf(out, "mode %lx cursor %lu %d buffer %d %d window %d %d %d %d\n", mode, cursor.dwSize,
               cursor.bVisible ? 1 : 0, info.dwSize.X, info.dwSize.Y, info.srWindow.Left,
               info.srWindow.Top, info.srWindow.Right, info.srWindow.Bottom);
  return true;
}

}  // namespace termflag

int main(int argc, char** argv) {
  using namespace termflag;
  if (argc < 2) {
    std::fprintf(stderr, "usage: console_cells OUTPUT-FILE [--close]\n");
    return 2;
  }
  const bool close = argc > 2 && std::strcmp(argv[2], "--close") == 0;
  DWORD pid = FindProcess("termflag.exe");
  if (pid == 0) {
    std::fprintf(stderr, "console_cells: no termflag.exe running\n");
    return 1;
  }
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
  FreeConsole();
  if (!AttachConsole(pid)) {
    std::fprintf(stderr, "console_cells: cannot attach to the console of %lu\n", pid);
    return 1;
  }
  HANDLE output = OpenConsoleFile("CONOUT$");
  HANDLE input = OpenConsoleFile("CONIN$");
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "console_cells: cannot write %s\n", argv[1]);
    return 1;
  }
  const bool ok = WriteConsoleState(output, input, out);
  if (std::fclose(out) != 0 || !ok) {
    return 1;
  }
  if (close) {
    // As a user closing the window: the console tells its programs, then ends them.
    HWND window = GetConsoleWindow();
    FreeConsole();
    if (window == nullptr || !PostMessageA(window, WM_CLOSE, 0, 0)) {
      std::fprintf(stderr, "console_cells: cannot close the console window\n");
      return 1;
    }
    if (process == nullptr || WaitForSingleObject(process, 60000) != WAIT_OBJECT_0) {
      std::fprintf(stderr, "console_cells: termflag.exe did not end when its window closed\n");
      return 1;
    }
  }
  return 0;
}
