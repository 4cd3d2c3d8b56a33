// The hero's physics as played: running, jump heights, damping, wall slide and wall kick, the air
// jump, grazing and double side contacts, falling out, the shield, the teleport special, deaths,
// the choice of ground animation, landings on floors and walls with their sounds, the long fall
// and footsteps, a held jump under a ceiling, exploding shots and the mushroom poses.
#include <cmath>

#include "object_types.h"
#include "plain_types.h"
#include "scenario.h"
#include "sound_table.h"

// The level starts asked for by the stand-in of the level start.
extern int g_levelStartsRequested;

namespace {

// One character and the factor its run speed is scaled by against the input speed; character 0
// runs at exactly the input speed.
struct RunCase {
  int character;
  float runFactor;
};

class RunTest : public Scenario, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, StandsOnAPlatformAndRunsAtItsInputSpeed) {
  g_characterID = GetParam().character;
  gameRect& h = HeroOnFloor();
  // Thirty frames let the hero settle first, so the recorded ground height is the resting one and
  // not a point in a drop.
  Frames(30);
  float ground = h.y;
  h.steerable = 1;
  h.inputSpeed = 350;
  // Forty frames of steering bring the speed to its steady value before measuring, so the next ten
  // frames cover input × time × factor: for character 5, 10 × 350 × kFrame × 1.4.
  Frames(40);
  float x0 = h.x;
  Frames(10);
  EXPECT_NEAR(h.x - x0, 10 * 350 * kFrame * GetParam().runFactor, 0.02);
  EXPECT_NEAR(h.y, ground, 0.05) << "runs along the floor";
  // A contactFloor above -7 is the check these tests use for standing on the floor; the same
  // threshold recurs below.
  EXPECT_GT(h.contactFloor, -7);
  EXPECT_EQ(h.dead, 0);
  // Only character 0's row is checked.
  if (GetParam().character == 0) {
    EXPECT_EQ(h.animation, ROW_FAST_RUN) << "the fast run row";
  }
}

INSTANTIATE_TEST_SUITE_P(Characters, RunTest,
                         ::testing::Values(RunCase{0, 1.0f}, RunCase{5, 1.4f}, RunCase{3, 0.9f}));

class HeroTest : public Scenario {};

// Highest point above the ground over the next frames.
float Rise(gameRect& h, float ground, int frames) {
  // y grows downward, so the highest point is the smallest y seen, and the rise is the ground
  // minus that minimum; each loop step is one whole frame.
  float top = h.y;
  for (int i = 0; i < frames; ++i) {
    ProcessAllRects(kFrame);
    top = std::fmin(top, h.y);
  }
  return ground - top;
}

TEST_F(HeroTest, AHeldJumpRisesAbout88PixelsAndATapAbout28) {
  gameRect& h = HeroOnFloor();
  Frames(20);
  float ground = h.y;

  // The held jump keeps the button down for its whole rise; the tap below clears both the button
  // and the hold timer after one frame.
  jumpButtonPressed = true;
  h.Jump();
  // 0.2 s held at 300 px/s less one sub-step of gravity (58 px), then about 27 px ballistic in
  // the sub-steps' Euler steps: 85 px, which is "about 60 + 28".
  float held = Rise(h, ground, 90);
  // The 3 px tolerance covers the gap between the 85 px estimate and 88.
  EXPECT_NEAR(held, 88, 3);
  EXPECT_NEAR(h.y, ground, 0.05) << "lands again";

  // A tap: the release comes after one frame of the hold (300 x 0.016 = 4.8 px) and the
  // ballistic part adds its 28 px.
  Frames(20);
  h.Jump();
  Frames(1);
  // Setting jumpHoldTimer to -1 together with releasing the button is how these tests model a
  // release.
  h.jumpHoldTimer = -1;
  jumpButtonPressed = false;
  float tap = Rise(h, ground, 60);
  // The tap rises more than the ballistic 28 px but no more than that plus the one held frame's
  // 4.8 px and 1 px of slack.
  EXPECT_GT(tap, 28);
  EXPECT_LT(tap, 28 + 4.8 + 1);
}

// A starting horizontal speed and what one update of damping should leave of it.
struct DampCase {
  float vx, after;
};

class DampingTest : public Scenario, public ::testing::WithParamInterface<DampCase> {};

