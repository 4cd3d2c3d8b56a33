// The held frame and the copy of its first layers (frame_hold.h says how the copy stays exact).
#include "frame_hold.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gl_calls.h"
#include "gl_renderer.h"
#include "plain_draw.h"

bool g_frameHolding = false;
FrameHoldCounts g_FrameHoldCounts = {};

namespace {

enum class Op : u8 { Draw, Blending, BlendFunc, EnvMode, EnvColour, Bind, Texturing };

struct HeldOp {
  Op op;
  bool blend; // a draw's blending
  u32 a, b;   // a draw's first vertex and first index in the store; a call's values (a colour's place)
  u32 count;  // a draw's indices
  u32 vertices;
  uint64_t hash; // of the frame so far, this call included
};

// Room for a whole screen's calls, made once: a frame that needs more goes to GL as it comes.
const size_t kMostOps = 8192, kMostVertices = 96 * 1024, kMostIndexes = 144 * 1024;

struct Held {
  std::vector<HeldOp> ops;
  std::vector<GLfixed> coords, texCoords, envColours;
  std::vector<GLubyte> colours;
  std::vector<GLushort> indexes;
  void Reserve() {
    ops.reserve(kMostOps);
    coords.reserve(kMostVertices * 3);
    texCoords.reserve(kMostVertices * 2);
    colours.reserve(kMostVertices * 4);
    envColours.reserve(kMostOps * 4);
    indexes.reserve(kMostIndexes);
  }
  void Clear() {
    ops.clear();
    coords.clear();
    texCoords.clear();
    envColours.clear();
    colours.clear();
    indexes.clear();
  }
};

Held s_held;
std::vector<uint64_t> s_last; // the hash after each call of the frame before
bool s_lastValid = false;
bool s_ending = false;
uint64_t s_hash = 0;
bool s_blendOn = false;    // as the held calls leave it
GLuint s_startTexture = 0; // bound when the frame began (0: texturing off)
GLuint s_sentTexture = 0;  // bound as the calls sent so far leave it
u32 s_epoch = 0;           // frames that drove GL themselves: what they changed is not hashed

// The copy: the colour buffer as the calls up to `index` left it.
struct Copy {
  GLuint name = 0;
  int texW = 0, texH = 0;
  GLenum type = 0;
  GLint view[4] = {0, 0, 0, 0};
  bool made = false;
  size_t index = 0;
  uint64_t hash = 0;
};
Copy s_copy;
// The first draw of a run of calls, checked once for whether it covers the viewport unblended.
uint64_t s_coverHash = 0;
bool s_coverKnown = false, s_covers = false;

inline uint64_t MixWord(uint64_t h, uint64_t w) {
  h ^= w;
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 31);
}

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

void Keep(HeldOp op) {
  s_hash = MixWord(s_hash, (uint64_t)op.op | (uint64_t)op.count << 8 | (uint64_t)op.vertices << 32);
  if (op.op != Op::Draw) s_hash = MixWord(s_hash, (uint64_t)op.a << 32 | op.b);
  op.hash = s_hash;
  s_held.ops.push_back(op);
}

// One held call sent to GL (counted there), a draw through the batcher's arrays.
void SendOp(const HeldOp& o, bool draws) {
  switch (o.op) {
  case Op::Draw:
    if (!draws) return;
    memcpy(g_GLES_Coords, &s_held.coords[(size_t)o.a * 3], sizeof(GLfixed) * o.vertices * 3);
    memcpy(g_GLES_TexCoords, &s_held.texCoords[(size_t)o.a * 2], sizeof(GLfixed) * o.vertices * 2);
    memcpy(g_GLES_Colors, &s_held.colours[(size_t)o.a * 4], (size_t)o.vertices * 4);
    memcpy(g_GLES_Indexes, &s_held.indexes[o.b], sizeof(GLushort) * o.count);
    GLES_CountBatchFill(g_GLES_Coords, g_GLES_Indexes, o.count, o.blend);
    GLC_DrawElements(GL_TRIANGLES, (GLsizei)o.count, GL_UNSIGNED_SHORT, g_GLES_Indexes);
    return;
  case Op::Blending:
    GLC_SetBlending(o.a != 0);
    return;
  case Op::BlendFunc:
    GLC_BlendFunc(o.a, o.b);
    return;
  case Op::EnvMode:
    GLC_TexEnvMode((GLint)o.a);
    return;
  case Op::EnvColour:
    GLC_TexEnvColor(&s_held.envColours[o.a]);
    return;
  case Op::Bind:
    GLC_BindTexture(o.a);
    s_sentTexture = o.a;
    return;
  case Op::Texturing:
    GLC_SetTexturing(o.a != 0);
    return;
  }
}

