// The level-end show on a real GL screen (headless Mesa) with the sample pack's art, on the logical
// screens of a 480x320 and a 1024x600 display: phase 0's stars and phase 1's shutters, pod, gears
// and buttons are found where their pictures land by drawing the scene with and without them.
// Every frame checked is kept as a PNG in the build's levelend-shots/.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "animator.h"
#include "buttons.h"
#include "catalogue.h"
#include "display.h"
#include "game_gl_screen.h"
#include "game_globals.h"
#include "game_test_support.h"
#include "gameplay_window.h"
#include "geometry.h"
#include "gl_renderer.h"
#include "gl_required.h"
#include "level_data.h"
#include "level_end.h"
#include "level_header.h"
#include "png_file_writer.h"
#include "progress_files.h"
#include "sprite_tables.h"
#include "startup_pack.h"
#include "surface.h"
#include "texture2d.h"
#include "texture_paint.h"

namespace {

struct ScreenCase {
  const char* name;
  int w, h; // the logical screen the display gives the game
};

class LevelEndScreen : public ::testing::TestWithParam<ScreenCase> {
protected:
  void SetUp() override {
    ASSERT_TRUE(game.OpenPackFile(SamplePackPath())) << SamplePackPath();
    game.m_bCreateTextures = 1;
    c = GetParam();
    if (!screen.Open(game, c.w, c.h)) SKIP_OR_FAIL_WITHOUT_GL(screen.GL());
    opened = true;
    ResetDrawingState();
    MAXX = c.w;
    MAXY = c.h;
    // As the gameplay window sets them up.
    g_ratio_is_more_1_5 = g_ratio_is_1_5 = g_ratio_is_less_1_5 = 0;
    g_guiShiftX = 1.0f;
    if (MAXX > 480) {
      g_guiShiftX = (float)MAXX / 480;
      g_ratio_is_more_1_5 = 1;
    } else {
      g_ratio_is_1_5 = 1;
    }
    display = &d;
    LoadBasicSprites();
    // The fills stretch the white picture, which the loader makes in a real start.
    if (!g_white) g_white = new Surface("white", PICTURE_PNG, false);
    g_black = g_white;
    ASSERT_NE(g_levelEndFXs[11], nullptr) << "the star";
    savedHeader = g_levelCur;
    g_levelCur.rankTime4 = 10;
    g_levelCur.rankTime3 = 20;
    g_levelCur.rankTime2 = 30;
    g_levelCurrentData.Reset();
    ClearEffectAnimators();
    ClearButtons();
  }
  void TearDown() override {
    ClearEffectAnimators();
    ClearButtons();
    g_levelCurrentData.Reset();
    if (opened) g_levelCur = savedHeader;
    display = nullptr;
    SafeDeleteGlobals();
    g_ratio_is_more_1_5 = g_ratio_is_less_1_5 = 0;
    g_ratio_is_1_5 = 1;
    g_guiShiftX = 1;
    MAXX = 480;
    MAXY = 320;
  }
  // Twice, so that both pictures compared follow the same drawing state.
  void Frame() {
    DrawOnce();
    DrawOnce();
  }
  void DrawOnce() {
    d.SetBlending(255);
    d.SetNormalMode();
    d.FillRect(0, 0, MAXX, MAXY, ColorRGB(0, 0, 0));
    DrawEffectAnimators();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i)
      ProcessEffectAnimators(0.016f);
  }
  std::vector<uint8_t> Shot(const std::string& what) {
    std::vector<uint8_t> px = screen.ReadRGBA();
    PngRows rows(c.h);
    for (int y = 0; y < c.h; ++y)
      rows[y].assign(px.begin() + (size_t)y * c.w * 4, px.begin() + (size_t)(y + 1) * c.w * 4);
    const std::string dir = std::string(SPROCKLET_BINARY_DIR) + "/levelend-shots";
    std::filesystem::create_directories(dir);
    WritePngFile(dir + "/" + c.name + "-" + what + ".png", c.w, c.h, 8, PNG_COLOR_TYPE_RGBA, false, rows);
    return px;
  }
  // The centre of the pixels that differ between two frames inside a box, and how many there are.
  int Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1,
                 float* cx, float* cy) {
    int n = 0;
    box[0] = box[1] = 100000;
    box[2] = box[3] = -1;
    double sx = 0, sy = 0;
    for (int y = std::max(0, y0); y < std::min(c.h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(c.w, x1); ++x) {
        const size_t i = ((size_t)y * c.w + x) * 4;
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 150) {
          ++n;
          box[0] = std::min(box[0], x);
          box[1] = std::min(box[1], y);
          box[2] = std::max(box[2], x);
          box[3] = std::max(box[3], y);
          sx += x;
          sy += y;
        }
      }
    *cx = n ? (float)(sx / n) : -1;
    *cy = n ? (float)(sy / n) : -1;
    return n;
  }
  // The frame drawn without the given slots.
  std::vector<uint8_t> Without(const std::string& what, std::initializer_list<int> slots) {
    for (int s : slots)
      EffectAnimators[s].active = 0;
    Frame();
    std::vector<uint8_t> without = Shot(what + "-without");
    for (int s : slots)
      EffectAnimators[s].active = 1;
    return without;
  }
  struct Box {
    float x0, y0, x1, y1;
    float Area() const { return (x1 - x0) * (y1 - y0); }
  };
  // Where a sprite lands when drawn centred on (x, y) at the given share of its pixel size.
  static Box Around(Surface* s, float x, float y, float scale) {
    const float hw = s ? s->width * scale / 2 : 0, hh = s ? s->height * scale / 2 : 0;
    return {x - hw, y - hh, x + hw, y + hh};
  }
  // Draws with and without the given slots: they fill at least the given share of the box their
  // sprite covers, centred in it unless partly hidden, and draw nothing outside it.
  void ExpectDrawnIn(const std::string& what, std::initializer_list<int> slots, Box b,
                     const std::vector<uint8_t>& with, float least, bool hidden = false) {
    const std::vector<uint8_t> without = Without(what, slots);
    const int m = 4; // the buttons' idle motion
    float cx, cy;
    const int near =
        Difference(with, without, (int)b.x0 - m, (int)b.y0 - m, (int)b.x1 + m, (int)b.y1 + m, &cx, &cy);
    EXPECT_GT(near, least * b.Area()) << what;
    if (!hidden) {
      EXPECT_NEAR(cx, (b.x0 + b.x1) / 2, 6) << what;
      EXPECT_NEAR(cy, (b.y0 + b.y1) / 2, 6) << what;
    }
    const int all = Difference(with, without, 0, 0, c.w, c.h, &cx, &cy);
    EXPECT_LT(all - near, near / 10 + 20) << what << ": drawn elsewhere too, within " << box[0] << ","
                                          << box[1] << " - " << box[2] << "," << box[3];
  }
  // Draws with and without the given slots: they cover at least the given share of the box.
  void ExpectCovers(const std::string& what, std::initializer_list<int> slots, Box b,
                    const std::vector<uint8_t>& with, float least) {
    const std::vector<uint8_t> without = Without(what, slots);
    float cx, cy;
    const int covered = Difference(with, without, (int)b.x0, (int)b.y0, (int)b.x1, (int)b.y1, &cx, &cy);
    EXPECT_GE(covered, least * b.Area()) << what << ": " << covered << " of " << b.Area() << " pixels";
  }

  ScreenCase c;
  PackGame game;
  GameGLScreen screen;
  Display d;
  bool opened = false;
  levelHeader savedHeader;
  int box[4];
};

