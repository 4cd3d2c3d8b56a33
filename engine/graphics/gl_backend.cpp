// The back end: command lists executed on GL, through the speed-ups' passes or as recorded.
#include "gl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "draw_merge.h"
#include "draw_plan.h"
#include "frame_hold.h"
#include "opaque_background.h"
#include "plain_draw.h"
#include "polygon_clip.h"
#include "texture_alpha.h"

GLES_CallCounts g_GLES_CallCounts;
GLES_FillCounts g_GLES_FillCounts;

namespace {

// What GL was last sent of what a command's state sets, and where the vertex arrays point.
struct Sent {
  bool known = false; // false: nothing, every part is sent with the next command
  bool blend = false;
  bool factorsKnown = false;
  GLenum src = 0, dst = 0;
  GLint envMode = 0;
  GLfixed envColour[4] = {0, 0, 0, 0};
  bool texturing = false;
  GLuint bound = 0;
  const GLfixed* arrays = nullptr; // the coordinates the arrays point at, null: to be pointed
};
Sent s_sent;

// What GL holds of a frame's context, kept from the calls that set it: never read back, but for
// what no call here sets (the colour buffer's depth, and the viewport until one is set), asked once
// a context.
struct Context {
  DrawContext gl;
  bool bitsKnown = false, viewportKnown = false;
  GLenum matrixMode = GL_MODELVIEW;
  GLint unpackAlignment = 4;
};

void Identity(GLfloat* m) {
  for (int i = 0; i < 16; ++i)
    m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// GL's state in a new context.
Context NewContext() {
  Context c;
  DrawContext& g = c.gl;
  memset(&g, 0, sizeof g);
  Identity(g.projection);
  Identity(g.modelview);
  Identity(g.texture);
  g.cullMode = GL_BACK;
  g.frontFace = GL_CCW;
  g.shadeModel = GL_SMOOTH;
  g.multisample = 1;
  g.dither = 1;
  g.colourMask = 15;
  return c;
}
Context s_context = NewContext();

// The frame being drawn.
struct Frame {
  bool open = false;   // between Backend_BeginFrame and the list executed at its end
  bool broken = false; // GL was driven in its middle: it is drawn as recorded
  bool passes = false;
  DrawContext context;
};
Frame s_frame;

OpaqueBackground s_opaque;
FrameHold s_hold;
DrawMerge s_merge;
DrawPlan s_plan;

// The copy the frame hold asks for: a texture of the colour buffer's depth, of the viewport it was
// taken of.
struct CopyTexture {
  GLuint name = 0;
  int texW = 0, texH = 0;
  GLenum type = 0;
  GLint view[4] = {0, 0, 0, 0};
};
CopyTexture s_copy;

// The context's extensions, asked once.
std::string s_extensions;
bool s_extensionsKnown = false;

// The screen the fill is counted against; 0 while nothing is counted.
double s_fillW = 0, s_fillH = 0;

// --- the counted GL calls ---

void SetBlending(bool on) {
  ++g_GLES_CallCounts.blendSwitches;
  on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  s_sent.blend = on;
}

void BlendFunc(GLenum src, GLenum dst) {
  ++g_GLES_CallCounts.blendFuncs;
  glBlendFunc(src, dst);
  s_sent.factorsKnown = true;
  s_sent.src = src;
  s_sent.dst = dst;
}

void TexEnvMode(GLint mode) {
  ++g_GLES_CallCounts.texEnvs;
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
  s_sent.envMode = mode;
}

void TexEnvColour(const GLfixed* rgba) {
  ++g_GLES_CallCounts.texEnvs;
  glTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, rgba);
  memcpy(s_sent.envColour, rgba, sizeof s_sent.envColour);
}

void SetTexturing(bool on) {
  ++g_GLES_CallCounts.textureSwitches;
  on ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
  s_sent.texturing = on;
}

void Bind(GLuint name) {
  ++g_GLES_CallCounts.textureBinds;
  glBindTexture(GL_TEXTURE_2D, name);
  s_sent.bound = name;
}

// A command's state, each part sent where it differs from what GL has (all of it when nothing is
// known).
void Apply(const DrawState& s, bool all) {
  all = all || !s_sent.known;
  if (all || s_sent.blend != (s.blend != 0)) SetBlending(s.blend != 0);
  if (s.blend && (all || !s_sent.factorsKnown || s_sent.src != s.src || s_sent.dst != s.dst))
    BlendFunc(s.src, s.dst);
  if (all || s_sent.envMode != s.envMode) TexEnvMode(s.envMode);
  if (all || memcmp(s_sent.envColour, s.envColour, sizeof s.envColour)) TexEnvColour(s.envColour);
  if (s.texture) {
    if (all || !s_sent.texturing) SetTexturing(true);
    if (all || s_sent.bound != s.texture) Bind(s.texture);
  } else if (all || s_sent.texturing) {
    SetTexturing(false);
  }
  s_sent.known = true;
}

void PointArrays(const DrawList& list, const DrawCommand& c) {
  const GLfixed* coords = list.Coords(c);
  if (s_sent.arrays == coords) return;
  if (!s_sent.arrays) glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(kVertexCoords, GL_FIXED, 0, coords);
  glTexCoordPointer(kVertexTexCoords, GL_FIXED, 0, list.TexCoords(c));
  glColorPointer(kVertexColourBytes, GL_UNSIGNED_BYTE, 0, list.Colours(c));
  s_sent.arrays = coords;
}

// --- the fill ---

// A corner of a polygon being clipped.
struct Point {
  double x, y;
};
Point Lerp(const Point& a, const Point& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Twice the signed area of a polygon, in the y-down pixels of the 2D projection: positive for a
// clockwise one, the winding that is drawn.
double TwiceArea(const Point* p, int n) {
  double a = 0;
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    a += p[i].x * p[j].y - p[j].x * p[i].y;
  }
  return a;
}

// Keeps the part of the polygon (of at most 9 corners after the clip) where along(x, y) >= 0, in
// place; a crossing is found from the kept corner, so a side's two directions meet the same point.
template <typename F> int ClipSide(Point* p, int n, F along) {
  Point o[9];
  const int m = ClipPolygonEdge(
      p, n, o, 9, [&](const Point& q) { return along(q.x, q.y) >= 0; },
      [&](const Point& a, const Point& b) {
        double da = along(a.x, a.y), db = along(b.x, b.y);
        return da >= 0 ? Lerp(a, b, da / (da - db)) : Lerp(b, a, db / (db - da));
      });
  for (int i = 0; i < m; ++i)
    p[i] = o[i];
  return m;
}

// Keeps the part of the polygon inside the rectangle x0 <= x <= x1, y0 <= y <= y1.
int ClipToBox(Point* p, int n, double x0, double y0, double x1, double y1) {
  n = ClipSide(p, n, [x0](double px, double) { return px - x0; });
  n = ClipSide(p, n, [x1](double px, double) { return x1 - px; });
  n = ClipSide(p, n, [y0](double, double py) { return py - y0; });
  return ClipSide(p, n, [y1](double, double py) { return y1 - py; });
}

void CountScreenFill(double screens, bool blended) {
  if (s_fillW > 0) (blended ? g_GLES_FillCounts.blended : g_GLES_FillCounts.opaque) += screens;
}

// Counts triangles (24.8 positions) as drawn; only their part within x0..x1, y0..y1 (pixels of the 2D
// projection) when given.
void CountFill(const GLfixed* coords, const GLushort* indices, u32 count, bool blended, double x0 = -1e9,
               double y0 = -1e9, double x1 = 1e9, double y1 = 1e9) {
  if (!(s_fillW > 0)) return;
  double sum = 0;
  const double W = s_fillW, H = s_fillH;
  x0 = std::max(x0, 0.0);
  y0 = std::max(y0, 0.0);
  x1 = std::min(x1, W);
  y1 = std::min(y1, H);
  for (u32 i = 0; i + 2 < count; i += 3) {
    Point p[9];
    for (int k = 0; k < 3; ++k) {
      const GLfixed* c = &coords[indices[i + k] * kVertexCoords];
      p[k] = {c[0] / 256.0, c[1] / 256.0};
    }
    if (!(TwiceArea(p, 3) > 0)) continue; // culled
    const int n = ClipToBox(p, 3, x0, y0, x1, y1);
    if (n >= 3) sum += TwiceArea(p, n) / 2;
  }
  (blended ? g_GLES_FillCounts.blended : g_GLES_FillCounts.opaque) += sum / (W * H);
}

// --- drawing ---

// Whether GL recorded no error since it was last asked (asking is a read of its state).
bool NoGLError() {
  ++g_GLES_CallCounts.stateReads;
  return glGetError() == GL_NO_ERROR;
}

void DrawElements(GLsizei count, const GLushort* indices) {
  ++g_GLES_CallCounts.drawCalls;
  g_GLES_CallCounts.indicesDrawn += (u32)count;
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);
}

