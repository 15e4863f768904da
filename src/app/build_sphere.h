#pragma once

namespace termflag {

class Wireframe;

// Appends the ball, the unit sphere as 5 latitude rings and 6 meridians with both polar caps open,
// to the wireframe: 54 segments as 108 points, each ring segment followed by the meridian segment
// that leaves the same point.
void BuildSphere(Wireframe& wireframe);

}  // namespace termflag
