// The missions that need a kind of object are completed in the sample pack's own levels, played
// in the in-level mode by a scripted player: deaths in hazards (any, by fire, by electricity),
// balloons, a near miss with a projectile, teleports, secret items and mushrooms. The level each
// is played in is the first of the pack that holds the object, and its label is printed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "buttons.h"
#include "inlevel_mode.h"
#include "level_gen.h"
#include "level_layout.h"
#include "level_play.h"
#include "mission_table.h"
#include "missions.h"
#include "object_list.h"
#include "pack_levels.h"
#include "progress_files.h"
#include "touch_controls.h"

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

class MissionsInLevels : public PackLevelTest {
protected:
  void SetUp() override {
    PackLevelTest::SetUp();
    g_accelerometerControl = 1;
    g_paused = false;
    memset(g_levelAchievements, 0, sizeof g_levelAchievements);
    memset(g_globalAchievements, 0, sizeof g_globalAchievements);
    InitMissions();
  }
  void TearDown() override {
    jumpButtonPressed = false;
    ClearButtons();
    memset(g_levelAchievements, 0, sizeof g_levelAchievements);
    memset(g_globalAchievements, 0, sizeof g_globalAchievements);
    PackLevelTest::TearDown();
  }

  // The first level of the pack (past the menus' and the mini-game's) holding an object the
  // predicate accepts; that object's slot in *slot.
  int FirstLevelWith(const std::function<bool(const gameRect&)>& accept, int* slot) {
    for (int n : levelgen::LevelNumbers()) {
      if (n == 0 || n == 19 || n == 20) continue;
      EditorLoad(("level" + std::to_string(n)).c_str());
      for (int i = 1; i < GAME_RECTS; ++i)
        if (GameRects[i].active && accept(GameRects[i])) {
          *slot = i;
          return n;
        }
    }
    return -1;
  }
  void Enter(int level) {
    g_levelSelected = level;
    g_currentMode = 9;
    mode.InitMode();
    walkerHold = 0;
  }
  // One frame of the in-level mode, and the missions' check every tenth frame, as the gameplay
  // window runs them.
  void Frame() {
    mode.Draw(0.016f);
    if (++frames % 10 == 0) ProcessMissions(6 * 0.016f);
  }
  void Press() { GameRectStylusDown(240, 200); }
  void Release() { GameRectStylusUp(240, 200); }
  // A step of a player who walks toward x at 300 px/s (or at the speed given), jumping, held to the full, at
  // a gap or a wall ahead and off a wall he is against; with jumps off he walks into what lies ahead.
  void Walk(float x, bool jumps = true, float speed = 300) {
    gameRect& hero = GameRects[0];
    float dir = x > hero.centerX ? 1.0f : -1.0f;
    hero.steerable = 1;
    hero.inputSpeed = speed * dir;
    if (walkerHold > 0 && --walkerHold == 0) Release();
    if (!jumps || walkerHold > 0) return;
    bool standing = !hero.inAir && hero.contactFloor > -3;
    float front = dir > 0 ? hero.box.right : hero.box.left, feet = hero.box.bottom;
    float probe = front + 30 * dir;
    bool gap =
        !SolidIn(std::min(probe, probe + 10 * dir), feet - 1, std::max(probe, probe + 10 * dir), feet + 100);
    bool wall =
        SolidIn(std::min(front, front + 30 * dir), hero.box.top, std::max(front, front + 30 * dir), feet - 3);
    if ((standing && (gap || wall)) || (!standing && hero.contactWall > -3)) {
      Press();
      walkerHold = 13;
    }
  }
  // Frames until the condition holds, at most n; false when it never did.
  bool Until(int n, const std::function<void()>& step, const std::function<bool()>& done) {
    for (int i = 0; i < n && !done(); ++i) {
      step();
      Frame();
    }
    return done();
  }
  // Lives lost in the hazard of the slot, one after another: the player walks up to its pit and
  // into it; the level starts again after each death. The deaths counted, at most n.
  int DieIn(int level, int slot, int n, const std::function<bool()>& enough) {
    Enter(level);
    const float hazardX = GameRects[slot].centerX;
    int deaths = 0;
    for (int f = 0; f < 60 * 60 * 90 && deaths < n && !enough(); ++f) {
      gameRect& hero = GameRects[0];
      bool wasDead = hero.dead;
      Walk(hazardX + 200, hero.centerX < hazardX - 120);
      Frame();
      if (!wasDead && GameRects[0].dead) ++deaths;
    }
    return deaths;
  }

  questGame mode;
  int frames = 0, walkerHold = 0;
};

