// The terminal's lines: one format on the stream each kind goes to, and which kinds a run shows.
#include <gtest/gtest.h>

#include <string>

#include "terminal_log.h"

namespace {

struct Said {
  std::string out, err;
};

template <typename F> Said Capture(F say) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  say();
  Said s;
  s.err = testing::internal::GetCapturedStderr();
  s.out = testing::internal::GetCapturedStdout();
  return s;
}

class TerminalLog : public testing::Test {
protected:
  void TearDown() override {
    SetLogReports(true);
    SetLogDetails(false);
  }
};

} // namespace

TEST_F(TerminalLog, EachKindIsOneLineInTheProgramsFormatOnItsStream) {
  SetLogReports(true);
  SetLogDetails(true);
  Said s = Capture([] {
    LogProblem("settings: '%s' is damaged", "data/global.opt");
    LogReport("level %d started", 3);
    LogDetail("mode %d -> %d", 2, 9);
  });
  EXPECT_EQ(s.err, "sprocklet: settings: 'data/global.opt' is damaged\n");
  EXPECT_EQ(s.out, "sprocklet: level 3 started\nsprocklet: mode 2 -> 9\n");
}

TEST_F(TerminalLog, ProblemsAreAlwaysSaidReportsAndDetailsOnlyWhenOn) {
  SetLogReports(false);
  SetLogDetails(false);
  Said quiet = Capture([] {
    LogProblem("no sound");
    LogReport("level 1 started");
    LogDetail("mode 1 -> 2");
  });
  EXPECT_EQ(quiet.err, "sprocklet: no sound\n");
  EXPECT_EQ(quiet.out, "");
}

// A line longer than the formatting buffer (a long path) is said whole, not cut.
TEST_F(TerminalLog, ALongLineIsSaidWhole) {
  std::string path = "data/" + std::string(3000, 'a') + ".opt";
  Said s = Capture([&] { LogProblem("could not save %s (no room)", path.c_str()); });
  EXPECT_EQ(s.err, "sprocklet: could not save " + path + " (no room)\n");
}
