/*
 * Feeds scripts to ParseReplayScript from strings and from two stream buffers that misbehave on
 * purpose, then compares the records, the recording header and the exact error text with what is
 * expected. Parse is the short way in for text held in memory; the tests of failing and endless
 * input build their own istream around a buffer. The round-trip tests pass a parsed script to
 * WriteReplayScript and parse the result again, so reader and writer are held to one format.
 * Wherever a parse is meant to fail on a line's content or on a read, the message has to name the
 * line, counted from 1 unless the caller gives another first number.
 */
#include "replay/replay_script.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <istream>
#include <iterator>
#include <limits>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace termflag {

namespace {

using namespace std::string_literals;

// The text is a std::string rather than a C string so that NUL bytes inside it reach the reader.
// Script and error are passed straight through, so a test can reuse a script and see whether an
// earlier parse left anything behind.
bool Parse(const std::string& text, ReplayScript& script, std::string& error) {
  std::istringstream in(text);
  return ParseReplayScript(in, script, error);
}

// Serves `text`, then fails as a device or an exhausted allocator does: the next read throws.
class FailingBuffer : public std::streambuf {
 public:
  FailingBuffer(std::string served, std::exception_ptr failure)
      : text(std::move(served)), failure(std::move(failure)) {
    // The get area is the member's own bytes, since the parameter has been moved from. With an
    // empty text its start equals its end, so the very first read goes to underflow and throws.
    setg(text.data(), text.data(), text.data() + text.size());
  }

 protected:
  // Called once the served bytes are used up. The standard istream functions catch what a buffer
  // throws and set badbit, rethrowing it if the stream's exception mask asks for that; the reader
  // needs the exception itself to say why the read failed.
  int_type underflow() override { std::rethrow_exception(failure); }

 private:
  std::string text;
  std::exception_ptr failure;
};

// One byte over and over with no newline, as /dev/zero or `yes | tr -d '\n'` give; it counts
// what it serves. It gives up after 64 MiB, so that a reader that never stops fails the test
// instead of hanging it.
class EndlessBuffer : public std::streambuf {
 public:
  explicit EndlessBuffer(char byte) : block(std::size_t{1} << 16, byte) {}
  // Counts bytes handed to the stream, a whole block at a time, not bytes the reader has looked
  // at. One refill makes it 65536 even if the reader stops after the first byte.
  std::size_t served = 0;

 protected:
  int_type underflow() override {
    // 64 MiB in blocks of 64 KiB is 1024 refills; the next call reports the end of the input.
    if (served >= (std::size_t{64} << 20)) {
      return traits_type::eof();
    }
    served += block.size();
    setg(block.data(), block.data(), block.data() + block.size());
    // to_int_type goes through unsigned char, so a byte of 0xFF is not mistaken for eof, as a
    // plain negative char would be.
    return traits_type::to_int_type(block[0]);
  }

 private:
  std::vector<char> block;
};

}  // namespace

