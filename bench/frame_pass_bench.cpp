// The cost of one whole pass of the frame loop (set-up excluded): drag input, scene update, 60
// physics sub-steps, composition and presentation, on the memory device and without the pause,
// on the grid the scene was drawn for and on one of 300 x 90. The budget is the 33 ms frame:
// besides the mean, each benchmark gives the median pass and the share of the frame it takes, and
// the heap allocations a pass makes once the flag exists (which must be 0) beside those of the
// first pass, which builds it; and the pass recorded, as termflag --record records it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "app/frame_period.h"
#include "app/script_recorder.h"
#include "app/size_notice.h"
#include "console/ansi/terminal_encoder.h"
#include "replay/replay_session.h"

namespace termflag {

namespace {

// Runs a while first, so that the cloth has left its starting pose; gives the allocations of the
// first pass.
int64_t Settle(ReplaySession& session) {
  const int64_t before = AllocationCount();
  session.RunPass();
  const int64_t firstPass = AllocationCount() - before;
  for (int i = 1; i < 100; ++i) {
    session.RunPass();
  }
  return firstPass;
}

constexpr double kFrameMicroseconds = kFramePeriodMilliseconds * 1000.0;

// Runs one timed pass a benchmark iteration and reports the median of them, and the allocations
// the passes made (the timing's own are left out).
void RunPasses(benchmark::State& state, ReplaySession& session, int64_t firstPassAllocations) {
  std::vector<double> microseconds;
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t allocationsBefore = AllocationCount();
    const auto begin = std::chrono::steady_clock::now();
    session.RunPass();
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - begin;
    allocations += AllocationCount() - allocationsBefore;
    microseconds.push_back(took.count());
  }
  state.counters["first_pass_allocs"] = static_cast<double>(firstPassAllocations);
  state.counters["allocs_per_pass"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  std::nth_element(microseconds.begin(), microseconds.begin() + microseconds.size() / 2,
                   microseconds.end());
  const double median = microseconds[microseconds.size() / 2];
  state.counters["median_us"] = median;
  state.counters["frame_share_pct"] = 100.0 * median / kFrameMicroseconds;
}

// The console's size: the benchmark's two arguments.
ConsoleSize Size(const benchmark::State& state) {
  return ConsoleSize{static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))};
}

void BM_FramePass(benchmark::State& state) {
  ReplaySession session{ReplayScript{}, Size(state)};
  const int64_t firstPass = Settle(session);
  RunPasses(state, session, firstPass);
}
BENCHMARK(BM_FramePass)->Args({100, 60})->Args({300, 90});

// The same pass with each presented grid also encoded for a terminal of its size of xterm's kind
// (UTF-8, erase that fills with the background), as the terminal device does; with the bytes a
// frame takes, on average over the timed passes.
void BM_FramePassWithEncoder(benchmark::State& state) {
  const ConsoleSize size = Size(state);
  ReplaySession session{ReplayScript{}, size};
  TerminalEncoder encoder(TermflagSizeNotice);
  const TerminalWindow terminal{size.width, size.height, true, true};
  std::string bytes;
  int64_t totalBytes = 0;
  session.device.onPresent = [&](const GridView& grid) {
    bytes.clear();
    encoder.Encode(GridView{grid.cells, grid.width, grid.height, 0, 0}, terminal, bytes);
    totalBytes += static_cast<int64_t>(bytes.size());
  };
  const int64_t firstPass = Settle(session);
  totalBytes = 0;
  RunPasses(state, session, firstPass);
  state.counters["bytes_per_frame"] =
      static_cast<double>(totalBytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramePassWithEncoder)->Args({100, 60})->Args({300, 90});

// The same pass recorded as termflag --record records it, its mark written and flushed to the null
// device each pass: the recording's cost, and its allocations, which must be none either.
void BM_FramePassRecorded(benchmark::State& state) {
  ReplaySession session{ReplayScript{}, Size(state)};
  ScriptRecorder recorder;
  std::string error;
  if (!recorder.Open("/dev/null", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  session.app.RecordTo(recorder);
  const int64_t firstPass = Settle(session);
  RunPasses(state, session, firstPass);
}
BENCHMARK(BM_FramePassRecorded)->Args({100, 60});

}  // namespace

}  // namespace termflag
