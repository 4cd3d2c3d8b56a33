// A frame as the batcher records it: a list of commands, each the full state its triangles are
// drawn with and a range of one vertex array, with the frame's context (what GL holds fixed while
// the frame draws). The batcher (gl_renderer.h) writes it; the back end (gl_backend.h) executes it,
// after the speed-ups' passes over it (frame_hold.h, occlusion.h, changed_area.h) when they may run.
// The vertex layout and the state a command carries are declared here, once.
#pragma once

#include <GLES/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quellar_types.h"

// A command is at most one of the batcher's batches.
enum {
  GLES_MAX_VERTICES = 1000,
  GLES_MAX_INDEXES = 1000,
};

// One vertex, in three arrays side by side: x, y, z as GL fixed point (pixels x 256 in the 2D
// projection), u, v in 16.16 (65536 = the whole texture), and r, g, b, a bytes.
enum : int {
  kVertexCoords = 3,
  kVertexTexCoords = 2,
  kVertexColourBytes = 4,
};

// The state a command's triangles are drawn with: everything of GL's that the batcher sets. Every
// field is four bytes wide, so that a state hashed as bytes carries no padding.
struct DrawState {
  u32 blend;       // blending on
  GLenum src, dst; // the blend factors (kept while blending is off)
  GLint envMode;   // the texture environment's mode
  GLfixed envColour[4];
  GLuint texture;     // bound, 0 with texturing off
  u32 textureVersion; // of that texture (TextureAlpha_Version): its texels and parameters
  bool operator==(const DrawState& o) const;
  bool operator!=(const DrawState& o) const { return !(*this == o); }
};
static_assert(sizeof(DrawState) == 10 * 4, "a draw state has no padding");

// A command: its state, its vertices [firstVertex, firstVertex + vertices) of the list's arrays and
// its triangles, indices [firstIndex, firstIndex + indices) of the list's index array, each counted
// from the command's first vertex.
struct DrawCommand {
  DrawState state;
  u32 firstVertex, vertices;
  u32 firstIndex, indices;
};

// A rectangle of window pixels (glScissor's: from the bottom left).
struct ScissorRect {
  GLint x, y;
  GLsizei w, h;
};

// Where the 2D drawing's coordinates (GL units) land in the window: wx = ax x + bx y + zx z + cx,
// and likewise wy; and their depth in clip space, dz = ad x + bd y + zd z + cd, which GL clips to
// -1..1.
struct WindowMap {
  double ax = 0, bx = 0, zx = 0, cx = 0, ay = 0, by = 0, zy = 0, cy = 0;
  double ad = 0, bd = 0, zd = 0, cd = 0;
  // Where a vertex of the list's (x, y, z in 1/65536 of a unit) lands.
  void Place(const GLfixed* v, double& wx, double& wy) const {
    const double x = v[0] / 65536.0, y = v[1] / 65536.0, z = v[2] / 65536.0;
    wx = ax * x + bx * y + zx * z + cx;
    wy = ay * x + by * y + zy * z + cy;
  }
  // Whether GL keeps the vertex within its depth range, so that no clipping in depth takes anything
  // of a triangle whose corners all are.
  bool InDepth(const GLfixed* v) const {
    const double d = ad * (v[0] / 65536.0) + bd * (v[1] / 65536.0) + zd * (v[2] / 65536.0) + cd;
    return d >= -1 && d <= 1;
  }
  // Window pixels to the draws' coordinates as the fill is counted (1/256 of a unit).
  void ToDrawn(double wx, double wy, double& x, double& y) const;
  bool operator==(const WindowMap& o) const;
};

// What else of GL's decides a frame's pixels: the back end knows it from the calls that set it
// (gl_backend.h) and takes it as a frame begins (whatever changes it has the frame's commands drawn
// first, gl_direct.h).
struct DrawContext {
  GLint viewport[4];
  GLfloat projection[16], modelview[16], texture[16];
  u32 cull, cullMode, frontFace, shadeModel;
  // Tests and effects on every fragment: scissor, alpha, depth, stencil, logic op, lighting, fog,
  // multisampling, dithering; the colour mask (a bit a channel).
  u32 scissor, alphaTest, depthTest, stencilTest, logicOp, lighting, fog, multisample, dither, colourMask;
  u32 redBits, greenBits, blueBits; // the colour buffer's depth

  uint64_t Hash() const;
  // The combined projection and model-view, column-major; false when it brings in perspective.
  bool Flat2D(GLfloat (&m)[16]) const;
  // Where the drawing lands in the window; false when the matrices bring in perspective or flatten
  // the plane to a line.
  bool Map(WindowMap& map) const;
  // Only the drawing decides a fragment: no test, logic op, lighting or multisampling, every
  // channel written, no texture matrix, a flat projection onto a viewport of at most 4096 pixels.
  bool Plain2D() const;
  bool Rgb565() const { return redBits == 5 && greenBits == 6 && blueBits == 5; }
};
static_assert(sizeof(DrawContext) == 4 * 4 + 3 * 16 * 4 + 17 * 4, "a context has no padding");

// A frame's commands, in the order they are drawn. Room is made once for a whole screen's: a list
// that would need more is executed as it stands and begun again.
class DrawList {
public:
  static const size_t kMostCommands = 8192, kMostVertices = 96 * 1024, kMostIndices = 144 * 1024;

  DrawList();
  // Appends a command of `vertices` vertices and `count` indices taken from the arrays given;
  // false when there is no room.
  bool Append(const DrawState& state, const GLfixed* coords, const GLfixed* texCoords, const GLubyte* colours,
              u32 vertices, const GLushort* indices, u32 count);
  void Clear();

  size_t Size() const { return m_Commands.size(); }
  const DrawCommand& operator[](size_t i) const { return m_Commands[i]; }
  // A command's state, which a pass may change where the pixels stay the same.
  DrawState& StateOf(size_t i) { return m_Commands[i].state; }
  const std::vector<DrawCommand>& Commands() const { return m_Commands; }
  // A command's arrays, from its first vertex (its indices count from there).
  const GLfixed* Coords(const DrawCommand& c) const {
    return &m_Coords[(size_t)c.firstVertex * kVertexCoords];
  }
  const GLfixed* TexCoords(const DrawCommand& c) const {
    return &m_TexCoords[(size_t)c.firstVertex * kVertexTexCoords];
  }
  const GLubyte* Colours(const DrawCommand& c) const {
    return &m_Colours[(size_t)c.firstVertex * kVertexColourBytes];
  }
  const GLushort* Indices(const DrawCommand& c) const { return &m_Indices[c.firstIndex]; }
  // The index array, which a pass may rewrite in place (a command's triangles kept, in their order).
  GLushort* IndexArray() { return m_Indices.data(); }
  const GLushort* IndexArray() const { return m_Indices.data(); }
  size_t IndexCount() const { return m_Indices.size(); }

  // A hash of a command as recorded: its state, its vertices and its triangles, mixed into `seed`.
  uint64_t HashCommand(uint64_t seed, size_t i) const;

private:
  std::vector<DrawCommand> m_Commands;
  std::vector<GLfixed> m_Coords, m_TexCoords;
  std::vector<GLubyte> m_Colours;
  std::vector<GLushort> m_Indices;
};

// Hashing the bytes of what decides pixels (the passes compare frames by it).
inline uint64_t MixWord(uint64_t h, uint64_t w) {
  h ^= w;
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 31);
}
uint64_t MixBytes(uint64_t h, const void* data, size_t n);
