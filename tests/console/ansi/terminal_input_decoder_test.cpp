#include "console/ansi/terminal_input_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace termflag {

static ConsoleEvent Mouse(int16_t x, int16_t y, uint32_t buttons) {
  return MouseEvent(x, y, buttons);
}

// A key: a byte of its own carries that byte, an escape sequence nothing.
static ConsoleEvent Key(char key = 0) {
  return KeyEvent(key);
}

static bool operator==(const ConsoleEvent& a, const ConsoleEvent& b) {
  return a.kind == b.kind && a.key == b.key && a.x == b.x && a.y == b.y && a.buttons == b.buttons;
}

static std::ostream& operator<<(std::ostream& out, const ConsoleEvent& e) {
  if (e.kind != ConsoleEvent::Kind::kMouse) {
    return out << "key(" << static_cast<int>(static_cast<unsigned char>(e.key)) << ")";
  }
  return out << "mouse(" << e.x << ", " << e.y << ", " << e.buttons << ")";
}

// An X10 report: every byte offset by 32, coordinates 1-based.
static std::string X10(int32_t button, int32_t column, int32_t row) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

struct DecoderCase {
  const char* name;
  std::string bytes;
  std::vector<ConsoleEvent> records;
};

static const std::vector<DecoderCase>& Cases() {
  static const std::vector<DecoderCase> cases = {
      {"printable keys", "aQ", {Key('a'), Key('Q')}},
      {"a typed UTF-8 character is one key per byte", "\xc3\xa9", {Key('\xc3'), Key('\xa9')}},
      {"control bytes are keys too", "\x03\r", {Key('\x03'), Key('\r')}},
      {"SGR left press, 1-based on the wire", "\x1b[<0;11;21M", {Mouse(10, 20, 1)}},
      {"SGR left drag and release",
       "\x1b[<0;11;21M\x1b[<32;15;21M\x1b[<32;15;22M\x1b[<0;15;22m",
       {Mouse(10, 20, 1), Mouse(14, 20, 1), Mouse(14, 21, 1), Mouse(14, 21, 0)}},
      {"right and middle buttons have their own bits",
       "\x1b[<2;5;5M\x1b[<1;5;5M\x1b[<2;5;5m\x1b[<1;5;5m",
       {Mouse(4, 4, 2), Mouse(4, 4, 6), Mouse(4, 4, 4), Mouse(4, 4, 0)}},
      {"left stays held across another button",
       "\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<0;1;1m",
       {Mouse(0, 0, 1), Mouse(0, 0, 3), Mouse(0, 0, 1), Mouse(0, 0, 0)}},
      {"the wheel changes no button",
       "\x1b[<0;1;1M\x1b[<64;1;1M\x1b[<65;1;1M\x1b[<0;1;1m\x1b[<64;2;2M",
       {Mouse(0, 0, 1), Mouse(0, 0, 1), Mouse(0, 0, 1), Mouse(0, 0, 0), Mouse(1, 1, 0)}},
      {"motion keeps the buttons as they are",
       "\x1b[<35;3;3M\x1b[<0;3;3M\x1b[<35;4;3M\x1b[<32;5;3M",
       {Mouse(2, 2, 0), Mouse(2, 2, 1), Mouse(3, 2, 1), Mouse(4, 2, 1)}},
      {"Shift, Meta and Control are ignored",
       "\x1b[<4;1;1M\x1b[<24;2;1M\x1b[<20;2;1m",
       {Mouse(0, 0, 1), Mouse(1, 0, 1), Mouse(1, 0, 0)}},
      {"coordinates beyond 16 bits are clamped, 0 on the wire becomes 0",
       "\x1b[<0;99999999999;40000M\x1b[<0;0;0m",
       {Mouse(32767, 32767, 1), Mouse(0, 0, 0)}},
      {"empty SGR parameters count as 0", "\x1b[<;;M", {Mouse(0, 0, 1)}},
      {"X10 press, motion and release",
       X10(0, 11, 21) + X10(32, 12, 21) + X10(3, 12, 21),
       {Mouse(10, 20, 1), Mouse(11, 20, 1), Mouse(11, 20, 0)}},
      {"an X10 release lets go of every button",
       X10(2, 1, 1) + X10(0, 1, 1) + X10(3, 1, 1),
       {Mouse(0, 0, 2), Mouse(0, 0, 3), Mouse(0, 0, 0)}},
      {"X10 wheel and far coordinates",
       X10(0, 1, 1) + X10(64, 223, 223),
       {Mouse(0, 0, 1), Mouse(222, 222, 1)}},
      {"cursor and function keys are one key each",
       "\x1b[A\x1b[1;5C\x1bOP\x1b[15~",
       {Key(), Key(), Key(), Key()}},
      {"Alt with a key is one key", "\x1bx", {Key()}},
      {"ESC ESC is a key, then the second ESC starts over", "\x1b\x1b[A", {Key('\x1b'), Key()}},
      {"a lone ESC waits for the next byte", "\x1b", {}},
      {"a truncated report is a key when the next one starts",
       "\x1b[<0;11" + std::string("\x1b[<0;2;2M"),
       {Key(), Mouse(1, 1, 1)}},
      {"too many, too few or other SGR parameters make a key",
       "\x1b[<0;1;1;1M\x1b[<0;1M\x1b[<0;1:2;1M\x1b[<0;1;1X\x1b[<256;1;1M",
       {Key(), Key(), Key(), Key(), Key()}},
      {"a control byte inside CSI ends it", "\x1b[1\x01", {Key(), Key('\x01')}},
      {"a byte above 0x7F inside CSI ends it", "\x1b[\xff", {Key(), Key('\xff')}},
      {"an X10 report cut by a control byte", "\x1b[M\x20\x01", {Key(), Key('\x01')}},
      {"an X10 report cut by the next report",
       "\x1b[M\x20" + std::string("\x1b[<0;1;1M"),
       {Key(), Mouse(0, 0, 1)}},
      {"SS3 cut by ESC", "\x1bO\x1b[<0;1;1M", {Key(), Mouse(0, 0, 1)}},
  };
  return cases;
}

