// The recorded frame: its commands, its context and the hashes that compare them.
#include "draw_list.h"

#include <cstring>

// A state is ten four-byte fields with no padding, so comparing its bytes compares every field,
// bit for bit.
bool DrawState::operator==(const DrawState& o) const { return memcmp(this, &o, sizeof o) == 0; }

// Mixes whole eight-byte words, read with memcpy so no alignment is needed; a tail of one to seven
// bytes is zero-filled and tagged with its length in the top byte, so a tail of one byte 01 and a
// tail of two bytes 01 00 hash differently.
uint64_t MixBytes(uint64_t h, const void* data, size_t n) {
  const unsigned char* p = (const unsigned char*)data;
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t w;
    memcpy(&w, p, 8);
    h = MixWord(h, w);
  }
  if (n) {
    uint64_t w = 0;
    memcpy(&w, p, n);
    h = MixWord(h, w ^ (uint64_t)n << 56);
  }
  return h;
}

// Inverts only the x, y part of the map, taking z as 0, by Cramer's rule; Map refuses a zero
// determinant. With ax = by = 1 and the rest 0, window x 10 gives 2560.
void WindowMap::ToDrawn(double wx, double wy, double& x, double& y) const {
  // The draws' coordinates are 1/65536 of a GL unit; what is counted is 1/256 of one.
  const double det = ax * by - bx * ay, dx = wx - cx, dy = wy - cy;
  x = (dx * by - dy * bx) / det * 256;
  y = (dy * ax - dx * ay) / det * 256;
}

bool WindowMap::operator==(const WindowMap& o) const {
  return ax == o.ax && bx == o.bx && zx == o.zx && cx == o.cx && ay == o.ay && by == o.by && zy == o.zy &&
         cy == o.cy && ad == o.ad && bd == o.bd && zd == o.zd && cd == o.cd;
}

// Hashes the context's raw bytes; its static_assert leaves no padding, so equal contexts hash
// equally.
uint64_t DrawContext::Hash() const { return MixBytes(0x5D1C0FFEEull, this, sizeof *this); }

// Column-major product of projection and model-view; a bottom row of 0 0 0 1 keeps w at 1, so
// nothing is divided by depth.
bool DrawContext::Flat2D(GLfloat (&m)[16]) const {
  for (int col = 0; col < 4; ++col)
    for (int r = 0; r < 4; ++r) {
      GLfloat sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += projection[k * 4 + r] * modelview[col * 4 + k];
      m[col * 4 + r] = sum;
    }
  return m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1;
}

// The viewport transform folded into the matrix: with width 640, m[0] = 2/640 and m[12] = -1, ax
// is 1 and cx is the viewport's x, so a unit lands on a pixel.
bool DrawContext::Map(WindowMap& map) const {
  GLfloat m[16];
  if (!Flat2D(m) || viewport[2] <= 0 || viewport[3] <= 0) return false;
  const double hw = viewport[2] / 2.0, hh = viewport[3] / 2.0;
  map.ax = hw * m[0];
  map.bx = hw * m[4];
  map.zx = hw * m[8];
  map.cx = viewport[0] + hw * (1 + m[12]);
  map.ay = hh * m[1];
  map.by = hh * m[5];
  map.zy = hh * m[9];
  map.cy = viewport[1] + hh * (1 + m[13]);
  map.ad = m[2];
  map.bd = m[6];
  map.zd = m[10];
  map.cd = m[14];
  return map.ax * map.by - map.bx * map.ay != 0;
}

bool DrawContext::Plain2D() const {
  if (scissor || alphaTest || depthTest || stencilTest || logicOp || lighting || multisample ||
      colourMask != 15)
    return false;
  // Indices 0, 5, 10 and 15 are the diagonal, so only the identity texture matrix passes.
  for (int i = 0; i < 16; ++i)
    if (texture[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
  if (viewport[2] <= 0 || viewport[3] <= 0 || viewport[2] > 4096 || viewport[3] > 4096) return false;
  WindowMap map;
  return Map(map);
}

// Reserving the limits once means an append that passes the checks never reallocates.
DrawList::DrawList() {
  m_Commands.reserve(kMostCommands);
  m_Coords.reserve(kMostVertices * kVertexCoords);
  m_TexCoords.reserve(kMostVertices * kVertexTexCoords);
  m_Colours.reserve(kMostVertices * kVertexColourBytes);
  m_Indices.reserve(kMostIndices);
}

// Checks come before any push, so a refused command leaves the list as it was.
bool DrawList::Append(const DrawState& state, const GLfixed* coords, const GLfixed* texCoords,
                      const GLubyte* colours, u32 vertices, const GLushort* indices, u32 count) {
  const size_t v0 = m_Coords.size() / kVertexCoords;
  if (m_Commands.size() >= kMostCommands || v0 + vertices > kMostVertices ||
      m_Indices.size() + count > kMostIndices)
    return false;
  m_Commands.push_back(DrawCommand{state, (u32)v0, vertices, (u32)m_Indices.size(), count});
  m_Coords.insert(m_Coords.end(), coords, coords + (size_t)vertices * kVertexCoords);
  m_TexCoords.insert(m_TexCoords.end(), texCoords, texCoords + (size_t)vertices * kVertexTexCoords);
  m_Colours.insert(m_Colours.end(), colours, colours + (size_t)vertices * kVertexColourBytes);
  m_Indices.insert(m_Indices.end(), indices, indices + count);
  return true;
}

void DrawList::Clear() {
  m_Commands.clear();
  m_Coords.clear();
  m_TexCoords.clear();
  m_Colours.clear();
  m_Indices.clear();
}

uint64_t DrawList::HashCommand(uint64_t seed, size_t i) const {
  const DrawCommand& c = m_Commands[i];
  uint64_t h = MixBytes(seed, &c.state, sizeof c.state);
  // Vertex and index counts share one word, so the same bytes split another way between arrays
  // hash differently.
  h = MixWord(h, (uint64_t)c.vertices << 32 | c.indices);
  h = MixBytes(h, Coords(c), sizeof(GLfixed) * c.vertices * kVertexCoords);
  h = MixBytes(h, TexCoords(c), sizeof(GLfixed) * c.vertices * kVertexTexCoords);
  h = MixBytes(h, Colours(c), (size_t)c.vertices * kVertexColourBytes);
  return MixBytes(h, Indices(c), sizeof(GLushort) * c.indices);
}
