// The real program as a user meets it, in a tmux pane of 100 x 60 cells and one of 300 x 90:
//  - input latency: a press on the Wind slider's track is sent to the pane, and the pane is read
//    every 2 ms until the slider's caption shows the value the press stands for; min / median /
//    max over the trials, from the moment the report is handed to tmux. Both go through one tmux
//    control-mode client, so that no tmux process is started per report or per look;
//  - the CPU the idle program uses, from /proc, over 20 seconds, as a share of one core: once as it
//    starts, untouched, and once more after the latency trials, which leave the Wind slider at 100
//    (the flag flapping hardest) and the control-mode client attached.
// Each program given on the command line is measured in turn at each size, so that an earlier build
// and this one, or two sizes, can be set side by side:
//   interactive_bench [--size WxH ...] [TERMFLAG ...]   (default: both sizes, the one built here)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/screen_layout.h"
#include "testing/tmux/tmux_session.h"

extern char** environ;

namespace termflag {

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

std::vector<Press> Presses(const SliderPlace& place) {
  const SliderDefinition& wind = kSliderDefinitions[kWindSlider];
  const std::string label = std::string(wind.caption) + ": ";
  return {{place.HandleFirst(), label + std::to_string(wind.minValue)},
          {place.HandleLast(), label + std::to_string(wind.maxValue)}};
}

// A tmux client in control mode on the session's server: commands go in as lines, and each answer
// comes back between %begin and %end (or %error) lines, among notifications it skips.
class ControlClient {
 public:
  explicit ControlClient(const TmuxSession& tmux) {
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) {
      return;
    }
    const std::vector<std::string> arguments = {
        "tmux", "-u",     "-S", tmux.socket, "-f", tmux.configuration,
        "-C",   "attach", "-t", tmux.target};
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    if (posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), environ) != 0) {
      pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    commands = input[1];
    answers = output[0];
    // Attaching is answered like a command: that answer comes first, and is not any command's.
    for (std::string text;
         NextLine(text) && text.rfind("%end", 0) != 0 && text.rfind("%error", 0) != 0;) {
    }
  }
  ~ControlClient() {
    if (commands >= 0) {
      close(commands);
    }
    if (answers >= 0) {
      close(answers);
    }
    if (pid > 0) {
      waitpid(pid, nullptr, 0);
    }
  }
  ControlClient(const ControlClient&) = delete;
  ControlClient& operator=(const ControlClient&) = delete;

  // The lines of the command's answer; false if tmux refused it or went away.
  bool Command(const std::string& command, std::vector<std::string>& lines) {
    const std::string line = command + "\n";
    if (write(commands, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return false;
    }
    lines.clear();
    bool inAnswer = false;
    for (std::string text; NextLine(text);) {
      if (text.rfind("%begin", 0) == 0) {
        inAnswer = true;
      } else if (inAnswer && (text.rfind("%end", 0) == 0 || text.rfind("%error", 0) == 0)) {
        return text.rfind("%end", 0) == 0;
      } else if (inAnswer) {
        lines.push_back(text);
      }
    }
    return false;
  }

 private:
  bool NextLine(std::string& line) {
    for (;;) {
      const size_t end = buffered.find('\n');
      if (end != std::string::npos) {
        line = buffered.substr(0, end);
        buffered.erase(0, end + 1);
        return true;
      }
      char chunk[65536];
      const ssize_t count = read(answers, chunk, sizeof chunk);
      if (count <= 0) {
        return false;
      }
      buffered.append(chunk, static_cast<size_t>(count));
    }
  }

  pid_t pid = -1;
  int commands = -1;
  int answers = -1;
  std::string buffered;
};

// tmux's send-keys -H of the bytes.
std::string SendBytesCommand(const std::string& target, const std::string& bytes) {
  std::string command = "send-keys -t " + target + " -H";
  for (const char byte : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x",
                  static_cast<unsigned>(static_cast<unsigned char>(byte)));
    command += hex;
  }
  return command;
}

// The SGR report of the left button going down (or up) at a 0-based cell.
std::string LeftButton(int32_t column, int32_t row, bool down) {
  return "\x1b[<0;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) +
         (down ? "M" : "m");
}

