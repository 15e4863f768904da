// The cost of one whole pass of the frame loop (set-up excluded): drag input, scene update, 60
// physics sub-steps, composition and presentation, on the memory device and without the pause.
// The budget is the 33 ms frame.
#include <benchmark/benchmark.h>

#include <string>

#include "console/terminal/terminal_encoder.h"
#include "tools/replay/replay_session.h"

namespace {

// Runs a while first, so that the cloth has left its starting pose.
void Settle(ReplaySession& session) {
  for (int i = 0; i < 100; ++i) {
    session.RunPass();
  }
}

void BM_FramePass(benchmark::State& state) {
  ReplaySession session{ReplayScript{}};
  Settle(session);
  for (auto _ : state) {
    session.RunPass();
  }
}
BENCHMARK(BM_FramePass);

// The same pass with each presented grid also encoded for a 100 x 60 terminal, as the terminal
// device does.
void BM_FramePassWithEncoder(benchmark::State& state) {
  ReplaySession session{ReplayScript{}};
  TerminalEncoder encoder;
  encoder.terminalWidth = 100;
  encoder.terminalHeight = 60;
  encoder.utf8 = true;
  std::string bytes;
  session.device.onWrite = [&](const ConsoleCell* cells, int32_t width, int32_t height) {
    bytes.clear();
    encoder.Encode(cells, width, height, 0, 0, bytes);
  };
  Settle(session);
  for (auto _ : state) {
    session.RunPass();
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_FramePassWithEncoder);

}  // namespace
