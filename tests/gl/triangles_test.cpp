// Textured triangles: culling by winding and drawing across texture tile borders.
#include "drawing_helpers.h"
#include "gl_required.h"
#include "gl_scene.h"

namespace {

using Triangles = GLScene;

// A solid triangle through the batcher, corners in pixels.
void Triangle(int x0, int y0, int x1, int y1, int x2, int y2) {
  // Each call selects texture 0 with linear filtering before queueing, so the triangle does not
  // depend on what an earlier draw left selected.
  GLES_SelectTexture(0, GL_LINEAR);
  // Pixel corners are scaled by 256 into the batcher's coordinate units, with z 0; pixel 10
  // becomes 2560.
  const int xyz[9] = {x0 * 256, y0 * 256, 0, x1 * 256, y1 * 256, 0, x2 * 256, y2 * 256, 0};
  const int uv[6] = {};
  // No per-corner colours are passed; the culling test expects such a triangle to come out white.
  GLES_RenderTRIANGLE_3D(xyz, uv, nullptr);
}

TEST_F(Triangles, CounterClockwiseOnScreenIsCulledIn2DAnd3D) {
  // Both passes draw on the same screen; only the second switches projection, so the same pixels
  // are checked under 2D and 3D.
  for (bool threeD : {false, true}) {
    SCOPED_TRACE(threeD ? "3D" : "2D");
    if (threeD) GLES_Set3DRenderingMode(&game, screen.get());
    screen->ClearBitmap(0, 0, 0);
    Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
    // Sample (15,15) lies inside it: 15 + 15 = 30, below the hypotenuse's x + y = 50.
    Triangle(10, 10, 40, 10, 10, 40); // clockwise on screen (y grows downwards)
    Triangle(60, 10, 60, 40, 90, 10); // counter-clockwise
    EXPECT_TRUE(Near(At(15, 15), Quantized(255, 255, 255)));
    // (65,15) lies inside the second triangle, so black there means it was culled, not drawn.
    EXPECT_TRUE(Near(At(65, 15), Quantized(0, 0, 0)));
  }
  // Restores 2D so tests that follow do not inherit the 3D projection.
  GLES_Set2DRenderingMode(&game, screen.get());
}

class TiledTriangles : public GLScene {
protected:
  void SetUp() override {
    GLScene::SetUp();
    // Saved before lowering so TearDown can put the global back for other tests.
    savedMax = gMaxTextureWidth;
    gMaxTextureWidth = 32; // a 64-pixel wide image becomes two tiles side by side
  }
  void TearDown() override {
    gMaxTextureWidth = savedMax;
    GLScene::TearDown();
  }
  // Column / 8 picks one of eight colours, so bands are eight pixels wide; the tile border at 32
  // falls between column 31 (yellow) and column 32 (cyan).
  static Colour Band(int column) {
    static const Colour bands[8] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
                                    {0, 255, 255}, {255, 0, 255}, {255, 255, 255}, {128, 0, 0}};
    return bands[column / 8];
  }
  std::unique_ptr<CBitmapHW> Banded() {
    return ImageOf(64, 16, [](int x, int) {
      Colour c = Band(x);
      // Stored as RGB565, so every comparison goes through Near's tolerance, not exact equality.
      return Rgb565((int)c.r, (int)c.g, (int)c.b);
    });
  }
  // Positions and texture coordinates are scaled by 65536 with white, opaque corners;
  // V(74,20,64,0) gives x = 4849664.
  static QuellarVertex V(int x, int y, int u, int v) {
    return {x * 65536, y * 65536, 0, u * 65536, v * 65536, 255, 255, 255, 255};
  }
  int savedMax = 0;
};

