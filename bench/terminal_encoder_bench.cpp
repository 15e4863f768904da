// What the terminal encoder costs per frame, in bytes and time: a full repaint of a 100 x 60 frame
// of this program's kind, frames in which scattered runs of cells changed, and the program's own
// frames in the replay scenarios. Each for a terminal that erases with the current background
// (erase:1, xterm) and for one that does not (erase:0, GNU screen as it comes), where the encoder
// writes the blanks it would otherwise erase.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/ansi/terminal_encoder.h"
#include "replay/replay_scenarios.h"

namespace termflag {

static constexpr int32_t kWidth = 100;
static constexpr int32_t kHeight = 60;

static void Put(std::vector<ConsoleCell>& cells, int32_t x, int32_t y, char ch,
                uint16_t attributes) {
  if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) {
    cells[static_cast<size_t>(y) * kWidth + x] = ConsoleCell{ch, 0, attributes};
  }
}

static void Text(std::vector<ConsoleCell>& cells, int32_t x, int32_t y, const std::string& text,
                 uint16_t attributes) {
  for (char c : text) {
    Put(cells, x++, y, c, attributes);
  }
}

// A frame laid out like the program's: banner and instructions, a dotted ball with its pole, a
// starred flag, five sliders and the frame counter, on blanks in attribute 15.
static std::vector<ConsoleCell> SceneFrame() {
  std::vector<ConsoleCell> cells(static_cast<size_t>(kWidth) * kHeight, ConsoleCell{' ', 0, 15});
  Text(cells, 0, 0, "3D Graphics and physics engine rendered to text console.", 14);
  Text(cells, 0, 1, "Source code: see the project's repository.", 14);
  Text(cells, 1, 4, "Instructions: Use the mouse to move sliders and adjust settings. ", 7);
  Text(cells, 1, 5, "              Click and drag the ball to move it. ", 7);
  Text(cells, 1, 6, "              Click and drag away from the ball to rotate it. ", 7);
  for (int32_t step = 0; step < 120; ++step) {
    const double angle = step * 3.14159265358979 / 60;
    Put(cells, 50 + static_cast<int32_t>(std::lround(10 * std::cos(angle))),
        32 + static_cast<int32_t>(std::lround(5 * std::sin(angle))), '.', 4);
  }
  for (int32_t y = 17; y <= 27; ++y) {
    Put(cells, 50, y, 'o', 8);
  }
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t x = 51; x < 74; ++x) {
      Put(cells, x, 13 + row * 4, '*', 13);
    }
  }
  const char* const captions[] = {"Wind: 20", "Gravity: 800", "Spring Constant: 400", "Drag: 15",
                                  "Turbulence: 160"};
  for (int32_t i = 0; i < 5; ++i) {
    Text(cells, 2, 44 + 3 * i, captions[i], 15);
    Text(cells, 2, 45 + 3 * i, "[=====H==============]", 7);
  }
  Text(cells, 86, 57, "Frame: 1234", 8);
  return cells;
}

// The same frame with about `changed` cells changed, in runs of 1 to 8 at random places, drawn in
// the program's attributes.
static std::vector<ConsoleCell> ChangedFrame(const std::vector<ConsoleCell>& base, int32_t changed,
                                             uint32_t seed) {
  std::mt19937 random(seed);
  const uint16_t attributes[] = {15, 7, 4, 8, 13, 14};
  const char glyphs[] = {' ', '*', '.', 'o', '=', 'H', '4'};
  std::vector<ConsoleCell> cells = base;
  int32_t count = 0;
  while (count < changed) {
    const int32_t start = static_cast<int32_t>(random() % (kWidth * kHeight));
    const int32_t length = 1 + static_cast<int32_t>(random() % 8);
    const uint16_t attribute = attributes[random() % 6];
    for (int32_t i = start; i < std::min(start + length, kWidth * kHeight); ++i) {
      const char glyph = glyphs[random() % sizeof glyphs];
      if (cells[i].asciiChar != glyph || cells[i].attributes != attribute) {
        cells[i] = ConsoleCell{glyph, 0, attribute};
        ++count;
      }
    }
  }
  return cells;
}

