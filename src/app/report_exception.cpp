/*
 * Rethrows the stored exception so that the catch clauses can sort it by type; error must not be
 * null.
 */
#include "app/report_exception.h"

#include "base/termflag_error.h"

namespace termflag {

void ReportException(std::exception_ptr error, std::FILE* out) {
  try {
    std::rethrow_exception(error);
  } catch (const TermflagError& error) {
    std::fprintf(out, "Exception: %s\n", error.what());
  } catch (...) {
    std::fputs("Unknown exception was caught.\n", out);
  }
}

}  // namespace termflag
