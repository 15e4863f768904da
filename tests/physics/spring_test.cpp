/*
 * Checks the force a spring puts on its two end particles, by building a small world, evaluating
 * its derivatives once and reading each particle's force. The force tests run once for each
 * sub-step form, so all forms must meet the same expectations.
 */
#include "physics/spring.h"

#include <gtest/gtest.h>

#include "physics/physics_world.h"
#include "physics/sub_step_form.h"
#include "tests/support/expect_vector.h"
#include "tests/support/sub_step_form_param.h"

namespace termflag {

namespace {

// Two particles at a and b, joined by a spring of rest length 1 and stiffness 2, in still air
// (no drag, no gravity), evaluated with the form under test.
PhysicsWorld TwoEnds(const SubStepForm& form, Vector4 a, Vector4 b) {
  PhysicsWorld world;
  world.SetForm(form);
  world.drag = 0;
  world.gravity = Vector4();
  for (const Vector4& position : {a, b}) {
    Particle particle;
    particle.position = position;
    world.AddParticle(particle);
  }
  // The spring names its ends by index, so a must be added before b to become particle 0.
  world.AddSpring(Spring{0, 1, 2.0, 1.0});
  return world;
}

}  // namespace

TEST(SpringTest, Defaults) {
  // Both ends default to particle 0, so a spring joins two different particles only once an end is
  // set.
  const Spring spring;
  EXPECT_EQ(spring.particleA, 0);
  EXPECT_EQ(spring.particleB, 0);
  EXPECT_EQ(spring.stiffness, 600.0);
  EXPECT_EQ(spring.restLength, 1.6);
}

class SpringForceTest : public testing::TestWithParam<SubStepForm> {};

TEST_P(SpringForceTest, IsEqualAndOppositeAlongTheSpring) {
  struct Case {
    const char* name;
    Vector4 positionA;
    Vector4 positionB;
    Vector4 forceOnA;
  };
  // The force is stiffness times the extension beyond the rest length. At distance 3 that is 2 *
  // (3 - 1) = 4, pulling A towards B; at 0.5 it is 2 * (0.5 - 1) = -1, a push away. Coincident
  // ends have no direction, and dividing by their zero length would not give a usable one, so zero
  // is expected.
  const Case cases[] = {
      {"stretched pulls together", Vector4(3, 0, 0, 1), Vector4(0, 0, 0, 1), Vector4(-4, 0, 0, 0)},
      {"compressed pushes apart", Vector4(0.5, 0, 0, 1), Vector4(0, 0, 0, 1), Vector4(1, 0, 0, 0)},
      {"at rest adds nothing", Vector4(0, 1, 0, 1), Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 0)},
      {"along any axis", Vector4(0, 0, -2, 1), Vector4(0, 0, 1, 1), Vector4(0, 0, 4, 0)},
      {"coincident ends add nothing", Vector4(2, 2, 2, 1), Vector4(2, 2, 2, 1),
       Vector4(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsWorld world = TwoEnds(GetParam(), c.positionA, c.positionB);
    world.EvaluateDerivatives();
    ExpectVector(world.ParticleAt(0).force, c.forceOnA.x, c.forceOnA.y, c.forceOnA.z, 0);
    // Subtracting from 0 keeps a zero component at +0, where a plain minus sign would give -0.
    ExpectVector(world.ParticleAt(1).force, 0 - c.forceOnA.x, 0 - c.forceOnA.y, 0 - c.forceOnA.z,
                 0);
  }
}

TEST_P(SpringForceTest, AddsToTheDragOnItsEnds) {
  PhysicsWorld world = TwoEnds(GetParam(), Vector4(3, 0, 0, 1), Vector4(0, 0, 0, 1));
  // Set after TwoEnds, which turns drag off.
  world.drag = 1;
  world.ParticleAt(0).velocity = Vector4(-1, -1, -1, -1);
  world.ParticleAt(1).velocity = Vector4(1, 1, 1, 1);
  world.EvaluateDerivatives();
  // Drag gives minus the velocity, (1, 1, 1, 1), and the spring adds -4 along x, so x is -3. The
  // fourth component shows that drag acts on it while the spring leaves it alone.
  ExpectVector(world.ParticleAt(0).force, -3, 1, 1, 1);
  ExpectVector(world.ParticleAt(1).force, 3, -1, -1, -1);
}

INSTANTIATE_TEST_SUITE_P(Forms, SpringForceTest, testing::ValuesIn(SubStepForms()),
                         SubStepFormName);

}  // namespace termflag
