// The pause panel: its buttons made on pause and released when it slides out, the skip button only
// for a level never completed, the specials sub-panel, one powerup per activation, and the panel
// animating while play is frozen.
#include <gtest/gtest.h>

#include "buttons.h"
#include "display.h"
#include "game_globals.h"
#include "game_rect.h"
#include "game_test_support.h"
#include "level_complete.h"
#include "level_data.h"
#include "missions.h"
#include "object_list.h"
#include "pause_panel.h"
#include "progress_files.h"
#include "sprite_tables.h"
#include "surface.h"

namespace {

// The fixture gives each test a 480x320 screen, an unpaused game, closed panels, level 5 with no
// completions and no powerups in stock. TearDown puts those globals back and nulls every
// pause-button pointer before deleting the ten fake sprites they pointed at.
class PausePanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetDrawingState();
    display = &d;
    MAXX = 480;
    MAXY = 320;
    ClearButtons();
    g_paused = false;
    pauseSpecialsEnabled = false;
    pausePanelSize = specialsPanelSize = 0;
    g_levelSelected = 5;
    g_levelAchievements[5][LEVEL_WORD_COMPLETIONS] = 0;
    g_superItemsUnlocked[0] = g_superItemsUnlocked[1] = 0;
    GameRects[0].shield = GameRects[0].timeSlow = 0;
    // Each slot gets its own fake surface, so a button's picture can be checked by pointer alone,
    // as with Buttons[15].surface against g_butPauseShield[1].
    for (Surface*& s : sprites)
      s = FakeSurface(100, 100);
    g_butPauseSkip = sprites[0];
    g_butPauseOptions = sprites[1];
    g_butPauseMap = sprites[2];
    g_butPauseRestart = sprites[3];
    g_butPausePlay = sprites[4];
    g_butPauseSpecial = sprites[5];
    g_butPauseShield[0] = sprites[6];
    g_butPauseShield[1] = sprites[7];
    g_butPauseTime[0] = sprites[8];
    g_butPauseTime[1] = sprites[9];
  }
  void TearDown() override {
    ClearButtons();
    g_paused = false;
    pauseSpecialsEnabled = false;
    pausePanelSize = specialsPanelSize = 0;
    g_butPauseSkip = g_butPauseOptions = g_butPauseMap = g_butPauseRestart = g_butPausePlay =
        g_butPauseSpecial = nullptr;
    g_butPauseShield[0] = g_butPauseShield[1] = g_butPauseTime[0] = g_butPauseTime[1] = nullptr;
    g_superItemsUnlocked[0] = g_superItemsUnlocked[1] = 0;
    GameRects[0].shield = GameRects[0].timeSlow = 0;
    display = nullptr;
    for (Surface* s : sprites)
      delete s;
  }
  // Each call steps the panel by 0.016 s, about 60 frames a second, so Frames(30) covers 0.48 s of
  // animation.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i)
      DrawPausePanel(0.016f);
  }
  PackGame game;
  Display d;
  Surface* sprites[10];
};

// One expected button: the slot in Buttons and its x, y and width.
struct SlotPlace {
  int slot, x, y, w;
};

TEST_F(PausePanelTest, PausingMakesTheButtonsAtTheirPlacesAndTheFirstFrameOfSlidingOutReleasesThem) {
  ButtonPause();
  ASSERT_TRUE(g_paused);
  Frames(1);
  // Slots 10 to 13 form the bottom row, 69 px apart (234, 303, 372, 441) and 50 wide. Slot 14 is
  // resume near the top right, and slot 17 is the specials button on the left, both 60 wide.
  const SlotPlace places[] = {{10, 234, 286, 50}, {11, 303, 286, 50}, {12, 372, 286, 50},
                              {13, 441, 286, 50}, {14, 455, 25, 60},  {17, 14, 252, 60}};
  for (const SlotPlace& p : places) {
    const button& b = Buttons[p.slot];
    ASSERT_TRUE(b.active) << p.slot;
    EXPECT_EQ(b.x, p.x) << p.slot;
    EXPECT_EQ(b.y, p.y) << p.slot;
    EXPECT_EQ(b.w, p.w) << p.slot;
  }
  // Slot 10 is the skip button; it only appears because level 5 has zero completions.
  EXPECT_EQ(Buttons[10].action, &NextLevelFor4Shrooms);
  EXPECT_EQ(Buttons[14].action, &ButtonResume);
  EXPECT_FALSE(Buttons[15].active) << "the shield waits for the specials";

  Frames(30);
  EXPECT_FLOAT_EQ(pausePanelSize, 1.0f) << "in within a third of a second";
  // One frame after resuming, slots 10 to 17 are already inactive while the panel is still above
  // 0.9 of its size, so nothing can be tapped while it slides out.
  ButtonResume();
  Frames(1);
  EXPECT_GT(pausePanelSize, 0.9f) << "still sliding out";
  for (int slot = 10; slot <= 17; ++slot)
    EXPECT_FALSE(Buttons[slot].active) << slot;
  Frames(30);
  EXPECT_FLOAT_EQ(pausePanelSize, 0.0f);
}

