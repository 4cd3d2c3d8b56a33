// A speed-up for screens whose first layers stand still: the frame's calls bound for GL are held
// back and, when the frame is complete, compared with the frame before. The part of them that came
// the same way twice is drawn once and copied (a texture of the colour buffer at its own depth); from
// then on, while a frame starts with the same calls, the copy is drawn in their place, pixel for
// pixel and without filtering, and only the rest is sent.
//
// How it keeps the picture exact: the copy holds exactly the pixels those calls left (same depth,
// drawn back 1:1 with GL_NEAREST and blending off), and it is made only of calls whose pixels do not
// depend on what the screen held before them: the first draw among them covers the whole viewport
// with blending off. The calls are compared through a hash of everything they send (state, vertices,
// indices) together with what else decides their pixels: the state GL had before them, the
// projection and viewport, and every texture upload, creation or deletion. Where the occlusion pass
// (occlusion.h) left part of those calls out, under later draws that hide it, the copy also serves a
// frame whose calls came the same before the pass, as long as every cell where the pass left them
// out in the copied frame is hidden again: whatever the copy holds there is drawn over. Anything
// that drives GL itself in the middle of a frame (a texture made or filled, a projection changed)
// has what was held sent first, in order, and the rest of the frame goes straight to GL. A copy of
// a whole frame also serves later frames that differ from it only in a small part of the screen
// (changed_area.h says how).
//
// Off under SPROCKLET_PLAIN_DRAW=1 (plain_draw.h), and wherever the screen turns.
#pragma once

#include <GLES/gl.h>

#include "quellar_types.h"

// Whether calls bound for GL are being held; the counted GL calls (gl_calls.h) hand them over.
extern bool g_frameHolding;

// Starts holding a frame's calls, once its 2D projection is set; allowed is false while the screen
// turns, which draws differently every frame.
void FrameHold_Begin(bool allowed);
// The next flush ends the frame: what was held is compared, drawn and sent, the copy made or used.
void FrameHold_EndOfFrame();
// Sends what was held, in order, and stops holding: something is about to drive GL itself. At the
// end of a frame it ends the frame instead.
void FrameHold_Release();
// A new GL context: the copy went with the old one.
void FrameHold_Reset();

// The held calls, from the counted GL calls. A draw takes the batcher's arrays as they are.
void FrameHold_Draw(GLsizei count, const GLushort* indices);
enum class HeldCall : u8 { Blending, BlendFunc, EnvMode, EnvColour, Bind, Texturing };
void FrameHold_Call(HeldCall call, u32 a, u32 b = 0, const GLfixed* colour = nullptr);

// How many frames drew the copy in place of their first calls, and how many copies were made; how
// many frames showed a copy of a whole frame around the part where they differ from it
// (changed_area.h); how many held triangles the occlusion pass left out (occlusion.h).
struct FrameHoldCounts {
  u32 copiesDrawn, copiesMade;
  u32 changedAreas;
  u32 trianglesLeftOut;
};
extern FrameHoldCounts g_FrameHoldCounts;
