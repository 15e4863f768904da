#include "console/terminal/terminal_device.h"

#include "base/termflag_error.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/terminal/locale_charset.h"
#include "console/terminal/raw_mode.h"
#include "console/terminal/restore_sequence.h"
#include "console/terminal/screen_modes.h"
#include "console/terminal/terminal_sequences.h"
#include "console/terminal/terminal_write.h"

// A presentation waits at most this long for a terminal that takes nothing (signals wait with it,
// since they are blocked during the write); then the rest of the frame is dropped and the next
// presentation repaints everything.
static constexpr int32_t kFrameStallMilliseconds = 2000;
// Giving the terminal back waits less: the program is ending, or stopping.
static constexpr int32_t kRestoreStallMilliseconds = 500;
// Input read per poll, at most: a flood of pasted bytes cannot hold up a pass.
static constexpr size_t kInputBytesPerPoll = 64 * 1024;

// What the signal handlers use lives in static storage, where a handler can reach it; hence one
// device at a time. The main line changes it only with the asynchronous signals blocked.
static volatile sig_atomic_t deviceOpen = 0;
static volatile sig_atomic_t resizePending = 0;
static int outputDescriptor = -1;
static RestoreSequence restoreSequence;
static char resumeBytes[RestoreSequence::kCapacity];
static int32_t resumeLength = 0;
static termios savedInputSettings;
static termios rawInputSettings;
static volatile sig_atomic_t inputSettingsSaved = 0;
static termios savedOutputSettings;
static termios rawOutputSettings;
static volatile sig_atomic_t outputSettingsSaved = 0;
static char alternateStack[64 * 1024];
static stack_t previousStack;

static void EndOnSignal(int signalNumber);
static void SuspendOnSignal(int signalNumber);
static void RecordResize(int signalNumber);

struct SignalChange {
  int number;
  void (*handler)(int);
  // Signals from outside that the program was started with ignored (nohup, a background job)
  // stay ignored.
  bool keepIgnored;
};

static const SignalChange kSignalChanges[] = {
    {SIGINT, EndOnSignal, true},
    {SIGTERM, EndOnSignal, true},
    {SIGHUP, EndOnSignal, true},
    {SIGQUIT, EndOnSignal, true},
    {SIGSEGV, EndOnSignal, false},
    {SIGABRT, EndOnSignal, false},
    {SIGBUS, EndOnSignal, false},
    {SIGFPE, EndOnSignal, false},
    {SIGILL, EndOnSignal, false},
    {SIGTSTP, SuspendOnSignal, true},
    {SIGWINCH, RecordResize, false},
    // A write to a closed terminal must fail with EPIPE and end the program with its message, not
    // kill it without one.
    {SIGPIPE, SIG_IGN, false},
};
static constexpr size_t kSignalChangeCount = sizeof kSignalChanges / sizeof kSignalChanges[0];
static struct sigaction previousActions[kSignalChangeCount];
static bool actionChanged[kSignalChangeCount];

// The signals that may arrive at any moment; blocked while a frame is written, so that no handler
// writes into the middle of an escape sequence, and while a handler runs. SIGTTOU with them: after
// Ctrl+Z a job-control shell may take the terminal before the handler has given it back, and
// tcsetattr from the background then stops the process unless SIGTTOU is blocked.
static sigset_t AsynchronousSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH, SIGTTOU}) {
    sigaddset(&set, number);
  }
  return set;
}

// Holds the asynchronous signals back for as long as it lives.
class SignalBlock {
 public:
  SignalBlock() {
    const sigset_t blocked = AsynchronousSignals();
    sigprocmask(SIG_BLOCK, &blocked, &previous);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t previous;
};

static void AppendResume(std::string_view bytes) {
  if (static_cast<int32_t>(bytes.size()) <= RestoreSequence::kCapacity - resumeLength) {
    std::memcpy(resumeBytes + resumeLength, bytes.data(), bytes.size());
    resumeLength += static_cast<int32_t>(bytes.size());
  }
}

// Async-signal-safe: the handlers call it.
static void GiveTerminalBack() {
  WriteFully(outputDescriptor, restoreSequence.bytes, static_cast<size_t>(restoreSequence.length),
             kRestoreStallMilliseconds);
  // Mouse reports already on their way would otherwise reach the shell as typed text.
  tcflush(STDIN_FILENO, TCIFLUSH);
  if (inputSettingsSaved) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedInputSettings);
  }
  if (outputSettingsSaved) {
    tcsetattr(STDOUT_FILENO, TCSANOW, &savedOutputSettings);
  }
}

// Async-signal-safe: the handlers call it.
static void TakeTerminalAgain() {
  if (inputSettingsSaved) {
    tcsetattr(STDIN_FILENO, TCSANOW, &rawInputSettings);
  }
  if (outputSettingsSaved) {
    tcsetattr(STDOUT_FILENO, TCSANOW, &rawOutputSettings);
  }
  WriteFully(outputDescriptor, resumeBytes, static_cast<size_t>(resumeLength),
             kRestoreStallMilliseconds);
  resizePending = 1;
}

