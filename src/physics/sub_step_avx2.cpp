// The sub-step at the AVX2 width, a Double4 one register. Only x86-64 builds outside Windows and
// the browser compile this file, with -mavx2 (and without -mfma); SubStepForms() offers its form
// only where the processor has AVX2. Its constant below is initialized without running any code,
// so that nothing of this file runs on a processor without AVX2.
#define TERMFLAG_DOUBLE4_AVX2 1

#include "physics/sub_step_algorithm.h"

namespace termflag {

// Declared here and in sub_step_form.cpp alone, which offers it only where the processor runs it.
extern const SubStepForm kAvx2SubStep;
const SubStepForm kAvx2SubStep{"avx2", &EvaluateDerivatives, &Step};

}  // namespace termflag