static TerminalWindow Terminal(const benchmark::State& state, int32_t eraseArgument) {
  return TerminalWindow{kWidth, kHeight, true, state.range(eraseArgument) != 0};
}

// The terminal is the grid's size: no size notice is ever shown.
static int32_t NoNotice(char*, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return 0;
}

static GridView Grid(const std::vector<ConsoleCell>& cells) {
  return GridView{cells.data(), kWidth, kHeight, 2, 56};
}

static void BM_FullRepaint(benchmark::State& state) {
  const std::vector<ConsoleCell> frame = SceneFrame();
  const TerminalWindow terminal = Terminal(state, 0);
  TerminalEncoder encoder(NoNotice);
  std::string out;
  int64_t bytes = 0;
  for (auto _ : state) {
    encoder.Invalidate();
    out.clear();
    encoder.Encode(Grid(frame), terminal, out);
    bytes += static_cast<int64_t>(out.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullRepaint)->ArgName("erase")->Arg(1)->Arg(0);

// Alternates between two frames, each about state.range(0) cells away from the scene, so that
// every encode sends that many changes or a few more.
static void BM_ChangedCells(benchmark::State& state) {
  const std::vector<ConsoleCell> base = SceneFrame();
  const int32_t changed = static_cast<int32_t>(state.range(0));
  const std::vector<ConsoleCell> frames[2] = {ChangedFrame(base, changed / 2, 1),
                                              ChangedFrame(base, changed / 2, 2)};
  const TerminalWindow terminal = Terminal(state, 1);
  TerminalEncoder encoder(NoNotice);
  std::string out;
  encoder.Encode(Grid(frames[1]), terminal, out);
  int64_t bytes = 0;
  int64_t cells = 0;
  int32_t next = 0;
  for (auto _ : state) {
    out.clear();
    encoder.Encode(Grid(frames[next]), terminal, out);
    bytes += static_cast<int64_t>(out.size());
    cells += encoder.Counters().cellsSent;
    next = 1 - next;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  state.counters["cellsSent"] =
      benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChangedCells)->ArgNames({"changed", "erase"})->ArgsProduct({{80, 200, 400}, {1, 0}});

// Each scenario's frames in order on a fresh terminal, an iteration a run: the bytes of the first
// frame, which paints the whole screen, and the mean of a frame after it.
static void BM_ScenarioFrames(benchmark::State& state) {
  static const std::vector<ReplayScenario> scenarios = ReplayScenarios();
  static std::vector<RecordedFrames> recordings(scenarios.size());
  const size_t scenario = static_cast<size_t>(state.range(0));
  RecordedFrames& frames = recordings[scenario];
  if (frames.frames.empty()) {
    frames = RecordFrames(scenarios[scenario]);
  }
  state.SetLabel(scenarios[scenario].name);
  const TerminalWindow terminal{frames.width, frames.height, true, state.range(1) != 0};
  std::string out;
  int64_t firstBytes = 0;
  int64_t laterBytes = 0;
  for (auto _ : state) {
    TerminalEncoder encoder(NoNotice);
    for (size_t frame = 0; frame < frames.frames.size(); ++frame) {
      const RecordedFrame& recorded = frames.frames[frame];
      out.clear();
      encoder.Encode(GridView{recorded.cells.data(), frames.width, frames.height, recorded.cursorX,
                              recorded.cursorY},
                     terminal, out);
      (frame == 0 ? firstBytes : laterBytes) += static_cast<int64_t>(out.size());
      benchmark::DoNotOptimize(out.data());
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["first_frame_bytes"] = static_cast<double>(firstBytes) / runs;
  state.counters["later_frame_bytes"] =
      static_cast<double>(laterBytes) / runs / static_cast<double>(frames.frames.size() - 1);
}

// Every scenario there is, by its index, with erase and without.
static void EveryScenario(benchmark::internal::Benchmark* frames) {
  const int64_t last = static_cast<int64_t>(ReplayScenarios().size()) - 1;
  frames->ArgsProduct({benchmark::CreateDenseRange(0, last, 1), {1, 0}});
}
BENCHMARK(BM_ScenarioFrames)
    ->ArgNames({"scenario", "erase"})
    ->Apply(EveryScenario)
    ->Unit(benchmark::kMicrosecond);

}  // namespace termflag
