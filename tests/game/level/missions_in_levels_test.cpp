// The missions that need a kind of object are completed in the sample pack's own levels, played on
// the game's simulation by scripted runs: the levels' routes (which the route tests play in the
// program), and what a player does off them where a mission asks for it: deaths in hazards (any, by
// fire, by electricity), balloons, a near miss with a shot, teleports, secret items, mushrooms and
// the tutorial's first level run quickly and to the tenth of a second. The level each is played in
// is printed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "level_complete.h"
#include "level_events.h"
#include "level_play.h"
#include "level_sets.h"
#include "mission_table.h"
#include "missions.h"
#include "pack_levels.h"
#include "progress_files.h"

namespace {

// Every mission done but these, so that they are the current ones and count.
void OnlyCurrent(std::initializer_list<int> open) {
  for (int i = 0; i < MISSIONS; ++i) {
    bool keep = std::find(open.begin(), open.end(), i) != open.end();
    Missions[i].completed = keep ? 0 : 1;
    Missions[i].justCompleted = 0;
    Missions[i].counter = 0;
    Missions[i].accumulator = 0;
  }
  ProcessMissions(0);
}

bool Done(std::initializer_list<int> missions) {
  return std::all_of(missions.begin(), missions.end(), [](int m) { return Missions[m].completed == 1; });
}

// The levels a scripted run may be played in: those with a route.
std::vector<int> RouteLevels() { return levelgen::RouteLevels(); }

class MissionsInLevels : public PackLevelTest {
protected:
  void SetUp() override {
    PackLevelTest::SetUp();
    memset(g_levelAchievements, 0, sizeof g_levelAchievements);
    memset(g_globalAchievements, 0, sizeof g_globalAchievements);
    InitMissions();
  }
  void TearDown() override {
    memset(g_levelAchievements, 0, sizeof g_levelAchievements);
    memset(g_globalAchievements, 0, sizeof g_globalAchievements);
    PackLevelTest::TearDown();
  }
  // The level as the build wrote it, at its start, and its route.
  void Start(levelgen::Sim& sim, int level, levelgen::Route* route, bool secret = false) {
    ASSERT_TRUE(sim.Start(level, BuiltLevel(level)));
    ASSERT_TRUE(BuiltRoute(level, route, nullptr, secret)) << "level " << level;
    frames = 0;
  }
  // A frame of play, and the missions' check every tenth frame, as the gameplay window runs them.
  void Frame(levelgen::Sim& sim, const levelgen::Controls& c) {
    sim.Frame(c);
    if (++frames % 10 == 0) ProcessMissions(6 * 0.016f);
  }
  // Plays the route from the start until it ends, the hero dies or 'stop' holds.
  void PlayRoute(levelgen::Sim& sim, const levelgen::Route& route, const std::function<bool()>& stop = {}) {
    for (int f = 0; f < route.frames + 120 && !sim.Dead() && !sim.Finished(); ++f) {
      if (stop && stop()) return;
      Frame(sim, route.At(f));
    }
  }
  // Plays the route of each level in turn, over and again, until the missions are done; the level
  // where the first of its plays counted toward 'counted' (a mission of them), or -1.
  int RouteOverAndAgain(std::initializer_list<int> missions, int counted) {
    for (int level : RouteLevels()) {
      levelgen::Sim sim;
      levelgen::Route route;
      Start(sim, level, &route);
      PlayRoute(sim, route);
      if (Missions[counted].counter == 0 && !Done(missions)) continue;
      for (int again = 0; again < 200 && !Done(missions); ++again) {
        sim.Restart();
        PlayRoute(sim, route);
        EXPECT_TRUE(sim.Finished()) << "level " << level;
      }
      return level;
    }
    return -1;
  }
  int frames = 0;
};

// A way to die in a hazard: from a moment of the route (a state kept), the hero leans toward it and
// taps every 'period' frames (0: never) until it has him.
struct DeathWay {
  levelgen::Sim::State from;
  float towardX = 0;
  int period = 0;
};

TEST_F(MissionsInLevels, DeathsInHazardsCompleteUndyingStubbornImmortalTorchAndElectroman) {
  const struct {
    const char* what;
    std::function<bool(const gameRect&)> hazard;
    std::initializer_list<int> missions;
    int counter; // the mission a death of this kind counts for
    int deaths;
  } cases[] = {
      {"a hazard",
       [](const gameRect& o) { return Lethal(o); },
       {MISSION_UNDYING, MISSION_STUBBORN, MISSION_IMMORTAL},
       MISSION_UNDYING,
       200},
      {"fire",
       [](const gameRect& o) { return (o.lethalCircle && o.fire) || o.laser; },
       {MISSION_TORCH},
       MISSION_TORCH,
       31},
      {"electricity",
       [](const gameRect& o) { return o.lethalCircle && o.electric; },
       {MISSION_ELECTROMAN},
       MISSION_ELECTROMAN,
       41},
  };
  for (const auto& c : cases) {
    OnlyCurrent(c.missions);
    // The first level whose route passes near such a hazard, and a way into it from the route.
    int found = -1;
    DeathWay way;
    levelgen::Sim sim;
    for (int level : RouteLevels()) {
      levelgen::Route route;
      Start(sim, level, &route);
      std::vector<float> hazards;
      for (int i = 1; i < GAME_RECTS; ++i)
        if (GameRects[i].active && c.hazard(GameRects[i])) hazards.push_back(GameRects[i].centerX);
      if (hazards.empty()) continue;
      for (int f = 0; f < route.frames && found < 0 && !sim.Dead(); ++f) {
        sim.Frame(route.At(f));
        if (f % 20 != 0) continue;
        levelgen::Sim::State here;
        sim.Save(&here);
        for (float x : hazards) {
          if (std::fabs(x - sim.Hero().centerX) > 300) continue;
          for (int period : {0, 12, 24}) {
            sim.Restore(here);
            const int before = Missions[c.counter].counter;
            for (int t = 0; t < 240 && !sim.Dead(); ++t) {
              levelgen::Controls in;
              in.lean = x > sim.Hero().centerX ? levelgen::Lean::Right : levelgen::Lean::Left;
              in.down = period > 0 && t % period == 0;
              in.up = period > 0 && t % period == period / 2;
              sim.Frame(in);
            }
            if (Missions[c.counter].counter > before) {
              found = level, way = {here, x, period};
              break;
            }
          }
          if (found >= 0) break;
        }
        sim.Restore(here);
      }
      if (found >= 0) break;
    }
    ASSERT_GE(found, 0) << "no route passes where a death by " << c.what << " is to be had";
    printf("death by %s: level %d (%s)\n", c.what, found, LevelLabel(found).c_str());
    SCOPED_TRACE(std::string("death by ") + c.what + " in level " + LevelLabel(found));
    // Again and again: the level starts anew at that moment after each death, its deaths counted on
    // as the respawn counts them.
    int deaths = 1; // the death that found the way counted too
    while (deaths < c.deaths + 5 && !Done(c.missions)) {
      const int counted = g_levelCurrentData.deaths;
      sim.Restore(way.from);
      g_levelCurrentData.deaths = counted;
      for (int t = 0; t < 240 && !sim.Dead(); ++t) {
        levelgen::Controls in;
        in.lean = way.towardX > sim.Hero().centerX ? levelgen::Lean::Right : levelgen::Lean::Left;
        in.down = way.period > 0 && t % way.period == 0;
        in.up = way.period > 0 && t % way.period == way.period / 2;
        Frame(sim, in);
      }
      ASSERT_TRUE(sim.Dead());
      ++deaths;
    }
    ProcessMissions(0);
    EXPECT_GE(deaths, c.deaths);
    for (int m : c.missions)
      EXPECT_EQ(Missions[m].completed, 1) << Missions[m].name << " at " << Missions[m].counter;
  }
}

// The secret routes of the first levels that hold an item: each takes it on the way to the door.
TEST_F(MissionsInLevels, SecretItemsCompleteMagicFinderAndKnowAllSecrets) {
  OnlyCurrent({MISSION_MAGIC_FINDER, MISSION_KNOW_ALL_SECRETS});
  const std::vector<int> levels = levelgen::SecretLevels();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("level " + LevelLabel(levels[i]));
    levelgen::Sim sim;
    levelgen::Route route;
    Start(sim, levels[i], &route, true);
    PlayRoute(sim, route);
    EXPECT_TRUE(sim.Finished());
    EXPECT_EQ(g_levelCurrentData.secretsTaken, 1);
    EXPECT_EQ(g_levelCurrentData.secretIndex, i);
  }
  ProcessMissions(0);
  EXPECT_EQ(Missions[MISSION_MAGIC_FINDER].completed, 1);
  EXPECT_EQ(Missions[MISSION_KNOW_ALL_SECRETS].completed, 1) << Missions[MISSION_KNOW_ALL_SECRETS].counter;
}

