#include "console/terminal/terminfo_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/terminal/back_colour_erase.h"
#include "terminfo_fixture.h"

namespace termflag {

namespace {

// A directory of the test's own, to lay out terminfo directories in.
class TerminfoSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/termflag-terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // Writes the fixture entry's bytes at root/path.
  void Place(const std::string& path, const std::string& fixture) const {
    const std::filesystem::path file = root + "/" + path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << TerminfoFixture(fixture);
  }

  std::string Dir(const std::string& name) const { return root + "/" + name; }

  std::string Read(const char* term, const TerminfoPlaces& places) const {
    std::string entry;
    return ReadTerminfoEntry(term, places, entry) ? entry : "(none)";
  }

  std::string root;
};

struct PlaceCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> files;  // path under root, fixture
  const char* found;                                       // the fixture read, or nullptr
};

}  // namespace

// The places are those of the environment TERMINFO=root/env, HOME=root/home and
// TERMINFO_DIRS=root/one::root/two; the entry sought is termflag-x.
TEST_F(TerminfoSearchTest, ReadsTheFirstEntryFoundInNcursesOrderUnderEitherLayout) {
  const PlaceCase cases[] = {
      {"in TERMINFO", {{"env/t/termflag-x", "termflag-bce"}}, "termflag-bce"},
      {"in ~/.terminfo", {{"home/.terminfo/t/termflag-x", "termflag-bce"}}, "termflag-bce"},
      {"in the second of TERMINFO_DIRS, past an empty one",
       {{"two/t/termflag-x", "termflag-wide"}},
       "termflag-wide"},
      {"under the hexadecimal digits of its first letter",
       {{"one/74/termflag-x", "termflag-around"}},
       "termflag-around"},
      {"TERMINFO before ~/.terminfo",
       {{"env/t/termflag-x", "termflag-plain"}, {"home/.terminfo/t/termflag-x", "termflag-bce"}},
       "termflag-plain"},
      {"~/.terminfo before TERMINFO_DIRS",
       {{"home/.terminfo/74/termflag-x", "termflag-plain"}, {"one/t/termflag-x", "termflag-bce"}},
       "termflag-plain"},
      {"TERMINFO_DIRS in its order",
       {{"one/t/termflag-x", "termflag-wide"}, {"two/t/termflag-x", "termflag-bce"}},
       "termflag-wide"},
      {"past a directory of the entry's name",
       {{"env/t/termflag-x/inside", "termflag-bce"}, {"two/t/termflag-x", "termflag-plain"}},
       "termflag-plain"},
      {"nowhere", {{"env/t/termflag-y", "termflag-bce"}}, nullptr},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    for (const auto& [path, fixture] : c.files) {
      Place(path, fixture);
    }
    const std::string terminfo = Dir("env");
    const std::string home = Dir("home");
    const std::string dirs = Dir("one") + "::" + Dir("two");
    const TerminfoPlaces places{terminfo.c_str(), home.c_str(), dirs.c_str()};
    EXPECT_EQ(Read("termflag-x", places), c.found ? TerminfoFixture(c.found) : "(none)");
  }
}

// TERM is anybody's to set: a value that would take the path out of the terminfo directory, or is
// no terminal's name, is not looked up at all, though a file lies where it points.
TEST_F(TerminfoSearchTest, LooksUpNoTermThatCouldNameAFileElsewhere) {
  const std::string longName(kLongestTerminalName + 1, 't');
  struct UnsafeCase {
    std::string term;
    std::string placed;  // where the file lies that the value would lead to, under root
  };
  const UnsafeCase cases[] = {
      {"../termflag-bce", "termflag-bce"},
      {"x/y", "d/x/x/y"},
      {"/termflag-bce", "d/termflag-bce"},
      {"termflag bce", "d/t/termflag bce"},
      {"termflag\tbce", "d/t/termflag\tbce"},
      {"termflag\x7f", "d/t/termflag\x7f"},
      {"termflag-\xc3\xa9", "d/t/termflag-\xc3\xa9"},
      {longName, "d/t/" + longName},
  };
  const std::string directory = Dir("d");
  const TerminfoPlaces places{directory.c_str(), nullptr, nullptr};
  for (const UnsafeCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.term));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(directory);
    Place(c.placed, "termflag-bce");
    EXPECT_EQ(Read(c.term.c_str(), places), "(none)");
  }
  EXPECT_EQ(Read(nullptr, places), "(none)");
  EXPECT_EQ(Read("", places), "(none)");
  Place("d/t/" + std::string(kLongestTerminalName, 't'), "termflag-bce");
  EXPECT_EQ(Read(std::string(kLongestTerminalName, 't').c_str(), places),
            TerminfoFixture("termflag-bce"))
      << "a name of the longest length is looked up";
}

struct EraseCase {
  const char* term;
  const char* fixture;  // the entry placed under that name, or nullptr for none
  bool backColourErase;
};

// The entry decides where there is one; the short list only where there is no valid one.
TEST_F(TerminfoSearchTest, BackColourEraseIsTheEntrysSayElseTheListOfKnownTerminals) {
  const EraseCase cases[] = {
      {"termflag-x", "termflag-bce", true},
      {"termflag-x", "termflag-wide", true},
      {"termflag-x", "termflag-plain", false},
      {"xterm", "termflag-plain", false},
      {"xterm-kitty", nullptr, true},
      {"linux", nullptr, true},
      {"screen", "termflag-plain", false},
      {"termflag-missing", nullptr, false},
      {"alacritty", "damaged", true},
      {"termflag-x", "damaged", false},
      {"../xterm", nullptr, false},
      {nullptr, nullptr, false},
  };
  const std::string directory = Dir("d");
  const std::string home = Dir("home");
  const TerminfoPlaces places{directory.c_str(), home.c_str(), nullptr};
  for (const EraseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.term ? c.term : "(unset)") << " with "
                                    << (c.fixture ? c.fixture : "no entry"));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(directory);
    if (c.fixture != nullptr) {
      const std::string path = std::string("d/") + c.term[0] + "/" + c.term;
      if (std::string(c.fixture) == "damaged") {
        std::filesystem::create_directories(std::filesystem::path(Dir(path)).parent_path());
        std::ofstream(Dir(path), std::ios::binary) << TerminfoFixture("termflag-bce").substr(0, 20);
      } else {
        Place(path, c.fixture);
      }
    }
    EXPECT_EQ(HasBackColourErase(c.term, places), c.backColourErase);
  }
}

}  // namespace termflag
