// A speed-up for backgrounds without an alpha channel (JPEGs): drawn unfaded in a blend that only
// fades, such a picture goes to the rasteriser without blending. It stays exact: every texel of
// a texture without an alpha map has alpha 1, so blending it at a tint alpha of 255 (whatever the
// tint's colour) gives source x 1 + destination x 0, the source as drawn without blending, to the bit. Off
// under SPROCKLET_PLAIN_DRAW=1 (plain_draw.h).
#pragma once

#include <GLES/gl.h>

class Surface;

// Turns blending off for its lifetime when the surface's picture can be drawn so, and back on after.
class OpaqueBackground {
public:
  explicit OpaqueBackground(Surface* s);
  ~OpaqueBackground();
  OpaqueBackground(const OpaqueBackground&) = delete;
  OpaqueBackground& operator=(const OpaqueBackground&) = delete;

private:
  GLenum m_src = 0, m_dst = 0;
};
