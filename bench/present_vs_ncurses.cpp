// termflag's terminal encoder side by side with ncurses and with a naive full repaint, on the same
// recorded frames of the program's fixed scenarios, in one process and one run. Every presenter's
// output is first replayed into the terminal model and must show exactly every frame, so that the
// figures compare equal work. Then each presenter runs its frames again under the benchmark, and a
// table gives per scenario the median bytes and thread CPU time of a steady-state frame (every
// frame but a sequence's first, which paints the whole screen) and the ratios termflag/ncurses.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "byte_pipe.h"
#include "encoder_presenter.h"
#include "naive_presenter.h"
#include "ncurses_presenter.h"
#include "presentation_check.h"
#include "replay/replay_scenarios.h"

namespace termflag {

namespace {

enum Presenter { kTermflag, kNcurses, kNaive, kPresenters };
const char* const kPresenterNames[kPresenters] = {"termflag", "ncurses", "naive"};

std::unique_ptr<FramePresenter> MakePresenter(int32_t presenter) {
  switch (presenter) {
    case kTermflag:
      return std::make_unique<EncoderPresenter>();
    case kNcurses:
      return std::make_unique<NcursesPresenter>();
    default:
      return std::make_unique<NaivePresenter>();
  }
}

// What one presenter cost on one scenario's steady-state frames: the bytes of each, from the
// checked presentation, and a CPU time sample for each frame the benchmark presented.
struct Lane {
  std::unique_ptr<FramePresenter> presenter;
  std::vector<double> bytes;
  std::vector<double> cpuMicroseconds;
};

struct Comparison {
  ReplayScenario scenario;
  RecordedFrames frames;
  int32_t changedCells = 0;  // median over the steady-state frames
  Lane lanes[kPresenters];
};

int64_t ThreadCpuNanoseconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0.0;
  }
  const size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + middle, values.end());
  const double upper = values[middle];
  if (values.size() % 2 == 1) {
    return upper;
  }
  return (*std::max_element(values.begin(), values.begin() + middle) + upper) / 2;
}

int32_t MedianChangedCells(const RecordedFrames& frames) {
  std::vector<double> changed;
  for (size_t i = 1; i < frames.frames.size(); ++i) {
    const std::vector<ConsoleCell>& before = frames.frames[i - 1].cells;
    const std::vector<ConsoleCell>& after = frames.frames[i].cells;
    int32_t count = 0;
    for (size_t cell = 0; cell < after.size(); ++cell) {
      count += before[cell].asciiChar != after[cell].asciiChar ||
               before[cell].attributes != after[cell].attributes;
    }
    changed.push_back(count);
  }
  return static_cast<int32_t>(Median(changed));
}

// One benchmark iteration is one steady-state frame, its manual time that frame's CPU time. The
// frames are presented in order; after the last, the presenter starts over on a fresh terminal and
// paints the first frame outside the measurement. Each frame is first copied into one grid, as the
// program composes every frame in the same grid before presenting it.
void PresentFrames(benchmark::State& state, const RecordedFrames* frames, Lane* lane) {
  BytePipe pipe;
  std::string drained;
  RecordedFrame grid;
  lane->cpuMicroseconds.clear();
  size_t next = frames->frames.size();
  for (auto _ : state) {
    if (next == frames->frames.size()) {
      lane->presenter->Finish();
      lane->presenter->Start(*frames, pipe.writeDescriptor);
      lane->presenter->Present(frames->frames[0]);
      next = 1;
      pipe.Drain(drained);
    }
    grid = frames->frames[next++];
    const int64_t begin = ThreadCpuNanoseconds();
    lane->presenter->Present(grid);
    const int64_t cpu = ThreadCpuNanoseconds() - begin;
    drained.clear();
    pipe.Drain(drained);
    state.SetIterationTime(static_cast<double>(cpu) * 1e-9);
    lane->cpuMicroseconds.push_back(static_cast<double>(cpu) * 1e-3);
  }
  lane->presenter->Finish();
  state.counters["median_bytes"] = Median(lane->bytes);
  state.counters["median_cpu_us"] = Median(lane->cpuMicroseconds);
}

// What termflag is to stay within, as a share of what ncurses needs for the same frames.
constexpr double kBytesTarget = 0.5;
constexpr double kCpuTarget = 0.1;

