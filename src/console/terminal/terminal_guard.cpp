#include "console/terminal/terminal_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "base/termflag_error.h"
#include "console/terminal/raw_mode.h"
#include "console/terminal/terminal_changes.h"

namespace termflag {

namespace {

// Giving the terminal back waits at most this long for a terminal that takes nothing, and as long
// again for one that has not yet sent on what it took: the program is ending, or stopping.
constexpr int32_t kRestoreStallMilliseconds = 500;

// Bytes appended in order into fixed space, for a handler to write with one write(2).
struct FixedBytes {
  char bytes[TerminalChanges::kCapacity] = {};
  int32_t length = 0;

  void Append(std::string_view more) {
    if (static_cast<int32_t>(more.size()) <= TerminalChanges::kCapacity - length) {
      std::memcpy(bytes + length, more.data(), more.size());
      length += static_cast<int32_t>(more.size());
    }
  }
};

void EndOnSignal(int signalNumber);
void StopOnSignal(int signalNumber);
void RecordContinue(int signalNumber);
void RecordResize(int signalNumber);
void RecordInput(int signalNumber);

struct SignalChange {
  int number;
  void (*handler)(int);
  // Signals from outside that the program was started with ignored (nohup, a background job)
  // stay ignored.
  bool keepIgnored;
};

const SignalChange kSignalChanges[] = {
    {SIGINT, EndOnSignal, true},
    {SIGTERM, EndOnSignal, true},
    {SIGHUP, EndOnSignal, true},
    {SIGQUIT, EndOnSignal, true},
    {SIGSEGV, EndOnSignal, false},
    {SIGABRT, EndOnSignal, false},
    {SIGBUS, EndOnSignal, false},
    {SIGFPE, EndOnSignal, false},
    {SIGILL, EndOnSignal, false},
    {SIGTSTP, StopOnSignal, true},
    {SIGTTIN, StopOnSignal, true},
    {SIGTTOU, StopOnSignal, true},
    {SIGCONT, RecordContinue, false},
    {SIGWINCH, RecordResize, false},
    {SIGIO, RecordInput, false},
    // A write to a closed terminal must fail with EPIPE and end the program with its message, not
    // kill it without one.
    {SIGPIPE, SIG_IGN, false},
};
constexpr size_t kSignalChangeCount = sizeof kSignalChanges / sizeof kSignalChanges[0];

// Everything the handlers use. The main line changes it only with the asynchronous signals blocked.
struct HeldTerminal {
  bool taken = false;
  volatile sig_atomic_t resizePending = 0;
  // Set with resizePending when the program has continued after a stop: what the terminal shows
  // is then unknown, whether or not its size changed.
  volatile sig_atomic_t screenUnknown = 0;
  // Set when the program has continued after a stop, or when a stop was discarded (the kernel
  // discards one in a process group that no shell controls): the terminal is then taken again
  // before anything more is written to it.
  volatile sig_atomic_t continued = 0;
  // Set by SIGIO, which the terminal sends when input arrives on inputSignalDescriptor (-1 where
  // it cannot send it).
  volatile sig_atomic_t inputPending = 1;
  int inputSignalDescriptor = -1;
  int outputDescriptor = -1;
  TerminalChanges changes;
  // The close of a bracket that a write cut short left the terminal inside, or nothing.
  FixedBytes leftOpen;
  termios savedInput{};
  termios rawInput{};
  termios endingInput{};
  volatile sig_atomic_t inputSaved = 0;
  termios savedOutput{};
  termios rawOutput{};
  volatile sig_atomic_t outputSaved = 0;
  struct sigaction previousActions[kSignalChangeCount] = {};
  bool actionChanged[kSignalChangeCount] = {};
  stack_t previousStack{};
  // Room to run the fault handler when the fault is a stack overflow.
  char alternateStack[64 * 1024] = {};
};

HeldTerminal held;

// The signals that may arrive at any moment; blocked while a frame is written, so that no handler
// writes into the middle of an escape sequence, and while a handler runs. While SIGTTOU is blocked,
// tcsetattr and writes from the background go ahead instead of stopping the process: after a stop
// a job-control shell may take the terminal before the handler has given it back.
sigset_t AsynchronousSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH}) {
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

// Waits, within the stall time, until the terminal has sent on what was written to it. Where the
// kernel knows, TIOCOUTQ counts the bytes still queued: a serial line, the pseudo-terminals of the
// BSDs. A Linux pseudo-terminal hands what is written straight to its other side and always counts
// 0, so there this returns at once. Polled rather than tcdrain(), which would wait for ever on a
// terminal that does not drain. ioctl and nanosleep are plain system calls, safe in a handler.
void WaitUntilDrained(int descriptor) {
  const timespec millisecond{0, 1000 * 1000};
  for (int32_t waited = 0; waited < kRestoreStallMilliseconds; ++waited) {
    int queued = 0;
    if (ioctl(descriptor, TIOCOUTQ, &queued) != 0 || queued <= 0) {
      return;
    }
    nanosleep(&millisecond, nullptr);
  }
}

// Async-signal-safe: the handlers call it.
//
// A user who finds the program slow to end presses Ctrl+C again and again, and a paste may bring
// many interrupt characters at once. Each one that the driver takes while ISIG is on and NOFLSH
// off discards the output not yet taken from the terminal: that would be the restore bytes, and
// the terminal would stay on the alternate screen reporting the mouse. So raw mode keeps NOFLSH
// from the start; ISIG goes off before the restore bytes are written, so that interrupt characters
// still arriving are bytes, which the input flush then drops with the mouse reports on their way;
// and only once the bytes have drained, where the terminal can tell, do the user's own settings,
// NOFLSH off again, come back. A Linux pseudo-terminal cannot tell: there an interrupt character
// can still discard the bytes if it comes after the user's settings are back and before the
// terminal emulator has read them, a moment rather than the whole time of giving the terminal back.
void GiveTerminalBack() {
  if (held.inputSaved) {
    tcsetattr(STDIN_FILENO, TCSANOW, &held.endingInput);
  }
  WriteFully(held.outputDescriptor, held.leftOpen.bytes, static_cast<size_t>(held.leftOpen.length),
             kRestoreStallMilliseconds);
  held.leftOpen = FixedBytes();
  const std::string_view undo = held.changes.Undo();
  WriteFully(held.outputDescriptor, undo.data(), undo.size(), kRestoreStallMilliseconds);
  WaitUntilDrained(held.outputDescriptor);
  // Input still on its way would otherwise reach the shell as typed text.
  tcflush(STDIN_FILENO, TCIFLUSH);
  if (held.inputSaved) {
    tcsetattr(STDIN_FILENO, TCSANOW, &held.savedInput);
  }
  if (held.outputSaved) {
    tcsetattr(STDOUT_FILENO, TCSANOW, &held.savedOutput);
  }
}

// After a stop, whatever stopped the program: while it was stopped the shell may have set its own
// settings and given the terminal back, and someone may have reset the terminal. So raw mode and
// every change are made again, and the next frame is a repaint of all of it. The main line does
// it, with the asynchronous signals blocked.
void TakeTerminalAgainIfContinued() {
  if (held.continued == 0) {
    return;
  }
  held.continued = 0;
  if (held.inputSaved) {
    tcsetattr(STDIN_FILENO, TCSANOW, &held.rawInput);
  }
  if (held.outputSaved) {
    tcsetattr(STDOUT_FILENO, TCSANOW, &held.rawOutput);
  }
  const std::string_view redo = held.changes.Redo();
  WriteFully(held.outputDescriptor, redo.data(), redo.size(), kRestoreStallMilliseconds);
  held.screenUnknown = 1;
  held.resizePending = 1;
}

void SetDefaultAction(int signalNumber) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

// The handler gives the terminal back itself rather than leaving it to the main loop: the loop may
// be asleep or waiting on a terminal that does not drain, and after a fault there is no loop to go
// back to. It then dies of the same signal, so that the exit status tells what happened.
void EndOnSignal(int signalNumber) {
  GiveTerminalBack();
  SetDefaultAction(signalNumber);
  // The signal is blocked while its handler runs: it is delivered, with the default action, as the
  // handler returns (a fault strikes again at the same instruction).
  raise(signalNumber);
}

struct sigaction HandlerAction(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = AsynchronousSignals();
  action.sa_flags = SA_RESTART | SA_ONSTACK;
  return action;
}

// Ctrl+Z (SIGTSTP), and SIGTTIN and SIGTTOU, which stop a job that reads or sets its terminal from
// the background: the shell gets its terminal back while the program is stopped. This must be
// done here, since nothing runs once the program has stopped; taking the terminal again is left
// to the main line, which RecordContinue wakes.
void StopOnSignal(int signalNumber) {
  const int savedErrno = errno;
  GiveTerminalBack();
  SetDefaultAction(signalNumber);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signalNumber);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(signalNumber);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  const struct sigaction again = HandlerAction(StopOnSignal);
  sigaction(signalNumber, &again, nullptr);
  // Continued, or the stop was discarded: either way the terminal has been given back, and is
  // taken again as after any stop.
  RecordContinue(SIGCONT);
  errno = savedErrno;
}

