// The vertex batcher and the GL state cache, checked by the GL calls their commands issue once drawn.
#include <gtest/gtest.h>

#include "gl_direct.h"
#include "gl_renderer.h"
#include <standin/headless_gl.h>

namespace {

// Gives each test a fresh 64 x 64 headless GL context with an empty state cache and the batcher's
// vertex and texture-coordinate arrays bound.
class Batcher : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(gl.Open(64, 64));
    // Clears the cache so each test starts from the same state, whatever the previous test left
    // sent or recorded.
    GLES_ResetStateCache();
    Backend_EnableClientState(GL_VERTEX_ARRAY);
    Backend_EnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The client arrays are enabled before the batcher's pointers are set, and this happens before
    // any test records a quad.
    GLES_SetupXY_UV_Pointers();
  }
  void TearDown() override {
    // Draws any batch a test left recorded, so none of it reaches the next test's counts.
    GLES_FlushBuffer();
    GLES_ResetStateCache();
  }
  // Only these six fields become differences. Every other field, such as indicesDrawn, keeps its
  // running total.
  GLES_CallCounts Since(const GLES_CallCounts& before) {
    GLES_CallCounts d = g_GLES_CallCounts;
    d.drawCalls -= before.drawCalls;
    d.blendFuncs -= before.blendFuncs;
    d.blendSwitches -= before.blendSwitches;
    d.texEnvs -= before.texEnvs;
    d.textureBinds -= before.textureBinds;
    d.textureSwitches -= before.textureSwitches;
    return d;
  }
  // Positions are pixels times 256, given clockwise on a y-down screen from the top-left corner:
  // x=2, w=3 gives 512 and 1280. Texture coordinates are all zero, and a null colour is taken as
  // white.
  static void Quad(int x, int y, int w, int h, const unsigned char* rgba = nullptr) {
    const int xy[8] = {x * 256,       y * 256,       (x + w) * 256, y * 256,
                       (x + w) * 256, (y + h) * 256, x * 256,       (y + h) * 256};
    const int uv[8] = {};
    GLES_RenderQUAD(xy, uv, rgba);
  }
  HeadlessGL gl;
};

// Each quad takes 6 indices and 4 vertices, so 165 quads give 990 and 660 and the 166th reaches
// 996. The 167th would need 1002, and it starts a new batch instead.
TEST_F(Batcher, QuadsFillOneBatchUntilTheHundredSixtySeventh) {
  GLES_CallCounts before = g_GLES_CallCounts;
  for (int i = 0; i < 165; ++i)
    Quad(i % 60, 0, 1, 1);
  EXPECT_EQ(990u, g_GLES.NumIndexesUsed);
  EXPECT_EQ(660u, g_GLES.NumVertexUsed);
  Quad(0, 0, 1, 1);
  EXPECT_EQ(996u, g_GLES.NumIndexesUsed) << "the 166th quad still fits";
  Quad(0, 0, 1, 1);
  EXPECT_EQ(6u, g_GLES.NumIndexesUsed) << "the 167th quad begins a batch of its own";
  EXPECT_EQ(4u, g_GLES.NumVertexUsed);
  // The new batch's first quad is indexed 0,1,2,0,2,3, so its sixth index is 3 and not 663.
  EXPECT_EQ(3, g_GLES.Indexes[5]) << "vertex numbers restart with the new batch";
  EXPECT_EQ(0u, Since(before).drawCalls) << "recorded, not drawn before a flush";

  GLES_FlushBuffer();
  EXPECT_EQ(2u, Since(before).drawCalls) << "one draw a batch";
  // Since subtracts only its six counters, so indicesDrawn is subtracted here directly: 996 in the
  // first batch plus 6 in the second gives 1002.
  EXPECT_EQ(1002u, g_GLES_CallCounts.indicesDrawn - before.indicesDrawn);
  GLES_FlushBuffer();
  // The first flush left the batch empty, so this second flush adds nothing to the draw count.
  EXPECT_EQ(2u, Since(before).drawCalls) << "an empty batch issues no draw";
}

