// The cost of one whole pass of the frame loop (set-up excluded): drag input, scene update, 60
// physics sub-steps, composition and presentation, on the memory device and without the pause.
// The budget is the 33 ms frame: besides the mean, each benchmark gives the median pass and the
// share of the frame it takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/size_notice.h"
#include "console/terminal/terminal_encoder.h"
#include "replay/replay_session.h"

namespace {

// Runs a while first, so that the cloth has left its starting pose.
void Settle(ReplaySession& session) {
  for (int i = 0; i < 100; ++i) {
    session.RunPass();
  }
}

constexpr double kFrameMicroseconds = 33000.0;

// Runs one timed pass a benchmark iteration and reports the median of them.
void RunPasses(benchmark::State& state, ReplaySession& session) {
  std::vector<double> microseconds;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    session.RunPass();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - begin;
    microseconds.push_back(took.count());
  }
  std::nth_element(microseconds.begin(), microseconds.begin() + microseconds.size() / 2,
                   microseconds.end());
  const double median = microseconds[microseconds.size() / 2];
  state.counters["median_us"] = median;
  state.counters["frame_share_pct"] = 100.0 * median / kFrameMicroseconds;
}

void BM_FramePass(benchmark::State& state) {
  ReplaySession session{ReplayScript{}};
  Settle(session);
  RunPasses(state, session);
}
BENCHMARK(BM_FramePass);

// The same pass with each presented grid also encoded for a 100 x 60 terminal, as the terminal
// device does.
void BM_FramePassWithEncoder(benchmark::State& state) {
  ReplaySession session{ReplayScript{}};
  TerminalEncoder encoder(TermflagSizeNotice);
  const TerminalWindow terminal{100, 60, true};
  std::string bytes;
  session.device.onPresent = [&](const GridView& grid) {
    bytes.clear();
    encoder.Encode(GridView{grid.cells, grid.width, grid.height, 0, 0}, terminal, bytes);
  };
  Settle(session);
  RunPasses(state, session);
  state.counters["bytes_per_frame"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_FramePassWithEncoder);

}  // namespace
