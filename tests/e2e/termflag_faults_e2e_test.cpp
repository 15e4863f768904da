// The real program in a real terminal under the faults a user's terminal brings: the window
// resized while it runs, the ending signals, stops from outside, the terminal it reads going away,
// an output that is not a terminal, its pane killed, and floods of pasted bytes and of mouse
// reports.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/screen_layout.h"
#include "end_to_end_test.h"
#include "frame_in_pane.h"
#include "terminal_given_back.h"
#include "testing/tmux/termflag_pane.h"
#include "testing/tmux/tmux_session.h"
#include "tests/support/written_text.h"

namespace termflag {

using namespace std::chrono_literals;

namespace {

constexpr int32_t kWidth = kReferenceGrid.width;
constexpr int32_t kHeight = kReferenceGrid.height;
constexpr size_t kFloodBytes = 1 << 20;
const SliderPlace kWind = ScreenLayoutFor(kWidth, kHeight).sliders[kWindSlider];

// A drag on the Wind slider's track from its '[' to a column beyond one end, held there for one
// more move and released: as the terminal reports it (SGR, counting cells from 1) and as the same
// records in a replay script.
std::string WindDragReports(int32_t column) {
  const int32_t row = kWind.TrackRow();
  return MouseReport(kMousePress, kWind.column, row) + MouseReport(kMouseMotion, column, row) +
         MouseReport(kMouseMotion, column, row) + MouseReport(kMousePress, column, row, true);
}
std::string WindDragScript(int32_t column) {
  const std::string row = std::to_string(kWind.TrackRow());
  const std::string to = std::to_string(column) + " " + row;
  return "mouse " + std::to_string(kWind.column) + " " + row + " 1\nmouse " + to + " 1\nmouse " +
         to + " 1\nmouse " + to + " 0\n";
}
const std::string kWindToLeftEnd = WindDragReports(0);
const std::string kWindToLeftEndScript = WindDragScript(0);
const std::string kWindToRightEnd = WindDragReports(39);
const std::string kWindToRightEndScript = WindDragScript(39);

// Waits until the pane shows the layout, then holds it to it for a while longer, so that stray
// characters that come after the repaint are caught too.
void ExpectLayout(const TmuxSession& tmux, const Reference& reference) {
  std::string difference;
  const bool shown = TmuxSession::WaitUntil([&] {
    difference = LayoutDifference(tmux, reference);
    return difference.empty();
  });
  ASSERT_TRUE(shown) << difference << "\n" << tmux.Capture();
  for (int i = 0; i < 5; ++i) {
    std::this_thread::sleep_for(100ms);
    difference = LayoutDifference(tmux, reference);
    ASSERT_EQ(difference, "") << tmux.Capture();
  }
}

// Whether the counter goes on past `frames` frames beyond what it shows now.
bool KeepsCounting(const TmuxSession& tmux, int32_t frames) {
  const int32_t from = ShownFrame(tmux);
  return from >= 0 && TmuxSession::WaitUntil([&] { return ShownFrame(tmux) > from + frames; });
}

bool Running(int32_t pid) {
  const std::string state = ProcessState(pid);
  return !state.empty() && state != "Z";
}

// Random bytes as pasted garbage brings them, less three kinds. Raw mode keeps the terminal's
// signal characters, so that Ctrl+C still ends the program: pasted, they would end or stop it as
// the keys do; so would q and Q, the program's own key to end. And no mouse report: the second
// flood brings those.
std::string RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < count) {
    const char byte = static_cast<char>(random() & 0xFF);
    const bool afterCsi =
        bytes.size() >= 2 && bytes[bytes.size() - 2] == '\x1b' && bytes.back() == '[';
    if (byte == '\x03' || byte == '\x1a' || byte == '\x1c' || byte == 'q' || byte == 'Q' ||
        (afterCsi && (byte == 'M' || byte == '<'))) {
      continue;
    }
    bytes += byte;
  }
  return bytes;
}

std::string Sgr(int32_t button, int32_t column, int32_t row, char final = 'M') {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" +
         std::to_string(row) + final;
}

