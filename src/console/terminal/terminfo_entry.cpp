#include "console/terminal/terminfo_entry.h"

#include <cstddef>
#include <cstdint>

namespace termflag {

namespace {

// The header: six little-endian 16-bit numbers, the magic number then the sizes of the sections.
constexpr size_t kHeaderBytes = 12;
constexpr int32_t kLegacyMagic = 0432;        // numbers of 16 bits
constexpr int32_t kWideNumbersMagic = 01036;  // numbers of 32 bits

int32_t ShortAt(std::string_view bytes, size_t offset) {
  const uint32_t low = static_cast<uint8_t>(bytes[offset]);
  const uint32_t high = static_cast<uint8_t>(bytes[offset + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
}

}  // namespace

std::optional<bool> TerminfoEntryBoolean(std::string_view entry, TerminfoBoolean boolean) {
  if (entry.size() < kHeaderBytes) {
    return std::nullopt;
  }
  const int32_t magic = ShortAt(entry, 0);
  if (magic != kLegacyMagic && magic != kWideNumbersMagic) {
    return std::nullopt;
  }
  const int32_t namesBytes = ShortAt(entry, 2);
  const int32_t booleans = ShortAt(entry, 4);
  const int32_t numbers = ShortAt(entry, 6);
  const int32_t strings = ShortAt(entry, 8);
  const int32_t stringTableBytes = ShortAt(entry, 10);
  if (namesBytes < 0 || booleans < 0 || numbers < 0 || strings < 0 || stringTableBytes < 0) {
    return std::nullopt;
  }
  // The names, one byte per boolean, a pad byte where needed so that the numbers begin at an even
  // offset, the numbers, a 16-bit offset per string, and the strings' table.
  const size_t booleansAt = kHeaderBytes + static_cast<size_t>(namesBytes);
  size_t numbersAt = booleansAt + static_cast<size_t>(booleans);
  numbersAt += numbersAt % 2;
  const size_t numberBytes = magic == kLegacyMagic ? 2 : 4;
  const size_t end = numbersAt + static_cast<size_t>(numbers) * numberBytes +
                     static_cast<size_t>(strings) * 2 + static_cast<size_t>(stringTableBytes);
  if (end > entry.size()) {
    return std::nullopt;
  }
  // A boolean past the section's end is absent; 1 is present, anything else (0, or -2 for one
  // cancelled) is not.
  const int32_t index = static_cast<int32_t>(boolean);
  return index < booleans && entry[booleansAt + static_cast<size_t>(index)] == 1;
}

}  // namespace termflag
