// The level-end script read back from the animator pool: stars, rank text and badges by the run,
// the record pair, the golden-joystick loop and the slots it reuses, phase 1's shutters, side
// copies and buttons, the shutters' done callback, and the mission list's toggles.
#include <gtest/gtest.h>

#include <cmath>

#include "animator.h"
#include "buttons.h"
#include "display.h"
#include "game_globals.h"
#include "game_rect.h"
#include "game_test_support.h"
#include "level_complete.h"
#include "level_data.h"
#include "level_end.h"
#include "level_header.h"
#include "object_list.h"
#include "progress_files.h"
#include "sprite_tables.h"
#include "surface.h"

namespace {

// Distinct fake addresses, so a slot's sprite can be traced back to its g_levelEndFXs index; they
// are only compared.
Surface* Fx(int i) { return reinterpret_cast<Surface*>(0x10000 + 64 * i); }

class LevelEndTest : public ::testing::Test {
protected:
  // Rank times of 10, 20 and 30 s set the star thresholds. Level 7, with character 0, has its
  // stored best cleared so no record shows unless a test sets one.
  void SetUp() override {
    ClearEffectAnimators();
    ClearButtons();
    for (int i = 0; i < 80; ++i)
      g_levelEndFXs[i] = Fx(i);
    savedHeader = g_levelCur;
    g_levelCur.rankTime4 = 10; // L1, the perfect time
    g_levelCur.rankTime3 = 20; // L2
    g_levelCur.rankTime2 = 30; // L3
    g_levelCurrentData.Reset();
    g_levelSelected = 7;
    g_characterID = 0;
    SetLevelBestTime(7, 0, 0);
    Screen(480, 320);
  }
  void TearDown() override {
    ClearEffectAnimators();
    ClearButtons();
    for (int i = 0; i < 80; ++i)
      g_levelEndFXs[i] = nullptr;
    g_levelCur = savedHeader;
    g_levelCurrentData.Reset();
    SetLevelBestTime(7, 0, 0);
    Screen(480, 320);
  }
  // Sets the ratio flags and g_guiShiftX = (w / 480) × (320 / h): 1 at 480×320, (1024 / 480) ×
  // (320 / 600) ≈ 1.1378 at 1024×600, and about 0.889 at 480×360.
  static void Screen(int w, int h) {
    MAXX = w;
    MAXY = h;
    const float ratio = (float)w / h;
    g_ratio_is_1_5 = ratio == 1.5f;
    g_ratio_is_more_1_5 = ratio > 1.5f;
    g_ratio_is_less_1_5 = ratio < 1.5f;
    g_guiShiftX = w / 480.0f * 320.0f / h;
  }
  // Sets the run's time, then builds phase 0 (false selects it).
  static void Run(float t) {
    g_levelCurrentData.levelTime = t;
    AddLevelEndAnimation(false);
  }
  static bool Live(int slot) { return EffectAnimators[slot].active != 0; }
  static Surface* SpriteOf(int slot) { return EffectAnimators[slot].sprite; }
  // Slots 47, 50 and 53 hold the three stars; only the earned ones are active.
  static int Stars() {
    int n = 0;
    for (int slot : {47, 50, 53})
      n += Live(slot);
    return n;
  }
  levelHeader savedHeader;
};

// A run time, the stars it earns, the g_levelEndFXs index shown in rank-text slots 13 to 15, and
// whether slot 39 ends in the golden joystick.
struct RunCase {
  float time;
  int stars;
  int rankSprite;
  bool golden;
};
class LevelEndRunTest : public LevelEndTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(LevelEndRunTest, StarsRankTextAndTheGoldenJoystickFollowTheTime) {
  const RunCase c = GetParam();
  Run(c.time);
  EXPECT_EQ(Stars(), c.stars);
  for (int slot : {13, 14, 15})
    EXPECT_EQ(SpriteOf(slot), Fx(c.rankSprite)) << slot;
  EXPECT_EQ(EffectAnimators[39].onFinish == GoldenJoystickExtraAnimation, c.golden);
  EXPECT_FALSE(Live(23)) << "no badge without a pickup";
}

// Against rank times of 30, 20 and 10: 35 s beats none, so it gets 1 star; 25 s gets 2; 15 s gets
// 3. 5 s also beats the perfect 10, so it gets 3 stars, its own text and the golden joystick.
INSTANTIATE_TEST_SUITE_P(Times, LevelEndRunTest,
                         ::testing::Values(RunCase{35, 1, 33, false}, RunCase{25, 2, 34, false},
                                           RunCase{15, 3, 35, false}, RunCase{5, 3, 36, true}));

TEST_F(LevelEndTest, APickupShowsItsBadgeInPlaceOfTheRankTextAndTheSecretWins) {
  // A mushroom pickup hides rank slots 13 to 15 and puts badge entry 5 in slot 23.
  g_levelCurrentData.mushroomsTaken = 1;
  Run(35);
  for (int slot : {13, 14, 15})
    EXPECT_FALSE(Live(slot)) << slot;
  EXPECT_EQ(SpriteOf(23), Fx(5));
  EXPECT_EQ(SpriteOf(26), Fx(30));
  EXPECT_EQ(SpriteOf(28), Fx(6));
  AddLevelEndAnimation(true);
  EXPECT_EQ(SpriteOf(90), Fx(6)) << "the mushroom flies to the shop link";
  EXPECT_EQ(EffectAnimators[90].onFinish, PlayPopShroom);

  ClearEffectAnimators();
  Surface* item = reinterpret_cast<Surface*>(0x999);
  g_secretItems[4] = item;
  // mushroomsTaken is still 1 here, so with both pickups the badge shows the secret's entry 7.
  g_levelCurrentData.secretsTaken = 1;
  g_levelCurrentData.secretIndex = 4;
  Run(35);
  EXPECT_EQ(SpriteOf(23), Fx(7));
  EXPECT_EQ(SpriteOf(27), item);
  g_levelCurrentData.secretIndex = 500; // out of the table: no picture, no crash
  Run(35);
  EXPECT_EQ(SpriteOf(27), nullptr);
  g_secretItems[4] = nullptr;
}

TEST_F(LevelEndTest, TheNewRecordPairShowsWhenTheRunIsTheStoredBest) {
  // The stored best equals this run, so the record pair uses entries 27 and 24. At 13 s the run is
  // not the stored best, so entries 28 and 25 show.
  SetLevelBestTime(7, 0, 12.5f);
  Run(12.5f);
  EXPECT_EQ(SpriteOf(33), Fx(27));
  EXPECT_EQ(SpriteOf(34), Fx(24));
  Run(13.0f);
  EXPECT_EQ(SpriteOf(33), Fx(28));
  EXPECT_EQ(SpriteOf(34), Fx(25));
}

// 5 s is under the perfect 10 s, so slot 39's end starts the golden loop.
TEST_F(LevelEndTest, APerfectRunLoopsTheGoldenJoystickInTheStarsFirstSlot) {
  Run(5);
  EXPECT_EQ(SpriteOf(45), Fx(11)) << "the first star's growth";
  for (int i = 0; i < 100 && !EffectAnimators[39].finished; ++i)
    ProcessEffectAnimators(0.016f);
  ASSERT_TRUE(EffectAnimators[39].finished);
  ASSERT_TRUE(Live(44));
  EXPECT_EQ(EffectAnimators[44].onFinish, RepeatGoldenJoystickExtraAnimation);
  EXPECT_EQ(SpriteOf(45), Fx(41)) << "the golden flash takes the star's spent slot";
  EXPECT_EQ(SpriteOf(40), Fx(40));
  EXPECT_TRUE(Live(47)) << "the star stays";
  bool restarted = false;
  for (int i = 0; i < 100 && !restarted; ++i) {
    // A slot's time only falls when it starts over, so a drop means slot 44 restarted.
    const float before = EffectAnimators[44].time;
    ProcessEffectAnimators(0.016f);
    restarted = EffectAnimators[44].time < before;
  }
  EXPECT_TRUE(restarted) << "slot 44's end starts the loop again";
  EXPECT_EQ(SpriteOf(45), Fx(41));
}

TEST_F(LevelEndTest, WideScreensGetSideShuttersInTheStarSlotsAndPhaseOneEnablesTheButtons) {
  // Here g_guiShiftX is about 1.1378, and 480 / 1.1378 = 421.875: the right shutter lands at
  // (int)661.875 = 661 and the left one at (int)-181.875 = -181.
  Screen(1024, 600);
  Run(5);
  ProcessLevelCompletion(0, 0); // not finished: nothing
  GameRects[0].levelFinished = 1;
  // 200 frames are enough for phase 0 to finish before the completion call starts phase 1.
  for (int i = 0; i < 200; ++i)
    ProcessEffectAnimators(0.016f);
  ProcessLevelCompletion(0, 0);
  ASSERT_TRUE(Live(55));
  const int right = (int)(480 / g_guiShiftX + 240), left = (int)(-480 / g_guiShiftX + 240);
  EXPECT_EQ(SpriteOf(49), Fx(16));
  EXPECT_EQ(EffectAnimators[49].targetX, right);
  EXPECT_EQ(SpriteOf(51), Fx(15));
  EXPECT_EQ(SpriteOf(52), Fx(16));
  EXPECT_EQ(EffectAnimators[54].targetX, left);
  EXPECT_TRUE(Live(47)) << "phase 0's stars stay beneath";
  EXPECT_EQ(Buttons[2].disabled, 1);
  int frames = 0;
  // Each button stays disabled until slot 82's animation finishes.
  while (!EffectAnimators[82].finished && frames++ < 100) {
    EXPECT_EQ(Buttons[0].disabled, 1);
    ProcessEffectAnimators(0.016f);
  }
  EXPECT_NEAR(EffectAnimators[82].time, 0.38f, 0.025f);
  EXPECT_EQ(Buttons[0].disabled, 0);
  EXPECT_EQ(Buttons[2].disabled, 0);
  GameRects[0].levelFinished = 0;
  levelEndedHere = false;
}

TEST_F(LevelEndTest, TheFirstTapOnlyFastForwardsAndTheNextStartsPhaseOneAndTheButtonsOnce) {
  GameRects[0].levelFinished = 1;
  levelEndedHere = false;
  // A 25 s run earns 2 stars; the level is marked finished so the tap is handled.
  Run(25);
  for (int i = 0; i < 10; ++i)
    ProcessEffectAnimators(0.016f);
  ProcessLevelCompletion(0, 0);
  EXPECT_EQ(GameRects[0].fastForward, 1);
  EXPECT_FALSE(Live(55)) << "no shutters yet";
  EXPECT_TRUE(Live(1)) << "phase 0 goes on";
  int frames = 0;
  while (EffectAnimators[33].time < EffectAnimators[33].endTime && frames++ < 200)
    ProcessEffectAnimators(0.016f);
  // Each 0.016 s call advances animators by 0.024 s, doubled to 0.048 s when fast-forwarded, so
  // slot 33's 1.72 s span takes about 36 frames; 12 more are allowed.
  EXPECT_LT(frames, 1.72f / (0.024f * 2) + 12) << "twice as fast";
  EXPECT_EQ(GameRects[0].fastForward, 0) << "the time pod's end restores the speed";
  ProcessLevelCompletion(0, 0);
  ASSERT_TRUE(Live(55));
  EXPECT_FALSE(Live(1)) << "phase 0's first slots are cleared";
  EXPECT_TRUE(Live(33)) << "the record badge stays";
  EXPECT_EQ(Buttons[2].action, NextLevel);
  for (int i = 0; i < 5; ++i)
    ProcessEffectAnimators(0.016f);
  const float t = EffectAnimators[55].time;
  // Phase 1 is already running, so this tap must not restart slot 55.
  ProcessLevelCompletion(0, 0);
  EXPECT_FLOAT_EQ(EffectAnimators[55].time, t) << "a later tap starts nothing again";
  GameRects[0].levelFinished = 0;
  GameRects[0].fastForward = 0;
  levelEndedHere = false;
}

TEST_F(LevelEndTest, NarrowScreensShiftPhaseZeroByHalfAndPhaseOneByTheWholeExtraHeight) {
  // 360 is 40 px taller than 320. Phase 0 moves down by half (20), phase 1 by all 40, and the 1.33
  // ratio gets no side shutters.
  Screen(480, 360);
  Run(35);
  EXPECT_EQ(EffectAnimators[47].y, 154 + 20);
  AddLevelEndAnimation(true);
  EXPECT_EQ(EffectAnimators[75].targetY, 284 + 40);
  EXPECT_FALSE(Live(49)) << "no side shutters";
}

// Counts the shutter callbacks; it is reset for each screen.
int doneCalls = 0;
void Done() { ++doneCalls; }

TEST_F(LevelEndTest, TheShuttersCallBackWhenTheUpperTeethArrive) {
  for (bool wide : {false, true}) {
    ClearEffectAnimators();
    Screen(wide ? 1024 : 480, wide ? 600 : 320);
    doneCalls = 0;
    AddShuttersAnimation(Done);
    // Slots 5 and 66 are used only on a wide screen.
    EXPECT_EQ(Live(5), wide);
    EXPECT_EQ(Live(66), wide);
    int frames = 0;
    while (doneCalls == 0 && frames < 100) {
      ProcessEffectAnimators(0.016f);
      ++frames;
    }
    // 15 frames make 0.36 s, short of 0.38; the 16th makes 0.384.
    EXPECT_EQ(frames, 16) << "0.38 animator seconds at 0.024 a frame";
    EXPECT_EQ(EffectAnimators[2].y, wide ? 110 : 112);
    // Further frames must not fire the callback a second time.
    for (int i = 0; i < 30; ++i)
      ProcessEffectAnimators(0.016f);
    EXPECT_EQ(doneCalls, 1);
  }
}

TEST_F(LevelEndTest, OpeningShuttersFreeThePoolOnceGone) {
  AddLevelEndAnimation(false);
  RemoveShuttersAnimation();
  // Thirty frames make 0.72 animator seconds, long enough for every slot to go inactive.
  for (int i = 0; i < 30; ++i)
    ProcessEffectAnimators(0.016f);
  int live = 0;
  for (const effect_animator& a : EffectAnimators)
    live += a.active;
  EXPECT_EQ(live, 0);
}

TEST_F(LevelEndTest, TheMissionListOpensAndClosesAndOpeningClosesTheLeaderboards) {
  AddLevelEndAnimation(true);
  EXPECT_EQ(missionsCollapsed, 1);
  EXPECT_EQ(leaderboardsCollapsed, 1);
  LeaderboardsCollapse();
  EXPECT_EQ(leaderboardsCollapsed, 0);
  // At 0.1 s per call, closing moves the list 100 px in one call.
  g_realdt = 0.1f;
  missionsX = 0;
  MissionsCollapse();
  EXPECT_EQ(missionsCollapsed, 0);
  EXPECT_EQ(leaderboardsCollapsed, 1) << "opening closes the leaderboards";
  for (int i = 0; i < 5; ++i)
    AlsoDrawMissions(25, 102);
  EXPECT_FLOAT_EQ(missionsX, 387);
  // The button follows the list: 387 + 50 − 46 = 391.
  EXPECT_EQ(Buttons[3].x, 387 + 50 - 46);
  LeaderboardsCollapse();
  MissionsCollapse();
  EXPECT_EQ(missionsCollapsed, 1);
  EXPECT_EQ(leaderboardsCollapsed, 0) << "closing leaves them alone";
  AlsoDrawMissions(25, 102);
  EXPECT_NEAR(missionsX, 287, 0.01);
  // 287 reaches 0 within three calls and stays there through the other two.
  for (int i = 0; i < 5; ++i)
    AlsoDrawMissions(25, 102);
  EXPECT_FLOAT_EQ(missionsX, 0);
  g_realdt = 0.016f;
}

TEST_F(LevelEndTest, ButtonHitBoxesFollowTheIdleMotion) {
  // A 100 px wide button, so its rect reaches 50 px either side of x.
  Buttons[0].Init(94, 284, 100, 60, BUTTON_POP_IN, "", nullptr, nullptr);
  // A fractional x of 101.6 is stored as 101, and the hit box moves with it.
  AlsoDrawRestartButton(101.6f, 284);
  EXPECT_EQ(Buttons[0].x, 101);
  EXPECT_NEAR(Buttons[0].rect.left, 101 - 50, 1);
}

// The buttons' idle motions: a step of 13/60 px a call along a sine of 12 times the clock, the
// restart button up and down, the next button left and right two radians on, the menu button round
// one radian on. At each clock below the motion's angle is a quarter turn or a whole one.
struct IdleCase {
  const char* motion;
  void (*move)(float*, float*);
  float clock;
  float dx, dy;
};
class IdleMotion : public LevelEndTest, public ::testing::WithParamInterface<IdleCase> {};

// With g_timef set, the motion moves (396, 284) once; the clock is then restored for the other
// tests.
TEST_P(IdleMotion, StepsByItsShareOfThirteenSixtieths) {
  const IdleCase& c = GetParam();
  const float keep = g_timef;
  g_timef = c.clock;
  float x = 396, y = 284;
  c.move(&x, &y);
  g_timef = keep;
  EXPECT_NEAR(x - 396, c.dx, 1e-4) << c.motion << " at " << c.clock;
  EXPECT_NEAR(y - 284, c.dy, 1e-4) << c.motion << " at " << c.clock;
}

// Clocks are given as angle / 12, since each motion's angle is 12 times the clock plus its offset.
const float kQuarter = 1.5707963f; // a quarter turn
// 13/60 rounded to float: the largest step one call makes on either axis.
const float kStep = 0.2166667f;    // 13/60
INSTANTIATE_TEST_SUITE_P(
    Buttons, IdleMotion,
    ::testing::Values(IdleCase{"up and down", CustomAnimationGoUpAndDown, 0, 0, 0},
                      IdleCase{"up and down", CustomAnimationGoUpAndDown, kQuarter / 12, 0, kStep},
                      IdleCase{"up and down", CustomAnimationGoUpAndDown, 3 * kQuarter / 12, 0, -kStep},
                      IdleCase{"left and right", CustomAnimationGoLeftRight, -2.0f / 12, 0, 0},
                      IdleCase{"left and right", CustomAnimationGoLeftRight, (kQuarter - 2) / 12, kStep, 0},
                      IdleCase{"left and right", CustomAnimationGoLeftRight, (3 * kQuarter - 2) / 12, -kStep,
                               0},
                      IdleCase{"round", CustomAnimationGoRound, -1.0f / 12, 0, kStep},
                      IdleCase{"round", CustomAnimationGoRound, (kQuarter - 1) / 12, kStep, 0},
                      IdleCase{"round", CustomAnimationGoRound, (2 * kQuarter - 1) / 12, 0, -kStep}),
    [](const ::testing::TestParamInfo<IdleCase>& info) {
      // Strips the spaces and adds the index, as in "upanddown1", since instance names must be
      // unique and must not contain spaces.
      std::string name;
      for (const char* c = info.param.motion; *c; ++c)
        if (*c != ' ') name += *c;
      return name + std::to_string(info.index);
    });

} // namespace
