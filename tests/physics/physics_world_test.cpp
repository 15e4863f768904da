/*
 * The tests build small worlds through the public calls, apply forces, and compare the outcome
 * with mechanics worked out by hand or with a second world. Particles go in before springs,
 * because a spring is refused unless both its ends are already there. From there a test takes one
 * of two paths: EvaluateDerivatives, to read the force and acceleration of a single instant, or
 * repeated Step calls, to read where the particles have got to. The helpers in the unnamed
 * namespace build particles and a world without forces, turn a thrown error into text, and add up
 * energies for the tests that watch a whole system.
 */
#include "physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/termflag_error.h"
#include "tests/support/expect_vector.h"

namespace termflag {

namespace {

constexpr double kPi = 3.141592653589793;

// Fields not passed in, such as the turbulence angle, keep the defaults of Particle. The default
// mass of 1 makes a force and the acceleration it causes the same number, which keeps expected
// values easy to work out.
Particle MakeParticle(Vector4 position, Vector4 velocity, double mass = 1.0) {
  Particle particle;
  particle.position = position;
  particle.velocity = velocity;
  particle.mass = mass;
  return particle;
}

// A world with no force but what a test turns on.
PhysicsWorld StillAir() {
  PhysicsWorld world;
  // Wind and gusts act through drag, so a drag of 0 silences them as well. Gravity is applied
  // apart from drag and has to be cleared on its own.
  world.drag = 0;
  world.gravity = Vector4();
  return world;
}

// Runs the action and gives back the text of the TermflagError it throws, so one EXPECT_EQ checks
// both that the call was refused and what it said. If nothing is thrown, the returned text differs
// from every expected message and the comparison fails. Exceptions of other types pass through to
// the test framework.
template <typename Action>
std::string Failure(Action action) {
  try {
    action();
  } catch (const TermflagError& error) {
    return error.what();
  }
  return "no exception";
}

// Sums m v^2 / 2 over the particles. Only x, y and z count as motion; w is left out.
double KineticEnergy(const PhysicsWorld& world) {
  double energy = 0;
  for (int32_t i = 0; i < world.ParticleCount(); ++i) {
    const Particle& p = world.ParticleAt(i);
    const Vector4& v = p.velocity;
    energy += 0.5 * p.mass * (v.x * v.x + v.y * v.y + v.z * v.z);
  }
  return energy;
}

// Sums k s^2 / 2 over the springs, where s is the present distance between the ends less the rest
// length. Squaring makes a compressed spring hold as much energy as one stretched equally far:
// with k = 400, s = 0.2 and s = -0.2 both give 8.
double SpringEnergy(const PhysicsWorld& world) {
  double energy = 0;
  for (int32_t s = 0; s < world.SpringCount(); ++s) {
    const Spring& spring = world.SpringAt(s);
    const double stretch = world.ParticleAt(spring.particleA)
                               .position.Distance(world.ParticleAt(spring.particleB).position) -
                           spring.restLength;
    energy += 0.5 * spring.stiffness * stretch * stretch;
  }
  return energy;
}

}  // namespace

TEST(PhysicsWorldTest, StartsEmptyWithDefaultForces) {
  PhysicsWorld world;
  // Later tests that leave a force unset rely on these defaults. The -10 of gravity, for example,
  // reappears in their expected accelerations.
  EXPECT_EQ(world.drag, 0.808);
  ExpectVector(world.gravity, 0, -10, 0, 0);
  ExpectVector(world.wind, 0, 0, 0, 0);
  EXPECT_EQ(world.Turbulence(), 0);
  EXPECT_EQ(world.ParticleCount(), 0);
  EXPECT_EQ(world.SpringCount(), 0);
  EXPECT_TRUE(world.Lines().empty());
}

TEST(PhysicsWorldTest, AddingKeepsCopiesNumberedInOrder) {
  PhysicsWorld world;
  Particle particle = MakeParticle(Vector4(1, 2, 3, 1), Vector4(4, 5, 6, 0), 0.5);
  EXPECT_EQ(world.AddParticle(particle), 0);
  // The caller's particle is changed after each add. The world must still hold x = 1 and x = 10,
  // and never see the 20, which shows that it stores its own copy.
  particle.position.x = 10;
  EXPECT_EQ(world.AddParticle(particle), 1);
  particle.position.x = 20;
  EXPECT_EQ(world.ParticleCount(), 2);
  ExpectVector(world.ParticleAt(0).position, 1, 2, 3, 1);
  ExpectVector(world.ParticleAt(1).position, 10, 2, 3, 1);
  EXPECT_EQ(world.ParticleAt(1).mass, 0.5);

  EXPECT_EQ(world.AddSpring(Spring{1, 0, 400, 0.25}), 0);
  // A spring may have the same particle at both ends; it is accepted and numbered like the others.
  EXPECT_EQ(world.AddSpring(Spring{0, 0, 5, 2}), 1);
  ASSERT_EQ(world.SpringCount(), 2);
  EXPECT_EQ(world.SpringAt(0).particleA, 1);
  EXPECT_EQ(world.SpringAt(0).particleB, 0);
  EXPECT_EQ(world.SpringAt(0).stiffness, 400);
  EXPECT_EQ(world.SpringAt(0).restLength, 0.25);
  // Changes the second spring only; the first must keep its 400.
  world.SetSpringStiffness(1, 7);
  EXPECT_EQ(world.SpringAt(1).stiffness, 7);
  EXPECT_EQ(world.SpringAt(0).stiffness, 400);
}

TEST(PhysicsWorldTest, RefusesParticlesAndSpringsBeyondItsCapacity) {
  struct Case {
    const char* name;
    PhysicsWorld world;
    int32_t particles;
    int32_t springs;
  };
  // The first world is built without arguments, so 1999 particles and 999 springs are the default
  // limits. The others pass their limits to the constructor, particles first.
  Case cases[] = {
      {"the program's world", PhysicsWorld(), 1999, 999},
      {"a smaller one", PhysicsWorld(3, 2), 3, 2},
      {"a benchmark's", PhysicsWorld(1600, 3120), 1600, 3120},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld& world = c.world;
    for (int32_t i = 0; i < c.particles; ++i) {
      // Each add returns the index of the new particle, so filling the world must count up from 0
      // without gaps.
      ASSERT_EQ(world.AddParticle(Particle()), i);
    }
    EXPECT_EQ(Failure([&] { world.AddParticle(Particle()); }),
              "The world is full: it holds at most " + std::to_string(c.particles) + " particles");
    // A refused add must leave the count as it was.
    EXPECT_EQ(world.ParticleCount(), c.particles);
    for (int32_t s = 0; s < c.springs; ++s) {
      // The same pair is joined again and again. Duplicates are neither merged nor refused, so
      // each one takes up a place.
      ASSERT_EQ(world.AddSpring(Spring{0, 1}), s);
    }
    EXPECT_EQ(Failure([&] {
                world.AddSpring(Spring{0, 1});
              }),
              "The world is full: it holds at most " + std::to_string(c.springs) + " springs");
    EXPECT_EQ(world.SpringCount(), c.springs);
    // Two points for each spring: 999 springs give 1998.
    EXPECT_EQ(world.Lines().size(), 2u * c.springs);
    // Still whole: it steps.
    world.Step(0.001);
    EXPECT_TRUE(std::isfinite(world.ParticleAt(c.particles - 1).position.y));
  }
}

TEST(PhysicsWorldTest, RefusesASpringWhoseEndIsNotOneOfItsParticles) {
  struct Case {
    int32_t a, b, missing;
  };
  // With two particles the valid ends are 0 and 1, so -1 and 2 lie just outside, and the INT32
  // limits are as far out as an index can be. Each case has a single bad end, first or second, so
  // the number expected in the message is unambiguous.
  const Case cases[] = {
      {-1, 0, -1}, {0, 2, 2}, {2, 1, 2}, {0, INT32_MIN, INT32_MIN}, {INT32_MAX, 1, INT32_MAX}};
  PhysicsWorld world;
  world.AddParticle(Particle());
  world.AddParticle(Particle());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " - " << c.b);
    EXPECT_EQ(Failure([&] {
                world.AddSpring(Spring{c.a, c.b});
              }),
              "A spring joins particle " + std::to_string(c.missing) +
                  ", which is not in the world (it has 2 particles)");
    EXPECT_EQ(world.SpringCount(), 0);
  }
  // The refused springs used up no numbers: the first valid one is still spring 0.
  EXPECT_EQ(world.AddSpring(Spring{1, 0}), 0);
  // In an empty world even index 0 is refused.
  EXPECT_EQ(Failure([] {
              PhysicsWorld().AddSpring(Spring{0, 0});
            }),
            "A spring joins particle 0, which is not in the world (it has 0 particles)");
}