// Every command whole, in order, as recorded.
void ExecuteAsRecorded(const DrawList& list, bool flat2D) {
  for (const DrawCommand& c : list.Commands()) {
    if (!c.indices) continue;
    Apply(c.state, false);
    PointArrays(list, c);
    if (flat2D) CountFill(list.Coords(c), list.Indices(c), c.indices, c.state.blend != 0);
    DrawElements((GLsizei)c.indices, list.Indices(c));
  }
}

int PowerOfTwoAtLeast(int v) {
  int p = 1;
  while (p < v && p < (1 << 14))
    p <<= 1;
  return p;
}

// The viewport as it stands, into the copy (made anew when it is too small or of another depth).
// GL is asked for its errors only when the texture is made, after its first copy: what could fail
// (no memory for it, a format the colour buffer cannot be copied into) fails then, and a later copy
// of a viewport no larger than the texture, into a texture that took one, has nothing left to fail
// on; a frame asks GL nothing.
bool TakeCopy() {
  const GLint* v = s_frame.context.viewport;
  const GLenum type = s_frame.context.Rgb565() ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE;
  const int w = PowerOfTwoAtLeast(v[2]), h = PowerOfTwoAtLeast(v[3]);
  if (v[2] <= 0 || v[3] <= 0 || w < v[2] || h < v[3]) return false;
  const bool make = !s_copy.name || s_copy.texW < w || s_copy.texH < h || s_copy.type != type;
  if (make) {
    if (s_copy.name) glDeleteTextures(1, &s_copy.name);
    s_copy = CopyTexture{};
    glGenTextures(1, &s_copy.name);
    if (!s_copy.name) return false;
    Bind(s_copy.name);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, type, nullptr);
    s_copy.texW = w;
    s_copy.texH = h;
    s_copy.type = type;
  } else {
    Bind(s_copy.name);
  }
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, v[0], v[1], v[2], v[3]);
  memcpy(s_copy.view, v, sizeof s_copy.view);
  if (make && !NoGLError()) {
    // Made again at the next copy asked for.
    glDeleteTextures(1, &s_copy.name);
    s_copy = CopyTexture{};
    return false;
  }
  return true;
}

