// The merging of draws on real GL: a row of buttons, each a plate and a label over it from two
// textures in turn, comes in one draw of the plates and one of the labels where no label touches
// another button's plate, and as drawn where one does; either way with the bytes of plain drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../graphics/bitmap_test_support.h"
#include "bitmap_hw.h"
#include "draw_merge.h"
#include "gl_backend.h"
#include "gl_renderer.h"
#include "gl_required.h"
#include "gl_scene.h"
#include "plain_draw.h"
#include <standin/headless_gl.h>

namespace {

const int kW = 160, kH = 48, kButtons = 4;

// A row of buttons: plates `width` pixels wide `gap` apart, their edges on pixels' edges, and labels
// that reach `overhang` pixels past their plate's right edge.
struct Row {
  const char* name;
  double width, gap, overhang;
  u32 draws; // with merging: the background's, and the plates' and labels' as they go together
  friend void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }
};

class DrawMerge : public ::testing::TestWithParam<Row> {
protected:
  void SetUp() override {
    screen.reset(OpenGLScreen(gl, game, kW, kH));
    if (!screen) SKIP_OR_FAIL_WITHOUT_GL(gl);
    plate = GradientPicture(game, 200, [](int x, int y) { return (u8)(x == 0 || y == 0 ? 90 : 200); });
    label = GradientPicture(game, 40, [](int x, int) { return (u8)(x < 4 ? 0 : 160 + x); });
  }
  void TearDown() override {
    SetPlainDraw(false);
    SetSpeedUpOff(SpeedUp::Merge, false);
    GLES_FlushBuffer();
    plate.reset();
    label.reset();
    game.m_pDrawTarget = game.m_pDoubleBuffer = nullptr;
    screen.reset();
    GLES_ResetStateCache();
  }
  static void Quad(CBitmapHW* picture, double x0, double y0, double x1, double y1) {
    Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
    GLES_SelectTexture(picture->GetHWResource()->m_pTiles[0].name, g_GLES.prefer_GL_NEAREST);
    const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1}, us[4] = {0, 1, 1, 0},
                 vs[4] = {0, 0, 1, 1};
    int xy[8], st[8];
    unsigned char rgba[16];
    for (int k = 0; k < 4; ++k) {
      xy[k * 2] = (int)std::lround(xs[k] * 256);
      xy[k * 2 + 1] = (int)std::lround(ys[k] * 256);
      st[k * 2] = (int)(us[k] * 65536);
      st[k * 2 + 1] = (int)(vs[k] * 65536);
      for (int c = 0; c < 4; ++c)
        rgba[k * 4 + c] = 255;
    }
    GLES_RenderQUAD(xy, st, rgba);
  }
  // The frame's bytes, and how many draws it took.
  std::vector<uint8_t> Frame(const Row& row, u32& draws) {
    const u32 before = g_GLES_CallCounts.drawCalls;
    GLES_Set2DRenderingMode(&game, screen.get());
    GLES_BeginFrame(true);
    Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
    GLES_RenderFilledQuad(0, 0, kW, kH, 40, 80, 120, 255);
    for (int i = 0; i < kButtons; ++i) {
      const double x = 4 + i * (row.width + row.gap);
      Quad(plate.get(), x, 8, x + row.width, 40);
      Quad(label.get(), x + 6, 16, x + row.width + row.overhang, 32);
    }
    screen->DrawToDeviceScreen();
    draws = g_GLES_CallCounts.drawCalls - before;
    return gl.ReadRGBA();
  }

  HeadlessGL gl;
  BitmapTestGame game;
  std::unique_ptr<CBitmapHW> screen, plate, label;
};

TEST_P(DrawMerge, ButtonsComeInAsFewDrawsAsTheirPixelsAllow) {
  const Row& row = GetParam();
  u32 merged = 0, unmerged = 0, plain = 0;
  const u32 joined = g_DrawMergeCounts.drawsJoined;
  const auto withMerge = Frame(row, merged);
  EXPECT_EQ(merged, row.draws);
  EXPECT_EQ(g_DrawMergeCounts.drawsJoined - joined, 1 + 2 * kButtons - row.draws);
  SetSpeedUpOff(SpeedUp::Merge, true);
  const auto without = Frame(row, unmerged);
  EXPECT_EQ(unmerged, 1u + 2 * kButtons) << "each picture its own draw without merging";
  SetPlainDraw(true);
  const auto plainBytes = Frame(row, plain);
  EXPECT_TRUE(withMerge == plainBytes) << "merged draws change no pixel";
  EXPECT_TRUE(without == plainBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DrawMerge,
    ::testing::Values(Row{"apart", 32, 3, 0, 3},
                      // Plates and labels whose edges meet on a pixel's edge touch no pixel in common.
                      Row{"touching", 32, 0, 0, 3},
                      // A label a quarter of a pixel over the next plate misses the centres of the
                      // pixels that plate fills; three quarters over, it fills some of them, and
                      // every later picture keeps its place.
                      Row{"a quarter over", 32, 0, 0.25, 3},
                      Row{"three quarters over", 32, 0, 0.75, 1 + 2 * kButtons}),
    [](const ::testing::TestParamInfo<Row>& info) {
      std::string name;
      for (const char* c = info.param.name; *c; ++c)
        name += isalnum((unsigned char)*c) ? *c : '_';
      return name;
    });

} // namespace
