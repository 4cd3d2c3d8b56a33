// The occlusion pass on real GL, on a 5-6-5 and an 8-8-8 screen: frames in which a square moves
// under a picture that stands still are drawn with the pass and then plainly, and must give the same
// bytes. The pictures are the cases where leaving out too much would show: one opaque only in its
// middle, one scaled with linear filtering whose opaque part ends at a cell's edge, one tinted to
// an alpha just under 1, one rotated, one that wraps round, and a large turning one that is mostly
// clear under source-alpha blending; then covers that GL clips in depth, and a quad whose edge lies
// just short of a pixel centre on a display larger than the logical screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/bitmap_test_support.h"
#include "bitmap_hw.h"
#include "frame_hold.h"
#include "gl_backend.h"
#include "gl_renderer.h"
#include "gl_required.h"
#include "gl_scene.h"
#include "plain_draw.h"
#include "texture_data.h"
#include <standin/headless_gl.h>

namespace {

// A multiple of the pass's cells of 32 pixels on both axes, so cell edges fall where the cases
// below place them.
const int kW = 256, kH = 160;

using FrameBytes = std::vector<std::vector<uint8_t>>;

// The same frames drawn again plainly, without the speed-ups.
template <class Draw> FrameBytes DrawnPlainly(Draw draw) {
  SetPlainDraw(true);
  FrameBytes plain = draw();
  SetPlainDraw(false);
  return plain;
}

// Frame by frame, the frames drawn with the speed-ups hold the plain bytes.
void ExpectAsPlain(const FrameBytes& drawn, const FrameBytes& plain) {
  ASSERT_EQ(drawn.size(), plain.size());
  for (size_t i = 0; i < drawn.size(); ++i)
    EXPECT_TRUE(drawn[i] == plain[i]) << "frame " << i;
}

// How the picture over the moving square is drawn in a case.
struct Case {
  const char* name;
  double x, y;          // top left on the screen
  double size;          // drawn size (the picture is 64 x 64)
  double turn;          // degrees about its centre
  double u0, u1;        // texture coordinates across (and down), in pictures
  int alpha;            // vertex alpha
  bool additive;        // source alpha onto the screen, not over it
  char picture;         // 'w'indow, 'r'ays or 'b'ar
  int squareY, squareH; // the moving square's rows (it is 32 pixels wide)
  bool leavesOut;       // the pass must leave something out here
};

class Occlusion : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    screen.reset(OpenGLScreen(gl, game, kW, kH, GetParam()));
    if (!screen) SKIP_OR_FAIL_WITHOUT_GL(gl);
    // A window: opaque in texels 8..55 on both axes, half see-through in a ring of 4 round that,
    // clear outside it.
    window = Picture([](int x, int y) {
      auto in = [&](int lo, int hi) { return x >= lo && x < hi && y >= lo && y < hi; };
      return (u8)(in(8, 56) ? 255 : in(4, 60) ? 100 : 0);
    });
    // Rays: two wedges of an eighth of a turn from the centre, the rest clear, and clear past a circle.
    rays = Picture([](int x, int y) {
      const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
      if (dx * dx + dy * dy > 30 * 30) return (u8)0;
      const double a = std::atan2(dy, dx) + M_PI;
      return (u8)((int)(a / (M_PI / 4)) % 4 ? 0 : 180);
    });
    // Solid: opaque all over, so only its outline bounds what it hides.
    solid = Picture([](int, int) { return (u8)255; });
    // A hole: clear in texels 8..55 on both axes, partly see-through round that.
    hole = Picture([](int x, int y) { return (u8)(x >= 8 && x < 56 && y >= 8 && y < 56 ? 0 : 180); });
    // A bar: opaque but for its first column, and drawn wrapping round.
    bar = Picture([](int x, int) { return (u8)(x == 0 ? 0 : 255); });
    Renderer_SetTextureMapMode(RENDERER_TEXTURE_REPEAT, RENDERER_TEXTURE_REPEAT, bar.get());
    for (CBitmapHW* p : {window.get(), solid.get(), rays.get(), bar.get(), hole.get()}) {
      ASSERT_EQ(p->GetHWResource()->m_pTiles[0].texWidth, 64) << "a picture is its texture";
      ASSERT_EQ(p->GetHWResource()->m_pTiles[0].texHeight, 64);
    }
  }
  void TearDown() override {
    SetPlainDraw(false);
    GLES_FlushBuffer();
    window.reset();
    rays.reset();
    bar.reset();
    hole.reset();
    solid.reset();
    game.m_pDrawTarget = game.m_pDoubleBuffer = nullptr;
    screen.reset();
    GLES_ResetStateCache();
  }
  std::unique_ptr<CBitmapHW> Picture(const std::function<u8(int, int)>& alphaAt) {
    auto bm = std::make_unique<CBitmapHW>(&game);
    EXPECT_TRUE(bm->Create(64, 64));
    u16* px = (u16*)bm->GetBits();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        px[y * 64 + x] = (u16)((x / 2) << 11 | (y << 5) | 12);
        bm->GetAlphaBits()[y * 64 + x] = alphaAt(x, y);
      }
    EXPECT_EQ(1, bm->HWUpdateTexture());
    EXPECT_TRUE(bm->GetHWResource() && bm->GetHWResource()->m_nTileCount == 1);
    return bm;
  }
  static int Fixed8(double v) { return (int)std::lround(v * 256); }

  // One frame: an opaque background, a square moving to x, and over it the case's picture.
  std::vector<uint8_t> Frame(const Case& c, int x) {
    GLES_Set2DRenderingMode(&game, screen.get());
    GLES_BeginFrame(true);
    Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
    GLES_RenderFilledQuad(0, 0, kW, kH, 40, 80, 120, 255);
    GLES_RenderFilledQuad(x, c.squareY, x + 32, c.squareY + c.squareH, 255, 255, 255, 255);
    CBitmapHW* picture = c.picture == 'r'   ? rays.get()
                         : c.picture == 'b' ? bar.get()
                         : c.picture == 'h' ? hole.get()
                         : c.picture == 's' ? solid.get()
                                            : window.get();
    const QuellarTextureTile& tile = picture->GetHWResource()->m_pTiles[0];
    GLES_SelectTexture(tile.name, g_GLES.prefer_GL_LINEAR);
    GLES_SetTextEnvironmentMode(GL_MODULATE);
    GLES_BlendMode(1, GL_SRC_ALPHA, c.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    const double half = c.size / 2, cx = c.x + half, cy = c.y + half;
    const double cs = std::cos(c.turn * M_PI / 180), sn = std::sin(c.turn * M_PI / 180);
    const double corner[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    const double su = 64.0 / tile.texWidth, sv = 64.0 / tile.texHeight;
    const double uv[4][2] = {{c.u0, c.u0}, {c.u1, c.u0}, {c.u1, c.u1}, {c.u0, c.u1}};
    int xy[8], st[8];
    unsigned char rgba[16];
    for (int k = 0; k < 4; ++k) {
      xy[k * 2] = Fixed8(cx + corner[k][0] * cs - corner[k][1] * sn);
      xy[k * 2 + 1] = Fixed8(cy + corner[k][0] * sn + corner[k][1] * cs);
      st[k * 2] = (int)std::lround(uv[k][0] * su * 65536);
      st[k * 2 + 1] = (int)std::lround(uv[k][1] * sv * 65536);
      rgba[k * 4] = rgba[k * 4 + 1] = rgba[k * 4 + 2] = 255;
      rgba[k * 4 + 3] = (unsigned char)c.alpha;
    }
    GLES_RenderQUAD(xy, st, rgba);
    screen->DrawToDeviceScreen();
    return gl.ReadRGBA();
  }

  // The square walks across the screen, into every cell and across every cell's edge.
  std::vector<std::vector<uint8_t>> Walk(const Case& c) {
    std::vector<std::vector<uint8_t>> frames;
    for (int x = 0; x + 32 <= kW; x += 8)
      frames.push_back(Frame(c, x));
    return frames;
  }

  HeadlessGL gl;
  BitmapTestGame game;
  std::unique_ptr<CBitmapHW> screen, window, solid, rays, bar, hole;
};

// The window at 1:1 from (86, 20) has its opaque texels on pixels 94..141 and rows 28..75: the
// cell 96..127 by 32..63 is hidden, the half see-through ring round it is not. At 2x from (80, 16)
// they cover pixels 96..191 and rows 32..127, but linear filtering mixes the ring into the
// outermost ones (pixel 96 takes a quarter of texel 7, pixel 191 a quarter of texel 56): only the
// cell 128..159 by 64..95 is hidden, and a square in the cells round it shows at their far edge.
// Turned by 30 degrees at 2.25x about (136, 80), the window's opaque part holds the cell 128..159
// by 64..95; the solid picture turned so hides all the cells its outline covers, and none of the
// corners of its box outside that. The bar drawn from texture coordinate 1/64 to 1 + 1/64 reads
// its clear first column again in its last column of pixels (127). The hole at 4x from (-32, -32)
// is clear on pixels and rows 0..191, but only the cells from 32 to 159 are left out: pixels 0 and
// 191 take 3/8 of texels 7 and 56. The rays cover the screen at 5.5x, turned.
const Case kCases[] = {
    {"opaque_in_its_middle", 86, 20, 64, 0, 0, 1, 255, false, 'w', 32, 32, true},
    {"linear_filtered_edge", 80, 16, 128, 0, 0, 1, 255, false, 'w', 64, 32, true},
    {"linear_filtered_edge_rows", 80, 16, 128, 0, 0, 1, 255, false, 'w', 96, 32, false},
    {"linear_filtered_edge_top", 80, 16, 128, 0, 0, 1, 255, false, 'w', 32, 32, false},
    {"tinted_under_one", 86, 20, 64, 0, 0, 1, 250, false, 'w', 32, 32, false},
    {"tinted_scaled", 80, 16, 128, 0, 0, 1, 254, false, 'w', 64, 32, false},
    {"turned", 64, 8, 144, 30, 0, 1, 255, false, 'w', 64, 32, true},
    {"turned_solid", 64, 8, 144, 30, 0, 1, 255, false, 's', 64, 32, true},
    {"turned_solid_corner", 64, 8, 144, 30, 0, 1, 255, false, 's', 0, 32, true},
    {"wraps_round", 64, 16, 64, 0, 1.0 / 64, 1 + 1.0 / 64, 255, false, 'b', 32, 32, false},
    {"clear_middle_scaled", -32, -32, 256, 0, 0, 1, 255, false, 'h', 50, 60, true},
    {"clear_rays_over", -48, -96, 352, 17, 0, 1, 255, false, 'r', 50, 60, true},
    {"clear_rays_onto", -48, -96, 352, 17, 0, 1, 255, true, 'r', 50, 60, true},
};

TEST_P(Occlusion, EachCaseGivesThePlainBytes) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const FrameHoldCounts before = g_FrameHoldCounts;
    const u32 piecesBefore = g_GLES_CallCounts.pieceDraws;
    const auto judged = Walk(c);
    const u32 leftOut = g_FrameHoldCounts.trianglesLeftOut - before.trianglesLeftOut;
    const u32 pieces = g_GLES_CallCounts.pieceDraws - piecesBefore;
    if (c.leavesOut)
      EXPECT_GT(leftOut + pieces, 0u) << "the pass left nothing out, so this case tests nothing";
    else
      EXPECT_EQ(leftOut, 0u) << "nothing here hides the square";
    if (c.picture == 'r' || c.picture == 'h') {
      EXPECT_GT(pieces, 0u) << "the clear parts are left out by scissored pieces";
    }
    const auto plain = DrawnPlainly([&] { return Walk(c); });
    ASSERT_EQ(judged.size(), plain.size());
    for (size_t i = 0; i < judged.size(); ++i) {
      size_t differ = 0;
      for (size_t b = 0; b < judged[i].size(); ++b)
        differ += judged[i][b] != plain[i][b];
      EXPECT_EQ(differ, 0u) << "frame " << i << " (square at " << -8 + 9 * (int)i << ")";
    }
  }
}

