// termflag-replay: the real application, headless and without pauses, fed from an input script;
// writes the frames it presented (see --help).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "app/report_exception.h"
#include "console/console_screen.h"
#include "console/terminal/screen_modes.h"
#include "replay/asciicast_writer.h"
#include "replay/frame_dump.h"
#include "replay/replay_options.h"
#include "replay/replay_script.h"
#include "replay/replay_session.h"
#include "replay/terminal_stream.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kRunError = 1;
// The recording's clock: one pass every 33 ms, as the interactive loop paces them.
constexpr double kSecondsPerPass = 0.033;

int Fail(const std::string& message) {
  std::fprintf(stderr, "termflag-replay: %s\n", message.c_str());
  return kUsageError;
}

// An output file, opened before any pass runs so that an unwritable one stops the tool early.
struct OutputFile {
  std::string path;
  std::FILE* file = nullptr;
  bool owned = false;

  ~OutputFile() {
    if (owned && file != nullptr) {
      std::fclose(file);
    }
  }
  bool Open(const std::string& name, const char* mode, std::string& error) {
    path = name;
    file = std::fopen(name.c_str(), mode);
    owned = file != nullptr;
    if (file == nullptr) {
      error = "cannot write '" + name + "': " + std::strerror(errno);
    }
    return file != nullptr;
  }
  // Flushes and closes; false if anything written was lost.
  bool Close(std::string& error) {
    if (!owned) {
      return file == nullptr || std::fflush(file) == 0;
    }
    const bool failed = std::ferror(file) != 0;
    const bool closeFailed = std::fclose(file) != 0;
    owned = false;
    file = nullptr;
    if (failed || closeFailed) {
      error = "error writing '" + path + "'";
      return false;
    }
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  ReplayOptions options;
  std::string error;
  if (!ParseReplayOptions(argc - 1, argv + 1, options, error)) {
    return Fail(error);
  }
  if (options.help) {
    std::fputs(kReplayUsage, stdout);
    return 0;
  }

  ReplayScript script;
  if (!options.scriptPath.empty()) {
    std::ifstream in(options.scriptPath);
    if (!in) {
      return Fail("cannot read script '" + options.scriptPath + "': " + std::strerror(errno));
    }
    if (!ParseReplayScript(in, script, error)) {
      return Fail(options.scriptPath + ": " + error);
    }
  }

  OutputFile dump;
  if (options.outPath.empty()) {
    dump.file = stdout;
    dump.path = "standard output";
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
    ReplaySession session(std::move(script));
    const int32_t width = session.app.screen->Width();
    const int32_t height = session.app.screen->Height();
    TerminalStream stream(width, height);
    std::unique_ptr<AsciicastWriter> recording;
    if (asciicast.file != nullptr) {
      recording = std::make_unique<AsciicastWriter>(asciicast.file, width, height);
    }
    if (ansi.file != nullptr) {
      std::fputs(stream.Start().c_str(), ansi.file);
    }
    for (int64_t pass = 0; pass < options.frames; ++pass) {
      session.RunPass();
      if (options.ShouldDump(pass)) {
        WriteFrameDump(dump.file, pass, session.frame.data(), width, height);
        if (options.particles) {
          WriteParticleDump(dump.file, *session.app.flag);
        }
      }
      if (ansi.file == nullptr && recording == nullptr) {
        continue;
      }
      const std::string bytes = stream.Frame(session.frame.data(), width, height,
                                             session.device.cursorX, session.device.cursorY);
      if (ansi.file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), ansi.file);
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
        recording->Output(static_cast<double>(pass) * kSecondsPerPass, event);
      }
    }
    if (ansi.file != nullptr) {
      std::fputs(stream.End().c_str(), ansi.file);
    }
  } catch (...) {
    ReportException(std::current_exception(), stderr);
    return kRunError;
  }

  for (OutputFile* output : {&dump, &ansi, &asciicast}) {
    if (!output->Close(error)) {
      std::fprintf(stderr, "termflag-replay: %s\n", error.c_str());
      return kRunError;
    }
  }
  return 0;
}
