#pragma once

#include <cstdint>

#include "math3d/vector4.h"
#include "physics/physics_world.h"

namespace termflag {

// Fills world, which is empty, with a cloth of rows x columns particles that hangs from top and
// sets its starting forces. The cloth is laid out to the right (+x) and downwards (-y) in top's
// plane, with a spacing of 2 |top - bottom| / columns, so that six columns and four rows reach from
// top down to bottom. Particle (row i, column j) has index i * columns + j; the springs join
// horizontal and vertical neighbours at their rest length and are added column by column. A grid
// beyond the world's capacity throws TermflagError.
void BuildFlag(PhysicsWorld& world, Vector4 top, Vector4 bottom, int32_t columns, int32_t rows);

// BuildFlag in a world of the program's capacity.
PhysicsWorld CreateFlag(Vector4 top, Vector4 bottom, int32_t columns, int32_t rows);

}  // namespace termflag
