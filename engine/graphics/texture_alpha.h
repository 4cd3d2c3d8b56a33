// What the drawing knows of each texture's alpha, learnt from the texels as they are uploaded:
// where they are fully opaque and where fully clear, by square cells of texels. The occlusion
// speed-up (occlusion.h) asks it which parts of a draw hide what lies under them and which change
// nothing.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <vector>

#include "quellar_types.h"

class TextureAlpha {
public:
  int width = 0, height = 0; // texels of level 0
  // Nothing is known: not uploaded, uploaded without pixels or in a format whose alpha is not read
  // here, or with mipmap levels (which minification could sample).
  bool unknown = true;
  bool noAlpha = false; // an RGB texture: every texel's alpha is 1
  bool repeats = false; // wraps round on an axis: a sample past an edge comes from the other side
  bool repeatsS = false, repeatsT = false;

  // Whether every texel of columns x0..x1 and rows y0..y1 (inclusive, within the texture) has
  // alpha 1, or alpha 0.
  bool AllOpaque(int x0, int y0, int x1, int y1) const;
  bool AllClear(int x0, int y0, int x1, int y1) const;
  // Whether some texel there has alpha 1, or alpha 0 (so that asking cell by cell can pay).
  bool AnyOpaque(int x0, int y0, int x1, int y1) const;
  bool AnyClear(int x0, int y0, int x1, int y1) const;

  // Learns level `level` of an upload of w x h texels (data null: contents undefined).
  void Learn(GLint level, GLenum format, GLenum type, int w, int h, const void* data, int unpackAlignment);
  void Forget();

private:
  // Cells of `shift`-sized squares; summed-area tables of the cells that are all opaque and all
  // clear, (across + 1) x (down + 1); and a bit for each opaque texel, rows of m_Words words, for
  // the texels at a rectangle's edge, which seldom fill their cells.
  int m_Shift = 3, m_Across = 0, m_Down = 0, m_Words = 0;
  std::vector<uint64_t> m_OpaqueBits;
  bool BitsSet(int x0, int x1, int y) const;
  bool m_Mipmapped = false; // levels past 0 were given: kept until the name is made or deleted anew
  std::vector<uint16_t> m_Opaque, m_Clear;
  int Count(const std::vector<uint16_t>& sums, int x0, int y0, int x1, int y1) const;
};

// The texture of a GL name, or null when nothing is known of it.
const TextureAlpha* TextureAlphaOf(GLuint name);
// The bound texture (`bound`, as the back end knows it) was given texels (after the upload call,
// with GL's unpack alignment), or a parameter (after glTexParameter); the texture named was made or
// deleted.
void TextureAlpha_Uploaded(GLuint bound, GLint unpackAlignment, GLint level, GLenum format, GLenum type,
                           int w, int h, const void* data);
void TextureAlpha_Parameter(GLuint bound, GLenum pname, GLint value);
// Part of the bound texture was given texels (after glTexSubImage2D): nothing is known of its alpha.
void TextureAlpha_SubImage(GLuint bound);
void TextureAlpha_Made(GLuint name);
void TextureAlpha_Deleted(GLuint name);
// A number that changes whenever anything that decides what the texture named gives a draw changes:
// its texels, its size, a parameter (wrap modes, filters), its making or deletion. Comparing it is
// how a frame drawn with the texture is known to come out as before.
u32 TextureAlpha_Version(GLuint name);
// A new GL context: every name is new.
void TextureAlpha_Reset();