// One long left-button drag that starts on the empty top right of the screen, so that only the
// view turns, whatever its moves cross: motion in SGR and X10 form, with modifiers, wheel turns,
// right-button clicks and motion reports without a button, coordinates far beyond the grid.
std::string MouseReportFlood(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes = Sgr(0, 81, 11);
  while (bytes.size() < count) {
    const int32_t column = 1 + static_cast<int32_t>(random() % 300);
    const int32_t row = 1 + static_cast<int32_t>(random() % 200);
    switch (random() % 8) {
      case 0:
        bytes += Sgr(64 + static_cast<int32_t>(random() % 2), column, row);
        break;
      case 1:
        bytes += Sgr(2, column, row);
        break;
      case 2:
        bytes += Sgr(2, column, row, 'm');
        break;
      case 3:
        bytes += "\x1b[M@";  // X10: motion with the left button, then 32 + column and row
        bytes += static_cast<char>(32 + std::min(column, 223));
        bytes += static_cast<char>(32 + std::min(row, 223));
        break;
      case 4:
        bytes += Sgr(35, column, row);
        break;
      case 5:
        bytes += Sgr(32 + 4 + 16, column, row);  // Shift and Control
        break;
      default:
        bytes += Sgr(32, column, row);
        break;
    }
  }
  return bytes + Sgr(0, 81, 11, 'm');
}

// What tmux sees set in the terminal: the alternate screen, mouse button reports in SGR form, the
// cursor's visibility; as termflag sets it, and as a shell has it.
constexpr char kModes[] = "#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}";
constexpr char kTermflagModes[] = "1 1 1 0";
constexpr char kShellModes[] = "0 0 0 1";

// Whether the pane's terminal takes input byte by byte as it comes, without echo.
bool PaneTerminalIsRaw(const TmuxSession& tmux) {
  const int descriptor =
      open(tmux.Format("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    return false;
  }
  termios settings{};
  const bool read = tcgetattr(descriptor, &settings) == 0;
  close(descriptor);
  return read && (settings.c_lflag & (ICANON | ECHO)) == 0;
}

// After termflag has continued: within a second the pane shows its whole frame, in raw mode with
// every screen mode set, and it stays so; a drag on the Wind slider then moves it.
void ExpectTakenAgainWithinASecond(const TmuxSession& tmux,
                                   std::chrono::steady_clock::time_point continued) {
  const Reference reference = ReferenceFrame(kReferenceGrid);
  std::string difference;
  const bool back = TmuxSession::WaitUntil([&] {
    difference = LayoutDifference(tmux, reference);
    return difference.empty() && tmux.Format(kModes) == kTermflagModes && PaneTerminalIsRaw(tmux);
  });
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - continued);
  ASSERT_TRUE(back) << difference << "\n"
                    << tmux.Format(kModes) << "\n"
                    << tmux.Capture();
  EXPECT_LT(took, 1s);
  std::printf("the whole frame back %lld ms after termflag continued\n",
              static_cast<long long>(took.count()));
  ExpectLayout(tmux, reference);
  tmux.SendBytes(kWindToRightEnd);
  EXPECT_TRUE(tmux.WaitForText("Wind: 100")) << tmux.Capture();
}

struct WhileStopped {
  const char* name;
  // Done to the pane while termflag is stopped; returns once the pane shows it.
  std::function<bool(const TmuxSession&)> disturb;
};

class TermflagFaults : public EndToEndTest {};

}  // namespace

// Each size shows the grid laid out for it, and a window below the smallest grid the notice.
TEST_F(TermflagFaults, ResizedWhileRunningItShowsItsFrameAndNothingElse) {
  TmuxSession tmux(kWidth, kHeight, TermflagCommand());
  ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();
  ExpectLayout(tmux, ReferenceFrame(kReferenceGrid));
  for (const auto& [width, height] : {std::pair{60, 20}, std::pair{140, 70}, std::pair{100, 60}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    tmux.Resize(width, height);
    ExpectLayout(tmux, ReferenceFrame(ConsoleSize{width, height}));
  }
  EXPECT_TRUE(KeepsCounting(tmux, 10)) << tmux.Capture();
}

TEST_F(TermflagFaults, SigintSigtermAndSighupEachGiveTheTerminalBack) {
  for (const EndingSignal& c :
       {EndingSignal{SIGINT, "130"}, EndingSignal{SIGTERM, "143"}, EndingSignal{SIGHUP, "129"}}) {
    SCOPED_TRACE(strsignal(c.number));
    TmuxSession tmux(kWidth, kHeight, TermflagCommand());
    const int32_t pid = WaitForTermflag(tmux);
    ASSERT_GT(pid, 0);
    SendEndingSignal(tmux, pid, c.number);
    ExpectTerminalGivenBack(tmux, "termflag", c.exitStatus);
  }
}

// The device refuses a standard input that is not a terminal at start, so the input that ends is a
// second terminal, another pane's: when that pane is killed, reading it gives end of file.
TEST_F(TermflagFaults, KeepsRunningWhenTheTerminalItReadsGoesAway) {
  TmuxSession tmux(kWidth, kHeight, {"/bin/sh", "-c", "exec sleep 100000"});
  const std::string inputPane = tmux.Format("#{pane_id}");
  const std::string inputTerminal = tmux.Format("#{pane_tty}");
  ASSERT_FALSE(inputTerminal.empty());
  // The new window becomes the current one, which the session's target names from now on.
  tmux.Tmux({"new-window", "-t", tmux.target, "/bin/sh", "-c",
             ReportingShell("termflag", TERMFLAG_PATH, "<" + inputTerminal)});
  const int32_t pid = WaitForTermflag(tmux);
  ASSERT_GT(pid, 0);
  // Mouse reports typed on the other terminal are what termflag reads.
  std::vector<std::string> typed = {"send-keys", "-t", inputPane, "-H"};
  for (const char byte : std::string(kWindToRightEnd)) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(static_cast<uint8_t>(byte)));
    typed.push_back(hex);
  }
  tmux.Tmux(typed);
  ASSERT_TRUE(tmux.WaitForText("Wind: 100")) << tmux.Capture();

  tmux.Tmux({"kill-pane", "-t", inputPane});
  EXPECT_TRUE(KeepsCounting(tmux, 30)) << tmux.Capture();
  EXPECT_TRUE(Running(pid));
  ExpectLayout(tmux, ReferenceFrame(kReferenceGrid, kWindToRightEndScript));

  kill(pid, SIGTERM);
  ExpectTerminalGivenBack(tmux, "termflag", "143");
}

