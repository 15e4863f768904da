#pragma once

#include <cstdint>
#include <cstdio>

#include "console/console_cell.h"

namespace termflag {

class PhysicsWorld;

// "frame n", then the grid's characters (anything outside 32..126 as '?'), one line per row,
// then per row two lowercase hex digits per cell: the low byte of its attribute.
void WriteFrameDump(std::FILE* out, int64_t pass, const ConsoleCell* cells, int32_t width,
                    int32_t height);

// "particles K", then "x y z w" of each particle, in the world's order, each as "%.17g".
void WriteParticleDump(std::FILE* out, const PhysicsWorld& world);

}  // namespace termflag
