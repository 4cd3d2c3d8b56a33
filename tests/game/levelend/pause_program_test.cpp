// The pause panel in the program, headless from a fresh root under a journal on the tutorial's first
// level: its pause button opens nothing over the level end's result, and the options it opens lie
// over the paused run, which goes on when the player comes back.
#include <algorithm>
#include <string>
#include <vector>

#include "game_modes.h"
#include "game_test_support.h"
#include "program_run.h"

namespace {

using program_run::Occurrences;

class PauseProgram : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.ok()); }
  void TearDown() override { program_run::KeepShotsOnFailure(dir.path(), "pause"); }
  ScopedTempDir dir;
};

struct Touch {
  int frame, x, y;
};

// Leaning right from frame 40 with a jump held for 15 frames every 20 up to frame until, except
// between from and to, reaches the door of level 41 in under five seconds of play; the taps are put in
// among the jumps.
std::string ToTheDoor(int until, int from, int to, std::vector<Touch> taps) {
  std::vector<std::pair<int, std::string>> lines = {{40, "40 tilt -0.2 0 0\n"}};
  auto touch = [&](int f, const char* what, int x, int y) {
    lines.push_back({f, std::to_string(f) + " touch " + what + " 0 " + std::to_string(x) + " " +
                            std::to_string(y) + "\n"});
  };
  for (int f = 40; f < until; f += 20)
    if (f < from || f >= to) {
      touch(f, "down", 240, 200);
      touch(f + 15, "up", 240, 200);
    }
  for (const Touch& t : taps) {
    touch(t.frame, "down", t.x, t.y);
    touch(t.frame + 2, "up", t.x, t.y);
  }
  std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::string journal;
  for (auto& l : lines)
    journal += l.second;
  return journal;
}

// Where the 480x320 screen has the pause button, the pause panel's options and the options' back.
const int kPauseX = 462, kPauseY = 18, kOptionsX = 303, kOptionsY = 286, kBackX = 394, kBackY = 50;

TEST_F(PauseProgram, ThePauseButtonOpensNothingOverTheLevelEndsResult) {
  // The door is reached near frame 280; the result shows until the player taps. The pause button
  // is tapped over it, then where the panel's options would be.
  std::string journal = ToTheDoor(260, 260, 260, {{330, kPauseX, kPauseY}, {360, kOptionsX, kOptionsY}});
  program_run::Run r = program_run::RunHeadless(dir.path(), journal, "--level 41 --character 0 --frames 420");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_NE(r.out.find("sprocklet: level 41 completed"), std::string::npos) << r.out;
  EXPECT_EQ(program_run::ModePath(r.out), (std::vector<int>{MODE_LOADER, MODE_PLAY})) << r.out;
}

TEST_F(PauseProgram, OptionsFromThePausePanelComeBackToTheRunAsItWas) {
  // Paused at frame 110 with the hero on its way, options, back, and resumed: the run goes on to the
  // door, begun once and left once.
  std::string journal = ToTheDoor(
      600, 100, 250,
      {{110, kPauseX, kPauseY}, {140, kOptionsX, kOptionsY}, {190, kBackX, kBackY}, {230, 455, 25}});
  program_run::Run r = program_run::RunHeadless(dir.path(), journal, "--level 41 --character 0 --frames 700");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(program_run::ModePath(r.out), (std::vector<int>{MODE_LOADER, MODE_PLAY, MODE_OPTIONS, MODE_PLAY}))
      << r.out;
  EXPECT_EQ(Occurrences(r.out, "sprocklet: level 41 started"), 1) << r.out;
  EXPECT_EQ(Occurrences(r.out, "sprocklet: level 41 left"), 1) << r.out;
  EXPECT_NE(r.out.find("sprocklet: level 41 completed"), std::string::npos) << r.out;
  // The frames of the run go on from where it was paused: more than the 510 since coming back.
  EXPECT_NE(r.out.find("sprocklet: level 41 left after 700 frames"), std::string::npos) << r.out;
}

} // namespace