// The pieces of a batch: a background the pass cuts to rectangles round an opaque cover, then a
// square beside the cover. A square in the background's state goes on with the background's batch
// under the scissor changed (the patch hidden under the cover, drawn between them as recorded, is
// left out); one added rather than drawn opaque is a batch of its own.
TEST_P(Occlusion, ADrawGoingOnWithTheStateBeforeInOtherRectanglesIsAPiece) {
  struct Square {
    const char* name;
    int blend;
    u32 batches; // the background and the square, and the cover
  };
  for (const Square& c :
       {Square{"opaque", RENDERER_BLEND_OPAQUE, 2}, Square{"added", RENDERER_BLEND_ADDITIVE, 3}}) {
    SCOPED_TRACE(c.name);
    u32 draws = 0, pieces = 0;
    for (int frame = 0; frame < 4; ++frame) {
      const GLES_CallCounts before = g_GLES_CallCounts;
      GLES_Set2DRenderingMode(&game, screen.get());
      GLES_BeginFrame(true);
      // A background of another colour each frame, so that no copy stands in for it.
      Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
      GLES_RenderFilledQuad(0, 0, kW, kH, 40 + frame, 80, 120, 255);
      Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
      GLES_RenderFilledQuad(100, 60, 140, 100, 250, 20, 20, 200);
      Renderer_SetBlendMode(c.blend);
      GLES_RenderFilledQuad(8, 8, 40, 40, 255, 255, 255, 255);
      Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
      GLES_RenderFilledQuad(64, 32, 192, 128, 20, 200, 20, 255);
      screen->DrawToDeviceScreen();
      draws = g_GLES_CallCounts.drawCalls - before.drawCalls;
      pieces = g_GLES_CallCounts.pieceDraws - before.pieceDraws;
    }
    EXPECT_GT(pieces, 1u) << "the background is cut round the cover";
    EXPECT_EQ(draws - pieces, c.batches);
  }
}

