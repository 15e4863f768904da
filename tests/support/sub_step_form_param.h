#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "physics/sub_step_form.h"

namespace termflag {

// For a test suite run once for each form of the sub-step that this processor runs:
//   INSTANTIATE_TEST_SUITE_P(Forms, Suite, testing::ValuesIn(SubStepForms()), SubStepFormName);
// On a processor without AVX2 that is the portable form alone.
inline std::string SubStepFormName(const testing::TestParamInfo<SubStepForm>& info) {
  return info.param.name;
}

inline void PrintTo(const SubStepForm& form, std::ostream* out) {
  *out << form.name;
}

}  // namespace termflag