// The copy brought up to date in a box of the window, as the screen stands there: a box within the
// viewport the copy was taken of, which fits its texture (TakeCopy), fails nothing in GL.
bool UpdateCopy(const ScissorRect& box) {
  if (!s_copy.name) return false;
  const GLint* v = s_copy.view;
  if (box.w < 0 || box.h < 0 || box.x < v[0] || box.y < v[1] || box.x + box.w > v[0] + v[2] ||
      box.y + box.h > v[1] + v[3])
    return false;
  Bind(s_copy.name);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, box.x - v[0], box.y - v[1], box.x, box.y, box.w, box.h);
  return true;
}

// The copy drawn over the viewport it was taken of, pixel for pixel: blending off, replacing, with
// the projection of the window's pixels for its quad; steps [from, to) of the plan, each a piece of
// the copy (or all of it), drawn with `cut` setting the scissor test for each.
template <typename Cut> void DrawCopy(size_t from, size_t to, Cut cut) {
  const GLint* v = s_copy.view;
  if (s_sent.blend || !s_sent.known) SetBlending(false);
  if (!s_sent.texturing || !s_sent.known) SetTexturing(true);
  Bind(s_copy.name);
  if (s_sent.envMode != GL_REPLACE || !s_sent.known) TexEnvMode(GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrthof(0, (GLfloat)v[2], 0, (GLfloat)v[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  if (s_sent.arrays) glDisableClientState(GL_COLOR_ARRAY);
  s_sent.arrays = nullptr;
  const GLfloat W = (GLfloat)v[2], H = (GLfloat)v[3];
  const GLfloat u = W / (GLfloat)s_copy.texW, t = H / (GLfloat)s_copy.texH;
  // Clockwise with y up, as the 2D projection's kept triangles land.
  const GLfloat xy[8] = {0, 0, 0, H, W, H, W, 0}, uv[8] = {0, 0, 0, t, u, t, u, 0};
  glVertexPointer(2, GL_FLOAT, 0, xy);
  glTexCoordPointer(2, GL_FLOAT, 0, uv);
  for (size_t i = from; i < to; ++i) {
    const PlanStep& s = s_plan.steps[i];
    cut(s);
    ++g_GLES_CallCounts.drawCalls;
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    CountScreenFill(s.cut ? (double)s.rect.w * s.rect.h / ((double)v[2] * v[3]) : 1.0, false);
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  s_context.matrixMode = GL_MODELVIEW;
}

// The frame hold's plan carried out.
void ExecutePlan(const DrawList& list) {
  const WindowMap* map = nullptr;
  WindowMap m;
  if (s_frame.context.Map(m)) map = &m;
  bool scissor = false, copyMade = true, copyAsked = false;
  auto cut = [&](const PlanStep& s) {
    if (s.cut) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      glScissor(s.rect.x, s.rect.y, s.rect.w, s.rect.h);
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
  };
  const std::vector<PlanStep>& steps = s_plan.steps;
  const PlanStep* lastDraw = nullptr; // the draw before, while nothing else came between
  for (size_t i = 0; i < steps.size(); ++i) {
    const PlanStep& s = steps[i];
    if (s.piece || (s.kind == PlanStep::Draw && lastDraw && !SameCut(*lastDraw, s) &&
                    list[lastDraw->command].state == list[s.command].state))
      ++g_GLES_CallCounts.pieceDraws;
    lastDraw = s.kind == PlanStep::Draw ? &s : nullptr;
    switch (s.kind) {
    case PlanStep::Draw: {
      const DrawCommand& c = list[s.command];
      Apply(c.state, false);
      PointArrays(list, c);
      cut(s);
      const GLushort* ix = (s.joined ? s_plan.indices.data() : list.IndexArray()) + s.firstIndex;
      if (s.cut && map) {
        double x0, y0, x1, y1;
        map->ToDrawn(s.rect.x, s.rect.y, x0, y0);
        map->ToDrawn(s.rect.x + s.rect.w, s.rect.y + s.rect.h, x1, y1);
        CountFill(list.Coords(c), ix, s.count, c.state.blend != 0, std::min(x0, x1), std::min(y0, y1),
                  std::max(x0, x1), std::max(y0, y1));
      } else {
        CountFill(list.Coords(c), ix, s.count, c.state.blend != 0);
      }
      DrawElements((GLsizei)s.count, ix);
      break;
    }
    case PlanStep::DrawCopy: {
      // The copy's pieces, one after another.
      size_t to = i + 1;
      while (to < steps.size() && steps[to].kind == PlanStep::DrawCopy) {
        if (steps[to].piece) ++g_GLES_CallCounts.pieceDraws;
        ++to;
      }
      DrawCopy(i, to, cut);
      i = to - 1;
      break;
    }
    case PlanStep::TakeCopy:
      cut(s);
      copyAsked = true;
      copyMade = TakeCopy() && copyMade;
      break;
    case PlanStep::UpdateCopy:
      cut(s);
      copyAsked = true;
      copyMade = UpdateCopy(s.rect) && copyMade;
      break;
    }
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
  if (copyAsked) s_hold.CopyMade(copyMade);
}

} // namespace

void GLES_CountFill(int w, int h) {
  s_fillW = w > 0 && h > 0 ? w : 0;
  s_fillH = w > 0 && h > 0 ? h : 0;
}

void Backend_BeginFrame(bool passes) {
  s_frame.open = true;
  s_frame.broken = false;
  s_frame.passes = passes && SpeedUpOn(SpeedUp::FrameHold);
  DrawContext& g = s_context.gl;
  if (!s_context.bitsKnown) {
    GLint r = 0, gr = 0, b = 0;
    glGetIntegerv(GL_RED_BITS, &r);
    glGetIntegerv(GL_GREEN_BITS, &gr);
    glGetIntegerv(GL_BLUE_BITS, &b);
    g_GLES_CallCounts.stateReads += 3;
    g.redBits = (u32)r;
    g.greenBits = (u32)gr;
    g.blueBits = (u32)b;
    s_context.bitsKnown = true;
  }
  if (!s_context.viewportKnown) {
    glGetIntegerv(GL_VIEWPORT, g.viewport);
    ++g_GLES_CallCounts.stateReads;
    s_context.viewportKnown = true;
  }
  s_frame.context = g;
}

void Backend_Execute(DrawList& list, bool endOfFrame, bool flat2D) {
  // First, on every list: the others judge what it leaves.
  if (SpeedUpOn(SpeedUp::OpaqueBackground)) s_opaque.Run(list);
  if (!s_frame.open) {
    ExecuteAsRecorded(list, flat2D);
    return;
  }
  if (!endOfFrame) {
    // Driven in the middle of the frame: drawn as recorded, and whatever GL is made to do next is
    // not in the hashes.
    if (s_frame.passes && !s_frame.broken) s_hold.Broken();
    s_frame.broken = true;
    ExecuteAsRecorded(list, flat2D);
    return;
  }
  s_frame.open = false;
  if (!s_frame.passes || s_frame.broken || !s_frame.context.Plain2D()) {
    s_hold.Forget();
    ExecuteAsRecorded(list, flat2D);
    return;
  }
  s_hold.Plan(s_frame.context, list, s_plan);
  if (SpeedUpOn(SpeedUp::Merge)) s_merge.Run(s_frame.context, list, s_plan);
  ExecutePlan(list);
}

void Backend_ForceState(const DrawState& state) { Apply(state, true); }

void Backend_ForgetState() {
  s_sent.known = false;
  s_sent.arrays = nullptr;
}

const DrawContext& Backend_KnownContext() { return s_context.gl; }

bool Backend_HasExtension(const char* name) {
  if (!s_extensionsKnown) {
    const char* ext = (const char*)glGetString(GL_EXTENSIONS);
    ++g_GLES_CallCounts.stateReads;
    s_extensions = ext ? ext : "";
    s_extensionsKnown = true;
  }
  const size_t n = strlen(name);
  for (size_t at = s_extensions.find(name); at != std::string::npos; at = s_extensions.find(name, at + 1))
    if ((at == 0 || s_extensions[at - 1] == ' ') &&
        (at + n == s_extensions.size() || s_extensions[at + n] == ' '))
      return true;
  return false;
}

void Backend_Reset() {
  s_extensions.clear();
  s_extensionsKnown = false;
  s_context = NewContext();
  s_sent = Sent{};
  s_frame = Frame{};
  s_hold.Reset();
  s_copy = CopyTexture{}; // its texture went with the context
}

// --- GL driven outside the commands ---

namespace {

GLfloat* CurrentMatrix() {
  DrawContext& g = s_context.gl;
  return s_context.matrixMode == GL_PROJECTION ? g.projection
         : s_context.matrixMode == GL_TEXTURE  ? g.texture
                                               : g.modelview;
}

// The current matrix multiplied by r on the right, as GL does.
void MultiplyCurrent(const double* r) {
  GLfloat* m = CurrentMatrix();
  GLfloat out[16];
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += (double)m[k * 4 + row] * r[col * 4 + k];
      out[col * 4 + row] = (GLfloat)sum;
    }
  memcpy(m, out, sizeof out);
}

double Unit(GLfixed v) { return v / 65536.0; }

} // namespace

void Backend_Enable(GLenum cap, bool on) {
  on ? glEnable(cap) : glDisable(cap);
  DrawContext& g = s_context.gl;
  const u32 v = on ? 1 : 0;
  switch (cap) {
  case GL_BLEND:
    s_sent.blend = on;
    break;
  case GL_TEXTURE_2D:
    s_sent.texturing = on;
    break;
  case GL_CULL_FACE:
    g.cull = v;
    break;
  case GL_SCISSOR_TEST:
    g.scissor = v;
    break;
  case GL_ALPHA_TEST:
    g.alphaTest = v;
    break;
  case GL_DEPTH_TEST:
    g.depthTest = v;
    break;
  case GL_STENCIL_TEST:
    g.stencilTest = v;
    break;
  case GL_COLOR_LOGIC_OP:
    g.logicOp = v;
    break;
  case GL_LIGHTING:
    g.lighting = v;
    break;
  case GL_FOG:
    g.fog = v;
    break;
  case GL_MULTISAMPLE:
    g.multisample = v;
    break;
  case GL_DITHER:
    g.dither = v;
    break;
  default:
    break;
  }
}

void Backend_FrontFace(GLenum mode) {
  glFrontFace(mode);
  s_context.gl.frontFace = mode;
}

void Backend_CullFace(GLenum mode) {
  glCullFace(mode);
  s_context.gl.cullMode = mode;
}

void Backend_ShadeModel(GLenum mode) {
  glShadeModel(mode);
  s_context.gl.shadeModel = mode;
}

void Backend_DepthMask(GLboolean on) { glDepthMask(on); }

void Backend_StencilMask(GLuint mask) { glStencilMask(mask); }

void Backend_Hint(GLenum target, GLenum mode) { glHint(target, mode); }

void Backend_ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { glClearColor(r, g, b, a); }

void Backend_Clear(GLbitfield buffers) { glClear(buffers); }

void Backend_Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  glViewport(x, y, w, h);
  GLint* v = s_context.gl.viewport;
  v[0] = x;
  v[1] = y;
  v[2] = w;
  v[3] = h;
  s_context.viewportKnown = true;
}

void Backend_Scissor(GLint x, GLint y, GLsizei w, GLsizei h) { glScissor(x, y, w, h); }

void Backend_MatrixMode(GLenum mode) {
  glMatrixMode(mode);
  s_context.matrixMode = mode;
}

void Backend_LoadIdentity() {
  glLoadIdentity();
  Identity(CurrentMatrix());
}

void Backend_Rotatex(GLfixed angle, GLfixed x, GLfixed y, GLfixed z) {
  glRotatex(angle, x, y, z);
  double ax = Unit(x), ay = Unit(y), az = Unit(z);
  const double len = std::sqrt(ax * ax + ay * ay + az * az);
  if (len == 0) return;
  ax /= len;
  ay /= len;
  az /= len;
  const double a = Unit(angle) * M_PI / 180, c = std::cos(a), s = std::sin(a), k = 1 - c;
  const double r[16] = {ax * ax * k + c,
                        ay * ax * k + az * s,
                        ax * az * k - ay * s,
                        0,
                        ax * ay * k - az * s,
                        ay * ay * k + c,
                        ay * az * k + ax * s,
                        0,
                        ax * az * k + ay * s,
                        ay * az * k - ax * s,
                        az * az * k + c,
                        0,
                        0,
                        0,
                        0,
                        1};
  MultiplyCurrent(r);
}

void Backend_Translatex(GLfixed x, GLfixed y, GLfixed z) {
  glTranslatex(x, y, z);
  const double r[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, Unit(x), Unit(y), Unit(z), 1};
  MultiplyCurrent(r);
}

void Backend_Orthox(GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f) {
  glOrthox(l, r, b, t, n, f);
  const double L = Unit(l), R = Unit(r), B = Unit(b), T = Unit(t), N = Unit(n), F = Unit(f);
  if (R == L || T == B || F == N) return; // GL refuses it
  const double m[16] = {2 / (R - L),
                        0,
                        0,
                        0,
                        0,
                        2 / (T - B),
                        0,
                        0,
                        0,
                        0,
                        -2 / (F - N),
                        0,
                        -(R + L) / (R - L),
                        -(T + B) / (T - B),
                        -(F + N) / (F - N),
                        1};
  MultiplyCurrent(m);
}

void Backend_Frustumx(GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f) {
  glFrustumx(l, r, b, t, n, f);
  const double L = Unit(l), R = Unit(r), B = Unit(b), T = Unit(t), N = Unit(n), F = Unit(f);
  if (R == L || T == B || F == N || N <= 0 || F <= 0) return; // GL refuses it
  const double m[16] = {2 * N / (R - L),
                        0,
                        0,
                        0,
                        0,
                        2 * N / (T - B),
                        0,
                        0,
                        (R + L) / (R - L),
                        (T + B) / (T - B),
                        -(F + N) / (F - N),
                        -1,
                        0,
                        0,
                        -2 * F * N / (F - N),
                        0};
  MultiplyCurrent(m);
}

void Backend_TexEnvMode(GLint mode) {
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
  s_sent.envMode = mode;
}

void Backend_EnableClientState(GLenum array) { glEnableClientState(array); }

void Backend_PointArrays(const GLfixed* coords, const GLfixed* texCoords, const GLubyte* colours) {
  glVertexPointer(kVertexCoords, GL_FIXED, 0, coords);
  glTexCoordPointer(kVertexTexCoords, GL_FIXED, 0, texCoords);
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(kVertexColourBytes, GL_UNSIGNED_BYTE, 0, colours);
  s_sent.arrays = nullptr; // not a list's: the next draw points them again
}

void Backend_BindTexture(GLuint name) { Bind(name); }

void Backend_TexImage2D(GLint level, GLenum format, GLsizei w, GLsizei h, GLenum type, const void* data) {
  ++g_GLES_CallCounts.textureUploads;
  glTexImage2D(GL_TEXTURE_2D, level, (GLint)format, w, h, 0, format, type, data);
  TextureAlpha_Uploaded(s_sent.bound, s_context.unpackAlignment, level, format, type, w, h, data);
}

void Backend_TexSubImage2D(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                           const void* data) {
  ++g_GLES_CallCounts.textureUploads;
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, format, type, data);
  TextureAlpha_SubImage(s_sent.bound);
}

void Backend_CompressedTexImage2D(GLint level, GLenum format, GLsizei w, GLsizei h, GLsizei size,
                                  const void* data) {
  ++g_GLES_CallCounts.textureUploads;
  glCompressedTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, size, data);
  // Its alpha is not read: nothing is known.
  TextureAlpha_Uploaded(s_sent.bound, s_context.unpackAlignment, level, format, 0, w, h, data);
}

