#include "physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "base/termflag_error.h"
#include "support/expect_vector.h"

static void ExpectSameVector(const Vector4& actual, const Vector4& expected) {
  ExpectVector(actual, expected.x, expected.y, expected.z, expected.w);
}

static Particle* NewParticle(Vector4 position, Vector4 velocity, double mass = 1.0) {
  Particle* particle = new Particle();
  particle->position = position;
  particle->velocity = velocity;
  particle->mass = mass;
  return particle;
}

static std::string StepFailure(PhysicsWorld& world) {
  try {
    Step(world, 0.01, 0.0);
  } catch (const TermflagError& error) {
    return error.what();
  }
  return "no exception";
}

TEST(PhysicsWorldTest, StartsEmptyWithDefaultForces) {
  const PhysicsWorld world;
  EXPECT_EQ(world.drag, 0.808);
  ExpectVector(world.gravity, 0, -10, 0, 0);
  ExpectVector(world.wind, 0, 0, 0, 0);
  EXPECT_EQ(world.turbulence, 0);
  EXPECT_EQ(world.particleCount, 0);
  EXPECT_EQ(world.springCount, 0);
  EXPECT_EQ(world.lineCount, 0);
  EXPECT_EQ(world.particles[0], nullptr);
  EXPECT_EQ(world.springs[0], nullptr);
  EXPECT_EQ(world.lines[0], nullptr);
}

TEST(PhysicsWorldTest, AddParticleAddsEachParticleOnce) {
  PhysicsWorld world;
  Particle* first = new Particle();
  Particle* second = new Particle();
  world.AddParticle(first);
  world.AddParticle(second);
  world.AddParticle(first);
  EXPECT_EQ(world.particleCount, 2);
  EXPECT_EQ(world.particles[0], first);
  EXPECT_EQ(world.particles[1], second);
  EXPECT_EQ(world.particles[2], nullptr);
  EXPECT_TRUE(world.particleMap.Contains(first));
  EXPECT_EQ(world.particleMap.Lookup(first), nullptr);
}

TEST(PhysicsWorldTest, LinesListSpringEndsInOrderOfAddition) {
  PhysicsWorld world;
  Particle* a = new Particle();
  Particle* b = new Particle();
  Particle* c = new Particle();
  for (Particle* p : {a, b, c}) {
    world.AddParticle(p);
  }
  Spring* s1 = new Spring(a, b);
  Spring* s2 = new Spring(c, a);
  world.AddSpring(s1);
  world.AddSpring(s2);
  EXPECT_EQ(world.springCount, 2);
  EXPECT_EQ(world.springs[0], s1);
  EXPECT_EQ(world.springs[1], s2);
  EXPECT_EQ(world.springs[2], nullptr);
  EXPECT_EQ(world.lineCount, 4);
  Vector4** lines = world.Lines();
  EXPECT_EQ(lines, world.lines);
  EXPECT_EQ(lines[0], &a->position);
  EXPECT_EQ(lines[1], &b->position);
  EXPECT_EQ(lines[2], &c->position);
  EXPECT_EQ(lines[3], &a->position);
  EXPECT_EQ(lines[4], nullptr);
}

TEST(PhysicsWorldTest, SetParticlePositionKeepsTheVelocity) {
  PhysicsWorld world;
  world.AddParticle(new Particle());
  world.AddParticle(NewParticle(Vector4(1, 1, 1, 1), Vector4(2, 3, 4, 0)));
  world.SetParticlePosition(1, Vector4(5, 6, 7, 0.5));
  ExpectVector(world.particles[1]->position, 5, 6, 7, 0.5);
  ExpectVector(world.particles[1]->velocity, 2, 3, 4, 0);
  ExpectVector(world.particles[0]->position, 0, 0, 0, 0);
}

TEST(PhysicsWorldTest, TurbulencePushesAlongItsAngle) {
  PhysicsWorld world;
  world.AddParticle(new Particle());
  world.particles[0]->turbulenceAngle = 0;
  world.turbulence = 10;
  world.drag = 1;
  world.EvaluateDerivatives(0);
  ExpectVector(world.particles[0]->force, 10, 10 * std::sin(0.3), 0, 0);
  ExpectVector(world.particles[0]->acceleration, 10, 10 * std::sin(0.3) - 10, 0, 0);
}