// An opaque cover over the middle of the screen whose corners lie at the given depths (GL units;
// the 2D projection keeps -1..0), over a square that walks under it. GL clips what lies outside
// the range, so a cover out of it, wholly or at one corner, hides only what it draws: the square
// must show where GL leaves it. One within the range hides the square, so the pass is seen to
// judge covers at a depth.
TEST_P(Occlusion, ACoverClippedInDepthHidesOnlyWhatItDraws) {
  struct Depths {
    const char* name;
    double z[4];
    bool hides;
  };
  const Depths kDepths[] = {
      {"within_the_range", {-0.5, -0.5, -0.5, -1}, true},
      {"past_the_near_plane", {0.5, 0.5, 0.5, 0.5}, false},
      {"past_the_far_plane", {-2, -2, -2, -2}, false},
      {"one_corner_past", {0, 0, -3, 0}, false},
  };
  auto frames = [&](const Depths& c) {
    std::vector<std::vector<uint8_t>> out;
    for (int x = 0; x + 32 <= kW; x += 16) {
      GLES_Set2DRenderingMode(&game, screen.get());
      GLES_BeginFrame(true);
      Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
      GLES_RenderFilledQuad(0, 0, kW, kH, 40, 80, 120, 255);
      GLES_RenderFilledQuad(x, 64, x + 32, 96, 255, 255, 255, 255);
      // Blended, so that it is a command of its own; two triangles from the top left, clockwise on
      // the screen as the batcher's quads are.
      Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
      const int corner[4][2] = {{32, 16}, {224, 16}, {224, 144}, {32, 144}};
      const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (const int* t : tris) {
        int xyz[9], uv[6] = {0, 0, 0, 0, 0, 0};
        unsigned char rgba[12];
        for (int k = 0; k < 3; ++k) {
          xyz[k * 3] = corner[t[k]][0] << 8;
          xyz[k * 3 + 1] = corner[t[k]][1] << 8;
          xyz[k * 3 + 2] = (int)std::lround(c.z[t[k]] * 65536);
          rgba[k * 4] = 200;
          rgba[k * 4 + 1] = 60;
          rgba[k * 4 + 2] = 30;
          rgba[k * 4 + 3] = 255;
        }
        GLES_RenderTRIANGLE_3D(xyz, uv, rgba);
      }
      screen->DrawToDeviceScreen();
      out.push_back(gl.ReadRGBA());
    }
    return out;
  };
  for (const Depths& c : kDepths) {
    SCOPED_TRACE(c.name);
    const FrameHoldCounts before = g_FrameHoldCounts;
    const auto judged = frames(c);
    const u32 leftOut = g_FrameHoldCounts.trianglesLeftOut - before.trianglesLeftOut;
    if (c.hides) {
      EXPECT_GT(leftOut, 0u) << "the square under the cover is left out";
    }
    ExpectAsPlain(judged, DrawnPlainly([&] { return frames(c); }));
  }
}