void SendOps(size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    SendOp(s_held.ops[i], true);
}

// The state the calls up to `to` leave GL in, each kind of call sent once: the last of its kind.
void SendStateOf(size_t to) {
  int last[7];
  for (int& k : last)
    k = -1;
  for (size_t i = 0; i < to; ++i)
    last[(int)s_held.ops[i].op] = (int)i;
  // Texturing before the binding, as the batcher sends them; the draws themselves are left out.
  for (Op op : {Op::Blending, Op::BlendFunc, Op::EnvMode, Op::EnvColour, Op::Texturing, Op::Bind})
    if (last[(int)op] >= 0) SendOp(s_held.ops[(size_t)last[(int)op]], false);
}

// The combined projection and model-view, column-major; false when it brings in perspective.
bool Flat2DMatrix(GLfloat (&m)[16]) {
  GLfloat p[16], v[16];
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  glGetFloatv(GL_MODELVIEW_MATRIX, v);
  for (int col = 0; col < 4; ++col)
    for (int r = 0; r < 4; ++r) {
      GLfloat sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += p[k * 4 + r] * v[col * 4 + k];
      m[col * 4 + r] = sum;
    }
  return m[3] == 0 && m[7] == 0 && m[11] == 0 && m[15] == 1;
}

// A convex polygon of up to four corners in window pixels, counter-clockwise (y up).
struct Piece {
  double x[4], y[4];
  int n;
};
// Room for a whole batch of them, made with the held frame's.
std::vector<Piece> s_pieces;
std::vector<std::pair<double, double>> s_spans;

