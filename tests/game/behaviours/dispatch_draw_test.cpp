// The dispatch's order (a block that ends the call keeps the later ones from running), the bird,
// the drawn extras of balloons, teleporters and the hero's appearance, and the developer log.
#include <cstring>
#include <fstream>
#include <iterator>

#include "background_fitting.h"
#include "behaviour_fixture.h"
#include "display.h"
#include "game_globals.h"
#include "game_modes.h"
#include "level_layout.h"
#include "object_types.h"
#include "plain_types.h"
#include "quest_state.h"
#include "sound_table.h"
#include "sprite_tables.h"

namespace {

using Dispatch = BehaviourTest;

// Both the mushroom and the gun blocks run on this object. The editor ends the call inside the
// gun's block, so the mushroom's block, which hides it, runs only in play mode.
TEST_F(Dispatch, ABlockThatEndsTheCallSkipsTheLaterBlocks) {
  HeroAt(5000, 5000);
  gameRect& o = Object(TYPE_MUSHROOM, 5000, 5000); // a mushroom ...
  o.guns = 1;                                      // ... that is also a gun
  o.custom1 = 200;
  o.fireTimer = 10;
  g_currentMode = MODE_LEVEL_EDITOR; // the editor ends the gun's block at once
  o.ProcessCustom(kFrame);
  // updateCounter rises on both calls, so it is counted before any block can end the call.
  EXPECT_EQ(o.updateCounter, 1);
  EXPECT_EQ(o.hidden, 0);
  g_currentMode = MODE_PLAY;
  o.ProcessCustom(kFrame);
  EXPECT_EQ(o.updateCounter, 2);
  EXPECT_EQ(o.hidden, 1);
}

TEST_F(Dispatch, BirdTakesOffWhenTheHeroComesNearAndLeavesFarAway) {
  gameRect& h = HeroAt(5300, 5000);
  gameRect& bird = Object(TYPE_WITHOUT_DEFAULTS, 5000, 5000);
  bird.bird = 1;
  // After ten frames with the hero 300 pixels off, the bird keeps state 0.
  Updates(bird, 10);
  EXPECT_EQ(bird.birdState, 0);
  // Measured between the top-left corners.
  h.x = bird.x + 90;
  h.y = bird.y + 29;
  h.UpdateCoordinates();
  bird.ProcessCustom(kFrame);
  ASSERT_EQ(bird.birdState, 1);
  EXPECT_EQ(bird.firstFrame, 10);
  EXPECT_GE(bird.vx, 280);
  EXPECT_LE(bird.vy, -150);
  EXPECT_EQ(PlayedCount(SOUND_BIRD), 1);
  // Flies away from the hero (to the left here), facing its way.
  float x = bird.x;
  bird.ProcessCustom(kFrame);
  EXPECT_LT(bird.x, x);
  EXPECT_EQ(bird.flipX, 0);
  // Level with the hero it still picks a side: the right.
  bird.x = h.x;
  bird.ProcessCustom(kFrame);
  EXPECT_GT(bird.x, h.x);
  EXPECT_EQ(bird.flipX, 1);
  // At 1300 pixels from the hero the bird is deactivated.
  bird.x = h.x - 1300;
  bird.ProcessCustom(kFrame);
  EXPECT_EQ(bird.active, 0);
}

// Draws into a local Display in place of the global one, with the view shifted so that an object
// at (5000, 5000) is drawn at (200, 100).
class BehaviourDraw : public BehaviourTest {
protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    ResetDrawingState();
    keepDisplay = display;
    display = &screen;
    g_drawShiftX = -4800;
    g_drawShiftY = -4900;
  }
  // Surfaces made by Sprites are deleted here; the g_rects entries pointing at them are nulled by
  // ClearSprites, which the tests and the destructor call.
  void TearDown() override {
    for (auto& row : sprites)
      for (Surface*& s : row) {
        delete s;
        s = nullptr;
      }
    display = keepDisplay;
    g_drawShiftX = g_drawShiftY = 0;
    BehaviourTest::TearDown();
  }
  // Gives g_rects[type][0..frames-1] sprites of their own.
  void Sprites(int type, int frames) {
    for (int f = 0; f < frames; ++f) {
      Surface* s = FakeSurface(20 + f, 20);
      g_rects[type][f] = s;
      sprites.push_back({s});
      owners.push_back({type, f});
    }
  }
  // Checks the captured blits in order and returns the first frame of type whose bitmap is a
  // blit's source, or -1 when none is.
  int DrawnFrame(int type) const {
    for (const CapturedBlit& b : capture.Blits())
      for (int f = 0; f < RECTS_FRAMES; ++f)
        if (g_rects[type][f] && b.source == g_rects[type][f]->texture->bitmap) return f;
    return -1;
  }
  void ClearSprites() {
    for (auto& o : owners)
      g_rects[o.first][o.second] = nullptr;
  }

  Display screen;
  Display* keepDisplay = nullptr;
  TriangleCapture capture;
  std::vector<std::vector<Surface*>> sprites;
  std::vector<std::pair<int, int>> owners;

public:
  ~BehaviourDraw() override { ClearSprites(); }
};

