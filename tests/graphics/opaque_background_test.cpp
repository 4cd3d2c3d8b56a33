// The pass that draws opaque pictures unblended: which commands it turns blending off in. Only a
// command whose fragments all come out at alpha exactly 1 over a blend that then gives the source
// may go: an RGB texture, modulated, every vertex at alpha 255, a source factor of the source alpha
// or one over one minus the source alpha. Anything else keeps its blending.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <vector>

#include "draw_list.h"
#include "opaque_background.h"
#include "texture_alpha.h"

namespace {

const GLuint kRgb = 7, kRgba = 8, kUnknown = 9;

struct Case {
  const char* name;
  GLuint texture;
  GLenum src, dst;
  GLint env;
  int lowestAlpha; // of the quad's second vertex; the others 255
  bool unblended;
};

class OpaqueBackgroundPass : public ::testing::TestWithParam<Case> {
protected:
  static void SetUpTestSuite() {
    TextureAlpha_Reset();
    const std::vector<uint8_t> rgb(4 * 4 * 2, 0x5A), rgba(4 * 4 * 4, 0xFF);
    TextureAlpha_Made(kRgb);
    TextureAlpha_Uploaded(kRgb, 4, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 4, 4, rgb.data());
    TextureAlpha_Made(kRgba);
    TextureAlpha_Uploaded(kRgba, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, 4, 4, rgba.data());
    TextureAlpha_Made(kUnknown);
  }
  static void TearDownTestSuite() { TextureAlpha_Reset(); }
};

TEST_P(OpaqueBackgroundPass, TurnsBlendingOffOnlyWhereThePixelsStayTheSame) {
  const Case& c = GetParam();
  DrawState state = {1, c.src, c.dst, c.env, {0, 0, 0, 0}, c.texture, TextureAlpha_Version(c.texture)};
  const GLfixed coords[12] = {}, texCoords[8] = {};
  GLubyte colours[16];
  for (int i = 0; i < 16; ++i)
    colours[i] = 255;
  colours[7] = (GLubyte)c.lowestAlpha;
  const GLushort indices[6] = {0, 1, 2, 0, 2, 3};
  DrawList list;
  ASSERT_TRUE(list.Append(state, coords, texCoords, colours, 4, indices, 6));
  ASSERT_TRUE(list.Append(state, coords, texCoords, colours, 4, indices, 6));
  list.StateOf(1).blend = 0; // already unblended: stays so
  OpaqueBackground().Run(list);
  EXPECT_EQ(list[0].state.blend, c.unblended ? 0u : 1u);
  EXPECT_EQ(list[1].state.blend, 0u);
  // Only blending changes: the factors, the texture and its version stay as recorded.
  EXPECT_EQ(list[0].state.src, c.src);
  EXPECT_EQ(list[0].state.dst, c.dst);
  EXPECT_EQ(list[0].state.texture, c.texture);
  EXPECT_EQ(list[0].state.textureVersion, state.textureVersion);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OpaqueBackgroundPass,
    ::testing::Values(Case{"rgb_over", kRgb, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, 255, true},
                      Case{"rgb_premultiplied", kRgb, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, 255, true},
                      Case{"rgb_faded", kRgb, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, 254, false},
                      Case{"rgb_added", kRgb, GL_SRC_ALPHA, GL_ONE, GL_MODULATE, 255, false},
                      Case{"rgb_tinted", kRgb, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_BLEND, 255, false},
                      Case{"rgba_over", kRgba, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, 255, false},
                      Case{"nothing_known", kUnknown, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, 255,
                           false},
                      Case{"untextured", 0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, 255, false}),
    [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

} // namespace
