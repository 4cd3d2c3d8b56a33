// Paints texels of a loaded picture's GL textures in one colour, as a pack whose picture held that
// colour there would have them: a test can then tell whether a screen draws the pack's picture.
#pragma once

#include <GLES/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "dib_bitmap.h"
#include "gl_direct.h"
#include "texture_data.h"

// The texels x0..x1, y0..y1 (x1, y1 excluded) of the bitmap's logical picture, on every tile they
// reach, become (r, g, b, a); false when the bitmap has no texture or GL refused.
inline bool PaintTexels(IDibBitmap* bitmap, int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b,
                        uint8_t a) {
  QuellarTextureData* td = bitmap ? bitmap->GetHWResource() : nullptr;
  if (!td || td->m_nTileCount < 1 || td->m_nLogicalWidth < 1 || td->m_nLogicalHeight < 1) return false;
  // Stored texels per logical one: 2 for a double-resolution picture.
  const int kx = td->m_nImageWidth / td->m_nLogicalWidth, ky = td->m_nImageHeight / td->m_nLogicalHeight;
  x0 *= kx;
  x1 *= kx;
  y0 *= ky;
  y1 *= ky;
  const GLenum type = td->m_nPixelType;
  GLES_FlushBuffer();
  while (glGetError() != GL_NO_ERROR) {
  }
  for (int row = 0; row < td->m_nTilesDown; ++row)
    for (int col = 0; col < td->m_nTilesAcross; ++col) {
      const QuellarTextureTile& t = td->m_pTiles[row * td->m_nTilesAcross + col];
      const int ox = col * td->m_nTileWidth, oy = row * td->m_nTileHeight;
      const int a0 = std::max(x0 - ox, 0), b0 = std::max(y0 - oy, 0);
      const int a1 = std::min(x1 - ox, t.texWidth), b1 = std::min(y1 - oy, t.texHeight);
      if (a0 >= a1 || b0 >= b1) continue;
      const size_t n = (size_t)(a1 - a0) * (size_t)(b1 - b0);
      GLC_BindTexture(t.name);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      if (type == GL_UNSIGNED_BYTE) {
        std::vector<uint8_t> texels(n * 4);
        for (size_t i = 0; i < n; ++i) {
          texels[i * 4] = r;
          texels[i * 4 + 1] = g;
          texels[i * 4 + 2] = b;
          texels[i * 4 + 3] = a;
        }
        GLC_TexSubImage2D(a0, b0, a1 - a0, b1 - b0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
      } else if (type == GL_UNSIGNED_SHORT_4_4_4_4) {
        const uint16_t v = (uint16_t)((r >> 4) << 12 | (g >> 4) << 8 | (b >> 4) << 4 | a >> 4);
        const std::vector<uint16_t> texels(n, v);
        GLC_TexSubImage2D(a0, b0, a1 - a0, b1 - b0, GL_RGBA, type, texels.data());
      } else {
        const uint16_t v = (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
        const std::vector<uint16_t> texels(n, v);
        GLC_TexSubImage2D(a0, b0, a1 - a0, b1 - b0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, texels.data());
      }
    }
  GLES_RestoreCachingSupport();
  return glGetError() == GL_NO_ERROR;
}