// The quad spans screen x 10..74 and u 0..64, one texel per pixel, so screen column 10 + x should
// show Band(x).
TEST_F(TiledTriangles, CrossingATileBorderDrawsBothPartsWithoutASeam) {
  auto img = Banded();
  // Precondition: without two tiles nothing would cross a border.
  ASSERT_EQ(2, img->GetHWResource()->m_nTileCount);
  screen->ClearBitmap(0, 0, 0);
  Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
  const QuellarVertex quad[2][3] = {{V(10, 20, 0, 0), V(74, 20, 64, 0), V(74, 36, 64, 16)},
                                    {V(10, 20, 0, 0), V(74, 36, 64, 16), V(10, 36, 0, 16)}};
  // Flushing first makes the counter difference cover only this one triangle.
  GLES_FlushBuffer();
  u32 indices = g_GLES_CallCounts.indicesDrawn;
  DrawTexturedTriangles_AbsoluteUV(&game, screen.get(), img.get(), quad, 1, true);
  GLES_FlushBuffer();
  // Left of the border one corner remains (a triangle), right of it a quadrilateral (two).
  EXPECT_EQ(9u, g_GLES_CallCounts.indicesDrawn - indices);
  // The second half is drawn only to complete the quad for the pixel check.
  DrawTexturedTriangles_AbsoluteUV(&game, screen.get(), img.get(), quad + 1, 1, true);
  GLES_FlushBuffer();
  std::vector<uint8_t> rgba = gl.ReadRGBA();
  int wrong = 0;
  // Rows 20 and 35, on the quad's own edges, are left out; only the interior is checked.
  for (int y = 21; y < 35; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t* p = &rgba[((size_t)y * kWidth + 10 + x) * 4];
      ::testing::AssertionResult ok = Near({p[0], p[1], p[2], 255}, Band(x));
      // Every wrong pixel is counted, but only the first five are reported.
      if (!ok && wrong++ < 5) ADD_FAILURE() << "column " << x << " row " << y << ": " << ok.message();
    }
  EXPECT_EQ(0, wrong);
}

TEST_F(TiledTriangles, ATriangleInsideOneTileIsDrawnOnce) {
  auto img = Banded();
  // Its u runs 2..22, all inside the first tile's columns 0..31.
  const QuellarVertex inside[1][3] = {{V(0, 0, 2, 2), V(20, 0, 22, 2), V(0, 10, 2, 12)}};
  GLES_FlushBuffer();
  u32 draws = g_GLES_CallCounts.drawCalls;
  DrawTexturedTriangles_AbsoluteUV(&game, screen.get(), img.get(), inside, 1, true);
  // Its three indices are still queued, not flushed, so the draw-call count below must be
  // unchanged.
  EXPECT_EQ(3u, g_GLES.NumIndexesUsed);
  EXPECT_EQ(draws, g_GLES_CallCounts.drawCalls);
}

TEST_F(TiledTriangles, TrianglesOffScreenAreSkippedIn2D) {
  auto img = Banded();
  // Each triangle lies wholly past one side: left, top, right, bottom; none touches column
  // 0..kWidth-1 or row 0..kHeight-1.
  const QuellarVertex off[4][3] = {{V(-30, 0, 0, 0), V(-1, 0, 8, 0), V(-30, 10, 0, 8)},
                                   {V(0, -30, 0, 0), V(10, -30, 8, 0), V(0, -1, 0, 8)},
                                   {V(kWidth, 0, 0, 0), V(kWidth + 9, 0, 8, 0), V(kWidth, 9, 0, 8)},
                                   {V(0, kHeight, 0, 0), V(9, kHeight, 8, 0), V(0, kHeight + 9, 0, 8)}};
  GLES_FlushBuffer();
  DrawTexturedTriangles_AbsoluteUV(&game, screen.get(), img.get(), off, 4, true);
  // Nothing reaches the index buffer, so all four were dropped before batching.
  EXPECT_EQ(0u, g_GLES.NumIndexesUsed);
}

} // namespace