// After any stop: the next write takes the terminal again, and the frame after it is repainted.
// SIGSTOP cannot be caught: the program stops with the terminal in its modes, and only SIGCONT
// tells it afterwards that it was stopped at all.
void RecordContinue(int) {
  held.continued = 1;
  held.screenUnknown = 1;
  held.resizePending = 1;
}

void RecordResize(int) {
  held.resizePending = 1;
}

void RecordInput(int) {
  held.inputPending = 1;
}

void InstallSignalHandlers() {
  stack_t stack{};
  stack.ss_sp = held.alternateStack;
  stack.ss_size = sizeof held.alternateStack;
  sigaltstack(&stack, &held.previousStack);
  for (size_t i = 0; i < kSignalChangeCount; ++i) {
    const SignalChange& change = kSignalChanges[i];
    struct sigaction current {};
    sigaction(change.number, nullptr, &current);
    if (change.keepIgnored && current.sa_handler == SIG_IGN) {
      continue;
    }
    const struct sigaction action = HandlerAction(change.handler);
    held.actionChanged[i] = sigaction(change.number, &action, &held.previousActions[i]) == 0;
  }
}

void RestoreSignalHandlers() {
  for (size_t i = kSignalChangeCount; i-- > 0;) {
    if (held.actionChanged[i]) {
      sigaction(kSignalChanges[i].number, &held.previousActions[i], nullptr);
      held.actionChanged[i] = false;
    }
  }
  sigaltstack(&held.previousStack, nullptr);
}

