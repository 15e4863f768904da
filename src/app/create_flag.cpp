#include "app/create_flag.h"

#include <memory>
#include <vector>

#include "physics/particle.h"
#include "physics/spring.h"

static constexpr double kParticleMass = 0.01;
static constexpr double kSpringStiffness = 400.0;

static void AddFlagSpring(PhysicsWorld& world, Particle* a, Particle* b, double restLength) {
  Spring* spring = new Spring(a, b);
  spring->restLength = restLength;
  spring->stiffness = kSpringStiffness;
  world.AddSpring(spring);
}

PhysicsWorld* CreateFlag(Vector4 top, Vector4 bottom, int32_t columns, int32_t rows) {
  std::unique_ptr<PhysicsWorld> world(new PhysicsWorld());
  world->gravity = Vector4(0.0, -800.0, 0.0);
  world->drag = 0.15;
  world->wind = Vector4(-20.0, 0.0, 0.0);
  world->turbulence = 160.0;

  const double length = top.Subtract(bottom).Length();
  const double spacing = (length * 2) / columns;
  std::vector<Particle*> grid(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      Particle* particle = new Particle();
      particle->mass = kParticleMass;
      particle->position = top;
      particle->position.x = j * spacing + particle->position.x;
      particle->position.y = particle->position.y - i * spacing;
      grid[i * columns + j] = particle;
      world->AddParticle(particle);
    }
  }
  for (int32_t j = 0; j < columns; ++j) {
    for (int32_t i = 0; i < rows; ++i) {
      if (j < columns - 1) {
        AddFlagSpring(*world, grid[i * columns + j], grid[i * columns + j + 1], spacing);
      }
      if (i < rows - 1) {
        AddFlagSpring(*world, grid[i * columns + j], grid[(i + 1) * columns + j], spacing);
      }
    }
  }
  return world.release();
}