static std::vector<ConsoleEvent> Decode(const std::string& bytes,
                                        const std::vector<size_t>& splits) {
  TerminalInputDecoder decoder;
  size_t start = 0;
  for (size_t split : splits) {
    decoder.Feed(bytes.data() + start, split - start);
    start = split;
  }
  decoder.Feed(bytes.data() + start, bytes.size() - start);
  return std::vector<ConsoleEvent>(decoder.Events().begin(), decoder.Events().end());
}

static std::vector<size_t> EveryByte(size_t size) {
  std::vector<size_t> splits;
  for (size_t i = 1; i < size; ++i) {
    splits.push_back(i);
  }
  return splits;
}

static std::vector<size_t> RandomSplits(size_t size, std::mt19937& random) {
  std::vector<size_t> splits;
  for (size_t i = 1; i < size; ++i) {
    if (random() % 3 == 0) {
      splits.push_back(i);
    }
  }
  return splits;
}

TEST(TerminalInputDecoder, DecodesEachCaseTheSameHoweverItIsSplit) {
  std::mt19937 random(7);
  for (const DecoderCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes, {}), c.records);
    EXPECT_EQ(Decode(c.bytes, EveryByte(c.bytes.size())), c.records) << "one byte at a time";
    for (int32_t round = 0; round < 5; ++round) {
      EXPECT_EQ(Decode(c.bytes, RandomSplits(c.bytes.size(), random)), c.records);
    }
  }
}

TEST(TerminalInputDecoder, AllCasesInOneStreamGiveAllTheirRecords) {
  std::string stream;
  std::vector<ConsoleEvent> expected;
  for (const DecoderCase& c : Cases()) {
    if (c.bytes == "\x1b") {
      continue;  // it would swallow the next case's first byte
    }
    // Each case starts with no button held.
    stream += c.bytes + "\x1b[<0;1;1m";
    expected.insert(expected.end(), c.records.begin(), c.records.end());
    expected.push_back(Mouse(0, 0, 0));
  }
  EXPECT_EQ(Decode(stream, {}), expected);
  EXPECT_EQ(Decode(stream, EveryByte(stream.size())), expected);
}

// Byte streams made mostly of the pieces of reports: whatever the split, the same records, never
// more records than bytes.
TEST(TerminalInputDecoder, RandomStreamsDoNotDependOnTheSplit) {
  std::mt19937 random(11);
  const char alphabet[] = {'\x1b', '[', '<',    'M',    'm',    ';', '0', '1', '3', '9',
                           'O',    'A', '\x01', '\x7f', '\xff', ' ', '?', ':', '~', '#'};
  for (int32_t round = 0; round < 300; ++round) {
    std::string bytes;
    const size_t length = random() % 200;
    for (size_t i = 0; i < length; ++i) {
      bytes.push_back(alphabet[random() % sizeof alphabet]);
    }
    const std::vector<ConsoleEvent> whole = Decode(bytes, {});
    EXPECT_LE(whole.size(), bytes.size());
    EXPECT_EQ(Decode(bytes, EveryByte(bytes.size())), whole) << testing::PrintToString(bytes);
    EXPECT_EQ(Decode(bytes, RandomSplits(bytes.size(), random)), whole);
  }
}

TEST(TerminalInputDecoder, EndlessMalformedSequenceHoldsNoRecordsUntilItEnds) {
  TerminalInputDecoder decoder;
  decoder.Feed("\x1b[<", 3);
  const std::string digits(1 << 20, '7');
  for (int32_t i = 0; i < 8; ++i) {
    decoder.Feed(digits.data(), digits.size());
  }
  EXPECT_TRUE(decoder.Events().empty());
  decoder.Feed(";5;5M", 5);
  ASSERT_EQ(decoder.Events().size(), 1u);
  EXPECT_EQ(decoder.Events().front(), Key()) << "no button code is that large";
  EXPECT_EQ(decoder.buttonState, 0u);
}

}  // namespace termflag
