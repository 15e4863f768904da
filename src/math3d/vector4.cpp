#include "math3d/vector4.h"

namespace termflag {

const Vector4 zeroVector;

}  // namespace termflag
