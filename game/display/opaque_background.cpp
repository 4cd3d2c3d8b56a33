// OpaqueBackground: blending off for a picture that hides what lies under it.
#include "opaque_background.h"

#include "dib_bitmap.h"
#include "display.h"
#include "gl_renderer.h"
#include "plain_draw.h"
#include "surface.h"
#include "texture2d.h"

// The checks run in order, and any failure leaves m_src at 0 so that the destructor restores
// nothing. Blending is switched off only for a full-alpha tint, a modulating texture environment,
// the usual over-blend and a picture without alpha bits.
OpaqueBackground::OpaqueBackground(Surface* s) {
  const GLenum src = g_GLES_BlendSourceFactor, dst = g_GLES_BlendDestFactor;
  if (!SpeedUpOn(SpeedUp::OpaqueBackground) || !g_GLES_BlendModeEnabled || lastBlendA < 255 ||
      g_GLES_TextEnvironmentMode != GL_MODULATE || dst != GL_ONE_MINUS_SRC_ALPHA ||
      (src != GL_SRC_ALPHA && src != GL_ONE) || !s || !s->texture || !s->texture->bitmap ||
      s->texture->bitmap->GetAlphaBits())
    return;
  // GL_ONE and GL_SRC_ALPHA are both nonzero, so a nonzero m_src records that this object turned
  // blending off.
  m_src = src;
  m_dst = dst;
  GLES_BlendMode(0, src, dst);
}

OpaqueBackground::~OpaqueBackground() {
  // Blending comes back on with the same factors that were saved, and only when the constructor
  // turned it off.
  if (m_src) GLES_BlendMode(1, m_src, m_dst);
}
