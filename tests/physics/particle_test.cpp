#include "physics/particle.h"

#include <gtest/gtest.h>

#include <memory>
#include "support/expect_vector.h"

TEST(ParticleTest, StartsAtRestWithUnitMass) {
  const Particle particle;
  EXPECT_EQ(particle.mass, 1.0);
  EXPECT_EQ(particle.turbulenceAngle, 0.0);
  for (const Vector4* v : {&particle.position, &particle.velocity, &particle.force,
                           &particle.acceleration, &particle.positionRate}) {
    ExpectVector(*v, 0, 0, 0, 0);
  }
}

TEST(ParticleTest, CloneCopiesEveryFieldAndIsIndependent) {
  Particle particle;
  particle.mass = 0.5;
  particle.turbulenceAngle = 2.5;
  particle.position = Vector4(1, 2, 3, 1);
  particle.velocity = Vector4(4, 5, 6, 0);
  particle.force = Vector4(7, 8, 9, 0.5);
  particle.acceleration = Vector4(10, 11, 12, 0.25);
  particle.positionRate = Vector4(13, 14, 15, 0.125);
  const std::unique_ptr<Particle> copy(particle.Clone());
  EXPECT_EQ(copy->mass, 0.5);
  EXPECT_EQ(copy->turbulenceAngle, 2.5);
  ExpectVector(copy->position, 1, 2, 3, 1);
  ExpectVector(copy->velocity, 4, 5, 6, 0);
  ExpectVector(copy->force, 7, 8, 9, 0.5);
  ExpectVector(copy->acceleration, 10, 11, 12, 0.25);
  ExpectVector(copy->positionRate, 13, 14, 15, 0.125);

  copy->position.x = 100;
  copy->velocity.y = 100;
  ExpectVector(particle.position, 1, 2, 3, 1);
  ExpectVector(particle.velocity, 4, 5, 6, 0);
}

TEST(ParticleTest, ComputeRatesDividesForceByMass) {
  Particle particle;
  particle.mass = 0.01;
  particle.velocity = Vector4(1, 2, 3, 0);
  particle.force = Vector4(0, -8, 0, 0.02);
  particle.ComputeRates();
  ExpectVector(particle.acceleration, 0, -800, 0, 2);
  ExpectVector(particle.positionRate, 1, 2, 3, 0);
}