bool SameTerminal(int first, int second) {
  struct stat a {};
  struct stat b {};
  return fstat(first, &a) == 0 && fstat(second, &b) == 0 && S_ISCHR(a.st_mode) &&
         a.st_rdev == b.st_rdev;
}

// A description of its own, opened non-blocking, so that a terminal that stops draining cannot hold
// a write for ever. Setting O_NONBLOCK on standard output instead would change the description it
// shares with the shell. Where the terminal cannot be opened by name, writes block.
int OpenOutputDescriptor() {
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

// A description of the input terminal of the guard's own, on which the terminal sends SIGIO when
// input arrives: the program then need not ask the terminal at every pass whether input waits,
// a system call that costs an idle program a tenth of its time. O_ASYNC on standard input instead
// would change the description it shares with the shell. Where the terminal cannot be opened by
// name or cannot send the signal, -1: every look asks.
int OpenInputSignalDescriptor() {
  const char* path = ttyname(STDIN_FILENO);
  if (path == nullptr) {
    return -1;
  }
  const int descriptor = open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    return -1;
  }
  const int flags = fcntl(descriptor, F_GETFL);
  if (!SameTerminal(descriptor, STDIN_FILENO) || flags < 0 ||
      fcntl(descriptor, F_SETOWN, getpid()) != 0 ||
      fcntl(descriptor, F_SETFL, flags | O_ASYNC) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

void TakeSettings() {
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    throw TermflagError("cannot read the settings of the terminal on standard input");
  }
  {
    SignalBlock block;
    held.savedInput = saved;
    held.rawInput = RawMode(saved);
    held.endingInput = EndingMode(held.rawInput);
    held.inputSaved = 1;
  }
  if (tcsetattr(STDIN_FILENO, TCSANOW, &held.rawInput) != 0) {
    throw TermflagError("cannot put the terminal on standard input in raw mode");
  }
  // Output processing belongs to the output terminal: where that is another one, a line feed would
  // otherwise become CR LF there.
  if (SameTerminal(STDIN_FILENO, STDOUT_FILENO) || tcgetattr(STDOUT_FILENO, &saved) != 0) {
    return;
  }
  {
    SignalBlock block;
    held.savedOutput = saved;
    held.rawOutput = RawOutputMode(saved);
    held.outputSaved = 1;
  }
  tcsetattr(STDOUT_FILENO, TCSANOW, &held.rawOutput);
}

// Gives back whatever of the terminal has been taken, and frees the guard's place.
void Release() {
  SignalBlock block;
  GiveTerminalBack();
  if (held.inputSignalDescriptor >= 0) {
    close(held.inputSignalDescriptor);
  }
  held.inputSignalDescriptor = -1;
  RestoreSignalHandlers();
  if (held.outputDescriptor != STDOUT_FILENO && held.outputDescriptor >= 0) {
    close(held.outputDescriptor);
  }
  held.outputDescriptor = -1;
  held.inputSaved = 0;
  held.outputSaved = 0;
  held.changes = TerminalChanges();
  held.continued = 0;
  held.taken = false;
}

}  // namespace

