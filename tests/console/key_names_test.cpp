/*
 * Checks the two directions of key naming against each other: NameOfKey gives a key its text, and
 * ParseKeyName turns text back into a key. A sweep over the keys shows that names are unique and
 * read back, a table fixes the spelling, and a list of near misses has to be refused. ParseKeyName
 * reports success through its result and leaves the caller's key alone when it refuses.
 */
#include "console/key_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace termflag {

namespace {

// Every key a device can hand over, once: each byte that is no named key as the key it is, each
// named key with Shift and without.
std::vector<Key> EveryKey() {
  std::vector<Key> keys;
  for (int32_t byte = 0; byte < 256; ++byte) {
    // CharacterKey can turn a byte into a named key; such bytes are skipped because the second
    // loop adds the named keys.
    const Key key = CharacterKey(static_cast<char>(byte));
    if (key.named == NamedKey::kNone) {
      keys.push_back(key);
    }
  }
  // The sweep runs over the enumerator values from kUp through kF12, so a named key declared
  // outside that range would go untested.
  for (int32_t named = static_cast<int32_t>(NamedKey::kUp);
       named <= static_cast<int32_t>(NamedKey::kF12); ++named) {
    keys.push_back(Key{static_cast<NamedKey>(named), 0, false});
    keys.push_back(Key{static_cast<NamedKey>(named), 0, true});
  }
  return keys;
}

// Prints the character as a number, since control bytes would be unreadable. The cast through
// unsigned char keeps byte 0xe9 at 233 where char is signed.
std::string Describe(const Key& key) {
  return "named " + std::to_string(static_cast<int32_t>(key.named)) + ", character " +
         std::to_string(static_cast<int32_t>(static_cast<unsigned char>(key.character))) +
         (key.shift ? ", shift" : "");
}

}  // namespace

TEST(KeyNamesTest, EveryKeyButAnUnknownOneHasANameOfItsOwnThatReadsBack) {
  std::set<std::string> names;
  for (const Key& key : EveryKey()) {
    const std::string name = NameOfKey(key).text;
    if (key == Key{}) {
      EXPECT_EQ(name, "");
      continue;
    }
    ASSERT_NE(name, "") << Describe(key);
    EXPECT_TRUE(names.insert(name).second) << name << " names two keys";
    // Equal to no key of the sweep, where named keys have character 0, so a parse that returns
    // true without writing the key is caught.
    Key read{NamedKey::kF5, 'x', true};
    ASSERT_TRUE(ParseKeyName(name, read)) << name;
    EXPECT_EQ(read, key) << name;
  }
}

TEST(KeyNamesTest, SpellsEachKindOfKeyItsOneWay) {
  // A control character is named by the character 64 above it: 0x0c + 0x40 is 0x4c, 'L', and 0x1f
  // gives 0x5f, '_'.
  const struct {
    const char* name;
    Key key;
  } cases[] = {
      {"Up", Key{NamedKey::kUp, 0, false}},
      {"Shift+Left", Key{NamedKey::kLeft, 0, true}},
      {"Shift+Tab", Key{NamedKey::kTab, 0, true}},
      {"Esc", Key{NamedKey::kEscape, 0, false}},
      {"PageDown", Key{NamedKey::kPageDown, 0, false}},
      {"F1", Key{NamedKey::kF1, 0, false}},
      {"Shift+Backspace", Key{NamedKey::kBackspace, 0, true}},
      {"q", Key{NamedKey::kNone, 'q', false}},
      {"?", Key{NamedKey::kNone, '?', false}},
      {"#", Key{NamedKey::kNone, '#', false}},
      {"Space", Key{NamedKey::kNone, ' ', false}},
      {"Ctrl+L", Key{NamedKey::kNone, '\x0c', false}},
      {"Ctrl+A", Key{NamedKey::kNone, '\x01', false}},
      {"Ctrl+_", Key{NamedKey::kNone, '\x1f', false}},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(NameOfKey(c.key).text, c.name);
    Key read;
    EXPECT_TRUE(ParseKeyName(c.name, read)) << c.name;
    EXPECT_EQ(read, c.key) << c.name;
  }
}

// Names that are near misses: another case, another spelling of a key that has a name already,
// Shift where a name cannot take it, no key at all.
TEST(KeyNamesTest, RefusesWhatIsNoKeysName) {
  // Ctrl+I, Ctrl+M, Ctrl+H and Ctrl+[ would be the ASCII codes of tab, carriage return, backspace
  // and escape, and Ctrl+@ would be byte 0.
  const char* const names[] = {
      "",          "up",          "UP",     "shift+Up", "Shift+", "Shift+Shift+Up",
      "Shift+q",   "Shift+Space", "space",  "Ctrl+",    "Ctrl+l", "Ctrl+a",
      "Ctrl+I",    "Ctrl+M",      "Ctrl+H", "Ctrl+[",   "Ctrl+@", "Ctrl+LL",
      "Ctrl+\x7f", "F0",          "F13",    "qq",       " ",      "\t",
      "\x7f",      "\xc3\xa9",    "Escape", "Up ",
  };
  for (const char* name : names) {
    Key read{NamedKey::kF5, 'x', true};
    EXPECT_FALSE(ParseKeyName(name, read)) << testing::PrintToString(std::string(name));
    EXPECT_EQ(read, (Key{NamedKey::kF5, 'x', true})) << "the key is left alone";
  }
}

}  // namespace termflag
