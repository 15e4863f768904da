#include "app/script_recorder.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/entry_routine.h"
#include "base/termflag_error.h"
#include "console/console_event.h"
#include "console/frame_pause.h"
#include "console/memory_console_device.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/written_text.h"

namespace termflag {

namespace {

// The recording's header as the recorder writes it for a console of that size.
std::string Header(int32_t width, int32_t height) {
  return "# A termflag session's input, pass by pass, as termflag --record wrote it while the "
         "session\n# ran: termflag-replay --script FILE shows its frames again.\n"
         "recording " TERMFLAG_PROJECT_VERSION " " +
         std::to_string(width) + " " + std::to_string(height) + "\n";
}

class ScriptRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(directory.path.empty()) << "no directory for the test"; }

  TemporaryDirectory directory;
  std::string path = directory.path + "/session.rec";
};

}  // namespace

// Whatever moment the program is killed at, the file holds every pass marked so far, each with
// the input taken before the next mark: each mark reaches the file as it is made.
TEST_F(ScriptRecorderTest, EachMarkReachesTheFileWithTheInputBeforeIt) {
  ScriptRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(path, error)) << error;
  recorder.Begin(ConsoleSize{120, 30});
  std::string expected = Header(120, 30);
  EXPECT_EQ(FileText(path), expected);

  const struct {
    std::vector<ConsoleEvent> input;
    std::string lines;
  } passes[] = {
      {{}, ""},
      {{MouseEvent(-3, 32767, kLeftButton | kMiddleButton), MouseEvent(4, 5, 0)},
       "mouse -3 32767 5\nmouse 4 5 0\n"},
      {{KeyEvent('x'), KeyEvent(NamedKey::kTab, true), KeyEvent(Key{}), ConsoleEvent{},
        ResizeEvent(80, 24)},
       "key x\nkey Shift+Tab\nkey\nkey\nresize 80 24\n"},
      {{KeyEvent('q')}, "key q\n"},
  };
  for (size_t pass = 0; pass < std::size(passes); ++pass) {
    SCOPED_TRACE(pass);
    recorder.PassPresented();
    expected += "@ " + std::to_string(pass) + "\n";
    EXPECT_EQ(FileText(path), expected);
    for (const ConsoleEvent& event : passes[pass].input) {
      recorder.InputTaken(event);
    }
    expected += passes[pass].lines;
  }
  recorder.Finish();
  EXPECT_EQ(FileText(path), expected);
}

TEST_F(ScriptRecorderTest, AFileThatCannotBeOpenedOrWrittenIsNamedWithTheReason) {
  ScriptRecorder missing;
  std::string error;
  EXPECT_FALSE(missing.Open(directory.path + "/no/such.rec", error));
  EXPECT_EQ(error, "cannot write recording '" + directory.path +
                       "/no/such.rec': No such file or directory");
#if defined(__linux__)
  ScriptRecorder full;
  ASSERT_TRUE(full.Open("/dev/full", error)) << error;
  try {
    full.Begin(ConsoleSize{100, 60});
    ADD_FAILURE() << "a recording that is lost goes on";
  } catch (const TermflagError& failure) {
    EXPECT_STREQ(failure.what(), "cannot write recording '/dev/full': No space left on device");
  }
#endif
}

// The entry routine opens the recording before the console: a file it cannot open is a message
// and status 2 with the console never taken; a file it cannot write is an error as any other.
TEST_F(ScriptRecorderTest, TheEntryRoutineRecordsTheSessionOrSaysWhyNot) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(in != nullptr && out != nullptr && err != nullptr);
  // Three passes, whose input is a key of no effect, then q.
  class QuitAfterThree : public MemoryConsoleDevice {
   public:
    void TakeInput(std::vector<ConsoleEvent>& events) override {
      MemoryConsoleDevice::TakeInput(events);
      events.push_back(KeyEvent(takeInputCalls == 3 ? 'q' : 'x'));
    }
  };
  class NoPause : public FramePause {
   public:
    void Wait(int32_t) override {}
  };
  bool opened = false;
  const auto console = [&] {
    opened = true;
    return PlatformConsole{std::make_unique<QuitAfterThree>(), std::make_unique<NoPause>()};
  };

  EXPECT_EQ(RunEntryRoutine(console, {in, out, err, true}, directory.path + "/no/such.rec"), 2);
  EXPECT_FALSE(opened);
  EXPECT_EQ(StreamText(err), "termflag: cannot write recording '" + directory.path +
                                 "/no/such.rec': No such file or directory\n");
  EXPECT_EQ(StreamText(out), "");

  EXPECT_EQ(RunEntryRoutine(console, {in, out, err, true}, path), 0);
  EXPECT_TRUE(opened);
  EXPECT_EQ(FileText(path), Header(100, 60) + "@ 0\nkey x\n@ 1\nkey x\n@ 2\nkey q\n");
#if defined(__linux__)
  std::fputs("\n", in);
  std::rewind(in);
  EXPECT_EQ(RunEntryRoutine(console, {in, out, err, true}, "/dev/full"), 1);
  EXPECT_EQ(StreamText(out),
            "Exception: cannot write recording '/dev/full': No space left on device\n"
            "Press Enter...");
#endif
  for (std::FILE* file : {in, out, err}) {
    std::fclose(file);
  }
}

}  // namespace termflag