TerminalGuard::TerminalGuard() {
  if (held.taken) {
    throw TermflagError("the terminal is already held by another terminal guard");
  }
  held.taken = true;
  held.resizePending = 0;
  held.screenUnknown = 0;
  held.inputPending = 1;
  try {
    InstallSignalHandlers();
    held.outputDescriptor = OpenOutputDescriptor();
    TakeSettings();
    held.inputSignalDescriptor = OpenInputSignalDescriptor();
  } catch (...) {
    Release();
    throw;
  }
}

TerminalGuard::~TerminalGuard() {
  Release();
}

void TerminalGuard::RecordChange(std::string_view redo, std::string_view undo) {
  SignalBlock block;
  held.changes.Record(redo, undo);
}

WriteResult TerminalGuard::Write(const char* bytes, size_t count, int32_t stallMilliseconds,
                                 const WriteBracket& bracket) {
  SignalBlock block;
  if (held.leftOpen.length > 0) {
    WriteResult closed = WriteFully(held.outputDescriptor, held.leftOpen.bytes,
                                    static_cast<size_t>(held.leftOpen.length), stallMilliseconds);
    if (closed.outcome != WriteOutcome::kWritten) {
      // A close cut short is sent again whole: its first byte, ESC, ends the part that went out.
      closed.written = 0;
      return closed;
    }
    held.leftOpen = FixedBytes();
  }
  TakeTerminalAgainIfContinued();
  const WriteResult result = WriteFully(held.outputDescriptor, bytes, count, stallMilliseconds);
  if (result.outcome == WriteOutcome::kStalled && result.written >= bracket.opened) {
    held.leftOpen.Append(bracket.close);
  }
  return result;
}

bool TerminalGuard::TakeResize() {
  if (held.resizePending == 0) {
    return false;
  }
  held.resizePending = 0;
  return true;
}

bool TerminalGuard::TakeScreenUnknown() {
  if (held.screenUnknown == 0) {
    return false;
  }
  held.screenUnknown = 0;
  return true;
}

bool TerminalGuard::TakeInputArrival() {
  if (held.inputSignalDescriptor < 0) {
    return true;
  }
  if (held.inputPending == 0) {
    return false;
  }
  held.inputPending = 0;
  return true;
}

void TerminalGuard::KeepInputArrival() {
  held.inputPending = 1;
}

bool TerminalGuard::HungUp() const {
  pollfd descriptor{held.outputDescriptor, POLLOUT, 0};
  return poll(&descriptor, 1, 0) > 0 && (descriptor.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace termflag
