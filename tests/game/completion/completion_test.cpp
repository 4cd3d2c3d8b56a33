// Level completion: the run booked into the records and missions, the ghost kept only for a new
// best, the score, the level-end taps and buttons, and the navigation actions; counts that stop
// where the progress files' readers stop taking them.
#include "completion_fixture.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <map>

#include "background_fitting.h"
#include "game_modes.h"
#include "level_events.h"
#include "level_layout.h"
#include "score.h"

namespace {

// The level-end presentation the accepting tap starts counts its starts.
int levelEndAnimations = 0;
bool lastPhase = false;
void CountLevelEndAnimation(bool phase1) {
  ++levelEndAnimations;
  lastPhase = phase1;
}

class LevelCompleteTest : public CompletionTest {
protected:
  void SetUp() override {
    CompletionTest::SetUp();
    levelEndAnimations = 0;
    keepPresentation = g_levelEndAnimationHook;
    g_levelEndAnimationHook = CountLevelEndAnimation;
    memcpy(starts, g_levelStartingIndexes, sizeof starts);
    memcpy(amounts, g_levelAmounts, sizeof amounts);
    // One set of levels 1-20 first in the tables.
    g_levelStartingIndexes[0] = 1;
    g_levelAmounts[0] = 20;
  }
  void TearDown() override {
    g_levelEndAnimationHook = keepPresentation;
    memcpy(g_levelStartingIndexes, starts, sizeof starts);
    memcpy(g_levelAmounts, amounts, sizeof amounts);
    CompletionTest::TearDown();
  }
  int starts[40], amounts[20];
  void (*keepPresentation)(bool) = nullptr;
  // A finished run of the current level; its ghost holds the run's time in x and the run's count
  // (1 for the test's first) in y, so that two runs of one time are told apart.
  void Finish(float time, int rank) {
    g_levelCurrentData.levelTime = time;
    g_levelCurrentData.rank = rank;
    g_levelCurrentData.frames = 30;
    ++runs;
    for (int k = 0; k <= 30; ++k) {
      g_levelCurrentData.frames = k;
      Recordings[0].Record(time * 100 + k, 2000 + (float)runs, 0, 0, false, 0, 0, 1, 0);
    }
    OnLevelComplete();
  }
  int runs = 0;
  std::vector<char> Slurp(const std::string& name) const {
    std::ifstream in(DataPath(name), std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The x of the ghost file's first frame: which run it holds.
  float GhostRun() const {
    std::vector<char> b = Slurp("record1--0.r");
    if (b.size() < 8) return -1;
    float x;
    memcpy(&x, b.data() + 4, 4);
    return x / 100;
  }
  // The count of the run the ghost file holds, or -1.
  int GhostRunCount() const {
    std::vector<char> b = Slurp("record1--0.r");
    if (b.size() < 12) return -1;
    float y;
    memcpy(&y, b.data() + 8, 4);
    return (int)y - 2000;
  }
};

TEST_F(LevelCompleteTest, AFirstRunIsBookedWholeAndSaved) {
  g_levelCurrentData.mushroomsTaken = 1;
  g_levelCurrentData.secretsTaken = 1;
  g_levelCurrentData.secretIndex = 3;
  g_levelCurrentData.deaths = 7;
  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = 4;
  GlobalData.characterIndex = 2;
  Finish(12.5f, 4);
  const s32* rec = g_levelAchievements[1];
  EXPECT_FLOAT_EQ(GetLevelBestTime(1, 0), 12.5f);
  EXPECT_EQ(rec[LEVEL_WORD_RANK], 4);
  EXPECT_EQ(rec[LEVEL_WORD_COMPLETIONS], 1);
  EXPECT_EQ(rec[LEVEL_WORD_DEATHS], 7);
  EXPECT_EQ(rec[LEVEL_WORD_MUSHROOM + 2], 1);
  EXPECT_EQ(rec[LEVEL_WORD_MUSHROOM], 0);
  EXPECT_EQ(g_levelAchievements[2][LEVEL_WORD_OPENED], 1);
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_MUSHROOMS], 5);
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_SECRETS + 3], 1);
  EXPECT_EQ(g_levelCurrentData.deaths, 0);
  EXPECT_EQ(Missions[MISSION_WARMING_UP].counter, 1);
  // 30 for the perfect rank, 40 for the rank, 17.5 for the time.
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_SCORE], 87);
  // The ghost holds one frame less than the last index.
  EXPECT_EQ(Slurp("record1--0.r").size(), 4u + 49 * 30);
  for (const char* f : {"allinfo.dat", "global.cfg", "missions.cfg", "options.cfg", "date.cfg"})
    EXPECT_TRUE(std::filesystem::exists(DataPath(f))) << f;
  // A second completion keeps the deaths of the first.
  g_levelCurrentData.deaths = 3;
  Finish(20, 1);
  EXPECT_EQ(rec[LEVEL_WORD_COMPLETIONS], 2);
  EXPECT_EQ(rec[LEVEL_WORD_DEATHS], 7);
}

