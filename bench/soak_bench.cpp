// How long single passes take over a long session, where the slowest one is the figure that
// matters: whatever the user has done, the cloth blown up included, a pass must stay well inside
// the 33 ms frame. Each benchmark reports its slowest and its mean pass as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "physics/physics_world.h"
#include "replay/replay_session.h"
#include "testing/soak/soak_plan.h"

namespace termflag {

namespace {

constexpr uint64_t kSeed = 20250611;
constexpr int64_t kSoakPasses = 20000;

// Times each pass on its own, as well as the benchmark's total.
class PassClock {
 public:
  void Run(ReplaySession& session) {
    const auto start = std::chrono::steady_clock::now();
    session.RunPass();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    slowest = std::max(slowest, seconds);
    total += seconds;
    ++count;
  }

  void Report(benchmark::State& state) const {
    state.counters["slowest_pass_ms"] = slowest * 1e3;
    state.counters["mean_pass_ms"] = count > 0 ? total / count * 1e3 : 0.0;
    state.counters["passes"] = static_cast<double>(count);
  }

 private:
  double slowest = 0.0;
  double total = 0.0;
  int64_t count = 0;
};

// The soak's whole session, once: every slider to every position, the ball far off the grid and
// back, the view turned, floods of a thousand records in one pass.
void BM_SoakSession(benchmark::State& state) {
  for (auto _ : state) {
    ReplaySession session(BuildSoakPlan(kSoakPasses, kSeed).script);
    PassClock clock;
    for (int64_t pass = 0; pass < kSoakPasses; ++pass) {
      clock.Run(session);
    }
    clock.Report(state);
  }
}
BENCHMARK(BM_SoakSession)->Iterations(1)->Unit(benchmark::kMillisecond);

// What a cloth can hold once it has blown up; the argument picks one.
constexpr double kBlownUpValues[] = {
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
    1e300,   // overflows to infinity within a step
    1e-310,  // subnormal, the slow case of many floating-point units
};

// Every particle but the pinned ones gets the value as its position and velocity; the sliders
// then give the stiffest springs with no drag, and passes go on from there.
void BM_BlownUpClothPass(benchmark::State& state) {
  const double value = kBlownUpValues[state.range(0)];
  ReplaySession session{ReplayScript{}};
  for (int i = 0; i < 10; ++i) {
    session.RunPass();
  }
  PhysicsWorld& world = *session.app.SceneForTesting().FlagForTesting();
  for (int32_t i = 0; i < world.ParticleCount(); ++i) {
    world.ParticleAt(i).position = Vector4(value, -value, value, 1.0);
    world.ParticleAt(i).velocity = Vector4(-value, value, value);
  }
  PassClock clock;
  for (auto _ : state) {
    clock.Run(session);
  }
  clock.Report(state);
  // None once the cloth has truly blown up (the pinned ones too: their neighbours' springs pull
  // them), all where the value was harmless.
  int32_t finite = 0;
  for (int32_t i = 0; i < world.ParticleCount(); ++i) {
    const Vector4& p = world.ParticleAt(i).position;
    finite += std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }
  state.counters["finite_particles"] = finite;
}
BENCHMARK(BM_BlownUpClothPass)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace termflag