TEST_P(DampingTest, SlowSpeedsDieAwayFasterThanFastOnes) {
  gameRect& h = HeroOnFloor();
  // With steering off the input speed does not drive vx, so the single update shows only the
  // damping.
  h.steerable = 0;
  h.vx = GetParam().vx;
  HeroUpdates(1);
  EXPECT_FLOAT_EQ(h.vx, GetParam().after);
}

// Speeds of magnitude 50 or less lose 14 % per update and faster ones 3 %; 50.1 sits just past
// that boundary, and the sign makes no difference.
INSTANTIATE_TEST_SUITE_P(Speeds, DampingTest,
                         ::testing::Values(DampCase{50, 50 * 0.86f}, DampCase{-50, -50 * 0.86f},
                                           DampCase{50.1f, 50.1f * 0.97f}, DampCase{-200, -200 * 0.97f}));

// A character and the speed it slides down a wall at; character 3 slides at 0, so only gravity's
// one sub-step moves it each update.
struct SlideCase {
  int character;
  float slideSpeed;
};

class WallSlideTest : public Scenario, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(WallSlideTest, PressingIntoAWallSlidesDownAtItsSpeed) {
  g_characterID = GetParam().character;
  // A wall 40 px wide whose left face is at x 5100; the hero starts 20 px to its left, in the air.
  Block(5100, 4500, 40, 1000);
  gameRect& h = Hero(5080, 4700);
  h.steerable = 1;
  h.inputSpeed = 300;
  // Forty frames of pushing right bring the hero against the wall while it is still above any
  // floor.
  Frames(40);
  ASSERT_GT(h.contactWall, -7) << "on the wall";
  ASSERT_LT(h.contactFloor, -7);
  float y0 = h.y;
  Frames(10);
  // Each update sets the slide speed, gravity adds its sub-step, then the hero moves.
  float perUpdate = (GetParam().slideSpeed + h.gravity * kSub) * kSub;
  EXPECT_NEAR(h.y - y0, 60 * perUpdate, 0.02);
  // The hero is 13 px wide, so x + 13 is its right edge, which stays on the wall face.
  EXPECT_NEAR(h.x + 13, 5100, 0.01) << "stays against the wall";
  if (GetParam().character == 0) {
    EXPECT_EQ(h.animation, ROW_ON_WALL);
  }
}

INSTANTIATE_TEST_SUITE_P(Characters, WallSlideTest, ::testing::Values(SlideCase{0, 40}, SlideCase{3, 0}));

// A hero pressed against a wall on its left (so it faces right, away from the wall).
gameRect& PressedToTheLeft(gameRect& h) {
  // Ten frames of steering left push the hero into the wall; callers place it 5 px right of the
  // wall's face at 4940.
  h.steerable = 1;
  h.inputSpeed = -300;
  for (int i = 0; i < 10; ++i)
    ProcessAllRects(kFrame);
  return h;
}

// The input speed at the moment of the jump and the horizontal kick it should give.
struct KickCase {
  float input;
  float kick;
};

class WallKickTest : public Scenario, public ::testing::WithParamInterface<KickCase> {};

TEST_P(WallKickTest, AJumpOffAWallKicksByTheInput) {
  Block(4900, 4500, 40, 1000);
  gameRect& h = PressedToTheLeft(Hero(4945, 4800));
  // contactSide reads 0 in an update with side contact, and dirX 1 is checked so the kick's sign
  // is known.
  ASSERT_EQ(h.contactSide, 0);
  ASSERT_EQ(h.dirX, 1);
  h.inputSpeed = GetParam().input;
  h.Jump();
  EXPECT_FLOAT_EQ(h.kickX, GetParam().kick);
  float x0 = h.x;
  Frames(5);
  EXPECT_GT(h.x, x0 + 5) << "leaves the wall";
}

// Every case fits kick = 800 × (|input| / 300 × 0.66 + 0.33): 792 at full input in either
// direction, 264 at none and 528 at -150; the kick always points away from the wall.
INSTANTIATE_TEST_SUITE_P(Inputs, WallKickTest,
                         ::testing::Values(KickCase{-300, 792}, KickCase{300, 792}, KickCase{0, 264},
                                           KickCase{-150, 800 * (0.5f * 0.66f + 0.33f)}));

struct KickTimingCase {
  int updates; // counting the update of the last contact as the first
  bool kicks;
};