// A completion replaces each progress file once: the level records are not written a second time
// beside the rest. Counted as the files come into place in the data directory.
TEST_F(LevelCompleteTest, ACompletionWritesEachProgressFileOnce) {
  std::filesystem::create_directories(DataPath(""));
  int watch = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, DataPath("").c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  Finish(12.5f, 4);
  std::map<std::string, int> written;
  alignas(inotify_event) char buffer[16384];
  for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
    for (char* p = buffer; p < buffer + n;) {
      const inotify_event* e = (const inotify_event*)p;
      // A file comes into place either renamed over the old one or written where it stands.
      if (e->len && (e->mask & IN_MOVED_TO)) written[e->name]++;
      p += sizeof(inotify_event) + e->len;
    }
  close(watch);
  for (const char* f : {"allinfo.dat", "global.cfg", "missions.cfg", "options.cfg", "date.cfg"})
    EXPECT_EQ(written[f], 1) << f;
}

TEST_F(LevelCompleteTest, TheMushroomOfTheRunIsAddedToAFullWalletWithoutPassingItsTop) {
  // A wallet read from a progress file may hold the largest count there is.
  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = INT32_MAX;
  g_levelCurrentData.mushroomsTaken = 1;
  Finish(12.5f, 3);
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_MUSHROOMS], INT32_MAX);
}

TEST_F(LevelCompleteTest, RewardsReachTheCurrentMissions) {
  MakeCurrent(6); // 6, 7, 8
  g_levelCurrentData.mushroomsTaken = 1;
  Finish(30, 4);
  EXPECT_EQ(Missions[MISSION_PROGAMER].counter, 1);      // the first perfect rank
  EXPECT_EQ(Missions[MISSION_SHROOM_HUNTER].counter, 1); // the mushroom
  MakeCurrent(21); // 21, 22, 23: a perfect rank again on a level that has it counts no more
  Finish(29, 4);
  EXPECT_EQ(Missions[MISSION_EPIC_GAMER].counter, 0);
  MakeCurrent(26);
  g_levelCurrentData.mushroomsTaken = 1;
  Finish(28, 2);
  EXPECT_EQ(Missions[MISSION_SHROOM_DESTROYER].counter, 1);
}

struct Second {
  float time;
  int rank;
  bool replaces;
};

class GhostKept : public LevelCompleteTest, public ::testing::WithParamInterface<Second> {};

TEST_P(GhostKept, OnlyAFasterRunReplacesTheGhostTheBestTimeAndTheRank) {
  Finish(12.5f, 3);
  ASSERT_FLOAT_EQ(GhostRun(), 12.5f);
  ASSERT_EQ(GhostRunCount(), 1);
  Finish(GetParam().time, GetParam().rank);
  bool replaced = GetParam().replaces;
  EXPECT_EQ(GhostRunCount(), replaced ? 2 : 1) << "an equal time keeps the first run's ghost";
  EXPECT_FLOAT_EQ(GhostRun(), replaced ? GetParam().time : 12.5f);
  EXPECT_FLOAT_EQ(GetLevelBestTime(1, 0), replaced ? GetParam().time : 12.5f);
  EXPECT_EQ(g_levelAchievements[1][LEVEL_WORD_RANK], replaced ? GetParam().rank : 3);
}

