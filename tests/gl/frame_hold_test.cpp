// The frame hold on real GL, on a 5-6-5 and an 8-8-8 screen: frames whose first layers stand still
// show the copy of them, and every frame has the bytes it has drawn plainly; a picture uploaded
// anew, or a first draw that blends with what the screen held, leaves the copy out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "../graphics/bitmap_test_support.h"
#include "bitmap_hw.h"
#include "frame_hold.h"
#include "gl_backend.h"
#include "gl_renderer.h"
#include "gl_required.h"
#include "gl_scene.h"
#include "plain_draw.h"
#include <standin/headless_gl.h>

namespace {

const int kW = 96, kH = 64;

class FrameHold : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    screen.reset(OpenGLScreen(gl, game, kW, kH, GetParam()));
    if (!screen) SKIP_OR_FAIL_WITHOUT_GL(gl);
    picture = Picture(200);
  }
  void TearDown() override {
    SetPlainDraw(false);
    SetSpeedUpOff(SpeedUp::ChangedArea, false);
    SetSpeedUpOff(SpeedUp::Occlusion, false);
    GLES_FlushBuffer();
    picture.reset();
    game.m_pDrawTarget = game.m_pDoubleBuffer = nullptr;
    screen.reset();
    GLES_ResetStateCache();
  }
  // A 16 x 16 picture: a gradient of the given red, half see-through at its left.
  std::unique_ptr<CBitmapHW> Picture(int red) {
    return GradientPicture(game, red, [](int x, int) { return (u8)(x < 8 ? 120 : 255); });
  }
  static void Fill(int x0, int y0, int x1, int y1, int r, int g, int b, int a) {
    GLES_RenderFilledQuad(x0, y0, x1, y1, r, g, b, a);
  }
  // A frame begun as the application begins one: the 2D projection, the hold, a background
  // (blended at the given alpha when asked) and a see-through layer over it.
  void Start(bool blendedBackground = false, int backgroundAlpha = 255) {
    GLES_Set2DRenderingMode(&game, screen.get());
    GLES_BeginFrame(true);
    Renderer_SetBlendMode(blendedBackground ? RENDERER_BLEND_NORMAL : RENDERER_BLEND_OPAQUE);
    Fill(0, 0, kW, kH, 40, 80, 120, backgroundAlpha);
    Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
    Fill(5, 5, 70, 40, 250, 120, 30, 140);
  }
  // One frame as the application draws it: layers that stand still, then a square that moves to x.
  std::vector<uint8_t> Frame(int x, bool blendedBackground = false, int backgroundAlpha = 255) {
    Start(blendedBackground, backgroundAlpha);
    picture->Draw(screen.get(), 30, 20, 0, 0, 0, -40);
    Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
    Fill(10, 30, 90, 60, 60, 10, 90, 100);
    Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
    Fill(x, 44, x + 9, 53, 255, 255, 255, 190); // moves
    screen->DrawToDeviceScreen();
    return gl.ReadRGBA();
  }
  std::vector<std::vector<uint8_t>> Frames(int n, int from = 0) {
    std::vector<std::vector<uint8_t>> out;
    for (int i = from; i < from + n; ++i)
      out.push_back(Frame(3 + 7 * i));
    return out;
  }

  HeadlessGL gl;
  BitmapTestGame game;
  std::unique_ptr<CBitmapHW> screen, picture;
};

