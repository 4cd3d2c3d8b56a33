// Behaviours given the values a level file can hold at its limits, or a position that is no number:
// nothing indexes outside a table, no loop runs without end, and a place that is no number is
// within no reach and touches nothing.
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "behaviour_fixture.h"
#include "behaviours.h"
#include "finishes.h"
#include "object_types.h"

namespace {

using FileValues = BehaviourTest;

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(FileValues, ASecretItemOfAHugeCustomValueIsNoSecret) {
  for (float custom1 : {1e30f, -3e38f, 2e10f, 1e6f}) {
    Fresh();
    HeroAt(5000, 5000);
    gameRect& s = Object(TYPE_SECRET_ITEM, 5000, 5000);
    s.custom1 = custom1;
    EXPECT_EQ(SecretItemIndex(s), -1) << custom1;
    s.ProcessCustom(kFrame);
    EXPECT_EQ(s.hidden, 0) << custom1;
    EXPECT_EQ(g_levelCurrentData.secretsTaken, 0) << custom1;
  }
}

// The debris of a brick, and the pieces of a breakable block, are counted in cells of their box: a
// box of any size either way breaks at once, into no more pieces than the smoke pool holds.
TEST_F(FileValues, DebrisOfABoxOfAnySizeIsCountedAndEnds) {
  const struct {
    float width, height;
    int pieces; // at most the pool
  } boxes[] = {{4e6f, 4e6f, SMOKES}, {1e30f, -10, 0}, {-1e30f, 1e30f, 0},
               {3e9f, 6, SMOKES},    {kNaN, 100, 0},  {25, 25, 4}};
  for (auto& b : boxes) {
    Fresh();
    HeroAt(5000, 4900);
    gameRect& brick = Object(TYPE_BRICK, 5000, 5000);
    brick.box.Set(brick.x, brick.y, brick.x + b.width, brick.y + b.height);
    brick.touched = 1;
    EXPECT_TRUE(FinishesWithin(10,
                               [&] {
                                 Updates(brick, 20, 0.01f);
                                 if (!brick.hidden || ActiveSmoke() != b.pieces) _exit(1);
                               }))
        << "brick " << b.width << " x " << b.height;

    Fresh();
    gameRect& block = Object(TYPE_BREAKABLE_BLOCK, 5000, 5000);
    block.box.Set(block.x, block.y, block.x + b.width, block.y + b.height);
    EXPECT_TRUE(FinishesWithin(10,
                               [&] {
                                 block.Die();
                                 if (block.active || ActiveSmoke() > SMOKES) _exit(1);
                               }))
        << "breakable " << b.width << " x " << b.height;
  }
  EXPECT_EQ(DebrisCells(25, 10), 3);
  EXPECT_EQ(DebrisCells(20, 10), 2);
  EXPECT_EQ(DebrisCells(1e300, 7), SMOKES);
  EXPECT_EQ(DebrisCells(-1, 7), 0);
}

// The debris lies on the grid of its cells from 5 pixels in: a brick's puffs 10 pixels apart from
// its place, a breakable block's pieces 7 apart from its box's corner.
TEST_F(FileValues, DebrisLiesOnTheCellsOfItsBox) {
  auto places = [] {
    std::set<std::pair<float, float>> at;
    for (const smoke& s : Smokes)
      if (s.active) at.insert({s.x, s.y});
    return at;
  };
  Fresh();
  HeroAt(5000, 4900);
  gameRect& brick = Object(TYPE_BRICK, 5000, 5000);
  const float bx = brick.x, by = brick.y;
  brick.box.Set(bx + 3, by + 3, bx + 28, by + 28); // 25 x 25: 2 x 2 cells
  brick.touched = 1;
  Updates(brick, 20, 0.01f);
  EXPECT_EQ(places(), (std::set<std::pair<float, float>>{
                          {bx + 5, by + 5}, {bx + 5, by + 15}, {bx + 15, by + 5}, {bx + 15, by + 15}}));

  Fresh();
  gameRect& block = Object(TYPE_BREAKABLE_BLOCK, 5000, 5000);
  const float left = block.x + 1, top = block.y + 2;
  block.box.Set(left, top, left + 20, top + 13); // 3 x 2 cells of 7
  block.Die();
  std::set<std::pair<float, float>> pieces;
  for (float dx : {5, 12, 19})
    for (float dy : {5, 12})
      pieces.insert({left + dx, top + dy});
  EXPECT_EQ(places(), pieces);
}

// An object whose place is no number reaches nothing: the hero is not taken by a door, killed by a
// hazard or given a pickup from there, nor does it collide with it; and a hero whose place is no
// number is out of the level.
TEST_F(FileValues, APlaceThatIsNoNumberIsWithinNoReachAndTouchesNothing) {
  gameRect& h = HeroAt(5000, 5000);
  const int types[] = {TYPE_EXIT_DOOR, TYPE_CIRCULAR_SAW, TYPE_MUSHROOM, TYPE_SECRET_ITEM, TYPE_SPIKES};
  for (int type : types) {
    gameRect& o = Object(type, 5000, 5000);
    o.x = o.centerX = kNaN;
    o.UpdateCoordinates();
    HeroReach r = ReachOfHero(o);
    EXPECT_GE(r.d2, 1LL << 60) << type;
    o.ProcessCustom(kFrame);
  }
  EXPECT_EQ(h.dead, 0);
  EXPECT_NE(h.animation, ROW_EXIT_DOOR) << "the door took the hero";
  EXPECT_EQ(g_levelCurrentData.mushroomsTaken, 0);
  EXPECT_EQ(g_levelCurrentData.secretsTaken, 0);

  // A solid block at the hero's place, gone to no number: the hero falls through it.
  Fresh();
  gameRect& hero = HeroAt(5000, 5000);
  gameRect& block = Object(TYPE_BLOCK, 5000, 5000 + hero.height / 2 + 50);
  block.noCollision = 0;
  block.y = kNaN;
  block.UpdateCoordinates();
  hero.Collide(kFrame);
  EXPECT_GT(hero.framesInAir, 0) << "the hero touched a block that is no place";
  EXPECT_EQ(hero.contactFloor, -1000);
  EXPECT_EQ(hero.contactSide, -1000);
  myRect nowhere(kNaN, 0, 10, 10), somewhere(0, 0, 10, 10);
  EXPECT_TRUE(nowhere.IsEmpty());
  somewhere.Intersect(nowhere);
  EXPECT_TRUE(somewhere.IsEmpty());

  // Nor does it start a movement waiting for the hero to come near.
  Fresh();
  gameRect& far = HeroAt(5000, 5000);
  gameRect& waiting = Object(TYPE_BLOCK, 5000, 5000);
  waiting.move.trigger = 1;
  waiting.move.triggerDistanceX = waiting.move.triggerDistanceY = 100;
  far.x = far.centerX = kNaN;
  waiting.ProcessAnimation(kFrame);
  EXPECT_EQ(waiting.move.triggered, 0);

  Fresh();
  gameRect& lost = HeroAt(5000, 5000);
  lost.y = kNaN;
  lost.UpdateCoordinates();
  lost.ProcessCharacter(kFrame);
  EXPECT_EQ(lost.dead, 1) << "a hero that is no place lives on";
}

// The one conversion of file values to whole numbers saturates where int ends: a belt of a speed
// beyond int runs at the most int holds, in the direction it was given.
TEST_F(FileValues, FileValuesBeyondIntBecomeTheNearestWholeNumber) {
  gameRect& h = HeroAt(5000, 4985);
  h.conveyorContact = 1;
  gameRect& belt = Object(TYPE_CONVEYOR, 5000, 5000);
  belt.touchCounter = 0;
  belt.custom1 = 3e38f;
  belt.ProcessCustom(kFrame);
  EXPECT_EQ(belt.beltSpeed, INT_MAX);
  belt.flipX = 1;
  h.conveyorContact = 1;
  belt.ProcessCustom(kFrame);
  EXPECT_EQ(belt.beltSpeed, INT_MIN);
}

} // namespace
