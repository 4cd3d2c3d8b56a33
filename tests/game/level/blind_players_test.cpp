// Players who do not look: they lean right and tap jump at a steady rhythm, every 15, 20, 25 or 30
// frames (a tap held 6 frames), each rhythm from two phases, from a fresh start for a minute. The
// tutorial lets at least three in four of their runs through without a death; in the second half
// of a casual set of the three worlds at most one in four finishes so, and in a hardcore set or a
// bonus world at most one in ten; nobody wins the mini-game's course so. The figures are printed for the
// record.
#include <gtest/gtest.h>

#include <cstdio>

#include "level_sets.h"
#include "route.h"

namespace {

struct Rhythm {
  int period, phase;
};
std::vector<Rhythm> Rhythms() {
  std::vector<Rhythm> r;
  for (int period : {15, 20, 25, 30})
    for (int phase : {0, period / 2})
      r.push_back({period, phase});
  return r;
}
const int kHold = 6, kMinute = 3750;

// A run of the blind player: finished without a death, and within the top rank's time.
struct BlindRun {
  bool clean = false, top = false;
};
BlindRun PlayBlind(levelgen::Sim& sim, const Rhythm& r) {
  sim.Restart();
  for (int f = 0; f < kMinute; ++f) {
    levelgen::Controls c;
    c.down = f >= r.phase && (f - r.phase) % r.period == 0;
    c.up = f >= r.phase && (f - r.phase) % r.period == kHold;
    sim.Frame(c);
    if (sim.Dead()) return {};
    if (sim.Finished()) return {true, g_levelCurrentData.levelTime < g_levelCur.rankTime4};
  }
  return {};
}

class BlindPlayers : public testing::TestWithParam<LevelSet> {};

TEST_P(BlindPlayers, FinishTheTutorialButDieInTheSetsThatFollow) {
  const LevelSet& set = GetParam();
  const std::vector<Rhythm> rhythms = Rhythms();
  int runs = 0, clean = 0, top = 0, laterRuns = 0, laterClean = 0;
  std::string table;
  for (size_t i = 0; i < set.levels.size(); ++i) {
    const int level = set.levels[i];
    levelgen::Sim sim;
    ASSERT_TRUE(sim.Start(level, BuiltLevel(level))) << level;
    int here = 0;
    for (const Rhythm& r : rhythms) {
      const BlindRun run = PlayBlind(sim, r);
      here += run.clean;
      top += run.top;
    }
    runs += (int)rhythms.size();
    clean += here;
    if (2 * i >= set.levels.size()) laterRuns += (int)rhythms.size(), laterClean += here;
    table += " " + std::to_string(level) + ":" + std::to_string(here);
  }
  printf(
      "%s: blind players finish %d of %d runs without a death (%d of %d in the set's second half), %d with "
      "the top rank; clean runs per level of %zu:%s\n",
      set.name.c_str(), clean, runs, laterClean, laterRuns, top, rhythms.size(), table.c_str());
  switch (set.kind) {
  case LevelSet::Tutorial:
    EXPECT_GE(4 * clean, 3 * runs) << "the tutorial teaches: it lets a blind player through";
    break;
  case LevelSet::Casual:
    EXPECT_LE(4 * laterClean, laterRuns);
    break;
  case LevelSet::Hardcore:
  case LevelSet::Bonus:
    EXPECT_LE(10 * clean, runs);
    break;
  case LevelSet::MiniGame:
    EXPECT_EQ(clean, 0) << "the mini-game's course is won by no steady rhythm";
    break;
  default:
    break;
  }
  // The top rank asks for more than a steady rhythm (but in the tutorial, which lets him through
  // and whose first lesson is a plain run to the door).
  if (set.kind != LevelSet::Tutorial) {
    EXPECT_LE(10 * top, runs);
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, BlindPlayers, testing::ValuesIn(LevelSets()), SetTestName());

} // namespace
