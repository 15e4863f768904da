// Cost of one physics sub-step as the cloth grows: the flag's 6 x 4, a 20 x 15 and a 40 x 40 grid,
// each with all its springs (the larger worlds are made with room for them). The figure to watch
// is the time per particle per sub-step, which should stay roughly flat from the 24-particle flag
// to the 1600-particle grid; and the heap allocations per sub-step, which must be 0.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "allocation_counter.h"
#include "app/create_flag.h"
#include "app/scene.h"
#include "math3d/vector4.h"
#include "physics/physics_world.h"
#include "physics/turbulence_noise.h"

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
    world.ParticleAt(i).turbulenceAngle = TurbulenceNoise(p.x / 40, p.y / 40, p.z / 40) * kTwoPi;
  }
}

void RunSteps(benchmark::State& state, PhysicsWorld& world) {
  SetTurbulenceAngles(world);
  double time = 0.0;
  // The first step is outside the count: it is where a world's gusts are first computed.
  Step(world, kSubStep, time);
  time += kSubStep;
  const int64_t allocationsBefore = AllocationCount();
  for (auto _ : state) {
    Step(world, kSubStep, time);
    time += kSubStep;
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

void BM_StepFlag6x4(benchmark::State& state) {
  PhysicsWorld world = CreateFlag(kTop, kBottom, 6, 4);
  RunSteps(state, world);
}
BENCHMARK(BM_StepFlag6x4);

void BM_StepGrid20x15(benchmark::State& state) {
  PhysicsWorld world = CreateFlag(kTop, kBottom, 20, 15);
  RunSteps(state, world);
}
BENCHMARK(BM_StepGrid20x15);

// 3120 springs: more than the program's world holds, so this world is made with room for them.
void BM_StepGrid40x40(benchmark::State& state) {
  PhysicsWorld world(40 * 40, 39 * 40 + 40 * 39);
  BuildFlag(world, kTop, kBottom, 40, 40);
  RunSteps(state, world);
}
BENCHMARK(BM_StepGrid40x40);

}  // namespace
