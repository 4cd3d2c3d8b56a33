// The life-curve particle pool (curve ends, delay, sheet cells, a full pool, pass order) and the
// weather puffs (the amount's clamp and spawn chance, kinds, drift, pause).
#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <cstdlib>

#include "display.h"
#include "game_globals.h"
#include "game_test_support.h"
#include "geometry.h"
#include "level_data.h"
#include "level_header.h"
#include "life_particles.h"
#include "quest_state.h"
#include "smoke.h"
#include "sprite_tables.h"
#include "surface.h"
#include "weather.h"

namespace {

// Ten keys all at 1: the scale stays 1 for the whole life, and since no key is negative, only
// running past the tenth key ends it.
const float kFlat[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Each test starts and ends with no active slot, so the first Add lands in slot 0, as the tests
// read it.
class LifeParticlesTest : public ::testing::Test {
protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  // Only the active flag is cleared; a slot's other fields keep their old values until an add
  // fills it again.
  static void Clear() {
    for (newParticle& p : NewParticles)
      p.active = 0;
  }
  // White start and end colours keep the tint fixed. The nonzero third argument is what lets the
  // delay test see x grow once the particle moves.
  static void Add(int frame, float delay, const float* curve, float lifeSpeed, int additive = 0) {
    AddParticlesNew(100, 100, 50, 0, frame, 1.0f, 0, delay, additive, 0, curve, lifeSpeed,
                    ColorRGB(255, 255, 255), ColorRGB(255, 255, 255));
  }
};

TEST_F(LifeParticlesTest, ANegativeKeyEndsTheLifeOnceTheKeyBeforeItIsReached) {
  float curve[10] = {0.5f, 0.7f, 0.9f, -1, 1, 1, 1, 1, 1, 1};
  Add(0, 0, curve, 10); // one key per 0.1 s
  newParticle& p = NewParticles[0];
  p.Process(0.15f); // lifeTime 1.5: key 1 in use, key 2 still positive
  ASSERT_EQ(p.active, 1);
  EXPECT_FLOAT_EQ(p.currentScale, 0.7f);
  // At lifeTime 2.1, key 2 would be in use, but key 3 after it is negative, so this step ends the
  // life.
  p.Process(0.06f); // lifeTime 2.1: key 3 is the end mark
  EXPECT_EQ(p.active, 0);
}

// At speed 1, lifeTime is elapsed seconds. The first 0.5 step lands mid key 0 and each 1.0 step
// lands mid the next key, so the scale must equal that key's value exactly.
TEST_F(LifeParticlesTest, AFullCurveStepsKeyByKeyAndEndsPastTen) {
  float curve[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Add(0, 0, curve, 1);
  newParticle& p = NewParticles[0];
  for (int key = 0; key < 10; ++key) {
    p.Process(key == 0 ? 0.5f : 1.0f);
    ASSERT_EQ(p.active, 1) << key;
    EXPECT_FLOAT_EQ(p.currentScale, key) << "no interpolation between keys";
  }
  // Ten steps bring lifeTime to 9.5; this step makes it exactly 10, which still reads key 9. The
  // next 0.01 goes past the end.
  p.Process(0.5f); // lifeTime exactly 10 keeps the last key
  ASSERT_EQ(p.active, 1);
  EXPECT_FLOAT_EQ(p.currentScale, 9);
  p.Process(0.01f);
  EXPECT_EQ(p.active, 0);
}

// A life speed below zero or no number takes the life off the curve's start: the particle ends
// there rather than reading keys before the curve.
TEST_F(LifeParticlesTest, ALifeRunningBackwardsOrNoNumberEnds) {
  for (float speed : {-1.0f, -30.0f, std::nanf("")}) {
    Clear();
    // The 0.25 s delay uses up the first steps before the life moves; eight steps of 0.1 leave
    // enough time for the backward life to end.
    Add(0, 0.25f, kFlat, speed);
    newParticle& p = NewParticles[0];
    for (int i = 0; i < 8 && p.active; ++i)
      p.Process(0.1f);
    EXPECT_EQ(p.active, 0) << speed;
    // The scale stays at kFlat's 1: no value from before the curve was read into it.
    EXPECT_FLOAT_EQ(p.currentScale, 1) << speed;
  }
}

TEST_F(LifeParticlesTest, TheDelayHoldsMovementAndDrawingBack) {
  ResetDrawingState();
  PackGame game;
  Display d;
  display = &d;
  // A 256 px square sheet holds 64 px cells in four columns; drawing needs g_ParticlesSet, as the
  // end of this test shows.
  Surface* sheet = FakeSurface(256, 256);
  g_ParticlesSet = sheet;
  Add(5, 0.5f, kFlat, 1);
  newParticle& p = NewParticles[0];
  {
    TriangleCapture capture;
    // Four steps of 0.1 add up to 0.4, still inside the 0.5 s delay, so nothing moves, lifeTime
    // stays 0 and no blit is made.
    for (int i = 0; i < 4; ++i) {
      p.Process(0.1f);
      DrawNewParticles();
    }
    EXPECT_FLOAT_EQ(p.x, 100) << "no movement during the delay";
    EXPECT_FLOAT_EQ(p.lifeTime, 0);
    EXPECT_TRUE(capture.Blits().empty());
    // This brings the total to 0.6, past the 0.5 s delay.
    p.Process(0.2f); // the delay is over: this step moves it
    EXPECT_GT(p.x, 100);
    DrawNewParticles();
    ASSERT_EQ(capture.Blits().size(), 1u);
    // Frame 5 of the four-column pool is the cell (64, 64)-(128, 128).
    EXPECT_FLOAT_EQ(p.source.left, 64);
    // Frame 5 is column 5 % 4 = 1 and row 5 / 4 = 1, so with 64 px cells it starts at 64 and ends
    // at 128 on both axes.
    EXPECT_FLOAT_EQ(p.source.top, 64);
    EXPECT_FLOAT_EQ(p.source.right, 128);
    EXPECT_FLOAT_EQ(p.source.bottom, 128);
    capture.Clear();
    // The single draw uses an eight-column layout: frame 5 is (320, 0)-(384, 64).
    DrawSingleParticle(200, 200, 5, 1.0f, 255, ColorRGB(255, 0, 0), true);
    ASSERT_EQ(capture.Blits().size(), 1u);
    // With eight columns, frame 5 is column 5 in row 0, so left is 5 × 64 = 320.
    EXPECT_FLOAT_EQ(rSingle.left, 320);
    EXPECT_FLOAT_EQ(rSingle.top, 0);
    EXPECT_FLOAT_EQ(rSingle.right, 384);
    EXPECT_FLOAT_EQ(rSingle.bottom, 64);
    // Centred on x 200 at scale 1, the 64 px cell spans 200 − 32 = 168 to 232.
    EXPECT_NEAR(capture.Blits()[0].MinX(), 168, 0.5);
    EXPECT_NEAR(capture.Blits()[0].MaxX(), 232, 0.5);
    // The draw was tinted red (green 0), yet green reads 255 after the call.
    EXPECT_EQ(lastBlendG, 255) << "the tint is reset to white";
  }
  // With the sheet gone, both the pool draw and the single draw must blit nothing.
  g_ParticlesSet = nullptr;
  {
    TriangleCapture capture;
    DrawNewParticles();
    DrawSingleParticle(200, 200, 5, 1.0f, 255, ColorRGB(255, 0, 0), true);
    EXPECT_TRUE(capture.Blits().empty()) << "no sheet, nothing drawn";
  }
  display = nullptr;
  delete sheet;
}

TEST_F(LifeParticlesTest, APlainPassDrawsBeforeTheAdditivePassAndAFullPoolDrops) {
  ResetDrawingState();
  PackGame game;
  Display d;
  display = &d;
  Surface* sheet = FakeSurface(256, 256);
  g_ParticlesSet = sheet;
  // Slot 0 is the only additive one. Slot 1 is the only plain one at x 300, and slots 2 and up
  // fill the rest of the pool.
  Add(0, 0, kFlat, 1, 1); // slot 0 additive
  AddParticlesNew(300, 100, 0, 0, 0, 1.0f, 0, 0, 0, 0, kFlat, 1, ColorRGB(255, 255, 255), ColorRGB(0, 0, 0));
  for (int i = 2; i < NEW_PARTICLES; ++i)
    Add(0, 0, kFlat, 1);
  // Every slot is now taken, so this add at x 900 finds no free slot.
  AddParticlesNew(900, 900, 0, 0, 0, 1.0f, 0, 0, 0, 0, kFlat, 1, ColorRGB(), ColorRGB());
  for (const newParticle& p : NewParticles)
    EXPECT_NE(p.x, 900) << "the 257th is dropped";
  {
    TriangleCapture capture;
    DrawNewParticles();
    ASSERT_EQ(capture.Blits().size(), (size_t)NEW_PARTICLES);
    // Only slot 1 sits at x 300, so a first blit at 268 (300 minus half a 64 px cell) shows that
    // slot 0 was not drawn first, though it comes earlier in the pool.
    EXPECT_NEAR(capture.Blits()[0].MinX(), 268, 0.5) << "slot 1 (plain) first";
    EXPECT_NEAR(capture.Blits().back().MinX(), 68, 0.5) << "slot 0 (additive) last";
  }
  g_ParticlesSet = nullptr;
  display = nullptr;
  delete sheet;
}

TEST_F(LifeParticlesTest, TheColourMovesTowardTheEndAndNeverBelowZero) {
  // Red starts at 100 and ends at 200, and 0.5 is added to alpha. A life speed of 0 keeps the
  // curve at its first key.
  AddParticlesNew(0, 0, 0, 0, 0, 1.0f, 0.5f, 0, 0, 0, kFlat, 0, ColorRGB(100, 0, 0), ColorRGB(200, 0, 0));
  newParticle& p = NewParticles[0];
  p.Process(1.0f);
  // One step has moved red from 100 to 150, part of the way toward the end's 200.
  EXPECT_FLOAT_EQ(p.colour[0], 150);
  EXPECT_FLOAT_EQ(p.alpha, 1.5f) << "alpha steps once per call";
  // A step this far below zero would take green under 0; Process holds it at 0.
  p.colourDelta[1] = -1000;
  p.Process(1.0f);
  EXPECT_FLOAT_EQ(p.colour[1], 0);
}

class WeatherTest : public ::testing::Test {
protected:
  // Each test gets a 480×320 view with no shift, unpaused, kind 1 and no wind. The level header is
  // saved here and restored in TearDown.
  void SetUp() override {
    ClearSmoke();
    saved = g_levelCur;
    MAXX = 480;
    MAXY = 320;
    g_paused = false;
    g_drawShiftX = g_drawShiftY = 0;
    for (int i = 0; i < 30; ++i)
      g_smoke[i] = reinterpret_cast<Surface*>(0x1000 + 16 * i);
    g_levelCur.weatherKind = 1;
    g_levelCur.weatherVelX = g_levelCur.weatherVelY = 0;
  }
  void TearDown() override {
    ClearSmoke();
    for (int i = 0; i < 30; ++i)
      g_smoke[i] = nullptr;
    g_levelCur = saved;
    g_paused = false;
  }
  // Counts the active smoke slots.
  static int Live() {
    int n = 0;
    for (const smoke& s : Smokes)
      n += s.active;
    return n;
  }
  // Puffs started over a number of frames (the pool is cleared between frames).
  static int Started(int frames) {
    int n = 0;
    // The pool is cleared after each frame, so Live sees only the puffs that frame started, and
    // the sum counts every start.
    for (int i = 0; i < frames; ++i) {
      AddWeatherFX(0.016f);
      n += Live();
      ClearSmoke();
    }
    return n;
  }
  levelHeader saved;
};

// An amount set on the level, and the value in 0..20 that WeatherAmount should clamp it to.
struct AmountCase {
  int amount;
  int clamped;
};
class WeatherAmountTest : public WeatherTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(WeatherAmountTest, TheAmountIsClampedAndSetsTheChance) {
  const AmountCase c = GetParam();
  EXPECT_EQ(WeatherAmount(c.amount), c.clamped);
  g_levelCur.weatherAmount = c.amount;
  // A fixed seed makes the rand sequence, and so the count, the same on every run.
  srand(7);
  const int frames = 4000;
  const int n = Started(frames);
  if (c.clamped == 0) {
    EXPECT_EQ(n, 0);
  } else if (c.clamped == 20) {
    EXPECT_EQ(n, frames) << "one puff every frame";
  } else {
    // With a clamped amount a, a frame starts a puff with chance 1/(21 − a). At 11, that is 4000 /
    // 10 = 400 expected, and anything from 320 to 480 passes.
    const double expected = frames / double(21 - c.clamped);
    EXPECT_NEAR(n, expected, expected * 0.2);
  }
}

// Cases cover amounts below 0, inside the range and above 20.
INSTANTIATE_TEST_SUITE_P(Amounts, WeatherAmountTest,
                         ::testing::Values(AmountCase{-3, 0}, AmountCase{0, 0}, AmountCase{1, 1},
                                           AmountCase{11, 11}, AmountCase{20, 20}, AmountCase{21, 20},
                                           AmountCase{1000, 20}));

// Each kind's entries of the smoke sprites: every one of them is picked over enough draws, and
// no other.
struct KindCase {
  int kind;
  // An inclusive range of g_smoke indices.
  int first, last;
};
class WeatherKindTest : public WeatherTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(WeatherKindTest, AKindPicksEachOfItsEntriesAndNoOther) {
  const KindCase c = GetParam();
  std::set<int> picked;
  // A pointer that matches no g_smoke entry leaves -1 in the set, which then can never equal the
  // expected set.
  for (int r = 0; r < 120; ++r) {
    Surface* s = WeatherSprite(c.kind, r);
    int entry = -1;
    for (int i = 0; i < 30; ++i)
      if (s == g_smoke[i]) entry = i;
    picked.insert(entry);
  }
  std::set<int> expected;
  for (int i = c.first; i <= c.last; ++i)
    expected.insert(i);
  EXPECT_EQ(picked, expected) << "kind " << c.kind;
}

// Kind 4 ends at 17..21 and kind 5 is just 23, so index 22 belongs to no kind.
INSTANTIATE_TEST_SUITE_P(Kinds, WeatherKindTest,
                         ::testing::Values(KindCase{0, 0, 3}, KindCase{1, 4, 8}, KindCase{2, 9, 12},
                                           KindCase{3, 13, 16}, KindCase{4, 17, 21}, KindCase{5, 23, 23},
                                           KindCase{6, 24, 24}, KindCase{7, 25, 25}, KindCase{8, 26, 26},
                                           KindCase{9, 27, 29}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                           // The instances are named Kind0 to Kind9.
                           return "Kind" + std::to_string(info.param.kind);
                         });

TEST_F(WeatherTest, OtherKindsStartNothing) {
  EXPECT_EQ(WeatherSprite(10, 3), nullptr);
  EXPECT_EQ(WeatherSprite(-1, 3), nullptr);
  g_levelCur.weatherAmount = 20;
  g_levelCur.weatherKind = 10;
  // Even at the highest amount, a kind with no sprite starts no puff in 50 frames.
  EXPECT_EQ(Started(50), 0);
}

TEST_F(WeatherTest, PuffsDriftLeftAndFallFromAboveTheViewAndStopWhilePaused) {
  g_levelCur.weatherAmount = 20;
  // These shifts put the view's top-left at world (1000, 2000), so puffs are placed relative to
  // that point.
  g_drawShiftX = -1000;
  g_drawShiftY = -2000;
  srand(3);
  for (int i = 0; i < 200; ++i)
    AddWeatherFX(0.016f);
  ASSERT_EQ(Live(), 200);
  for (int i = 0; i < 200; ++i) {
    const smoke& s = Smokes[i];
    EXPECT_GE(s.vx, -70);
    EXPECT_LE(s.vx, -20);
    EXPECT_GE(s.vy, 90);
    EXPECT_LE(s.vy, 200);
    // Puffs start 240 px to the left of the view up to 410 px past its 480 px right edge, and 50
    // px above its top.
    EXPECT_GE(s.x, 1000 - 240);
    EXPECT_LT(s.x, 1000 + 480 + 410);
    EXPECT_EQ(s.y, 2000 - 50);
    EXPECT_EQ(s.layer, 0);
    EXPECT_GE(s.scale, 0.1f);
    EXPECT_LE(s.scale, 0.4f);
  }
  ClearSmoke();
  g_levelCur.weatherKind = 3; // falls upside down without spinning
  AddWeatherFX(0.016f);
  EXPECT_FLOAT_EQ(Smokes[0].rotation, 3.1415927f);
  EXPECT_EQ(Smokes[0].spin, 0);
  ClearSmoke();
  // While paused, no puff starts however high the amount.
  g_paused = true;
  EXPECT_EQ(Started(100), 0);
}

} // namespace