class WallKickTimingTest : public Scenario, public ::testing::WithParamInterface<KickTimingCase> {};

TEST_P(WallKickTimingTest, TheKickLastsFourteenUpdates) {
  Block(4900, 4500, 40, 1000);
  gameRect& h = PressedToTheLeft(Hero(4945, 4800));
  ASSERT_EQ(h.contactSide, 0);
  // With steering off and vx zeroed the hero neither drifts back to the wall nor away, so only the
  // count of updates since the contact changes.
  h.steerable = 0;
  h.vx = 0;
  // UpdateCoordinates follows the direct write so the shifted position takes effect before the
  // next update.
  h.x += 1; // off the wall
  h.UpdateCoordinates();
  // With 14 the jump comes in the 14th update counting the contact one; with 15 it is one update
  // too late.
  HeroUpdates(GetParam().updates - 1);
  h.Jump();
  EXPECT_EQ(h.kickX != 0, GetParam().kicks) << h.kickX;
}

INSTANTIATE_TEST_SUITE_P(Updates, WallKickTimingTest,
                         ::testing::Values(KickTimingCase{1, true}, KickTimingCase{14, true},
                                           KickTimingCase{15, false}));

TEST_F(HeroTest, AHeroThatNeverTouchedAWallGetsNoKick) {
  gameRect& h = Hero(5000, 5000);
  // -1000 is what contactSide holds before the hero has ever touched a wall.
  EXPECT_EQ(h.contactSide, -1000);
  h.inputSpeed = 300;
  h.Jump();
  EXPECT_EQ(h.kickX, 0);
}

// How many updates the hero spends off the ground before jumping, and whether that jump is the
// spent air jump.
struct AirJumpCase {
  int updates;
  bool spent;
};

class AirJumpTest : public Scenario, public ::testing::WithParamInterface<AirJumpCase> {};

TEST_P(AirJumpTest, AJumpLongAfterTheLastContactSpinsAndSpendsTheAllowance) {
  // The floor is added directly so the test keeps a reference to it and can switch it off later.
  gameRect& floor = GameRects[AddGameRect(0, 0, TYPE_WITHOUT_DEFAULTS, true)];
  // Its top at 5023 is the bottom of the 23-px-high hero standing at y 5000.
  floor.x = 4000, floor.y = 5023, floor.width = 3000, floor.height = 40;
  floor.UpdateCoordinates();
  gameRect& h = Hero(5000, 5000);
  Frames(5);
  // sinceContact 0 means the hero is touching the floor at this point.
  ASSERT_EQ(h.sinceContact, 0);
  floor.active = 0; // the ground falls away
  HeroUpdates(GetParam().updates);
  float spinBefore = h.spin;
  ClearSounds();
  h.Jump();
  // Both kinds of jump start the same 0.2 s hold.
  EXPECT_FLOAT_EQ(h.jumpHoldTimer, 0.2f);
  if (GetParam().spent) {
    // The spent allowance reads -9, while an ordinary jump leaves it at 1.
    EXPECT_EQ(h.jumpAllowance, -9);
    // The air jump sets a full turn of spin above spinFloor, turning in direction -1.
    EXPECT_FLOAT_EQ(h.spin, h.spinFloor + 2 * (float)M_PI);
    EXPECT_FLOAT_EQ(h.spinDirection, -1);
    EXPECT_EQ(PlayedSounds().at(0).first, SOUND_DOUBLE_JUMP) << "the spent jump's sound";
    // No third jump.
    HeroUpdates(3);
    float hold = h.jumpHoldTimer;
    h.Jump();
    EXPECT_FLOAT_EQ(h.jumpHoldTimer, hold);
  } else {
    EXPECT_EQ(h.jumpAllowance, 1);
    EXPECT_EQ(h.spin, spinBefore);
    EXPECT_EQ(PlayedSounds().at(0).first, SOUND_JUMP);
  }
}

// sinceContact reads -60 after 60 updates off the ground.
INSTANTIATE_TEST_SUITE_P(Updates, AirJumpTest,
                         ::testing::Values(AirJumpCase{60, false}, AirJumpCase{61, true}));

// The overlap's size decides where the 40-px block is placed; the expected move shows which way
// the hero is pushed out.
struct OverlapCase {
  float width, height; // of the overlap at the hero's bottom-right corner
  float dx, dy;        // the hero's move
};