// The routes that pass through a teleporter, pop a balloon or come close to a shot, played again and
// again.
TEST_F(MissionsInLevels, RoutesPlayedAgainCompleteTeleportationBalloonMasterAndRocketChaser) {
  const struct {
    const char* what;
    int mission;
  } cases[] = {{"teleports", MISSION_TELEPORTATION},
               {"balloons", MISSION_BALLOON_MASTER},
               {"a near miss with a shot", MISSION_ROCKET_CHASER}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnlyCurrent({c.mission});
    const int level = RouteOverAndAgain({c.mission}, c.mission);
    ASSERT_GT(level, 0) << "no route counts for " << c.what;
    printf("%s: level %d (%s)\n", c.what, level, LevelLabel(level).c_str());
    ProcessMissions(0);
    EXPECT_EQ(Missions[c.mission].completed, 1) << Missions[c.mission].counter;
  }
}

// The levels whose routes take their mushroom, each to its door (the level's completion counts it).
TEST_F(MissionsInLevels, MushroomsTakenInTenLevelsCompleteShroomHunterAndShroomDestroyer) {
  OnlyCurrent({MISSION_SHROOM_HUNTER, MISSION_SHROOM_DESTROYER});
  int taken = 0;
  std::string where;
  for (int level : RouteLevels()) {
    if (taken == 10) break;
    levelgen::Sim sim;
    levelgen::Route route;
    Start(sim, level, &route);
    g_levelCompleteHook = OnLevelComplete; // the completion books the mushroom
    PlayRoute(sim, route);
    ASSERT_TRUE(sim.Finished()) << "level " << level;
    if (g_levelAchievements[level][LEVEL_WORD_MUSHROOM] == 0) continue;
    ++taken;
    where += " " + LevelLabel(level);
  }
  printf("mushrooms taken in%s\n", where.c_str());
  EXPECT_EQ(taken, 10);
  ProcessMissions(0);
  EXPECT_EQ(Missions[MISSION_SHROOM_HUNTER].completed, 1);
  EXPECT_EQ(Missions[MISSION_SHROOM_DESTROYER].completed, 1) << Missions[MISSION_SHROOM_DESTROYER].counter;
}