static void SetDefaultAction(int signalNumber) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

// The handler gives the terminal back itself rather than leaving it to the frame loop: the loop may
// be asleep or waiting on a terminal that does not drain, and after a fault there is no loop to go
// back to. It then dies of the same signal, so that the exit status tells what happened.
static void EndOnSignal(int signalNumber) {
  GiveTerminalBack();
  SetDefaultAction(signalNumber);
  // The signal is blocked while its handler runs: it is delivered, with the default action, as the
  // handler returns (a fault strikes again at the same instruction).
  raise(signalNumber);
}

static struct sigaction HandlerAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = AsynchronousSignals();
  action.sa_flags = SA_RESTART | SA_ONSTACK;
  return action;
}

// Ctrl+Z: the shell gets its terminal back while the program is stopped, and the program takes it
// again, with a full repaint, when it continues.
static void SuspendOnSignal(int) {
  const int savedErrno = errno;
  GiveTerminalBack();
  SetDefaultAction(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  const struct sigaction again = HandlerAction(SuspendOnSignal);
  sigaction(SIGTSTP, &again, nullptr);
  TakeTerminalAgain();
  errno = savedErrno;
}

static void RecordResize(int) {
  resizePending = 1;
}

static void InstallSignalHandlers() {
  // Room to run the fault handler when the fault is a stack overflow.
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, &previousStack);
  for (size_t i = 0; i < kSignalChangeCount; ++i) {
    const SignalChange& change = kSignalChanges[i];
    struct sigaction current {};
    sigaction(change.number, nullptr, &current);
    if (change.keepIgnored && current.sa_handler == SIG_IGN) {
      continue;
    }
    const struct sigaction action = HandlerAction(change.handler);
    actionChanged[i] = sigaction(change.number, &action, &previousActions[i]) == 0;
  }
}

static void RestoreSignalHandlers() {
  for (size_t i = kSignalChangeCount; i-- > 0;) {
    if (actionChanged[i]) {
      sigaction(kSignalChanges[i].number, &previousActions[i], nullptr);
      actionChanged[i] = false;
    }
  }
  sigaltstack(&previousStack, nullptr);
}

static bool SameTerminal(int first, int second) {
  struct stat a {};
  struct stat b {};
  return fstat(first, &a) == 0 && fstat(second, &b) == 0 && S_ISCHR(a.st_mode) &&
         a.st_rdev == b.st_rdev;
}

// A description of its own, opened non-blocking, so that a terminal that stops draining cannot hold
// a write for ever. Setting O_NONBLOCK on standard output instead would change the description it
// shares with the shell. Where the terminal cannot be opened by name, writes block.
static int OpenOutputDescriptor() {
  const char* path = ttyname(STDOUT_FILENO);
  if (path != nullptr) {
    const int descriptor = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0 && SameTerminal(descriptor, STDOUT_FILENO)) {
      return descriptor;
    }
    if (descriptor >= 0) {
      close(descriptor);
    }
  }
  return STDOUT_FILENO;
}

static void TakeSettings() {
  if (tcgetattr(STDIN_FILENO, &savedInputSettings) != 0) {
    throw TermflagError("cannot read the settings of the terminal on standard input");
  }
  rawInputSettings = RawMode(savedInputSettings);
  {
    SignalBlock block;
    inputSettingsSaved = 1;
  }
  if (tcsetattr(STDIN_FILENO, TCSANOW, &rawInputSettings) != 0) {
    throw TermflagError("cannot put the terminal on standard input in raw mode");
  }
  // Output processing belongs to the output terminal: where that is another one, a line feed would
  // otherwise become CR LF there.
  if (SameTerminal(STDIN_FILENO, STDOUT_FILENO) ||
      tcgetattr(STDOUT_FILENO, &savedOutputSettings) != 0) {
    return;
  }
  rawOutputSettings = RawOutputMode(savedOutputSettings);
  {
    SignalBlock block;
    outputSettingsSaved = 1;
  }
  tcsetattr(STDOUT_FILENO, TCSANOW, &rawOutputSettings);
}

TerminalDevice::TerminalDevice() {
  const bool inputIsTerminal = isatty(STDIN_FILENO) == 1;
  const bool outputIsTerminal = isatty(STDOUT_FILENO) == 1;
  if (!inputIsTerminal && !outputIsTerminal) {
    throw TermflagError("standard input and standard output are not terminals");
  }
  if (!inputIsTerminal) {
    throw TermflagError("standard input is not a terminal");
  }
  if (!outputIsTerminal) {
    throw TermflagError("standard output is not a terminal");
  }
  if (deviceOpen) {
    throw TermflagError("the terminal is already taken by another terminal device");
  }
  deviceOpen = 1;
  restoreSequence = RestoreSequence();
  resumeLength = 0;
  resizePending = 0;
  try {
    InstallSignalHandlers();
    outputDescriptor = OpenOutputDescriptor();
    TakeSettings();
    ReadWindowSize();
    encoder.utf8 =
        LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    const std::string start = ScreenModesOn();
    {
      SignalBlock block;
      RegisterScreenModesOff(restoreSequence);
      AppendResume(start);
    }
    Send(start);
  } catch (...) {
    Close();
    throw;
  }
}

