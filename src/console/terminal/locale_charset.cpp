/*
 * Picks the first non-empty locale value, cuts it down to its codeset and compares that with the
 * two spellings of UTF-8, ignoring case.
 */
#include "console/terminal/locale_charset.h"

#include <cctype>
#include <cstring>
#include <string>

namespace termflag {

static bool NamesUtf8(const std::string& codeset) {
  std::string lower;
  for (char c : codeset) {
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return lower == "utf-8" || lower == "utf8";
}

bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* chosen = nullptr;
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (value != nullptr && value[0] != '\0') {
      chosen = value;
      break;
    }
  }
  if (chosen == nullptr) {
    return false;
  }
  // language_TERRITORY.codeset@modifier; a bare codeset names only that.
  std::string name(chosen);
  // The modifier goes first, so that a dot inside it is not taken for the codeset's:
  // "de_DE.UTF-8@euro" becomes "de_DE.UTF-8", then "UTF-8".
  const size_t modifier = name.find('@');
  if (modifier != std::string::npos) {
    name.resize(modifier);
  }
  const size_t dot = name.find('.');
  return NamesUtf8(dot == std::string::npos ? name : name.substr(dot + 1));
}

}  // namespace termflag
