// termflag in a browser page. The page's script calls these functions: termflag_start once, with
// the grid it picked from its viewport, then on each tick of its timer, every
// termflag_frame_period milliseconds, it puts the input waiting into the inbox, runs termflag_tick
// and writes the bytes of termflag_take_output to its terminal; termflag_resize whenever its
// viewport makes it pick another grid. Nothing here waits: between two ticks the page's own events
// run, and the timer is the pause.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/frame_period.h"
#include "app/report_exception.h"
#include "app/screen_layout.h"
#include "app/size_notice.h"
#include "console/web/web_console_device.h"

namespace termflag {

namespace {

// The device outlives the application on it.
struct WebRun {
  explicit WebRun(ConsoleSize terminal) : device(TermflagSizeNotice, terminal) {}

  WebConsoleDevice device;
  Application app{device};
  // Every tick but the first takes the input that waited since the pass before it.
  bool passRun = false;
};

std::unique_ptr<WebRun> run;
// The bytes handed to the page by the last termflag_take_output.
std::string taken;
// What a run that has ended presented before the error, still to be handed over.
std::string unsent;
// How the run ended, as the terminal program reports it; empty while it runs.
std::string report;

// Ends the run as the terminal program's entry routine does: the console is given up first, then
// the error is reported, here as text that the page shows. What was presented before still
// reaches the terminal, as it would have on a terminal written to at once.
void EndRun(std::exception_ptr error) {
  if (run) {
    run->device.TakeOutput(unsent);
  }
  run.reset();
  char* text = nullptr;
  size_t length = 0;
  std::FILE* out = open_memstream(&text, &length);
  if (out == nullptr) {
    // Only when memory has run out, which is then most likely the error itself: std::bad_alloc,
    // which is reported so.
    report = "Unknown exception was caught.\n";
    return;
  }
  ReportException(error, out);
  std::fclose(out);
  report.assign(text, length);
  std::free(text);
}

}  // namespace

extern "C" {

// Creates the application on a screen of the page's terminal, columns x rows cells, or of the size
// the program asks for where the page gives none (0 x 0); the start bytes are then waiting in the
// output. Returns 0, or 1 when the run ended (see termflag_report).
EMSCRIPTEN_KEEPALIVE int32_t termflag_start(int32_t columns, int32_t rows) {
  try {
    run = std::make_unique<WebRun>(ConsoleSize{columns, rows});
  } catch (...) {
    EndRun(std::current_exception());
  }
  return run ? 0 : 1;
}

// The pause between two ticks, in milliseconds: the interactive program's frame period.
EMSCRIPTEN_KEEPALIVE int32_t termflag_frame_period() {
  return kFramePeriodMilliseconds;
}

// The size of the page's terminal in cells: the one the page gave, or the one the program asked
// for.
EMSCRIPTEN_KEEPALIVE int32_t termflag_columns() {
  return run ? run->device.Width() : 0;
}

EMSCRIPTEN_KEEPALIVE int32_t termflag_rows() {
  return run ? run->device.Height() : 0;
}

// The grids the program lays out, from the smallest to the largest, for the page to pick its
// terminal's grid between.
EMSCRIPTEN_KEEPALIVE int32_t termflag_smallest_columns() {
  return kGridBounds.smallest.width;
}

EMSCRIPTEN_KEEPALIVE int32_t termflag_smallest_rows() {
  return kGridBounds.smallest.height;
}

EMSCRIPTEN_KEEPALIVE int32_t termflag_largest_columns() {
  return kGridBounds.largest.width;
}

EMSCRIPTEN_KEEPALIVE int32_t termflag_largest_rows() {
  return kGridBounds.largest.height;
}

// The page's terminal is now columns x rows cells: the program is told at the next tick, after the
// input that came before.
EMSCRIPTEN_KEEPALIVE void termflag_resize(int32_t columns, int32_t rows) {
  if (run) {
    run->device.Resize(ConsoleSize{columns, rows});
  }
}

// Where the page writes input bytes, and how many fit there now; termflag_feed then takes them.
EMSCRIPTEN_KEEPALIVE char* termflag_inbox() {
  return run ? run->device.InboxSpace() : nullptr;
}

EMSCRIPTEN_KEEPALIVE uint32_t termflag_inbox_room() {
  return run ? static_cast<uint32_t>(run->device.InboxRoom()) : 0;
}

EMSCRIPTEN_KEEPALIVE void termflag_feed(uint32_t count) {
  if (run) {
    run->device.CommitInput(count);
  }
}

// The input waiting, read just before the pass that shows it, then one pass. Returns 0, or 1 when
// the run has ended: by an error, or because the input held the key q.
EMSCRIPTEN_KEEPALIVE int32_t termflag_tick() {
  if (!run) {
    return 1;
  }
  try {
    if (run->passRun) {
      run->app.TakeInput();
    }
    if (run->app.QuitRequested()) {
      run->device.TakeOutput(unsent);
      run.reset();
      report = "termflag has ended: q was pressed. Reload the page to start it again.\n";
      return 1;
    }
    run->app.RunPass();
    run->passRun = true;
  } catch (...) {
    EndRun(std::current_exception());
  }
  return run ? 0 : 1;
}

// Hands over the bytes for the terminal queued since the last call: returns their count; they
// stand at termflag_output() until the next call.
EMSCRIPTEN_KEEPALIVE uint32_t termflag_take_output() {
  if (run) {
    run->device.TakeOutput(taken);
  } else {
    taken.clear();
    taken.swap(unsent);
  }
  return static_cast<uint32_t>(taken.size());
}

EMSCRIPTEN_KEEPALIVE const char* termflag_output() {
  return taken.data();
}

// How the run ended, with a line break: "Exception: <text>" or "Unknown exception was caught."
// after an error, a sentence of its own after q; empty while it runs.
EMSCRIPTEN_KEEPALIVE const char* termflag_report() {
  return report.c_str();
}

}  // extern "C"

}  // namespace termflag