TEST_F(PausePanelTest, ALevelCompletedBeforeHasNoSkipButtonAndTheOthersKeepTheirPlaces) {
  // With one completion the skip slot stays empty, but slots 11 and 13 keep the x they have with
  // it, so the row does not close up the gap.
  g_levelAchievements[5][LEVEL_WORD_COMPLETIONS] = 1;
  ButtonPause();
  Frames(1);
  EXPECT_FALSE(Buttons[10].active);
  EXPECT_TRUE(Buttons[11].active);
  EXPECT_EQ(Buttons[11].x, 303);
  EXPECT_EQ(Buttons[13].x, 441);
}

TEST_F(PausePanelTest, TheSpecialsOpenWithTheStockSpritesAndCloseOnTheNextPause) {
  // With shields in stock the shield button takes picture 1, and with no time slows in stock the
  // time button takes picture 0.
  g_superItemsUnlocked[0] = 2; // shields in stock, no time slows
  ButtonPause();
  Frames(1);
  ButtonSpecials();
  EXPECT_TRUE(pauseSpecialsEnabled);
  // Opening the specials moves the specials button to x -100 at once, before any frame is drawn.
  EXPECT_EQ(Buttons[17].x, -100);
  Frames(1);
  ASSERT_TRUE(Buttons[15].active);
  ASSERT_TRUE(Buttons[16].active);
  EXPECT_EQ(Buttons[15].surface, g_butPauseShield[1]);
  EXPECT_EQ(Buttons[16].surface, g_butPauseTime[0]);
  EXPECT_EQ(Buttons[15].y, 121);
  EXPECT_EQ(Buttons[16].y, 200);
  Frames(30);
  EXPECT_FLOAT_EQ(specialsPanelSize, 1.0f);

  // ButtonPause toggles, so while paused it resumes, and a frame later slot 15 is inactive.
  ButtonPause(); // resumes
  Frames(1);
  EXPECT_FALSE(Buttons[15].active);
  Frames(30);
  ButtonPause(); // pauses again: the specials start closed
  EXPECT_FALSE(pauseSpecialsEnabled);
  Frames(1);
  EXPECT_FALSE(Buttons[15].active);
  EXPECT_EQ(Buttons[17].x, 14);
}

// The first two calls find stock 0 and set neither flag. With stock, two taps set the shield, take
// one unit (3 to 2) and advance the active mission counter once; the time slow likewise uses its
// single unit.
TEST_F(PausePanelTest, EachPowerupIsUsedOncePerActivationAndNeedsStock) {
  ActivateShield();
  ActivateTimeSlow();
  EXPECT_FALSE(GameRects[0].shield) << "no stock";
  EXPECT_FALSE(GameRects[0].timeSlow);

  g_superItemsUnlocked[0] = 3;
  g_superItemsUnlocked[1] = 1;
  Missions[MISSION_SHIELDED].active = 1;
  const int counted = Missions[MISSION_SHIELDED].counter;
  ActivateShield();
  ActivateShield();
  EXPECT_TRUE(GameRects[0].shield);
  EXPECT_EQ(g_superItemsUnlocked[0], 2) << "one shield for two taps";
  EXPECT_EQ(Missions[MISSION_SHIELDED].counter, counted + 1);
  ActivateTimeSlow();
  ActivateTimeSlow();
  EXPECT_TRUE(GameRects[0].timeSlow);
  EXPECT_EQ(g_superItemsUnlocked[1], 0);
  // The mission is switched off again so later tests do not count shields against it.
  Missions[MISSION_SHIELDED].active = 0;
}

// The hero is given vx 300, yet ProcessAllRects must leave its x unchanged while paused, while
// pausePanelSize grows strictly over the same three frames.
TEST_F(PausePanelTest, ThePanelAnimatesWhilePlayIsFrozen) {
  ClearGameRects();
  const int hero = AddGameRect(1200, 1200, HERO_TYPE, false);
  GameRects[hero].vx = 300;
  ButtonPause();
  const float x = GameRects[hero].x;
  float sizes[3];
  for (float& s : sizes) {
    ProcessAllRects(0.016f);
    DrawPausePanel(0.016f);
    s = pausePanelSize;
  }
  EXPECT_FLOAT_EQ(GameRects[hero].x, x) << "the level stands still";
  EXPECT_LT(sizes[0], sizes[1]);
  EXPECT_LT(sizes[1], sizes[2]);
  ClearGameRects();
}

