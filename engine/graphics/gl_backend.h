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
  u32 pieceDraws; // of the draws, those beyond a batch's first: a batch drawn in pieces (occlusion.h)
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

// A frame begins: what GL holds fixed for it and the state GL is in are read. `passes` is false
// where the speed-ups may not judge the frame (the screen turns, or the projection is not 2D).
void Backend_BeginFrame(bool passes);
// Executes the list's commands. At the end of a frame (`endOfFrame`) that nothing broke up, through
// the passes when they are on; otherwise as recorded, and when a frame is being drawn that frame is
// broken up: something is about to drive GL itself, and the rest of the frame is drawn as recorded
// too. `flat2D`: the list was recorded in the 2D projection (the fill is counted).
void Backend_Execute(DrawList& list, bool endOfFrame, bool flat2D);
// Sends every part of the state now, whatever GL was sent before (after GL was driven directly).
void Backend_ForceState(const DrawState& state);
// GL's bound texture was changed directly (to upload to it or set its parameters), or a texture
// was deleted (GL binds 0 in its place when it was bound).
void Backend_TextureBound(GLuint name);
void Backend_TextureDeleted(GLuint name);
// GL was driven directly: nothing of what the commands set is known to be in it.
void Backend_ForgetState();
// The vertex arrays were pointed elsewhere: the next draw points them again.
void Backend_ForgetArrays();
// A new GL context: nothing of the old one is known, and the copy went with it.
void Backend_Reset();
// Whether the context offers an extension (asked of GL once a context).
bool Backend_HasExtension(const char* name);
