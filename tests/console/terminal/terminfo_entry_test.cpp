#include "console/terminal/terminfo_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "terminfo_fixture.h"

namespace termflag {

struct EntryCase {
  const char* name;
  bool backColourErase;
};

// Entries as tic writes them, in both formats; "termflag-around" has the booleans just before and
// after bce, and "termflag-plain" a booleans section that ends before it.
TEST(TerminfoEntry, ReadsBackColourEraseFromEitherFormat) {
  const EntryCase cases[] = {
      {"termflag-bce", true},
      {"termflag-plain", false},
      {"termflag-wide", true},
      {"termflag-around", false},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string entry = TerminfoFixture(c.name);
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(TerminfoEntryBoolean(entry, TerminfoBoolean::kBackColourErase), c.backColourErase);
  }
}

struct DamageCase {
  const char* what;
  std::string entry;
};

// Anything but a whole entry is no entry, however much of it looks right.
TEST(TerminfoEntry, TakesNothingFromWhatIsNotAWholeEntry) {
  const std::string legacy = TerminfoFixture("termflag-bce");
  const std::string wide = TerminfoFixture("termflag-wide");
  ASSERT_GT(legacy.size(), 40u);
  std::string otherMagic = legacy;
  otherMagic[1] = '\x03';
  std::string negativeCount = legacy;
  negativeCount[5] = '\xff';
  std::string hugeNames = legacy;
  hugeNames[2] = '\xff';
  hugeNames[3] = '\x7f';
  const DamageCase cases[] = {
      {"empty", ""},
      {"a header cut short", legacy.substr(0, 11)},
      {"another magic number", otherMagic},
      {"a negative count of booleans", negativeCount},
      {"names larger than the file", hugeNames},
      {"the last byte missing", legacy.substr(0, legacy.size() - 1)},
      {"32-bit numbers cut short", wide.substr(0, wide.size() / 2)},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TerminfoEntryBoolean(c.entry, TerminfoBoolean::kBackColourErase), std::nullopt);
  }
}

}  // namespace termflag