class OverlapTest : public Scenario, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, GrazingOverlapsOfTwoPixelsAreIgnored) {
  gameRect& h = Hero(5000, 5000);
  // The block's top-left corner is placed so it covers width × height of the hero's bottom-right
  // corner at (5013, 5023).
  Block(5013 - GetParam().width, 5023 - GetParam().height, 40, 40);
  // framesInAir starts nonzero so that its reset to 0 shows the contact was registered.
  h.framesInAir = 50;
  h.Collide(kSub);
  EXPECT_NEAR(h.x, 5000 + GetParam().dx, 1e-3);
  EXPECT_NEAR(h.y, 5000 + GetParam().dy, 1e-3);
  EXPECT_EQ(h.framesInAir, 0) << "any overlap counts as contact";
}

// A 2 × 2 overlap or smaller leaves the hero in place; widening it to 2.01 px pushes the hero up
// by the 2 px height, and heightening it to 2.01 px pushes it left by the 2 px width, so the
// shallower axis is resolved.
INSTANTIATE_TEST_SUITE_P(Sizes, OverlapTest,
                         ::testing::Values(OverlapCase{2, 2, 0, 0}, OverlapCase{1, 1, 0, 0},
                                           OverlapCase{2.01f, 2, 0, -2}, OverlapCase{2, 2.01f, -2, 0}));

TEST_F(HeroTest, OnlyTheFirstOfTwoSideOverlapsMovesTheHero) {
  gameRect& h = Hero(5000, 5000);
  Block(4960, 4990, 43, 60); // 3 px into the hero's left side
  Block(5010, 4990, 40, 60); // 3 px into its right side
  // A nonzero vx shows the push also stops the horizontal motion and turns the hero to face the
  // way it was pushed.
  h.vx = 50;
  h.Collide(kSub);
  EXPECT_NEAR(h.x, 5003, 1e-3) << "pushed right by the lower slot only";
  EXPECT_EQ(h.dirX, 1);
  EXPECT_EQ(h.vx, 0);
  EXPECT_EQ(h.contactSide, 0);
}

struct FallCase {
  float y;
  bool dies;
};

class FallingOutTest : public Scenario, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallingOutTest, TheHeroDiesBelowTheLevelBottomOrFarAboveItsTop) {
  g_levelCurrentData.levelBottom = 5000;
  g_levelCurrentData.levelTop = 4000;
  // The hero is created at y 0 and then moved, so UpdateCoordinates follows the direct write.
  gameRect& h = Hero(5000, 0);
  h.y = GetParam().y;
  h.UpdateCoordinates();
  HeroUpdates(1);
  EXPECT_EQ(h.dead, GetParam().dies ? 1 : 0);
}

// With bottom 5000 and top 4000 the cases place the limits at y 5200, 200 px below the bottom, and
// y 3000, 1000 px above the top; the hero survives at each limit itself.
INSTANTIATE_TEST_SUITE_P(Heights, FallingOutTest,
                         ::testing::Values(FallCase{5200, false}, FallCase{5201, true}, FallCase{3000, false},
                                           FallCase{2999, true}));

TEST_F(HeroTest, TheShieldTakesOneDeathAndGivesTwoSecondsOfImmunity) {
  gameRect& h = HeroOnFloor();
  // The shield takes the first Die: the hero lives, the shield is spent, a 2 s timer starts, and
  // the death sound still plays with 0 as its second value.
  h.shield = 1;
  h.Die();
  EXPECT_EQ(h.dead, 0);
  EXPECT_EQ(h.shield, 0);
  EXPECT_FLOAT_EQ(h.shieldTimer, 2);
  EXPECT_EQ(PlayedSounds().back(), (std::pair<int, int>(SOUND_DEATH, 0)));
  h.Die();
  EXPECT_EQ(h.dead, 0) << "immune right after";
  // 124 frames are 1.98 s, a frame being 0.016 s; two more frames pass the 2 s mark.
  Frames(124);
  h.Die();
  EXPECT_EQ(h.dead, 0) << "still immune at 1.98 s";
  Frames(2);
  h.Die();
  EXPECT_EQ(h.dead, 1);
  // Only the death after the immunity counts in the level's deaths.
  EXPECT_EQ(g_levelCurrentData.deaths, 1);
}

