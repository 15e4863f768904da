#include "physics/sub_step_form.h"

#include <vector>

namespace termflag {

#if TERMFLAG_AVX2_SUB_STEP
// sub_step_avx2.cpp's form, named nowhere else.
extern const SubStepForm kAvx2SubStep;
#endif

namespace {

std::vector<SubStepForm> FormsThisProcessorRuns() {
  std::vector<SubStepForm> forms{kPortableSubStep};
#if TERMFLAG_AVX2_SUB_STEP
  // False also where the operating system does not save the AVX registers for each thread.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) {
    forms.push_back(kAvx2SubStep);
  }
#endif
  return forms;
}

}  // namespace

const std::vector<SubStepForm>& SubStepForms() {
  static const std::vector<SubStepForm> forms = FormsThisProcessorRuns();
  return forms;
}

const SubStepForm& FastestSubStepForm() {
  return SubStepForms().back();
}

}  // namespace termflag
