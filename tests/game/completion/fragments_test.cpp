// Flying mushrooms and fragments: arrival and its payment, the homing speed, the full pool, and the
// fragments' whole-pixel motion and fading.
#include "completion_fixture.h"
#include "sound_table.h"

#include <cmath>

namespace {

using FragmentsTest = CompletionTest;

// The mushroom starts at (100, 100) and is sent 5 px to the right, so a single 0.016 s step is
// enough for it to arrive. Arrival frees the slot, raises the global mushroom count from 3 to 4
// and plays the pop sound.
TEST_F(FragmentsTest, AMushroomCloseToItsDestinationArrivesAndPays) {
  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = 3;
  int slot = AddShroom(nullptr, 100, 100, 0, 0, 0, 0, 0, 0.5f, 0, 255, 0, 0, 1);
  ASSERT_EQ(slot, 0);
  flyingShrooms[slot].SetDestination(105, 100, 100);
  ProcessAndDrawShroom(0.016f, 1);
  EXPECT_EQ(flyingShrooms[slot].active, 0);
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_MUSHROOMS], 4);
  EXPECT_TRUE(Played(SOUND_BUBBLE_POP));
}

// The target is 100000 px away, so the mushroom cannot arrive during the step. Setting time to
// just under t and advancing by 0.001 s from the origin makes x / 0.001 the speed. That is 400
// px/s for t = 0.25 and 800 px/s for t = 1.
TEST_F(FragmentsTest, TheHomingSpeedGrowsWithTheRootOfTheFlightTime) {
  for (float t : {0.25f, 1.0f}) {
    int slot = AddShroom(nullptr, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 255, 0, 0, 1);
    flyingShroom& f = flyingShrooms[slot];
    f.SetDestination(100000, 0, 100);
    f.time = t - 0.001f;
    f.Process(0.001f);
    // 800 x sqrt(t) px/s towards the destination, give or take the jitter of 50 px/s an axis.
    EXPECT_NEAR(f.x / 0.001f, 800 * std::sqrt(t), 51) << t;
    EXPECT_NEAR(f.y / 0.001f, 0, 51) << t;
    // Freeing the slot lets the next pass's AddShroom hand out the same slot again.
    f.active = 0;
  }
}

TEST_F(FragmentsTest, AFullPoolStartsNothingAndTheMissionRewardIsPaidAtOnce) {
  // AddShroom hands out slots in index order, so filling the pool returns 0, 1, 2 and so on up to
  // FLYING_SHROOMS - 1.
  for (int i = 0; i < FLYING_SHROOMS; ++i)
    ASSERT_EQ(AddShroom(nullptr, 0, 0, 0, 0, 0, 0, 0, 1, 0, 255, 0, 0, 1), i);
  flyingShrooms[14].SetDestination(7, 7, 1);
  EXPECT_EQ(AddShroom(nullptr, 0, 0, 0, 0, 0, 0, 0, 1, 0, 255, 0, 0, 1), -1);
  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = 0;
  // No slot is free, so the reward of 3 goes straight into the global count instead of flying.
  UnlockNextMission(200, 100, 3);
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_MUSHROOMS], 3);
  EXPECT_FLOAT_EQ(flyingShrooms[14].destinationX, 7); // the one in flight keeps its target

  for (flyingShroom& f : flyingShrooms)
    f.active = 0;
  // With the pool free, a reward of 2 starts two mushrooms in slots 0 and 1 and leaves the count
  // at 3. The pay waits for each one to arrive.
  UnlockNextMission(200, 100, 2);
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_MUSHROOMS], 3);
  EXPECT_EQ(flyingShrooms[0].active + flyingShrooms[1].active, 2);
  EXPECT_FLOAT_EQ(flyingShrooms[1].destinationX, (float)(MAXX - 50));
  EXPECT_FLOAT_EQ(flyingShrooms[1].x, 170);
}

TEST_F(FragmentsTest, FragmentsMoveInWholePixelsAndEndWhenTheyFade) {
  // Fragment 0 gets -255 after its 255 and fragment 1 gets 0. Only fragment 0 should run out and
  // end.
  AddFragment(0, 100, 100, 0, 0, 0, 0, 1, 0, 255, -255, 0);
  AddFragment(1, 100, 100, 0, 0, 0, 0, 1, 0, 255, 0, 0);
  Fragments[1].vx = 0.5f;
  // 99 steps of 0.01 s make 0.99 s, which is still short of the point where fragment 0 ends.
  for (int i = 0; i < 99; ++i)
    ProcessAndDrawFragments(0.01f);
  EXPECT_EQ(Fragments[0].active, 1);
  // The extra 0.011 s and 0.01 s steps take the total past 1 s, which ends fragment 0. Fragment 1
  // moves at 0.5 px/s and covers about half a pixel in that time, so its whole-pixel x stays at
  // 100.
  ProcessAndDrawFragments(0.011f);
  ProcessAndDrawFragments(0.01f);
  EXPECT_EQ(Fragments[0].active, 0);
  EXPECT_EQ(Fragments[1].x, 100);
}

} // namespace
