// The terminal input decoder on arbitrary bytes: it must not crash, loop or grow beyond the input,
// its records must be well formed, and they must be the same however the stream is split into
// reads, and into passes wherever a pass does not end right after an ESC (where it would make the
// Esc key). The whole input is the stream; its last bytes also choose where a fourth reading cuts
// it, and which of its cuts end a pass.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/ansi/terminal_input_decoder.h"
#include "console/key_names.h"

namespace termflag {

namespace {

constexpr size_t kMaxCuts = 32;
constexpr uint32_t kAllButtons = kLeftButton | kRightButton | kMiddleButton;
// After the stream, so that a sequence it leaves open is completed or abandoned: the decoders
// then differ here too if their states differ.
constexpr char kProbe[] = "\x1b[<0;5;7M\x1b[<0;5;7mq";

void Fail(const char* what, size_t index) {
  std::fprintf(stderr, "terminal input decoder: %s (record %zu)\n", what, index);
  std::abort();
}

bool Same(const ConsoleEvent& a, const ConsoleEvent& b) {
  return a.kind == b.kind && a.key == b.key && a.x == b.x && a.y == b.y && a.buttons == b.buttons;
}

// A key that its name gives back: one of the keys a device may hand over.
bool KnownForm(const Key& key) {
  Key named;
  return key == Key{} || (ParseKeyName(NameOfKey(key).text, named) && named == key);
}

void CheckWellFormed(const TerminalInputDecoder& decoder, size_t bytes) {
  if (decoder.Events().size() > bytes) {
    Fail("more records than bytes", decoder.Events().size());
  }
  for (size_t i = 0; i < decoder.Events().size(); ++i) {
    const ConsoleEvent& event = decoder.Events()[i];
    if (event.kind == ConsoleEvent::Kind::kMouse) {
      if (event.x < 0 || event.y < 0 || (event.buttons & ~kAllButtons) != 0 || event.key != Key{}) {
        Fail("a mouse event out of range", i);
      }
    } else if (event.kind != ConsoleEvent::Kind::kKey || event.x != 0 || event.y != 0 ||
               event.buttons != 0 || !KnownForm(event.key)) {
      Fail("an event that is neither a mouse event nor a plain key", i);
    }
  }
}

// Feeds bytes [from, to), then ends the pass if asked and if that does not leave an ESC last.
void Feed(TerminalInputDecoder& decoder, const char* bytes, size_t from, size_t to, bool endPass) {
  decoder.Feed(bytes + from, to - from);
  if (endPass && (to == 0 || bytes[to - 1] != '\x1b')) {
    decoder.EndOfWaitingInput();
  }
}

void CheckSame(const TerminalInputDecoder& a, const TerminalInputDecoder& b, const char* split) {
  if (a.Events().size() != b.Events().size()) {
    Fail(split, a.Events().size());
  }
  for (size_t i = 0; i < a.Events().size(); ++i) {
    if (!Same(a.Events()[i], b.Events()[i])) {
      Fail(split, i);
    }
  }
  if (a.buttonState != b.buttonState) {
    Fail(split, a.Events().size());
  }
}

}  // namespace

}  // namespace termflag

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace termflag;
  const char* bytes = reinterpret_cast<const char*>(data);

  TerminalInputDecoder whole;
  whole.Feed(bytes, size);
  whole.EndOfWaitingInput();
  CheckWellFormed(whole, size);

  TerminalInputDecoder byteByByte;
  TerminalInputDecoder passByPass;
  for (size_t i = 0; i < size; ++i) {
    Feed(byteByByte, bytes, i, i + 1, false);
    Feed(passByPass, bytes, i, i + 1, true);
  }
  byteByByte.EndOfWaitingInput();
  passByPass.EndOfWaitingInput();
  CheckSame(whole, byteByByte, "fed byte by byte, the records differ");
  CheckSame(whole, passByPass, "fed a byte a pass, the records differ");

  FuzzedDataProvider provider(data, size);
  TerminalInputDecoder cut;
  size_t at = 0;
  const size_t cuts = provider.ConsumeIntegralInRange<size_t>(0, kMaxCuts);
  for (size_t i = 0; i < cuts && at < size; ++i) {
    const size_t length = provider.ConsumeIntegralInRange<size_t>(0, size - at);
    Feed(cut, bytes, at, at + length, provider.ConsumeBool());
    at += length;
  }
  cut.Feed(bytes + at, size - at);
  cut.EndOfWaitingInput();
  CheckSame(whole, cut, "fed in pieces, the records differ");

  for (TerminalInputDecoder* decoder : {&whole, &byteByByte, &passByPass, &cut}) {
    decoder->Feed(kProbe, sizeof kProbe - 1);
    decoder->EndOfWaitingInput();
  }
  CheckSame(whole, byteByByte, "fed byte by byte, the decoder is left in another state");
  CheckSame(whole, passByPass, "fed a byte a pass, the decoder is left in another state");
  CheckSame(whole, cut, "fed in pieces, the decoder is left in another state");
  CheckWellFormed(whole, size + sizeof kProbe - 1);
  return 0;
}