// The back end owns GL's state: frames in play ask GL nothing, not even its errors when they take
// the copy again, and what it knows of the context is what GL holds, in the 2D projection, the same
// turned as the screen turns, and the 3D one.
TEST_P(FrameHold, TheBackEndKnowsTheContextWithoutAskingGL) {
  Frames(2);
  u32 reads = g_GLES_CallCounts.stateReads;
  Frames(4, 2);
  EXPECT_EQ(g_GLES_CallCounts.stateReads, reads) << "GL was asked its state in a frame";
  // The picture filled anew between frames: the frames after copy their layers again.
  u16* px = (u16*)picture->GetBits();
  for (int i = 0; i < 16 * 16; ++i)
    px[i] = (u16)(px[i] ^ 0x07E0);
  picture->m_bPixelsChanged = 1;
  ASSERT_EQ(1, picture->HWUpdateTexture());
  const u32 made = g_FrameHoldCounts.copiesMade;
  reads = g_GLES_CallCounts.stateReads;
  Frames(4, 6);
  EXPECT_GT(g_FrameHoldCounts.copiesMade, made) << "the copy was taken again";
  EXPECT_EQ(g_GLES_CallCounts.stateReads, reads) << "GL was asked its state in a frame that took the copy";
  struct Setup {
    const char* name;
    bool rotate, threeD;
  };
  for (const Setup& c :
       {Setup{"2D", false, false}, Setup{"2D turned", true, false}, Setup{"3D", false, true}}) {
    SCOPED_TRACE(c.name);
    game.m_bRotateProjection = c.rotate;
    game.m_nRotationAngle = 30 * 256;
    c.threeD ? GLES_Set3DRenderingMode(&game, screen.get()) : GLES_Set2DRenderingMode(&game, screen.get());
    const DrawContext& known = Backend_KnownContext();
    GLint view[4];
    glGetIntegerv(GL_VIEWPORT, view);
    EXPECT_EQ(0, memcmp(view, known.viewport, sizeof view));
    GLfloat projection[16], modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 16; ++i) {
      EXPECT_NEAR(projection[i], known.projection[i], 1e-6 + 1e-6 * std::fabs(projection[i])) << i;
      EXPECT_NEAR(modelview[i], known.modelview[i], 1e-6 + 1e-6 * std::fabs(modelview[i])) << i;
    }
    GLint v = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &v);
    EXPECT_EQ((u32)v, known.cullMode);
    glGetIntegerv(GL_FRONT_FACE, &v);
    EXPECT_EQ((u32)v, known.frontFace);
    const GLenum caps[] = {GL_CULL_FACE, GL_SCISSOR_TEST, GL_ALPHA_TEST,  GL_DEPTH_TEST, GL_STENCIL_TEST,
                           GL_LIGHTING,  GL_FOG,          GL_MULTISAMPLE, GL_DITHER};
    const u32 flags[] = {known.cull,     known.scissor, known.alphaTest,   known.depthTest, known.stencilTest,
                         known.lighting, known.fog,     known.multisample, known.dither};
    for (size_t k = 0; k < sizeof caps / sizeof caps[0]; ++k)
      EXPECT_EQ(glIsEnabled(caps[k]) ? 1u : 0u, flags[k]) << std::hex << caps[k];
  }
  game.m_bRotateProjection = 0;
}

TEST_P(FrameHold, StandingLayersAreShownAsTheirCopyWithThePlainPixels) {
  const FrameHoldCounts before = g_FrameHoldCounts;
  const auto held = Frames(6);
  EXPECT_EQ(g_FrameHoldCounts.copiesMade - before.copiesMade, 1u) << "made once the layers came twice";
  EXPECT_GE(g_FrameHoldCounts.copiesDrawn - before.copiesDrawn, 3u);
  SetPlainDraw(true);
  const u32 drawn = g_FrameHoldCounts.copiesDrawn;
  const auto plain = Frames(6);
  EXPECT_EQ(g_FrameHoldCounts.copiesDrawn, drawn) << "no copy drawn plainly";
  for (size_t i = 0; i < held.size(); ++i)
    EXPECT_TRUE(held[i] == plain[i]) << "frame " << i;
}

TEST_P(FrameHold, APictureUploadedAnewIsDrawnNotTheOldCopy) {
  Frames(5);
  const u32 made = g_FrameHoldCounts.copiesMade;
  // The same texture filled again with other pixels.
  u16* px = (u16*)picture->GetBits();
  for (int i = 0; i < 16 * 16; ++i)
    px[i] = (u16)(px[i] ^ 0xF800);
  picture->m_bPixelsChanged = 1;
  ASSERT_EQ(1, picture->HWUpdateTexture());
  const auto held = Frames(4, 5);
  EXPECT_GT(g_FrameHoldCounts.copiesMade, made) << "copied again once the new picture stood";
  SetPlainDraw(true);
  const auto plain = Frames(4, 5);
  for (size_t i = 0; i < held.size(); ++i)
    EXPECT_TRUE(held[i] == plain[i]) << "frame " << i;
}

