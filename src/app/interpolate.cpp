/*
 * Offsets a by the scaled difference: t = 0.5 gives the midpoint.
 */
#include "app/interpolate.h"

namespace termflag {

Vector4 Interpolate(const Vector4& a, const Vector4& b, double t) {
  return a.Add(b.Subtract(a).Scale(t));
}

}  // namespace termflag