TEST(PhysicsWorldTest, AParticleMovingWithTheWindFeelsNoDrag) {
  PhysicsWorld world;
  world.AddParticle(NewParticle(Vector4(1, 2, 3, 1), Vector4(-20, 0.5, 3, 0), 0.01));
  world.wind = Vector4(-20, 0.5, 3);
  world.drag = 0.15;
  world.EvaluateDerivatives(0);
  const Particle& particle = *world.particles[0];
  ExpectVector(particle.force, 0, 0, 0, 0);
  ExpectVector(particle.acceleration, 0, -10, 0, 0);
  ExpectVector(particle.positionRate, -20, 0.5, 3, 0);
}

TEST(PhysicsWorldTest, EvaluateDerivativesStartsFromNoForce) {
  PhysicsWorld world;
  world.AddParticle(NewParticle(Vector4(), Vector4(1, 0, 0, 0)));
  world.particles[0]->force = Vector4(100, 100, 100, 100);
  world.drag = 0.5;
  world.EvaluateDerivatives(0);
  world.EvaluateDerivatives(7);
  ExpectVector(world.particles[0]->force, -0.5, 0, 0, 0);
}

TEST(PhysicsWorldTest, StepOfAnEmptyWorldDoesNothing) {
  PhysicsWorld world;
  Step(world, 0.01, 0);
  EXPECT_EQ(world.particleCount, 0);
  EXPECT_EQ(world.lines[0], nullptr);
}

TEST(PhysicsWorldTest, AFreeParticleFollowsConstantAcceleration) {
  PhysicsWorld world;
  world.drag = 0;
  world.gravity = Vector4(0, -800, 0);
  const Vector4 p(1, 2, 3, 1);
  const Vector4 u(4, 5, -6, 0);
  world.AddParticle(NewParticle(p, u, 0.01));
  const double dt = 0.033 / 60;
  Step(world, dt, 0);
  const Particle& particle = *world.particles[0];
  EXPECT_DOUBLE_EQ(particle.velocity.x, 4);
  EXPECT_DOUBLE_EQ(particle.velocity.y, 5 - 800 * dt);
  EXPECT_DOUBLE_EQ(particle.velocity.z, -6);
  EXPECT_DOUBLE_EQ(particle.position.x, 1 + 4 * dt);
  EXPECT_DOUBLE_EQ(particle.position.y, 2 + 5 * dt - 800 * dt * dt / 2);
  EXPECT_DOUBLE_EQ(particle.position.z, 3 - 6 * dt);
  EXPECT_EQ(particle.position.w, 1);
}

TEST(PhysicsWorldTest, GravityDoesNotDependOnMass) {
  PhysicsWorld world;
  world.drag = 0;
  world.AddParticle(NewParticle(Vector4(0, 5, 0, 1), Vector4(1, 0, 0, 0), 0.01));
  world.AddParticle(NewParticle(Vector4(0, 5, 0, 1), Vector4(1, 0, 0, 0), 1.0));
  for (int i = 0; i < 10; ++i) {
    Step(world, 0.01, 0);
  }
  ExpectSameVector(world.particles[0]->position, world.particles[1]->position);
  ExpectSameVector(world.particles[0]->velocity, world.particles[1]->velocity);
  EXPECT_LT(world.particles[0]->position.y, 5);
}

// Two particles joined by one spring, in the scalar arithmetic of the midpoint method, each sum in
// the order the world is to take it. All four components take part; w is carried along like the
// others, except that directions and lengths ignore it.
struct HandParticle {
  double position[4];
  double velocity[4];
  double mass;
  double angle;
  double force[4];
  double acceleration[4];
  double rate[4];
};

struct HandWorld {
  HandParticle p[2];
  double drag, turbulence, stiffness, restLength;
  double wind[4];
  double gravity[4];