TEST(ReplayScriptTest, ReadsRecordsAndTheirPasses) {
  ReplayScript script;
  std::string error;
  // Records ahead of the first mark belong to pass 0, and a mark holds for what follows until the
  // next one. Repeating "@ 3" is allowed, as a mark may equal the one before it, and passes may be
  // skipped, as from 4 to 6.
  ASSERT_TRUE(
      Parse("mouse 1 2 0\n"
            "\n"
            "   # a comment\n"
            "@ 3\n"
            "\tmouse 22 57 1\n"
            "key\n"
            "@ 3\n"
            "@ 4\n"
            "mouse -32768 32767 4294967295\n"
            "resize 80 24\n"
            "@ 6\n"
            "resize 65535 1\n",
            script, error))
      << error;
  // Four mouse, key and resize lines up to pass 4's mouse, then two resizes: the blank line, the
  // comment and the marks add no record. The assertion stops the test before the indexing below
  // could run past the end.
  ASSERT_EQ(script.records.size(), 6u);
  EXPECT_EQ(script.records[0].pass, 0);
  EXPECT_EQ(script.records[0].record.kind, ConsoleEvent::Kind::kMouse);
  EXPECT_EQ(script.records[0].record.x, 1);
  EXPECT_EQ(script.records[0].record.y, 2);
  EXPECT_EQ(script.records[1].pass, 3);
  EXPECT_EQ(script.records[1].record.x, 22);
  EXPECT_EQ(script.records[1].record.buttons, 1u);
  EXPECT_EQ(script.records[2].pass, 3);
  EXPECT_NE(script.records[2].record.kind, ConsoleEvent::Kind::kMouse);
  EXPECT_EQ(script.records[3].pass, 4);
  // The ends of the ranges: a coordinate is a signed 16-bit number and the buttons an unsigned
  // 32-bit one. The error cases further down take 32768 and 4294967296, each one too many.
  EXPECT_EQ(script.records[3].record.x, -32768);
  EXPECT_EQ(script.records[3].record.y, 32767);
  EXPECT_EQ(script.records[3].record.buttons, 4294967295u);
  EXPECT_EQ(script.records[4].pass, 4);
  EXPECT_EQ(script.records[4].record.kind, ConsoleEvent::Kind::kResize);
  EXPECT_EQ(script.records[4].record.width, 80);
  EXPECT_EQ(script.records[4].record.height, 24);
  EXPECT_EQ(script.records[5].pass, 6);
  EXPECT_EQ(script.records[5].record.width, 65535);
  EXPECT_EQ(script.records[5].record.height, 1);
}

// A key line names its key, with the names of console/key_names.h; a bare "key" is one the program
// does not know, as it was before keys had names.
TEST(ReplayScriptTest, ReadsKeysByTheirNames) {
  ReplayScript script;
  std::string error;
  // Spaces around and between the words do not count, and "key #" is a key because '#' opens a
  // comment only where it is the first character after the indent.
  ASSERT_TRUE(Parse("key\n@ 1\nkey Up\n  key   Shift+Tab  \nkey q\nkey Space\nkey Ctrl+L\nkey #\n",
                    script, error))
      << error;
  // A bare key reads as a default Key. Ctrl+L arrives as the control character, the low five bits
  // of the letter: 'L' is 0x4c, which leaves 0x0c. Space is spelled out because the blank itself
  // would be lost as padding.
  const Key expected[] = {Key{},
                          Key{NamedKey::kUp, 0, false},
                          Key{NamedKey::kTab, 0, true},
                          Key{NamedKey::kNone, 'q', false},
                          Key{NamedKey::kNone, ' ', false},
                          Key{NamedKey::kNone, '\x0c', false},
                          Key{NamedKey::kNone, '#', false}};
  ASSERT_EQ(script.records.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // The first key stands before "@ 1" and so falls in pass 0; the other six follow the mark.
    EXPECT_EQ(script.records[i].pass, i == 0 ? 0 : 1) << i;
    EXPECT_EQ(script.records[i].record.kind, ConsoleEvent::Kind::kKey) << i;
    EXPECT_EQ(script.records[i].record.key, expected[i]) << i;
  }
}