// Judgements taken from the frame before: a panel under an opaque cover, the pass cutting it round
// the cover. A frame that gains a draw is not the frame before draw for draw, yet the panel and the
// cover come as they came, over a screen hidden as it was then, and take that frame's judgement:
// only the new draw is judged. Once the cover is gone, the panel comes the same over a screen hidden
// otherwise and must be judged again, or it would stay cut round a cover no longer there.
TEST_P(Occlusion, AJudgementIsTakenOnlyOverAScreenHiddenAlike) {
  struct Frame {
    bool corner, cover;
  };
  const Frame kFrames[] = {{false, true}, {false, true}, {true, true}, {true, false}, {true, false}};
  auto draw = [&](u32* judged) {
    std::vector<std::vector<uint8_t>> out;
    for (const Frame& f : kFrames) {
      const u32 before = g_FrameHoldCounts.drawsJudged;
      GLES_Set2DRenderingMode(&game, screen.get());
      GLES_BeginFrame(true);
      Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
      GLES_RenderFilledQuad(0, 0, kW, kH, 40, 80, 120, 255);
      if (f.corner) {
        Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
        GLES_RenderFilledQuad(0, 0, 16, 16, 90, 90, 90, 255);
      }
      Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
      GLES_RenderFilledQuad(32, 0, 224, 128, 230, 200, 30, 255);
      if (f.cover) {
        Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
        GLES_RenderFilledQuad(96, 32, 160, 96, 20, 200, 20, 255);
      }
      screen->DrawToDeviceScreen();
      out.push_back(gl.ReadRGBA());
      if (judged) judged[out.size() - 1] = g_FrameHoldCounts.drawsJudged - before;
    }
    return out;
  };
  u32 judged[5] = {};
  const u32 piecesBefore = g_GLES_CallCounts.pieceDraws;
  const auto passed = draw(judged);
  EXPECT_GT(g_GLES_CallCounts.pieceDraws, piecesBefore) << "the panel is cut round the cover";
  EXPECT_EQ(judged[2], 1u) << "the draw gained alone is judged";
  EXPECT_GE(judged[3], 1u) << "the panel is judged again without the cover";
  ExpectAsPlain(passed, DrawnPlainly([&] { return draw(nullptr); }));
}

