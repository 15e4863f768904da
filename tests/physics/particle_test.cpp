/*
 * Checks a particle's starting values, and that ComputeRates derives the acceleration from force
 * and mass and takes the velocity over as the rate of the position.
 */
#include "physics/particle.h"

#include <gtest/gtest.h>

#include "tests/support/expect_vector.h"

namespace termflag {

TEST(ParticleTest, StartsAtRestWithUnitMass) {
  const Particle particle;
  EXPECT_EQ(particle.mass, 1.0);
  for (const Vector4* v : {&particle.position, &particle.velocity, &particle.force,
                           &particle.acceleration, &particle.positionRate}) {
    ExpectVector(*v, 0, 0, 0, 0);
  }
}

TEST(ParticleTest, ComputeRatesDividesForceByMass) {
  Particle particle;
  particle.mass = 0.01;
  particle.velocity = Vector4(1, 2, 3, 0);
  particle.force = Vector4(0, -8, 0, 0.02);
  particle.ComputeRates();
  // The division covers w too: -8/0.01 = -800 and 0.02/0.01 = 2.
  ExpectVector(particle.acceleration, 0, -800, 0, 2);
  ExpectVector(particle.positionRate, 1, 2, 3, 0);
}

}  // namespace termflag
