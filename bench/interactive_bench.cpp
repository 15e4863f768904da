// The real program as a user meets it, in a tmux pane of 100 x 60 cells:
//  - input latency: a press on the Wind slider's track is sent to the pane, and the pane is read
//    every 2 ms until the slider's caption shows the value the press stands for; min / median /
//    max over the trials, from the moment the report is handed to tmux;
//  - the CPU the idle program uses, from /proc, over 20 seconds, as a share of one core.
// Each program given on the command line is measured in turn, so that an earlier build and this
// one can be set side by side:  interactive_bench [TERMFLAG ...]  (default: the one built here).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/control_panel_layout.h"
#include "support/tmux_session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kTrials = 100;
constexpr auto kPoll = std::chrono::milliseconds(2);
constexpr auto kTrialDeadline = std::chrono::seconds(2);
constexpr auto kIdleSpan = std::chrono::seconds(20);

// The ends of the Wind slider's track and what its caption reads with the handle there.
struct Press {
  int32_t column;
  std::string caption;
};

std::vector<Press> Presses() {
  const SliderLayout& wind = kSliderLayouts[kWindSlider];
  const std::string label = std::string(wind.caption) + ": ";
  return {{kSliderHandleFirst, label + std::to_string(wind.minValue)},
          {kSliderHandleLast, label + std::to_string(wind.maxValue)}};
}

// The SGR report of the left button going down (or up) at a 0-based cell.
std::string LeftButton(int32_t column, int32_t row, bool down) {
  return "\x1b[<0;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) +
         (down ? "M" : "m");
}

// The row of the pane's text, or "" where the pane has fewer rows.
std::string Row(const std::string& text, int32_t row) {
  size_t from = 0;
  for (int32_t i = 0; i < row; ++i) {
    from = text.find('\n', from);
    if (from == std::string::npos) {
      return "";
    }
    ++from;
  }
  return text.substr(from, text.find('\n', from) - from);
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Latency(const TmuxSession& tmux, int32_t screenHeight) {
  const int32_t captionRow = SliderCaptionRow(kSliderLayouts[kWindSlider], screenHeight);
  const std::vector<Press> presses = Presses();
  // Presses land anywhere in the frame period, as a user's do.
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> stagger(0, 33);
  std::vector<double> samples;
  for (int32_t trial = 0; trial < kTrials; ++trial) {
    const Press& press = presses[static_cast<size_t>(trial) % presses.size()];
    std::this_thread::sleep_for(std::chrono::milliseconds(stagger(random)));
    const Clock::time_point sent = Clock::now();
    tmux.SendBytes(LeftButton(press.column, captionRow + 1, true));
    bool shown = false;
    while (Clock::now() - sent < kTrialDeadline) {
      if (Row(tmux.Capture(), captionRow).rfind("  " + press.caption + " ", 0) == 0) {
        shown = true;
        break;
      }
      std::this_thread::sleep_for(kPoll);
    }
    const Clock::time_point seen = Clock::now();
    tmux.SendBytes(LeftButton(press.column, captionRow + 1, false));
    if (!shown) {
      std::printf("  trial %d: '%s' not shown within %.0f ms\n", trial, press.caption.c_str(),
                  Milliseconds(kTrialDeadline));
      continue;
    }
    samples.push_back(Milliseconds(seen - sent));
  }
  if (samples.empty()) {
    std::printf("  input latency: no trial was seen\n");
    return;
  }
  std::sort(samples.begin(), samples.end());
  std::printf("  input latency over %zu trials: min %.1f ms, median %.1f ms, max %.1f ms\n",
              samples.size(), samples.front(), samples[samples.size() / 2], samples.back());
}

// User and system time of a process in clock ticks, from /proc/PID/stat (fields 14 and 15).
long CpuTicks(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The command name in field 2 may hold blanks; the fields after it follow its closing bracket.
  const size_t end = text.rfind(')');
  if (end == std::string::npos) {
    return -1;
  }
  std::istringstream fields(text.substr(end + 2));
  std::string field;
  long user = 0;
  long system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) {
      user = std::atol(field.c_str());
    } else if (i == 15) {
      system = std::atol(field.c_str());
    }
  }
  return user + system;
}

void IdleCpu(const TmuxSession& tmux) {
  const std::string pid = tmux.Format("#{pane_pid}");
  const long before = CpuTicks(pid);
  const Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(kIdleSpan);
  const long after = CpuTicks(pid);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (before < 0 || after < 0) {
    std::printf("  idle CPU: the process could not be read\n");
    return;
  }
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf("  idle CPU over %.0f s: %.2f %% of one core\n", seconds,
              100.0 * static_cast<double>(after - before) / ticks / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (!TmuxSession::Available()) {
    std::printf("tmux not found: the interactive measurements need it (apt-get install tmux)\n");
    return 0;
  }
  std::vector<std::string> programs(argv + 1, argv + argc);
  if (programs.empty()) {
    programs.push_back(TERMFLAG_PATH);
  }
  for (const std::string& program : programs) {
    std::printf("%s\n", program.c_str());
    TmuxSession tmux(kScreenWidth, kScreenHeight, {program});
    if (!tmux.WaitForText("Frame: ")) {
      std::printf("  did not start\n");
      continue;
    }
    Latency(tmux, kScreenHeight);
    IdleCpu(tmux);
  }
  return 0;
}
