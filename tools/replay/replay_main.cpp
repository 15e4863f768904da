// termflag-replay: the real application, headless and without pauses, fed from an input script;
// writes the frames it presented (see --help).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "app/frame_period.h"
#include "app/report_exception.h"
#include "console/ansi/screen_modes.h"
#include "console/console_screen.h"
#include "distinct_outputs.h"
#include "output_file.h"
#include "replay/asciicast_writer.h"
#include "replay/frame_dump.h"
#include "replay/replay_options.h"
#include "replay/replay_scenarios.h"
#include "replay/replay_script.h"
#include "replay/replay_session.h"
#include "replay/terminal_stream.h"

namespace termflag {

namespace {

constexpr int kUsageError = 2;
constexpr int kRunError = 1;

int Fail(const std::string& message, int status = kUsageError) {
  std::fprintf(stderr, "termflag-replay: %s\n", message.c_str());
  return status;
}

// The input the options name: a script file, a scenario's script, or none.
bool ReadScript(const ReplayOptions& options, ReplayScript& script, std::string& error) {
  if (!options.scenario.empty()) {
    script = FindReplayScenario(options.scenario, options.size).value().script;
    return true;
  }
  if (options.scriptPath.empty()) {
    return true;
  }
  std::ifstream in(options.scriptPath);
  if (!in) {
    error = "cannot read script '" + options.scriptPath + "': " + std::strerror(errno);
    return false;
  }
  if (!ParseReplayScript(in, script, error)) {
    error = options.scriptPath + ": " + error;
    return false;
  }
  return true;
}

}  // namespace

}  // namespace termflag

int main(int argc, char** argv) {
  using namespace termflag;
  ReplayOptions options;
  std::string error;
  if (!ParseReplayOptions(argc - 1, argv + 1, options, error)) {
    return Fail(error);
  }
  if (options.help) {
    OutputFile out;
    out.UseStandardOutput();
    std::fputs(ReplayUsage().c_str(), out.Stream());
    return out.Close(error) ? 0 : Fail(error, kRunError);
  }

  const std::string shared = SharedOutputFile(options);
  if (!shared.empty()) {
    return Fail(shared);
  }

  ReplayScript script;
  try {
    if (!ReadScript(options, script, error)) {
      return Fail(error);
    }
  } catch (const std::bad_alloc&) {
    // A script too large to hold: its records fill the memory before any line is wrong.
    return Fail("cannot hold the script '" + options.scriptPath + "': out of memory", kRunError);
  }
  if (!TakeScriptLength(script, options, error)) {
    return Fail(error);
  }

  OutputFile dump;
  if (options.outPath.empty()) {
    dump.UseStandardOutput();
  } else if (!dump.Open(options.outPath, "w", error)) {
    return Fail(error);
  }

  OutputFile ansi;
  if (!options.ansiPath.empty() && !ansi.Open(options.ansiPath, "wb", error)) {
    return Fail(error);
  }
  OutputFile asciicast;
  if (!options.asciicastPath.empty() && !asciicast.Open(options.asciicastPath, "w", error)) {
    return Fail(error);
  }

  try {
    ReplaySession session(std::move(script), options.size);
    // The terminal the stream and the recording are for: the console, whose size the script's
    // resizes change.
    ConsoleSize terminal = options.size;
    TerminalStream stream(terminal.width, terminal.height);
    std::unique_ptr<AsciicastWriter> recording;
    if (asciicast.Stream() != nullptr) {
      recording =
          std::make_unique<AsciicastWriter>(asciicast.Stream(), terminal.width, terminal.height);
    }
    if (ansi.Stream() != nullptr) {
      std::fputs(stream.Start().c_str(), ansi.Stream());
    }
    for (int64_t pass = 0; pass < options.frames; ++pass) {
      session.RunPass();
      const int32_t width = session.frameWidth;
      const int32_t height = session.frameHeight;
      if (options.ShouldDump(pass)) {
        WriteFrameDump(dump.Stream(), pass, session.frame.data(), width, height);
        if (options.particles) {
          WriteParticleDump(dump.Stream(), *session.app.GetScene().Flag());
        }
      }
      if (ansi.Stream() == nullptr && recording == nullptr) {
        continue;
      }
      // The recording's clock: one pass a frame period, as the interactive loop paces them.
      const double seconds = static_cast<double>(pass) * kFramePeriodSeconds;
      const ConsoleSize console = session.frameConsole;
      if (console.width != terminal.width || console.height != terminal.height) {
        terminal = console;
        stream.Resize(terminal.width, terminal.height);
        if (recording != nullptr) {
          recording->Resize(seconds, terminal.width, terminal.height);
        }
      }
      const std::string bytes = stream.Frame(session.frame.data(), width, height,
                                             session.device.cursorX, session.device.cursorY);
      if (ansi.Stream() != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), ansi.Stream());
      }
      if (recording != nullptr) {
        // A recording takes no input, so it leaves out the mouse modes and the alternate screen:
        // played back, it must not leave the viewer's terminal reporting the mouse.
        std::string event = bytes;
        if (pass == 0) {
          event = ScreenModesOn(ScreenModeSet::kRecording) + event;
        }
        if (pass == options.frames - 1) {
          event += ScreenModesOff(ScreenModeSet::kRecording);
        }
        recording->Output(seconds, event);
      }
      // A failed write stops the run: its reason is still in errno now.
      for (OutputFile* output : {&dump, &ansi, &asciicast}) {
        if (!output->Check(error)) {
          return Fail(error, kRunError);
        }
      }
    }
    if (ansi.Stream() != nullptr) {
      std::fputs(stream.End().c_str(), ansi.Stream());
    }
  } catch (...) {
    ReportException(std::current_exception(), stderr);
    return kRunError;
  }

  for (OutputFile* output : {&dump, &ansi, &asciicast}) {
    if (!output->Close(error)) {
      return Fail(error, kRunError);
    }
  }
  return 0;
}
