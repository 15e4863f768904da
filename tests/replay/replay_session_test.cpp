/*
 * Runs ReplaySession in the test's own process, one RunPass at a time, and checks what the session
 * shows through the text of its dumps. ScriptOf turns text into the script a session is built
 * from, and Dump writes the latest pass to a string, so at least one pass must have run before it
 * is called. The mouse positions come from the layout of a 100 x 60 screen, the size the sessions
 * here are expected to have.
 */
#include "replay/replay_session.h"

#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/screen_layout.h"
#include "console/console_screen.h"
#include "physics/physics_world.h"
#include "replay/frame_dump.h"
#include "tests/support/written_text.h"

namespace termflag {

namespace {

// EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
// function that returns one. A bad script therefore fails the test but still comes back.
ReplayScript ScriptOf(const std::string& text) {
  std::istringstream in(text);
  ReplayScript script;
  std::string error;
  EXPECT_TRUE(ParseReplayScript(in, script, error)) << error;
  return script;
}

// Everything the dump writers produce for the latest pass of the session.
std::string Dump(ReplaySession& session, bool particles) {
  // passesRun counts finished passes while frames are numbered from 0, so after the first pass the
  // dump says "frame 0". Asking for particles dereferences the scene's flag, which must exist.
  return WrittenText([&](std::FILE* out) {
    WriteFrameDump(out, session.passesRun - 1, session.frame.data(), session.app.Screen().Width(),
                   session.app.Screen().Height());
    if (particles) {
      WriteParticleDump(out, *session.app.GetScene().Flag());
    }
  });
}

std::string Line(const std::string& dump, int index) {
  std::istringstream lines(dump);
  std::string line;
  for (int i = 0; i <= index; ++i) {
    std::getline(lines, line);
  }
  return line;
}

// The constants below are built from this one and from each other, and initialisation runs from
// top to bottom, so their order matters.
const ScreenLayout kLayout = ScreenLayoutFor(100, 60);
const int32_t kWindCaptionRow = kLayout.sliders[kWindSlider].captionRow;
const std::string kWindTrackRow = std::to_string(kLayout.sliders[kWindSlider].TrackRow());
const std::string kWindRight = std::to_string(kLayout.sliders[kWindSlider].HandleLast());
const std::string kBallCell =
    std::to_string(kLayout.ballStartColumn) + " " + std::to_string(kLayout.ballStartRow);

// A click on the Wind slider's right end during pass 3, released during pass 4.
const std::string kWindClick = "# a click\n@ 3\nmouse " + kWindRight + " " + kWindTrackRow +
                               " 1\n@ 4\nmouse " + kWindRight + " " + kWindTrackRow + " 0\n";

// The dump's line of a grid row: its first line names the frame.
int LineOfRow(int32_t row) {
  return 1 + row;
}

}  // namespace

TEST(ReplaySessionTest, ScriptRecordsWaitForTheirPass) {
  ReplaySession session(ScriptOf(kWindClick));
  // Pass 3 is included: its click is not yet visible in the frame of that same pass.
  for (int pass = 0; pass < 4; ++pass) {
    session.RunPass();
    EXPECT_EQ(Line(Dump(session, false), LineOfRow(kWindCaptionRow)).substr(2, 8), "Wind: 26")
        << "pass " << pass;
  }
  // The fifth run is pass 4, whose frame is the first to show the slider at its end. The caption
  // is one character longer now, hence 9 instead of 8.
  session.RunPass();
  EXPECT_EQ(Line(Dump(session, false), LineOfRow(kWindCaptionRow)).substr(2, 9), "Wind: 100");
}

TEST(ReplaySessionTest, DumpHasTheFrameLinesThenTheAttributeLines) {
  ReplaySession session(ReplayScript{});
  session.RunPass();
  const std::string dump = Dump(session, true);
  std::istringstream lines(dump);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "frame 0");
  for (int row = 0; row < 60; ++row) {
    std::getline(lines, line);
    ASSERT_EQ(line.size(), 100u) << "row " << row;
    if (row == 0) {
      EXPECT_EQ(line.substr(0, 56), "3D Graphics and physics engine rendered to text console.");
    }
  }
  for (int row = 0; row < 60; ++row) {
    std::getline(lines, line);
    ASSERT_EQ(line.size(), 200u) << "row " << row;
    if (row == 0) {
      EXPECT_EQ(line.substr(0, 4), "0e0e");
      // An attribute takes two hex digits, so a row of 100 cells has 200 characters and the last
      // cell, column 99, starts at 198.
      EXPECT_EQ(line.substr(198, 2), "0f");
    }
    if (row == 57) {
      EXPECT_EQ(line.substr(172, 4), "0808");  // "Frame: 0" at column 86
    }
  }
  std::getline(lines, line);
  EXPECT_EQ(line, "particles 24");
  for (int i = 0; i < 24; ++i) {
    std::getline(lines, line);
    double x, y, z, w;
    EXPECT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf %lf", &x, &y, &z, &w), 4) << line;
    EXPECT_EQ(w, 1.0);
  }
  EXPECT_FALSE(std::getline(lines, line));
}

TEST(ReplaySessionTest, ParticlesPrintRoundTripExactly) {
  ReplaySession session(ReplayScript{});
  session.RunPass();
  const std::string dump = Dump(session, true);
  // Counting from 0: the frame line, 60 text rows and 60 attribute rows fill 0 to 120, the
  // particle count is 121, and the first particle is 122.
  const std::string first = Line(dump, 122);
  double x, y, z, w;
  ASSERT_EQ(std::sscanf(first.c_str(), "%lf %lf %lf %lf", &x, &y, &z, &w), 4);
  const Vector4& p = session.app.GetScene().Flag()->ParticleAt(0).position;
  // Compared without a tolerance: the dump has to print enough digits for the same value to be
  // read back.
  EXPECT_EQ(x, p.x);
  EXPECT_EQ(y, p.y);
  EXPECT_EQ(z, p.z);
}

TEST(ReplaySessionTest, TwoRunsGiveIdenticalDumps) {
  const std::string script = kWindClick + "@ 10\nmouse " + kBallCell +
                             " 1\nmouse 60 30 1\n@ 12\nmouse 60 30 0\n"
                             "@ 20\nmouse 80 10 1\nmouse 70 20 1\nkey\n@ 21\nmouse 70 20 0\n";
  ReplaySession a(ScriptOf(script));
  ReplaySession b(ScriptOf(script));
  // Goes on well past the last mark, 21, so that the motion the input set off is compared too.
  // Checking after each pass makes a failure name the first pass that differs.
  for (int pass = 0; pass < 60; ++pass) {
    a.RunPass();
    b.RunPass();
    ASSERT_EQ(Dump(a, true), Dump(b, true)) << "pass " << pass;
  }
}

}  // namespace termflag
