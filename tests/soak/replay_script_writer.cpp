/*
 * Writes one line per record in script order, with an "@" line whenever the pass changes.
 */
#include "replay_script_writer.h"

void WriteReplayScript(std::ostream& out, const ReplayScript& script) {
  bool first = true;
  int64_t pass = 0;
  for (const ScriptedRecord& scripted : script.records) {
    // Without `first`, records at pass 0 would match the initial `pass` and get no "@ 0".
    if (first || scripted.pass != pass) {
      out << "@ " << scripted.pass << '\n';
      first = false;
      pass = scripted.pass;
    }
    const ConsoleInputRecord& record = scripted.record;
    if (record.eventType == kMouseEventType) {
      out << "mouse " << record.mouseX << ' ' << record.mouseY << ' ' << record.buttonState << '\n';
    } else {
      out << "key\n";
    }
  }
}