void Backend_TexParameter(GLenum pname, GLint value) {
  glTexParameterx(GL_TEXTURE_2D, pname, value);
  TextureAlpha_Parameter(s_sent.bound, pname, value);
}

void Backend_UnpackAlignment(GLint alignment) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  s_context.unpackAlignment = alignment;
}

GLuint Backend_GenTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name) ++g_GLES_CallCounts.texturesCreated;
  TextureAlpha_Made(name);
  return name;
}

void Backend_DeleteTexture(GLuint name) {
  ++g_GLES_CallCounts.texturesDeleted;
  glDeleteTextures(1, &name);
  TextureAlpha_Deleted(name);
  // GL unbinds a deleted texture that was bound.
  if (s_sent.bound == name) s_sent.bound = 0;
}

void Backend_DrawTwoTextures(GLuint colour, GLuint alpha, const GLfixed* xy, const GLfixed* uv1,
                             const GLfixed* uv2) {
  static const GLubyte white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255};
  static const GLubyte strip[4] = {0, 1, 3, 2};
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, colour);
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glClientActiveTexture(GL_TEXTURE0);
  glTexCoordPointer(2, GL_FIXED, 0, uv1);
  glActiveTexture(GL_TEXTURE1);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, alpha);
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glClientActiveTexture(GL_TEXTURE1);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, GL_FIXED, 0, uv2);
  glEnableClientState(GL_COLOR_ARRAY);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, white);
  glVertexPointer(2, GL_FIXED, 0, xy);
  ++g_GLES_CallCounts.drawCalls;
  g_GLES_CallCounts.indicesDrawn += 4;
  glDrawElements(GL_TRIANGLE_STRIP, 4, GL_UNSIGNED_BYTE, strip);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_TEXTURE_2D);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glActiveTexture(GL_TEXTURE0);
  glClientActiveTexture(GL_TEXTURE0);
  // What the first unit holds now; the arrays are pointed again by the next draw, which enables
  // the colour array again.
  s_sent.blend = true;
  s_sent.factorsKnown = true;
  s_sent.src = GL_SRC_ALPHA;
  s_sent.dst = GL_ONE_MINUS_SRC_ALPHA;
  s_sent.texturing = true;
  s_sent.bound = colour;
  s_sent.envMode = GL_MODULATE;
  s_sent.arrays = nullptr;
}
