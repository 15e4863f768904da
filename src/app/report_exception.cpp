#include "app/report_exception.h"

void ReportException(std::exception_ptr error, std::FILE* out) {
  try {
    std::rethrow_exception(error);
  } catch (const char* message) {
    std::fprintf(out, "Exception: %s\n", message);
  } catch (...) {
    std::fputs("Unknown exception was caught.\n", out);
  }
}
