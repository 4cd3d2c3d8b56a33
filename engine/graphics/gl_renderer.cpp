// The batcher: the state cache and the batch, recorded into the frame's command list.
#include "gl_renderer.h"

#include <EGL/egl.h>

#include <cstring>

#include "texture_alpha.h"

GLES_FrontEnd g_GLES;

namespace {

// A quad adds 6 indices and a triangle 3: ending the batch at these counts keeps every array within
// its 1000 entries.
const u32 kQuadFlushAt = GLES_MAX_INDEXES - 5;
// Likewise a triangle goes in only with at most GLES_MAX_INDEXES - 3 used, and its 3 indices fill
// the array to its end at most.
const u32 kTriangleFlushAt = GLES_MAX_INDEXES - 2;

// The frame's commands, and the state of the batch being built (while it holds a triangle).
DrawList s_list;
DrawState s_batchState = {};
bool s_stateChanged = true; // the cache changed since the batch's state was taken
// The environment colour in GL fixed point; the cache's TextEnvironmentColorARGB only packs it for
// comparing.
GLfixed s_envColour[4] = {0, 0, 0, 0};

// A snapshot of the cache as a DrawState. The bound texture's TextureAlpha_Version is part of it,
// so a texture changed between two draws gives a state that differs, which ends the batch.
DrawState CurrentState() {
  DrawState s = {(u32)(g_GLES.BlendModeEnabled != 0),
                 g_GLES.BlendSourceFactor,
                 g_GLES.BlendDestFactor,
                 g_GLES.TextEnvironmentMode,
                 {s_envColour[0], s_envColour[1], s_envColour[2], s_envColour[3]},
                 g_GLES.Current_texName,
                 TextureAlpha_Version(g_GLES.Current_texName)};
  return s;
}

void Execute(bool endOfFrame) {
  Backend_Execute(s_list, endOfFrame, g_GLES.bRenderingMode2D != 0);
  s_list.Clear();
}

// The batch, recorded as the list's next command (a list with no room left is drawn first).
void EndBatch() {
  const u32 n = g_GLES.NumIndexesUsed;
  // An empty batch records nothing. A full list is drawn first, not as the end of a frame, which
  // breaks up a frame in progress; the batch then goes into the emptied list.
  if (n && !s_list.Append(s_batchState, g_GLES.Coords, g_GLES.TexCoords, g_GLES.Colors, g_GLES.NumVertexUsed,
                          g_GLES.Indexes, n)) {
    Execute(false);
    s_list.Append(s_batchState, g_GLES.Coords, g_GLES.TexCoords, g_GLES.Colors, g_GLES.NumVertexUsed,
                  g_GLES.Indexes, n);
  }
  g_GLES.NumIndexesUsed = 0;
  g_GLES.NumVertexUsed = 0;
}

// Before a primitive is appended: the batch ends when the state changed under it or it is full.
void PrepareAppend(u32 flushAt) {
  // The state check comes before the size check and runs only for a non-empty batch after a setter
  // ran. A change undone before the next primitive compares equal, so the batch goes on, e.g.
  // blending off then on again between two quads.
  if (g_GLES.NumIndexesUsed && s_stateChanged && CurrentState() != s_batchState) EndBatch();
  if (g_GLES.NumIndexesUsed >= flushAt) EndBatch();
  // Any value but 1 (GLES_ResetStateCache leaves 0) ends the batch once and sets it to 1.
  if (g_GLES.ColorBufferUsed != 1) {
    EndBatch();
    g_GLES.ColorBufferUsed = 1;
  }
  if (!g_GLES.NumIndexesUsed) s_batchState = CurrentState();
  s_stateChanged = false;
}

void PutColors(u32 first, int count, const unsigned char* rgba) {
  if (rgba)
    memcpy(&g_GLES.Colors[first * kVertexColourBytes], rgba, (size_t)count * kVertexColourBytes);
  else
    memset(&g_GLES.Colors[first * kVertexColourBytes], 255, (size_t)count * kVertexColourBytes);
}

} // namespace