INSTANTIATE_TEST_SUITE_P(Completion, GhostKept,
                         ::testing::Values(Second{13.0f, 4, false}, Second{12.5f, 4, false},
                                           Second{11.0f, 2, true}));

TEST_F(LevelCompleteTest, AnotherCharactersFirstRunReplacesTheRankWithItsOwn) {
  Finish(10, 4);
  g_characterID = 3;
  Finish(40, 1);
  EXPECT_EQ(g_levelAchievements[1][LEVEL_WORD_RANK], 1);
  EXPECT_TRUE(std::filesystem::exists(DataPath("record1--3.r")));
  EXPECT_FLOAT_EQ(GetLevelBestTime(1, 0), 10);
}

TEST_F(LevelCompleteTest, TheLastLevelOfTheRecordsOpensNothingBeyondThem) {
  g_levelSelected = 399;
  s32 before[GLOBAL_ACHIEVEMENT_WORDS];
  memcpy(before, g_globalAchievements, sizeof before);
  Finish(20, 2);
  EXPECT_EQ(g_levelAchievements[399][LEVEL_WORD_COMPLETIONS], 1);
  EXPECT_EQ(g_levelAchievements[399][LEVEL_WORD_OPENED], 0);
  // Nothing past the level records changed but the score.
  for (int i = 0; i < GLOBAL_ACHIEVEMENT_WORDS; ++i)
    if (i != GLOBAL_WORD_SCORE && i != GLOBAL_WORD_PREVIOUS_SCORE) {
      EXPECT_EQ(g_globalAchievements[i], before[i]) << i;
    }
}

TEST_F(LevelCompleteTest, TheScoreCountsCompletedLevelsOnly) {
  g_globalAchievements[GLOBAL_WORD_SCORE] = 11;
  g_levelAchievements[5][LEVEL_WORD_COMPLETIONS] = 1;
  g_levelAchievements[5][LEVEL_WORD_RANK] = 4;
  SetLevelBestTime(5, 0, 12.5f);
  g_levelAchievements[6][LEVEL_WORD_COMPLETIONS] = 2; // no best time of character 0: 30 for the time
  g_levelAchievements[6][LEVEL_WORD_RANK] = 1;
  g_levelAchievements[7][LEVEL_WORD_COMPLETIONS] = 1; // slower than 30 s: the time subtracts
  g_levelAchievements[7][LEVEL_WORD_RANK] = 1;
  SetLevelBestTime(7, 0, 45);
  g_levelAchievements[8][LEVEL_WORD_RANK] = 4; // never completed
  SetLevelBestTime(8, 0, 1);
  UpdateScore();
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_PREVIOUS_SCORE], 11);
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_SCORE], (int)(87.5f + 40 + (10 - 15)));
}

TEST_F(LevelCompleteTest, StarsAndMushroomsOfAWorld) {
  g_levelStartingIndexes[0] = 10;
  g_levelStartingIndexes[1] = 20;
  g_levelStartingIndexes[2] = g_levelStartingIndexes[3] = 30;
  g_levelAmounts[0] = g_levelAmounts[1] = 3;
  for (int l : {10, 12, 21, 30, 32}) {
    g_levelAchievements[l][LEVEL_WORD_COMPLETIONS] = 1;
    g_levelAchievements[l][LEVEL_WORD_RANK] = 4;
    g_levelAchievements[l][LEVEL_WORD_MUSHROOM + 1] = 1;
  }
  g_levelAchievements[12][LEVEL_WORD_RANK] = 2;
  g_levelAchievements[12][LEVEL_WORD_MUSHROOM + 5] = 1;
  g_levelAchievements[11][LEVEL_WORD_RANK] = 3; // not completed
  g_levelAchievements[11][LEVEL_WORD_MUSHROOM] = 1;
  EXPECT_EQ(GetNumberOfStarsInWorld(0), 3 + 2 + 3);
  EXPECT_EQ(GetNumberOfShroomsInWorld(0), 4);
  // Two sets starting at the same level count once.
  EXPECT_EQ(GetNumberOfStarsInWorld(1), 6);
  EXPECT_EQ(GetNumberOfShroomsInWorld(1), 2);
  EXPECT_EQ(GetNumberOfStarsInWorld(-1), 0);
}