// The hero's picture in the panel, closed and with the specials open, at 0.8 of the character's own
// drawing scale: the widths of characters 0 (0.48) and 4 (0.7) on a 100-px frame.
TEST_F(PausePanelTest, TheHeroIsDrawnAtFourFifthsOfItsCharacterScale) {
  Surface* frame = FakeSurface(100, 100);
  g_character[0][0] = frame;
  // A limit of 0.99 has whole part 0, so only the first picture, frame, is ever chosen.
  GameRects[0].animLength[ROW_BREATH] = 0.99f; // one frame
  TriangleCapture capture;
  for (float heroScale : {0.48f, 0.7f})
    for (bool specials : {false, true}) {
      GameRects[0].heroScale = heroScale;
      g_paused = true;
      pauseSpecialsEnabled = specials;
      capture.Clear();
      Frames(1);
      int drawn = 0;
      for (const CapturedBlit& b : capture.Blits())
        if (b.source == frame->texture->bitmap) {
          ++drawn;
          // The expected widths are 100 x 0.8 x 0.48 = 38.4 px and 100 x 0.8 x 0.7 = 56 px, the
          // same whether or not the specials are open.
          EXPECT_NEAR(b.MaxX() - b.MinX(), 100 * 0.8 * heroScale, 1e-3)
              << heroScale << " specials " << specials;
        }
      EXPECT_EQ(drawn, 1) << heroScale << " specials " << specials;
    }
  g_character[0][0] = nullptr;
  delete frame;
}

// One pause-panel frame check: whether the specials are open, the hero's row-0 limit, the clock,
// and which of the eight pictures must be drawn.
struct HeroFrameCase {
  bool specials; // 10 frames a second with the specials open, else 5
  float limit;   // the live hero's row-0 frame limit
  float clock;
  int frame;
};

// The hero cycles through the whole part of its row-0 frame limit, not through every picture the
// row holds: skin 0's eight pictures under 7.99 show frames 0-6, and the eighth tick is frame 0.
TEST_F(PausePanelTest, TheHeroCyclesTheWholePartOfItsRowZeroFrameLimit) {
  Surface* frames[8];
  for (int i = 0; i < 8; ++i)
    g_character[0][i] = frames[i] = FakeSurface(100, 100);
  // The tick is clock x rate taken modulo the limit's whole part. For example, 1.3 x 5 = 6.5 gives
  // tick 6 and frame 6; 0.75 x 10 = 7.5 gives tick 7, and 7 mod 7 = 0; 1.35 x 10 gives tick 13,
  // and 13 mod 7 = 6; 1.1 x 5 gives tick 5, and 5 mod 5 = 0.
  const HeroFrameCase cases[] = {
      {false, 7.99f, 1.3f, 6}, // tick 6
      {false, 7.99f, 1.5f, 0}, // tick 7 wraps
      {true, 7.99f, 0.75f, 0}, // tick 7 wraps
      {true, 7.99f, 1.35f, 6}, // tick 13
      {false, 5.99f, 1.1f, 0}, // tick 5 wraps under a six-picture skin's limit
  };
  TriangleCapture capture;
  // g_timef is put back after the loop, so later tests do not start with the last case's clock.
  const float savedClock = g_timef;
  for (const HeroFrameCase& c : cases) {
    GameRects[0].animLength[ROW_BREATH] = c.limit;
    g_timef = c.clock;
    g_paused = true;
    pauseSpecialsEnabled = c.specials;
    capture.Clear();
    Frames(1);
    int shown = -1, drawn = 0;
    for (const CapturedBlit& b : capture.Blits())
      for (int i = 0; i < 8; ++i)
        if (b.source == frames[i]->texture->bitmap) {
          shown = i;
          ++drawn;
        }
    // Exactly one hero picture per frame, so the panel never draws two frames of the row on top of
    // each other.
    EXPECT_EQ(drawn, 1) << c.clock << " specials " << c.specials;
    EXPECT_EQ(shown, c.frame) << c.clock << " specials " << c.specials << " limit " << c.limit;
  }
  g_timef = savedClock;
  for (int i = 0; i < 8; ++i) {
    g_character[0][i] = nullptr;
    delete frames[i];
  }
}

// Slot 12 is the map button; pressing it must unpause and clear the other panel buttons before the
// mode changes.
TEST_F(PausePanelTest, MenuClearsTheButtonsAndResumesBeforeLeaving) {
  ButtonPause();
  Frames(1);
  ASSERT_TRUE(Buttons[12].active);
  Buttons[12].action();
  EXPECT_FALSE(g_paused);
  EXPECT_FALSE(Buttons[11].active);
}

} // namespace