TEST_F(HeroTest, TheTeleportSpecialTakesTheFirstFreeDistance) {
  g_characterID = 5;
  gameRect& h = Hero(5000, 5000);
  Block(4960, 4950, 38, 150); // right behind the hero (it faces right)
  Block(4900, 4950, 30, 150); // a free gap of 30 px between the two
  ASSERT_EQ(h.dirX, 1);
  h.PerformSpecial();
  ASSERT_EQ(h.teleporting, 1);
  // The 13-px hero fits the gap from 4930 to 4960 once 5000 − d + 13 ≤ 4960, so d ≥ 53, and the
  // first even d is 54.
  EXPECT_FLOAT_EQ(h.teleportX, 5000 - 54) << "the first free even distance";
  // While teleporting the hero neither collides nor stays on its layer; within 10 frames it lands
  // at the target and both return, the layer to 5.
  EXPECT_EQ(h.collides, 0);
  EXPECT_EQ(h.layer, 19);
  EXPECT_FLOAT_EQ(h.specialCooldown, h.specialCooldownMax);
  Frames(10);
  EXPECT_EQ(h.teleporting, 0);
  EXPECT_NEAR(h.x, 4946, 2);
  EXPECT_EQ(h.collides, 1);
  EXPECT_EQ(h.layer, 5);
  EXPECT_EQ(h.noCollision, 0);
}

TEST_F(HeroTest, TheTeleportSpecialDoesNothingWhenNoPlaceIsFree) {
  g_characterID = 5;
  gameRect& h = Hero(5000, 5000);
  // A 298-px block right behind the hero leaves no gap it fits, so CustomJump reports false and
  // the hero stays where it is.
  Block(4700, 4950, 298, 150);
  EXPECT_FALSE(h.CustomJump());
  EXPECT_EQ(h.teleporting, 0);
  EXPECT_EQ(h.collides, 1);
  EXPECT_FLOAT_EQ(h.x, 5000);
}

// A kind of death, with the row, sound and number of layer-4 debris smokes it should produce.
struct DeathCase {
  int kind;
  HeroRow row;
  int sound;
  int debris;
};