void GLES_RenderQUAD(const int* xy, const int* uv, const unsigned char* rgba) {
  PrepareAppend(kQuadFlushAt);
  u32 v = g_GLES.NumVertexUsed;
  for (int i = 0; i < 4; ++i) {
    GLfixed* c = &g_GLES.Coords[(v + i) * kVertexCoords];
    c[0] = xy[i * 2];
    c[1] = xy[i * 2 + 1];
    c[2] = 0;
    g_GLES.TexCoords[(v + i) * kVertexTexCoords] = uv[i * 2];
    g_GLES.TexCoords[(v + i) * kVertexTexCoords + 1] = uv[i * 2 + 1];
  }
  PutColors(v, 4, rgba);
  // Two triangles, (v, v+1, v+2) and (v, v+2, v+3), share the diagonal from the first corner to
  // the third; with v = 8 the indices are 8, 9, 10, 8, 10, 11.
  GLushort* idx = &g_GLES.Indexes[g_GLES.NumIndexesUsed];
  idx[0] = (GLushort)v;
  idx[1] = (GLushort)(v + 1);
  idx[2] = (GLushort)(v + 2);
  idx[3] = (GLushort)v;
  idx[4] = (GLushort)(v + 2);
  idx[5] = (GLushort)(v + 3);
  g_GLES.NumVertexUsed += 4;
  g_GLES.NumIndexesUsed += 6;
}

int GLES_RenderTRIANGLE_3D(const int* xyz, const int* uv, const unsigned char* rgba) {
  PrepareAppend(kTriangleFlushAt);
  u32 v = g_GLES.NumVertexUsed;
  memcpy(&g_GLES.Coords[v * kVertexCoords], xyz, sizeof(GLfixed) * 3 * kVertexCoords);
  memcpy(&g_GLES.TexCoords[v * kVertexTexCoords], uv, sizeof(GLfixed) * 3 * kVertexTexCoords);
  PutColors(v, 3, rgba);
  GLushort* idx = &g_GLES.Indexes[g_GLES.NumIndexesUsed];
  idx[0] = (GLushort)v;
  idx[1] = (GLushort)(v + 1);
  idx[2] = (GLushort)(v + 2);
  g_GLES.NumVertexUsed += 3;
  g_GLES.NumIndexesUsed += 3;
  // The batch's index count after the triangle, e.g. 3 for the first triangle of a new batch.
  return (int)g_GLES.NumIndexesUsed;
}

void GLES_FlushBuffer() {
  // This is the not-end-of-frame path, so a frame being drawn is broken up and the rest of it is
  // drawn as recorded.
  EndBatch();
  Execute(false);
}

void GLES_BeginFrame(bool passes) {
  GLES_FlushBuffer(); // what came before the frame
  // The passes are allowed only in 2D mode, whatever the caller asks.
  Backend_BeginFrame(passes && g_GLES.bRenderingMode2D);
}

void GLES_EndFrame() {
  EndBatch();
  Execute(true);
}

void GLES_RenderFilledQuad(int x0, int y0, int x1, int y1, int r, int g, int b, int a) {
  GLES_SelectTexture(0, g_GLES.prefer_GL_NEAREST);
  const int xy[8] = {x0 * 256, y0 * 256, x1 * 256, y0 * 256, x1 * 256, y1 * 256, x0 * 256, y1 * 256};
  const int uv[8] = {};
  const unsigned char c[4] = {(unsigned char)r, (unsigned char)g, (unsigned char)b, (unsigned char)a};
  unsigned char rgba[16];
  for (int i = 0; i < 4; ++i)
    memcpy(rgba + i * 4, c, 4);
  GLES_RenderQUAD(xy, uv, rgba);
}

void GLES_BlendMode(int enable, GLenum src, GLenum dst) {
  if (enable) {
    g_GLES.BlendModeEnabled = 1;
    g_GLES.BlendSourceFactor = src;
    g_GLES.BlendDestFactor = dst;
  } else {
    // Turning blending off keeps the old factors, and they still take part in comparing states.
    g_GLES.BlendModeEnabled = 0;
  }
  s_stateChanged = true;
}

void GLES_SetTextEnvironmentMode(GLint mode) {
  g_GLES.TextEnvironmentMode = mode;
  s_stateChanged = true;
}

