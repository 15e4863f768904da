#include "math3d/vector4.h"

const Vector4 zeroVector;