TEST_F(BehaviourDraw, BalloonHangsItsStringFromTheNextType) {
  Sprites(TYPE_BALLOON_AT_REST, 5);
  gameRect& b = Object(TYPE_BALLOON, 5000, 5000);
  // A fractional frame of 3.7 draws frame 3.
  b.frame = 3.7f;
  b.CustomDraw();
  ASSERT_EQ(capture.Blits().size(), 1u);
  EXPECT_EQ(DrawnFrame(178), 3);
  const CapturedBlit& blit = capture.Blits()[0];
  // The blit is centred 15 pixels right of the balloon's left edge, in shifted screen coordinates.
  EXPECT_NEAR((blit.MinX() + blit.MaxX()) / 2, b.x + 15 + g_drawShiftX, 0.6);
  ClearSprites();
}

TEST_F(BehaviourDraw, TeleporterGlowsOnlyAboveAHundred) {
  Sprites(TYPE_TELEPORTER, 4);
  // At exactly 100 nothing is drawn; at 101 the glow adds two blits.
  for (float custom3 : {100.0f, 101.0f}) {
    capture.Clear();
    gameRect& t = Object(TYPE_TELEPORTER, 5000, 5000);
    t.custom3 = custom3;
    t.frameCount = 4;
    t.fps = 0;
    t.scale = 1;
    t.CustomDraw();
    EXPECT_EQ(capture.Blits().size(), custom3 > 100 ? 2u : 0u) << custom3;
  }
  ClearSprites();
}

// The glow's frame: its slot times 4.5 plus its animation speed times the clock, whole, among its
// four frames; each teleporter has a phase of its own.
TEST_F(BehaviourDraw, TeleporterGlowFrameFollowsItsSlotAndTheClock) {
  Sprites(TYPE_TELEPORTER, 4);
  const float keepTime = g_timef;
  const struct {
    int slot;
    float fps, clock;
    int frame;
  } cases[] = {
      {1, 0, 0, 0},     // 4.5
      {2, 0, 0, 1},     // 9
      {3, 0, 0, 1},     // 13.5
      {5, 0, 0, 2},     // 22.5
      {7, 0, 0, 3},     // 31.5
      {1, 10, 0.3f, 3}, // 4.5 + 3
      {2, 4, 0.25f, 2}, // 9 + 1
  };
  // For slot 1 at speed 10 and clock 0.3, 4.5 + 3 = 7.5, whole 7, which is frame 3 of four. Slot 5
  // alone gives 22.5, whole 22, frame 2.
  for (const auto& c : cases) {
    capture.Clear();
    gameRect& t = Object(TYPE_TELEPORTER, 5000, 5000);
    t.slot = c.slot;
    t.custom3 = 150;
    t.frameCount = 4;
    t.fps = c.fps;
    t.scale = 1;
    g_timef = c.clock;
    t.CustomDraw();
    EXPECT_EQ(DrawnFrame(654), c.frame) << "slot " << c.slot << ", speed " << c.fps << " at " << c.clock;
    t.active = 0;
  }
  // g_timef is global, so it is put back for the tests that follow.
  g_timef = keepTime;
  ClearSprites();
}

TEST_F(BehaviourDraw, AppearanceMarkerSkipsNegativeFrames) {
  Sprites(HERO_TYPE, 30);
  gameRect& h = HeroAt(5000, 5000);
  const struct {
    float t;
    size_t blits;
  } cases[] = {{0.0f, 1}, {0.3f, 1}, {0.6f, 2}, {1.4f, 2}, {1.5f, 0}};
  for (auto& c : cases) {
    capture.Clear();
    h.spawnTime = c.t;
    h.CustomDraw();
    EXPECT_EQ(capture.Blits().size(), c.blits) << c.t;
  }
  ClearSprites();
}

TEST(DeveloperLog, WritesOnlyTheTextAndClearsIt) {
  PackGame game;
  // create_directories returns false when the directory already exists, so that case is accepted
  // too.
  ASSERT_TRUE(std::filesystem::create_directories(game.Dir() + "/data") ||
              std::filesystem::is_directory(game.Dir() + "/data"));
  snprintf(g_ftpFilename, sizeof g_ftpFilename, "devlog.txt");
  char path[300];
  // The file is removed first so the two writes below start from empty.
  ASSERT_TRUE(GetFileFromDocuments(g_ftpFilename, path));
  std::remove(path);
  // Filling TXT2 with 'z' first shows that only the text up to its terminating zero is written.
  memset(TXT2, 'z', sizeof TXT2);
  snprintf(TXT2, sizeof TXT2, "first\n");
  Debug_FileLog();
  EXPECT_EQ(TXT2[0], 0);
  snprintf(TXT2, sizeof TXT2, "2\n");
  Debug_FileLog();
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The second call appends to the first rather than replacing it.
  EXPECT_EQ(text, "first\n2\n");
  std::remove(path);
}

} // namespace
