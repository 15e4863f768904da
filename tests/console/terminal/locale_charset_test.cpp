/*
 * Checks how the three locale variables, passed as plain strings in order of precedence, decide
 * whether text is UTF-8, without touching the real environment.
 */
#include "console/terminal/locale_charset.h"

#include <gtest/gtest.h>

namespace termflag {

struct LocaleCase {
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  bool utf8;
};

TEST(LocaleIsUtf8, TheFirstSetVariableDecidesByItsCodeset) {
  // A variable that is set hides those after it: "C" gives false although the other two name
  // UTF-8. Letter case, a missing hyphen and a modifier such as "@euro" make no difference.
  const LocaleCase cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},      {nullptr, "en_US.utf8", nullptr, true},
      {"", "", "de_DE.UTF-8@euro", true},       {nullptr, nullptr, "sv_SE.Utf8", true},
      {nullptr, "UTF-8", nullptr, true},        {"C", "en_US.UTF-8", "en_US.UTF-8", false},
      {nullptr, "POSIX", "en_US.UTF-8", false}, {nullptr, nullptr, "en_US.ISO-8859-1", false},
      {nullptr, nullptr, "en_US", false},       {nullptr, nullptr, "en_US.UTF-16", false},
      {nullptr, nullptr, nullptr, false},       {"", "", "", false},
  };
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(LocaleIsUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace termflag
