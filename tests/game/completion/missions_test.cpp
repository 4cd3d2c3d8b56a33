// Missions: the table, the current three, the rules with their off-by-one thresholds, the survival
// timer, the distance rule, the banner queue and the instant unlock's save.
#include "completion_fixture.h"
#include "game_modes.h"
#include "sound_table.h"

namespace {

using MissionsTest = CompletionTest;

// Lists the indexes of the active missions in index order; these tests treat active as current.
std::vector<int> Current() {
  std::vector<int> out;
  for (int i = 0; i < MISSIONS; ++i)
    if (Missions[i].active) out.push_back(i);
  return out;
}

// The 31 missions, each with its texts, reward and progress mode.
struct MissionRow {
  // Position in Missions; the table test also expects it as the mission's rule and icon.
  int index;
  const char* name;
  const char* description;
  const char* progressFormat;
  int reward;
  // The table holds 1 only for Marathon and 2 only for Minime; every other mission has 0.
  int progressMode;
};
// One row per defined mission, indexes 0 to 30, checked against Missions row by row.
const MissionRow kMissionRows[] = {
    {0, "Warming Up", "Complete 6 levels.", "%i completed.", 1, 0},
    {1, "Jumper", "Make 200 jumps", "%i jumps so far", 1, 0},
    {2, "Marathon", "Run 30,000 pixels.", "%i pixels covered.", 2, 1},
    {3, "Perfect Timing", "Complete a level between 10.0 and 10.1 sec.", "", 2, 0},
    {4, "Undying", "Die 50 times.", "%i deaths so far.", 1, 0},
    {5, "I Can Do This", "Complete 12 levels.", "%i levels so far.", 2, 0},
    {6, "Progamer", "Complete any level with a perfect time", "", 1, 0},
    {7, "Flash", "Complete a level in 5 seconds or less.", "Current Time: %i seconds", 1, 0},
    {8, "Shroom Hunter", "Collect 3 mushrooms", "%i so far.", 2, 0},
    {9, "Stubborn", "Die 20 times in a row on a single level.", "%i so far", 1, 0},
    {10, "I Am Legend", "Complete 25 levels", "%i levels so far", 3, 0},
    {11, "Shielded", "Purchase and use a shield", "", 1, 0},
    {12, "Balloon Master", "Jump on 50 balloons.", "%i balloons so far.", 2, 0},
    {13, "Rocket Chaser", "Have a near miss with a projectile.", "", 1, 0},
    {14, "Immortal", "Die 200 times.", "%i times so far.", 2, 0},
    {15, "Easy Peasy", "Complete Vir Idivodor Odid minigame", "", 2, 0},
    {16, "Addicted", "Play the game for a total of 3 hours.", "%i minutes so far.", 2, 0},
    {17, "Torch", "Get burned to a crisp 30 times", "%i so far", 3, 0},
    {18, "Magic Finder", "Collect a secret item.", "%i so far", 3, 0},
    {19, "Follower", "Open 'More Games' or 'About' link in menu.", "", 1, 0},
    {20, "Electroman", "Get electrocuted 40 times", "%i electric shocks so far", 3, 0},
    {21, "Epic Gamer", "Complete 5 levels with a perfect time", "%i levels so far", 3, 0},
    {22, "Minime", "Unlock new character", "", 2, 2},
    {23, "Challenge", "Unlock bonus world.", "", 3, 0},
    {24, "Teleportation", "Use teleporter 50 times.", "Used %i times.", 2, 0},
    {25, "Know All Secrets", "Collect 5 secret items.", "", 3, 0},
    {26, "Shroom Destroyer", "Collect 10 mushrooms", "%i so far.", 3, 0},
    {27, "Bigger Challenge", "Unlock all bonus worlds.", "", 3, 0},
    {28, "Take For The Team", "Unlock 3 bonus characters.", "%i so far", 3, 0},
    {29, "Generosity", "Purchase any amount of mushrooms.", "", 3, 0},
    {30, "Possible Impossible", "Complete 20 levels with a perfect time", "%i so far", 3, 0},
};

// Combines the completion fixture with one MissionRow per test instance.
class MissionTable : public CompletionTest, public ::testing::WithParamInterface<MissionRow> {};

TEST_P(MissionTable, EachMissionHasItsTextsRewardAndProgress) {
  const MissionRow& row = GetParam();
  const mission& m = Missions[row.index];
  EXPECT_EQ(m.defined, 1);
  EXPECT_EQ(m.rule, row.index);
  EXPECT_EQ(m.icon, row.index);
  EXPECT_STREQ(m.name, row.name);
  EXPECT_STREQ(m.description, row.description);
  EXPECT_STREQ(m.progressFormat, row.progressFormat);
  EXPECT_EQ(m.reward, row.reward);
  EXPECT_EQ(m.progressMode, row.progressMode);
  // Only Jumper carries "123" in extra; every other mission's extra is empty. All missions share
  // an unlock timer of 15.
  EXPECT_STREQ(m.extra, row.index == 1 ? "123" : "");
  EXPECT_FLOAT_EQ(m.unlockTimer, 15.0f);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionTable, ::testing::ValuesIn(kMissionRows),
                         [](const ::testing::TestParamInfo<MissionRow>& info) {
                           // Each instance is named by its mission index, so a failure points
                           // straight at its row.
                           return "Mission" + std::to_string(info.param.index);
                         });

TEST_F(MissionsTest, TheTableDefinesThirtyOneMissionsAndTheirAchievementIds) {
  EXPECT_STREQ(Missions[MISSION_WARMING_UP].achievementId, "achievement_warming_up");
  EXPECT_STREQ(Missions[MISSION_FOLLOWER].achievementId, "achievement_follower");
  EXPECT_STREQ(Missions[MISSION_TAKE_FOR_THE_TEAM].achievementId, "achievement_take_for_the_team");
  EXPECT_STREQ(Missions[MISSION_POSSIBLE_IMPOSSIBLE].achievementId, "achievement_possible_impossible");
  // The entry at DEFINED_MISSIONS is undefined, which marks where the table stops.
  EXPECT_EQ(Missions[DEFINED_MISSIONS].defined, 0);
}

TEST_F(MissionsTest, TheCurrentThreeAreTheFirstOpenOnesAndOnlyTheyCount) {
  EXPECT_EQ(Current(), (std::vector<int>{MISSION_WARMING_UP, MISSION_JUMPER, MISSION_MARATHON}));
  // Perfect Timing is not current, so adding to it changes nothing. Only current missions count.
  Missions[MISSION_PERFECT_TIMING].AddToCounter(1.0f);
  EXPECT_EQ(Missions[MISSION_PERFECT_TIMING].counter, 0);
  // Jumper gains 2.5 and then 0.6, so its counter and accumulator drift apart.
  Missions[MISSION_JUMPER].AddToCounter(2.5f);
  Missions[MISSION_JUMPER].AddToCounter(0.6f);
  // The counter is truncated after each addition; the accumulator keeps the fractions.
  EXPECT_EQ(Missions[MISSION_JUMPER].counter, 2);
  EXPECT_NEAR(Missions[MISSION_JUMPER].accumulator, 3.1f, 1e-5);
  // A just-completed mission stays current until its level-end unlock has played.
  Missions[MISSION_WARMING_UP].DoInstantUnlock();
  // Warming Up is completed but still flagged just completed, so processing keeps it among the
  // current three.
  ProcessMissions(0);
  EXPECT_EQ(Current(), (std::vector<int>{MISSION_WARMING_UP, MISSION_JUMPER, MISSION_MARATHON}));
  Missions[MISSION_WARMING_UP].justCompleted = 0;
  // Once the flag is cleared, the next pass drops Warming Up and brings in the next open mission,
  // Perfect Timing.
  ProcessMissions(0);
  EXPECT_EQ(Current(), (std::vector<int>{MISSION_JUMPER, MISSION_MARATHON, MISSION_PERFECT_TIMING}));
}

struct Threshold {
  int mission;
  // Each threshold case runs below and then at once on the same mission, so below must not
  // complete it.
  int below, at; // the counter that does not complete it, and the one that does
};

class MissionThreshold : public CompletionTest, public ::testing::WithParamInterface<Threshold> {};

TEST_P(MissionThreshold, CompletesAtItsCountNotBefore) {
  const Threshold& c = GetParam();
  // MakeCurrent brings the mission under test into the current set; the assert checks that it took
  // effect.
  MakeCurrent(c.mission);
  ASSERT_EQ(Missions[c.mission].active, 1);
  // Stubborn is driven by the level's death count instead of its own counter. Every other mission
  // gets whole steps until its counter reaches n, and each feed ends with one processing pass that
  // checks the rule.
  auto feed = [&](int n) {
    if (c.mission == MISSION_STUBBORN)
      g_levelCurrentData.deaths = n;
    else
      while (Missions[c.mission].counter < n)
        Missions[c.mission].AddToCounter(1.0f);
    ProcessMissions(0);
  };
  feed(c.below);
  EXPECT_EQ(Missions[c.mission].completed, 0);
  feed(c.at);
  EXPECT_EQ(Missions[c.mission].completed, 1);
}

// Every counting rule at its reach (Torch, Electroman and Stubborn complete one past the number their
// text names).
INSTANTIATE_TEST_SUITE_P(
    Missions, MissionThreshold,
    ::testing::Values(Threshold{MISSION_WARMING_UP, 5, 6}, Threshold{MISSION_JUMPER, 199, 200},
                      Threshold{MISSION_UNDYING, 49, 50}, Threshold{MISSION_I_CAN_DO_THIS, 11, 12},
                      Threshold{MISSION_PROGAMER, 0, 1}, Threshold{MISSION_SHROOM_HUNTER, 2, 3},
                      Threshold{MISSION_STUBBORN, 20, 21}, Threshold{MISSION_I_AM_LEGEND, 24, 25},
                      Threshold{MISSION_SHIELDED, 0, 1}, Threshold{MISSION_BALLOON_MASTER, 49, 50},
                      Threshold{MISSION_IMMORTAL, 199, 200}, Threshold{MISSION_EASY_PEASY, 0, 1},
                      Threshold{MISSION_TORCH, 30, 31}, Threshold{MISSION_MAGIC_FINDER, 0, 1},
                      Threshold{MISSION_FOLLOWER, 0, 1}, Threshold{MISSION_ELECTROMAN, 40, 41},
                      Threshold{MISSION_EPIC_GAMER, 4, 5}, Threshold{MISSION_TELEPORTATION, 49, 50},
                      Threshold{MISSION_KNOW_ALL_SECRETS, 4, 5}, Threshold{MISSION_SHROOM_DESTROYER, 9, 10},
                      Threshold{MISSION_GENEROSITY, 0, 1}, Threshold{MISSION_POSSIBLE_IMPOSSIBLE, 19, 20}),
    [](const ::testing::TestParamInfo<Threshold>& info) {
      // Cases are named by their mission index.
      return "Mission" + std::to_string(info.param.mission);
    });

struct Timed {
  int mission;
  float time;
  // True when a finished run at this level time should complete the mission.
  bool completes;
};

class MissionTime : public CompletionTest, public ::testing::WithParamInterface<Timed> {};

TEST_P(MissionTime, CompletesOnlyOnAFinishedRunInsideItsTimes) {
  const Timed& c = GetParam();
  MakeCurrent(c.mission);
  g_levelCurrentData.levelTime = c.time;
  ProcessMissions(0);
  // The time alone does nothing until the hero's level is marked finished.
  EXPECT_EQ(Missions[c.mission].completed, 0); // not finished yet
  GameRects[0].levelFinished = 1;
  ProcessMissions(0);
  EXPECT_EQ(Missions[c.mission].completed, c.completes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionTime,
                         ::testing::Values(Timed{3, 10.0f, true}, Timed{3, 10.1f, true},
                                           Timed{3, 9.99f, false}, Timed{3, 10.11f, false},
                                           Timed{7, 5.0f, true}, Timed{7, 5.01f, false}));

TEST_F(MissionsTest, ANearMissIsUndoneByADeathWithinTwentyChecks) {
  MakeCurrent(13);
  // A near miss sets the counter to 1, and each processing pass then adds one: ten passes give 11.
  Missions[MISSION_ROCKET_CHASER].AddToCounter(1.0f);
  for (int i = 0; i < 10; ++i)
    ProcessMissions(0.1f);
  EXPECT_EQ(Missions[MISSION_ROCKET_CHASER].counter, 11);
  // A death within the window resets the counter to 0, so the near miss no longer counts.
  GameRects[0].dead = 1;
  ProcessMissions(0.1f);
  EXPECT_EQ(Missions[MISSION_ROCKET_CHASER].counter, 0);
  GameRects[0].dead = 0;
  Missions[MISSION_ROCKET_CHASER].AddToCounter(1.0f);
  // After a fresh near miss, 19 passes are not enough; the twentieth completes the mission.
  for (int i = 0; i < 19; ++i)
    ProcessMissions(0.1f);
  EXPECT_EQ(Missions[MISSION_ROCKET_CHASER].completed, 0);
  ProcessMissions(0.1f);
  EXPECT_EQ(Missions[MISSION_ROCKET_CHASER].completed, 1);
}

TEST_F(MissionsTest, DistanceCountsInTheLevelOnlyAndRunningLeftTakesItBack) {
  GameRects[0].vx = 300;
  // Outside MODE_PLAY no distance is counted, whatever the hero's speed.
  g_currentMode = MODE_MAIN_MENU;
  ProcessMissions(0.1f);
  EXPECT_FLOAT_EQ(Missions[MISSION_MARATHON].accumulator, 0);
  g_currentMode = MODE_PLAY;
  ProcessMissions(0.1f);
  EXPECT_NEAR(Missions[MISSION_MARATHON].accumulator, 50, 1e-3); // 300 px/s x 1/60 s x 10
  // Running left at 600 px/s takes away 100 per check, so 50 becomes -50.
  GameRects[0].vx = -600;
  ProcessMissions(0.1f);
  EXPECT_NEAR(Missions[MISSION_MARATHON].accumulator, -50, 1e-3);
  // The accumulator is placed 5 px short of 30000. Standing still (vx 0) must not complete the
  // mission, and the next 10 px take it to 30005.
  Missions[MISSION_MARATHON].accumulator = 29995.0f;
  GameRects[0].vx = 0;
  ProcessMissions(0.1f);
  EXPECT_EQ(Missions[MISSION_MARATHON].completed, 0);
  GameRects[0].vx = 60; // 10 px a check
  ProcessMissions(0.1f);
  EXPECT_EQ(Missions[MISSION_MARATHON].completed, 1);
}

TEST_F(MissionsTest, TwoBannersShowOneAfterTheOther) {
  // Two instant unlocks queue two banners, which are shown in unlock order.
  Missions[MISSION_WARMING_UP].DoInstantUnlock();
  Missions[MISSION_JUMPER].DoInstantUnlock();
  unlockedMissionY = -80.0f;
  std::vector<int> shown;
  float lowest = -80.0f;
  for (int i = 0; i < 100; ++i) {
    // currentMission is cleared every frame, so what is recorded is what that frame's draw
    // selected. At 0.125 s a frame, 40 frames make 5 s.
    currentMission = -1;
    DrawUnlockedMissionsIfAny(0.125f);
    shown.push_back(currentMission);
    // Tracks the lowest point the banner reached, i.e. its highest y.
    if (unlockedMissionY > lowest) lowest = unlockedMissionY;
  }
  // 5 s (40 frames) of mission 0, then 5 s of mission 1, then nothing.
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(shown[i], i < 40 ? 0 : i < 80 ? 1 : -1) << i;
  EXPECT_FLOAT_EQ(lowest, 24.0f);
  // The banner slid down to its cap and back up to its rest.
  EXPECT_FLOAT_EQ(unlockedMissionY, -80.0f);
}

TEST_F(MissionsTest, AnInstantUnlockSavesTheMissionFileAndPlaysItsSound) {
  // Seven jumps give a known counter value to find in the saved file.
  Missions[MISSION_JUMPER].counter = 7;
  Missions[MISSION_JUMPER].DoInstantUnlock();
  EXPECT_TRUE(Played(SOUND_MISSION_COMPLETED));
  std::ifstream in(DataPath("missions.cfg"), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file has a fixed size of 1500 bytes. Jumper, mission 1, has its fields starting at byte
  // 15.
  ASSERT_EQ(bytes.size(), 1500u);
  EXPECT_EQ(bytes[15 + 0], 7);  // counter
  EXPECT_EQ(bytes[15 + 8], 1);  // completed
  EXPECT_EQ(bytes[15 + 9], 1);  // just completed
  EXPECT_EQ(bytes[15 + 14], 1); // current
  // A second unlock of a done mission changes nothing.
  Missions[MISSION_JUMPER].bannerTimer = 2;
  Missions[MISSION_JUMPER].DoInstantUnlock();
  EXPECT_FLOAT_EQ(Missions[MISSION_JUMPER].bannerTimer, 2);
}

TEST_F(MissionsTest, UnlockRulesReadTheCharactersAndBonusWorlds) {
  // The unlock globals are copied out here and restored at the end, so later tests see them
  // unchanged.
  int characters[15], worlds[WORLDS];
  memcpy(characters, g_charactersUnlocked, sizeof characters);
  memcpy(worlds, g_worldsUnlocked, sizeof worlds);
  for (int i = 1; i < 15; ++i)
    g_charactersUnlocked[i] = 0;
  for (int i = 10; i < 15; ++i)
    g_worldsUnlocked[i] = 0;
  // Only character 0 stays unlocked and worlds 10 to 14 are locked, so neither unlock rule can
  // hold yet.
  MakeCurrent(22); // 22, 23, 24
  EXPECT_EQ(Missions[MISSION_MINIME].completed + Missions[MISSION_CHALLENGE].completed, 0);
  // Any one extra character completes Minime, and any one world from 10 to 14 completes Challenge.
  g_charactersUnlocked[4] = 1;
  g_worldsUnlocked[12] = 1;
  ProcessMissions(0);
  EXPECT_EQ(Missions[MISSION_MINIME].completed, 1);
  EXPECT_EQ(Missions[MISSION_CHALLENGE].completed, 1);
  MakeCurrent(27); // 27, 28, 29
  for (int i = 10; i < 14; ++i)
    g_worldsUnlocked[i] = 1;
  // Four of the five worlds do not complete Bigger Challenge. Take For The Team counts characters
  // 4 and 5 as 2.
  g_charactersUnlocked[5] = 1;
  ProcessMissions(0);
  EXPECT_EQ(Missions[MISSION_BIGGER_CHALLENGE].completed, 0);
  EXPECT_EQ(Missions[MISSION_TAKE_FOR_THE_TEAM].counter, 2);
  // The fifth world completes Bigger Challenge, and character 6 brings Take For The Team to its 3.
  g_worldsUnlocked[14] = 1;
  g_charactersUnlocked[6] = 1;
  ProcessMissions(0);
  EXPECT_EQ(Missions[MISSION_BIGGER_CHALLENGE].completed, 1);
  EXPECT_EQ(Missions[MISSION_TAKE_FOR_THE_TEAM].completed, 1);
  // Puts back the saved unlock globals for the tests that follow.
  memcpy(g_charactersUnlocked, characters, sizeof characters);
  memcpy(g_worldsUnlocked, worlds, sizeof worlds);
}

} // namespace