// A quad whose only pixels in a cell are its first column, the column's centres less than the
// snapping margin inside its edge: the tablet's logical 546 x 320 screen on a 1024 x 600 display,
// the quad's left edge at logical 17403/256 (window 127.4945), a panel over all the rest of it. The
// column lies in the cell 96..127 and is the quad's; leaving it out shows the background there.
class OcclusionEdge : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    screen.reset(OpenGLScreen(gl, game, 1024, 600, GetParam(), 546, 320));
    if (!screen) SKIP_OR_FAIL_WITHOUT_GL(gl);
  }
  void TearDown() override {
    SetPlainDraw(false);
    GLES_FlushBuffer();
    game.m_pDrawTarget = game.m_pDoubleBuffer = nullptr;
    screen.reset();
    GLES_ResetStateCache();
  }
  // A quad of one colour over x0..x1, y0..y1 in 24.8 logical pixels.
  static void Quad(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b) {
    const int xy[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    const int uv[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    unsigned char rgba[16];
    for (int k = 0; k < 4; ++k) {
      rgba[k * 4] = r;
      rgba[k * 4 + 1] = g;
      rgba[k * 4 + 2] = b;
      rgba[k * 4 + 3] = 255;
    }
    GLES_RenderQUAD(xy, uv, rgba);
  }
  std::vector<std::vector<uint8_t>> Frames() {
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < 4; ++f) {
      GLES_Set2DRenderingMode(&game, screen.get());
      GLES_BeginFrame(true);
      Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
      GLES_RenderFilledQuad(0, 0, 546, 320, 40, 80, 120, 255);
      GLES_SelectTexture(0, g_GLES.prefer_GL_NEAREST);
      Quad(17403, 40 << 8, 400 << 8, 280 << 8, 250, 200, 30);
      Quad(68 << 8, 20 << 8, 420 << 8, 300 << 8, 230, 230, 230);
      screen->DrawToDeviceScreen();
      frames.push_back(gl.ReadRGBA());
    }
    return frames;
  }

  HeadlessGL gl;
  BitmapTestGame game;
  std::unique_ptr<CBitmapHW> screen;
};

TEST_P(OcclusionEdge, AColumnJustInsideAnEdgeIsKept) {
  const auto judged = Frames();
  const auto plain = DrawnPlainly([&] { return Frames(); });
  ASSERT_EQ(judged.size(), plain.size());
  // Column 127 of a row the quad crosses holds the quad's colour, not the background's.
  const size_t at = ((size_t)300 * 1024 + 127) * 4;
  ASSERT_GT(plain[0][at], 200) << "the quad reaches column 127";
  for (size_t f = 0; f < judged.size(); ++f) {
    size_t differ = 0;
    for (size_t b = 0; b < judged[f].size(); ++b)
      differ += judged[f][b] != plain[f][b];
    EXPECT_EQ(differ, 0u) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, OcclusionEdge, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "rgb888" : "rgb565");
                         });

INSTANTIATE_TEST_SUITE_P(Depths, Occlusion, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "rgb888" : "rgb565");
                         });

} // namespace
