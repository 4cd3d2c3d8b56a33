// Nothing to die of out of sight: every jump of every route the build keeps ends where the screen, at
// the narrowest display, had shown a person 12 frames before he pressed (what lies 140 px ahead of
// the jump's start, and as deep as it ends). A player who sees only the screen can then make each
// jump the first time he comes to it. Each set's count is printed for the record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "level_sets.h"
#include "route.h"

namespace {

TEST(InSight, NeedsTheLookAheadAndTheDepthOfTheEnd) {
  levelgen::Sight shown;
  myRect view;
  view.left = 1000, view.right = 1480, view.top = 5000, view.bottom = 5320;
  shown.Add(view);
  struct Case {
    float start, endX, endY;
    bool seen;
  } cases[] = {
      {1300, 1400, 5200, true},  // a short hop, wholly on screen
      {1340, 1600, 5200, true},  // a long jump: what lies 140 px ahead had been shown, and its floor
      {1341, 1600, 5200, false}, // one px further on, what lies 140 px ahead had not
      {1300, 1400, 5321, false}, // its end lower than the screen had shown
  };
  for (const Case& c : cases)
    EXPECT_EQ(levelgen::InSight(shown, c.start, c.endX, c.endY), c.seen) << c.start << " " << c.endY;
  // What the screen has shown stays shown as the camera moves on.
  view.left -= 300, view.right -= 300, view.top += 100, view.bottom += 100;
  shown.Add(view);
  EXPECT_TRUE(levelgen::InSight(shown, 1340, 1600, 5400));
}

class JumpsInSight : public testing::TestWithParam<LevelSet> {};

TEST_P(JumpsInSight, EveryJumpOfEveryRouteEndsWhereTheScreenHadShownInTime) {
  const LevelSet& set = GetParam();
  int jumps = 0, unseen = 0;
  std::string where;
  for (int level : set.levels) {
    levelgen::Route route;
    if (!BuiltRoute(level, &route)) continue;
    levelgen::Sim sim;
    ASSERT_TRUE(sim.Start(level, BuiltLevel(level))) << level;
    for (const levelgen::Leap& leap : levelgen::Leaps(sim, route)) {
      ++jumps;
      if (leap.seen) continue;
      ++unseen;
      where += " level " + std::to_string(level) + " at x " + std::to_string((int)leap.x) + ";";
    }
  }
  printf("%s: %d jumps, %d ending out of sight\n", set.name.c_str(), jumps, unseen);
  EXPECT_EQ(unseen, 0) << set.name << ":" << where;
}

INSTANTIATE_TEST_SUITE_P(Sets, JumpsInSight, testing::ValuesIn(LevelSets()), SetTestName());

} // namespace
