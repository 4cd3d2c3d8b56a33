// The batcher, the front end of the drawing: every textured quad and triangle the engine draws is
// appended to one set of vertex arrays (a batch), and each batch is recorded, with the state cached
// here that it is drawn with (blend function, texture environment and colour, bound texture), as a
// command of the frame's list (draw_list.h). The back end (gl_backend.h) draws the list at the end of
// the frame, or sooner when something is about to drive GL itself (gl_direct.h says how such code
// goes about it). A state change ends the batch only when a triangle comes under the new state: a
// change and its undoing with nothing drawn between cost nothing.
#pragma once

#include <GLES/gl.h>

#include <cstdint>

#include "draw_list.h"
#include "gl_backend.h"
#include "quellar_types.h"

class CAppGraphics;
class IDibBitmap;

// Blend modes of Renderer_SetBlendMode.
typedef int Renderer_BlendMode;
enum {
  RENDERER_BLEND_NORMAL = 0,        // source alpha over
  RENDERER_BLEND_ADDITIVE = 1,      // source alpha added
  RENDERER_BLEND_TINTED = 2,        // texture environment GL_BLEND with the environment colour
  RENDERER_BLEND_OPAQUE = 3,        // blending off
  RENDERER_BLEND_PREMULTIPLIED = 4, // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
};

// Texture wrap modes: 1 repeats, anything else clamps to the edge.
typedef int Renderer_TextureMapMode;
enum {
  RENDERER_TEXTURE_CLAMP = 0,
  RENDERER_TEXTURE_REPEAT = 1,
};

// The front end's state, all of it: the batch being built, the state cache, the frame's flags the
// hardware bitmap shares and the platform's swap.
struct GLES_FrontEnd {
  // The batch's vertex arrays, in the layout of draw_list.h: positions are pixels x 256 (24.8),
  // texture coordinates 16.16.
  GLfixed Coords[GLES_MAX_VERTICES * kVertexCoords];
  GLfixed TexCoords[GLES_MAX_VERTICES * kVertexTexCoords];
  GLubyte Colors[GLES_MAX_VERTICES * kVertexColourBytes];
  GLushort Indexes[GLES_MAX_INDEXES];
  u32 NumVertexUsed = 0;
  u32 NumIndexesUsed = 0;

  // State cache: what the next triangles are drawn with.
  int BlendModeEnabled = 0;
  GLenum BlendSourceFactor = 0;
  GLenum BlendDestFactor = 0;
  GLint TextEnvironmentMode = GL_MODULATE;
  u32 TextEnvironmentColorARGB = 0;
  GLuint Current_texName = 0; // 0 while texturing is off
  int ColorBufferUsed = 0;
  GLint prefer_GL_LINEAR = GL_LINEAR;   // filter of new textures
  GLint prefer_GL_NEAREST = GL_NEAREST; // passed to GLES_SelectTexture, which ignores it

  // Frame state shared with the hardware bitmap.
  int bRenderingMode2D = 0; // triangles off screen are skipped only in 2D mode
  int bViewportSetUp = 0;   // the viewport is set once per context
  int bUpdate = 0;          // the first HWBeginScene has set GL up

  // Presents the frame. The platform layer installs its swap here; without one the current EGL
  // surface is swapped.
  void (*pfnSwapBuffers)() = nullptr;
};
extern GLES_FrontEnd g_GLES;

// Appends a quad: xy = 4 x (x, y) in 24.8, uv = 4 x (u, v) in 16.16, rgba = 16 bytes or null
// for opaque white. Corners go top-left, top-right, bottom-right, bottom-left (clockwise).
void GLES_RenderQUAD(const int* xy, const int* uv, const unsigned char* rgba);
// Appends a triangle: 3 x (x, y, z), 3 x (u, v), 12 colour bytes or null; answers the index count.
int GLES_RenderTRIANGLE_3D(const int* xyz, const int* uv, const unsigned char* rgba);
// Has everything recorded so far drawn, now. Code about to drive GL itself calls it first
// (gl_direct.h); in the middle of a frame the frame is then drawn as recorded.
void GLES_FlushBuffer();
// A frame of the screen begins, once its projection is set: its commands are drawn at its end
// (GLES_EndFrame), through the speed-ups' passes when `passes` allows them (it does not while the
// screen turns) and when they are on.
void GLES_BeginFrame(bool passes);
// The frame is complete: everything recorded in it is drawn.
void GLES_EndFrame();
// Turns texturing off and appends a quad of one colour over pixels x0..x1, y0..y1.
void GLES_RenderFilledQuad(int x0, int y0, int x1, int y1, int r, int g, int b, int a);

// These set the state the next triangles are drawn with; see above.
void GLES_BlendMode(int enable, GLenum src, GLenum dst);
void GLES_SetTextEnvironmentMode(GLint mode);
// Channels in GL fixed point: the 8-bit value shifted left by 8.
void GLES_SetTextEnvironmentColor(GLfixed r, GLfixed g, GLfixed b, GLfixed a);
void GLES_SelectTexture(GLuint name, GLint filter);
void Renderer_SetBlendMode(Renderer_BlendMode mode, IDibBitmap* bitmap = nullptr);
void Renderer_SetTextureMapMode(Renderer_TextureMapMode s, Renderer_TextureMapMode t, IDibBitmap* bitmap);
void GLES_SetupXY_UV_Pointers();
// After code that drove GL directly: forces GL back into the state the cache describes, now.
void GLES_RestoreCachingSupport();
// After code that drove GL directly (gl_direct.h): nothing of what the commands set is known to be
// in GL any more, and the next command sends all of it.
void GLES_ForgetGLState();
// Forgets everything cached about GL, for a new context: the next frame sets GL up from scratch.
void GLES_ResetStateCache();

void GLES_Set2DRenderingMode(CAppGraphics* game, IDibBitmap* screen);
void GLES_Set3DRenderingMode(CAppGraphics* game, IDibBitmap* screen);

// The screen bitmap under the GL renderer (sets the renderer type to 5), and any other bitmap.
IDibBitmap* OGLES_InitAndCreateRenderTarget(CAppGraphics* game);
IDibBitmap* OGLES_CreateBitmap(CAppGraphics* game);
void OGLES_RemoveBitmapFromList(IDibBitmap* bitmap);

// Presents the frame (GLES_FrontEnd::pfnSwapBuffers).
void GLES_RenderToScreenOrSwapBuffers();
