#pragma once

#include <cstdio>
#include <exception>

namespace termflag {

// Prints an exception that ended the program the way the entry routine reports it: the program's
// own errors (TermflagError) as "Exception: <text>", anything else as
// "Unknown exception was caught.", each followed by a line break.
void ReportException(std::exception_ptr error, std::FILE* out);

}  // namespace termflag