// The picture drawn twice across, so that its texture's wrap mode decides what shows right of its
// middle; the mode is changed between two frames, with no frame held, and every frame must show it.
TEST_P(FrameHold, AWrapModeChangedBetweenFramesIsDrawnNotTheOldCopy) {
  auto frames = [&](bool plain) {
    SetPlainDraw(plain);
    Renderer_SetTextureMapMode(RENDERER_TEXTURE_CLAMP, RENDERER_TEXTURE_CLAMP, picture.get());
    std::vector<std::vector<uint8_t>> out;
    for (int i = 0; i < 8; ++i) {
      if (i == 4) Renderer_SetTextureMapMode(RENDERER_TEXTURE_REPEAT, RENDERER_TEXTURE_REPEAT, picture.get());
      Start();
      GLES_SelectTexture(picture->GetHWResource()->m_pTiles[0].name, g_GLES.prefer_GL_NEAREST);
      Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
      const int xy[8] = {20 << 8, 10 << 8, 84 << 8, 10 << 8, 84 << 8, 42 << 8, 20 << 8, 42 << 8};
      const int uv[8] = {0, 0, 2 << 16, 0, 2 << 16, 2 << 16, 0, 2 << 16};
      GLES_RenderQUAD(xy, uv, nullptr);
      Fill(3 + 7 * i, 44, 12 + 7 * i, 53, 255, 255, 255, 190); // moves
      screen->DrawToDeviceScreen();
      out.push_back(gl.ReadRGBA());
    }
    return out;
  };
  const FrameHoldCounts before = g_FrameHoldCounts;
  const auto held = frames(false);
  EXPECT_GT(g_FrameHoldCounts.copiesDrawn, before.copiesDrawn) << "the standing layers were copied";
  const auto plain = frames(true);
  // Rows 12..39 hold the picture alone: clamped, its right half repeats its last column.
  auto rows = [](const std::vector<uint8_t>& f) {
    return std::vector<uint8_t>(f.begin() + 12 * kW * 4, f.begin() + 40 * kW * 4);
  };
  EXPECT_TRUE(rows(plain[3]) != rows(plain[4])) << "the wrap mode shows";
  for (size_t i = 0; i < held.size(); ++i)
    EXPECT_TRUE(held[i] == plain[i]) << "frame " << i;
}

TEST_P(FrameHold, LayersOverAFirstDrawThatLetsTheScreenThroughAreNeverCopied) {
  const FrameHoldCounts before = g_FrameHoldCounts;
  for (int i = 0; i < 5; ++i)
    Frame(3 + 7 * i, true, 200);
  EXPECT_EQ(g_FrameHoldCounts.copiesMade, before.copiesMade);
  EXPECT_EQ(g_FrameHoldCounts.copiesDrawn, before.copiesDrawn);
}

// A background of two triangles past the near plane: GL clips it away, so the frame shows what the
// screen held before it, and the layers over it are never copied, with the occlusion pass judging
// what hides the screen or the hold alone.
TEST_P(FrameHold, LayersOverAFirstDrawClippedInDepthAreNeverCopied) {
  for (bool occlusion : {true, false}) {
    SCOPED_TRACE(occlusion ? "with the occlusion pass" : "without it");
    SetSpeedUpOff(SpeedUp::Occlusion, !occlusion);
    const FrameHoldCounts before = g_FrameHoldCounts;
    for (int i = 0; i < 5; ++i) {
      GLES_Set2DRenderingMode(&game, screen.get());
      GLES_BeginFrame(true);
      Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
      GLES_SelectTexture(0, g_GLES.prefer_GL_NEAREST);
      const int corner[4][2] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
      const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (const int* t : tris) {
        int xyz[9], uv[6] = {};
        for (int k = 0; k < 3; ++k) {
          xyz[k * 3] = corner[t[k]][0] << 8;
          xyz[k * 3 + 1] = corner[t[k]][1] << 8;
          xyz[k * 3 + 2] = 1 << 15; // z = 0.5: nearer than the near plane at 0
        }
        GLES_RenderTRIANGLE_3D(xyz, uv, nullptr);
      }
      // The layers of Frame over it.
      Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
      Fill(5, 5, 70, 40, 250, 120, 30, 140);
      picture->Draw(screen.get(), 30, 20, 0, 0, 0, -40);
      Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
      Fill(10, 30, 90, 60, 60, 10, 90, 100);
      Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
      Fill(3 + 7 * i, 44, 12 + 7 * i, 53, 255, 255, 255, 190); // moves
      screen->DrawToDeviceScreen();
    }
    EXPECT_EQ(g_FrameHoldCounts.copiesMade, before.copiesMade);
    EXPECT_EQ(g_FrameHoldCounts.copiesDrawn, before.copiesDrawn);
  }
}

