// Cost of one physics sub-step as the cloth grows. Every Step copies the whole world, so the figure
// to watch is the time per particle per sub-step: it should stay roughly flat from the 24-particle
// flag to the 1600-particle grid.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/create_flag.h"
#include "math3d/vector4.h"
#include "physics/physics_world.h"
#include "physics/spring.h"
#include "physics/turbulence_noise.h"

// The frame loop's attachment points before any rotation, and its sub-step.
static const Vector4 kTop(0.0, 17.0, 0.0, 1.0);
static const Vector4 kBottom(0.0, 3.0, 0.0, 1.0);
static constexpr double kSubStep = 0.033 / 60;
static constexpr double kTwoPi = 6.283185307179586;
static constexpr int32_t kMaxSprings = PhysicsWorld::kCapacity / 2 - 1;

static void AddGridSpring(PhysicsWorld& world, Particle* a, Particle* b, double restLength) {
  if (world.springCount == kMaxSprings) {
    return;
  }
  Spring* spring = new Spring(a, b);
  spring->stiffness = 400.0;
  spring->restLength = restLength;
  world.AddSpring(spring);
}

// CreateFlag's layout, forces and spring order, but stopping at the world's 999 springs. A 40 x 40
// grid would need 3120: it holds all 1600 particles and the first 999 springs, which are every
// spring of columns 0 to 11 (79 each), and in column 12 both springs of rows 0 to 24 and the
// horizontal one of row 25. The rest of the cloth falls free.
static PhysicsWorld* CreateCappedGrid(int32_t columns, int32_t rows) {
  // A flag of no rows: the flag's starting forces and nothing else.
  std::unique_ptr<PhysicsWorld> world(CreateFlag(kTop, kBottom, columns, 0));
  const double spacing = kTop.Subtract(kBottom).Length() * 2 / columns;
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      Particle* particle = new Particle();
      particle->mass = 0.01;
      particle->position = kTop;
      particle->position.x = j * spacing + particle->position.x;
      particle->position.y = particle->position.y - i * spacing;
      world->AddParticle(particle);
    }
  }
  for (int32_t j = 0; j < columns; ++j) {
    for (int32_t i = 0; i < rows; ++i) {
      Particle* here = world->particles[i * columns + j];
      if (j < columns - 1) {
        AddGridSpring(*world, here, world->particles[i * columns + j + 1], spacing);
      }
      if (i < rows - 1) {
        AddGridSpring(*world, here, world->particles[(i + 1) * columns + j], spacing);
      }
    }
  }
  return world.release();
}

// The frame loop gives every particle a turbulence angle before its steps; so do the benchmarks, so
// that the trigonometry sees varied angles.
static void SetTurbulenceAngles(PhysicsWorld& world) {
  for (int32_t i = 0; i < world.particleCount; ++i) {
    const Vector4& p = world.particles[i]->position;
    world.particles[i]->turbulenceAngle = TurbulenceNoise(p.x / 40, p.y / 40, p.z / 40) * kTwoPi;
  }
}

static void RunSteps(benchmark::State& state, PhysicsWorld& world) {
  SetTurbulenceAngles(world);
  double time = 0.0;
  for (auto _ : state) {
    Step(world, kSubStep, time);
    time += kSubStep;
  }
  state.counters["particles"] = world.particleCount;
  state.counters["springs"] = world.springCount;
  state.counters["per_particle"] =
      benchmark::Counter(world.particleCount, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

static void BM_StepFlag6x4(benchmark::State& state) {
  std::unique_ptr<PhysicsWorld> world(CreateFlag(kTop, kBottom, 6, 4));
  RunSteps(state, *world);
}
BENCHMARK(BM_StepFlag6x4);

static void BM_StepGrid20x15(benchmark::State& state) {
  std::unique_ptr<PhysicsWorld> world(CreateFlag(kTop, kBottom, 20, 15));
  RunSteps(state, *world);
}
BENCHMARK(BM_StepGrid20x15);

static void BM_StepGrid40x40(benchmark::State& state) {
  std::unique_ptr<PhysicsWorld> world(CreateCappedGrid(40, 40));
  RunSteps(state, *world);
}
BENCHMARK(BM_StepGrid40x40);