TEST_F(MissionsInLevels, DeathsInHazardsCompleteUndyingStubbornImmortalTorchAndElectroman) {
  const struct {
    const char* what;
    std::function<bool(const gameRect&)> hazard;
    std::initializer_list<int> missions;
    int deaths;
  } cases[] = {
      {"a hazard", [](const gameRect& o) { return Lethal(o); }, {4, 9, 14}, 200},
      {"fire", [](const gameRect& o) { return (o.lethalCircle && o.fire) || o.laser; }, {17}, 31},
      {"electricity", [](const gameRect& o) { return o.lethalCircle && o.electric; }, {20}, 41},
  };
  for (const auto& c : cases) {
    // One at the bottom of a pit, below the start's floor.
    int slot = 0,
        level = FirstLevelWith(
            [&](const gameRect&o) { return c.hazard(o) && o.y > (float)g_levelCur.startY + 60; }, &slot);
    ASSERT_GT(level, 0) << "no level holds " << c.what;
    printf("death by %s: level %d (%s)\n", c.what, level, LevelLabel(level).c_str());
    SCOPED_TRACE(std::string("death by ") + c.what + " in level " + LevelLabel(level));
    OnlyCurrent(c.missions);
    std::vector<int> open(c.missions);
    int deaths = DieIn(level, slot, c.deaths + 5, [&] {
      return std::all_of(open.begin(), open.end(), [](int m) { return Missions[m].completed == 1; });
    });
    EXPECT_GE(deaths, c.deaths);
    for (int m : c.missions)
      EXPECT_EQ(Missions[m].completed, 1) << Missions[m].name << " at " << Missions[m].counter;
  }
}

TEST_F(MissionsInLevels, SecretItemsCompleteMagicFinderAndKnowAllSecrets) {
  OnlyCurrent({18, 25});
  const std::vector<int> levels = levelgen::SecretLevels();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("level " + LevelLabel(levels[i]));
    Enter(levels[i]);
    const levelgen::SteadyTaps taps = levelgen::kSteadyRhythms[1];
    int f = 0;
    // Up the wall at the hero's back, into the alcove with the item; then on to the door.
    ASSERT_TRUE(Until(
        60 * 20,
        [&] {
          GameRects[0].steerable = 1;
          GameRects[0].inputSpeed = -350;
          if (taps.Down(f)) Press();
          if (taps.Up(f)) Release();
          ++f;
        },
        [] { return g_levelCurrentData.secretsTaken > 0; }));
    Release();
    ASSERT_TRUE(Until(
        60 * 90, [&] { Walk(1e9f); }, [] { return GameRects[0].levelFinished == 1; }));
    EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_SECRETS + i], 1);
  }
  ProcessMissions(0);
  EXPECT_EQ(Missions[18].completed, 1);
  EXPECT_EQ(Missions[25].completed, 1) << Missions[25].counter;
}

TEST_F(MissionsInLevels, FiftyTeleportsCompleteTeleportation) {
  int slot = 0,
      level = FirstLevelWith([](const gameRect&o) { return o.teleporter && o.custom1 >= 0; }, &slot);
  ASSERT_GT(level, 0);
  printf("teleporter: level %d (%s)\n", level, LevelLabel(level).c_str());
  SCOPED_TRACE("level " + LevelLabel(level));
  OnlyCurrent({24});
  Enter(level);
  const float entrance = GameRects[slot].centerX;
  // Through it, back over the pit on foot, and through it again.
  EXPECT_TRUE(Until(
      60 * 60 * 10, [&] { Walk(GameRects[0].centerX > entrance + 5 ? entrance - 40 : entrance + 40); },
      [] { return Missions[24].completed == 1; }))
      << Missions[24].counter;
}

TEST_F(MissionsInLevels, FiftyBalloonsCompleteBalloonMaster) {
  int slot = 0, level = FirstLevelWith([](const gameRect&o) { return o.balloon != 0; }, &slot);
  ASSERT_GT(level, 0);
  printf("balloons: level %d (%s)\n", level, LevelLabel(level).c_str());
  SCOPED_TRACE("level " + LevelLabel(level));
  OnlyCurrent({12});
  Enter(level);
  // To and fro over the balloons, jumping up to them and off the walls of the pit below.
  float first = GameRects[slot].centerX, last = first + 140;
  float target = last + 60;
  const levelgen::SteadyTaps taps = levelgen::kSteadyRhythms[1];
  int f = 0;
  EXPECT_TRUE(Until(
      60 * 60 * 10,
      [&] {
        gameRect& hero = GameRects[0];
        if (hero.centerX < first - 200) {
          Walk(first - 40);
          return;
        }
        if (hero.centerX > last + 50) target = first - 60;
        if (hero.centerX < first - 50) target = last + 60;
        hero.steerable = 1;
        hero.inputSpeed = target > hero.centerX ? 350 : -350;
        if (taps.Down(f)) Press();
        if (taps.Up(f)) Release();
        ++f;
      },
      [] { return Missions[12].completed == 1; }))
      << Missions[12].counter;
}

