#pragma once

namespace termflag {

// Whether the locale that the environment selects has UTF-8 as its character set: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty decides, as it does for setlocale. Any of the
// three may be null. Read from the values, so that the process's own locale stays untouched.
bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

}  // namespace termflag
