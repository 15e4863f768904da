/*
 * Blocks the calling thread; milliseconds must not be negative, since -1 converts to INFINITE.
 */
#include "console/win32/win32_frame_pause.h"

#include <windows.h>

namespace termflag {

void Win32FramePause::Wait(int32_t milliseconds) {
  Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace termflag
