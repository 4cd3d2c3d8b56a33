// A person's timing: every jump of every route may be pressed that many frames earlier or later,
// alone, and the route still reaches the door without a death: 6 in the tutorial, 3 in a casual set
// (and on the mini-game's course), 2 in a hardcore set or a bonus world. Each level's median and
// narrowest window are printed, with its set's name, for the record. So much shorter or longer each
// jump may be held too (a jump that may be cut to a single frame counting as having all the room it
// can on that side), and its median and narrowest are printed besides.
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

// The set a level belongs to, by name.
std::string SetOf(int level) {
  for (const LevelSet& s : LevelSets())
    if (std::find(s.levels.begin(), s.levels.end(), level) != s.levels.end()) return s.name;
  return "no set";
}

// Each level is a case of its own, so that ctest spreads the sets' work over its jobs and no case
// measures more than one route; each prints its figures with its set's name.
class Windows : public testing::TestWithParam<int> {};

TEST_P(Windows, EveryJumpOfTheRouteLeavesAPersonsTimingWindow) {
  const int level = GetParam();
  bool firstOrLast = false;
  for (const LevelSet& s : LevelSets())
    firstOrLast = firstOrLast || level == s.levels.front() || level == s.levels.back();
  if (!kEveryLevel && !firstOrLast) GTEST_SKIP() << "measured on each set's first and last level";
  levelgen::Route route;
  ASSERT_TRUE(BuiltRoute(level, &route));
  levelgen::Sim sim;
  ASSERT_TRUE(sim.Start(level, BuiltLevel(level)));
  const int asked = levelgen::WindowAsked(level);
  // Measured a little past what the set asks, for the figures.
  const std::vector<levelgen::Window> windows = levelgen::MeasureWindows(sim, route, asked + 4);
  std::vector<int> all;
  for (size_t i = 0; i < windows.size(); ++i) {
    EXPECT_GE(windows[i].early, asked) << "jump " << i << " pressed at frame " << route.taps[i].press;
    EXPECT_GE(windows[i].late, asked) << "jump " << i << " pressed at frame " << route.taps[i].press;
    all.push_back(windows[i].Narrowest());
  }
  std::sort(all.begin(), all.end());
  // How much shorter or longer each jump may be held: as much as the set asks either way.
  std::vector<int> held;
  const std::vector<levelgen::Window> holds = levelgen::MeasureHoldWindows(sim, route, asked + 4);
  for (size_t i = 0; i < holds.size(); ++i) {
    held.push_back(levelgen::HeldRoom(holds[i], route.taps[i].hold, asked + 4));
    EXPECT_GE(held.back(), asked) << "jump " << i << " pressed at frame " << route.taps[i].press << ", held "
                                  << route.taps[i].hold;
  }
  std::sort(held.begin(), held.end());
  if (all.empty()) {
    printf("level %d (%s): no jump\n", level, SetOf(level).c_str());
  } else {
    printf("level %d (%s): %zu jumps, windows median %d, narrowest %d frames either way (asked %d); held "
           "longer or shorter: median %d, narrowest %d frames\n",
           level, SetOf(level).c_str(), all.size(), all[all.size() / 2], all.front(), asked,
           held[held.size() / 2], held.front());
  }
}

std::string LevelName(const testing::TestParamInfo<int>& info) {
  return "level_" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Levels, Windows, testing::ValuesIn(levelgen::RouteLevels()), LevelName);