TEST_F(MissionsInLevels, ANearMissWithAShotCompletesRocketChaser) {
  // A gun whose shots burst the widest, so that a near miss passes clear of them.
  int slot = 0, level = FirstLevelWith(
                    [](const gameRect&o) {
                      if (!o.guns) return false;
                      gameRect shot;
                      shot.Init(1, 0, 0, o.type + 1, true);
                      return shot.radius >= 5000;
                    },
                    &slot);
  ASSERT_GT(level, 0);
  printf("a gun's shot: level %d (%s)\n", level, LevelLabel(level).c_str());
  SCOPED_TRACE("level " + LevelLabel(level));
  OnlyCurrent({13});
  Enter(level);
  const float under = GameRects[slot].centerX - 250;
  // To a place below the shots' line, then jumps held to the full, twice each, until a shot
  // passes close; then standing still while the check counts on.
  ASSERT_TRUE(Until(
      60 * 60, [&] { Walk(under); }, [&] { return std::fabs(GameRects[0].centerX - under) < 20; }));
  int f = 0;
  ASSERT_TRUE(Until(
      60 * 60,
      [&] {
        gameRect& hero = GameRects[0];
        hero.steerable = 1;
        hero.inputSpeed = 0;
        int phase = f++ % 60;
        if (phase == 0 || phase == 17) Press();
        if (phase == 13 || phase == 30) Release();
      },
      [] { return Missions[13].counter > 0; }));
  Release();
  EXPECT_TRUE(Until(
      60 * 20, [] { GameRects[0].inputSpeed = 0; }, [] { return Missions[13].completed == 1; }))
      << Missions[13].counter;
  EXPECT_FALSE(GameRects[0].dead);
}

TEST_F(MissionsInLevels, MushroomsTakenInTenLevelsCompleteShroomHunterAndShroomDestroyer) {
  OnlyCurrent({8, 26});
  int taken = 0;
  std::string where;
  for (int n : levelgen::LevelNumbers()) {
    if (n == 0 || n == 19 || n == 20 || taken == 10) continue;
    Enter(n);
    int slot = -1;
    for (int i = 1; i < GAME_RECTS; ++i)
      if (GameRects[i].active && GameRects[i].mushroom) slot = i;
    if (slot < 0) continue;
    SCOPED_TRACE("level " + LevelLabel(n));
    // Up onto the platform from a run-up, along it into the mushroom; back for another go when
    // past it; then on to the door.
    float target = 0;
    bool got = Until(
        60 * 40,
        [&] {
          gameRect& hero = GameRects[0];
          const float m = GameRects[slot].centerX;
          if (hero.centerX > m + 120) target = m - 160;
          if (hero.centerX < m - 150 || target == 0) target = m + 200;
          bool standing = !hero.inAir && hero.contactFloor > -3;
          float ahead = m - hero.centerX;
          if (target > hero.centerX && standing && walkerHold == 0 && ahead > 60 && ahead < 110) {
            Press();
            walkerHold = 13;
          }
          Walk(target);
        },
        [] { return g_levelCurrentData.mushroomsTaken > 0; });
    if (!got) continue;
    ASSERT_TRUE(Until(
        60 * 90, [&] { Walk(1e9f); }, [] { return GameRects[0].levelFinished == 1; }));
    ++taken;
    where += " " + LevelLabel(n);
  }
  printf("mushrooms taken in%s\n", where.c_str());
  EXPECT_EQ(taken, 10);
  ProcessMissions(0);
  EXPECT_EQ(Missions[8].completed, 1);
  EXPECT_EQ(Missions[26].completed, 1) << Missions[26].counter;
}

// The tutorial's first level is a run to the door: run through at full speed, it is done in five
// seconds; wait at its start first, and it is done in ten.
TEST_F(MissionsInLevels, TheTutorialsFirstLevelCompletesFlashAndPerfectTiming) {
  const int level = g_levelStartingIndexes[0];
  SCOPED_TRACE("level " + LevelLabel(level));
  OnlyCurrent({3, 7});
  Enter(level);
  ASSERT_TRUE(Until(
      60 * 30, [&] { Walk(1e9f, true, 350); }, [] { return GameRects[0].levelFinished == 1; }));
  const float run = g_levelCurrentData.levelTime;
  printf("%s run through in %.3f s\n", LevelLabel(level).c_str(), run);
  ProcessMissions(0);
  EXPECT_EQ(Missions[7].completed, 1) << g_levelCurrentData.levelTime;
  EXPECT_EQ(Missions[3].completed, 0);
  // Standing still first, as long as it takes to reach the door at ten seconds and a little; a
  // try that comes in early or late waits that much more or less the next time.
  float wait = 10.05f - run;
  for (int attempt = 0; attempt < 5 && Missions[3].completed == 0; ++attempt) {
    Enter(level);
    ASSERT_TRUE(Until(
        60 * 30,
        [&] {
          if (g_levelCurrentData.levelTime < wait) {
            GameRects[0].steerable = 1;
            GameRects[0].inputSpeed = 0;
          } else {
            Walk(1e9f, true, 350);
          }
        },
        [] { return GameRects[0].levelFinished == 1; }));
    const float t = g_levelCurrentData.levelTime;
    printf("%s after a wait of %.3f s in %.3f s\n", LevelLabel(level).c_str(), wait, t);
    wait += 10.05f - t;
    ProcessMissions(0);
  }
  EXPECT_EQ(Missions[3].completed, 1);
}

} // namespace
