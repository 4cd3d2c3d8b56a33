// Short enough to try again: a death sends the hero back to the level's start, so the route the build
// keeps beside a level reaches the door within 15 s in the tutorial, 30 s in a casual set and 45 s in
// a hardcore set, a bonus world or between the sets. Each set's longest is printed for the record.
#include <gtest/gtest.h>

#include <cstdio>

#include "level_sets.h"
#include "route.h"

namespace {

int MostFrames(LevelSet::Kind kind) {
  switch (kind) {
  case LevelSet::Tutorial:
    return 15 * 60;
  case LevelSet::Casual:
  case LevelSet::MiniGame:
    return 30 * 60;
  default:
    return 45 * 60;
  }
}

class RouteLengths : public testing::TestWithParam<LevelSet> {};

TEST_P(RouteLengths, EachRouteReachesTheDoorSoonEnoughToTryAgain) {
  const LevelSet& set = GetParam();
  const int most = MostFrames(set.kind);
  int longest = 0, at = -1, routes = 0;
  for (int level : set.levels) {
    levelgen::Route route;
    if (!BuiltRoute(level, &route)) continue;
    levelgen::Sim sim;
    ASSERT_TRUE(sim.Start(level, BuiltLevel(level))) << level;
    const levelgen::Outcome o = levelgen::Play(sim, route);
    ASSERT_TRUE(o.finished) << "level " << level << ": the route does not finish";
    ++routes;
    EXPECT_LE(o.frames, most) << "level " << level << " takes " << o.frames << " frames";
    if (o.frames > longest) longest = o.frames, at = level;
  }
  ASSERT_GT(routes, 0) << set.name << " has no route";
  printf("%s: the longest route takes %d frames (%.1f s, level %d; at most %d s)\n", set.name.c_str(),
         longest, longest / 60.0, at, most / 60);
}

INSTANTIATE_TEST_SUITE_P(Sets, RouteLengths, testing::ValuesIn(LevelSets()), SetTestName());

} // namespace