// How long a jump is held: in the tutorial, a jump that needs its height (a full jump up to a ledge)
// cannot be cut to a tap (it falls short), while a tap may be shortened to a single frame.
TEST(HoldWindows, AFullJumpToALedgeMayNotBeCutShortWhereATapMay) {
  int cutShort = 0, taps = 0;
  for (const LevelSet& s : LevelSets()) {
    if (s.kind != LevelSet::Tutorial) continue;
    for (int level : s.levels) {
      levelgen::Route route;
      ASSERT_TRUE(BuiltRoute(level, &route));
      levelgen::Sim sim;
      ASSERT_TRUE(sim.Start(level, BuiltLevel(level)));
      const std::vector<levelgen::Window> held = levelgen::MeasureHoldWindows(sim, route, 30);
      ASSERT_EQ(held.size(), route.taps.size());
      for (size_t i = 0; i < held.size(); ++i) {
        const int hold = route.taps[i].hold;
        EXPECT_LE(held[i].early, hold - 1) << "level " << level << ", jump " << i << " held under a frame";
        // Held at least 6 frames, or it falls short: no tap.
        if (hold - held[i].early > 5) ++cutShort;
        if (held[i].early == hold - 1) ++taps;
      }
    }
  }
  EXPECT_GT(cutShort, 0) << "no full jump of the tutorial needs its height";
  EXPECT_GT(taps, 0) << "no tap of the tutorial may be a single frame";
}

// The tutorial's levels, the shortest: the first jump of their routes that must be held longer than
// a frame, with how much shorter it may be held ('cut'); its level's route and simulation are ready
// for it. -1 when there is none.
int FirstHeldTutorialJump(levelgen::Sim& sim, levelgen::Route* route, int most, int* cut) {
  for (const LevelSet& s : LevelSets()) {
    if (s.kind != LevelSet::Tutorial) continue;
    for (int level : s.levels) {
      if (!BuiltRoute(level, route) || !sim.Start(level, BuiltLevel(level))) return -1;
      levelgen::RouteTrial trial(sim, *route);
      for (size_t i = 0; i < route->taps.size(); ++i) {
        const levelgen::Window w = trial.HoldWindowOf((int)i, most);
        if (w.early + 1 < route->taps[i].hold) {
          *cut = w.early;
          return (int)i;
        }
      }
    }
  }
  return -1;
}

// A jump held for as short as it may be is held for the middle of the lengths it may be held: the
// route still finishes, and the jump has room either way.
TEST(CentreHolds, MovesAHoldAtTheEdgeOfItsLengthsToTheirMiddle) {
  const int most = 12;
  levelgen::Route route;
  levelgen::Sim sim;
  int cut = 0;
  const int jump = FirstHeldTutorialJump(sim, &route, most, &cut);
  ASSERT_GE(jump, 0) << "no jump of the tutorial needs holding";
  route.taps[jump].hold -= cut; // as short as it may be
  const levelgen::Window before = levelgen::RouteTrial(sim, route).HoldWindowOf(jump, most);
  ASSERT_EQ(before.early, 0);
  levelgen::CentreHolds(sim, &route, most);
  levelgen::RouteTrial after(sim, route);
  ASSERT_TRUE(after.Finishes());
  const levelgen::Window w = after.HoldWindowOf(jump, most);
  EXPECT_GE(w.early, 2) << "held " << route.taps[jump].hold;
  EXPECT_GE(w.late, 2) << "held " << route.taps[jump].hold;
}

