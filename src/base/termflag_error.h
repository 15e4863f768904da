#pragma once

#include <stdexcept>

namespace termflag {

// The program's own errors: a terminal that cannot be used, a world asked to hold more than it can.
// The entry routine reports them as "Exception: <what()>"; anything else that ends the program is
// an unknown exception to it.
class TermflagError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace termflag
