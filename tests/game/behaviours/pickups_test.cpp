// Mushrooms (with the magnet and the already-taken rule), secret items and the exit door that
// finishes the level once.
#include "behaviour_fixture.h"
#include "behaviours.h"
#include "object_types.h"
#include "sound_table.h"

namespace {

using Pickups = BehaviourTest;

// Tests mushrooms, secret items and the exit door by placing a hero and one object, running the
// object's ProcessCustom directly or the whole frame through ProcessAllRects, and then checking
// the object's hidden and active flags, the g_levelCurrentData counters, the save record and the
// sounds played. The globals a test sets (g_levelAchievements, g_globalAchievements,
// GlobalData.characterIndex, g_finalRelease) are shared by every test, so loops call Fresh() for
// each case and tests clear the tables again before they return. The mushroom and secret tests
// check that each item is booked once. The door tests check that the level is finished once.
TEST_F(Pickups, MushroomIsTakenOnceAndNotByAnOutOfPlayHero) {
  gameRect& h = HeroAt(5000, 5000);
  gameRect& m = Object(TYPE_MUSHROOM, 5010, 5005);
  m.ProcessCustom(kFrame);
  EXPECT_EQ(m.hidden, 1);
  EXPECT_EQ(g_levelCurrentData.mushroomsTaken, 1);
  EXPECT_EQ(h.animation, ROW_MUSHROOM_AIR);
  EXPECT_FLOAT_EQ(h.mushroomTimer, 7.0f);
  EXPECT_TRUE(PlayedSound(SOUND_TAKE_MUSHROOM, 0));
  // Once hidden, the mushroom books nothing more on later updates.
  Updates(m, 3);
  EXPECT_EQ(g_levelCurrentData.mushroomsTaken, 1);

  // Way 0 puts the hero out of play and way 1 kills it, and neither hero may take the new
  // mushroom.
  for (int way = 0; way < 2; ++way) {
    gameRect& other = Object(TYPE_MUSHROOM, h.centerX, h.centerY);
    if (way == 0)
      h.outOfPlay = 1;
    else
      h.dead = 1;
    other.ProcessCustom(kFrame);
    EXPECT_EQ(other.hidden, 0);
    // Both flags are cleared so that each way tests only one of them.
    h.outOfPlay = h.dead = 0;
  }
  EXPECT_EQ(g_levelCurrentData.mushroomsTaken, 1);
}

TEST_F(Pickups, MagnetDrawsAMushroomInUntilItIsTaken) {
  gameRect& h = HeroAt(5000, 5000);
  h.magnet = 1;
  gameRect& m = Object(TYPE_MUSHROOM, 5080, 5000);
  float x = m.x;
  m.ProcessCustom(0.1f);
  // The hero is 80 px away, and one 0.1 s update moves the mushroom 8 px toward it.
  EXPECT_NEAR(x - m.x, 8, 1e-3);
  EXPECT_EQ(m.layer, 18);
  int updates = 0;
  // The 200-update bound makes a mushroom that never arrives fail the check below instead of
  // hanging the test.
  while (!m.hidden && updates < 200) {
    m.ProcessCustom(0.1f);
    ++updates;
  }
  EXPECT_EQ(m.hidden, 1);
  EXPECT_EQ(g_levelCurrentData.mushroomsTaken, 1);
  // Beyond 100 px nothing pulls.
  gameRect& far = Object(TYPE_MUSHROOM, 5101, 5000);
  x = far.x;
  far.ProcessCustom(0.1f);
  EXPECT_FLOAT_EQ(far.x, x);
}

TEST_F(Pickups, MushroomTakenInAnEarlierRunIsGoneOnlyInReleaseBuilds) {
  const struct {
    int finalRelease, level, characterFlag; // the character whose flag is set; -1 none
    u8 active;
  } cases[] = {
      {1, 7, 0, 0},   {1, 7, 3, 0}, // 3 is the character held in GlobalData
      {1, 7, 1, 1},   {1, 7, -1, 1}, {0, 7, 0, 1},
      {1, 400, 0, 1}, {1, -1, 0, 1}, // a level outside the records has none
  };
  for (auto& c : cases) {
    Fresh();
    memset(g_levelAchievements, 0, sizeof g_levelAchievements);
    g_finalRelease = c.finalRelease;
    g_levelSelected = c.level;
    GlobalData.characterIndex = 3;
    // The flag is always written in level 7's row. Flags for character 0 or 3 remove the mushroom,
    // but character 1's flag does not. Levels 400 and -1 never read that row.
    if (c.characterFlag >= 0) g_levelAchievements[7][LEVEL_WORD_MUSHROOM + c.characterFlag] = 1;
    HeroAt(5000, 4000);
    gameRect& m = Object(TYPE_MUSHROOM, 5000, 5000);
    m.ProcessCustom(kFrame);
    EXPECT_EQ(m.active, c.active) << c.finalRelease << " level " << c.level << " flag " << c.characterFlag;
  }
  // These tables and the character index outlive the test, so they are cleared for the tests that
  // follow.
  memset(g_levelAchievements, 0, sizeof g_levelAchievements);
  GlobalData.characterIndex = 0;
}

TEST_F(Pickups, SecretItemIndexIsTheMagnitudeOfASixth) {
  const struct {
    float custom1;
    int index;
  } cases[] = {{12, 2}, {-12, 2}, {5, 0}, {-599, 99}, {600, -1}};
  for (auto& c : cases) {
    gameRect o;
    o.custom1 = c.custom1;
    EXPECT_EQ(SecretItemIndex(o), c.index) << c.custom1;
  }
}

TEST_F(Pickups, SecretItemIsTakenEvenOutOfPlayAndBooked) {
  gameRect& h = HeroAt(5000, 5000);
  h.outOfPlay = 1;
  gameRect& s = Object(TYPE_SECRET_ITEM, 5000, 5000);
  s.custom1 = -12;
  s.ProcessCustom(kFrame);
  EXPECT_EQ(s.hidden, 1);
  EXPECT_EQ(g_levelCurrentData.secretsTaken, 1);
  EXPECT_EQ(g_levelCurrentData.secretIndex, 2);
  // Taking a secret sets both missions 18 and 25 in the record.
  EXPECT_EQ(Record().Mission(18), 1);
  EXPECT_EQ(Record().Mission(25), 1);
  EXPECT_TRUE(PlayedSound(SOUND_TAKE_SECRET, 0));
  Updates(s, 3);
  EXPECT_EQ(g_levelCurrentData.secretsTaken, 1);
}

TEST_F(Pickups, SecretIndexPastTheItemsIsNoSecret) {
  HeroAt(5000, 5000);
  gameRect& s = Object(TYPE_SECRET_ITEM, 5000, 5000);
  s.custom1 = 600;
  // If the out-of-range index were used, this set word would mark the item as found. The item must
  // still stay active and untaken.
  g_globalAchievements[GLOBAL_WORD_SECRETS + 100] = 1; // the word past the items
  s.ProcessCustom(kFrame);
  EXPECT_EQ(s.hidden, 0);
  EXPECT_EQ(s.active, 1);
  EXPECT_EQ(g_levelCurrentData.secretsTaken, 0);
  EXPECT_EQ(Record().Mission(18), 0);
  g_globalAchievements[GLOBAL_WORD_SECRETS + 100] = 0;
}

TEST_F(Pickups, FoundSecretItemIsGoneInReleaseBuilds) {
  for (int release : {1, 0}) {
    Fresh();
    g_finalRelease = release;
    // Word 2 is the index that custom1 12 gives (12 / 6).
    g_globalAchievements[GLOBAL_WORD_SECRETS + 2] = 1;
    HeroAt(5000, 4000);
    gameRect& s = Object(TYPE_SECRET_ITEM, 5000, 5000);
    s.custom1 = 12;
    s.ProcessCustom(kFrame);
    EXPECT_EQ(s.active, release ? 0 : 1);
    g_globalAchievements[GLOBAL_WORD_SECRETS + 2] = 0;
  }
}

TEST_F(Pickups, DoorPullsTheHeroInAndFinishesTheLevelOnce) {
  gameRect& h = HeroAt(4980, 5000); // within sqrt(1024 x 0.6 + 13 x 13) = 28 px
  h.frozen = 1;                     // the test holds it still
  h.vx = 100;
  gameRect& door = Object(TYPE_EXIT_DOOR, 5000, 5000);
  door.ProcessCustom(kFrame);
  EXPECT_EQ(h.animation, ROW_EXIT_DOOR);
  EXPECT_EQ(h.outOfPlay, 1);
  EXPECT_EQ(h.vx, 0);
  // The first contact sets the door's frame count to 28.
  EXPECT_EQ(door.frameCount, 28);
  EXPECT_TRUE(PlayedSound(SOUND_LEVEL_FINISHED, 0));
  // Pulled toward the door.
  EXPECT_GT(h.centerX, 4980);
  // The door's own animation runs with its pauses at frames 5 and 10 and ends the level.
  int frames = 0;
  // The 600-frame bound stops a door that never finishes the level.
  while (!h.levelFinished && frames < 600) {
    ProcessAllRects(kFrame);
    ++frames;
    // At frame 5 the door pauses: its rate is 3 times the normal factor of 1.9.
    if ((int)door.frame == 5) {
      EXPECT_FLOAT_EQ(door.fps, 3 * 1.9f);
    }
  }
  EXPECT_EQ(h.levelFinished, 1);
  EXPECT_EQ(Record().completions, 1);
  // The finish sound plays once, even though the door went on updating until the level ended.
  EXPECT_EQ(PlayedCount(SOUND_LEVEL_FINISHED), 1);
  // Once finished nothing repeats it.
  for (int i = 0; i < 100; ++i)
    ProcessAllRects(kFrame);
  EXPECT_EQ(Record().completions, 1);
}

TEST_F(Pickups, FastForwardRunsTheDoorFaster) {
  const struct {
    u8 fastForward;
    float factor;
  } cases[] = {{0, 1.9f}, {1, 5.0f}};
  for (auto& c : cases) {
    Fresh();
    gameRect& h = HeroAt(5000, 5000);
    h.fastForward = c.fastForward;
    gameRect& door = Object(TYPE_EXIT_DOOR, 5000, 5000);
    door.ProcessCustom(kFrame);
    // The door starts at 30 frames per second times the factor, and fast forward raises the factor
    // from 1.9 to 5.
    EXPECT_FLOAT_EQ(door.fps, 30 * c.factor);
    // Past frame 10 the rate drops to 2 times the factor.
    door.frame = 10.5f;
    door.ProcessCustom(kFrame);
    EXPECT_FLOAT_EQ(door.fps, 2 * c.factor);
  }
}

} // namespace
