#pragma once

#include <cstdint>
#include <string_view>

namespace termflag {

// What the program has changed in the terminal, kept in fixed space so that a signal handler can
// write either half with one write(2) and no allocation: the bytes that undo the changes, the
// newest change's inverse first, and the bytes that make them again, the oldest change first.
class TerminalChanges {
 public:
  static constexpr int32_t kCapacity = 256;

  // Records a change about to be made: its inverse in front of the earlier ones, its own bytes
  // after theirs. Throws TermflagError, and records nothing, when either half does not fit: a
  // change whose undo were left out would stay in the terminal after the program.
  void Record(std::string_view redo, std::string_view undo);

  std::string_view Undo() const { return std::string_view(undo, static_cast<size_t>(undoLength)); }
  std::string_view Redo() const { return std::string_view(redo, static_cast<size_t>(redoLength)); }

 private:
  char undo[kCapacity] = {};
  int32_t undoLength = 0;
  char redo[kCapacity] = {};
  int32_t redoLength = 0;
};

}  // namespace termflag