void GLES_SetTextEnvironmentColor(GLfixed r, GLfixed g, GLfixed b, GLfixed a) {
  // Each channel is its 8-bit value shifted left by 8, so r >> 8 lands in bits 0-7, g in 8-15, b
  // << 8 in 16-23 and a << 16 in 24-31; all four at 0xFF00 give 0xFFFFFFFF. An equal key marks
  // nothing.
  u32 key = (u32)g | ((u32)r >> 8) | ((u32)b << 8) | ((u32)a << 16);
  if (key == g_GLES.TextEnvironmentColorARGB) return;
  g_GLES.TextEnvironmentColorARGB = key;
  s_envColour[0] = r;
  s_envColour[1] = g;
  s_envColour[2] = b;
  s_envColour[3] = a;
  s_stateChanged = true;
}

void GLES_SelectTexture(GLuint name, GLint /*filter*/) {
  // The filter is ignored; selecting the bound texture again marks nothing.
  if (name != g_GLES.Current_texName) s_stateChanged = true;
  g_GLES.Current_texName = name;
}

// Each known mode but tinted also resets the environment to GL_MODULATE with colour zero; an
// unknown mode changes nothing.
void Renderer_SetBlendMode(Renderer_BlendMode mode, IDibBitmap* /*bitmap*/) {
  switch (mode) {
  case RENDERER_BLEND_NORMAL:
    GLES_BlendMode(1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    break;
  case RENDERER_BLEND_ADDITIVE:
    GLES_BlendMode(1, GL_SRC_ALPHA, GL_ONE);
    break;
  case RENDERER_BLEND_TINTED:
    GLES_BlendMode(1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLES_SetTextEnvironmentMode(GL_BLEND);
    return; // the environment colour comes from the vertices of the next blit
  case RENDERER_BLEND_OPAQUE:
    GLES_BlendMode(0, GL_ONE, GL_ZERO);
    break;
  case RENDERER_BLEND_PREMULTIPLIED:
    GLES_BlendMode(1, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    break;
  default:
    return;
  }
  GLES_SetTextEnvironmentMode(GL_MODULATE);
  GLES_SetTextEnvironmentColor(0, 0, 0, 0);
}

void GLES_SetupXY_UV_Pointers() { Backend_PointArrays(g_GLES.Coords, g_GLES.TexCoords, g_GLES.Colors); }

void GLES_ForgetGLState() { Backend_ForgetState(); }

void GLES_RestoreCachingSupport() {
  // Commands already recorded are drawn under the old state first. The cache is then set to normal
  // blending, modulate, colour zero and no texture, all of it is sent, and the arrays are pointed
  // at g_GLES again.
  GLES_FlushBuffer();
  GLES_SetTextEnvironmentColor(0, 0, 0, 0);
  GLES_SetTextEnvironmentMode(GL_MODULATE);
  GLES_BlendMode(1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  GLES_SelectTexture(0, g_GLES.prefer_GL_NEAREST);
  // GL was driven directly: every part of the state is sent again, now.
  Backend_ForceState(CurrentState());
  GLES_SetupXY_UV_Pointers();
}

void GLES_ResetStateCache() {
  // Recorded commands are dropped undrawn, with all that is known of the old context and its
  // textures. The cache goes back to its initial values, and ColorBufferUsed at 0 makes the first
  // append end the batch once.
  s_list.Clear();
  Backend_Reset();
  TextureAlpha_Reset();
  s_stateChanged = true;
  memset(s_envColour, 0, sizeof s_envColour);
  g_GLES.NumVertexUsed = 0;
  g_GLES.NumIndexesUsed = 0;
  g_GLES.BlendModeEnabled = 0;
  g_GLES.BlendSourceFactor = 0;
  g_GLES.BlendDestFactor = 0;
  g_GLES.TextEnvironmentMode = GL_MODULATE;
  g_GLES.TextEnvironmentColorARGB = 0;
  g_GLES.Current_texName = 0;
  g_GLES.ColorBufferUsed = 0;
  g_GLES.bRenderingMode2D = 0;
  g_GLES.bViewportSetUp = 0;
  g_GLES.bUpdate = 0;
}

void GLES_RenderToScreenOrSwapBuffers() {
  if (g_GLES.pfnSwapBuffers) {
    g_GLES.pfnSwapBuffers();
    return;
  }
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  // Swaps only while a display and a drawing surface are current; otherwise nothing is presented.
  if (display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE) eglSwapBuffers(display, surface);
}
