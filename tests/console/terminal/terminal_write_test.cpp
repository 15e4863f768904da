/*
 * Runs WriteFully on a real pipe through its three outcomes: all written, stalled and failed. The
 * fixture owns both ends, and a test that closes one itself sets its entry to -1 so that TearDown
 * does not close that number again.
 */
#include "console/terminal/terminal_write.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace termflag {

class WriteFullyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(ends), 0);
    // Writing to a pipe with no reader must fail with EPIPE here rather than kill the test.
    signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override {
    signal(SIGPIPE, SIG_DFL);
    for (int end : ends) {
      if (end >= 0) {
        close(end);
      }
    }
  }
  void NonBlocking(int end) { fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK); }

  int ends[2] = {-1, -1};
};

TEST_F(WriteFullyTest, WritesEverythingThroughAReaderThatDrainsSlowly) {
  // Only the write end is non-blocking; the reader may sleep in read until bytes come.
  NonBlocking(ends[1]);
  const std::string bytes(1 << 20, 'x');
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    ssize_t count;
    while ((count = read(ends[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<size_t>(count));
    }
  });
  const WriteResult result = WriteFully(ends[1], bytes.data(), bytes.size(), 5000);
  // The reader's loop ends when read returns 0, which needs the write end closed: joining first
  // would hang.
  close(ends[1]);
  ends[1] = -1;
  reader.join();
  EXPECT_EQ(result.outcome, WriteOutcome::kWritten);
  EXPECT_EQ(result.written, bytes.size());
  EXPECT_EQ(received, bytes);
}

TEST_F(WriteFullyTest, GivesUpOnADescriptorThatTakesNothing) {
  // Nobody reads here, so a blocking write of 1 MiB would never return once the pipe was full.
  NonBlocking(ends[1]);
  const std::string bytes(1 << 20, 'x');
  const WriteResult result = WriteFully(ends[1], bytes.data(), bytes.size(), 50);
  EXPECT_EQ(result.outcome, WriteOutcome::kStalled);
  EXPECT_GT(result.written, 0u) << "the pipe's buffer took its share first";
  EXPECT_LT(result.written, bytes.size());
}

TEST_F(WriteFullyTest, ReportsTheErrorWhenTheOtherEndIsGone) {
  close(ends[0]);
  ends[0] = -1;
  const WriteResult result = WriteFully(ends[1], "abc", 3, 1000);
  EXPECT_EQ(result.outcome, WriteOutcome::kFailed);
  EXPECT_EQ(result.error, EPIPE);
}

}  // namespace termflag
