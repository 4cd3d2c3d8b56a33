// What the drawing learns of a texture's alpha at upload: which rectangles of texels are all
// opaque and which all clear, asked at the edges of its cells and of the texture, for both layouts
// whose alpha is read, with rows padded to the unpack alignment; and when nothing may be known.
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "texture_alpha.h"

namespace {

// A w x h upload of the given alphas, as RGBA bytes or 4-4-4-4 shorts (alpha 255 -> 15, 0 -> 0,
// anything else -> 7), each row padded to `align` bytes.
std::vector<uint8_t> Texels(int w, int h, bool shorts, int align, const std::function<int(int, int)>& alpha) {
  const int bytes = shorts ? 2 : 4;
  const size_t row = ((size_t)w * bytes + align - 1) / align * align;
  std::vector<uint8_t> out(row * h, 0xAB); // the padding holds junk
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* t = &out[y * row + (size_t)x * bytes];
      const int a = alpha(x, y);
      if (shorts) {
        const uint16_t v = (uint16_t)(0x8880 | (a == 255 ? 15 : a == 0 ? 0 : 7));
        t[0] = (uint8_t)v;
        t[1] = (uint8_t)(v >> 8);
      } else {
        t[0] = t[1] = t[2] = 200;
        t[3] = (uint8_t)a;
      }
    }
  return out;
}

struct Layout {
  bool shorts;
  int align;
};

class TextureAlphaCells : public ::testing::TestWithParam<Layout> {};

// 101 x 45 texels (cells of 8 divide neither): opaque in 5..69 by 3..30 but for texel (40, 20),
// which is half see-through; clear from column 72 on and in the last row. Whether a rectangle is all
// opaque is known to the texel; whether it is all clear, to the cells it touches; neither is ever
// answered yes wrongly.
TEST_P(TextureAlphaCells, RectanglesAreOpaqueToTheTexelAndNeverWronglyClear) {
  const Layout l = GetParam();
  const int w = 101, h = 45; // 4-4-4-4 rows of 202 bytes: padded at 4 and 8
  auto alpha = [](int x, int y) {
    if (x == 40 && y == 20) return 128;
    if (x >= 72 || y == 44) return 0;
    return x >= 5 && x <= 69 && y >= 3 && y <= 30 ? 255 : 128;
  };
  const auto data = Texels(w, h, l.shorts, l.align, alpha);
  TextureAlpha t;
  t.Learn(0, GL_RGBA, l.shorts ? GL_UNSIGNED_SHORT_4_4_4_4 : GL_UNSIGNED_BYTE, w, h, data.data(), l.align);
  ASSERT_FALSE(t.unknown);
  EXPECT_EQ(t.width, w);
  EXPECT_EQ(t.height, h);
  struct Ask {
    int x0, y0, x1, y1;
    bool allOpaque, allClear;
  };
  const Ask asks[] = {
      {5, 3, 39, 30, true, false},   // up to the see-through texel's column
      {41, 3, 69, 30, true, false},  // from just past it
      {5, 3, 69, 19, true, false},   // the rows above it
      {5, 3, 69, 30, false, false},  // with it
      {4, 3, 39, 30, false, false},  // one column too far left
      {5, 2, 39, 30, false, false},  // one row too high
      {41, 3, 70, 30, false, false}, // one column too far right
      {5, 21, 39, 31, false, false}, // one row too low
      {6, 4, 6, 4, true, false},     // one texel
      {72, 0, 99, 44, false, true},  // the clear columns to the texture's edge, in whole cells
      {71, 0, 99, 44, false, false}, // with the column before
      {73, 5, 98, 43, false, true},  // within clear cells
  };
  for (const Ask& a : asks) {
    SCOPED_TRACE(::testing::Message() << a.x0 << "," << a.y0 << " .. " << a.x1 << "," << a.y1);
    EXPECT_EQ(t.AllOpaque(a.x0, a.y0, a.x1, a.y1), a.allOpaque);
    EXPECT_EQ(t.AllClear(a.x0, a.y0, a.x1, a.y1), a.allClear);
  }
  // Every rectangle of a sweep, against the texels themselves.
  for (int x0 = 0; x0 < w; x0 += 3)
    for (int y0 = 0; y0 < h; y0 += 2)
      for (int x1 = x0; x1 < w; x1 += 7)
        for (int y1 = y0; y1 < h; y1 += 5) {
          bool opaque = true, clear = true;
          for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
              opaque = opaque && alpha(x, y) == 255;
              clear = clear && alpha(x, y) == 0;
            }
          ASSERT_EQ(t.AllOpaque(x0, y0, x1, y1), opaque) << x0 << "," << y0 << " .. " << x1 << "," << y1;
          if (!clear) {
            ASSERT_FALSE(t.AllClear(x0, y0, x1, y1)) << x0 << "," << y0 << " .. " << x1 << "," << y1;
          }
        }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TextureAlphaCells,
                         ::testing::Values(Layout{false, 4}, Layout{true, 4}, Layout{true, 2},
                                           Layout{true, 8}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return std::string(info.param.shorts ? "rgba4444" : "rgba8888") + "_align" +
                                  std::to_string(info.param.align);
                         });

TEST(TextureAlpha, NothingIsKnownWhereTheTexelsCannotBeRead) {
  const auto data = Texels(16, 16, false, 4, [](int, int) { return 255; });
  TextureAlpha t;
  t.Learn(0, GL_RGBA, GL_UNSIGNED_BYTE, 16, 16, data.data(), 4);
  EXPECT_TRUE(t.AllOpaque(0, 0, 15, 15));
  // Contents undefined.
  t.Learn(0, GL_RGBA, GL_UNSIGNED_BYTE, 16, 16, nullptr, 4);
  EXPECT_TRUE(t.unknown);
  EXPECT_FALSE(t.AllOpaque(0, 0, 15, 15));
  EXPECT_FALSE(t.AllClear(0, 0, 15, 15));
  // A layout whose alpha is not read here.
  t.Learn(0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, 16, data.data(), 4);
  EXPECT_TRUE(t.unknown);
  // A mipmap level: minified draws may read it, so level 0 alone no longer says what shows, even
  // when level 0 comes again.
  t.Learn(0, GL_RGBA, GL_UNSIGNED_BYTE, 16, 16, data.data(), 4);
  t.Learn(1, GL_RGBA, GL_UNSIGNED_BYTE, 8, 8, data.data(), 4);
  EXPECT_TRUE(t.unknown);
  t.Learn(0, GL_RGBA, GL_UNSIGNED_BYTE, 16, 16, data.data(), 4);
  EXPECT_TRUE(t.unknown);
  // Without alpha every texel is opaque.
  TextureAlpha rgb;
  rgb.Learn(0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, 16, data.data(), 4);
  EXPECT_FALSE(rgb.unknown);
  EXPECT_TRUE(rgb.AllOpaque(0, 0, 15, 15));
  EXPECT_FALSE(rgb.AnyClear(0, 0, 15, 15));
}

} // namespace
