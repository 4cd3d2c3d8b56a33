// The run record: the level clock and when it stands still, the rank a time earns, and what a
// death and a restart do to the record.
#include <gtest/gtest.h>

#include "game_rect.h"
#include "level_data.h"
#include "level_header.h"

namespace {

class RunDataTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test starts from a value-initialised run record.
    g_levelCurrentData = levelCurrentData();
    // Copying a default-constructed gameRect into slot 0 and marking it active gives
    // ProcessCurrentLevel a live hero. TearDown copies the blank back so no later test sees a
    // leftover hero.
    static gameRect blank;
    GameRects[0] = blank;
    GameRects[0].active = 1;
  }
  void TearDown() override {
    static gameRect blank;
    GameRects[0] = blank;
  }
};

TEST_F(RunDataTest, TheClockStopsAtTheFirstValueAtOrAbove5999) {
  // 5000 steps of 0.016 s add up to 80 s. The clock stops on the first step that reaches 59.99, so
  // it ends below 59.99 + 0.016, while frames keeps counting to all 5000.
  for (int i = 0; i < 5000; ++i)
    ProcessCurrentLevel(0.016f);
  EXPECT_GE(g_levelCurrentData.levelTime, 59.99f);
  EXPECT_LT(g_levelCurrentData.levelTime, 59.99f + 0.016f);
  EXPECT_EQ(g_levelCurrentData.frames, 5000);
}

// Only the 0.5 s call advances levelTime. Every call counts a frame, and sinceRespawn adds every
// step whatever the hero's state: 0.5 + 0 + 3 × 0.016 = 0.548.
TEST_F(RunDataTest, TheClockStandsStillWhilePausedDeadOrFinishedButFramesCount) {
  gameRect& hero = GameRects[0];
  ProcessCurrentLevel(0.5f);
  ProcessCurrentLevel(0.0f); // paused: the frame step is 0
  hero.dead = 1;
  ProcessCurrentLevel(0.016f);
  hero.dead = 0;
  hero.levelFinished = 1;
  ProcessCurrentLevel(0.016f);
  hero.levelFinished = 0;
  hero.active = 0;
  ProcessCurrentLevel(0.016f);
  EXPECT_FLOAT_EQ(g_levelCurrentData.levelTime, 0.5f);
  EXPECT_EQ(g_levelCurrentData.frames, 5);
  EXPECT_FLOAT_EQ(g_levelCurrentData.sinceRespawn, 0.5f + 3 * 0.016f);
}

TEST_F(RunDataTest, ResetClearsTheRunButKeepsDeathsAndExtent) {
  g_levelCurrentData.levelTime = 12;
  g_levelCurrentData.frames = 700;
  g_levelCurrentData.mushroomsTaken = 1;
  g_levelCurrentData.secretsTaken = 1;
  g_levelCurrentData.secretIndex = 4;
  g_levelCurrentData.deaths = 3;
  g_levelCurrentData.levelBottom = 5600;
  // Reset zeroes the time, the frames and the taken counts, but keeps secretIndex, deaths and
  // levelBottom.
  g_levelCurrentData.Reset();
  EXPECT_EQ(g_levelCurrentData.levelTime, 0);
  EXPECT_EQ(g_levelCurrentData.frames, 0);
  EXPECT_EQ(g_levelCurrentData.mushroomsTaken, 0);
  EXPECT_EQ(g_levelCurrentData.secretsTaken, 0);
  EXPECT_EQ(g_levelCurrentData.secretIndex, 4);
  EXPECT_EQ(g_levelCurrentData.deaths, 3);
  EXPECT_EQ(g_levelCurrentData.levelBottom, 5600);
}

struct RankCase {
  float time;
  int rank;
};

class RankTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankTest, ALimitReachedExactlyKeepsTheBetterRank) {
  levelHeader h = {};
  h.rankTime4 = 10;
  h.rankTime3 = 15;
  h.rankTime2 = 20;
  h.rankTime1 = 25;
  EXPECT_EQ(RankOfTime(GetParam().time, h), GetParam().rank);
}

// Traced through these cases: 9.9 earns 4, while 10, equal to rankTime4, earns 3. Times of 15 and
// 20, equal to rankTime3 and rankTime2, keep 3 and 2. Anything past 20 earns 1, including 20.5,
// which is still below rankTime1.
INSTANTIATE_TEST_SUITE_P(Times, RankTest,
                         ::testing::Values(RankCase{9.9f, 4}, RankCase{10, 3}, RankCase{15, 3},
                                           RankCase{15.01f, 2}, RankCase{20, 2}, RankCase{20.5f, 1},
                                           RankCase{40, 1}));

// With every limit at zero, none of these positive times meets a better limit, so each earns rank
// 1.
TEST(RankRule, WithAllLimitsAtZeroEveryRunScoresOne) {
  levelHeader h = {};
  for (float t : {0.016f, 5.0f, 59.99f})
    EXPECT_EQ(RankOfTime(t, h), 1) << t;
}

} // namespace
