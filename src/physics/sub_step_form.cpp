#include "physics/sub_step_form.h"

#include <vector>

namespace termflag {

namespace {

std::vector<SubStepForm> FormsThisProcessorRuns() {
  std::vector<SubStepForm> forms{kPortableSubStep};
#if TERMFLAG_AVX2_SUB_STEP
  // Also false where the operating system does not keep the AVX registers across a switch.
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