// The message and the prompt reach the user on standard error as well as where standard output
// goes, and the terminal is left as it was.
TEST_F(TermflagFaults, AnOutputThatIsNotATerminalIsAClearErrorAndAFailure) {
  char path[] = "/tmp/termflag-output-XXXXXX";
  const int descriptor = mkstemp(path);
  ASSERT_GE(descriptor, 0);
  close(descriptor);
  {
    TmuxSession tmux(kWidth, kHeight, TermflagCommand(std::string(">") + path));
    ASSERT_TRUE(tmux.WaitForText("Exception: standard output is not a terminal")) << tmux.Capture();
    ASSERT_TRUE(tmux.WaitForText("Press Enter...")) << tmux.Capture();
    tmux.SendKeys("Enter");
    ExpectTerminalGivenBack(tmux, "termflag", "1");
  }
  EXPECT_EQ(FileText(path), "Exception: standard output is not a terminal\nPress Enter...");
  std::remove(path);
}

struct TerminalTypeCase {
  const char* prelude;
  const char* message;
};

// A terminal that TERM says takes no control sequences is refused before anything is sent to it.
TEST_F(TermflagFaults, ATerminalThatTakesNoSequencesIsAClearErrorAndAFailure) {
  const TerminalTypeCase cases[] = {
      {"TERM=dumb ", "Exception: TERM is dumb: "},
      {"env -u TERM ", "Exception: TERM is not set: "},
  };
  for (const TerminalTypeCase& c : cases) {
    SCOPED_TRACE(c.prelude);
    TmuxSession tmux(kWidth, kHeight, TermflagCommand("", c.prelude));
    ASSERT_TRUE(tmux.WaitForText("Press Enter...")) << tmux.Capture();
    EXPECT_NE(tmux.Capture().find(c.message), std::string::npos) << tmux.Capture();
    tmux.SendKeys("Enter");
    ExpectTerminalGivenBack(tmux, "termflag", "1");
  }
}

// With SIGHUP ignored (nohup), the first failed write to the vanished terminal ends it instead.
TEST_F(TermflagFaults, KillingItsPaneEndsItWithinASecond) {
  for (const char* prelude : {"", "trap '' HUP; "}) {
    SCOPED_TRACE(prelude);
    // termflag is the pane's own process, so that tmux reaps it when it ends.
    TmuxSession tmux(kWidth, kHeight,
                     {"/bin/sh", "-c", prelude + std::string("exec '") + TERMFLAG_PATH + "'"});
    ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();
    const int32_t pid = std::stoi(tmux.Format("#{pane_pid}"));
    ASSERT_TRUE(Running(pid));
    const auto killed = std::chrono::steady_clock::now();
    tmux.KillPane();
    ASSERT_TRUE(TmuxSession::WaitUntil([pid] { return !Running(pid); }, 10s));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - killed);
    EXPECT_LT(took, 1s);
    std::printf("pane killed%s: termflag ended after %lld ms\n",
                *prelude != '\0' ? " (SIGHUP ignored)" : "", static_cast<long long>(took.count()));
  }
}

struct Flood {
  const char* name;
  std::string bytes;
};

