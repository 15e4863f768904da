/*
 * Builds the restore bytes back to front by shifting the earlier ones up.
 */
#include "console/terminal/restore_sequence.h"

#include <cstring>

namespace termflag {

bool RestoreSequence::Register(std::string_view inverse) {
  const int32_t added = static_cast<int32_t>(inverse.size());
  if (added > kCapacity - length) {
    return false;
  }
  // The ranges overlap, hence memmove; with 5 bytes held and 3 added, the old ones move to offset
  // 3.
  std::memmove(bytes + added, bytes, static_cast<size_t>(length));
  std::memcpy(bytes, inverse.data(), inverse.size());
  length += added;
  return true;
}

}  // namespace termflag