// The tutorial's first level, by its route: done within five seconds; and, waiting at the start
// first, at ten seconds and less than a tenth (a try that comes in early or late waits that much
// more or less the next time).
TEST_F(MissionsInLevels, TheTutorialsFirstLevelCompletesFlashAndPerfectTiming) {
  const int level = g_levelStartingIndexes[0];
  SCOPED_TRACE("level " + LevelLabel(level));
  OnlyCurrent({MISSION_PERFECT_TIMING, MISSION_FLASH});
  levelgen::Sim sim;
  levelgen::Route route;
  Start(sim, level, &route);
  PlayRoute(sim, route);
  ASSERT_TRUE(sim.Finished());
  const float run = g_levelCurrentData.levelTime;
  printf("%s run through in %.3f s\n", LevelLabel(level).c_str(), run);
  ProcessMissions(0);
  EXPECT_EQ(Missions[MISSION_FLASH].completed, 1) << run;
  EXPECT_EQ(Missions[MISSION_PERFECT_TIMING].completed, 0);
  int wait = (int)std::lround((10.05f - run) / 0.016f);
  // The door's animation runs in steps of its own, which a frame's wait may move by more than a
  // tenth: near the mark, the tries wait each frame around it in turn.
  for (int attempt = 0; attempt < 16 && Missions[MISSION_PERFECT_TIMING].completed == 0; ++attempt) {
    sim.Restart();
    for (int f = 0; f < wait + route.frames + 120 && !sim.Finished(); ++f) {
      levelgen::Controls still;
      still.lean = levelgen::Lean::Still;
      Frame(sim, f < wait ? still : route.At(f - wait));
      ASSERT_FALSE(sim.Dead()) << "after a wait of " << wait << " frames";
    }
    ASSERT_TRUE(sim.Finished());
    const float t = g_levelCurrentData.levelTime;
    printf("%s after a wait of %d frames in %.3f s\n", LevelLabel(level).c_str(), wait, t);
    wait += attempt < 2 ? (int)std::lround((10.05f - t) / 0.016f) : attempt % 2 ? attempt : -attempt;
    ProcessMissions(0);
  }
  EXPECT_EQ(Missions[MISSION_PERFECT_TIMING].completed, 1);
}

} // namespace
