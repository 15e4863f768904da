#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testing/terminal_model/terminal_model.h"

namespace termflag {

// A tmux server of its own for one end-to-end test: socket and configuration in a fresh temporary
// directory, one session of width x height cells with no status line, running a command (its
// arguments are passed as they are, not through a shell). The pane stays after the command ends, so
// that its exit status can be read, and the server stays after its last pane is killed. The server
// and the directory go when the object goes. `options` are lines of tmux configuration of the
// test's own, set before the command starts.
//
// The server runs in the UTF-8 locale C.UTF-8, and so does the command unless it sets its own.
class TmuxSession {
 public:
  // Whether tmux can be run here at all.
  static bool Available();

  TmuxSession(int32_t width, int32_t height, const std::vector<std::string>& command,
              const std::string& options = "");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs one tmux command against this server; returns its standard output ("" if it failed).
  std::string Tmux(const std::vector<std::string>& arguments) const;

  // Keys by tmux's names ("C-c", "Enter", "q").
  void SendKeys(const std::string& keys) const;
  // Text typed as it is (send-keys -l).
  void SendText(const std::string& text) const;
  // Bytes exactly as given, escape sequences included (send-keys -H).
  void SendBytes(const std::string& bytes) const;

  // The pane's rows as plain text, one line each.
  std::string Capture() const;
  // The pane with its colours (capture-pane -e) replayed onto a terminal model of the pane's size.
  TerminalModel CaptureScreen() const;
  // A tmux format expanded for the pane, e.g. "#{alternate_on}".
  std::string Format(const std::string& format) const;

  void Resize(int32_t width, int32_t height) const;
  void KillPane() const;

  // Polls every 20 ms until condition holds or the timeout passes; returns whether it held.
  static bool WaitUntil(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool WaitForText(const std::string& text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  std::string directory;
  std::string socket;
  std::string configuration;
  std::string target = "e2e";
};

}  // namespace termflag
