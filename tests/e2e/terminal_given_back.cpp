/*
 * Builds shell command lines that run a program in a tmux pane, and checks afterwards that it left
 * the terminal usable. Each command line has its own checker, which waits for the shell's report
 * of exit status and stty settings before it judges them. One pair reports on the pane, the other
 * through two files in a directory. Both checkers also ask tmux for the screen and mouse modes,
 * which stty does not show.
 */
#include "terminal_given_back.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "tests/support/written_text.h"

namespace termflag {

std::string ReportingShell(const std::string& name, const std::string& program,
                           const std::string& redirection, const std::string& prelude) {
  // The INT trap runs a no-op instead of being empty: a caught signal is reset to its default in
  // the program, while an ignored one would stay ignored there.
  return "trap : INT; ulimit -c 0; " + prelude + "'" + program + "' " + redirection + "; echo \"" +
         name + "-exit=$?\"; stty -a; exec sleep 100000";
}

std::string ReportingToFilesShell(const std::string& program, const std::string& directory,
                                  const std::string& arguments) {
  // The status is written last and moved into place, so a reader that sees it finds it whole and
  // the stty file finished. Descriptor 3 carries the original stderr past the silenced shell to
  // the program.
  return "trap : INT QUIT; ulimit -c 0; exec 3>&2 2>/dev/null; (exec '" + program + "' " +
         arguments + " 2>&3 3>&-); status=$?; trap '' INT QUIT; stty -a >'" + directory +
         "/stty'; echo $status >'" + directory + "/status.new'; mv '" + directory +
         "/status.new' '" + directory + "/status'; exec sleep 100000";
}

// stty -a shows a cooked terminal.
static void ExpectCookedSettings(const std::string& sttyText) {
  std::istringstream words(sttyText);
  std::vector<std::string> settings;
  std::string word;
  while (words >> word) {
    // Whole words are compared, so "echoe" cannot pass for "echo"; the semicolon stty puts after
    // some settings must go first.
    settings.push_back(word.back() == ';' ? word.substr(0, word.size() - 1) : word);
  }
  for (const char* flag : {"echo", "icanon", "isig", "icrnl", "opost"}) {
    EXPECT_NE(std::find(settings.begin(), settings.end(), flag), settings.end()) << flag;
    EXPECT_EQ(std::find(settings.begin(), settings.end(), std::string("-") + flag), settings.end())
        << flag;
  }
}

static const char kScreenModes[] = "#{alternate_on} #{cursor_flag} #{wrap_flag}";
static const char kMouseModes[] = "#{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag}";

void ExpectTerminalGivenBack(const TmuxSession& tmux, const std::string& name,
                             const std::string& exitStatus) {
  ASSERT_TRUE(tmux.WaitForText(name + "-exit=" + exitStatus)) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText("icanon")) << tmux.Capture();
  ExpectCookedSettings(tmux.Capture());
  EXPECT_EQ(tmux.Format(kScreenModes), "0 1 1");
  EXPECT_EQ(tmux.Format(kMouseModes), "0 0 0");
}

void ExpectTerminalGivenBackToFiles(const TmuxSession& tmux, const std::string& directory,
                                    const std::string& exitStatus) {
  const std::string status = directory + "/status";
  const std::string stty = directory + "/stty";
  const bool reported = TmuxSession::WaitUntil([&] { return !FileText(status).empty(); });
  const std::string reportedStatus = FileText(status);
  const std::string settings = FileText(stty);
  // Both files go before the first ASSERT, which returns on failure and would leave them behind.
  std::remove(status.c_str());
  std::remove(stty.c_str());
  ASSERT_TRUE(reported) << tmux.Capture();
  EXPECT_EQ(reportedStatus, exitStatus + "\n");
  ExpectCookedSettings(settings);
  // tmux may still be reading the last bytes the program wrote.
  const bool givenBack = TmuxSession::WaitUntil(
      [&] { return tmux.Format(kScreenModes) == "0 1 1" && tmux.Format(kMouseModes) == "0 0 0"; });
  EXPECT_TRUE(givenBack) << tmux.Format(kScreenModes) << " / " << tmux.Format(kMouseModes);
}

}  // namespace termflag