// Blended at full alpha, the background still hides all that was under it (occlusion.h): the
// layers over it are copied, with the plain bytes.
TEST_P(FrameHold, LayersOverAFirstDrawBlendedAtFullAlphaAreCopied) {
  const FrameHoldCounts before = g_FrameHoldCounts;
  std::vector<std::vector<uint8_t>> held, plain;
  for (int i = 0; i < 5; ++i)
    held.push_back(Frame(3 + 7 * i, true));
  EXPECT_GT(g_FrameHoldCounts.copiesDrawn, before.copiesDrawn);
  SetPlainDraw(true);
  for (int i = 0; i < 5; ++i)
    plain.push_back(Frame(3 + 7 * i, true));
  for (size_t i = 0; i < held.size(); ++i)
    EXPECT_TRUE(held[i] == plain[i]) << "frame " << i;
}

// Covers that hide a small square of the standing layers, one always and one when shown, drawn after
// a square that moves: the occlusion pass leaves out what they hide while they stand, so the
// standing layers are judged one way with the second cover and another way without it.
class CoveredFrames : public FrameHold {
protected:
  std::vector<uint8_t> Covered(int x, bool second) {
    Start();
    Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
    Fill(40, 36, 56, 52, 20, 200, 60, 255); // under the second cover
    Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
    Fill(x, 8, x + 9, 17, 255, 255, 255, 190); // moves
    Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
    Fill(60, 28, kW, kH, 200, 40, 40, 255);
    Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
    Fill(30, 28, 66, kH, 90, 30, 160, second ? 255 : 0); // the same calls either way
    screen->DrawToDeviceScreen();
    return gl.ReadRGBA();
  }
  // Frames from..from+n-1, the second cover shown in those for which `second` says so; drawn with
  // the speed-ups and then plainly, each pair the same.
  void ExpectPlain(int from, int n, bool (*second)(int)) {
    std::vector<std::vector<uint8_t>> held, plain;
    for (int i = from; i < from + n; ++i)
      held.push_back(Covered(3 + 5 * i, second(i)));
    SetPlainDraw(true);
    for (int i = from; i < from + n; ++i)
      plain.push_back(Covered(3 + 5 * i, second(i)));
    SetPlainDraw(false);
    for (size_t i = 0; i < held.size(); ++i)
      EXPECT_TRUE(held[i] == plain[i]) << "frame " << from + (int)i;
  }
};

// A cover that comes to stand over what was copied changes how the copied draws are judged, not
// what they are: the copy still stands in for them, and is not made again. (Counted with the copy
// of the first layers alone: the copy of whole frames would take the moving square's frames.)
TEST_P(CoveredFrames, ACoverThatComesToStandKeepsTheCopy) {
  SetSpeedUpOff(SpeedUp::ChangedArea, true);
  auto laterSecond = [](int i) { return i >= 4; };
  const FrameHoldCounts before = g_FrameHoldCounts;
  std::vector<u32> drawn;
  for (int i = 0; i < 10; ++i) {
    Covered(3 + 5 * i, laterSecond(i));
    drawn.push_back(g_FrameHoldCounts.copiesDrawn);
  }
  EXPECT_EQ(g_FrameHoldCounts.copiesMade - before.copiesMade, 1u) << "made once, at frame 3";
  for (int i = 4; i < 10; ++i)
    EXPECT_EQ(drawn[i] - drawn[i - 1], 1u) << "frame " << i << " drew the copy";
  ExpectPlain(0, 10, laterSecond);
}