TerminalDevice::~TerminalDevice() {
  Close();
}

void TerminalDevice::Close() {
  if (closed) {
    return;
  }
  closed = true;
  SignalBlock block;
  GiveTerminalBack();
  RestoreSignalHandlers();
  if (outputDescriptor != STDOUT_FILENO && outputDescriptor >= 0) {
    close(outputDescriptor);
  }
  outputDescriptor = -1;
  inputSettingsSaved = 0;
  outputSettingsSaved = 0;
  restoreSequence = RestoreSequence();
  resumeLength = 0;
  deviceOpen = 0;
}

void TerminalDevice::Open(int32_t width, int32_t height) {
  RequestWindowSize(width, height);
}

void TerminalDevice::RequestWindowSize(int32_t width, int32_t height) {
  if (closed || width <= 0 || height <= 0 ||
      (width == requestedWidth && height == requestedHeight)) {
    return;
  }
  requestedWidth = width;
  requestedHeight = height;
  if (width == windowWidth && height == windowHeight) {
    return;
  }
  std::string request;
  AppendWindowSizeRequest(request, width, height);
  {
    SignalBlock block;
    if (!sizeRestoreRegistered && windowWidth > 0 && windowHeight > 0) {
      std::string undo;
      AppendWindowSizeRequest(undo, windowWidth, windowHeight);
      restoreSequence.Register(undo);
      sizeRestoreRegistered = true;
    }
    AppendResume(request);
  }
  // Terminals that do not resize on request ignore it; the size notice then tells the user.
  Send(request);
}

void TerminalDevice::ReadWindowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    windowWidth = size.ws_col;
    windowHeight = size.ws_row;
  } else {
    windowWidth = 0;
    windowHeight = 0;
  }
}

void TerminalDevice::Present(const GridView& grid) {
  if (closed) {
    return;
  }
  if (resizePending) {
    resizePending = 0;
    ReadWindowSize();
    encoder.Invalidate();
  }
  // A terminal that does not tell its size is taken to be as large as the grid.
  encoder.terminalWidth = windowWidth > 0 ? windowWidth : grid.width;
  encoder.terminalHeight = windowHeight > 0 ? windowHeight : grid.height;
  output.clear();
  encoder.Encode(grid.cells, grid.width, grid.height, grid.cursorX, grid.cursorY, output);
  if (!output.empty()) {
    Send(output);
  } else if (TerminalHungUp()) {
    // An unchanged frame writes nothing, so no failed write would tell that the terminal is gone.
    Close();
    throw TermflagError("the terminal is gone: it hung up");
  }
}

bool TerminalDevice::TerminalHungUp() const {
  pollfd descriptor{outputDescriptor, POLLOUT, 0};
  return poll(&descriptor, 1, 0) > 0 && (descriptor.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void TerminalDevice::Send(const std::string& bytes) {
  WriteResult result;
  {
    SignalBlock block;
    result = WriteFully(outputDescriptor, bytes.data(), bytes.size(), kFrameStallMilliseconds);
  }
  if (result.outcome == WriteOutcome::kStalled) {
    // The terminal may hold the start of a cut sequence; the repaint begins with ESC, which ends
    // it, and clears whatever it left on the screen.
    encoder.Invalidate();
  } else if (result.outcome == WriteOutcome::kFailed) {
    Close();
    throw TermflagError("the terminal is gone: writing to it failed");
  }
}

void TerminalDevice::TakeInput(std::vector<ConsoleEvent>& events) {
  if (!closed && !inputEnded) {
    ReadWaitingInput();
  }
  events.insert(events.end(), decoder.events.begin(), decoder.events.end());
  decoder.events.clear();
}

void TerminalDevice::ReadWaitingInput() {
  char buffer[4096];
  size_t total = 0;
  while (total < kInputBytesPerPoll) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) {
      continue;
    }
    if (ready == 0) {
      return;
    }
    if (ready < 0 || (input.revents & POLLIN) == 0) {
      inputEnded = true;
      return;
    }
    const ssize_t count =
        read(STDIN_FILENO, buffer, std::min(sizeof buffer, kInputBytesPerPoll - total));
    if (count > 0) {
      decoder.Feed(buffer, static_cast<size_t>(count));
      total += static_cast<size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      inputEnded = true;
      return;
    }
  }
}
