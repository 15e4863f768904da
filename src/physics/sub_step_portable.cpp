// The sub-step at the portable width, a Double4 four plain doubles: the form every build has.
#include "physics/sub_step_algorithm.h"

namespace termflag {

const SubStepForm kPortableSubStep{"portable", &EvaluateDerivatives, &Step};

}  // namespace termflag