// Whether every pixel centre of the viewport lies inside one of the draw's triangles as GL keeps
// them (culled ones left out), by more than the rasteriser's snapping could move an edge. The two
// triangles of a quad, which share a side, are taken as the quad: a centre on that side is drawn by
// one of them.
bool CoversViewport(const HeldOp& o) {
  if (o.blend) return false;
  GLfloat m[16];
  if (!Flat2DMatrix(m)) return false;
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  if (v[2] <= 0 || v[3] <= 0) return false;
  GLint cullMode = GL_BACK, frontFace = GL_CCW;
  const bool cull = glIsEnabled(GL_CULL_FACE);
  glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
  glGetIntegerv(GL_FRONT_FACE, &frontFace);
  std::vector<Piece>& pieces = s_pieces;
  pieces.clear();
  struct Corner {
    double x, y;
    bool operator==(const Corner& c) const { return x == c.x && y == c.y; }
  };
  auto corner = [&](u32 index) {
    const GLfixed* c = &s_held.coords[((size_t)o.a + index) * 3];
    const double x = c[0] / 65536.0, y = c[1] / 65536.0, z = c[2] / 65536.0;
    const double nx = m[0] * x + m[4] * y + m[8] * z + m[12], ny = m[1] * x + m[5] * y + m[9] * z + m[13];
    return Corner{v[0] + (nx + 1) * v[2] / 2, v[1] + (ny + 1) * v[3] / 2};
  };
  auto area = [](const Corner* c) {
    return (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
  };
  Corner pending[3] = {};
  bool hasPending = false;
  for (u32 i = 0; i + 2 < o.count; i += 3) {
    Corner t[3] = {corner(s_held.indexes[o.b + i]), corner(s_held.indexes[o.b + i + 1]),
                   corner(s_held.indexes[o.b + i + 2])};
    const double a = area(t);
    if (a == 0) continue;
    const bool front = (a > 0) == (frontFace == GL_CCW);
    if (cull && (cullMode == GL_FRONT_AND_BACK || (cullMode == GL_FRONT) == front)) continue;
    if (a < 0) std::swap(t[1], t[2]);
    // The batcher's quads come as two triangles in a row that share a side: taken as one piece.
    if (hasPending) {
      bool joined = false;
      for (int k = 0; k < 3 && !joined; ++k)
        for (int j = 0; j < 3 && !joined; ++j)
          if (t[j] == pending[(k + 1) % 3] && t[(j + 1) % 3] == pending[k]) {
            const Corner& far = t[(j + 2) % 3];
            const Corner& p0 = pending[k];
            const Corner& p1 = pending[(k + 1) % 3];
            const Corner& p2 = pending[(k + 2) % 3];
            pieces.push_back({{p0.x, far.x, p1.x, p2.x}, {p0.y, far.y, p1.y, p2.y}, 4});
            joined = true;
          }
      if (joined) {
        hasPending = false;
        continue;
      }
      pieces.push_back(
          {{pending[0].x, pending[1].x, pending[2].x, 0}, {pending[0].y, pending[1].y, pending[2].y, 0}, 3});
    }
    memcpy(pending, t, sizeof t);
    hasPending = true;
  }
  if (hasPending)
    pieces.push_back(
        {{pending[0].x, pending[1].x, pending[2].x, 0}, {pending[0].y, pending[1].y, pending[2].y, 0}, 3});
  // A quad drawn as two triangles is convex only when its fourth corner keeps every turn one way.
  for (Piece& p : pieces) {
    if (p.n != 4) continue;
    for (int k = 0; k < 4; ++k) {
      const int j = (k + 1) % 4, l = (k + 2) % 4;
      const double turn = (p.x[j] - p.x[k]) * (p.y[l] - p.y[k]) - (p.y[j] - p.y[k]) * (p.x[l] - p.x[k]);
      if (!(turn > 0)) return false;
    }
  }
  // Along each row of centres, the open spans inside each piece by the margin, then whether they
  // leave no centre out.
  const double kMargin = 1.0 / 64;
  std::vector<std::pair<double, double>>& spans = s_spans;
  for (int row = 0; row < v[3]; ++row) {
    const double cy = v[1] + row + 0.5;
    spans.clear();
    for (const Piece& p : pieces) {
      double lo = -1e300, hi = 1e300;
      for (int k = 0; k < p.n; ++k) {
        const int j = (k + 1) % p.n;
        // Inside: the centre lies left of the side k -> j by more than the margin.
        const double dx = p.x[j] - p.x[k], dy = p.y[j] - p.y[k], len = std::sqrt(dx * dx + dy * dy);
        // dx * (cy - yk) - dy * (cx - xk) > margin * len, linear in cx.
        const double A = -dy, B = dx * (cy - p.y[k]) + dy * p.x[k] - kMargin * len;
        if (A == 0) {
          if (!(B > 0)) lo = 1e300;
        } else if (A > 0) {
          lo = std::max(lo, -B / A);
        } else {
          hi = std::min(hi, -B / A);
        }
      }
      if (lo < hi) spans.push_back({lo, hi});
    }
    std::sort(spans.begin(), spans.end());
    double centre = v[0] + 0.5;
    const double last = v[0] + v[2] - 0.5;
    for (const auto& s : spans) {
      if (centre > last) break;
      if (!(s.first < centre)) return false;
      if (s.second > centre) centre = std::max(centre, std::ceil(s.second - 0.5) + 0.5);
    }
    if (centre <= last) return false;
  }
  return true;
}

// Whether a copy taken after the calls up to `to` holds pixels that owe nothing to the screen before
// them: the first draw covers the viewport unblended.
bool Independent(size_t to) {
  size_t first = to + 1;
  for (size_t i = 0; i <= to; ++i)
    if (s_held.ops[i].op == Op::Draw) {
      first = i;
      break;
    }
  if (first > to) return false;
  const HeldOp& o = s_held.ops[first];
  if (!s_coverKnown || s_coverHash != o.hash) {
    s_coverHash = o.hash;
    s_coverKnown = true;
    s_covers = CoversViewport(o);
  }
  return s_covers;
}

int PowerOfTwoAtLeast(int v) {
  int p = 1;
  while (p < v && p < (1 << 14))
    p <<= 1;
  return p;
}

bool CopyFits() {
  if (!s_copy.made || !s_copy.name) return false;
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  return memcmp(v, s_copy.view, sizeof v) == 0;
}

// The colour buffer's own depth: 5-6-5 or 8 bits a channel.
GLenum ColourType() {
  GLint r = 0, g = 0, b = 0;
  glGetIntegerv(GL_RED_BITS, &r);
  glGetIntegerv(GL_GREEN_BITS, &g);
  glGetIntegerv(GL_BLUE_BITS, &b);
  return r == 5 && g == 6 && b == 5 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE;
}

// Copies the viewport as the calls up to `index` left it.
void MakeCopy(size_t index) {
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  const GLenum type = ColourType();
  const int w = PowerOfTwoAtLeast(v[2]), h = PowerOfTwoAtLeast(v[3]);
  if (!s_copy.name || s_copy.texW < w || s_copy.texH < h || s_copy.type != type) {
    if (s_copy.name) glDeleteTextures(1, &s_copy.name);
    s_copy = Copy{};
    glGenTextures(1, &s_copy.name);
    if (!s_copy.name) return;
    glBindTexture(GL_TEXTURE_2D, s_copy.name);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, type, nullptr);
    s_copy.texW = w;
    s_copy.texH = h;
    s_copy.type = type;
  } else {
    glBindTexture(GL_TEXTURE_2D, s_copy.name);
  }
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, v[0], v[1], v[2], v[3]);
  glBindTexture(GL_TEXTURE_2D, s_sentTexture);
  s_copy.made = glGetError() == GL_NO_ERROR;
  memcpy(s_copy.view, v, sizeof v);
  s_copy.index = index;
  s_copy.hash = s_held.ops[index].hash;
  ++g_FrameHoldCounts.copiesMade;
}

