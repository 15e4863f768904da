/*
 * Reads a pane's state from its captured text and from /proc, and pastes bytes into it through a
 * tmux buffer loaded from a short-lived file.
 */
#include "termflag_pane.h"

#include <cstdio>
#include <fstream>
#include <regex>

// The first counter found in the captured text; -1 when none is shown.
int32_t ShownFrame(const TmuxSession& tmux) {
  static const std::regex counter("Frame: (\\d+)");
  const std::string text = tmux.Capture();
  std::smatch match;
  return std::regex_search(text, match, counter) ? std::stoi(match[1]) : -1;
}

// First child of the pane's shell; 0 when none can be read.
int32_t ChildOfPane(const TmuxSession& tmux) {
  const std::string shell = tmux.Format("#{pane_pid}");
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  int32_t pid = 0;
  children >> pid;
  return pid;
}

// Empty once the process is gone, as its stat file no longer opens.
std::string ProcessState(int32_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, name, state;
  return (stat >> pidField >> name >> state) ? state : "";
}

// -r: the line feeds stay line feeds instead of becoming carriage returns.
void PasteBytes(const TmuxSession& tmux, const std::string& bytes) {
  const std::string file = tmux.directory + "/paste";
  std::ofstream(file, std::ios::binary) << bytes;
  tmux.Tmux({"load-buffer", "-b", "paste", file});
  tmux.Tmux({"paste-buffer", "-r", "-d", "-b", "paste", "-t", tmux.target});
  std::remove(file.c_str());
}
