// A pass over a frame's command list (draw_list.h) for pictures without an alpha channel (the
// backgrounds, JPEGs): a command that blends such a picture over the screen at full alpha is drawn
// without blending, which costs the rasteriser less and lets the frame hold (frame_hold.h) see that
// it hides what lies under it.
//
// How it keeps the picture exact. The command's texture is an RGB one, so every texel's alpha is 1;
// the texture environment modulates, so the fragment's alpha is the vertex alpha, 255 on every
// vertex, times 1: exactly 1. Blending with a source factor of the source alpha (or one) and a
// destination factor of one minus the source alpha then gives source x 1 + destination x 0, the
// source as drawn without blending, to the bit, whatever the vertex colours. Only the command's
// blending is turned off; its factors, texture and vertices stay as recorded. Off under
// SPROCKLET_PLAIN_DRAW=1 (plain_draw.h).
#pragma once

#include "draw_list.h"

class OpaqueBackground {
public:
  // Turns blending off in the commands of the list it changes nothing for.
  void Run(DrawList& list) const;
  // Whether a command, as recorded, gives the same pixels without blending.
  static bool Unblendable(const DrawList& list, const DrawCommand& c);
};