// Each triangle takes 3 indices, so 333 triangles fill 999. The 334th would need 1002, so it must
// start a new batch.
TEST_F(Batcher, TrianglesFlushOnlyWhenTheNextOneWouldNotFit) {
  GLES_CallCounts before = g_GLES_CallCounts;
  const int xyz[9] = {}, uv[6] = {};
  for (int i = 0; i < 333; ++i)
    GLES_RenderTRIANGLE_3D(xyz, uv, nullptr);
  EXPECT_EQ(999u, g_GLES.NumIndexesUsed);
  // The test expects 3 from this call, the index count of a lone triangle, where appending to the
  // full batch would have reached 1002.
  EXPECT_EQ(3, GLES_RenderTRIANGLE_3D(xyz, uv, nullptr)) << "the 334th begins a batch of its own";
  GLES_FlushBuffer();
  EXPECT_EQ(2u, Since(before).drawCalls);
}

TEST_F(Batcher, QuadIndicesShareTheDiagonalAndNullColourIsWhite) {
  const unsigned char red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  Quad(0, 0, 1, 1, red);
  Quad(0, 0, 1, 1);
  // Quad k uses vertices 4k to 4k+3 as the triangles (0,1,2) and (0,2,3), which share the 0–2
  // diagonal.
  const GLushort expected[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(expected[i], g_GLES.Indexes[i]) << i;
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(red[i], g_GLES.Colors[i]) << i;
    // Four RGBA bytes for each of four vertices put the second quad's colours at offsets 16 to 31.
    EXPECT_EQ(255, g_GLES.Colors[16 + i]) << i;
  }
}