TEST_P(LevelEndScreen, PhaseZeroShowsTheEarnedStarsAtTheirPlaces) {
  g_levelCurrentData.levelTime = 5; // three stars
  AddLevelEndAnimation(false);
  Run(120); // 2.9 animator seconds: everything has arrived
  Frame();
  const std::vector<uint8_t> with = Shot("phase0");
  const float starX[3] = {188, 243, 298.5f};
  const int slots[3] = {47, 50, 53};
  for (int i = 0; i < 3; ++i) {
    float x = starX[i];
    if (g_ratio_is_more_1_5) x = (g_guiShiftX * 370 - (370 - x)) / g_guiShiftX;
    x = (float)(int)x * g_guiShiftX;
    ExpectDrawnIn("star" + std::to_string(i + 1), {slots[i]}, Around(g_levelEndFXs[11], x, 154, 0.5f), with,
                  0.25f);
  }
}

// Phase 1 closes the shutters over the whole screen (with a copy at each side of a wide one), and
// on them hangs the level's pod with its gears above the three live buttons.
TEST_P(LevelEndScreen, PhaseOneShowsTheShuttersThePodAndTheButtonsAtTheirPlacesAndTheyAreLive) {
  g_levelCurrentData.levelTime = 35;
  AddLevelEndAnimation(false);
  Run(120);
  ClearAnimators0_to_29();
  AddLevelEndAnimation(true);
  AddButtonCustom(79, MAXY - 30, 159, 80, BUTTON_POP_IN, "", nullptr, nullptr, nullptr);
  AddButtonCustom(239, MAXY - 30, 159, 80, BUTTON_POP_IN, "", nullptr, nullptr, nullptr);
  AddButtonCustom(399, MAXY - 30, 159, 80, BUTTON_POP_IN, "", nullptr, nullptr, nullptr);
  DisableButtons();
  Run(40); // 0.96 animator seconds: the buttons idle at their places
  EXPECT_EQ(Buttons[2].disabled, 0) << "enabled by slot 82's end";
  Frame();
  const std::vector<uint8_t> with = Shot("phase1");
  const float mid = c.w / 2.0f;

  // Each jaw alone, where neither the pod nor the buttons lie over it.
  const std::vector<uint8_t> upper = Without("lower", {55});
  ExpectCovers("upper shutter", {55, 56}, Box{mid - 150, 110, mid + 150, 185}, upper, 0.9f);
  const std::vector<uint8_t> lower = Without("upper", {56});
  ExpectCovers("lower shutter", {55, 56}, Box{mid - 150, 150, mid + 150, 250}, lower, 0.9f);
  if (g_ratio_is_more_1_5) {
    ExpectCovers("left shutters", {52, 54}, Box{0, 232, 30, 252}, with, 0.9f); // below the missions tab
    ExpectCovers("right shutters", {49, 51}, Box{(float)c.w - 30, 110, (float)c.w, 250}, with, 0.9f);
  }

  ExpectDrawnIn("pod", {65}, Around(g_levelEndFXs[17], 247 * g_guiShiftX, 59, 0.5f), with, 0.6f);
  const float gearX = g_ratio_is_more_1_5 ? (float)((int)((MAXX / 2 - 82) / g_guiShiftX) + 3) : 158;
  ExpectDrawnIn("left gear", {57}, Around(g_levelEndFXs[38], gearX * g_guiShiftX, 76, 0.5f), with, 0.06f,
                true); // mostly behind the pod

  const struct {
    const char* what;
    int slot, button, sprite;
    float x;
  } buttons[] = {{"restart", 77, 0, 18, 94}, {"menu", 81, 1, 22, 250}, {"next", 84, 2, 20, 396}};
  for (const auto& b : buttons) {
    ExpectDrawnIn(b.what, {b.slot}, Around(g_levelEndFXs[b.sprite], b.x * g_guiShiftX, 284, 0.42f), with,
                  0.5f);
    EXPECT_NEAR(Buttons[b.button].x, b.x * g_guiShiftX, 4) << b.what << ": its hit box follows";
  }
}