class DeathTest : public Scenario, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTest, EachKindOfDeathHasItsRowSoundAndDebris) {
  gameRect& h = HeroOnFloor();
  h.steerable = 1;
  // Both are set beforehand so the test can see Die clear them.
  RmoveCenterCur.x = 30;
  bLeftPressed = true;
  h.deathKind = GetParam().kind;
  // sinceRespawn starts nonzero so its reset shows.
  g_levelCurrentData.sinceRespawn = 5;
  ClearSounds();
  h.Die();
  EXPECT_EQ(h.dead, 1);
  EXPECT_EQ(g_levelCurrentData.deaths, 1);
  EXPECT_EQ(g_levelCurrentData.sinceRespawn, 0);
  EXPECT_EQ(h.animation, GetParam().row);
  EXPECT_EQ(h.layer, 10000);
  EXPECT_EQ(h.steerable, 0) << "the controls are let go";
  EXPECT_EQ(RmoveCenterCur.x, 0);
  EXPECT_FALSE(bLeftPressed);
  EXPECT_EQ(PlayedSounds().at(0).first, GetParam().sound);
  int debris = 0;
  // Debris are the active smokes on layer 4; only kind 0 makes any, twelve of them.
  for (const smoke& s : Smokes)
    if (s.active && s.layer == 4) ++debris;
  EXPECT_EQ(debris, GetParam().debris);
  // Dead, it no longer moves; its death row plays out, it leaves the table and the level starts
  // again, once.
  float y = h.y;
  int starts = g_levelStartsRequested;
  // Sixty frames give the death row time to finish and the restart request time to fire once.
  Frames(60);
  EXPECT_FLOAT_EQ(h.y, y);
  EXPECT_EQ(h.active, 0);
  EXPECT_EQ(g_levelStartsRequested, starts + 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeathTest,
                         ::testing::Values(DeathCase{0, ROW_DEATH_DEBRIS, SOUND_DEATH_LIGHT, 12},
                                           DeathCase{1, ROW_DEATH_ELECTRIC, SOUND_DEATH_ELECTRIC, 0},
                                           DeathCase{2, ROW_DEATH_FIRE, SOUND_DEATH_FIRE, 0}));

// A character, the row the hero is in, the input speed, and the row the update should choose.
struct GroundRowCase {
  int character;
  HeroRow from;
  float input;
  HeroRow row;
};

class GroundRowTest : public Scenario, public ::testing::WithParamInterface<GroundRowCase> {};

TEST_P(GroundRowTest, TheRunRowFollowsTheSpeed) {
  g_characterID = GetParam().character;
  gameRect& h = HeroOnFloor();
  h.steerable = 1;
  h.inputSpeed = GetParam().input;
  HeroUpdates(1); // vx takes the input
  // The row is forced after the first update so the second one chooses from a known row, starting
  // at frame 0.
  h.animation = GetParam().from;
  h.frame = 0;
  HeroUpdates(1);
  EXPECT_EQ(h.animation, GetParam().row);
}

// The damping first takes 3 % off the speed the row is chosen from.
INSTANTIATE_TEST_SUITE_P(Speeds, GroundRowTest,
                         ::testing::Values(GroundRowCase{0, ROW_SPEED_RUN, 5, ROW_BREATH},
                                           GroundRowCase{0, ROW_BREATH, 40, ROW_SPEED_RUN},
                                           GroundRowCase{0, ROW_SPEED_RUN, 100, ROW_SPEED_RUN},
                                           GroundRowCase{0, ROW_SPEED_RUN, 125, ROW_RUN},
                                           GroundRowCase{0, ROW_RUN, 170, ROW_RUN},
                                           GroundRowCase{0, ROW_RUN, 220, ROW_FAST_RUN},
                                           GroundRowCase{0, ROW_LANDING, 220, ROW_LANDING},
                                           GroundRowCase{1, ROW_BREATH, 220, ROW_SPEED_RUN}));

TEST_F(HeroTest, CharactersWithASpeedDrivenRunSetTheRunRowsSpeed) {
  g_characterID = 1;
  gameRect& h = HeroOnFloor();
  h.steerable = 1;
  h.inputSpeed = 200;
  HeroUpdates(2);
  EXPECT_EQ(h.animation, ROW_SPEED_RUN);
  // Input 200 loses 3 % to damping, leaving 194, and the row's rate is that speed times 0.12:
  // 23.28 fps.
  EXPECT_FLOAT_EQ(h.animFps[ROW_SPEED_RUN], 200 * 0.97f * 0.12f);
}

TEST_F(HeroTest, AFinishedHeroNeitherJumpsNorFallsOut) {
  // With the level bottom at 4000 a hero at 5000 is far past the fall-out limit, so staying alive
  // shows that finishing turns falling out off.
  g_levelCurrentData.levelBottom = 4000;
  gameRect& h = Hero(5000, 5000);
  h.levelFinished = 1;
  h.shield = 1;
  h.Jump();
  // A hold timer still at -1 shows the finished hero did not jump.
  EXPECT_EQ(h.jumpHoldTimer, -1);
  HeroUpdates(1);
  EXPECT_EQ(h.dead, 0);
  // The same update takes the shield away and advances finishTime by one sub-step from -1.
  EXPECT_EQ(h.shield, 0);
  EXPECT_FLOAT_EQ(h.finishTime, -1 + kSub);
}

// The effects played so far with this id.
int Count(const std::vector<std::pair<int, int>>& played, int id) {
  // Only the first value of each pair is compared; the second is ignored.
  int n = 0;
  for (auto& p : played)
    n += p.first == id;
  return n;
}

TEST_F(HeroTest, AFallEndsInTheLandingRowWithItsSoundAndDust) {
  // The floor's top is at 5023, so the hero starting 200 px higher is falling after 25 frames.
  Block(4000, 5023, 3000, 40);
  gameRect& h = Hero(5000, 4800);
  Frames(25);
  ASSERT_EQ(h.animation, ROW_AIR) << "in the air";
  ClearSounds();
  int landed = -1;
  // Stepping one frame at a time, at most 20, stops in the frame of landing, so the row and sound
  // are checked right there.
  for (int i = 0; i < 20 && landed < 0; ++i) {
    Frames(1);
    if (h.contactFloor > -7) landed = i;
  }
  ASSERT_GE(landed, 0);
  EXPECT_EQ(h.animation, ROW_LANDING);
  EXPECT_EQ(h.inAir, 0);
  ASSERT_EQ(Count(PlayedSounds(), SOUND_LAND), 1);
  int dust = 0;
  // Dust is an active particle of row 4, and a landing makes exactly one.
  for (const particle& p : Particles)
    dust += p.active && p.row == 4;
  EXPECT_EQ(dust, 1);
  // Twenty-five frames are 0.4 s, longer than the landing row's 10 / 30 s.
  Frames(25); // the landing row's 10 frames at 30 fps
  EXPECT_EQ(h.animation, ROW_BREATH);
}

TEST_F(HeroTest, FlyingIntoAWallLandsOnItAndThenHoldsIt) {
  Block(5100, 4500, 40, 1000);
  // The hero's right edge starts at 5003, 97 px from the wall face at 5100; twelve frames of
  // falling put it in the air row.
  gameRect& h = Hero(4990, 4700);
  Frames(12);
  ASSERT_EQ(h.animation, ROW_AIR);
  h.steerable = 1;
  h.inputSpeed = 300;
  ClearSounds();
  int rowAtContact = -1;
  // The row is taken in the first frame that shows side contact, checking up to 60 frames.
  for (int i = 0; i < 60 && rowAtContact < 0; ++i) {
    Frames(1);
    if (h.contactSide > -6) rowAtContact = h.animation;
  }
  EXPECT_EQ(rowAtContact, ROW_WALL_LANDING);
  EXPECT_EQ(Count(PlayedSounds(), SOUND_STICK_WALL), 1);
  // Fifteen frames are 0.24 s, covering the 0.2 s of four frames at 20 fps.
  Frames(15); // four frames at 20 fps
  EXPECT_EQ(h.animation, ROW_ON_WALL);
}

TEST_F(HeroTest, ALongFallScreamsOnceAfterASecond) {
  // No floor is added, so the hero falls for the whole test.
  gameRect& h = Hero(5000, 4100);
  ClearSounds();
  Frames(62); // 0.992 s
  EXPECT_EQ(Count(PlayedSounds(), SOUND_CHARACTER_FALL), 0);
  // The scream comes in frame 63 or 64, just after a second of falling.
  Frames(2);
  EXPECT_EQ(Count(PlayedSounds(), SOUND_CHARACTER_FALL), 1);
  EXPECT_EQ(h.screamPlayed, 1);
  ClearSounds();
  // With screamPlayed set, thirty more frames of the same fall bring no second scream.
  Frames(30);
  EXPECT_EQ(Count(PlayedSounds(), SOUND_CHARACTER_FALL), 0) << "once per fall";
}

TEST_F(HeroTest, FootstepsSoundEveryTwentySeventhOfASecondOnTheRunRows) {
  gameRect& h = HeroOnFloor();
  h.steerable = 1;
  h.inputSpeed = 300;
  Frames(10);
  ASSERT_EQ(h.animation, ROW_FAST_RUN);
  ClearSounds();
  // 0.27 s ends on the 102nd sub-step after a step: 17 frames.
  for (int i = 0; i < 170; ++i) {
    ProcessAllRects(kFrame);
    ProcessSounds(kFrame);
  }
  EXPECT_EQ(Count(PlayedSounds(), SOUND_RUN_SOLID), 10);
  // After stopping, thirty frames let the hero settle on the standing row before footsteps are
  // counted again.
  h.inputSpeed = 0;
  Frames(30); // standing
  ClearSounds();
  for (int i = 0; i < 60; ++i) {
    ProcessAllRects(kFrame);
    ProcessSounds(kFrame);
  }
  EXPECT_EQ(Count(PlayedSounds(), SOUND_RUN_SOLID), 0);
}

TEST_F(HeroTest, AHeldJumpClingsToACeilingUntilReleased) {
  Block(4000, 4930, 3000, 40); // its underside 70 px above the floor
  gameRect& h = HeroOnFloor();
  jumpButtonPressed = true;
  h.Jump();
  // The hold lasts only 0.2 s, so still touching the ceiling after a second shows the held button
  // alone keeps the hero pressed there.
  Frames(60); // a second: far longer than the 0.2 s hold
  EXPECT_NEAR(h.y, 4970, 1) << "pressed against the ceiling";
  EXPECT_GT(h.contactCeiling, -7);
  jumpButtonPressed = false;
  // Both the button and the hold timer are released, as elsewhere in these tests.
  h.jumpHoldTimer = -1;
  Frames(30);
  EXPECT_NEAR(h.y, 5000, 0.5) << "falls back to the floor";
}

struct BlastCase {
  float distance; // between the centres, along x
  bool kills;
};

class BlastTest : public Scenario, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BlastTest, AnExplodingShotKillsTheHeroWithinItsBlast) {
  gameRect& h = Hero(5000, 5000);
  // The gun's fireball is 9 x 9 with a blast of 324 (18 px).
  gameRect& shot = GameRects[AddGameRect(0, 0, TYPE_GUN_FIREBALL, false)];
  // The 9 × 9 shot is placed so its centre lies the given distance right of the hero's centre, at
  // the same height.
  shot.x = h.centerX + GetParam().distance - 4.5f;
  shot.y = h.centerY - 4.5f;
  shot.UpdateCoordinates();
  ClearSounds();
  // The blast compares the squared distance with 324 strictly: 17.5² = 306.25 kills, while 18² =
  // 324 does not.
  shot.Die();
  EXPECT_EQ(h.dead, GetParam().kills ? 1 : 0);
  EXPECT_EQ(shot.dead, 1);
  EXPECT_EQ(shot.active, 1) << "it stays to play its explosion";
  EXPECT_EQ(shot.collides, 0);
  EXPECT_EQ(shot.oneShotAnimation, 1);
  EXPECT_EQ(shot.firstFrame, 2);
  EXPECT_EQ(shot.frameCount, 16);
  EXPECT_EQ(shot.fps, 20);
  EXPECT_EQ(PlayedSounds().at(0), (std::pair<int, int>(SOUND_EXPLOSION, 0)));
  // A second Die on the shot that has already exploded plays no second explosion.
  shot.Die();
  EXPECT_EQ(Count(PlayedSounds(), SOUND_EXPLOSION), 1) << "explodes once";
}