TEST(ReplayScriptTest, NamesTheLineAndWhatWasExpected) {
  const char* const kResizeExpected =
      "line 1: expected \"resize W H\" with W and H whole numbers from 1 to 65535";
  struct Case {
    std::string text;
    const char* error;
  };
  // The s suffix keeps the bytes after an embedded NUL, where a plain literal would end at it. The
  // NUL and length rules come before any reading of the line's meaning: a NUL is refused even in a
  // comment, and 4097 spaces are refused although a blank line is otherwise skipped.
  const Case cases[] = {
      {"mouse 3\0junk 57 1\n"s, "line 1: expected a line without NUL bytes"},
      {"key\n# a comment \0 too\n"s, "line 2: expected a line without NUL bytes"},
      {"\n\n\0\n"s, "line 3: expected a line without NUL bytes"},
      {"@ 1\0\n"s, "line 1: expected a line without NUL bytes"},
      {"key\n" + std::string(4097, ' ') + "\n", "line 2: expected a line of at most 4096 bytes"},
      {"click 1 2\n", "line 1: expected \"@ N\", \"mouse X Y B\", \"key\" or \"resize W H\""},
      {"\n@ 2\n@ 1\n", "line 3: expected \"@ N\" with N not smaller than the previous one (2)"},
      {"@ -1\n", "line 1: expected \"@ N\" with N a non-negative integer"},
      {"@\n", "line 1: expected \"@ N\" with N a non-negative integer"},
      {"@ 1 2\n", "line 1: expected \"@ N\" with N a non-negative integer"},
      {"@ x\n", "line 1: expected \"@ N\" with N a non-negative integer"},
      // Numbers are digits, with a '-' only before a coordinate: strtoll alone takes a '+'.
      {"@ +1\n", "line 1: expected \"@ N\" with N a non-negative integer"},
      {"@ -0\n", "line 1: expected \"@ N\" with N a non-negative integer"},
      {"mouse +1 2 0\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"mouse 1 2 +1\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"mouse 1 2 -0\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"@3\n", "line 1: expected \"@ N\", \"mouse X Y B\", \"key\" or \"resize W H\""},
      {"mouse 1 2\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"mouse 32768 0 0\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"mouse 0 0 -1\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"mouse 0 0 4294967296\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"mouse 1.5 0 0\n",
       "line 1: expected \"mouse X Y B\" with X and Y 16-bit signed integers and B an unsigned "
       "integer"},
      {"key\nkey now\n",
       "line 2: expected \"key\" or \"key NAME\" with NAME a key's name (docs/REPLAY.md lists "
       "them)"},
      {"key Up Down\n",
       "line 1: expected \"key\" or \"key NAME\" with NAME a key's name (docs/REPLAY.md lists "
       "them)"},
      {"key up\n",
       "line 1: expected \"key\" or \"key NAME\" with NAME a key's name (docs/REPLAY.md lists "
       "them)"},
      {"key Shift+q\n",
       "line 1: expected \"key\" or \"key NAME\" with NAME a key's name (docs/REPLAY.md lists "
       "them)"},
      {"resize 80\n", kResizeExpected},
      {"resize 80 24 1\n", kResizeExpected},
      {"resize 0 24\n", kResizeExpected},
      {"resize 80 65536\n", kResizeExpected},
      {"resize +80 24\n", kResizeExpected},
      {"resize 80 -24\n", kResizeExpected},
      {"resize 80x24\n", kResizeExpected},
  };
  for (const Case& c : cases) {
    ReplayScript script;
    std::string error;
    EXPECT_FALSE(Parse(c.text, script, error)) << c.text.substr(0, 40);
    EXPECT_EQ(error, c.error) << c.text.substr(0, 40);
    // A failure leaves no records behind, even those of good lines before the bad one, such as the
    // first "key" of "key\nkey now\n".
    EXPECT_TRUE(script.records.empty()) << c.text.substr(0, 40);
  }
}

TEST(ReplayScriptTest, AWrittenScriptReadsBackTheSame) {
  ReplayScript script;
  std::string error;
  // Spelled just as the writer spells it, since the output is compared byte for byte: an opening
  // "@ 0" although pass 0 is the default, and a mark only where the pass changes.
  const std::string text =
      "@ 0\nmouse 1 2 0\n@ 3\nmouse -5 70 7\nkey\nkey Shift+Tab\nresize 132 43\n@ 9\nkey\n"
      "key Ctrl+L\n";
  ASSERT_TRUE(Parse(text, script, error));
  ConsoleEvent other;
  other.kind = ConsoleEvent::Kind::kOther;
  // Pass 9 is the pass of the last record already there, so the writer adds a line for this one
  // but no new mark.
  script.records.push_back({9, other});
  std::ostringstream out;
  WriteReplayScript(out, script);
  EXPECT_EQ(out.str(), text + "key\n")
      << "a record that is neither mouse, key nor resize is a bare key";
  // The bare key line reads back as a key event, not as kOther. The original is changed to match,
  // or the comparison of kinds below would fail on the last record.
  script.records.back().record = KeyEvent(Key{});
  ReplayScript again;
  ASSERT_TRUE(Parse(out.str(), again, error)) << error;
  ASSERT_EQ(again.records.size(), script.records.size());
  for (std::size_t i = 0; i < script.records.size(); ++i) {
    EXPECT_EQ(again.records[i].pass, script.records[i].pass);
    EXPECT_EQ(again.records[i].record.kind, script.records[i].record.kind);
    EXPECT_EQ(again.records[i].record.x, script.records[i].record.x);
    EXPECT_EQ(again.records[i].record.y, script.records[i].record.y);
    EXPECT_EQ(again.records[i].record.buttons, script.records[i].record.buttons);
    EXPECT_EQ(again.records[i].record.key, script.records[i].record.key);
    EXPECT_EQ(again.records[i].record.width, script.records[i].record.width);
    EXPECT_EQ(again.records[i].record.height, script.records[i].record.height);
  }
}