// After each flood the Wind slider is dragged to its left end: once its caption says so, the whole
// flood has been read. The frame then shows no byte of it, and the slider still follows a drag.
TEST_F(TermflagFaults, AMebibyteFloodIsNeitherShownNorInTheWay) {
  const Flood floods[] = {{"random bytes", RandomBytes(kFloodBytes, 5)},
                          {"mouse reports", MouseReportFlood(kFloodBytes, 7)}};
  const Reference windAtLeftEnd = ReferenceFrame(kReferenceGrid, kWindToLeftEndScript);
  const Reference windAtRightEnd = ReferenceFrame(kReferenceGrid, kWindToRightEndScript);
  for (const Flood& flood : floods) {
    SCOPED_TRACE(flood.name);
    TmuxSession tmux(kWidth, kHeight, TermflagCommand());
    ASSERT_TRUE(tmux.WaitForText("Wind: 26")) << tmux.Capture();
    const int32_t before = ShownFrame(tmux);

    PasteBytes(tmux, flood.bytes + kWindToLeftEnd);
    ASSERT_TRUE(tmux.WaitForText("Wind: 0", 120s)) << tmux.Capture();
    EXPECT_GT(ShownFrame(tmux), before);
    EXPECT_TRUE(KeepsCounting(tmux, 10)) << tmux.Capture();
    ExpectLayout(tmux, windAtLeftEnd);

    tmux.SendBytes(kWindToRightEnd);
    ASSERT_TRUE(tmux.WaitForText("Wind: 100")) << tmux.Capture();
    ExpectLayout(tmux, windAtRightEnd);
    const int32_t pid = ChildOfPane(tmux);
    kill(pid, SIGTERM);
    ExpectTerminalGivenBack(tmux, "termflag", "143");
  }
}

struct InterruptBurst {
  char character;
  const char* exitStatus;
};

// A paste that brings many interrupt characters, as a user who presses Ctrl+C again and again
// because the program seems slow to end: the first ends it, and those that come after, while the
// terminal is being given back and once it has been, must not cost the bytes that give it back.
TEST_F(TermflagFaults, ABurstOfInterruptCharactersStillGivesTheTerminalBack) {
  // A few runs each: the race it guards against was lost in about one run of seven.
  const int32_t runs = 3;
  for (const InterruptBurst& c : {InterruptBurst{'\x03', "130"}, InterruptBurst{'\x1c', "131"}}) {
    std::string burst(kFloodBytes, 'a');
    for (int32_t i = 0; i < 200; ++i) {
      burst += c.character;
      burst += std::string(1000, 'b');
    }
    burst += std::string(kFloodBytes, 'c');
    for (int32_t run = 0; run < runs; ++run) {
      SCOPED_TRACE(testing::Message()
                   << "byte " << static_cast<int>(c.character) << " run " << run);
      char pattern[] = "/tmp/termflag-burst-XXXXXX";
      ASSERT_NE(mkdtemp(pattern), nullptr);
      const std::string directory = pattern;
      {
        TmuxSession tmux(kWidth, kHeight,
                         {"/bin/sh", "-c", ReportingToFilesShell(TERMFLAG_PATH, directory)});
        ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();
        PasteBytes(tmux, burst);
        ExpectTerminalGivenBackToFiles(tmux, directory, c.exitStatus);
      }
      rmdir(directory.c_str());
    }
  }
}

// A window dragged to a new size sends a hundred SIGWINCH a second. None of them may bring the
// next pass sooner, so the flag keeps its pace, yet a resize among them still shows at once.
TEST_F(TermflagFaults, AStormOfResizeSignalsKeepsThePaceAndStillRepaints) {
  TmuxSession tmux(kWidth, kHeight, TermflagCommand());
  const int32_t pid = WaitForTermflag(tmux);
  ASSERT_GT(pid, 0);
  const int32_t firstFrame = ShownFrame(tmux);
  const auto start = std::chrono::steady_clock::now();
  std::thread storm([&] {
    for (int32_t i = 0; i < 400; ++i) {
      std::this_thread::sleep_until(start + i * 10ms);
      kill(pid, SIGWINCH);
    }
  });
  std::this_thread::sleep_until(start + 1s);
  tmux.Resize(120, 30);
  ExpectLayout(tmux, ReferenceFrame(ConsoleSize{120, 30}));
  tmux.Resize(kWidth, kHeight);
  ExpectLayout(tmux, ReferenceFrame(kReferenceGrid));
  storm.join();
  const int32_t lastFrame = ShownFrame(tmux);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_GE(firstFrame, 0);
  ASSERT_GE(lastFrame, firstFrame);
  const double passesPerSecond = (lastFrame - firstFrame) / seconds;
  std::printf("resize storm: %d passes in %.2f s, %.1f a second\n", lastFrame - firstFrame, seconds,
              passesPerSecond);
  // One pass and a 33 ms pause each: at most 30 a second, and some slack for reading the counter.
  EXPECT_LE(passesPerSecond, 36.0);
  EXPECT_TRUE(Running(pid));
}

