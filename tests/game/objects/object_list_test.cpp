// The object table: filling it while a level loads and during play, stepping it (pause, time
// slow), bound-checked sprite look-ups, spike points and super animators.
#include "display.h"
#include "game_test_support.h"
#include "object_types.h"
#include "scenario.h"
#include "spikes.h"
#include "sprite_tables.h"

namespace {

class ObjectListTest : public Scenario {};

// With the table cleared, each load-time add takes the next slot from 0 upward and returns its
// index. Once all GAME_RECTS slots are taken, another add returns the last index but leaves that
// slot's uid and type as they were, so loading neither overwrites nor grows past the table.
TEST_F(ObjectListTest, LoadingFillsSlotsInOrderUpToTheLast) {
  ClearGameRects();
  for (int i = 0; i < GAME_RECTS; ++i)
    ASSERT_EQ(AddGameRect(5000 + i, 5000, TYPE_BLOCK, true), i);
  int uid = GameRects[GAME_RECTS - 1].uid;
  EXPECT_EQ(AddGameRect(1, 2, TYPE_BRICK, true), GAME_RECTS - 1) << "a 701st object";
  EXPECT_EQ(GameRects[GAME_RECTS - 1].uid, uid) << "changes nothing";
  EXPECT_EQ(GameRects[GAME_RECTS - 1].type, TYPE_BLOCK);
  ClearGameRects();
  // ClearGameRects also rewinds rectID to 0, so the next load starts again at slot 0.
  EXPECT_EQ(rectID, 0);
  for (const gameRect& r : GameRects)
    ASSERT_EQ(r.active, 0);
}

TEST_F(ObjectListTest, DuringPlayNewObjectsTakeTheFirstFreeSlotUntilTheTableIsFull) {
  Hero(5000, 5000);
  Block(5000, 5100, 10, 10);
  Block(5000, 5200, 10, 10);
  // Clearing slot 1's active flag makes it the first free slot after the hero's slot 0, so the
  // in-game add reuses it rather than taking a slot past 2.
  GameRects[1].active = 0;
  EXPECT_EQ(AddGameRectInGame(6000, 6000, TYPE_GUN_FIREBALL, false), 1);
  EXPECT_EQ(GameRects[1].type, TYPE_GUN_FIREBALL);
  // The return value alone drives the loop: adds continue until -1 reports that no slot is free.
  while (AddGameRectInGame(1, 1, TYPE_BLOCK, true) != -1) {
  }
  for (const gameRect& r : GameRects)
    ASSERT_EQ(r.active, 1);
  int uid = UIDCounter;
  EXPECT_EQ(AddGameRectInGame(1, 1, TYPE_BLOCK, true), -1);
  // An unchanged UIDCounter shows that a refused add initialises no slot.
  EXPECT_EQ(UIDCounter, uid) << "nothing was initialised";
  EXPECT_EQ(GameRects[0].type, HERO_TYPE);
}

TEST_F(ObjectListTest, PausedNothingMovesAgesOrCountsDown) {
  gameRect& h = Hero(5000, 5000);
  gameRect& o = Block(5000, 5100, 10, 10);
  o.move.moveXTime = 1;
  o.move.moveXSpeed = 100;
  // While g_paused is set, twenty frames leave the hero where it was, both ages at 0, touchCounter
  // at its -1000 start and the moving block in place.
  g_paused = true;
  Frames(20);
  EXPECT_FLOAT_EQ(h.y, 5000);
  EXPECT_EQ(h.age, 0);
  EXPECT_EQ(o.age, 0);
  EXPECT_EQ(o.touchCounter, -1000);
  EXPECT_FLOAT_EQ(o.x, 5000);
}

TEST_F(ObjectListTest, TimeSlowShortensEveryStep) {
  gameRect& h = Hero(5000, 5000);
  gameRect& o = Block(5000, 5100, 10, 10);
  // Setting timeSlow on the hero scales every object's frame step by 0.7, so 0.016 × 0.7 = 0.0112
  // s. The block ages by that amount at once, and the hero reaches the same total over six
  // sub-steps, gaining about 1600 × 0.0112 = 17.92 of downward speed.
  h.timeSlow = 1;
  Frames(1);
  EXPECT_FLOAT_EQ(o.age, 0.016f * 0.7f);
  EXPECT_NEAR(h.age, 0.016f * 0.7f, 1e-7) << "in six sub-steps of 0.0112 / 6";
  EXPECT_NEAR(h.vy, 1600 * 0.0112f, 1e-3);
}

TEST_F(ObjectListTest, SpriteLookUpsOutsideTheTablesFindNothing) {
  // Any non-null address works as a marker here because the pointer is only compared and never
  // drawn.
  Surface* marker = reinterpret_cast<Surface*>(&g_rects);
  g_rects[5][2] = marker;
  g_character[14][13] = marker;
  EXPECT_EQ(RectSprite(5, 2), marker);
  EXPECT_EQ(CharacterSprite(ROW_DEATH_DEBRIS, 13), marker);
  // Negative indices, a type past the table, a frame past the row and a very large type must all
  // return nullptr rather than read outside g_rects.
  for (auto tf : {std::make_pair(-1, 0), std::make_pair(800, 0), std::make_pair(5, 30), std::make_pair(5, -1),
                  std::make_pair(100000, 2)})
    EXPECT_EQ(RectSprite(tf.first, tf.second), nullptr) << tf.first << "," << tf.second;
  for (auto rf : {std::make_pair(-1, 0), std::make_pair(65, 0), std::make_pair(0, 65), std::make_pair(3, -2)})
    EXPECT_EQ(CharacterSprite(rf.first, rf.second), nullptr) << rf.first << "," << rf.second;
  // The markers are cleared so that later tests do not find a fake surface in the shared sprite
  // tables.
  g_rects[5][2] = nullptr;
  g_character[14][13] = nullptr;
}

TEST_F(ObjectListTest, AHeroRowOutsideTheTablesAnimatesNothing) {
  gameRect& h = HeroOnFloor();
  // Rows -1, 45 and 1000 fall outside the character tables. Both animation and animationOverride
  // are set, so neither source can supply a valid row, and the frame must stay at 0.
  for (int row : {-1, 45, 1000}) {
    h.animation = row;
    h.animationOverride = row;
    h.frame = 0;
    HeroUpdates(3);
    EXPECT_EQ(h.frame, 0) << row;
  }
}

TEST_F(ObjectListTest, ABreakableOfAnOutOfRangeTypeBreaksWithoutItsPicture) {
  gameRect& brick = Block(5000, 5000, 40, 40);
  brick.breakable = 1;
  // A type of 9000 has no sprite row, yet Die still spawns the debris smoke, with a null sprite on
  // layer 1.
  brick.type = 9000;
  brick.Die();
  EXPECT_EQ(brick.active, 0);
  int pieces = 0;
  for (const smoke& s : Smokes)
    if (s.active) {
      ++pieces;
      EXPECT_EQ(s.sprite, nullptr);
      EXPECT_EQ(s.layer, 1);
    }
  // For a 40 px side, offsets 0, 7, 14, 21 and 28 stay below 40 − 5 = 35, which gives 5 × 5 = 25
  // pieces.
  EXPECT_EQ(pieces, 25) << "a piece every 7 px over the box, 5 px short of its far edges";
}

TEST_F(ObjectListTest, AHugeBreakableFromALevelFileBreaksIntoAPoolFull) {
  // A 1e9 px box would call for far more pieces than the smoke pool holds, so Die has to stop once
  // every SMOKES slot is active, and the brick still ends inactive.
  gameRect& brick = Block(5000, 5000, 1e9f, 1e9f);
  brick.breakable = 1;
  brick.Die(); // ran without end when the pieces were counted in floats
  int pieces = 0;
  for (const smoke& s : Smokes)
    pieces += s.active;
  EXPECT_EQ(pieces, SMOKES);
  EXPECT_EQ(brick.active, 0);
}

TEST_F(ObjectListTest, AnObjectFarOutsideIntStepsWithTheHeroWithoutHarm) {
  gameRect& h = HeroOnFloor();
  float y = h.y;
  // A 3e38 size is far beyond int range. Stepping the object must neither fire its trigger
  // (distances of 100) nor move the hero by more than 0.05 px.
  gameRect& far = Block(5000, 5000, 3e38f, 3e38f);
  far.noCollision = 1; // only the path and the trigger see it
  far.move.trigger = 1;
  far.move.triggerDistanceX = far.move.triggerDistanceY = 100;
  Frames(5);
  EXPECT_EQ(far.move.triggered, 0);
  EXPECT_NEAR(h.y, y, 0.05);
}

TEST_F(ObjectListTest, AFastHeroBreaksABreakableBlockAndASlowOneDoesNot) {
  for (float speed : {200.0f, 201.0f}) {
    // SetUp is called again so that each speed gets a fresh table, run record and sound log.
    SetUp();
    gameRect& h = Hero(5000, 5000);
    // The block starts one pixel inside the right edge of the default hero's 13 px body at x 5000,
    // so a single Collide sub-step meets it.
    gameRect& b = GameRects[AddGameRect(5012, 4990, TYPE_BREAKABLE_BLOCK, true)];
    h.vx = speed;
    h.Collide(kSub);
    // At exactly 200 the block stays active and at 201 it breaks, so only a speed above 200 breaks
    // it.
    EXPECT_EQ(b.active, speed > 200 ? 0 : 1) << speed;
  }
}

TEST_F(ObjectListTest, ASpikeKillsInsideItsRadiusPlusTheHeroWidth) {
  gameRect& h = Hero(5000, 5000);
  ClearSpikes();
  // Centres 48 and 13 px apart on the two axes: 48^2 + 13^2 = 2473.
  AddSpikes(0, 0, 0);
  Spikies[0].x = h.centerX + 48;
  Spikies[0].y = h.centerY + 13;
  // AddSpikes with kind 0 gives radius 48 and kindValue 2.
  EXPECT_EQ(Spikies[0].radius, 48);
  EXPECT_EQ(Spikies[0].kindValue, 2);
  ProcessAllSpikes(kFrame);
  EXPECT_EQ(h.dead, 0);
  // Moving the spike 1 px closer gives 47² + 13² = 2378, which turns the miss into a kill once
  // replay is off.
  Spikies[0].x -= 1;
  g_playingRecording = true;
  ProcessAllSpikes(kFrame);
  EXPECT_EQ(h.dead, 0) << "never during a replay";
  g_playingRecording = false;
  ProcessAllSpikes(kFrame);
  EXPECT_EQ(h.dead, 1);
}

TEST_F(ObjectListTest, AHeroFarFromASpikeLives) {
  gameRect& h = Hero(5000, 5000);
  ClearSpikes();
  // Squared, 50,000 px overflows an int and once read as inside the spike.
  AddSpikes((int)h.centerX + 50000, (int)h.centerY, 0);
  ProcessAllSpikes(kFrame);
  EXPECT_EQ(h.dead, 0);
}

TEST_F(ObjectListTest, TheSpikeTableHoldsTwoHundred) {
  ClearSpikes();
  for (int i = 0; i < SPIKES; ++i)
    AddSpikes(i, 0, 0);
  // The add past SPIKES is dropped: no slot holds x 9999, and the last slot keeps index SPIKES -
  // 1.
  AddSpikes(9999, 9999, 0);
  for (const spike& s : Spikies)
    EXPECT_NE(s.x, 9999);
  EXPECT_EQ(Spikies[SPIKES - 1].index, SPIKES - 1);
  ClearSpikes();
  for (const spike& s : Spikies)
    EXPECT_EQ(s.active, 0);
}

TEST_F(ObjectListTest, ASuperAnimatorRefusesATwentyFirstBinding) {
  // Bind returns true while count is below SUPER_ANIMATOR_BINDINGS and false once count reaches
  // it, and the count then stays at the limit. The same flag and value pointers may be bound again
  // and again.
  superAnimator a = {};
  bool flag = false;
  float value = 0;
  for (int i = 0; i < SUPER_ANIMATOR_BINDINGS; ++i)
    EXPECT_TRUE(a.Bind(&flag, &value, &value, &flag));
  EXPECT_FALSE(a.Bind(&flag, &value, &value, &flag));
  EXPECT_EQ(a.count, SUPER_ANIMATOR_BINDINGS);
}

} // namespace
