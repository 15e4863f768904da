/*
 * Helpers for tests that watch and steer a program running in a tmux pane. Some read the pane's
 * text or /proc; others paste bytes, write to its terminal or end the program. MouseReport and
 * MouseDrag send nothing: they return the bytes for the caller to deliver.
 */
#include "testing/tmux/termflag_pane.h"

#include <signal.h>

#include <cstdio>
#include <fstream>

namespace termflag {

int32_t ShownFrame(const TmuxSession& tmux) {
  static constexpr char kCounter[] = "Frame: ";
  const std::string text = tmux.Capture();
  const size_t at = text.find(kCounter);
  if (at == std::string::npos) {
    return -1;
  }
  // sizeof counts the terminating zero, hence the minus 1.
  const size_t from = at + sizeof kCounter - 1;
  // If digits run to the very end of the text, the search gives npos and the count becomes huge,
  // so the result is -1. The limit of nine digits also keeps stoi in range.
  const size_t digits = text.find_first_not_of("0123456789", from) - from;
  return digits > 0 && digits < 10 ? std::stoi(text.substr(from, digits)) : -1;
}

int32_t ChildOfPane(const TmuxSession& tmux) {
  const std::string shell = tmux.Format("#{pane_pid}");
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  int32_t pid = 0;
  // With no child there is nothing to read and the result is 0.
  children >> pid;
  return pid;
}

std::string ProcessState(int32_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, name, state;
  return (stat >> pidField >> name >> state) ? state : "";
}

// -r: the line feeds stay line feeds instead of becoming carriage returns.
void PasteBytes(const TmuxSession& tmux, const std::string& bytes) {
  const std::string file = tmux.directory + "/paste";
  // The temporary stream closes at the end of this statement, so the file is complete before tmux
  // loads it.
  std::ofstream(file, std::ios::binary) << bytes;
  tmux.Tmux({"load-buffer", "-b", "paste", file});
  tmux.Tmux({"paste-buffer", "-r", "-d", "-b", "paste", "-t", tmux.target});
  std::remove(file.c_str());
}

void WriteToPaneTerminal(const TmuxSession& tmux, const std::string& bytes) {
  // Bytes written to the terminal device appear as output in the pane; the program does not
  // receive them as input.
  std::ofstream(tmux.Format("#{pane_tty}"), std::ios::binary) << bytes;
}

std::string MouseReport(int32_t button, int32_t column, int32_t row, bool release) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" +
         std::to_string(row + 1) + (release ? "m" : "M");
}

std::string MouseDrag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool release) {
  std::string reports = MouseReport(kMousePress, fromX, fromY);
  int32_t x = fromX;
  int32_t y = fromY;
  while (x != toX || y != toY) {
    // Both axes step at once: a drag from 0,0 to 3,1 passes 1,1 and 2,1.
    x += (toX > x) - (toX < x);
    y += (toY > y) - (toY < y);
    reports += MouseReport(kMouseMotion, x, y);
  }
  // The handle trails the pointer by one report: a last one on the same cell brings it there.
  reports += MouseReport(kMouseMotion, x, y);
  return release ? reports + MouseReport(kMousePress, x, y, true) : reports;
}

void SendEndingSignal(const TmuxSession& tmux, int32_t pid, int number) {
  if (number == SIGINT) {
    // The key press needs no pid; the terminal signals its foreground process group.
    tmux.SendKeys("C-c");
  } else {
    kill(pid, number);
  }
}

}  // namespace termflag
