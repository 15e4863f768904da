#pragma once

#include <cstddef>
#include <vector>

#include "math3d/vector4.h"
#include "physics/gust.h"
#include "physics/particle.h"
#include "physics/spring.h"

namespace termflag {

// A world as a form of the sub-step works on it: its arrays, as plain pointers and counts, and
// the settings that every derivative evaluation reads. particles, halfStep and gusts each hold
// particleCount elements; a spring's ends are indices into particles (and so into halfStep).
struct SubStepArrays {
  Particle* particles;
  Particle* halfStep;
  const Gust* gusts;
  size_t particleCount;
  const Spring* springs;
  size_t springCount;
  double drag;
  Vector4 wind;
  Vector4 gravity;
};

// One form of a sub-step's arithmetic: sub_step_algorithm.h compiled at one width of its lane
// type. Every form gives the same bits.
struct SubStepForm {
  // "portable" or "avx2".
  const char* name;
  // Fills in the force, acceleration and positionRate of every one of arrays.particles.
  void (*evaluateDerivatives)(const SubStepArrays& arrays);
  // Advances arrays.particles by dt with the midpoint method, halfStep its scratch.
  void (*step)(const SubStepArrays& arrays, double dt);
};

// The forms of this build that this processor runs, the portable form first and the fastest last.
// The AVX2 form is built for x86-64 outside Windows and the browser, and runs where the processor
// has AVX2.
const std::vector<SubStepForm>& SubStepForms();
// The last of SubStepForms(): the one a new world steps with.
const SubStepForm& FastestSubStepForm();

// The form every build has and every processor runs (sub_step_portable.cpp). The AVX2 form is not
// named here: only SubStepForms() hands it out, where the processor runs it.
extern const SubStepForm kPortableSubStep;

}  // namespace termflag