TEST_F(Batcher, BlendModesReachGlWithTheNextTriangleOnlyWhenTheyChange) {
  GLES_CallCounts before = g_GLES_CallCounts;
  Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
  Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
  GLES_FlushBuffer();
  // Two identical mode calls and the flush of an empty batch send no blend state.
  EXPECT_EQ(0u, Since(before).StateChanges()) << "nothing is sent before something is drawn";
  Quad(0, 0, 1, 1);
  GLES_FlushBuffer();
  EXPECT_EQ(1u, Since(before).blendFuncs);
  // The first quad sends the factors once and the enable once.
  EXPECT_EQ(1u, Since(before).blendSwitches);

  // Opaque and back: blending goes off and on again; its factors, unchanged, are not sent again.
  Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
  EXPECT_EQ(0, g_GLES.BlendModeEnabled);
  Quad(0, 0, 1, 1);
  Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
  Quad(0, 0, 1, 1);
  EXPECT_EQ(6u, g_GLES.NumIndexesUsed) << "a quad under another state begins a batch";
  GLES_FlushBuffer();
  // Three batches are drawn: the first normal quad, the opaque quad and the normal quad after it.
  EXPECT_EQ(3u, Since(before).drawCalls);
  // Blending switches three times: on, off for the opaque quad, and on again. The factors never
  // change, so they are sent only once.
  EXPECT_EQ(3u, Since(before).blendSwitches);
  EXPECT_EQ(1u, Since(before).blendFuncs);

  // A mode left and taken again with nothing drawn in it splits no batch and sends nothing.
  Quad(0, 0, 1, 1);
  // The counters are marked after the quad is recorded but before it is drawn, so only the
  // following mode calls and the second quad are measured.
  GLES_CallCounts mark = g_GLES_CallCounts;
  Renderer_SetBlendMode(RENDERER_BLEND_PREMULTIPLIED);
  Renderer_SetBlendMode(RENDERER_BLEND_TINTED);
  Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
  Quad(0, 0, 1, 1);
  // 12 indices show the second quad joined the first quad's batch, because the mode in force when
  // it was drawn matched.
  EXPECT_EQ(12u, g_GLES.NumIndexesUsed);
  GLES_FlushBuffer();
  EXPECT_EQ(1u, Since(mark).drawCalls);
  EXPECT_EQ(0u, Since(mark).StateChanges());

  struct Case {
    Renderer_BlendMode mode;
    int enabled;
    GLenum src, dst;
  };
  // The loop reads the cached values straight after each call, with nothing drawn, so it checks
  // what the cache records and not what GL received.
  const Case cases[] = {{RENDERER_BLEND_ADDITIVE, 1, GL_SRC_ALPHA, GL_ONE},
                        {RENDERER_BLEND_PREMULTIPLIED, 1, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
                        {RENDERER_BLEND_TINTED, 1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                        {RENDERER_BLEND_OPAQUE, 0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}};
  for (const Case& c : cases) {
    Renderer_SetBlendMode(c.mode);
    EXPECT_EQ(c.enabled, g_GLES.BlendModeEnabled) << c.mode;
    EXPECT_EQ(c.src, g_GLES.BlendSourceFactor) << c.mode;
    EXPECT_EQ(c.dst, g_GLES.BlendDestFactor) << c.mode;
  }
  // An unknown mode leaves the one before (here additive, sent with its quad) as it was.
  Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
  Quad(0, 0, 1, 1);
  GLES_FlushBuffer();
  mark = g_GLES_CallCounts;
  // 99 matches none of the listed modes.
  Renderer_SetBlendMode(99);
  EXPECT_EQ(1, g_GLES.BlendModeEnabled);
  EXPECT_EQ((GLenum)GL_SRC_ALPHA, g_GLES.BlendSourceFactor);
  EXPECT_EQ((GLenum)GL_ONE, g_GLES.BlendDestFactor);
  Quad(0, 0, 1, 1);
  GLES_FlushBuffer();
  const GLES_CallCounts d = Since(mark);
  EXPECT_EQ(0u, d.blendFuncs + d.blendSwitches) << "an unknown mode changes nothing";
  EXPECT_EQ(1u, d.drawCalls);
}

// The state each batch is drawn under, read back from GL's pixels: a batch built in one mode and
// a triangle appended after a switch are drawn each in its own.
TEST_F(Batcher, EachBatchIsDrawnUnderTheStateItWasBuiltIn) {
  // The projection maps 0 to 64<<8 onto the 64 x 64 viewport with y running down, so each pixel is
  // 256 batcher units.
  Backend_Viewport(0, 0, 64, 64);
  Backend_MatrixMode(GL_PROJECTION);
  Backend_LoadIdentity();
  Backend_Orthox(0, 64 << 8, 64 << 8, 0, -(1 << 16), 1 << 16); // the batcher's positions are pixels x 256
  Backend_MatrixMode(GL_MODELVIEW);
  Backend_LoadIdentity();
  // Texture 0 leaves texturing off, so each quad shows its vertex colour alone.
  GLES_SelectTexture(0, GL_LINEAR);
  const unsigned char red[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  const unsigned char halfBlue[16] = {0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255, 128};
  Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
  Quad(0, 0, 64, 64, red);
  Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
  // With alpha 128/255 ≈ 0.5, red becomes 255 x 0.5 ≈ 127 and blue 255 x 0.5 ≈ 128. The checks
  // below allow 8 either way.
  Quad(0, 0, 32, 64, halfBlue); // blended over the red
  Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
  // With blending off, the alpha is ignored and the blue replaces the red outright: red 0, blue
  // near 255.
  Quad(32, 0, 32, 64, halfBlue); // replaces it
  GLES_FlushBuffer();
  HeadlessGL::Pixel blended = gl.At(16, 32), replaced = gl.At(48, 32);
  EXPECT_NEAR(blended.r, 127, 8);
  EXPECT_NEAR(blended.b, 128, 8);
  EXPECT_EQ(replaced.r, 0);
  EXPECT_GE(replaced.b, 248);
}

// A texture refilled or deleted while a batch that uses it is still being built: the batch is drawn
// first, with the picture it was built with.
TEST_F(Batcher, ATextureChangesOnlyAfterTheBatchThatUsesItIsDrawn) {
  Backend_Viewport(0, 0, 64, 64);
  Backend_MatrixMode(GL_PROJECTION);
  Backend_LoadIdentity();
  Backend_Orthox(0, 64 << 8, 64 << 8, 0, -(1 << 16), 1 << 16);
  Backend_MatrixMode(GL_MODELVIEW);
  Backend_LoadIdentity();
  Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
  auto fill = [](unsigned char r, unsigned char g) {
    const unsigned char px[16] = {r, g, 0, 255, r, g, 0, 255, r, g, 0, 255, r, g, 0, 255};
    GLC_TexImage2D(0, GL_RGBA, 2, 2, GL_UNSIGNED_BYTE, px);
  };
  auto textured = [](int x, int y, int w, int h) {
    const int xy[8] = {x * 256,       y * 256,       (x + w) * 256, y * 256,
                       (x + w) * 256, (y + h) * 256, x * 256,       (y + h) * 256};
    // 1<<16 is 1.0 in these texture coordinates, so each quad spans the whole 2 x 2 texture.
    const int uv[8] = {0, 0, 1 << 16, 0, 1 << 16, 1 << 16, 0, 1 << 16};
    GLES_RenderQUAD(xy, uv, nullptr);
  };
  const GLuint name = GLC_GenTexture();
  ASSERT_NE(0u, name);
  GLES_SelectTexture(name, GL_NEAREST);
  GLC_BindTexture(name);
  // Nearest filtering keeps each quad's centre at the exact texel colour for the equality checks.
  GLC_TexParameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  GLC_TexParameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  fill(255, 0);
  textured(0, 0, 32, 32); // red
  fill(0, 255);
  textured(32, 0, 32, 32); // green
  GLC_DeleteTexture(name);
  g_GLES.Current_texName = 0; // as a texture's owner does when it lets the name go
  GLES_FlushBuffer();
  // These are the centres of the two 32 x 32 quads.
  const HeadlessGL::Pixel before = gl.At(16, 16), after = gl.At(48, 16);
  EXPECT_EQ(255, before.r) << "drawn with the picture it was built with, not the refilled one";
  EXPECT_EQ(0, before.g);
  EXPECT_EQ(0, after.r) << "drawn before its texture was deleted, not with none";
  EXPECT_EQ(255, after.g);
}

TEST_F(Batcher, TintedModeKeepsTheEnvironmentColourAndNormalResetsIt) {
  Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
  Renderer_SetBlendMode(RENDERER_BLEND_TINTED);
  EXPECT_EQ(GL_BLEND, g_GLES.TextEnvironmentMode);
  // The packed colour shows each argument shifted down by 8: 10<<8 becomes 0x0A in the lowest byte
  // and 40<<8 becomes 0x28 in the highest.
  GLES_SetTextEnvironmentColor(10 << 8, 20 << 8, 30 << 8, 40 << 8);
  EXPECT_EQ(0x281E140Au, g_GLES.TextEnvironmentColorARGB);
  Quad(0, 0, 1, 1);
  GLES_FlushBuffer();
  GLES_CallCounts before = g_GLES_CallCounts;
  Renderer_SetBlendMode(RENDERER_BLEND_TINTED);
  EXPECT_EQ(0x281E140Au, g_GLES.TextEnvironmentColorARGB);
  Quad(0, 0, 1, 1);
  GLES_FlushBuffer();
  // Selecting tinted again, with the same colour, sends no texture-environment call.
  EXPECT_EQ(0u, Since(before).texEnvs);
  Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
  EXPECT_EQ(GL_MODULATE, g_GLES.TextEnvironmentMode);
  EXPECT_EQ(0u, g_GLES.TextEnvironmentColorARGB);
  Quad(0, 0, 1, 1);
  GLES_FlushBuffer();
  // Going back to normal sends the mode (modulate) once and the colour (now 0) once.
  EXPECT_EQ(2u, Since(before).texEnvs) << "mode and colour each sent once";
}

TEST_F(Batcher, TextureSelectionIsCached) {
  GLuint names[2];
  glGenTextures(2, names);
  // This first quad is drawn before the mark, so the counts below start from a known cached state.
  Quad(0, 0, 1, 1); // with texturing off, as the cache starts
  GLES_FlushBuffer();
  GLES_CallCounts before = g_GLES_CallCounts;
  GLES_SelectTexture(0, GL_LINEAR);
  Quad(0, 0, 1, 1);
  GLES_FlushBuffer();
  EXPECT_EQ(0u, Since(before).StateChanges()) << "texturing is already off";
  GLES_SelectTexture(names[0], GL_LINEAR);
  GLES_SelectTexture(names[0], GL_LINEAR);
  Quad(0, 0, 1, 1);
  GLES_SelectTexture(names[1], GL_LINEAR);
  Quad(0, 0, 1, 1);
  GLES_SelectTexture(names[1], GL_LINEAR);
  Quad(0, 0, 1, 1);
  GLES_FlushBuffer();
  // The selection switches once, texturing going on, and binds twice, once for each name.
  // Selecting the same texture again sends nothing.
  EXPECT_EQ(1u, Since(before).textureSwitches);
  EXPECT_EQ(2u, Since(before).textureBinds);
  // The draws are the texture-0 quad, the names[0] quad, and the two names[1] quads in one batch.
  EXPECT_EQ(3u, Since(before).drawCalls) << "a quad of another texture begins a batch";
  GLES_SelectTexture(0, GL_LINEAR);
  Quad(0, 0, 1, 1);
  GLES_FlushBuffer();
  // Selecting 0 turns texturing off again, which is the second switch.
  EXPECT_EQ(2u, Since(before).textureSwitches);
  EXPECT_EQ(0u, g_GLES.Current_texName);
  glDeleteTextures(2, names);
}

TEST_F(Batcher, RestoringCachingSupportForcesEveryStateBackIntoGl) {
  Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
  GLES_CallCounts before = g_GLES_CallCounts;
  // No draw happens between the mark and the checks, so this call sends its state to GL at once
  // and does not wait for a batch.
  GLES_RestoreCachingSupport();
  GLES_CallCounts d = Since(before);
  // Two texture-environment calls are counted, one for the mode and one for the colour.
  EXPECT_EQ(2u, d.texEnvs);
  EXPECT_EQ(1u, d.blendFuncs);
  EXPECT_EQ(1u, d.blendSwitches);
  EXPECT_EQ(1u, d.textureSwitches);
  EXPECT_EQ(1, g_GLES.BlendModeEnabled);
  EXPECT_EQ((GLenum)GL_SRC_ALPHA, g_GLES.BlendSourceFactor);
  EXPECT_EQ(0u, g_GLES.Current_texName);
  EXPECT_EQ(0u, g_GLES.TextEnvironmentColorARGB);
}

TEST_F(Batcher, ResetForANewContextForgetsTheCache) {
  Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
  Quad(0, 0, 1, 1);
  // The recorded additive quad is dropped without being drawn, and the cache goes back to blending
  // off.
  GLES_ResetStateCache();
  EXPECT_EQ(0u, g_GLES.NumIndexesUsed);
  EXPECT_EQ(0, g_GLES.BlendModeEnabled);
  // The same mode must now reach the new context again.
  GLES_CallCounts before = g_GLES_CallCounts;
  Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
  Quad(0, 0, 1, 1);
  GLES_FlushBuffer();
  EXPECT_EQ(1u, Since(before).blendFuncs);
  EXPECT_EQ(1u, Since(before).blendSwitches);
}

} // namespace

// The fill counter measures what the rasteriser is given: the drawn area on the 64 x 64 screen,
// clipped to it, apart for blending off and on; a culled (anticlockwise) quad fills nothing.
struct FillCase {
  // screens is the drawn area as a fraction of 64 x 64 = 4096 pixels. Inside is 32 x 16 = 512, or
  // 0.125. HalfOffTheLeft shows 16 x 64, or 0.25. OverTheCorner shows 16 x 16, or 0.0625.
  const char* name;
  int x, y, w, h; // a negative w mirrors the quad, which turns its winding
  bool blend;
  double screens;
};

class BatcherFill : public Batcher, public ::testing::WithParamInterface<FillCase> {};

TEST_P(BatcherFill, CountsTheDrawnAreaOnScreen) {
  const FillCase& c = GetParam();
  Backend_ClearColor(0, 0, 0, 1);
  Backend_Clear(GL_COLOR_BUFFER_BIT);
  // The screen's 2D projection and culling, as the hardware bitmap sets them.
  Backend_MatrixMode(GL_PROJECTION);
  Backend_LoadIdentity();
  // The depth range here is 0 to 1<<16, where the other tests use -(1<<16) to 1<<16.
  Backend_Orthox(0, 64 << 8, 64 << 8, 0, 0, 1 << 16);
  Backend_MatrixMode(GL_MODELVIEW);
  Backend_LoadIdentity();
  Backend_Enable(GL_CULL_FACE, true);
  Backend_FrontFace(GL_CCW);
  // With the anticlockwise face as front and front faces culled, the clockwise quads from Quad are
  // drawn and mirrored ones are dropped.
  Backend_CullFace(GL_FRONT);
  g_GLES.bRenderingMode2D = 1;
  // Counting starts here for a 64 x 64 screen. The call at the end with 0, 0 stops it.
  GLES_CountFill(64, 64);
  GLES_BlendMode(c.blend, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Quad(0, 0, 1, 1); // sends the state, so the counted quad is drawn under it
  GLES_FlushBuffer();
  // The priming quad is cleared from the counts, so only the quad under test is measured.
  g_GLES_FillCounts = GLES_FillCounts{};
  if (c.w < 0) {
    // For Culled (8, 8, -32, 16), the corners run from x 40 to x 8 across the top. This covers the
    // same area as a 32 x 16 quad but with the winding reversed.
    const int xy[8] = {(c.x - c.w) << 8, c.y << 8,         c.x << 8,         c.y << 8,
                       c.x << 8,         (c.y + c.h) << 8, (c.x - c.w) << 8, (c.y + c.h) << 8};
    const int uv[8] = {};
    GLES_RenderQUAD(xy, uv, nullptr);
  } else {
    Quad(c.x, c.y, c.w, c.h);
  }
  GLES_FlushBuffer();
  // All of the area lands in the counter for the case's blend setting, and none in the other.
  EXPECT_NEAR(c.blend ? 0 : c.screens, g_GLES_FillCounts.opaque, 1e-9);
  EXPECT_NEAR(c.blend ? c.screens : 0, g_GLES_FillCounts.blended, 1e-9);
  // GL agrees on what is drawn: the middle of the quad, where it is on screen, is white or untouched.
  const int mx = c.x + (c.w < 0 ? -c.w : c.w) / 2, my = c.y + c.h / 2;
  if (mx >= 1 && mx < 64 && my >= 0 && my < 64) {
    EXPECT_EQ(c.screens > 0 ? 255 : 0, gl.At(mx, my).r);
  }
  GLES_CountFill(0, 0);
  // The unmirrored quad drawn after counting stops must leave the totals at the case's own area.
  Quad(c.x, c.y, c.w < 0 ? -c.w : c.w, c.h);
  GLES_FlushBuffer();
  EXPECT_NEAR(c.screens, g_GLES_FillCounts.opaque + g_GLES_FillCounts.blended, 1e-9)
      << "nothing is counted once counting stops";
}

// The last argument turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(Quads, BatcherFill,
                         ::testing::Values(FillCase{"Inside", 8, 8, 32, 16, false, 0.125},
                                           FillCase{"HalfOffTheLeft", -16, 0, 32, 64, true, 0.25},
                                           FillCase{"OverTheCorner", 48, 48, 32, 32, false, 0.0625},
                                           FillCase{"LargerThanTheScreen", -64, -64, 256, 256, true, 1.0},
                                           FillCase{"OffTheScreen", 70, 0, 16, 16, false, 0.0},
                                           FillCase{"Culled", 8, 8, -32, 16, true, 0.0}),
                         [](const ::testing::TestParamInfo<FillCase>& i) { return i.param.name; });