INSTANTIATE_TEST_SUITE_P(Distances, BlastTest,
                         ::testing::Values(BlastCase{10, true}, BlastCase{17.5f, true}, BlastCase{18, false},
                                           BlastCase{40, false}));

struct PoseCase {
  int character;
  HeroRow row;
  int overrideRow; // -1: the one set before stays
};

class MushroomPoseTest : public Scenario, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(MushroomPoseTest, TheMushroomPoseDependsOnTheRow) {
  g_characterID = GetParam().character;
  gameRect& h = HeroOnFloor();
  // A positive mushroomTimer puts the hero in the mushroom state for this update.
  h.mushroomTimer = 1;
  h.animation = GetParam().row;
  h.frame = 0;
  h.animationOverride = ROW_IN_BUBBLE; // a row none of the cases picks
  HeroUpdates(1);
  // For -1, character 3 on the landing row, the override must stay the one set before.
  EXPECT_EQ(h.animationOverride, GetParam().overrideRow < 0 ? ROW_IN_BUBBLE : GetParam().overrideRow);
}

// Wall, wall-landing, air and landing rows each have their own pose; breath and fast run both give
// the plain mushroom pose.
INSTANTIATE_TEST_SUITE_P(Rows, MushroomPoseTest,
                         ::testing::Values(PoseCase{0, ROW_ON_WALL, ROW_MUSHROOM_ON_WALL},
                                           PoseCase{0, ROW_WALL_LANDING, ROW_MUSHROOM_WALL_LANDING},
                                           PoseCase{0, ROW_AIR, ROW_MUSHROOM_AIR},
                                           PoseCase{0, ROW_LANDING, ROW_MUSHROOM_LANDING},
                                           PoseCase{3, ROW_LANDING, -1},
                                           PoseCase{0, ROW_BREATH, ROW_MUSHROOM},
                                           PoseCase{0, ROW_FAST_RUN, ROW_MUSHROOM}));

TEST_F(HeroTest, TheMushroomPoseEndsInALanding) {
  gameRect& h = HeroOnFloor();
  // A timer shorter than one sub-step runs out within this update, so the pose ends with the
  // landing row and the override cleared to -1.
  h.mushroomTimer = 0.001f;
  HeroUpdates(1);
  EXPECT_EQ(h.animation, ROW_LANDING);
  EXPECT_EQ(h.animationOverride, -1);
}

} // namespace