// SIGSTOP cannot be caught: termflag stops with the terminal in its modes, and whatever happens to
// the terminal meanwhile, another program writing over the screen or a reset that turns mouse
// reporting off, is mended when it continues.
TEST_F(TermflagFaults, StoppedAndContinuedItTakesTheTerminalAgainWithItsWholeFrame) {
  const WhileStopped cases[] = {
      {"written over",
       [](const TmuxSession& tmux) {
         WriteToPaneTerminal(tmux, "\x1b[0m\x1b[2J\x1b[Hwritten over meanwhile\r\n");
         return tmux.WaitForText("written over meanwhile");
       }},
      {"terminal reset",
       [](const TmuxSession& tmux) {
         tmux.Tmux({"send-keys", "-t", tmux.target, "-R"});
         return TmuxSession::WaitUntil([&] { return tmux.Format(kModes) == "1 0 0 1"; });
       }},
  };
  for (int32_t run = 0; run < 3; ++run) {
    for (const WhileStopped& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", run " << run);
      TmuxSession tmux(kWidth, kHeight, TermflagCommand());
      const int32_t pid = WaitForTermflag(tmux);
      ASSERT_GT(pid, 0);
      ASSERT_TRUE(tmux.WaitForText("Wind: 26")) << tmux.Capture();
      kill(pid, SIGSTOP);
      ASSERT_TRUE(TmuxSession::WaitUntil([&] { return ProcessState(pid) == "T"; }));
      ASSERT_TRUE(c.disturb(tmux)) << tmux.Format(kModes) << "\n" << tmux.Capture();
      kill(pid, SIGCONT);
      ExpectTakenAgainWithinASecond(tmux, std::chrono::steady_clock::now());
      kill(pid, SIGTERM);
      ExpectTerminalGivenBack(tmux, "termflag", "143");
    }
  }
}

struct StopFromOutside {
  int number;
  // Whether termflag can give the terminal back before it stops: not on SIGSTOP, which it cannot
  // catch.
  bool givenBack;
};

// termflag as a job of an interactive shell, stopped by a signal from outside, then brought back
// with fg.
TEST_F(TermflagFaults, StoppedFromOutsideAsAShellsJobItTakesTheTerminalAgainAfterFg) {
  if (access("/bin/bash", X_OK) != 0) {
    GTEST_SKIP() << "no bash for job control";
  }
  const StopFromOutside cases[] = {{SIGTTOU, true}, {SIGTTIN, true}, {SIGSTOP, false}};
  for (int32_t run = 0; run < 3; ++run) {
    for (const StopFromOutside& c : cases) {
      SCOPED_TRACE(testing::Message() << strsignal(c.number) << ", run " << run);
      TmuxSession tmux(kWidth, kHeight, {"/bin/bash", "--norc", "--noprofile", "-i"});
      tmux.SendText("'" + std::string(TERMFLAG_PATH) + "'");
      tmux.SendKeys("Enter");
      const int32_t pid = WaitForTermflag(tmux);
      ASSERT_GT(pid, 0);
      ASSERT_TRUE(tmux.WaitForText("Wind: 26")) << tmux.Capture();
      kill(pid, c.number);
      ASSERT_TRUE(TmuxSession::WaitUntil([&] { return ProcessState(pid) == "T"; }));
      // fg typed before the shell has seen the job stop would reach termflag instead.
      ASSERT_TRUE(tmux.WaitForText("Stopped")) << tmux.Capture();
      const char* whileStopped = c.givenBack ? kShellModes : kTermflagModes;
      EXPECT_TRUE(TmuxSession::WaitUntil([&] { return tmux.Format(kModes) == whileStopped; }))
          << tmux.Format(kModes);
      tmux.SendText("fg");
      tmux.SendKeys("Enter");
      ExpectTakenAgainWithinASecond(tmux, std::chrono::steady_clock::now());
      tmux.SendKeys("q");
      EXPECT_TRUE(TmuxSession::WaitUntil([&] { return !Running(pid); }, 5s)) << tmux.Capture();
      EXPECT_TRUE(TmuxSession::WaitUntil([&] { return tmux.Format(kModes) == kShellModes; }))
          << tmux.Format(kModes);
    }
  }
}

}  // namespace termflag
