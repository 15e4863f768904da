/*
 * Runs the program's entry routine to each of its ends: an error in the third pass, a console that
 * cannot be opened, and the key q. Each test hands it a function that makes the console, and
 * temporary files for the standard streams. The routine owns the device and the pause it is given
 * and they are gone when it returns, so they report through pointers to variables that the test
 * keeps.
 */
#include "app/entry_routine.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/frame_period.h"
#include "base/termflag_error.h"
#include "console/console_event.h"
#include "console/frame_pause.h"
#include "console/memory_console_device.h"
#include "tests/support/written_text.h"

namespace termflag {

namespace {

// A console that fails at its third presentation, the way a lost terminal or a failed lookup in
// the physics would end the program.
template <typename Error>
class FailingDevice : public MemoryConsoleDevice {
 public:
  explicit FailingDevice(Error e, bool* destroyed) : error(e), destroyed(destroyed) {}
  // The only sign the test gets that the device was destroyed, and so that the console was given
  // back, before the routine's status is checked.
  ~FailingDevice() override { *destroyed = true; }
  void Present(const GridView& grid) override {
    // The base class takes the frame before the count is looked at, so two passes finish and the
    // third throws with its frame already presented.
    MemoryConsoleDevice::Present(grid);
    if (presentCalls == 3) {
      throw error;
    }
  }

  Error error;
  bool* destroyed;
};

// A pause that only records how long it was asked to wait.
class RecordedPause : public FramePause {
 public:
  // Returns at once instead of sleeping. The vector belongs to the fixture, so the recorded waits
  // can be read after the pause is destroyed.
  explicit RecordedPause(std::vector<int32_t>* waits) : waits(waits) {}
  void Wait(int32_t milliseconds) override { waits->push_back(milliseconds); }

  std::vector<int32_t>* waits;
};

class EntryRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    in = std::tmpfile();
    out = std::tmpfile();
    err = std::tmpfile();
    if (in == nullptr || out == nullptr || err == nullptr) {
      GTEST_SKIP() << "no temporary files here";
    }
    // The first character is the Enter that is awaited, and "rest" must stay unread. The rewind is
    // needed to go from writing to reading, and it makes the later ftell a count of the characters
    // read.
    std::fputs("\nrest", in);
    std::rewind(in);
  }
  void TearDown() override {
    // Also runs when SetUp skipped the test, in which case some of the files may be null.
    for (std::FILE* file : {in, out, err}) {
      if (file != nullptr) {
        std::fclose(file);
      }
    }
  }

  template <typename Error>
  int Run(Error error, bool outputIsConsole, bool* destroyed) {
    // The device is made inside the function, so it exists only once the routine asks for it. The
    // error's type is a template argument because a copy kept as a base class would lose the type
    // that the routine tells errors apart by.
    return RunEntryRoutine(
        [&] {
          return PlatformConsole{std::make_unique<FailingDevice<Error>>(error, destroyed),
                                 std::make_unique<RecordedPause>(&waits)};
        },
        {in, out, err, outputIsConsole});
  }

  // A console whose input holds the key q after the given number of passes.
  class QuitAfterDevice : public MemoryConsoleDevice {
   public:
    QuitAfterDevice(int64_t passes, char key, bool* destroyed)
        : passes(passes), key(key), destroyed(destroyed) {}
    ~QuitAfterDevice() override { *destroyed = true; }
    void TakeInput(std::vector<ConsoleEvent>& events) override {
      MemoryConsoleDevice::TakeInput(events);
      // The base class has counted this call already, so with passes at 3 the calls bring x, x and
      // then the key. The x shows that other keys do not end the program.
      events.push_back(KeyEvent(takeInputCalls == passes ? key : 'x'));
    }

    int64_t passes;
    char key;
    bool* destroyed;
  };

  std::vector<int32_t> waits;

  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;
};

}  // namespace

TEST_F(EntryRoutineTest, AProgramErrorIsPrintedThenEnterIsAwaitedAndTheStatusIsAFailure) {
  bool destroyed = false;
  EXPECT_EQ(Run(TermflagError("Could not find pointer in dictionary"), true, &destroyed), 1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(StreamText(out), "Exception: Could not find pointer in dictionary\nPress Enter...");
  EXPECT_EQ(StreamText(err), "");
  EXPECT_EQ(std::ftell(in), 1) << "one character read";
  // One pause of the frame period after each pass that did not fail.
  EXPECT_EQ(waits, (std::vector<int32_t>{kFramePeriodMilliseconds, kFramePeriodMilliseconds}));
}

// std::bad_alloc is not a TermflagError, so the message carries no text of its own. Both streams
// get the same words, prompt included.
TEST_F(EntryRoutineTest,
       AnyOtherErrorIsUnknownAndAlsoGoesToStandardErrorWhenOutputIsNotTheConsole) {
  bool destroyed = false;
  EXPECT_EQ(Run(std::bad_alloc(), false, &destroyed), 1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(StreamText(out), "Unknown exception was caught.\nPress Enter...");
  EXPECT_EQ(StreamText(err), "Unknown exception was caught.\nPress Enter...");
}

TEST_F(EntryRoutineTest, AFailureToOpenTheConsoleIsReportedToo) {
  // The function throws before any device exists. Its return type has to be written out, as it has
  // no return statement to deduce it from.
  const int status = RunEntryRoutine(
      []() -> PlatformConsole { throw TermflagError("standard output is not a terminal"); },
      {in, out, err, false});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(StreamText(out), "Exception: standard output is not a terminal\nPress Enter...");
  EXPECT_EQ(StreamText(err), "Exception: standard output is not a terminal\nPress Enter...");
}

TEST_F(EntryRoutineTest, TheKeyQEndsTheProgramWithSuccessGivingTheConsoleBackAndPrintingNothing) {
  // Both keys can share the fixture's files because a successful run writes nothing to them and
  // reads nothing from the input.
  for (const char key : {'q', 'Q'}) {
    bool destroyed = false;
    int64_t passes = 0;
    const int status = RunEntryRoutine(
        [&] {
          auto device = std::make_unique<QuitAfterDevice>(3, key, &destroyed);
          device->onPresent = [&](const GridView&) { ++passes; };
          return PlatformConsole{std::move(device), std::make_unique<RecordedPause>(&waits)};
        },
        {in, out, err, true});
    EXPECT_EQ(status, 0) << key;
    EXPECT_TRUE(destroyed) << key;
    EXPECT_EQ(passes, 3) << "the keys before it are ignored: " << key;
    EXPECT_EQ(StreamText(out), "") << key;
    EXPECT_EQ(StreamText(err), "") << key;
    EXPECT_EQ(std::ftell(in), 0) << "Enter is not awaited: " << key;
  }
}

}  // namespace termflag
