// The real program inside GNU screen as it comes, which fills the cells it erases with its own
// default colours (defbce off), itself inside tmux, which shows what screen drew.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "end_to_end_test.h"
#include "testing/tmux/tmux_session.h"

namespace termflag {

namespace {

// Whether a program of that name is on PATH.
bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "";
  while (!directories.empty()) {
    const size_t colon = directories.find(':');
    const std::string directory = directories.substr(0, colon);
    if (!directory.empty() && access((directory + "/" + program).c_str(), X_OK) == 0) {
      return true;
    }
    directories = colon == std::string::npos ? "" : directories.substr(colon + 1);
  }
  return false;
}

// A directory for screen's configuration and sockets, removed with its contents at the end.
class ScreenDirectory {
 public:
  ScreenDirectory() {
    char pattern[] = "/tmp/termflag-screen-XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
      path = pattern;
    }
  }
  ~ScreenDirectory() {
    if (!path.empty()) {
      std::filesystem::remove_all(path);
    }
  }
  ScreenDirectory(const ScreenDirectory&) = delete;
  ScreenDirectory& operator=(const ScreenDirectory&) = delete;

  std::string path;
};

class GnuScreenEndToEnd : public EndToEndTest {};

}  // namespace

TEST_F(GnuScreenEndToEnd, AsItComesEveryCellOfTheFrameIsOnBlack) {
  ASSERT_TRUE(OnPath("screen"))
      << "GNU screen is not installed: tools/install_packages.sh test installs it";
  ScreenDirectory directory;
  ASSERT_FALSE(directory.path.empty());
  // Screen's sockets go where it demands: a directory of the user's own that nobody else may read.
  const std::string sockets = directory.path + "/sockets";
  ASSERT_EQ(mkdir(sockets.c_str(), 0700), 0);
  // Settings that a system configuration could change, set as screen comes: no back-colour erase,
  // TERM=screen for its window, no status line taking a row; no start-up page. Without autodetach
  // screen ends with its terminal, should tmux go first.
  const std::string configuration = directory.path + "/screenrc";
  std::ofstream(configuration) << "defbce off\nterm screen\nhardstatus off\ncaption splitonly\n"
                                  "startup_message off\nautodetach off\n";
  // screen draws on tmux as on a terminal without back-colour erase, tmux's own terminfo entry for
  // its panes (TERM=screen): every cell reaches tmux written rather than erased, so that
  // capture-pane tells every background. STY unset: inside a screen session, screen would open a
  // window there instead.
  const std::string command = "unset STY; export SCREENDIR='" + sockets +
                              "' TERM=screen; exec screen -c '" + configuration + "' '" +
                              TERMFLAG_PATH + "'";
  TmuxSession tmux(100, 60, {"/bin/sh", "-c", command});
  ASSERT_TRUE(tmux.WaitForText("Frame:")) << tmux.Capture();

  std::string patchwork;
  const bool black = TmuxSession::WaitUntil([&] {
    const TerminalModel screen = tmux.CaptureScreen();
    int32_t others = 0;
    patchwork.clear();
    for (int32_t row = 0; row < screen.height; ++row) {
      for (int32_t column = 0; column < screen.width; ++column) {
        if (screen.At(column, row).ShownBackground() != 0) {
          if (others++ == 0) {
            patchwork = "cell (" + std::to_string(column) + ", " + std::to_string(row) + ") on " +
                        std::to_string(screen.At(column, row).ShownBackground());
          }
        }
      }
    }
    if (others > 0) {
      patchwork += " and " + std::to_string(others - 1) + " more not on black";
    }
    return screen.width == 100 && screen.height == 60 && others == 0;
  });
  EXPECT_TRUE(black) << patchwork << "\n" << tmux.Capture();

  // q ends the program and with its only window screen.
  tmux.SendKeys("q");
  EXPECT_TRUE(TmuxSession::WaitUntil([&] { return tmux.Format("#{pane_dead}") == "1"; }))
      << tmux.Capture();
}

}  // namespace termflag
