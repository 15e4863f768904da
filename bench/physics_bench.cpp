// Cost of one physics sub-step as the cloth grows: the flag's 6 x 4, a 20 x 15 and a 40 x 40 grid,
// each with all its springs (the larger worlds are made with room for them). The figure to watch
// is the time per particle per sub-step, which should stay roughly flat from the 24-particle flag
// to the 1600-particle grid; and the heap allocations per sub-step, which must be 0. Each grid is
// stepped with the form of the sub-step a world takes by itself, the fastest this processor runs
// (its label names it), and where that is not the portable form, with the portable form beside it
// (the names ending in /portable), so that the two stand side by side in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "allocation_counter.h"
#include "app/create_flag.h"
#include "app/scene.h"
#include "math3d/vector4.h"
#include "physics/physics_world.h"
#include "physics/sub_step_form.h"
#include "physics/turbulence_noise.h"

namespace termflag {

namespace {

// The scene's attachment points before any rotation, and its sub-step.
const Vector4 kTop(0.0, 17.0, 0.0, 1.0);
const Vector4 kBottom(0.0, 3.0, 0.0, 1.0);
constexpr double kSubStep = Scene::kSubStepLength;
constexpr double kTwoPi = 6.283185307179586;

// The scene gives every particle a turbulence angle before its steps; so do the benchmarks, so
// that the trigonometry sees varied angles.
void SetTurbulenceAngles(PhysicsWorld& world) {
  for (int32_t i = 0; i < world.ParticleCount(); ++i) {
    const Vector4& p = world.ParticleAt(i).position;
    world.SetTurbulenceAngle(i, TurbulenceNoise(p.x / 40, p.y / 40, p.z / 40) * kTwoPi);
  }
}

void RunSteps(benchmark::State& state, PhysicsWorld& world) {
  state.SetLabel(world.Form().name);
  SetTurbulenceAngles(world);
  const int64_t allocationsBefore = AllocationCount();
  for (auto _ : state) {
    world.Step(kSubStep);
  }
  const int64_t allocations = AllocationCount() - allocationsBefore;
  state.counters["particles"] = world.ParticleCount();
  state.counters["springs"] = world.SpringCount();
  state.counters["per_particle"] =
      benchmark::Counter(world.ParticleCount(), benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

PhysicsWorld Grid(int32_t columns, int32_t rows) {
  // The larger grids hold more springs than the program's world does: room is made for them.
  PhysicsWorld world(columns * rows, (columns - 1) * rows + columns * (rows - 1));
  BuildFlag(world, kTop, kBottom, columns, rows);
  return world;
}

template <int32_t columns, int32_t rows>
void BM_Step(benchmark::State& state) {
  PhysicsWorld world = Grid(columns, rows);
  RunSteps(state, world);
}

template <int32_t columns, int32_t rows>
void BM_StepPortable(benchmark::State& state) {
  PhysicsWorld world = Grid(columns, rows);
  world.SetForm(kPortableSubStep);
  RunSteps(state, world);
}

BENCHMARK(BM_Step<6, 4>)->Name("BM_StepFlag6x4");
BENCHMARK(BM_Step<20, 15>)->Name("BM_StepGrid20x15");
BENCHMARK(BM_Step<40, 40>)->Name("BM_StepGrid40x40");

const bool kPortableRegistered = [] {
  if (std::string(FastestSubStepForm().name) == kPortableSubStep.name) {
    return false;
  }
  benchmark::RegisterBenchmark("BM_StepFlag6x4/portable", BM_StepPortable<6, 4>);
  benchmark::RegisterBenchmark("BM_StepGrid20x15/portable", BM_StepPortable<20, 15>);
  benchmark::RegisterBenchmark("BM_StepGrid40x40/portable", BM_StepPortable<40, 40>);
  return true;
}();

}  // namespace

}  // namespace termflag
