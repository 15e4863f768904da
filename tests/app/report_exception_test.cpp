/*
 * Checks the line ReportException writes for different thrown types: Thrown makes an exception_ptr
 * from a value, and Report captures the text written for it.
 */
#include "app/report_exception.h"

#include <cstdio>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "base/termflag_error.h"
#include "tests/support/written_text.h"

namespace termflag {

namespace {

std::string Report(std::exception_ptr error) {
  return WrittenText([&](std::FILE* out) { ReportException(error, out); });
}

// Really throws the value, so current_exception holds it under type E and keeps it alive after the
// handler ends. Taking E by value turns a string literal into a const char*, the type a plain
// throw of it would have.
template <typename E>
std::exception_ptr Thrown(E error) {
  try {
    throw error;
  } catch (...) {
    return std::current_exception();
  }
}

}  // namespace

TEST(ReportExceptionTest, ProgramErrorsPrintTheirTextEverythingElseIsUnknown) {
  EXPECT_EQ(Report(Thrown(TermflagError("Could not find pointer in dictionary"))),
            "Exception: Could not find pointer in dictionary\n");
  // Standard exceptions other than the program's own, and plain strings, are not its errors.
  EXPECT_EQ(Report(Thrown(std::bad_alloc())), "Unknown exception was caught.\n");
  EXPECT_EQ(Report(Thrown(std::runtime_error("other"))), "Unknown exception was caught.\n");
  EXPECT_EQ(Report(Thrown("a plain string")), "Unknown exception was caught.\n");
  EXPECT_EQ(Report(Thrown(42)), "Unknown exception was caught.\n");
}

}  // namespace termflag