  void Evaluate() {
    for (HandParticle& q : p) {
      for (int c = 0; c < 4; ++c) {
        q.force[c] = 0.0 - q.velocity[c] * drag;
      }
    }
    double d[4];
    for (int c = 0; c < 4; ++c) {
      d[c] = p[0].position[c] - p[1].position[c];
    }
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double stretch = (length - restLength) * stiffness;
    const double unit[4] = {d[0] / length, d[1] / length, d[2] / length, d[3]};
    for (int c = 0; c < 4; ++c) {
      const double f = unit[c] * stretch;
      p[0].force[c] = p[0].force[c] - f;
      p[1].force[c] = p[1].force[c] + f;
    }
    for (HandParticle& q : p) {
      const double gust[4] = {turbulence * std::cos(q.angle), turbulence * std::sin(q.angle + 0.3),
                              turbulence * std::sin(q.angle), 0.0};
      for (int c = 0; c < 4; ++c) {
        q.force[c] = q.force[c] + (wind[c] + gust[c]) * drag;
        q.rate[c] = q.velocity[c];
        q.acceleration[c] = q.force[c] / q.mass + gravity[c];
      }
    }
  }

  void Step(double dt) {
    HandWorld mid = *this;
    Evaluate();
    for (int i = 0; i < 2; ++i) {
      for (int c = 0; c < 4; ++c) {
        mid.p[i].position[c] = mid.p[i].position[c] + p[i].rate[c] * dt / 2;
        mid.p[i].velocity[c] = mid.p[i].velocity[c] + p[i].acceleration[c] * dt / 2;
      }
    }
    mid.Evaluate();
    for (int i = 0; i < 2; ++i) {
      for (int c = 0; c < 4; ++c) {
        p[i].position[c] = p[i].position[c] + mid.p[i].rate[c] * dt;
        p[i].velocity[c] = p[i].velocity[c] + mid.p[i].acceleration[c] * dt;
      }
    }
  }
};

static Vector4 ToVector(const double (&v)[4]) {
  return Vector4(v[0], v[1], v[2], v[3]);
}

TEST(PhysicsWorldTest, StepIsTheMidpointMethodBitForBit) {
  HandWorld hand = {};
  hand.p[0] = {{1.25, 17.0, 0.5, 1.0}, {0.3, -0.7, 0.1, 0.2}, 0.01, 0.4, {}, {}, {}};
  hand.p[1] = {{5.5, 15.75, -0.25, 1.0}, {-1.1, 0.45, 0.0, -0.1}, 0.03, 4.9, {}, {}, {}};
  hand.drag = 0.15;
  hand.turbulence = 160;
  hand.stiffness = 400;
  hand.restLength = 14.0 / 3;
  hand.wind[0] = -20;
  hand.wind[1] = 1.5;
  hand.gravity[1] = -800;

  PhysicsWorld world;
  for (const HandParticle& q : hand.p) {
    Particle* particle = NewParticle(ToVector(q.position), ToVector(q.velocity), q.mass);
    particle->turbulenceAngle = q.angle;
    world.AddParticle(particle);
  }
  Spring* spring = new Spring(world.particles[0], world.particles[1]);
  spring->stiffness = hand.stiffness;
  spring->restLength = hand.restLength;
  world.AddSpring(spring);
  world.drag = hand.drag;
  world.turbulence = hand.turbulence;
  world.wind = ToVector(hand.wind);
  world.gravity = ToVector(hand.gravity);

  const double dt = 0.033 / 60;
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    hand.Step(dt);
    Step(world, dt, step * dt);
    for (int i = 0; i < 2; ++i) {
      ExpectSameVector(world.particles[i]->position, ToVector(hand.p[i].position));
      ExpectSameVector(world.particles[i]->velocity, ToVector(hand.p[i].velocity));
      ExpectSameVector(world.particles[i]->acceleration, ToVector(hand.p[i].acceleration));
    }
  }
}

static PhysicsWorld* TwoParticleWorld() {
  PhysicsWorld* world = new PhysicsWorld();
  world->AddParticle(NewParticle(Vector4(0, 0, 0, 1), Vector4(1, 2, 0, 0), 0.01));
  world->AddParticle(NewParticle(Vector4(3, 1, 0, 1), Vector4(0, -1, 2, 0), 0.02));
  world->particles[0]->turbulenceAngle = 1.0;
  world->particles[1]->turbulenceAngle = 2.0;
  world->turbulence = 50;
  world->wind = Vector4(-20, 0, 0);
  Spring* spring = new Spring(world->particles[0], world->particles[1]);
  spring->stiffness = 400;
  world->AddSpring(spring);
  return world;
}