TEST_F(LevelCompleteTest, TheFirstTapFastForwardsAndTheNextShowsTheButtonsOnce) {
  ProcessLevelCompletion(0, 0);
  EXPECT_EQ(levelEndAnimations, 0); // not finished: nothing
  GameRects[0].levelFinished = 1;
  EffectAnimators[33].Init(nullptr, 0, 0, 0, 0, 0, 2.0f, 1, 1, 255, 255, 0, 0, 0, 0);
  EffectAnimators[3].Init(nullptr, 0, 0, 0, 0, 0, 2.0f, 1, 1, 255, 255, 0, 0, 0, 0);
  ProcessLevelCompletion(0, 0);
  EXPECT_EQ(GameRects[0].fastForward, 1);
  EXPECT_EQ(Buttons[2].active, 0);
  while (EffectAnimators[33].time < EffectAnimators[33].endTime)
    ProcessEffectAnimators(0.016f);
  ProcessLevelCompletion(0, 0);
  ProcessLevelCompletion(0, 0);
  EXPECT_EQ(levelEndAnimations, 1);
  EXPECT_TRUE(lastPhase);
  EXPECT_EQ(GameRects[0].fastForward, 0);
  EXPECT_EQ(EffectAnimators[3].active, 0);
  EXPECT_TRUE(levelEndedHere);
  EXPECT_EQ(Buttons[2].active, 1);
  EXPECT_EQ(Buttons[2].action, NextLevel);
  EXPECT_EQ(Buttons[0].action, RestartLevel);
  EXPECT_EQ(Buttons[1].action, GoBackToMenu);
  EXPECT_EQ(Buttons[2].disabled, 1); // the script enables them when it shows them
}

TEST_F(LevelCompleteTest, NextLevelGoesOnInsideASetAndToTheMapAfterItsLast) {
  g_levelSelected = 5;
  g_levelCurrentData.deaths = 4;
  NextLevel();
  EXPECT_EQ(g_levelSelected, 6);
  EXPECT_EQ(modes[MODE_PLAY]->entered, 1);
  EXPECT_EQ(g_levelCurrentData.deaths, 0);
  g_levelSelected = 20;
  EXPECT_TRUE(isFinalLevelInThisWorld());
  NextLevel();
  EXPECT_EQ(g_currentMode, MODE_WORLD_MAP);
  EXPECT_EQ(g_worldSelected, 1);
  EXPECT_EQ(g_levelSelected, 20);
}

TEST_F(LevelCompleteTest, ARestartKeepsABoughtShieldAndTimeSlow) {
  GameRects[0].shield = 1;
  GameRects[0].timeSlow = 1;
  EffectAnimators[40].Init(nullptr, 0, 0, 0, 0, 0, 1, 1, 1, 255, 255, 0, 0, 0, 0);
  RestartLevel();
  EXPECT_EQ(modes[MODE_PLAY]->entered, 1);
  EXPECT_EQ(GameRects[0].shield, 1);
  EXPECT_EQ(GameRects[0].timeSlow, 1);
  EXPECT_EQ(EffectAnimators[40].active, 0);
}

TEST_F(LevelCompleteTest, GoingBackToTheMenuStopsTheOldScript) {
  g_levelCurrentData.deaths = 3;
  GoBackToMenu();
  EXPECT_EQ(g_currentMode, MODE_LEVEL_SELECTION);
  EXPECT_EQ(modes[MODE_LEVEL_SELECTION]->fadeActive, 0);
  EXPECT_EQ(g_levelCurrentData.deaths, 0);
  EXPECT_EQ(g_effectProcessStopHack, 1);
  g_effectProcessStopHack = 0;
}

