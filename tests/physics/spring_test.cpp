#include "physics/spring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/termflag_error.h"
#include "support/expect_vector.h"

TEST(SpringTest, ConstructionJoinsTheEndsInOrderWithDefaults) {
  Particle a;
  Particle b;
  const Spring spring(&a, &b);
  EXPECT_EQ(spring.particleA, &a);
  EXPECT_EQ(spring.particleB, &b);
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
    Spring spring(&a, &b);
    spring.restLength = 1;
    spring.stiffness = 2;
    spring.ApplyForce();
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
  Spring spring(&a, &b);
  spring.restLength = 1;
  spring.stiffness = 2;
  spring.ApplyForce();
  ExpectVector(a.force, -3, 1, 1, 1);
  ExpectVector(b.force, 3, -1, -1, -1);
}

TEST(SpringTest, CloneJoinsTheMappedCopies) {
  Particle a;
  Particle b;
  Particle copyA;
  Particle copyB;
  PointerDictionary map;
  map.Insert(&a, &copyA);
  map.Insert(&b, &copyB);
  Spring spring(&a, &b);
  spring.stiffness = 400;
  spring.restLength = 0.25;
  const std::unique_ptr<Spring> copy(spring.Clone(map));
  EXPECT_EQ(copy->particleA, &copyA);
  EXPECT_EQ(copy->particleB, &copyB);
  EXPECT_EQ(copy->stiffness, 400);
  EXPECT_EQ(copy->restLength, 0.25);
}

TEST(SpringTest, CloneWithAnUnmappedEndThrows) {
  Particle a;
  Particle b;
  Particle copy;
  Spring spring(&a, &b);
  for (Particle* mapped : {&a, &b}) {
    PointerDictionary map;
    map.Insert(mapped, &copy);
    std::string message = "no exception";
    try {
      delete spring.Clone(map);
    } catch (const TermflagError& thrown) {
      message = thrown.what();
    }
    EXPECT_EQ(message, "Could not find pointer in dictionary");
  }
}
