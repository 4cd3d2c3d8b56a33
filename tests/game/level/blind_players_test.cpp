// Players who do not look: they lean right and tap jump at a steady rhythm, every 15, 20, 25 or 30
// frames (a tap held 6 frames), each rhythm from two phases, from a fresh start for a minute. The
// tutorial lets at least three in four of their runs through without a death; in the second half
// of a casual set of the three worlds at most one in four finishes so, and in a hardcore set or a
// bonus world at most one in ten; nobody wins the mini-game's course so. The figures are printed for the
// record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "level_format.h"
#include "level_parts.h"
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
  int runs = 0, clean = 0, top = 0, laterRuns = 0, laterClean = 0, laterTop = 0;
  std::string table;
  for (size_t i = 0; i < set.levels.size(); ++i) {
    const int level = set.levels[i];
    levelgen::Sim sim;
    ASSERT_TRUE(sim.Start(level, BuiltLevel(level))) << level;
    int here = 0, topHere = 0;
    for (const Rhythm& r : rhythms) {
      const BlindRun run = PlayBlind(sim, r);
      here += run.clean;
      topHere += run.top;
    }
    runs += (int)rhythms.size();
    clean += here;
    top += topHere;
    if (2 * i >= set.levels.size()) laterRuns += (int)rhythms.size(), laterClean += here, laterTop += topHere;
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
  // The top rank asks for more than a steady rhythm: one run in ten at most earns it, in a casual set
  // over its second half, where the set holds a blind player back (its first half may let him
  // through); not in the tutorial, which lets him through and whose first lesson is a plain run to
  // the door.
  if (set.kind == LevelSet::Casual) {
    EXPECT_LE(10 * laterTop, laterRuns);
  } else if (set.kind != LevelSet::Tutorial) {
    EXPECT_LE(10 * top, runs);
  }
}

// No trap: a living hero whose player keeps pressing the way the level goes is never held still for
// more than 3 s (his middle within a 40 px square). The players lean right and tap at the blind
// players' rhythms, and two more lean as the route leans where they are and tap every 20 frames; each
// plays a minute, or until he dies or finishes. Each set prints the places where one stood still
// longest.
struct Still {
  int frames = 0;
  float x = 0, y = 0;
};
// The route's lean at a place: the lean its hero has when he first comes as far right.
levelgen::Lean RouteLeanAt(const std::vector<std::pair<float, levelgen::Lean>>& leans, float x) {
  levelgen::Lean lean = levelgen::Lean::Right;
  for (const auto& l : leans) {
    if (l.first > x) break;
    lean = l.second;
  }
  return lean;
}
Still LongestStill(levelgen::Sim& sim, const Rhythm& r,
                   const std::vector<std::pair<float, levelgen::Lean>>* leans) {
  sim.Restart();
  Still longest;
  float x0 = sim.Hero().centerX, y0 = sim.Hero().centerY;
  int since = 0;
  for (int f = 0; f < kMinute; ++f) {
    levelgen::Controls c;
    if (leans) c.lean = RouteLeanAt(*leans, sim.Hero().centerX);
    c.down = f >= r.phase && (f - r.phase) % r.period == 0;
    c.up = f >= r.phase && (f - r.phase) % r.period == kHold;
    sim.Frame(c);
    if (sim.Dead() || sim.Finished()) break;
    const gameRect& h = sim.Hero();
    if (std::fabs(h.centerX - x0) > 20 || std::fabs(h.centerY - y0) > 20)
      x0 = h.centerX, y0 = h.centerY, since = f;
    if (f - since > longest.frames) longest = {f - since, x0, y0};
  }
  return longest;
}

class StandStill : public testing::TestWithParam<LevelSet> {};

TEST_P(StandStill, NoPlaceHoldsAHeroWhoPressesTheWayOn) {
  const LevelSet& set = GetParam();
  std::vector<std::pair<int, Still>> places; // level, its longest
  for (int level : set.levels) {
    levelgen::Sim sim;
    ASSERT_TRUE(sim.Start(level, BuiltLevel(level))) << level;
    std::vector<std::pair<float, levelgen::Lean>> leans;
    levelgen::Route route;
    if (BuiltRoute(level, &route)) {
      sim.Restart();
      float right = -1e9f;
      for (int f = 0; f < route.frames && !sim.Dead() && !sim.Finished(); ++f) {
        const levelgen::Controls c = route.At(f);
        if (sim.Hero().centerX > right) {
          right = sim.Hero().centerX;
          // Where the route stands still (waiting, or lining up with the door) the player keeps
          // pressing the way he went.
          if (c.lean != levelgen::Lean::Still && (leans.empty() || leans.back().second != c.lean))
            leans.push_back({right, c.lean});
        }
        sim.Frame(c);
      }
    }
    Still worst;
    std::vector<Rhythm> rhythms = Rhythms();
    for (const Rhythm& r : rhythms) {
      const Still s = LongestStill(sim, r, nullptr);
      if (s.frames > worst.frames) worst = s;
    }
    for (int phase : {0, 10}) {
      const Still s = LongestStill(sim, {20, phase}, leans.empty() ? nullptr : &leans);
      if (s.frames > worst.frames) worst = s;
    }
    places.push_back({level, worst});
    EXPECT_LE(worst.frames, 180) << "level " << level << " holds a hero still at (" << worst.x << ", "
                                 << worst.y << ") for " << worst.frames << " frames";
  }
  std::sort(places.begin(), places.end(), [](const std::pair<int, Still>& a, const std::pair<int, Still>& b) {
    return a.second.frames > b.second.frames;
  });
  std::string top;
  for (size_t i = 0; i < places.size() && i < 3; ++i)
    top += " level " + std::to_string(places[i].first) + " at x " + std::to_string((int)places[i].second.x) +
           ", " + std::to_string(places[i].second.frames) + " frames;";
  printf("%s: the longest a player pressing the way on stands still (at most 180 frames):%s\n",
         set.name.c_str(), top.c_str());
}

// A dead end under a low roof holds a tapper who leans on: the measure sees it.
TEST(StandStillInATrap, ADeadEndUnderALowRoofIsCaught) {
  const levelgen::Kit kit = levelgen::KitOf(1);
  levelgen::Builder b;
  const int top = 5200;
  const int end = levelgen::Floor(b, kit.floor, 4960, top, 640);
  levelgen::Fill(b, kit.block, 4960, top - 40 - kit.block.height, end, top - 40);
  levelgen::Fill(b, kit.block, end, top - 400, end + kit.block.width, top);
  levelHeader h;
  memset(&h, 0, sizeof h);
  h.startX = 5060, h.startY = top - 25;
  h.characterA = h.characterR = h.characterG = h.characterB = 255;
  h.rankTime1 = h.rankTime2 = h.rankTime3 = h.rankTime4 = 60;
  levelgen::Sim sim;
  ASSERT_TRUE(sim.Start(1, EncodeLevelFile(b.records, h)));
  const Still s = LongestStill(sim, {20, 0}, nullptr);
  EXPECT_GT(s.frames, 180);
  EXPECT_NEAR(s.x, end, 30);
}

INSTANTIATE_TEST_SUITE_P(Sets, BlindPlayers, testing::ValuesIn(LevelSets()), SetTestName());
INSTANTIATE_TEST_SUITE_P(Sets, StandStill, testing::ValuesIn(LevelSets()), SetTestName());

} // namespace