// Copied while the second cover stood, the copy lacks the square under it; once the cover goes, the
// copy cannot serve, and the square is drawn.
TEST_P(CoveredFrames, ACoverThatGoesLeavesTheCopyOut) {
  auto firstSecond = [](int i) { return i < 5; };
  ExpectPlain(0, 9, firstSecond);
}

// A square that moves under layers that stand still: the frame is copied whole once, and later
// frames show that copy but where they differ from it, with every layer drawn anew there.
class ChangedFrames : public FrameHold {
protected:
  // The square is drawn in one batch with a standing quad, and a picture and a panel lie over it;
  // `wide` makes a big see-through quad change instead, over more than half of the screen.
  std::vector<uint8_t> Changing(int i, bool wide = false) {
    Start();
    Fill(58 + 4 * i, 20 + (i % 3), 67 + 4 * i, 29 + (i % 3), 255, 255, 255, 190); // moves, off the right
    Fill(2, 44, 90, 60, 30, 200, 90, wide ? 60 + 10 * i : 120);
    picture->Draw(screen.get(), 60, 14, 0, 0, 0, -40);
    Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
    Fill(50, 10, 94, 36, 60, 10, 90, 100);
    screen->DrawToDeviceScreen();
    return gl.ReadRGBA();
  }
  void ExpectPlain(const std::vector<std::vector<uint8_t>>& held, bool wide) {
    SetPlainDraw(true);
    for (size_t i = 0; i < held.size(); ++i)
      EXPECT_TRUE(held[i] == Changing((int)i, wide)) << "frame " << i;
    SetPlainDraw(false);
  }
};

TEST_P(ChangedFrames, ASmallChangeUnderStandingLayersIsDrawnOnlyThere) {
  const FrameHoldCounts before = g_FrameHoldCounts;
  std::vector<std::vector<uint8_t>> held;
  for (int i = 0; i < 12; ++i)
    held.push_back(Changing(i));
  // Copied once the background has stood for a frame (so that it hides what lay before it), at
  // frame 2; each later frame shows the copy around where the square was and is, the square past
  // the screen's edge at the last.
  EXPECT_EQ(g_FrameHoldCounts.copiesMade - before.copiesMade, 1u) << "the whole frame copied once";
  EXPECT_EQ(g_FrameHoldCounts.copiesDrawn - before.copiesDrawn, 9u) << "frames 3 to 11 show the copy";
  EXPECT_EQ(g_FrameHoldCounts.changedAreas - before.changedAreas, 9u) << "and are drawn anew only there";
  ExpectPlain(held, false);
}

// Without the occlusion pass the draws are sent whole, cut to the box alone.
TEST_P(ChangedFrames, WithoutTheOcclusionPassTheSameFramesAreDrawnOnlyWhereTheyChanged) {
  SetSpeedUpOff(SpeedUp::Occlusion, true);
  const FrameHoldCounts before = g_FrameHoldCounts;
  std::vector<std::vector<uint8_t>> held;
  for (int i = 0; i < 12; ++i)
    held.push_back(Changing(i));
  EXPECT_EQ(g_FrameHoldCounts.changedAreas - before.changedAreas, 9u) << "frames 3 to 11";
  EXPECT_EQ(g_FrameHoldCounts.trianglesLeftOut, before.trianglesLeftOut) << "nothing judged";
  ExpectPlain(held, false);
}

TEST_P(ChangedFrames, AChangeOverMoreThanHalfTheScreenIsDrawnWhole) {
  const FrameHoldCounts before = g_FrameHoldCounts;
  std::vector<std::vector<uint8_t>> held;
  for (int i = 0; i < 8; ++i)
    held.push_back(Changing(i, true));
  EXPECT_EQ(g_FrameHoldCounts.changedAreas, before.changedAreas);
  ExpectPlain(held, true);
}

INSTANTIATE_TEST_SUITE_P(Depths, ChangedFrames, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "rgb888" : "rgb565");
                         });

INSTANTIATE_TEST_SUITE_P(Depths, CoveredFrames, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "rgb888" : "rgb565");
                         });

INSTANTIATE_TEST_SUITE_P(Depths, FrameHold, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "rgb888" : "rgb565");
                         });

} // namespace
