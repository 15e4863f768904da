#include "console/terminal/back_colour_erase.h"

#include <string>
#include <string_view>

#include "console/terminal/terminfo_entry.h"

namespace termflag {

// Terminals that erase with the current background, by the names their own terminfo entries give
// them, for a system that lacks the entry (a terminal's entry is often missing on a host reached
// over ssh).
static constexpr std::string_view kKnownToEraseWithBackground[] = {
    "xterm", "xterm-256color", "xterm-kitty",           "alacritty",
    "foot",  "rxvt-unicode",   "rxvt-unicode-256color", "linux",
};

bool HasBackColourErase(const char* term, const TerminfoPlaces& places) {
  std::string entry;
  if (ReadTerminfoEntry(term, places, entry)) {
    if (const std::optional<bool> has =
            TerminfoEntryBoolean(entry, TerminfoBoolean::kBackColourErase)) {
      return *has;
    }
  }
  if (term == nullptr) {
    return false;
  }
  for (const std::string_view known : kKnownToEraseWithBackground) {
    if (known == term) {
      return true;
    }
  }
  return false;
}

}  // namespace termflag
