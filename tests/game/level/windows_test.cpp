// A person's timing: every jump of every route may be pressed that many frames earlier or later,
// alone, and the route still reaches the door without a death: 6 in the tutorial, 3 in a casual set
// (and on the mini-game's course), 1 in a hardcore set or a bonus world. Each set's median and
// narrowest window are printed for the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "level_sets.h"
#include "route_search.h"

namespace {

// Under AddressSanitizer, a build some ten times slower, each set's windows are measured on its
// first and last levels: the same code as on every level, which the unsanitised run measures whole.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kEveryLevel = false;
#else
constexpr bool kEveryLevel = true;
#endif

class Windows : public testing::TestWithParam<LevelSet> {};

TEST_P(Windows, EveryJumpOfEveryRouteLeavesAPersonsTimingWindow) {
  const LevelSet& set = GetParam();
  std::vector<int> all;
  std::string levels;
  for (int level : set.levels) {
    if (!levelgen::HasRoute(level)) continue;
    if (!kEveryLevel && level != set.levels.front() && level != set.levels.back()) continue;
    SCOPED_TRACE("level " + std::to_string(level));
    levelgen::Route route;
    ASSERT_TRUE(BuiltRoute(level, &route));
    levelgen::Sim sim;
    ASSERT_TRUE(sim.Start(level, BuiltLevel(level)));
    const int asked = levelgen::WindowAsked(level);
    // Measured a little past what the set asks, for the figures.
    const std::vector<levelgen::Window> windows = levelgen::MeasureWindows(sim, route, asked + 4);
    int narrowest = 99;
    for (size_t i = 0; i < windows.size(); ++i) {
      EXPECT_GE(windows[i].early, asked) << "jump " << i << " pressed at frame " << route.taps[i].press;
      EXPECT_GE(windows[i].late, asked) << "jump " << i << " pressed at frame " << route.taps[i].press;
      all.push_back(windows[i].Narrowest());
      narrowest = std::min(narrowest, windows[i].Narrowest());
    }
    levels += " " + std::to_string(level) + ":" + (windows.empty() ? "-" : std::to_string(narrowest));
  }
  ASSERT_FALSE(all.empty());
  std::sort(all.begin(), all.end());
  printf("%s: %zu jumps, windows median %d, narrowest %d frames either way (asked %d); per level:%s\n",
         set.name.c_str(), all.size(), all[all.size() / 2], all.front(),
         levelgen::WindowAsked(set.levels.front()), levels.c_str());
}

// A level eased past some x keeps the way its last route took to there: the search goes on from
// the kept way, whose jumps before that x, leans and a touch held across it, stay as they were.
TEST(SearchOnFromAKeptWay, KeepsTheWayToTheXAndFinishesTheLevel) {
  const int level = 112;
  levelgen::Route kept;
  ASSERT_TRUE(BuiltRoute(level, &kept));
  levelgen::Sim sim;
  ASSERT_TRUE(sim.Start(level, BuiltLevel(level)));
  // Where the hero is while a touch is down, before the last climb.
  sim.Restart();
  const size_t at = kept.taps.size() * 5 / 6;
  const levelgen::Tap held = kept.taps[at];
  for (int f = 0; f <= held.press; ++f)
    sim.Frame(kept.At(f));
  const float from = sim.Hero().x;

  levelgen::Route found;
  std::string why;
  levelgen::SearchOptions options;
  options.apart = levelgen::WindowAsked(level) + 2;
  ASSERT_TRUE(levelgen::FindRouteFrom(sim, options, kept, from, &found, &why)) << why;
  EXPECT_TRUE(levelgen::RouteTrial(sim, found).Finishes());
  for (int f = 0; f <= held.press; ++f)
    ASSERT_EQ(found.At(f).lean, kept.At(f).lean) << "frame " << f;
  size_t same = 0;
  while (same < found.taps.size() && found.taps[same].press <= held.press)
    ++same;
  ASSERT_GE(same, at + 1);
  for (size_t i = 0; i < same; ++i) {
    EXPECT_EQ(found.taps[i].press, kept.taps[i].press) << "jump " << i;
    EXPECT_EQ(found.taps[i].hold, kept.taps[i].hold) << "jump " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, Windows, testing::ValuesIn(LevelSets()), SetTestName());

} // namespace