// Whether the row begins with the caption, and no further digit follows it ("Wind: 10" is not
// "Wind: 100"). tmux leaves a row's trailing blanks out.
bool ShowsCaption(const std::string& row, const SliderPlace& place, const std::string& caption) {
  const std::string start = std::string(static_cast<size_t>(place.column), ' ') + caption;
  return row.rfind(start, 0) == 0 && (row.size() == start.size() ||
                                      !std::isdigit(static_cast<unsigned char>(row[start.size()])));
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Latency(const TmuxSession& tmux, const ScreenLayout& layout) {
  const SliderPlace& wind = layout.sliders[kWindSlider];
  const int32_t captionRow = wind.captionRow;
  const std::string look = "capture-pane -p -t " + tmux.target + " -S " +
                           std::to_string(captionRow) + " -E " + std::to_string(captionRow);
  const std::vector<Press> presses = Presses(wind);
  ControlClient client(tmux);
  std::vector<std::string> answer;
  // Presses land anywhere in the frame period, as a user's do.
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> stagger(0, 33);
  std::vector<double> samples;
  for (int32_t trial = 0; trial < kTrials; ++trial) {
    const Press& press = presses[static_cast<size_t>(trial) % presses.size()];
    std::this_thread::sleep_for(std::chrono::milliseconds(stagger(random)));
    const Clock::time_point sent = Clock::now();
    client.Command(SendBytesCommand(tmux.target, LeftButton(press.column, captionRow + 1, true)),
                   answer);
    bool shown = false;
    while (Clock::now() - sent < kTrialDeadline) {
      if (client.Command(look, answer) && !answer.empty() &&
          ShowsCaption(answer.front(), wind, press.caption)) {
        shown = true;
        break;
      }
      std::this_thread::sleep_for(kPoll);
    }
    const Clock::time_point seen = Clock::now();
    client.Command(SendBytesCommand(tmux.target, LeftButton(press.column, captionRow + 1, false)),
                   answer);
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

// The time a process has spent on a processor, in seconds: from /proc/PID/schedstat, in
// nanoseconds, where the kernel keeps it; else its user and system time from /proc/PID/stat
// (fields 14 and 15), in clock ticks, a hundredth of a second here, which over 20 s is 0.05 % of
// a core. Negative when the process cannot be read.
double CpuSeconds(const std::string& pid) {
  std::ifstream schedstat("/proc/" + pid + "/schedstat");
  long long onCpu = -1;
  if (schedstat >> onCpu && onCpu >= 0) {
    return static_cast<double>(onCpu) * 1e-9;
  }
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
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void IdleCpu(const TmuxSession& tmux, const char* when) {
  const std::string pid = tmux.Format("#{pane_pid}");
  const double before = CpuSeconds(pid);
  const Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(kIdleSpan);
  const double after = CpuSeconds(pid);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (before < 0 || after < 0) {
    std::printf("  idle CPU, %s: the process could not be read\n", when);
    return;
  }
  std::printf("  idle CPU, %s, over %.0f s: %.2f %% of one core\n", when, seconds,
              100.0 * (after - before) / seconds);
}

}  // namespace

}  // namespace termflag

int main(int argc, char** argv) {
  using namespace termflag;
  if (!TmuxSession::Available()) {
    std::printf("tmux not found: the interactive measurements need it (apt-get install tmux)\n");
    return 0;
  }
  std::vector<ConsoleSize> sizes;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    ConsoleSize size;
    char end = 0;
    if (argument == "--size" && i + 1 < argc &&
        std::sscanf(argv[i + 1], "%dx%d%c", &size.width, &size.height, &end) == 2 &&
        size.width > 0 && size.height > 0) {
      sizes.push_back(size);
      ++i;
    } else if (argument == "--size") {
      std::fprintf(stderr, "interactive_bench: --size needs WxH, such as 300x90\n");
      return 2;
    } else {
      programs.push_back(argument);
    }
  }
  if (sizes.empty()) {
    sizes = {kReferenceGrid, ConsoleSize{300, 90}};
  }
  if (programs.empty()) {
    programs.push_back(TERMFLAG_PATH);
  }
  for (const ConsoleSize& size : sizes) {
    for (const std::string& program : programs) {
      std::printf("%s in %d x %d\n", program.c_str(), size.width, size.height);
      TmuxSession tmux(size.width, size.height, {program});
      if (!tmux.WaitForText("Frame: ")) {
        std::printf("  did not start\n");
        continue;
      }
      IdleCpu(tmux, "untouched");
      Latency(tmux, ScreenLayoutFor(size.width, size.height));
      IdleCpu(tmux, "after the latency trials");
    }
  }
  return 0;
}