// Spring s supplies points 2s and 2s + 1, with particleA first. Spring{2, 0} is number 1, so point
// 2 is particle 2 and point 3 is particle 0.
TEST(PhysicsWorldTest, LinesAreTheSpringEndsWhereTheParticlesAreNow) {
  PhysicsWorld world;
  for (const Vector4& p : {Vector4(1, 0, 0, 1), Vector4(0, 2, 0, 1), Vector4(0, 0, 3, 1)}) {
    world.AddParticle(MakeParticle(p, Vector4()));
  }
  world.AddSpring(Spring{0, 1});
  world.AddSpring(Spring{2, 0});
  const std::vector<Vector4> first = world.Lines();
  ASSERT_EQ(first.size(), 4u);
  ExpectVector(first[0], 1, 0, 0, 1);
  ExpectVector(first[1], 0, 2, 0, 1);
  ExpectVector(first[2], 0, 0, 3, 1);
  ExpectVector(first[3], 1, 0, 0, 1);

  // Particle 0 is the first end of one spring and the second end of the other, so the move has to
  // show at points 0 and 3, without a step in between.
  world.SetParticlePosition(0, Vector4(7, 8, 9, 1));
  ExpectVector(world.Lines()[0], 7, 8, 9, 1);
  ExpectVector(world.Lines()[3], 7, 8, 9, 1);
  world.Step(0.01);
  const std::vector<Vector4>& lines = world.Lines();
  ExpectVector(lines[1], world.ParticleAt(1).position);
  ExpectVector(lines[2], world.ParticleAt(2).position);
}

