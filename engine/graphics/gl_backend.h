// The back end: the one place that draws the batcher's commands on GL. It executes the lists it records
// (gl_renderer.h): at the end of a frame through the speed-ups' passes (frame_hold.h, which runs the
// occlusion pass and the comparison of where a frame changed), and otherwise, or under
// SPROCKLET_PLAIN_DRAW=1, as recorded, each command whole and in order. It sends each command's
// state where it differs from what GL was last sent, and counts every GL call it makes.
//
// The passes never call the batcher nor the back end: they read the list and leave a plan
// (draw_plan.h), which the back end carries out.
#pragma once

#include <GLES/gl.h>

#include "draw_list.h"
#include "quellar_types.h"

// Every GL call the back end and the texture calls (gl_direct.h) make is counted here; the
// benchmarks report these and tests check them.
struct GLES_CallCounts {
  u32 drawCalls;       // glDrawElements (and the copy's glDrawArrays)
  u32 indicesDrawn;    // indices those draws referenced
  u32 blendFuncs;      // glBlendFunc
  u32 blendSwitches;   // glEnable / glDisable of GL_BLEND
  u32 texEnvs;         // glTexEnv* (mode and colour)
  u32 textureBinds;    // glBindTexture
  u32 textureSwitches; // glEnable / glDisable of GL_TEXTURE_2D
  u32 textureUploads;  // glTexImage2D, glTexSubImage2D and glCompressedTexImage2D
  u32 texturesCreated;
  u32 texturesDeleted;
  // Of the draws, those that go on with the state of the draw just before under another scissor
  // rectangle or none: a batch drawn in pieces, whose parts the occlusion pass (occlusion.h) cut to
  // rectangles or drew whole, counts once.
  u32 pieceDraws;
  u32 stateReads; // glGet*, glIsEnabled, glGetString and glGetError: what GL was asked of its state
  u32 StateChanges() const { return blendFuncs + blendSwitches + texEnvs + textureBinds + textureSwitches; }
};
extern GLES_CallCounts g_GLES_CallCounts;

// What the rasteriser is given to fill, counted only while a benchmark asks for it: the area of
// every triangle drawn, clipped to the screen, in whole screens, apart for draws with blending off
// and on. Culled triangles count nothing; lists drawn in the 3D projection are not counted.
struct GLES_FillCounts {
  double opaque;
  double blended;
};
extern GLES_FillCounts g_GLES_FillCounts;
// Counts from now on against a screen of w x h pixels of the 2D projection; 0 x 0 stops counting.
void GLES_CountFill(int w, int h);

// A frame begins: what GL holds fixed for it is taken as the frame's context. `passes` is false
// where the speed-ups may not judge the frame (the screen turns, or the projection is not 2D).
void Backend_BeginFrame(bool passes);
// Executes the list's commands. At the end of a frame (`endOfFrame`) that nothing broke up, through
// the passes when they are on; otherwise as recorded, and when a frame is being drawn that frame is
// broken up: something is about to drive GL itself, and the rest of the frame is drawn as recorded
// too. `flat2D`: the list was recorded in the 2D projection (the fill is counted).
void Backend_Execute(DrawList& list, bool endOfFrame, bool flat2D);
// Sends every part of the state now, whatever GL was sent before (after GL was driven directly).
void Backend_ForceState(const DrawState& state);
// GL was driven directly: nothing of what the commands set is known to be in it.
void Backend_ForgetState();
// A new GL context: nothing of the old one is known, and the copy went with it.
void Backend_Reset();
// What the back end knows GL holds of a frame's context, from its own calls.
const DrawContext& Backend_KnownContext();
// Whether the context offers an extension (asked of GL once a context).
bool Backend_HasExtension(const char* name);

// --- GL driven outside the commands ---
// Everything the engine sets in GL goes through the calls below, each the GL call of its name, so
// that the back end always knows what GL holds: the frame's context (viewport, matrices, culling,
// tests) and the state the commands set are kept from these calls and never read back. Callers have
// the list drawn first, and say afterwards what they changed of the commands' state (gl_direct.h).
void Backend_Enable(GLenum cap, bool on); // glEnable, or glDisable when !on
void Backend_FrontFace(GLenum mode);
void Backend_CullFace(GLenum mode);
void Backend_ShadeModel(GLenum mode);
void Backend_DepthMask(GLboolean on);
void Backend_StencilMask(GLuint mask);
void Backend_Hint(GLenum target, GLenum mode);
void Backend_ClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void Backend_Clear(GLbitfield buffers);
void Backend_Viewport(GLint x, GLint y, GLsizei w, GLsizei h);
void Backend_Scissor(GLint x, GLint y, GLsizei w, GLsizei h);
void Backend_MatrixMode(GLenum mode);
void Backend_LoadIdentity();
void Backend_Rotatex(GLfixed angle, GLfixed x, GLfixed y, GLfixed z);
void Backend_Translatex(GLfixed x, GLfixed y, GLfixed z);
void Backend_Orthox(GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f);
void Backend_Frustumx(GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f);
void Backend_TexEnvMode(GLint mode);
void Backend_EnableClientState(GLenum array);
// The vertex, texture coordinate and colour arrays pointed at the arrays given (the colour array
// enabled).
void Backend_PointArrays(const GLfixed* coords, const GLfixed* texCoords, const GLubyte* colours);
// Texture work, counted in g_GLES_CallCounts and told to what is known of textures' alpha
// (texture_alpha.h).
void Backend_BindTexture(GLuint name);
void Backend_TexImage2D(GLint level, GLenum format, GLsizei w, GLsizei h, GLenum type, const void* data);
void Backend_TexSubImage2D(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                           const void* data);
void Backend_CompressedTexImage2D(GLint level, GLenum format, GLsizei w, GLsizei h, GLsizei size,
                                  const void* data);
void Backend_TexParameter(GLenum pname, GLint value);
void Backend_UnpackAlignment(GLint alignment);
GLuint Backend_GenTexture();
void Backend_DeleteTexture(GLuint name);
// The two-texture blit's draw: a quad of xy (4 corners, 24.8), its colour from `colour` and its
// alpha multiplied in from `alpha` on the second texture unit, blended over the screen; GL is left
// with the first unit's texture bound and enabled, blending on, the arrays pointed elsewhere.
void Backend_DrawTwoTextures(GLuint colour, GLuint alpha, const GLfixed* xy, const GLfixed* uv1,
                             const GLfixed* uv2);
