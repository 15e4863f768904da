/*
 * Composes the lines of a replay script, each in a fixed buffer returned by value. The three line
 * functions append to a LineText, and Finish adds the line end before it takes the length.
 */
#include "script/script_line.h"

#include "base/fixed_text.h"
#include "console/key_names.h"

namespace termflag {

namespace {

// Composes a line into its room; Finish ends it.
class LineText {
 public:
  LineText() : text(line.text, sizeof line.text) {}

  FixedText& Text() { return text; }

  ScriptLine Finish() {
    text.Append("\n");
    line.length = text.Length();
    return line;
  }

 private:
  // Must stay declared before text, whose constructor is given this buffer.
  ScriptLine line{};
  FixedText text;
};

}  // namespace

ScriptLine PassLine(int64_t pass) {
  LineText line;
  line.Text().Append(kPassWord).Append(" ").AppendDecimal(pass);
  return line.Finish();
}

ScriptLine RecordLine(const ConsoleEvent& record) {
  LineText line;
  FixedText& text = line.Text();
  if (record.kind == ConsoleEvent::Kind::kMouse) {
    text.Append(kMouseWord).Append(" ").AppendDecimal(record.x).Append(" ");
    text.AppendDecimal(record.y).Append(" ").AppendDecimal(record.buttons);
  } else if (record.kind == ConsoleEvent::Kind::kResize) {
    text.Append(kResizeWord).Append(" ").AppendDecimal(record.width).Append(" ");
    text.AppendDecimal(record.height);
  } else {
    // A record of some other kind is named as a default Key; an empty name drops the space too.
    const KeyNameText name =
        NameOfKey(record.kind == ConsoleEvent::Kind::kKey ? record.key : Key{});
    text.Append(kKeyWord).Append(name.text[0] != '\0' ? " " : "").Append(name.text);
  }
  return line.Finish();
}

ScriptLine RecordingLine(const char* version, ConsoleSize console) {
  // Bounding the version keeps the header within ScriptLine: "recording " 10, version 32, two
  // sizes of at most 11 each with a space before, line end and NUL make 68 of 80.
  char shortVersion[kMaxRecordedVersion + 1];
  FixedText(shortVersion, sizeof shortVersion).Append(version);
  LineText line;
  line.Text().Append(kRecordingWord).Append(" ").Append(shortVersion).Append(" ");
  line.Text().AppendDecimal(console.width).Append(" ").AppendDecimal(console.height);
  return line.Finish();
}

}  // namespace termflag
