/*
 * Lays the particles out as a grid, then ties neighbours together with springs that refer to them
 * by index; the indices hold only if the world starts empty and the particles go in row by row.
 */
#include "app/create_flag.h"

#include "physics/particle.h"
#include "physics/spring.h"

namespace termflag {

static constexpr double kParticleMass = 0.01;
static constexpr double kSpringStiffness = 400.0;

void BuildFlag(PhysicsWorld& world, Vector4 top, Vector4 bottom, int32_t columns, int32_t rows) {
  world.gravity = Vector4(0.0, -800.0, 0.0);
  world.drag = 0.15;
  world.wind = Vector4(-20.0, 0.0, 0.0);
  world.SetTurbulence(160.0);

  const double length = top.Subtract(bottom).Length();
  // With a length of 14 and 6 columns this is 28 / 6, about 4.67; the 3 gaps between 4 rows then
  // span 14.
  const double spacing = (length * 2) / columns;
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      Particle particle;
      particle.mass = kParticleMass;
      particle.position = top;
      particle.position.x = j * spacing + particle.position.x;
      particle.position.y = particle.position.y - i * spacing;
      world.AddParticle(particle);
    }
  }
  for (int32_t j = 0; j < columns; ++j) {
    for (int32_t i = 0; i < rows; ++i) {
      const int32_t here = i * columns + j;
      // The last column has no right neighbour: with 6 columns, here + 1 from index 5 would be the
      // first particle of the next row.
      if (j < columns - 1) {
        world.AddSpring(Spring{here, here + 1, kSpringStiffness, spacing});
      }
      if (i < rows - 1) {
        world.AddSpring(Spring{here, here + columns, kSpringStiffness, spacing});
      }
    }
  }
}

PhysicsWorld CreateFlag(Vector4 top, Vector4 bottom, int32_t columns, int32_t rows) {
  PhysicsWorld world;
  BuildFlag(world, top, bottom, columns, rows);
  return world;
}

}  // namespace termflag