TEST(PhysicsWorldTest, SetParticlePositionKeepsTheVelocity) {
  PhysicsWorld world;
  world.AddParticle(Particle());
  world.AddParticle(MakeParticle(Vector4(1, 1, 1, 1), Vector4(2, 3, 4, 0)));
  world.SetParticlePosition(1, Vector4(5, 6, 7, 0.5));
  ExpectVector(world.ParticleAt(1).position, 5, 6, 7, 0.5);
  ExpectVector(world.ParticleAt(1).velocity, 2, 3, 4, 0);
  // The neighbour stays at the default position, which is zero in all four components, w included.
  ExpectVector(world.ParticleAt(0).position, 0, 0, 0, 0);
}

TEST(PhysicsWorldTest, TurbulencePushesAlongItsAngle) {
  // The gust is turbulence (cos a, sin(a + 0.3), sin a); drag 1 makes it the force. A particle
  // whose angle was never set has angle 0.
  struct Case {
    const char* name;
    bool setAngle;
    double angle;
    double x, y, z;
  };
  // For pi / 2 and strength 10: cos a is 0, sin(a + 0.3) equals cos 0.3 and sin a is 1, which
  // gives (0, 9.553, 10). The checks need a tolerance because kPi is rounded and its cosine at a
  // half is not exactly 0.
  const Case cases[] = {
      {"never set", false, 0, 10, 10 * std::sin(0.3), 0},
      {"0", true, 0, 10, 10 * std::sin(0.3), 0},
      {"pi / 2", true, kPi / 2, 0, 10 * std::cos(0.3), 10},
      {"pi", true, kPi, -10, -10 * std::sin(0.3), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world;
    world.AddParticle(Particle());
    if (c.setAngle) {
      world.SetTurbulenceAngle(0, c.angle);
    }
    EXPECT_EQ(world.TurbulenceAngle(0), c.angle);
    world.SetTurbulence(10);
    world.drag = 1;
    world.EvaluateDerivatives();
    const Vector4& force = world.ParticleAt(0).force;
    EXPECT_NEAR(force.x, c.x, 1e-12);
    EXPECT_NEAR(force.y, c.y, 1e-12);
    EXPECT_NEAR(force.z, c.z, 1e-12);
    // Gravity enters the acceleration and not the force, so the two differ by 10 in y.
    EXPECT_NEAR(world.ParticleAt(0).acceleration.y, c.y - 10, 1e-12);
  }
}

TEST(PhysicsWorldTest, AGustFollowsAnyChangeOfItsAngleOrStrength) {
  // Each change comes between two evaluations or steps of the same world; the force must then be
  // the one that a world made afresh with the new values has.
  struct Case {
    const char* name;
    double angle, turbulence;
  };
  // The first case changes nothing and serves as a control: it sets the starting values of 1.0 and
  // 50 again.
  const Case cases[] = {{"nothing", 1.0, 50},
                        {"the angle", 2.5, 50},
                        {"the turbulence", 1.0, 80},
                        {"both", -4.0, 0.5}};
  const auto fresh = [](double angle, double turbulence) {
    PhysicsWorld world;
    world.AddParticle(MakeParticle(Vector4(1, 2, 3, 1), Vector4(-1, 0.5, 2, 0), 0.01));
    world.SetTurbulenceAngle(0, angle);
    world.SetTurbulence(turbulence);
    world.wind = Vector4(-20, 0, 0);
    return world;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld changed = fresh(1.0, 50);
    // The world evaluates and steps with the old angle and strength first. A gust worked out then
    // and kept too long would show up in the comparisons below.
    changed.EvaluateDerivatives();
    changed.Step(0.001);
    PhysicsWorld expected = fresh(c.angle, c.turbulence);
    expected.ParticleAt(0) = changed.ParticleAt(0);

    changed.SetTurbulenceAngle(0, c.angle);
    changed.SetTurbulence(c.turbulence);
    changed.EvaluateDerivatives();
    expected.EvaluateDerivatives();
    ExpectVector(changed.ParticleAt(0).force, expected.ParticleAt(0).force);
    changed.Step(0.001);
    expected.Step(0.001);
    ExpectVector(changed.ParticleAt(0).position, expected.ParticleAt(0).position);
    ExpectVector(changed.ParticleAt(0).velocity, expected.ParticleAt(0).velocity);
  }
}

TEST(PhysicsWorldTest, AParticleMovingWithTheWindFeelsNoDrag) {
  PhysicsWorld world;
  world.AddParticle(MakeParticle(Vector4(1, 2, 3, 1), Vector4(-20, 0.5, 3, 0), 0.01));
  // Drag acts on the difference between air and particle velocity, and here the two are equal in
  // each direction. Turbulence stays at its default of 0; a gust would add to the wind and bring
  // the force back.
  world.wind = Vector4(-20, 0.5, 3);
  world.drag = 0.15;
  world.EvaluateDerivatives();
  const Particle& particle = world.ParticleAt(0);
  ExpectVector(particle.force, 0, 0, 0, 0);
  ExpectVector(particle.acceleration, 0, -10, 0, 0);
  ExpectVector(particle.positionRate, -20, 0.5, 3, 0);
}

TEST(PhysicsWorldTest, EvaluateDerivativesStartsFromNoForce) {
  PhysicsWorld world;
  world.AddParticle(MakeParticle(Vector4(), Vector4(1, 0, 0, 0)));
  // A leftover force that the evaluation has to discard. The second evaluation must not add to the
  // first either: 0.5 * (0 - 1) is -0.5, while a running sum would reach -1.
  world.ParticleAt(0).force = Vector4(100, 100, 100, 100);
  world.drag = 0.5;
  world.EvaluateDerivatives();
  world.EvaluateDerivatives();
  ExpectVector(world.ParticleAt(0).force, -0.5, 0, 0, 0);
}

TEST(PhysicsWorldTest, StepOfAnEmptyWorldDoesNothing) {
  PhysicsWorld world;
  world.Step(0.01);
  EXPECT_EQ(world.ParticleCount(), 0);
  EXPECT_TRUE(world.Lines().empty());
}

TEST(PhysicsWorldTest, AFreeParticleFollowsTheParabolaOfConstantAcceleration) {
  // The midpoint method is exact for a constant acceleration a: one step gives
  // p + (u + a dt / 2) dt = p + u dt + a dt^2 / 2 and u + a dt, so after n steps the particle is
  // where p + u t + a t^2 / 2 puts it at t = n dt, up to rounding.
  struct Case {
    Vector4 gravity;
    Vector4 position;
    Vector4 velocity;
    double mass;
    double dt;
    int steps;
  };
  // In the first case 600 steps of 0.00055 make t = 0.33, so y ends at 2 + 5 * 0.33 - 800 * 0.33^2
  // / 2 = -39.91. Masses run from 0.01 to 70, although the expected path does not contain the
  // mass.
  const Case cases[] = {
      {Vector4(0, -800, 0), Vector4(1, 2, 3, 1), Vector4(4, 5, -6), 0.01, 0.033 / 60, 600},
      {Vector4(3, -10, 2), Vector4(0, 0, 0, 1), Vector4(), 1.0, 0.01, 100},
      {Vector4(0, -9.81, 0), Vector4(-5, 100, 0, 1), Vector4(20, 30, 0), 70.0, 0.002, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    PhysicsWorld world = StillAir();
    world.gravity = c.gravity;
    world.AddParticle(MakeParticle(c.position, c.velocity, c.mass));
    for (int n = 0; n < c.steps; ++n) {
      world.Step(c.dt);
    }
    const double t = c.steps * c.dt;
    const Vector4& p = world.ParticleAt(0).position;
    const Vector4& v = world.ParticleAt(0).velocity;
    const Vector4 expectedP = c.position.Add(c.velocity.Scale(t)).Add(c.gravity.Scale(t * t / 2));
    const Vector4 expectedV = c.velocity.Add(c.gravity.Scale(t));
    // Rounding grows with the size of the coordinates, so the tolerance does too: about 4e-8 for
    // the y of -39.91 in the first case.
    const double tolerance = 1e-9 * (1 + std::fabs(expectedP.y));
    EXPECT_NEAR(p.x, expectedP.x, tolerance);
    EXPECT_NEAR(p.y, expectedP.y, tolerance);
    EXPECT_NEAR(p.z, expectedP.z, tolerance);
    EXPECT_EQ(p.w, 1);
    EXPECT_NEAR(v.x, expectedV.x, tolerance);
    EXPECT_NEAR(v.y, expectedV.y, tolerance);
    EXPECT_NEAR(v.z, expectedV.z, tolerance);
  }
}

TEST(PhysicsWorldTest, GravityDoesNotDependOnMass) {
  PhysicsWorld world;
  // Drag has to be off here. Its force is divided by the mass, so the particle of 0.01 would be
  // slowed a hundred times as strongly as the one of 1.0 and the paths would part.
  world.drag = 0;
  world.AddParticle(MakeParticle(Vector4(0, 5, 0, 1), Vector4(1, 0, 0, 0), 0.01));
  world.AddParticle(MakeParticle(Vector4(0, 5, 0, 1), Vector4(1, 0, 0, 0), 1.0));
  for (int i = 0; i < 10; ++i) {
    world.Step(0.01);
  }
  ExpectVector(world.ParticleAt(0).position, world.ParticleAt(1).position);
  ExpectVector(world.ParticleAt(0).velocity, world.ParticleAt(1).velocity);
  // Two particles that never moved would also agree, so this makes sure they fell.
  EXPECT_LT(world.ParticleAt(0).position.y, 5);
}

TEST(PhysicsWorldTest, ASpringAtItsRestLengthExertsNoForce) {
  struct Case {
    Vector4 a, b;
    double restLength;
  };
  // Distances that are exact in binary.
  const Case cases[] = {
      {Vector4(0, 0, 0, 1), Vector4(3, 4, 0, 1), 5},
      {Vector4(1, 1, 1, 1), Vector4(1, 1, 3, 1), 2},
      {Vector4(-2, 0.5, 0, 1), Vector4(-2, 0.5, -0.25, 1), 0.25},
  };
  // In the 3-4-5 case the distance comes out as exactly 5 and the stretch as exactly 0. A stretch
  // left by rounding would matter: stiffness 400 over mass 0.01 turns each unit of it into 40000
  // units of acceleration, which the 100 steps below would then build on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restLength);
    PhysicsWorld world = StillAir();
    world.AddParticle(MakeParticle(c.a, Vector4(), 0.01));
    world.AddParticle(MakeParticle(c.b, Vector4(), 0.01));
    world.AddSpring(Spring{0, 1, 400, c.restLength});
    world.EvaluateDerivatives();
    ExpectVector(world.ParticleAt(0).force, 0, 0, 0, 0);
    ExpectVector(world.ParticleAt(1).force, 0, 0, 0, 0);
    for (int n = 0; n < 100; ++n) {
      world.Step(0.001);
    }
    ExpectVector(world.ParticleAt(0).position, c.a);
    ExpectVector(world.ParticleAt(1).position, c.b);
  }
}

TEST(PhysicsWorldTest, AStretchedSpringOscillatesWithItsPeriod) {
  // Two equal masses m on a spring of stiffness k: their separation oscillates about the rest
  // length like one mass m / 2, with period T = 2 pi sqrt(m / (2 k)), while their centre of mass
  // stays where it is.
  const double m = 0.01;
  const double k = 400;
  // For these values sqrt(0.01 / 800) is 0.003536, so the period is about 0.0222, or some 222
  // steps of dt.
  const double period = 2 * kPi * std::sqrt(m / (2 * k));
  const double dt = 0.0001;
  PhysicsWorld world = StillAir();
  world.AddParticle(MakeParticle(Vector4(-0.75, 2, 1, 1), Vector4(), m));
  world.AddParticle(MakeParticle(Vector4(0.75, 2, 1, 1), Vector4(), m));
  world.AddSpring(Spring{0, 1, k, 1.0});

  // Times at which the stretch passes zero from above to below, interpolated within a step.
  std::vector<double> crossings;
  // The stretch at the start: the ends are 1.5 apart and the rest length is 1.
  double last = 0.5;
  double largest = 0;
  // Eleven crossings in the same direction enclose ten whole periods. The bound on n ends the test
  // if the spring stops oscillating; about 2300 steps are enough.
  for (int n = 1; crossings.size() < 11; ++n) {
    ASSERT_LT(n, 100000);
    world.Step(dt);
    const Vector4& a = world.ParticleAt(0).position;
    const Vector4& b = world.ParticleAt(1).position;
    const double stretch = b.x - a.x - 1.0;
    if (last > 0 && stretch <= 0) {
      // Takes the stretch as linear within the step. With last = 0.02 and stretch = -0.01 the zero
      // lies two thirds of the way through step n, at (n - 1 + 0.667) * dt.
      crossings.push_back((n - 1 + last / (last - stretch)) * dt);
    }
    last = stretch;
    largest = std::fmax(largest, stretch);
    ASSERT_NEAR((a.x + b.x) / 2, 0, 1e-12);
    // The spring lies along x and pulls only along its own line, so y and z must not change at all
    // and are compared exactly.
    ASSERT_EQ(a.y, 2);
    ASSERT_EQ(b.z, 1);
  }
  EXPECT_NEAR((crossings.back() - crossings.front()) / 10, period, period * 0.002);
  // No drag: the amplitude stays what it was.
  EXPECT_NEAR(largest, 0.5, 0.005);
}

TEST(PhysicsWorldTest, KineticEnergyFallsUnderDragWithNoWind) {
  // A free particle under drag c only: m v' = -c v, so v = v0 exp(-c t / m) and its kinetic energy
  // falls as exp(-2 c t / m), at every step.
  PhysicsWorld world = StillAir();
  world.drag = 0.1;
  world.AddParticle(MakeParticle(Vector4(0, 0, 0, 1), Vector4(3, -4, 12), 0.01));
  const double start = KineticEnergy(world);
  const double dt = 0.033 / 60;
  double previous = start;
  for (int n = 1; n <= 1000; ++n) {
    world.Step(dt);
    const double energy = KineticEnergy(world);
    ASSERT_LT(energy, previous) << "step " << n;
    previous = energy;
  }
  // Here c t / m is 0.1 * 0.55 / 0.01 = 5.5, so the energy falls from 0.845 by exp(-11) to about
  // 1.4e-5. With so small a result the tolerance has to be relative. The midpoint method's own
  // error adds up to roughly 6e-5 of the value, well inside the 1e-3 allowed.
  const double expected = start * std::exp(-2 * 0.1 * 1000 * dt / 0.01);
  EXPECT_NEAR(previous, expected, expected * 1e-3);
}

TEST(PhysicsWorldTest, DragDrainsTheEnergyOfAShakenCloth) {
  // A 3 x 3 cloth, its springs stretched a fifth and its particles thrown about, in still air
  // without gravity: drag takes kinetic energy from every motion, so the cloth's energy, kinetic
  // and elastic, falls from one tenth of a second to the next and is nearly gone after a second
  // (every mode decays as exp(-c t / m), here exp(-10 t)).
  PhysicsWorld world = StillAir();
  world.drag = 0.1;
  for (int32_t i = 0; i < 9; ++i) {
    // Particle i sits in column i % 3 and row i / 3, spaced 1.2 apart against a rest length of 1.
    // Particle 5, for example, starts at (2.4, -1.2, 0) with velocity (1, 2, 1).
    const double x = (i % 3) * 1.2;
    const double y = (i / 3) * -1.2;
    world.AddParticle(MakeParticle(Vector4(x, y, 0, 1), Vector4(i - 4, 3 - i % 4, i % 2), 0.01));
  }
  for (int32_t i = 0; i < 9; ++i) {
    // The last column has no right neighbour and the last row none below, which leaves 6 + 6 = 12
    // springs.
    if (i % 3 < 2) {
      world.AddSpring(Spring{i, i + 1, 400, 1.0});
    }
    if (i < 6) {
      world.AddSpring(Spring{i, i + 3, 400, 1.0});
    }
  }
  const double start = KineticEnergy(world) + SpringEnergy(world);
  double previous = start;
  const double dt = 0.0001;
  for (int block = 1; block <= 10; ++block) {
    for (int n = 0; n < 1000; ++n) {
      world.Step(dt);
    }
    // Both kinds are added because the springs keep trading one for the other; kinetic energy
    // alone can rise while a stretched spring pulls back.
    const double energy = KineticEnergy(world) + SpringEnergy(world);
    ASSERT_LT(energy, previous) << "after " << block << " tenths of a second";
    previous = energy;
  }
  EXPECT_LT(previous, start * 1e-3);
}

TEST(PhysicsWorldTest, ACopyStepsLikeTheOriginalAndApartFromIt) {
  PhysicsWorld world;
  world.drag = 0.5;
  world.SetTurbulence(50);
  world.wind = Vector4(-20, 0, 0);
  // The unusual w of 0.5 lets the check on the copy cover all four components of gravity.
  world.gravity = Vector4(0, -3, 0, 0.5);
  world.AddParticle(MakeParticle(Vector4(0, 0, 0, 1), Vector4(1, 2, 0, 0), 0.01));
  world.AddParticle(MakeParticle(Vector4(3, 1, 0, 1), Vector4(0, -1, 2, 0), 0.02));
  world.SetTurbulenceAngle(1, 2.0);
  world.AddSpring(Spring{0, 1, 400, 1.6});
  // One step before copying, so that the copy is taken from a world already in motion and not from
  // a freshly built one.
  world.Step(0.001);

  PhysicsWorld copy = world;
  ASSERT_EQ(copy.ParticleCount(), 2);
  ASSERT_EQ(copy.SpringCount(), 1);
  EXPECT_EQ(copy.drag, 0.5);
  ExpectVector(copy.gravity, 0, -3, 0, 0.5);
  for (int n = 0; n < 20; ++n) {
    world.Step(0.001);
    copy.Step(0.001);
  }
  for (int32_t i = 0; i < 2; ++i) {
    ExpectVector(copy.ParticleAt(i).position, world.ParticleAt(i).position);
    ExpectVector(copy.ParticleAt(i).velocity, world.ParticleAt(i).velocity);
  }
  ExpectVector(copy.Lines()[1], world.Lines()[1]);

  // What happens to the copy stays in the copy, and a copy takes more particles as a world does.
  const Vector4 before = world.ParticleAt(0).position;
  // Each change below is made to the copy alone. Its numbering carries on from what it took over:
  // two particles make the next one 2, and one spring makes the next one 1.
  copy.SetParticlePosition(0, Vector4(9, 9, 9, 9));
  copy.SetSpringStiffness(0, 1);
  EXPECT_EQ(copy.AddParticle(Particle()), 2);
  EXPECT_EQ(copy.AddSpring(Spring{2, 0}), 1);
  copy.Step(0.001);
  ExpectVector(world.ParticleAt(0).position, before);
  EXPECT_EQ(world.SpringAt(0).stiffness, 400);
  EXPECT_EQ(world.ParticleCount(), 2);
}

}  // namespace termflag
