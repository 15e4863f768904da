/*
 * Drives a private tmux server by starting one short-lived tmux client per request and collecting
 * what it prints. Requests to the server go through Tmux(), which adds the server's socket and
 * configuration, and on to Run(), which spawns the client and waits for it. The constructor's
 * new-session starts the server, and the destructor kills it before removing its files. The pane's
 * command runs on its own time, so a test that sends input should poll with WaitUntil() or
 * WaitForText() before it reads a result.
 */
#include "testing/tmux/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace termflag {


static const char kLocale[] = "LC_ALL=C.UTF-8";

// The test's environment for tmux, without what would tie it to a tmux the tests may run in.
static std::vector<std::string> Environment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry(*variable);
    // The "=" ends each name, so TMUX_TMPDIR=/x, for one, is still passed on.
    if (entry.rfind("TMUX=", 0) != 0 && entry.rfind("TMUX_PANE=", 0) != 0 &&
        entry.rfind("LC_ALL=", 0) != 0) {
      variables.push_back(entry);
    }
  }
  variables.push_back(kLocale);
  return variables;
}

// Runs a program with its arguments as they are and returns its standard output; ok tells whether
// it ran and exited with status 0.
static std::string Run(const std::vector<std::string>& arguments, bool* ok) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  // This vector has to outlive the spawn, because envp only points into its strings.
  std::vector<std::string> environment = Environment();
  std::vector<char*> envp;
  for (std::string& variable : environment) {
    envp.push_back(variable.data());
  }
  envp.push_back(nullptr);

  int output[2];
  if (pipe(output) != 0) {
    *ok = false;
    return "";
  }
  // The child carries these out in order: the pipe must become its standard output before both
  // original ends are closed.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  posix_spawn_file_actions_addclose(&actions, output[1]);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, read() would not report the end of output. If the spawn
  // failed, this leaves no writer and the loop below ends at once.
  close(output[1]);

  std::string text;
  char buffer[4096];
  ssize_t count;
  // The pipe is drained before waitpid, as a child with more output than the pipe holds would
  // block and not exit.
  while ((count = read(output[0], buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<size_t>(count));
  }
  close(output[0]);
  // A failed spawn must be ruled out before waitpid, which with pid 0 would wait for another child
  // of the process group.
  int status = 0;
  *ok = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0;
  return text;
}

bool TmuxSession::Available() {
  bool ok = false;
  Run({"tmux", "-V"}, &ok);
  return ok;
}

TmuxSession::TmuxSession(int32_t width, int32_t height, const std::vector<std::string>& command,
                         const std::string& options) {
  char pattern[] = "/tmp/termflag-e2e-XXXXXX";
  if (mkdtemp(pattern) != nullptr) {
    directory = pattern;
  }
  socket = directory + "/socket";
  configuration = directory + "/tmux.conf";
  // The server outlives its last pane, so that it still reaps the pane's process.
  std::ofstream(configuration) << "set -g status off\nset -g remain-on-exit on\n"
                                  "set -s exit-empty off\n"
                               << options;
  // The configuration is already on disk here, since its temporary stream closes at the end of the
  // statement. -d is needed because the client has no terminal to attach.
  std::vector<std::string> arguments = {
      "new-session", "-d", "-s", target, "-x", std::to_string(width), "-y", std::to_string(height)};
  arguments.insert(arguments.end(), command.begin(), command.end());
  Tmux(arguments);
}

// The order counts: the server goes first, then both files, because rmdir removes only an empty
// directory.
TmuxSession::~TmuxSession() {
  Tmux({"kill-server"});
  std::remove(socket.c_str());
  std::remove(configuration.c_str());
  if (!directory.empty()) {
    rmdir(directory.c_str());
  }
}

// The result "" can mean a failure or a command that printed nothing; callers can't tell which.
std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> full = {"tmux", "-u", "-S", socket, "-f", configuration};
  full.insert(full.end(), arguments.begin(), arguments.end());
  bool ok = false;
  const std::string text = Run(full, &ok);
  return ok ? text : "";
}

// The string is one argument and so one key: "C-c Enter" would not be read as two.
void TmuxSession::SendKeys(const std::string& keys) const {
  Tmux({"send-keys", "-t", target, keys});
}

void TmuxSession::SendText(const std::string& text) const {
  Tmux({"send-keys", "-t", target, "-l", text});
}

void TmuxSession::SendBytes(const std::string& bytes) const {
  std::vector<std::string> arguments = {"send-keys", "-t", target, "-H"};
  for (char byte : bytes) {
    char hex[4];
    // Without the step through uint8_t a signed char would be sign-extended: byte e2 would print
    // as ffffffe2.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>(static_cast<uint8_t>(byte)));
    arguments.push_back(hex);
  }
  Tmux(arguments);
}

std::string TmuxSession::Capture() const {
  return Tmux({"capture-pane", "-p", "-t", target});
}

TerminalModel TmuxSession::CaptureScreen() const {
  int32_t width = 0;
  int32_t height = 0;
  // If the reply is empty, both sizes stay 0, and the result is a blank 1 x 1 model with no rows
  // fed.
  std::istringstream(Format("#{pane_width} #{pane_height}")) >> width >> height;
  TerminalModel screen(std::max(width, 1), std::max(height, 1));
  // -N keeps the blanks written at the ends of rows; the colours carry on from row to row.
  std::istringstream rows(Tmux({"capture-pane", "-p", "-e", "-N", "-t", target}));
  std::string row;
  for (int32_t y = 0; y < height && std::getline(rows, row); ++y) {
    // Terminal rows count from 1, so y 0 gives "\x1b[1H". Placing the cursor for each row avoids
    // line feeds, which could scroll the model at its last row.
    screen.Feed("\x1b[" + std::to_string(y + 1) + "H");
    screen.Feed(row);
  }
  return screen;
}

std::string TmuxSession::Format(const std::string& format) const {
  std::string text = Tmux({"display-message", "-p", "-t", target, format});
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

void TmuxSession::Resize(int32_t width, int32_t height) const {
  Tmux({"resize-window", "-t", target, "-x", std::to_string(width), "-y", std::to_string(height)});
}

void TmuxSession::KillPane() const {
  Tmux({"kill-pane", "-t", target});
}

// The condition is tested before the deadline, so it runs at least once even with a timeout of 0.
// With 50 ms it is tested at about 0, 20, 40 and 60 ms, and then the wait gives up.
bool TmuxSession::WaitUntil(const std::function<bool()>& condition,
                            std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Each poll captures the pane anew. Rows are separated by newlines, so text that wraps onto a
// second row is not found.
bool TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds timeout) const {
  return WaitUntil([&] { return Capture().find(text) != std::string::npos; }, timeout);
}

}  // namespace termflag
