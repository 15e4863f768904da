// Writes the soak's script in the replay format, so that termflag-replay itself can run the same
// session: write_soak_script PASSES SEED FILE.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "replay/replay_script.h"
#include "testing/soak/soak_plan.h"

int main(int argc, char** argv) {
  using namespace termflag;
  if (argc != 4) {
    std::fprintf(stderr, "usage: write_soak_script PASSES SEED FILE\n");
    return 2;
  }
  char* passesEnd = nullptr;
  char* seedEnd = nullptr;
  const long long passes = std::strtoll(argv[1], &passesEnd, 10);
  const unsigned long long seed = std::strtoull(argv[2], &seedEnd, 10);
  if (*passesEnd != '\0' || passes <= 0 || *seedEnd != '\0') {
    std::fprintf(stderr, "write_soak_script: PASSES and SEED must be positive integers\n");
    return 2;
  }
  std::ofstream out(argv[3]);
  WriteReplayScript(out, BuildSoakPlan(passes, seed).script);
  out.close();
  if (!out) {
    std::fprintf(stderr, "write_soak_script: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