// A recording names the program and the console in its header, and holds the passes through its
// last mark. A last line without its end is one that the program's end cut short: a recording
// drops it, any other script reads it as it always did.
TEST(ReplayScriptTest, ARecordingHoldsThePassesThroughItsLastMark) {
  // The passes are the last mark plus one, so "@ 2" gives 3, and no mark gives 0 even with a
  // record present. An unfinished "@ 1" after "@ 0" is dropped and leaves 1, while an unfinished
  // header is still taken. The highest mark, 9223372036854775806, gives exactly INT64_MAX.
  const struct {
    std::string text;
    ConsoleSize console;
    int64_t passes;
    size_t records;
  } cases[] = {
      {"recording 0.1.0 120 30\n@ 0\n@ 1\nmouse 1 2 1\nkey x\n@ 2\n", {120, 30}, 3, 2},
      {"# made by hand\n\nrecording 2.0-rc1 80 24\r\n@ 0\r\n", {80, 24}, 1, 0},
      {"recording 0.1.0 100 60\n", {100, 60}, 0, 0},
      {"recording 0.1.0 100 60", {100, 60}, 0, 0},
      {"recording 0.1.0 100 60\nmouse 3 4 1\n", {100, 60}, 0, 1},
      {"recording 0.1.0 100 60\n@ 0\n@ 1", {100, 60}, 1, 0},
      {"recording 0.1.0 100 60\n@ 0\nmouse 3 4 1\n@ 1\nmou", {100, 60}, 2, 1},
      {"recording 0.1.0 100 60\n@ 0\nkey Shift+", {100, 60}, 1, 0},
      {"recording 0.1.0 65535 1\n@ 9223372036854775806\n", {65535, 1}, INT64_MAX, 0},
      {"recording " + std::string(32, 'v') + " 100 60\n", {100, 60}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ReplayScript script;
    std::string error;
    ASSERT_TRUE(Parse(c.text, script, error)) << error;
    // Has to stop the case when it fails, because reading through an empty optional is undefined.
    ASSERT_TRUE(script.recording.has_value());
    EXPECT_EQ(script.recording->console.width, c.console.width);
    EXPECT_EQ(script.recording->console.height, c.console.height);
    EXPECT_EQ(script.recording->passes, c.passes);
    EXPECT_EQ(script.records.size(), c.records);
  }
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(Parse("recording 2.0-rc1 80 24\n", script, error)) << error;
  EXPECT_EQ(script.recording->version, "2.0-rc1");
  // Parses into the script that still holds the header of the parse above, so a reader that merely
  // added to its argument would be caught here.
  ASSERT_TRUE(Parse("@ 0\nmouse 3 4 1", script, error)) << error;
  EXPECT_FALSE(script.recording.has_value()) << "the reader starts afresh";
  EXPECT_EQ(script.records.size(), 1u) << "a script that is no recording keeps its last line";
}

TEST(ReplayScriptTest, ARecordingsHeaderComesFirstAndWhole) {
  const std::string header =
      "line 2: expected \"recording VERSION W H\" with a VERSION of at most 32 characters and W "
      "and H whole numbers from 1 to 65535";
  const std::string first =
      "line 2: expected \"recording\" only once, as the first line "
      "(blank lines and comments aside)";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"\nrecording 0.1.0 100\n", header},
      {"\nrecording 0.1.0 100 60 1\n", header},
      {"\nrecording 0.1.0 0 60\n", header},
      {"\nrecording 0.1.0 100 65536\n", header},
      {"\nrecording 0.1.0 100x60\n", header},
      {"\nrecording\n", header},
      {"\nrecording " + std::string(33, 'v') + " 100 60\n", header},
      {"@ 0\nrecording 0.1.0 100 60\n", first},
      {"key x\nrecording 0.1.0 100 60\n", first},
      {"recording 0.1.0 100 60\nrecording 0.1.0 100 60\n", first},
      {"recording 0.1.0 100 60\n@ 9223372036854775807\n",
       "line 2: expected \"@ N\" with N a non-negative integer below 9223372036854775807"},
      // Only the last line may lack its end.
      {"recording 0.1.0 100 60\nmous\n@ 1\n",
       "line 2: expected \"@ N\", \"mouse X Y B\", \"key\" or \"resize W H\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ReplayScript script;
    std::string error;
    EXPECT_FALSE(Parse(c.text, script, error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(script.records.empty());
    // Also holds where a good header came first and a later line failed: the header already read
    // is not left in the script.
    EXPECT_FALSE(script.recording.has_value());
  }
}

// A recording written out again keeps its header and its length, which its last mark gives.
TEST(ReplayScriptTest, AWrittenRecordingReadsBackTheSame) {
  // Marks with nothing under them are left out on writing, except the last, which carries the
  // length: of "@ 0", "key x", "@ 1", "@ 2" the "@ 1" goes and "@ 2" stays, still 3 passes. With
  // no passes at all, a record is written without "@ 0", since that mark would turn 0 passes into
  // 1.
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"recording 0.1.0 120 30\n@ 0\n@ 1\nmouse 1 2 1\nkey x\n@ 2\n@ 3\nresize 80 24\n",
       "recording 0.1.0 120 30\n@ 1\nmouse 1 2 1\nkey x\n@ 3\nresize 80 24\n"},
      {"recording 0.1.0 120 30\n@ 0\nkey x\n@ 1\n@ 2\n",
       "recording 0.1.0 120 30\n@ 0\nkey x\n@ 2\n"},
      {"recording 0.1.0 100 60\nkey q\n", "recording 0.1.0 100 60\nkey q\n"},
      {"recording 0.1.0 100 60\n", "recording 0.1.0 100 60\n"},
      {"recording 0.1.0 100 60\n@ 0\n", "recording 0.1.0 100 60\n@ 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ReplayScript script;
    std::string error;
    ASSERT_TRUE(Parse(c.text, script, error)) << error;
    std::ostringstream out;
    WriteReplayScript(out, script);
    EXPECT_EQ(out.str(), c.written);
    ReplayScript again;
    ASSERT_TRUE(Parse(out.str(), again, error)) << error;
    EXPECT_EQ(again.recording->passes, script.recording->passes);
    EXPECT_EQ(again.records.size(), script.records.size());
  }
}

// The limit counts a line without its end, LF or CR LF; any other CR is part of the line.
TEST(ReplayScriptTest, TakesALineOfTheLongestLengthWhateverItsEnd) {
  // One '#' and 4095 letters make 4096 bytes, the limit; below, "key" and 4093 spaces make the
  // same length but yield a record.
  const std::string comment = "#" + std::string(4095, 'x');
  const std::string padded = "key" + std::string(4093, ' ');
  struct Case {
    const char* shown;
    std::string text;
    std::size_t records;  // or kRefused
  };
  constexpr std::size_t kRefused = SIZE_MAX;
  // Two lines in a row show that the second starts where it should after a line of full length,
  // and that a last line needs no end. In "\r\r\n" one CR belongs to the end and the other counts,
  // which makes 4097; a CR with no LF after it counts as well.
  const Case cases[] = {
      {"longest comments, LF", comment + "\n" + comment, 0},
      {"longest keys, LF", padded + "\n" + padded, 2},
      {"longest comments, CR LF", comment + "\r\n" + comment + "\r\n", 0},
      {"longest keys, CR LF", padded + "\r\n" + padded + "\r\n", 2},
      {"one byte over, LF", comment + "x\n", kRefused},
      {"one byte over, CR LF", comment + "x\r\n", kRefused},
      {"a CR before CR LF", comment + "\r\r\n", kRefused},
      {"a CR at the end", comment + "\r", kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ReplayScript script;
    std::string error;
    const bool taken = Parse(c.text, script, error);
    EXPECT_EQ(taken, c.records != kRefused) << error;
    if (taken) {
      EXPECT_EQ(script.records.size(), c.records);
    } else {
      EXPECT_EQ(error, "line 1: expected a line of at most 4096 bytes");
    }
  }
}

// A read that fails is an error naming the line it was reading and why, however much was read
// before: never the script's end.
TEST(ReplayScriptTest, AFailedReadIsAnError) {
  struct Case {
    std::string served;
    std::exception_ptr failure;
    const char* error;
  };
  // what() of this exception would begin with "read: ", which the expected messages lack, so the
  // reason has to come from the error code's own message. The bad_alloc case has no code and shows
  // its what().
  const std::exception_ptr io =
      std::make_exception_ptr(std::system_error(EIO, std::generic_category(), "read"));
  const Case cases[] = {
      {"", io, "cannot read line 1: Input/output error"},
      {"@ 1\nmouse 1 2 1\n", io, "cannot read line 3: Input/output error"},
      {"@ 1\nmouse 1 2 1\nmou", io, "cannot read line 3: Input/output error"},
      {"key\n", std::make_exception_ptr(std::bad_alloc()), "cannot read line 2: std::bad_alloc"},
  };
  for (const Case& c : cases) {
    // Declared before the stream, which holds a pointer to it without owning it, so that it
    // outlives the stream.
    FailingBuffer buffer(c.served, c.failure);
    std::istream in(&buffer);
    ReplayScript script;
    std::string error;
    EXPECT_FALSE(ParseReplayScript(in, script, error)) << c.served;
    EXPECT_EQ(error, c.error) << c.served;
    EXPECT_TRUE(script.records.empty()) << c.served;
    EXPECT_TRUE(in.bad()) << c.served;
  }
}

// A line with no end stops the reader within a bounded read, whatever its byte.
TEST(ReplayScriptTest, AnEndlessLineEndsInAnError) {
  struct Case {
    char byte;
    const char* error;
  };
  // A stream of NULs breaks both the NUL rule and the length rule, and the NUL message wins.
  // Spaces are counted like any other byte, so leading blanks cannot be skipped without limit.
  const Case cases[] = {
      {'\0', "line 1: expected a line without NUL bytes"},
      {'a', "line 1: expected a line of at most 4096 bytes"},
      {' ', "line 1: expected a line of at most 4096 bytes"},
  };
  for (const Case& c : cases) {
    EndlessBuffer buffer(c.byte);
    std::istream in(&buffer);
    ReplayScript script;
    std::string error;
    EXPECT_FALSE(ParseReplayScript(in, script, error)) << int{c.byte};
    EXPECT_EQ(error, c.error) << int{c.byte};
    // That is one block of the buffer: the reader must give up before it asks for a second refill,
    // which the 4096-byte limit leaves ample room for.
    EXPECT_LE(buffer.served, std::size_t{1} << 16) << int{c.byte};
  }
}

TEST(ReplayScriptTest, LineNumbersGoPastTwoToThe31) {
  const int64_t first = std::numeric_limits<int32_t>::max();
  std::istringstream in("key\n\nkey now\n");
  ReplayScript script;
  std::string error;
  EXPECT_FALSE(ParseReplayScript(in, first, script, error));
  EXPECT_EQ(error,
            "line 2147483649: expected \"key\" or \"key NAME\" with NAME a key's name "
            "(docs/REPLAY.md lists them)");
}

}  // namespace termflag
