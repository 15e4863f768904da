#include "terminal_given_back.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

std::string ReportingShell(const std::string& name, const std::string& program,
                           const std::string& redirection, const std::string& prelude) {
  return "trap : INT; ulimit -c 0; " + prelude + "'" + program + "' " + redirection + "; echo \"" +
         name + "-exit=$?\"; stty -a; exec sleep 100000";
}

void ExpectTerminalGivenBack(const TmuxSession& tmux, const std::string& name,
                             const std::string& exitStatus) {
  ASSERT_TRUE(tmux.WaitForText(name + "-exit=" + exitStatus)) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitForText("icanon")) << tmux.Capture();
  std::istringstream words(tmux.Capture());
  std::vector<std::string> settings;
  std::string word;
  while (words >> word) {
    settings.push_back(word.back() == ';' ? word.substr(0, word.size() - 1) : word);
  }
  for (const char* flag : {"echo", "icanon", "isig", "icrnl", "opost"}) {
    EXPECT_NE(std::find(settings.begin(), settings.end(), flag), settings.end()) << flag;
    EXPECT_EQ(std::find(settings.begin(), settings.end(), std::string("-") + flag), settings.end())
        << flag;
  }
  EXPECT_EQ(tmux.Format("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "0 1 1");
  EXPECT_EQ(tmux.Format("#{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag}"), "0 0 0");
}