// The beams are the pack's own picture: a pack whose "fxend_beams" is clear shows no rays, one with
// rays of another colour shows those.
TEST_P(LevelEndScreen, TheBeamsAreDrawnFromThePacksPicture) {
  g_levelCurrentData.levelTime = 35;
  AddLevelEndAnimation(false);
  Run(120);
  Surface* beams = g_levelEndFXs[2];
  ASSERT_TRUE(beams && beams->texture && beams->texture->bitmap) << "fxend_beams";
  Frame();
  const std::vector<uint8_t> with = Shot("beams");
  const std::vector<uint8_t> without = Without("beams", {8});
  float cx, cy;
  const int rays = Difference(with, without, 0, 0, c.w, c.h, &cx, &cy);
  ASSERT_GT(rays, c.w * c.h / 50) << "the rays show";

  // The same entry of the atlas page, its texels all clear (and one more all round, which
  // filtering reads).
  ASSERT_TRUE(PaintTexels(beams->texture->bitmap, beams->atlasX - 2, beams->atlasY - 2,
                          beams->atlasX + beams->width + 2, beams->atlasY + beams->height + 2, 0, 0, 0, 0));
  Frame();
  const std::vector<uint8_t> clear = Shot("beams-clear");
  EXPECT_TRUE(clear == Without("beams-clear", {8})) << "a clear picture draws no rays";
}

INSTANTIATE_TEST_SUITE_P(Displays, LevelEndScreen,
                         ::testing::Values(ScreenCase{"480x320", 480, 320}, ScreenCase{"1024x600", 546, 320}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           return std::string("d") + std::to_string(info.param.w);
                         });

} // namespace
