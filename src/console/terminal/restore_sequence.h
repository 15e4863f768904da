#pragma once

#include <cstdint>
#include <string_view>

namespace termflag {

// The bytes that undo the terminal modes made so far, the newest change's inverse first. A fixed
// buffer, so that a signal handler can write it with one write(2) and no allocation.
class RestoreSequence {
 public:
  static constexpr int32_t kCapacity = 256;

  char bytes[kCapacity] = {};
  int32_t length = 0;

  // Puts the inverse of the change about to be made in front of the earlier ones. Returns false,
  // and changes nothing, when it does not fit.
  bool Register(std::string_view inverse);

  std::string_view View() const { return std::string_view(bytes, static_cast<size_t>(length)); }
};

}  // namespace termflag