void PrintTable(const std::vector<Comparison>& comparisons) {
  std::string missed;
  std::printf(
      "\nPresenting the same frames (100 x 60 cells), steady state, median per frame:\n\n"
      "%-14s %7s | %8s %8s %8s | %8s %8s %8s | %16s\n"
      "%-14s %7s | %8s %8s %8s | %8s %8s %8s | %7s %8s\n",
      "", "cells", "bytes", "", "", "CPU us", "", "", "termflag/ncurses", "scenario", "changed",
      "termflag", "ncurses", "naive", "termflag", "ncurses", "naive", "bytes", "CPU");
  for (const Comparison& comparison : comparisons) {
    double bytes[kPresenters];
    double cpu[kPresenters];
    bool measured = true;
    for (int32_t presenter = 0; presenter < kPresenters; ++presenter) {
      const Lane& lane = comparison.lanes[presenter];
      measured = measured && !lane.cpuMicroseconds.empty();
      bytes[presenter] = Median(lane.bytes);
      cpu[presenter] = Median(lane.cpuMicroseconds);
    }
    if (!measured) {
      continue;  // a benchmark filter left some of it out
    }
    const double bytesRatio = bytes[kTermflag] / bytes[kNcurses];
    const double cpuRatio = cpu[kTermflag] / cpu[kNcurses];
    std::printf("%-14s %7d | %8.0f %8.0f %8.0f | %8.1f %8.1f %8.1f | %7.3f %8.3f\n",
                comparison.scenario.name.c_str(), comparison.changedCells, bytes[kTermflag],
                bytes[kNcurses], bytes[kNaive], cpu[kTermflag], cpu[kNcurses], cpu[kNaive],
                bytesRatio, cpuRatio);
    if (bytesRatio > kBytesTarget || cpuRatio > kCpuTarget) {
      missed += " " + comparison.scenario.name;
    }
  }
  std::printf(
      "\nEvery frame of every scenario, replayed into the terminal model from each presenter's "
      "output, showed exactly the frame.\n"
      "Targets, termflag/ncurses: bytes at most %.1f, CPU at most %.1f. %s%s\n",
      kBytesTarget, kCpuTarget,
      missed.empty() ? "Met in every scenario shown." : "Missed in:", missed.c_str());
}

std::vector<Comparison> RecordAndCheck() {
  std::vector<Comparison> comparisons;
  for (ReplayScenario& scenario : ReplayScenarios()) {
    Comparison comparison;
    comparison.frames = RecordFrames(scenario);
    comparison.changedCells = MedianChangedCells(comparison.frames);
    comparison.scenario = std::move(scenario);
    for (int32_t presenter = 0; presenter < kPresenters; ++presenter) {
      Lane& lane = comparison.lanes[presenter];
      lane.presenter = MakePresenter(presenter);
      std::vector<int64_t> bytes;
      const std::string problem = CheckPresentation(*lane.presenter, comparison.frames, bytes);
      if (!problem.empty()) {
        throw std::runtime_error(comparison.scenario.name + " through " +
                                 kPresenterNames[presenter] + ", " + problem);
      }
      lane.bytes.assign(bytes.begin() + std::min<size_t>(1, bytes.size()), bytes.end());
    }
    comparisons.push_back(std::move(comparison));
  }
  return comparisons;
}

}  // namespace

}  // namespace termflag

int main(int argc, char** argv) {
  using namespace termflag;
  // A fifth of a second a benchmark keeps make bench quick and still times hundreds of frames of
  // ncurses; a --benchmark_min_time given on the command line comes later and wins.
  static char defaultMinTime[] = "--benchmark_min_time=0.2";
  std::vector<char*> arguments(argv, argv + argc);
  arguments.insert(arguments.begin() + std::min(argc, 1), defaultMinTime);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
    return 1;
  }
  try {
    std::vector<Comparison> comparisons = RecordAndCheck();
    for (Comparison& comparison : comparisons) {
      for (int32_t presenter = 0; presenter < kPresenters; ++presenter) {
        const std::string name =
            "present/" + comparison.scenario.name + "/" + kPresenterNames[presenter];
        benchmark::RegisterBenchmark(name.c_str(), PresentFrames, &comparison.frames,
                                     &comparison.lanes[presenter])
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
      }
    }
    benchmark::RunSpecifiedBenchmarks();
    PrintTable(comparisons);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "present_vs_ncurses: %s\n", error.what());
    return 1;
  }
  benchmark::Shutdown();
  return 0;
}
