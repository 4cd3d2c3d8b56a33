// The held frame and the copy of its first layers (frame_hold.h says how the copy stays exact).
#include "frame_hold.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "changed_area.h"
#include "gl_calls.h"
#include "gl_renderer.h"
#include "occlusion.h"
#include "plain_draw.h"

bool g_frameHolding = false;
FrameHoldCounts g_FrameHoldCounts = {};

namespace {

enum class Op : u8 { Draw, Blending, BlendFunc, EnvMode, EnvColour, Bind, Texturing };

struct HeldOp {
  Op op;
  bool blend; // a draw's blending
  u32 a, b;   // a draw's first vertex and first index in the store; a call's values (a colour's place)
  u32 count;  // a draw's indices (those kept, once judged)
  u32 vertices;
  u32 draw; // a draw's place among the frame's draws
  u32 held; // a draw's indices as they came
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
// The frame's drawn batches, each by the hash of the frame up to it, and where it lies in the held
// calls; and the hashes of the frame before. A batch whose triangles are all left out is not
// one: calls that change nothing on the screen do not make two frames differ.
std::vector<uint64_t> s_sig, s_last;
std::vector<u32> s_sigAt;
bool s_lastValid = false;
bool s_ending = false;
uint64_t s_startHash = 0;
bool s_blendOn = false; // as the held calls leave it
// The state a draw is drawn under: GL's as the frame began, changed by the calls before it.
// Hashed as bytes: every field is four bytes wide, so that no padding between them carries
// whatever lay in memory.
struct DrawState {
  u32 blend, texturing;
  GLenum src, dst;
  GLint envMode;
  GLuint texture;
  u32 textureVersion; // of the texture drawn with (TextureAlpha_Version): its texels and parameters
  GLfixed envColour[4];
};
static_assert(sizeof(DrawState) == 11 * 4, "a draw's state has no padding");
DrawState s_startState = {};
std::vector<DrawState> s_states; // each draw's
Occlusion s_occlusion;
std::vector<OcclusionDraw> s_judge; // the frame's draws, judged when s_judged
bool s_judged = false;
GLuint s_startTexture = 0; // bound when the frame began (0: texturing off)
GLuint s_sentTexture = 0;  // bound as the calls sent so far leave it
u32 s_epoch = 0;           // frames that drove GL themselves: what they changed is not hashed

// The copy: the colour buffer as the frame's first `batches` drawn batches left it. Those batches
// are the frame's first `draws` held draws as judged (occlusion.h); where the judging left part of
// them out it was in the cells s_copyHidden, hidden by later draws of that frame, and everywhere
// else the copy holds what those draws give drawn plainly.
struct Copy {
  GLuint name = 0;
  int texW = 0, texH = 0;
  GLenum type = 0;
  GLint view[4] = {0, 0, 0, 0};
  bool made = false;
  size_t batches = 0;
  uint64_t hash = 0;
  bool heldKnown = false; // made of a judged frame: draws, heldHash and s_copyHidden are known
  size_t draws = 0;
  uint64_t heldHash = 0;
  bool whole = false; // holds all of a frame: the one the comparison below holds
};
Copy s_copy;
// The frame's draws compared with the frame before's and with the whole frame the copy holds
// (changed_area.h), and while a frame is sent inside the box where they differ, that box.
ChangedArea s_area;
const ScissorRect* s_cut = nullptr;
std::vector<u8> s_copyHidden; // a byte a cell, room made once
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

void Keep(HeldOp op) { s_held.ops.push_back(op); }

// Each draw's state and its place among the frame's draws, for judging them and hashing them.
void ReadDraws() {
  s_judge.clear();
  s_states.clear();
  DrawState st = s_startState;
  for (HeldOp& o : s_held.ops) {
    switch (o.op) {
    case Op::Blending:
      st.blend = o.a != 0;
      break;
    case Op::BlendFunc:
      st.src = o.a;
      st.dst = o.b;
      break;
    case Op::EnvMode:
      st.envMode = (GLint)o.a;
      break;
    case Op::EnvColour:
      memcpy(st.envColour, &s_held.envColours[o.a], sizeof st.envColour);
      break;
    case Op::Bind:
      st.texture = o.a;
      break;
    case Op::Texturing:
      st.texturing = o.a != 0;
      break;
    case Op::Draw:
      o.draw = (u32)s_judge.size();
      st.textureVersion = st.texturing ? TextureAlpha_Version(st.texture) : 0;
      s_states.push_back(st);
      s_judge.push_back(OcclusionDraw{&s_held.coords[(size_t)o.a * 3], &s_held.texCoords[(size_t)o.a * 2],
                                      &s_held.colours[(size_t)o.a * 4], &s_held.indexes[o.b], o.count,
                                      o.blend, st.src, st.dst, st.envMode, st.texturing ? st.texture : 0,
                                      false, 0, 0});
      break;
    }
  }
}

// The frame's drawn batches hashed in order, each with everything that decides its pixels: the
// state it is drawn under, its vertices in the order its kept triangles use them, and the pieces
// it is drawn in.
void HashFrame() {
  s_sig.clear();
  s_sigAt.clear();
  uint64_t h = MixWord(s_startHash, s_judged);
  for (size_t i = 0; i < s_held.ops.size(); ++i) {
    const HeldOp& o = s_held.ops[i];
    if (o.op != Op::Draw || !o.count) continue;
    const DrawState& st = s_states[o.draw];
    h = MixBytes(h, &st, sizeof st);
    h = MixWord(h, (uint64_t)o.blend << 32 | o.count);
    if (o.count == o.held) {
      // As it came: every vertex in its place.
      h = MixBytes(h, &s_held.coords[(size_t)o.a * 3], sizeof(GLfixed) * o.vertices * 3);
      h = MixBytes(h, &s_held.texCoords[(size_t)o.a * 2], sizeof(GLfixed) * o.vertices * 2);
      h = MixBytes(h, &s_held.colours[(size_t)o.a * 4], (size_t)o.vertices * 4);
      h = MixBytes(h, &s_held.indexes[o.b], sizeof(GLushort) * o.count);
    } else {
      const GLushort* ix = &s_held.indexes[o.b];
      for (u32 k = 0; k < o.count; ++k) {
        const size_t v = (size_t)o.a + ix[k];
        const GLfixed* c = &s_held.coords[v * 3];
        const GLfixed* t = &s_held.texCoords[v * 2];
        uint32_t rgba;
        memcpy(&rgba, &s_held.colours[v * 4], 4);
        h = MixWord(h, (uint64_t)(uint32_t)c[0] << 32 | (uint32_t)c[1]);
        h = MixWord(h, (uint64_t)(uint32_t)c[2] << 32 | rgba);
        h = MixWord(h, (uint64_t)(uint32_t)t[0] << 32 | (uint32_t)t[1]);
      }
    }
    if (s_judged) {
      const OcclusionDraw& d = s_judge[o.draw];
      for (u32 r = d.firstRun; r < d.firstRun + d.runs; ++r) {
        const OcclusionRun& run = s_occlusion.Runs()[r];
        h = MixWord(h, (uint64_t)run.first << 32 | run.count);
        h = MixBytes(h, &s_occlusion.Rects()[run.firstRect], sizeof(ScissorRect) * run.rects);
      }
    }
    s_sig.push_back(h);
    s_sigAt.push_back((u32)i);
  }
}

// The frame's calls as they came, hashed with all they send: a frame that came the same way as the
// last one judged is judged the same. Each draw is hashed on its own too, with the state it is
// drawn under: one that came as a draw of the frame before did stands still.
// Each draw's s_heldUpTo is the hash of the calls as they came up to it and all it sends.
std::vector<uint64_t> s_drawHeld, s_drawHeldLast, s_heldUpTo;
uint64_t HashAsHeld() {
  s_drawHeld.clear();
  s_heldUpTo.clear();
  uint64_t h = s_startHash;
  for (const HeldOp& o : s_held.ops) {
    h = MixWord(h, (uint64_t)o.op | (uint64_t)o.count << 8 | (uint64_t)o.vertices << 32);
    h = MixWord(h, (uint64_t)o.a << 32 | o.b);
    if (o.op == Op::EnvColour) h = MixBytes(h, &s_held.envColours[o.a], sizeof(GLfixed) * 4);
    if (o.op != Op::Draw) continue;
    uint64_t d = MixBytes(s_startHash, &s_states[o.draw], sizeof(DrawState));
    d = MixWord(d, (uint64_t)o.blend << 32 | o.count);
    d = MixBytes(d, &s_held.coords[(size_t)o.a * 3], sizeof(GLfixed) * o.vertices * 3);
    d = MixBytes(d, &s_held.texCoords[(size_t)o.a * 2], sizeof(GLfixed) * o.vertices * 2);
    d = MixBytes(d, &s_held.colours[(size_t)o.a * 4], (size_t)o.vertices * 4);
    d = MixBytes(d, &s_held.indexes[o.b], sizeof(GLushort) * o.count);
    s_drawHeld.push_back(d);
    h = MixWord(h, d);
    s_heldUpTo.push_back(h);
  }
  return h;
}

// What the last judged frame kept: its indices after judging and each draw's count and runs.
struct Kept {
  bool valid = false;
  uint64_t hash = 0;
  std::vector<GLushort> indexes;
  std::vector<OcclusionDraw> draws;
};
Kept s_kept;

// The occlusion pass over the frame's draws; it rewrites their kept indices in place. A frame that
// came as the last judged one takes that one's judgement.
bool JudgeFrame(uint64_t held) {
  // Only a draw that stands still hides what lies under it: what depends on a moving one would
  // differ from frame to frame, and keep the frames from being copied.
  for (size_t k = 0; k < s_judge.size(); ++k) {
    s_judge[k].steady = std::binary_search(s_drawHeldLast.begin(), s_drawHeldLast.end(), s_drawHeld[k]);
    held = MixWord(held, s_judge[k].steady);
  }
  s_drawHeldLast.swap(s_drawHeld);
  std::sort(s_drawHeldLast.begin(), s_drawHeldLast.end());
  if (s_kept.valid && s_kept.hash == held && s_kept.draws.size() == s_judge.size() &&
      s_occlusion.ReuseLast()) {
    memcpy(s_held.indexes.data(), s_kept.indexes.data(), sizeof(GLushort) * s_kept.indexes.size());
    for (size_t k = 0; k < s_judge.size(); ++k) {
      s_judge[k].count = s_kept.draws[k].count;
      s_judge[k].firstRun = s_kept.draws[k].firstRun;
      s_judge[k].runs = s_kept.draws[k].runs;
    }
  } else {
    s_kept.valid = s_occlusion.Judge(s_judge.data(), s_judge.size());
    if (!s_kept.valid) return false;
    s_kept.hash = held;
    s_kept.indexes.assign(s_held.indexes.begin(), s_held.indexes.end());
    s_kept.draws.assign(s_judge.begin(), s_judge.end());
  }
  for (HeldOp& o : s_held.ops)
    if (o.op == Op::Draw) {
      o.count = s_judge[o.draw].count;
      g_FrameHoldCounts.trianglesLeftOut += (o.held - o.count) / 3;
    }
  return true;
}

// Cuts a rectangle down to its part within another; false when nothing is left.
bool Intersect(ScissorRect& a, const ScissorRect& b) {
  const GLint x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const GLint x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return false;
  a = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Counts the fill of triangles drawn within a scissor rectangle.
void CountCutFill(const GLushort* ix, u32 count, bool blend, const ScissorRect& c) {
  double x0, y0, x1, y1;
  if (s_cut) {
    s_area.WindowToDrawn(c.x, c.y, x0, y0);
    s_area.WindowToDrawn(c.x + c.w, c.y + c.h, x1, y1);
  } else {
    s_occlusion.WindowToDrawn(c.x, c.y, x0, y0);
    s_occlusion.WindowToDrawn(c.x + c.w, c.y + c.h, x1, y1);
  }
  GLES_CountBatchFill(g_GLES_Coords, ix, count, blend, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
                      std::max(y0, y1));
}

// A judged draw's runs: each whole, or once in each of its scissor rectangles; within the changed
// box alone while one is being sent.
void SendRuns(const OcclusionDraw& d, bool blend) {
  u32 drawn = 0;
  for (u32 r = d.firstRun; r < d.firstRun + d.runs; ++r) {
    const OcclusionRun& run = s_occlusion.Runs()[r];
    const GLushort* ix = &g_GLES_Indexes[run.first];
    if (!run.rects) {
      if (s_cut)
        CountCutFill(ix, run.count, blend, *s_cut);
      else
        GLES_CountBatchFill(g_GLES_Coords, ix, run.count, blend);
      GLC_DrawElements(GL_TRIANGLES, (GLsizei)run.count, GL_UNSIGNED_SHORT, ix);
      ++drawn;
      continue;
    }
    glEnable(GL_SCISSOR_TEST);
    for (u32 k = run.firstRect; k < run.firstRect + run.rects; ++k) {
      ScissorRect c = s_occlusion.Rects()[k];
      if (s_cut && !Intersect(c, *s_cut)) continue;
      glScissor(c.x, c.y, c.w, c.h);
      CountCutFill(ix, run.count, blend, c);
      GLC_DrawElements(GL_TRIANGLES, (GLsizei)run.count, GL_UNSIGNED_SHORT, ix);
      ++drawn;
    }
    if (s_cut)
      glScissor(s_cut->x, s_cut->y, s_cut->w, s_cut->h);
    else
      glDisable(GL_SCISSOR_TEST);
  }
  if (drawn > 1) g_GLES_CallCounts.pieceDraws += drawn - 1;
}

// One held call sent to GL (counted there), a draw through the batcher's arrays.
void SendOp(const HeldOp& o, bool draws) {
  switch (o.op) {
  case Op::Draw:
    if (!draws || !o.count) return;
    memcpy(g_GLES_Coords, &s_held.coords[(size_t)o.a * 3], sizeof(GLfixed) * o.vertices * 3);
    memcpy(g_GLES_TexCoords, &s_held.texCoords[(size_t)o.a * 2], sizeof(GLfixed) * o.vertices * 2);
    memcpy(g_GLES_Colors, &s_held.colours[(size_t)o.a * 4], (size_t)o.vertices * 4);
    memcpy(g_GLES_Indexes, &s_held.indexes[o.b], sizeof(GLushort) * o.count);
    if (!s_judged) {
      if (s_cut)
        CountCutFill(g_GLES_Indexes, o.count, o.blend, *s_cut);
      else
        GLES_CountBatchFill(g_GLES_Coords, g_GLES_Indexes, o.count, o.blend);
      GLC_DrawElements(GL_TRIANGLES, (GLsizei)o.count, GL_UNSIGNED_SHORT, g_GLES_Indexes);
      return;
    }
    SendRuns(s_judge[o.draw], o.blend);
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

// Whether a copy taken after the frame's first batches holds pixels that owe nothing to the screen
// before them: the first batch covers the viewport unblended.
bool Independent() {
  if (s_sig.empty()) return false;
  const HeldOp& o = s_held.ops[s_sigAt[0]];
  if (!s_coverKnown || s_coverHash != s_sig[0]) {
    s_coverHash = s_sig[0];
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

void NoteCopy(size_t batches);

// Copies the viewport as the frame's first `batches` drawn batches left it.
void MakeCopy(size_t batches) {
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
  NoteCopy(batches);
  ++g_FrameHoldCounts.copiesMade;
}

// Brings the copy of a whole frame up to date in a box of the window, as this whole frame left it.
void UpdateCopy(const ScissorRect& box) {
  glBindTexture(GL_TEXTURE_2D, s_copy.name);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, box.x - s_copy.view[0], box.y - s_copy.view[1], box.x, box.y, box.w,
                      box.h);
  glBindTexture(GL_TEXTURE_2D, s_sentTexture);
  s_copy.made = glGetError() == GL_NO_ERROR;
  NoteCopy(s_sig.size());
}

// What the copy holds: the frame's first `batches` drawn batches.
void NoteCopy(size_t batches) {
  s_copy.batches = batches;
  s_copy.hash = s_sig[batches - 1];
  s_copy.draws = s_held.ops[s_sigAt[batches - 1]].draw + 1;
  s_copy.heldKnown = s_judged && s_copy.draws <= s_heldUpTo.size();
  if (s_copy.heldKnown) {
    s_copy.heldHash = s_heldUpTo[s_copy.draws - 1];
    s_occlusion.HiddenFrom(s_copy.draws, s_copyHidden);
  }
}

// Draws the copy over the viewport, pixel for pixel (in `rects` alone when there are any), then
// puts GL back as the frame began; the calls it stands for send their state after it.
void DrawCopy(const ScissorRect* rects, u32 count) {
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
  if (!count) {
    ++g_GLES_CallCounts.drawCalls;
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    GLES_CountScreenFill(1.0, false);
  } else {
    glEnable(GL_SCISSOR_TEST);
    for (u32 k = 0; k < count; ++k) {
      const ScissorRect& c = rects[k];
      glScissor(c.x, c.y, c.w, c.h);
      ++g_GLES_CallCounts.drawCalls;
      glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
      GLES_CountScreenFill((double)c.w * c.h / ((double)v[2] * v[3]), false);
    }
    glDisable(GL_SCISSOR_TEST);
    g_GLES_CallCounts.pieceDraws += count - 1;
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  GLES_SetupXY_UV_Pointers();
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s_startState.envMode);
  if (s_startState.blend) glEnable(GL_BLEND);
  if (s_startTexture) {
    GLC_BindTexture(s_startTexture);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  s_sentTexture = s_startTexture;
  ++g_FrameHoldCounts.copiesDrawn;
}

// The place among the held calls of the frame's draw k.
size_t OpOfDraw(u32 k) {
  for (size_t i = 0; i < s_held.ops.size(); ++i)
    if (s_held.ops[i].op == Op::Draw && s_held.ops[i].draw == k) return i;
  return s_held.ops.size();
}

// The frame's draws told to the comparison with the frame before, each by its hash as it came.
void TellChangedArea() {
  if (!s_area.Start(SpeedUpOn(SpeedUp::ChangedArea))) return;
  for (const HeldOp& o : s_held.ops) {
    if (o.op != Op::Draw) continue;
    uint64_t state = MixBytes(s_startHash, &s_states[o.draw], sizeof(DrawState));
    state = MixWord(state, o.blend);
    s_area.Add({s_drawHeld[o.draw], state, &s_held.coords[(size_t)o.a * 3],
                &s_held.texCoords[(size_t)o.a * 2], &s_held.colours[(size_t)o.a * 4], o.vertices,
                &s_held.indexes[o.b], o.count});
  }
}

// The copy of the whole frame it holds, drawn outside the box where this frame's draws differ
// from that one's; then the whole frame inside the box alone.
void DrawChangedArea(const ScissorRect& box) {
  const size_t n = s_held.ops.size();
  if (!box.w) {
    DrawCopy(nullptr, 0);
    SendStateOf(n);
    return;
  }
  const GLint* v = s_copy.view;
  const ScissorRect around[4] = {{v[0], v[1], v[2], box.y - v[1]},
                                 {v[0], box.y + box.h, v[2], v[1] + v[3] - box.y - box.h},
                                 {v[0], box.y, box.x - v[0], box.h},
                                 {box.x + box.w, box.y, v[0] + v[2] - box.x - box.w, box.h}};
  ScissorRect rects[4];
  u32 count = 0;
  for (const ScissorRect& r : around)
    if (r.w > 0 && r.h > 0) rects[count++] = r;
  if (count) DrawCopy(rects, count);
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.x, box.y, box.w, box.h);
  s_cut = &box;
  SendOps(0, n);
  s_cut = nullptr;
  glDisable(GL_SCISSOR_TEST);
  ++g_FrameHoldCounts.changedAreas;
}

void EndFrame() {
  const size_t n = s_held.ops.size();
  ReadDraws();
  const uint64_t held = HashAsHeld();
  TellChangedArea();
  s_judged = SpeedUpOn(SpeedUp::Occlusion) && JudgeFrame(held);
  HashFrame();
  const size_t batches = s_sig.size();
  size_t from = 0, usedBatches = 0;
  // A judged frame stands on a copy only when it owes nothing to the screen before it.
  const bool owesNothing = s_judged ? s_occlusion.Independent() : Independent();
  // A copy of a whole frame serves a frame that differs from that one only in a small part of the
  // screen, a sixteenth at most: it is shown around that part. Where the part has grown past that
  // while the frame differs from the one before in no more, the copy is brought up to date there,
  // so that it holds this frame; where the frame changes more than that, it is sent as it comes.
  GLint view[4];
  glGetIntegerv(GL_VIEWPORT, view);
  const double smallArea = (double)view[2] * view[3] / 16;
  auto area = [](const ScissorRect& r) { return (double)r.w * r.h; };
  ScissorRect sinceCopy{0, 0, 0, 0}, changed{0, 0, 0, 0};
  bool laterSame = false;
  const bool small =
      batches && owesNothing && s_area.CompareWithLast(changed, laterSame) && area(changed) <= smallArea;
  if (batches && owesNothing && s_copy.whole && s_copy.made && CopyFits() &&
      s_area.CompareWithHeld(sinceCopy) && (area(sinceCopy) <= smallArea || small)) {
    DrawChangedArea(sinceCopy);
    if (area(sinceCopy) > smallArea) {
      UpdateCopy(sinceCopy);
      s_area.Hold();
    }
    s_area.Keep();
    s_last.swap(s_sig);
    s_lastValid = true;
    return;
  }
  // The copy stands in for the frame's first draws when they come as they were copied: judged
  // the same, or as they came, with every cell where the copy's frame left part of them out hidden
  // in this frame too (whatever the copy holds there is drawn over).
  size_t at = n;
  if (s_copy.made && CopyFits() && (!s_judged || owesNothing)) {
    if (s_copy.batches <= batches && s_sig[s_copy.batches - 1] == s_copy.hash) {
      at = s_sigAt[s_copy.batches - 1];
      usedBatches = s_copy.batches;
    } else if (s_judged && s_copy.heldKnown && s_copy.draws <= s_heldUpTo.size() &&
               s_heldUpTo[s_copy.draws - 1] == s_copy.heldHash &&
               s_occlusion.HidesAll(s_copy.draws, s_copyHidden)) {
      at = OpOfDraw(s_copy.draws - 1);
      while (usedBatches < batches && s_sigAt[usedBatches] <= at)
        ++usedBatches;
    }
  }
  if (at < n) {
    if (s_judged) s_occlusion.PlaceCopy(s_held.ops[at].draw + 1);
    if (!s_judged || !s_occlusion.CopyHidden())
      DrawCopy(s_judged ? &s_occlusion.Rects()[s_occlusion.CopyFirstRect()] : nullptr,
               s_judged ? s_occlusion.CopyRects() : 0);
    else
      ++g_FrameHoldCounts.copiesDrawn; // nothing of it is seen
    SendStateOf(at + 1);
    from = at + 1;
  }
  // The batches this frame starts with as the one before did: copied once there are two or more.
  // When the frame changed from the one before only in a small part, and something that came as
  // before follows what changed, the whole frame is copied instead, to serve the next frames.
  size_t common = 0;
  if (s_lastValid)
    while (common < batches && common < s_last.size() && s_sig[common] == s_last[common])
      ++common;
  size_t copyOf = 0;
  if (common >= 2 && common > usedBatches && owesNothing) copyOf = common;
  if (small && laterSame && usedBatches < batches) copyOf = batches;
  if (copyOf) {
    const size_t at = s_sigAt[copyOf - 1];
    SendOps(from, at + 1);
    MakeCopy(copyOf);
    s_copy.whole = s_copy.made && copyOf == batches;
    if (s_copy.whole) s_area.Hold();
    from = at + 1;
  }
  SendOps(from, n);
  s_area.Keep();
  s_last.swap(s_sig);
  s_lastValid = true;
}

// What the screen shows came another way than through a held frame: the next frame is not
// compared with the one before it, nor drawn as that one's copy but where it changed.
void ForgetFrameBefore() {
  s_lastValid = false;
  s_copy.whole = false;
  s_area.Forget();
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
    ForgetFrameBefore();
    return;
  }
  if (s_held.ops.capacity() < kMostOps) {
    s_held.Reserve();
    s_last.reserve(kMostOps);
    s_sig.reserve(kMostOps);
    s_sigAt.reserve(kMostOps);
    s_states.reserve(kMostOps);
    s_kept.indexes.reserve(kMostIndexes);
    s_drawHeld.reserve(kMostOps);
    s_drawHeldLast.reserve(kMostOps);
    s_heldUpTo.reserve(kMostOps);
    s_copyHidden.reserve(Occlusion::kMostCells);
    s_kept.draws.reserve(kMostOps);
    s_pieces.reserve(GLES_MAX_INDEXES / 3);
    s_judge.reserve(kMostOps);
    s_spans.reserve(GLES_MAX_INDEXES / 3);
  }
  s_held.Clear();
  s_judged = false;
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
  h = MixBytes(h, view, sizeof view);
  // GL's state as it stands: the held calls send what they change of it.
  GLint src = GL_ONE, dst = GL_ZERO, env = GL_MODULATE, bound = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  // With texturing off, what is bound decides no pixel: texturing is turned on with a binding.
  // Left out, it cannot make a frame differ from the last after a copy was bound.
  const bool texturing = glIsEnabled(GL_TEXTURE_2D) != 0;
  if (!texturing) bound = 0;
  s_startState = {
      glIsEnabled(GL_BLEND) != 0, texturing, (GLenum)src, (GLenum)dst, env, (GLuint)bound, 0, {0, 0, 0, 0}};
  glGetTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, s_startState.envColour);
  s_startHash = MixBytes(h, &s_startState, sizeof s_startState);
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
  s_judged = false;
  SendOps(0, s_held.ops.size());
  ForgetFrameBefore();
  ++s_epoch;
}

void FrameHold_Reset() {
  g_frameHolding = false;
  s_ending = false;
  s_held.Clear();
  ForgetFrameBefore();
  s_copy = Copy{}; // its texture went with the context
  s_coverKnown = false;
  s_kept.valid = false;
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
  Keep(HeldOp{Op::Draw, s_blendOn, v0, i0, (u32)count, nv, 0, (u32)count});
}

void FrameHold_Call(HeldCall call, u32 a, u32 b, const GLfixed* colour) {
  if (s_held.ops.size() + 1 > kMostOps) {
    FrameHold_Release();
    SendCall(call, a, b, colour);
    return;
  }
  HeldOp o{Op::Draw, false, a, b, 0, 0, 0, 0};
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
