/*
 * Checks that terminal input bytes decode to the right key and mouse records, however the bytes
 * are cut up on arrival. One table of byte strings and expected records drives the main tests:
 * each case is decoded whole, byte by byte and at random cuts, and then most cases are joined into
 * one stream. Feed hands over bytes, and EndOfWaitingInput marks the end of a pass, which is what
 * settles whether an ESC was a key of its own. Further tests cover that boundary, random streams
 * and a sequence that runs on for megabytes.
 */
#include "console/ansi/terminal_input_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/key_names.h"

namespace termflag {

// Coordinates are 0-based here, one less than on the wire. The button bits are 1 for left, 2 for
// right and 4 for middle, and they give all buttons held after the event, not the one that
// changed.
static ConsoleEvent Mouse(int16_t x, int16_t y, uint32_t buttons) {
  return MouseEvent(x, y, buttons);
}

// Also used for control characters that have no named key, such as 0x03; Tab, Enter, Backspace and
// Esc are expected through Named instead.
static ConsoleEvent Char(char character) {
  return KeyEvent(character);
}

static ConsoleEvent Named(NamedKey key, bool shift = false) {
  return KeyEvent(key, shift);
}

// A key the program does not know: a sequence it cannot read, or one of a key it has no name for.
static ConsoleEvent Unknown() {
  // All such keys compare equal, so a case can tell how many of them came and where, but not which
  // bytes made them.
  return KeyEvent(Key{});
}

// Every field counts for both kinds of event, so a key record with leftover coordinates or buttons
// would not match one built by KeyEvent. It stands in this namespace so that comparing vectors of
// events finds it.
static bool operator==(const ConsoleEvent& a, const ConsoleEvent& b) {
  return a.kind == b.kind && a.key == b.key && a.x == b.x && a.y == b.y && a.buttons == b.buttons;
}

// Lets a failed comparison print records by key name or by coordinates and buttons rather than as
// raw bytes.
static std::ostream& operator<<(std::ostream& out, const ConsoleEvent& e) {
  if (e.kind != ConsoleEvent::Kind::kMouse) {
    return out << "key(" << NameOfKey(e.key).text << ")";
  }
  return out << "mouse(" << e.x << ", " << e.y << ", " << e.buttons << ")";
}

// An X10 report: every byte offset by 32, coordinates 1-based.
static std::string X10(int32_t button, int32_t column, int32_t row) {
  // X10(0, 11, 21) ends in the bytes 32, 43 and 53. Column or row 223 is the furthest that fits,
  // as 32 + 223 = 255; a larger one would wrap round in the cast.
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

struct DecoderCase {
  const char* name;
  // A std::string rather than a char pointer, because a case may hold a NUL; such a case must give
  // its length, or the literal would end there.
  std::string bytes;
  // Everything the bytes must give, in order, starting from a new decoder with no button held.
  std::vector<ConsoleEvent> records;
};

// Each case's bytes arrive in one pass: the device calls EndOfWaitingInput after them.
static const std::vector<DecoderCase>& Cases() {
  using K = NamedKey;
  // In key sequences the modifier parameter is 1 plus a bit mask: 2 is Shift alone, while 5 is 1 +
  // 4, Ctrl, and gives a key without a name. In mouse reports the button code carries flags: 32
  // marks motion, 64 the wheel, and 4, 8 and 16 the modifier keys. So 20 is 16 + 4 with button 0,
  // and its release lets go of the left button.
  static const std::vector<DecoderCase> cases = {
      {"printable characters, space among them",
       "aQ ?hlwasd~",
       {Char('a'), Char('Q'), Char(' '), Char('?'), Char('h'), Char('l'), Char('w'), Char('a'),
        Char('s'), Char('d'), Char('~')}},
      {"control characters without a name of their own",
       "\x0c\x03\n",
       {Char('\x0c'), Char('\x03'), Char('\n')}},
      {"Tab, Enter and Backspace (DEL or BS) by name",
       "\t\r\x7f\x08",
       {Named(K::kTab), Named(K::kEnter), Named(K::kBackspace), Named(K::kBackspace)}},
      {"NUL and each byte of a character beyond ASCII are keys without a name",
       std::string("\0\xc3\xa9", 3),
       {Unknown(), Unknown(), Unknown()}},
      {"a lone ESC at the end of the pass is Esc", "\x1b", {Named(K::kEscape)}},
      {"ESC ESC is Esc, then the second ESC starts over",
       "\x1b\x1b[A\x1b\x1b",
       {Named(K::kEscape), Named(K::kUp), Named(K::kEscape), Named(K::kEscape)}},
      {"Alt with a key is a key without a name", "\x1bx\x1b\x01", {Unknown(), Unknown()}},
      {"arrows after CSI",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {Named(K::kUp), Named(K::kDown), Named(K::kRight), Named(K::kLeft)}},
      {"arrows after SS3 (application cursor keys)",
       "\x1bOA\x1bOB\x1bOC\x1bOD",
       {Named(K::kUp), Named(K::kDown), Named(K::kRight), Named(K::kLeft)}},
      {"Shift with the arrows: xterm, its older forms, rxvt",
       "\x1b[1;2A\x1b[1;2B\x1b[1;2C\x1b[1;2D\x1b[2A\x1bO2B\x1b[c\x1b[d",
       {Named(K::kUp, true), Named(K::kDown, true), Named(K::kRight, true), Named(K::kLeft, true),
        Named(K::kUp, true), Named(K::kDown, true), Named(K::kRight, true), Named(K::kLeft, true)}},
      {"an explicit plain modifier, or an empty one",
       "\x1b[1;1A\x1b[1A\x1b[;D\x1b[0;0C",
       {Named(K::kUp), Named(K::kUp), Named(K::kLeft), Named(K::kRight)}},
      {"Alt, Ctrl or Meta, with Shift or without, make a key without a name, as rxvt's Ctrl+Up "
       "does",
       "\x1b[1;3A\x1b[1;5B\x1b[1;6C\x1b[1;9D\x1b[5A\x1b[3;5~\x1bOa\x1b[1;17H",
       {Unknown(), Unknown(), Unknown(), Unknown(), Unknown(), Unknown(), Unknown(), Unknown()}},
      {"Shift+Tab", "\x1b[Z\x1b[1;2Z", {Named(K::kTab, true), Named(K::kTab, true)}},
      {"Home and End, four ways each",
       "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {Named(K::kHome), Named(K::kEnd), Named(K::kHome), Named(K::kEnd), Named(K::kHome),
        Named(K::kEnd), Named(K::kHome), Named(K::kEnd)}},
      {"Shift with Home and End: xterm, VT220 with a modifier, rxvt",
       "\x1b[1;2H\x1b[1;2F\x1b[1;2~\x1b[4;2~\x1b[7$\x1b[8$",
       {Named(K::kHome, true), Named(K::kEnd, true), Named(K::kHome, true), Named(K::kEnd, true),
        Named(K::kHome, true), Named(K::kEnd, true)}},
      {"Insert, Delete, Page Up and Page Down",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[3;2~",
       {Named(K::kInsert), Named(K::kDelete), Named(K::kPageUp), Named(K::kPageDown),
        Named(K::kDelete, true)}},
      {"F1 after SS3, as VT220 and Linux console numbers, with Shift",
       "\x1bOP\x1b[11~\x1b[[A\x1b[1;2P\x1bO2P\x1b[11;2~",
       {Named(K::kF1), Named(K::kF1), Named(K::kF1), Named(K::kF1, true), Named(K::kF1, true),
        Named(K::kF1, true)}},
      {"F2 to F4 after SS3 and CSI",
       "\x1bOQ\x1bOR\x1bOS\x1b[Q\x1b[12~\x1b[14~",
       {Named(K::kF2), Named(K::kF3), Named(K::kF4), Named(K::kF2), Named(K::kF2), Named(K::kF4)}},
      {"F5 to F12, and the Linux console's F2 to F5",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~\x1b[[B\x1b[[E",
       {Named(K::kF5), Named(K::kF6), Named(K::kF7), Named(K::kF8), Named(K::kF9), Named(K::kF10),
        Named(K::kF11), Named(K::kF12), Named(K::kF2), Named(K::kF5)}},
      {"sequences of no key the program knows take their bytes and no more",
       "\x1b[E\x1b[99~\x1b[16~\x1b[~\x1bOx\x1b[[Z\x1b[2;2A\x1b[1;2;3A\x1b[?1A\x1b[1:2A\x1b[ A"
       "\x1b[?1$y\x1b[2;2$q",
       {Unknown(), Unknown(), Unknown(), Unknown(), Unknown(), Unknown(), Unknown(), Unknown(),
        Unknown(), Unknown(), Unknown(), Unknown(), Unknown(), Char('q')}},
      {"a key sequence cut by a control byte, ESC or a byte above 0x7F",
       "\x1b[1;2\x01\x1bO\x1b[A\x1b[[\x7f\x1bO2\xff",
       {Unknown(), Char('\x01'), Unknown(), Named(K::kUp), Unknown(), Named(K::kBackspace),
        Unknown(), Unknown()}},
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
      {"a truncated report is a key without a name when the next one starts",
       "\x1b[<0;11" + std::string("\x1b[<0;2;2M"),
       {Unknown(), Mouse(1, 1, 1)}},
      {"too many, too few or other SGR parameters make a key without a name",
       "\x1b[<0;1;1;1M\x1b[<0;1M\x1b[<0;1:2;1M\x1b[<0;1;1X\x1b[<256;1;1M",
       {Unknown(), Unknown(), Unknown(), Unknown(), Unknown()}},
      {"a control byte inside CSI ends it", "\x1b[1\x01", {Unknown(), Char('\x01')}},
      {"a byte above 0x7F inside CSI ends it", "\x1b[\xff", {Unknown(), Unknown()}},
      {"an X10 report cut by a control byte", "\x1b[M\x20\x01", {Unknown(), Char('\x01')}},
      {"an X10 report cut by the next report",
       "\x1b[M\x20" + std::string("\x1b[<0;1;1M"),
       {Unknown(), Mouse(0, 0, 1)}},
      {"SS3 cut by ESC", "\x1bO\x1b[<0;1;1M", {Unknown(), Mouse(0, 0, 1)}},
  };
  return cases;
}

// How the bytes are fed: at each split either another read of the same pass, or, with passes,
// the end of one pass and the start of the next. A pass never ends right after an ESC, which
// would be the Esc key then; that case has tests of its own.
enum class Splits { kReads, kPasses };

// The split offsets must rise and lie between 1 and the size: the byte before each split is read,
// and the piece lengths are unsigned differences. A new decoder for each call keeps held buttons
// and half-read sequences from leaking into the next. Events are gathered over all pieces and
// copied out at the end, before the decoder goes away.
static std::vector<ConsoleEvent> Decode(const std::string& bytes, const std::vector<size_t>& at,
                                        Splits splits = Splits::kReads) {
  TerminalInputDecoder decoder;
  size_t start = 0;
  for (size_t split : at) {
    decoder.Feed(bytes.data() + start, split - start);
    // Ending the pass after an ESC would change the expected records, so here the pieces on both
    // sides of such a split stay in one pass.
    if (splits == Splits::kPasses && bytes[split - 1] != '\x1b') {
      decoder.EndOfWaitingInput();
    }
    start = split;
  }
  // The rest after the last split, or all the bytes when there are no splits. The pass is then
  // ended whatever the last byte is, so a final ESC still becomes the Esc key.
  decoder.Feed(bytes.data() + start, bytes.size() - start);
  decoder.EndOfWaitingInput();
  return std::vector<ConsoleEvent>(decoder.Events().begin(), decoder.Events().end());
}

// Offsets 1 to size - 1, which cuts the bytes into single ones: size 4 gives 1, 2, 3. Sizes 0 and
// 1 give no split.
static std::vector<size_t> EveryByte(size_t size) {
  std::vector<size_t> splits;
  for (size_t i = 1; i < size; ++i) {
    splits.push_back(i);
  }
  return splits;
}

// Takes each inner offset with a chance of about one in three. The generator is passed by
// reference, so that repeated calls give different splits.
static std::vector<size_t> RandomSplits(size_t size, std::mt19937& random) {
  std::vector<size_t> splits;
  for (size_t i = 1; i < size; ++i) {
    if (random() % 3 == 0) {
      splits.push_back(i);
    }
  }
  return splits;
}

// The undivided run checks the records themselves; the split runs then show that state carried
// between calls to Feed is complete, since a cut may fall inside an introducer, a number or an X10
// coordinate. Passes must give the same as reads because only an ESC at the end of a pass is
// settled by it, and Decode avoids that split. The fixed seed makes a failure repeatable.
TEST(TerminalInputDecoder, DecodesEachCaseTheSameHoweverItIsSplit) {
  std::mt19937 random(7);
  for (const DecoderCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.bytes, {}), c.records);
    for (Splits splits : {Splits::kReads, Splits::kPasses}) {
      const char* how = splits == Splits::kReads ? "reads" : "passes";
      EXPECT_EQ(Decode(c.bytes, EveryByte(c.bytes.size()), splits), c.records)
          << "one byte at a time, in " << how;
      for (int32_t round = 0; round < 5; ++round) {
        EXPECT_EQ(Decode(c.bytes, RandomSplits(c.bytes.size(), random), splits), c.records)
            << "in " << how;
      }
    }
  }
}

// Joining the cases shows that each sequence takes exactly its own bytes: one too many or too few
// would spoil the records of what follows. Unlike the test above, the decoder lives on from case
// to case, so a button left held would show in later mouse records.
TEST(TerminalInputDecoder, AllCasesInOneStreamGiveAllTheirRecords) {
  std::string stream;
  std::vector<ConsoleEvent> expected;
  for (const DecoderCase& c : Cases()) {
    if (c.bytes.back() == '\x1b') {
      continue;  // the next case's first byte would follow its ESC in the same pass
    }
    // Each case starts with no button held.
    stream += c.bytes + "\x1b[<0;1;1m";
    expected.insert(expected.end(), c.records.begin(), c.records.end());
    // The release added after each case, at 1;1 on the wire. It expects no button at all, which
    // holds because the cases leave at most the left one held; a new case that ends with right or
    // middle down would need its own release.
    expected.push_back(Mouse(0, 0, 0));
  }
  EXPECT_EQ(Decode(stream, {}), expected);
  EXPECT_EQ(Decode(stream, EveryByte(stream.size())), expected);
  EXPECT_EQ(Decode(stream, EveryByte(stream.size()), Splits::kPasses), expected);
}

// The one place where the pass matters: an ESC with nothing after it in its pass is the Esc key,
// and what the next pass brings starts afresh; ESC with more bytes in the same pass is a sequence.
TEST(TerminalInputDecoder, AnEscLastInItsPassIsTheEscKey) {
  using K = NamedKey;
  // The passes are kept apart rather than given as split offsets, because here the end of a pass
  // right after an ESC is the point. The empty pass in the fourth case checks that a second end
  // does not report the same Esc again.
  const struct {
    std::vector<std::string> passes;
    std::vector<ConsoleEvent> records;
  } cases[] = {
      {{"\x1b", "[A"}, {Named(K::kEscape), Char('['), Char('A')}},
      {{"\x1b", "\x1b[A"}, {Named(K::kEscape), Named(K::kUp)}},
      {{"\x1b[", "A"}, {Named(K::kUp)}},
      {{"q\x1b", "", "q"}, {Char('q'), Named(K::kEscape), Char('q')}},
      {{"\x1b[<0;5;5M\x1b", "\x1b"}, {Mouse(4, 4, 1), Named(K::kEscape), Named(K::kEscape)}},
  };
  for (const auto& c : cases) {
    TerminalInputDecoder decoder;
    std::vector<ConsoleEvent> records;
    for (const std::string& pass : c.passes) {
      decoder.Feed(pass.data(), pass.size());
      decoder.EndOfWaitingInput();
      // Records are collected after every pass into one list, so TakeEvents must add to it and
      // must not hand over an earlier record again.
      decoder.TakeEvents(records);
    }
    EXPECT_EQ(records, c.records) << testing::PrintToString(c.passes);
  }
}

// A device that stops reading with bytes still waiting does not end the pass: an ESC at the end of
// what it read then waits for the rest.
TEST(TerminalInputDecoder, AnEscBeforeBytesStillWaitingStartsASequence) {
  TerminalInputDecoder decoder;
  decoder.Feed("\x1b", 1);
  // Until the pass ends, the ESC may still begin a sequence, so nothing may be reported yet.
  EXPECT_TRUE(decoder.Events().empty());
  // Joined to the held ESC this is ESC [1;2D: D is the left arrow, and modifier 2 is Shift.
  decoder.Feed("[1;2D", 5);
  decoder.EndOfWaitingInput();
  ASSERT_EQ(decoder.Events().size(), 1u);
  EXPECT_EQ(decoder.Events().front(), Named(NamedKey::kLeft, true));
}

// Byte streams made mostly of the pieces of reports and key sequences: whatever the split into
// reads or passes, the same records, never more records than bytes.
TEST(TerminalInputDecoder, RandomStreamsDoNotDependOnTheSplit) {
  // No records are written down here: the undivided decoding serves as the reference, so the test
  // proves agreement between splits, not that the records are right. The table of cases does that.
  std::mt19937 random(11);
  const char alphabet[] = {'\x1b', '[', '<', 'M',    'm',    ';',    '0', '1', '2', '3', '9', 'O',
                           'A',    'Z', 'P', '\x01', '\x7f', '\xff', ' ', '?', ':', '~', '$', '#'};
  for (int32_t round = 0; round < 300; ++round) {
    std::string bytes;
    // Lengths run from 0 to 199, so an empty stream is possible too and must decode to nothing in
    // every way of feeding.
    const size_t length = random() % 200;
    for (size_t i = 0; i < length; ++i) {
      bytes.push_back(alphabet[random() % sizeof alphabet]);
    }
    const std::vector<ConsoleEvent> whole = Decode(bytes, {});
    // Holds because each record uses up at least one byte of its own, even when a malformed
    // sequence is cut short and the byte that cut it gives a record as well.
    EXPECT_LE(whole.size(), bytes.size());
    EXPECT_EQ(Decode(bytes, EveryByte(bytes.size())), whole) << testing::PrintToString(bytes);
    EXPECT_EQ(Decode(bytes, EveryByte(bytes.size()), Splits::kPasses), whole)
        << testing::PrintToString(bytes);
    EXPECT_EQ(Decode(bytes, RandomSplits(bytes.size(), random)), whole);
    EXPECT_EQ(Decode(bytes, RandomSplits(bytes.size(), random), Splits::kPasses), whole);
  }
}

// Eight feeds of 1,048,576 digits make one parameter of over eight million digits. The decoder
// must neither report anything along the way nor lose track of being inside the sequence.
TEST(TerminalInputDecoder, EndlessMalformedSequenceHoldsNoRecordsUntilItEnds) {
  TerminalInputDecoder decoder;
  decoder.Feed("\x1b[<", 3);
  const std::string digits(1 << 20, '7');
  for (int32_t i = 0; i < 8; ++i) {
    decoder.Feed(digits.data(), digits.size());
  }
  EXPECT_TRUE(decoder.Events().empty());
  // The two coordinates and the final M complete a well-formed mouse report, so only the button
  // code can make it unknown. A number that wrapped round while growing could land on a valid code
  // and pass for a real button.
  decoder.Feed(";5;5M", 5);
  ASSERT_EQ(decoder.Events().size(), 1u);
  EXPECT_EQ(decoder.Events().front(), Unknown()) << "no button code is that large";
  // A rejected report must leave the held buttons alone, or later motion reports would carry a
  // button nobody pressed.
  EXPECT_EQ(decoder.buttonState, 0u);
}

}  // namespace termflag