// Draws the copy over the viewport, pixel for pixel, then puts GL back as the frame began; the
// calls it stands for send their state after it.
void DrawCopy() {
  const GLint* v = s_copy.view;
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  GLC_BindTexture(s_copy.name);
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrthof(0, (GLfloat)v[2], 0, (GLfloat)v[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisableClientState(GL_COLOR_ARRAY);
  const GLfloat W = (GLfloat)v[2], H = (GLfloat)v[3];
  const GLfloat u = W / (GLfloat)s_copy.texW, t = H / (GLfloat)s_copy.texH;
  // Clockwise with y up, as the 2D projection's kept triangles land.
  const GLfloat xy[8] = {0, 0, 0, H, W, H, W, 0}, uv[8] = {0, 0, 0, t, u, t, u, 0};
  glVertexPointer(2, GL_FLOAT, 0, xy);
  glTexCoordPointer(2, GL_FLOAT, 0, uv);
  ++g_GLES_CallCounts.drawCalls;
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  GLES_CountScreenFill(1.0, false);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  GLES_SetupXY_UV_Pointers();
  if (s_startTexture) {
    GLC_BindTexture(s_startTexture);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  s_sentTexture = s_startTexture;
  ++g_FrameHoldCounts.copiesDrawn;
}

void EndFrame() {
  const size_t n = s_held.ops.size();
  size_t from = 0;
  bool used = false;
  if (s_copy.made && s_copy.index < n && s_held.ops[s_copy.index].hash == s_copy.hash && CopyFits()) {
    DrawCopy();
    SendStateOf(s_copy.index + 1);
    from = s_copy.index + 1;
    used = true;
  }
  // The calls this frame starts with as the one before did: copied once they hold two draws or more.
  size_t common = 0;
  if (s_lastValid)
    while (common < n && common < s_last.size() && s_held.ops[common].hash == s_last[common])
      ++common;
  size_t at = 0;
  int draws = 0;
  for (size_t i = 0; i < common; ++i)
    if (s_held.ops[i].op == Op::Draw) {
      ++draws;
      at = i;
    }
  if (draws >= 2 && (!used || at > s_copy.index) && Independent(at)) {
    SendOps(from, at + 1);
    MakeCopy(at);
    from = at + 1;
  }
  SendOps(from, n);
  s_last.clear();
  for (const HeldOp& o : s_held.ops)
    s_last.push_back(o.hash);
  s_lastValid = true;
}

void SendCall(HeldCall call, u32 a, u32 b, const GLfixed* colour) {
  switch (call) {
  case HeldCall::Blending:
    GLC_SetBlending(a != 0);
    break;
  case HeldCall::BlendFunc:
    GLC_BlendFunc(a, b);
    break;
  case HeldCall::EnvMode:
    GLC_TexEnvMode((GLint)a);
    break;
  case HeldCall::EnvColour:
    GLC_TexEnvColor(colour);
    break;
  case HeldCall::Bind:
    GLC_BindTexture(a);
    break;
  case HeldCall::Texturing:
    GLC_SetTexturing(a != 0);
    break;
  }
}

} // namespace

void FrameHold_Begin(bool allowed) {
  if (g_frameHolding) FrameHold_Release();
  s_ending = false;
  if (!SpeedUpOn(SpeedUp::FrameHold) || !allowed || !g_bRenderingMode2D) {
    s_lastValid = false;
    return;
  }
  if (s_held.ops.capacity() < kMostOps) {
    s_held.Reserve();
    s_last.reserve(kMostOps);
    s_pieces.reserve(GLES_MAX_INDEXES / 3);
    s_spans.reserve(GLES_MAX_INDEXES / 3);
  }
  s_held.Clear();
  // The calls are sent as from nothing: their hash holds every state they draw with.
  GLES_ForgetSentState();
  const GLES_CallCounts& c = g_GLES_CallCounts;
  uint64_t h = MixWord(0x5D1C0FFEEull, (uint64_t)c.textureUploads << 32 | c.texturesCreated);
  h = MixWord(h, (uint64_t)c.texturesDeleted << 32 | s_epoch);
  h = MixWord(h, g_Current_texName);
  GLfloat p[16], v[16];
  GLint view[4];
  glGetFloatv(GL_PROJECTION_MATRIX, p);
  glGetFloatv(GL_MODELVIEW_MATRIX, v);
  glGetIntegerv(GL_VIEWPORT, view);
  h = MixBytes(h, p, sizeof p);
  h = MixBytes(h, v, sizeof v);
  s_hash = MixBytes(h, view, sizeof view);
  s_startTexture = s_sentTexture = g_Current_texName;
  s_blendOn = g_GLES_BlendModeEnabled != 0;
  g_frameHolding = true;
}

void FrameHold_EndOfFrame() {
  if (g_frameHolding) s_ending = true;
}

void FrameHold_Release() {
  if (!g_frameHolding) return;
  g_frameHolding = false;
  if (s_ending) {
    s_ending = false;
    EndFrame();
    return;
  }
  // Driven in the middle of a frame: sent as held, and whatever GL was made to do is not hashed.
  SendOps(0, s_held.ops.size());
  s_lastValid = false;
  ++s_epoch;
}

void FrameHold_Reset() {
  g_frameHolding = false;
  s_ending = false;
  s_held.Clear();
  s_lastValid = false;
  s_copy = Copy{}; // its texture went with the context
  s_coverKnown = false;
}

void FrameHold_Draw(GLsizei count, const GLushort* indices) {
  const u32 nv = g_GLES_NumVertexUsed;
  Held& d = s_held;
  if (d.ops.size() + 1 > kMostOps || d.coords.size() / 3 + nv > kMostVertices ||
      d.indexes.size() + (size_t)count > kMostIndexes) {
    FrameHold_Release();
    GLES_CountBatchFill(g_GLES_Coords, indices, (u32)count, s_blendOn);
    GLC_DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);
    return;
  }
  const u32 v0 = (u32)(d.coords.size() / 3), i0 = (u32)d.indexes.size();
  d.coords.insert(d.coords.end(), g_GLES_Coords, g_GLES_Coords + nv * 3);
  d.texCoords.insert(d.texCoords.end(), g_GLES_TexCoords, g_GLES_TexCoords + nv * 2);
  d.colours.insert(d.colours.end(), g_GLES_Colors, g_GLES_Colors + nv * 4);
  d.indexes.insert(d.indexes.end(), indices, indices + count);
  s_hash = MixBytes(s_hash, g_GLES_Coords, sizeof(GLfixed) * nv * 3);
  s_hash = MixBytes(s_hash, g_GLES_TexCoords, sizeof(GLfixed) * nv * 2);
  s_hash = MixBytes(s_hash, g_GLES_Colors, (size_t)nv * 4);
  s_hash = MixBytes(s_hash, indices, sizeof(GLushort) * (size_t)count);
  Keep(HeldOp{Op::Draw, s_blendOn, v0, i0, (u32)count, nv, 0});
}

void FrameHold_Call(HeldCall call, u32 a, u32 b, const GLfixed* colour) {
  if (s_held.ops.size() + 1 > kMostOps) {
    FrameHold_Release();
    SendCall(call, a, b, colour);
    return;
  }
  HeldOp o{Op::Draw, false, a, b, 0, 0, 0};
  switch (call) {
  case HeldCall::Blending:
    o.op = Op::Blending;
    s_blendOn = a != 0;
    break;
  case HeldCall::BlendFunc:
    o.op = Op::BlendFunc;
    break;
  case HeldCall::EnvMode:
    o.op = Op::EnvMode;
    break;
  case HeldCall::EnvColour:
    o.op = Op::EnvColour;
    o.a = (u32)s_held.envColours.size();
    o.b = 0;
    s_held.envColours.insert(s_held.envColours.end(), colour, colour + 4);
    s_hash = MixBytes(s_hash, colour, sizeof(GLfixed) * 4);
    break;
  case HeldCall::Bind:
    o.op = Op::Bind;
    break;
  case HeldCall::Texturing:
    o.op = Op::Texturing;
    break;
  }
  Keep(o);
}