TEST(PhysicsWorldTest, StepDoesNotDependOnTime) {
  const std::unique_ptr<PhysicsWorld> early(TwoParticleWorld());
  const std::unique_ptr<PhysicsWorld> late(TwoParticleWorld());
  Step(*early, 0.001, 0);
  Step(*late, 0.001, 1e6);
  for (int i = 0; i < 2; ++i) {
    ExpectSameVector(early->particles[i]->position, late->particles[i]->position);
    ExpectSameVector(early->particles[i]->velocity, late->particles[i]->velocity);
  }
}

TEST(PhysicsWorldTest, CloneIsADeepCopyWiredToItsOwnParticles) {
  const std::unique_ptr<PhysicsWorld> world(TwoParticleWorld());
  world->drag = 0.5;
  world->gravity = Vector4(0, -3, 0, 0.5);
  world->EvaluateDerivatives(0);
  const std::unique_ptr<PhysicsWorld> copy(world->Clone());

  EXPECT_EQ(copy->drag, 0.5);
  EXPECT_EQ(copy->turbulence, 50);
  ExpectVector(copy->gravity, 0, -3, 0, 0.5);
  ExpectVector(copy->wind, -20, 0, 0, 0);
  ASSERT_EQ(copy->particleCount, 2);
  ASSERT_EQ(copy->springCount, 1);
  EXPECT_EQ(copy->lineCount, 2);
  EXPECT_EQ(copy->particles[2], nullptr);
  EXPECT_EQ(copy->springs[1], nullptr);
  EXPECT_EQ(copy->lines[2], nullptr);
  for (int i = 0; i < 2; ++i) {
    const Particle* original = world->particles[i];
    const Particle* clone = copy->particles[i];
    EXPECT_NE(clone, original);
    EXPECT_EQ(world->particleMap.Lookup(world->particles[i]), clone);
    EXPECT_TRUE(copy->particleMap.Contains(copy->particles[i]));
    EXPECT_FALSE(copy->particleMap.Contains(world->particles[i]));
    EXPECT_EQ(clone->mass, original->mass);
    EXPECT_EQ(clone->turbulenceAngle, original->turbulenceAngle);
    ExpectSameVector(clone->position, original->position);
    ExpectSameVector(clone->velocity, original->velocity);
    ExpectSameVector(clone->force, original->force);
    ExpectSameVector(clone->acceleration, original->acceleration);
  }
  EXPECT_EQ(copy->springs[0]->particleA, copy->particles[0]);
  EXPECT_EQ(copy->springs[0]->particleB, copy->particles[1]);
  EXPECT_EQ(copy->springs[0]->stiffness, 400);
  EXPECT_EQ(copy->lines[0], &copy->particles[0]->position);
  EXPECT_EQ(copy->lines[1], &copy->particles[1]->position);

  copy->particles[0]->position = Vector4(9, 9, 9, 9);
  copy->springs[0]->stiffness = 1;
  Step(*copy, 0.01, 0);
  ExpectVector(world->particles[0]->position, 0, 0, 0, 1);
  ExpectVector(world->particles[1]->velocity, 0, -1, 2, 0);
  EXPECT_EQ(world->springs[0]->stiffness, 400);
}

TEST(PhysicsWorldTest, ASpringToAParticleOutsideTheWorldMakesStepThrow) {
  PhysicsWorld world;
  Particle outsider;
  world.AddParticle(NewParticle(Vector4(0, 0, 0, 1), Vector4(1, 0, 0, 0)));
  world.AddSpring(new Spring(world.particles[0], &outsider));
  EXPECT_EQ(StepFailure(world), "Could not find pointer in dictionary");
  ExpectVector(world.particles[0]->position, 0, 0, 0, 1);
  ExpectVector(world.particles[0]->velocity, 1, 0, 0, 0);
}
