/*
 * Keeps two buffers that grow in opposite directions: redo bytes are appended, undo bytes are put
 * in front.
 */
#include "console/terminal/terminal_changes.h"

#include <cstring>
#include <string>

#include "base/termflag_error.h"

namespace termflag {

void TerminalChanges::Record(std::string_view redoBytes, std::string_view undoBytes) {
  const int32_t addedRedo = static_cast<int32_t>(redoBytes.size());
  const int32_t addedUndo = static_cast<int32_t>(undoBytes.size());
  // Both halves are checked before either is copied, so a throw leaves them matching. Subtracting
  // from the capacity keeps the sum from overflowing.
  if (addedRedo > kCapacity - redoLength || addedUndo > kCapacity - undoLength) {
    throw TermflagError("the changes made to the terminal no longer fit the " +
                        std::to_string(kCapacity) + " bytes kept to undo and redo them");
  }
  // An empty view may point nowhere, which memcpy may not be given.
  if (addedRedo > 0) {
    std::memcpy(redo + redoLength, redoBytes.data(), redoBytes.size());
    redoLength += addedRedo;
  }
  if (addedUndo > 0) {
    // Source and target overlap, which memcpy does not allow.
    std::memmove(undo + addedUndo, undo, static_cast<size_t>(undoLength));
    std::memcpy(undo, undoBytes.data(), undoBytes.size());
    undoLength += addedUndo;
  }
}

}  // namespace termflag
