#include "physics/spring.h"

#include <gtest/gtest.h>

#include "tests/support/expect_vector.h"

namespace termflag {

TEST(SpringTest, Defaults) {
  const Spring spring;
  EXPECT_EQ(spring.particleA, 0);
  EXPECT_EQ(spring.particleB, 0);
  EXPECT_EQ(spring.stiffness, 600.0);
  EXPECT_EQ(spring.restLength, 1.6);
}

TEST(SpringTest, ForceIsEqualAndOppositeAlongTheSpring) {
  struct Case {
    const char* name;
    Vector4 positionA;
    Vector4 positionB;
    Vector4 forceOnA;
  };
  // restLength 1, stiffness 2.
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
    Particle a;
    Particle b;
    a.position = c.positionA;
    b.position = c.positionB;
    const Spring spring{0, 1, 2.0, 1.0};
    spring.ApplyForce(a, b);
    ExpectVector(a.force, c.forceOnA.x, c.forceOnA.y, c.forceOnA.z, 0);
    ExpectVector(b.force, 0 - c.forceOnA.x, 0 - c.forceOnA.y, 0 - c.forceOnA.z, 0);
  }
}

TEST(SpringTest, ForceAddsToWhatTheEndsAlreadyCarry) {
  Particle a;
  Particle b;
  a.position = Vector4(3, 0, 0, 1);
  b.position = Vector4(0, 0, 0, 1);
  a.force = Vector4(1, 1, 1, 1);
  b.force = Vector4(-1, -1, -1, -1);
  const Spring spring{0, 1, 2.0, 1.0};
  spring.ApplyForce(a, b);
  ExpectVector(a.force, -3, 1, 1, 1);
  ExpectVector(b.force, 3, -1, -1, -1);
}

}  // namespace termflag