TEST_F(LevelCompleteTest, TheThreeMushroomSkipCountsACompletionAndOpensBothLevels) {
  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = 2;
  NextLevelFor4Shrooms();
  int open = -1;
  for (int i = 0; i < HELP_DIALOGS; ++i)
    if (HelpDialogs[i].active) open = i;
  ASSERT_GE(open, 0); // not enough: the notice
  EXPECT_NE(HelpDialogs[open].buttons[0].action, NextLevelSpendShroom);
  KillDialogs();

  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = 5;
  g_levelSelected = 7;
  NextLevelFor4Shrooms();
  open = -1;
  for (int i = 0; i < HELP_DIALOGS; ++i)
    if (HelpDialogs[i].active) open = i;
  ASSERT_GE(open, 0);
  ASSERT_EQ(HelpDialogs[open].buttons[0].action, NextLevelSpendShroom);
  HelpDialogs[open].buttons[0].action();
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_MUSHROOMS], 2);
  EXPECT_EQ(g_levelAchievements[7][LEVEL_WORD_COMPLETIONS], 1);
  EXPECT_EQ(g_levelAchievements[7][LEVEL_WORD_OPENED], 1);
  EXPECT_EQ(g_levelAchievements[8][LEVEL_WORD_OPENED], 1);
  EXPECT_EQ(GetLevelBestTime(7, 0), 0);
  EXPECT_EQ(g_levelAchievements[7][LEVEL_WORD_RANK], 0);
  EXPECT_FALSE(std::filesystem::exists(DataPath("record7--0.r")));
  EXPECT_EQ(g_levelSelected, 8);
  for (const helpDialog& d : HelpDialogs)
    EXPECT_EQ(d.active, 0);
}

// What the game writes loads again: a level finished as often as its record takes, a mission's
// count, a stock and a skipped level's completions stop at the top instead of passing it, and the
// files saved then load without a word.
TEST_F(LevelCompleteTest, CountsStopWhereTheirFilesReadersStop) {
  g_levelAchievements[1][LEVEL_WORD_COMPLETIONS] = PROGRESS_COUNT_MAX;
  g_levelAchievements[7][LEVEL_WORD_COMPLETIONS] = PROGRESS_COUNT_MAX;
  g_levelCurrentData.deaths = PROGRESS_COUNT_MAX + 5;
  ASSERT_EQ(Missions[MISSION_WARMING_UP].active, 1);
  Missions[MISSION_WARMING_UP].counter = PROGRESS_COUNT_MAX;
  Missions[MISSION_WARMING_UP].accumulator = (float)PROGRESS_COUNT_MAX;
  g_superItemsUnlocked[0] = PROGRESS_COUNT_MAX - 2;
  GlobalData.ConsumeShield(-5); // bought five
  Finish(12.5f, 4);
  g_levelSelected = 7;
  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = 5;
  NextLevelSpendShroom();
  EXPECT_EQ(g_levelAchievements[1][LEVEL_WORD_COMPLETIONS], PROGRESS_COUNT_MAX);
  EXPECT_EQ(g_levelAchievements[7][LEVEL_WORD_COMPLETIONS], PROGRESS_COUNT_MAX);
  EXPECT_EQ(Missions[MISSION_WARMING_UP].counter, PROGRESS_COUNT_MAX);
  EXPECT_EQ(g_superItemsUnlocked[0], PROGRESS_COUNT_MAX);
  SaveAllData();

  g_levelAchievements[1][LEVEL_WORD_COMPLETIONS] = 0;
  Missions[MISSION_WARMING_UP].counter = 0;
  g_superItemsUnlocked[0] = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadAllLevelsInfo() + LoadMissions() + LoadImportantData(), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(g_levelAchievements[1][LEVEL_WORD_COMPLETIONS], PROGRESS_COUNT_MAX);
  EXPECT_EQ(Missions[MISSION_WARMING_UP].counter, PROGRESS_COUNT_MAX);
  EXPECT_EQ(g_superItemsUnlocked[0], PROGRESS_COUNT_MAX);

  // A first completion after more deaths than the record takes keeps the most it takes.
  g_levelSelected = 2;
  g_levelCurrentData.deaths = PROGRESS_COUNT_MAX + 5;
  Finish(12.5f, 4);
  EXPECT_EQ(g_levelAchievements[2][LEVEL_WORD_DEATHS], PROGRESS_COUNT_MAX);
  g_superItemsUnlocked[0] = 0;
}

} // namespace
