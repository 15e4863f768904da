#include "app/frame_pause.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

void PauseMilliseconds(int milliseconds) {
#ifdef _WIN32
  Sleep(static_cast<DWORD>(milliseconds));
#else
  // A signal cuts the pause short; the next pass simply comes a little early.
  timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
#endif
}