// Held longer, a jump must mostly be pressed sooner: in the tutorial, the first jump that must be
// held longer than a frame, held nearly as short as it may be, is left little room; pressed and held
// anew together, it has the room the tutorial asks both ways, and no other jump's press less than it
// had or the tutorial asks.
TEST(WidenHolds, PressesAJumpHeldLongerSoonerForRoomBothWays) {
  std::vector<int> tutorial;
  for (const LevelSet& s : LevelSets())
    if (s.kind == LevelSet::Tutorial) tutorial = s.levels;
  ASSERT_FALSE(tutorial.empty());
  const int asked = levelgen::WindowAsked(tutorial.front()), most = 2 * asked + 2;
  levelgen::Route route;
  levelgen::Sim sim;
  int cut = 0;
  const int jump = FirstHeldTutorialJump(sim, &route, most, &cut);
  ASSERT_GE(jump, 0) << "no jump of the tutorial needs holding";
  route.taps[jump].hold -= cut - 2; // nearly as short as it may be
  auto roomOf = [&](const levelgen::Route& r, int i) {
    levelgen::RouteTrial trial(sim, r);
    EXPECT_TRUE(trial.Finishes());
    return std::min(trial.WindowOf(i, most).Narrowest(),
                    levelgen::HeldRoom(trial.HoldWindowOf(i, most), r.taps[i].hold, most));
  };
  ASSERT_LT(roomOf(route, jump), asked);
  const std::vector<levelgen::Window> pressedBefore = levelgen::MeasureWindows(sim, route, most);
  levelgen::WidenHolds(sim, &route, asked, most);
  EXPECT_GE(roomOf(route, jump), asked)
      << "pressed at " << route.taps[jump].press << ", held " << route.taps[jump].hold;
  const std::vector<levelgen::Window> pressed = levelgen::MeasureWindows(sim, route, most);
  for (size_t i = 0; i < pressed.size(); ++i)
    EXPECT_GE(pressed[i].Narrowest(), std::min(pressedBefore[i].Narrowest(), asked)) << "jump " << i;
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

// A portal that holds the hero hidden at its far side (between the sets, level 141): the search
// keeps the way that has been held longest apart from one just come in, so it finds the level's way
// through the portal, and the route it finds is held there and finishes.
TEST(SearchThroughAHoldingPortal, FindsTheWayOnPastThePortal) {
  const int level = 141;
  levelgen::Sim sim;
  ASSERT_TRUE(sim.Start(level, BuiltLevel(level)));
  bool holds = false;
  for (int i = 1; i < GAME_RECTS; ++i)
    holds = holds || (GameRects[i].active && GameRects[i].teleporter && GameRects[i].custom2 > 0);
  ASSERT_TRUE(holds) << "no portal of level " << level << " holds the hero";
  levelgen::SearchOptions options;
  options.apart = levelgen::WindowSought(level) + 2;
  levelgen::Route found;
  std::string why;
  ASSERT_TRUE(levelgen::FindRoute(sim, options, &found, &why)) << why;
  sim.Restart();
  int held = 0;
  for (int f = 0; f < found.frames && !sim.Dead() && !sim.Finished(); ++f) {
    sim.Frame(found.At(f));
    held += sim.Hero().frozen ? 1 : 0;
  }
  EXPECT_TRUE(sim.Finished());
  EXPECT_GE(held, 15); // 0.3 s
}

// The end's room is climbed by a run of jumps each timed by where the last landed, past every
// section, so no easing widens them. Its last jump that needs holding, held as short as it may be:
// the way on from before it is found anew, and every jump then has the room the tutorial asks.
TEST(SearchOnForRoom, FindsTheEndRoomsClimbAnewWhereAJumpIsLeftTooLittleRoom) {
  const int level = 43;
  const int asked = levelgen::WindowAsked(level), most = 2 * asked + 2;
  levelgen::Route route;
  ASSERT_TRUE(BuiltRoute(level, &route));
  levelgen::Sim sim;
  ASSERT_TRUE(sim.Start(level, BuiltLevel(level)));
  int jump = (int)route.taps.size() - 1;
  for (levelgen::RouteTrial trial(sim, route); jump >= 0; --jump) {
    const levelgen::Window w = trial.HoldWindowOf(jump, most);
    if (w.early + 1 < route.taps[jump].hold) {
      route.taps[jump].hold -= w.early;
      break;
    }
  }
  ASSERT_GE(jump, 0) << "no jump of the level needs holding";
  auto roomsOf = [&](const levelgen::Route& r) {
    levelgen::RouteTrial trial(sim, r);
    EXPECT_TRUE(trial.Finishes());
    std::vector<int> rooms;
    for (size_t i = 0; i < r.taps.size(); ++i)
      rooms.push_back(std::min(trial.WindowOf((int)i, most).Narrowest(),
                               levelgen::HeldRoom(trial.HoldWindowOf((int)i, most), r.taps[i].hold, most)));
    return rooms;
  };
  const std::vector<int> before = roomsOf(route);
  ASSERT_LT(before[jump], asked);
  levelgen::SearchOnForRoom(sim, levelgen::SearchOptions(), &route, jump, asked, most);
  const std::vector<int> after = roomsOf(route);
  ASSERT_FALSE(after.empty());
  EXPECT_GE(*std::min_element(after.begin(), after.end()), asked);
}

} // namespace