namespace {

TEST_F(Triangles, RepeatWrapTilesASingleTileTexture) {
  auto bm = Halves(8, 8);
  // Sixteen source pixels over sixteen screen pixels: the second half reads beyond the texture.
  const int one = 65536;
  // Screen and texture coordinates are equal, covering 0..16 by 0..8 of an 8-wide texture, so u
  // runs to twice the width.
  const QuellarVertex strip[2][3] = {{{0, 0, 0, 0, 0, 255, 255, 255, 255},
                                      {16 * one, 0, 0, 16 * one, 0, 255, 255, 255, 255},
                                      {16 * one, 8 * one, 0, 16 * one, 8 * one, 255, 255, 255, 255}},
                                     {{0, 0, 0, 0, 0, 255, 255, 255, 255},
                                      {16 * one, 8 * one, 0, 16 * one, 8 * one, 255, 255, 255, 255},
                                      {0, 8 * one, 0, 0, 8 * one, 255, 255, 255, 255}}};
  Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
  for (Renderer_TextureMapMode mode : {RENDERER_TEXTURE_CLAMP, RENDERER_TEXTURE_REPEAT}) {
    SCOPED_TRACE(mode);
    screen->ClearBitmap(0, 0, 0);
    Renderer_SetTextureMapMode(mode, mode, bm.get());
    DrawTexturedTriangles_AbsoluteUV(&game, screen.get(), bm.get(), strip, 2, true);
    EXPECT_TRUE(Near(At(1, 4), Quantized(255, 0, 0)));
    // At x = 9 clamping holds the last column's blue, while repeating wraps to column 1, red.
    EXPECT_TRUE(
        Near(At(9, 4), mode == RENDERER_TEXTURE_REPEAT ? Quantized(255, 0, 0) : Quantized(0, 0, 255)));
  }
}

} // namespace

namespace {

// A triangle through the batcher with a colour per corner, corners in pixels.
void ShadedTriangle(const int (&xy)[6], const unsigned char (&rgba)[12]) {
  GLES_SelectTexture(0, GL_LINEAR);
  const int xyz[9] = {xy[0] * 256, xy[1] * 256, 0, xy[2] * 256, xy[3] * 256, 0, xy[4] * 256, xy[5] * 256, 0};
  const int uv[6] = {};
  GLES_RenderTRIANGLE_3D(xyz, uv, rgba);
}

} // namespace

// Shading is flat: a triangle whose corners differ takes one colour all over, its last corner's.
TEST_F(Triangles, ATriangleIsShadedFlatInItsLastCornersColour) {
  screen->ClearBitmap(0, 0, 0);
  Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
  // Four bytes per corner: red, green, then blue, each opaque.
  const unsigned char rgba[12] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  ShadedTriangle({4, 4, 90, 4, 4, 60}, rgba);
  // All four points lie inside; (60,8) sits below the long edge, which reaches y ≈ 23.5 there.
  for (auto p : {std::pair<int, int>{8, 8}, {60, 8}, {8, 40}, {30, 25}})
    EXPECT_TRUE(Near(At(p.first, p.second), Quantized(0, 0, 255))) << p.first << "," << p.second;
}

// The 3D projection shows the plane z = 0 as the 2D one shows the screen, on a screen of any
// height: a triangle in the middle of a 1024 x 768 screen lands there.
TEST(Triangles3D, ATriangleInTheMiddleOfATallScreenIsDrawnWhereTheFlatOneIs) {
  // A fixture of its own so the screen can be 1024 × 768.
  HeadlessGL gl;
  BitmapTestGame game;
  std::unique_ptr<CBitmapHW> screen(OpenGLScreen(gl, game, 1024, 768));
  if (!screen) SKIP_OR_FAIL_WITHOUT_GL(gl);
  for (bool threeD : {false, true}) {
    SCOPED_TRACE(threeD ? "3D" : "2D");
    if (threeD) GLES_Set3DRenderingMode(&game, screen.get());
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
    Triangle(400, 300, 640, 300, 400, 500);
    GLES_FlushBuffer();
    // (440,340) is inside; (700,340) lies past x = 640 and (440,560) past y = 500.
    const HeadlessGL::Pixel in = gl.At(440, 340), out = gl.At(700, 340), below = gl.At(440, 560);
    // Allowing down to 248 tolerates colour quantization.
    EXPECT_GE(in.r, 248);
    EXPECT_GE(in.g, 248);
    EXPECT_EQ(out.r, 0);
    EXPECT_EQ(below.r, 0);
  }
  // Teardown undoes this test's own setup: back to 2D, close the screen, then clear the GL state
  // cache.
  GLES_Set2DRenderingMode(&game, screen.get());
  CloseGLScreen(game);
  screen.reset();
  GLES_ResetStateCache();
}
