// Each texture's opaque and clear cells, learnt at upload.
#include "texture_alpha.h"

#include <GLES/glext.h>

#include <algorithm>
#include <cstring>

namespace {

// Textures by GL name; names past this are not followed (nothing is known of them).
const GLuint kMostNames = 1 << 16;
std::vector<TextureAlpha> s_textures;
// Each name's version, and the count of every change to any texture: a name past kMostNames takes
// that count as its version.
std::vector<u32> s_versions;
u32 s_changes = 0;

void Changed(GLuint name) {
  ++s_changes;
  if (!name || name >= kMostNames) return;
  if (name >= s_versions.size()) s_versions.resize(name + 1);
  s_versions[name] = s_changes;
}

TextureAlpha* Slot(GLuint name, bool make) {
  if (!name || name >= kMostNames) return nullptr;
  if (name >= s_textures.size()) {
    if (!make) return nullptr;
    s_textures.resize(name + 1);
  }
  return &s_textures[name];
}

// A texel's alpha as 0 (clear), 2 (opaque) or 1 (in between); -1 for a layout not read here.
int AlphaKind(GLenum format, GLenum type) {
  if ((format == GL_RGBA || format == GL_BGRA_EXT) && type == GL_UNSIGNED_BYTE) return 4;
  if (format == GL_RGBA && type == GL_UNSIGNED_SHORT_4_4_4_4) return 2;
  return -1;
}

} // namespace

int TextureAlpha::Count(const std::vector<uint16_t>& sums, int x0, int y0, int x1, int y1) const {
  const int stride = m_Across + 1;
  const int cx0 = x0 >> m_Shift, cy0 = y0 >> m_Shift, cx1 = (x1 >> m_Shift) + 1, cy1 = (y1 >> m_Shift) + 1;
  return sums[(size_t)cy1 * stride + cx1] - sums[(size_t)cy0 * stride + cx1] -
         sums[(size_t)cy1 * stride + cx0] + sums[(size_t)cy0 * stride + cx0];
}

bool TextureAlpha::BitsSet(int x0, int x1, int y) const {
  const uint64_t* row = &m_OpaqueBits[(size_t)y * m_Words];
  for (int x = x0; x <= x1;) {
    const int w = x >> 6, bit = x & 63, n = std::min(64 - bit, x1 - x + 1);
    const uint64_t mask = (n == 64 ? ~0ull : ((1ull << n) - 1)) << bit;
    if ((row[w] & mask) != mask) return false;
    x += n;
  }
  return true;
}

bool TextureAlpha::AllOpaque(int x0, int y0, int x1, int y1) const {
  if (unknown) return false;
  if (noAlpha) return true;
  // The cells the rectangle touches, all opaque: so is it.
  const int cx0 = x0 >> m_Shift, cy0 = y0 >> m_Shift, cx1 = x1 >> m_Shift, cy1 = y1 >> m_Shift;
  if (Count(m_Opaque, x0, y0, x1, y1) == (cx1 - cx0 + 1) * (cy1 - cy0 + 1)) return true;
  // Else the cells wholly inside it must be, and the texels of its edge are asked one by one. (A
  // cell index can be -1 here: multiplied, not shifted.)
  const int size = 1 << m_Shift;
  const int ix0 = (x0 + size - 1) >> m_Shift, iy0 = (y0 + size - 1) >> m_Shift;
  const int ix1 = ((x1 + 1) >> m_Shift) - 1, iy1 = ((y1 + 1) >> m_Shift) - 1;
  if (ix0 <= ix1 && iy0 <= iy1 &&
      Count(m_Opaque, ix0 * size, iy0 * size, ix1 * size + size - 1, iy1 * size + size - 1) !=
          (ix1 - ix0 + 1) * (iy1 - iy0 + 1))
    return false;
  for (int y = y0; y <= y1; ++y) {
    const bool innerRow = ix0 <= ix1 && y >= iy0 * size && y <= iy1 * size + size - 1;
    if (!innerRow) {
      if (!BitsSet(x0, x1, y)) return false;
      continue;
    }
    if (x0 < ix0 * size && !BitsSet(x0, ix0 * size - 1, y)) return false;
    if (x1 > ix1 * size + size - 1 && !BitsSet(ix1 * size + size, x1, y)) return false;
  }
  return true;
}

bool TextureAlpha::AllClear(int x0, int y0, int x1, int y1) const {
  if (unknown || noAlpha) return false;
  return Count(m_Clear, x0, y0, x1, y1) ==
         ((x1 >> m_Shift) - (x0 >> m_Shift) + 1) * ((y1 >> m_Shift) - (y0 >> m_Shift) + 1);
}

bool TextureAlpha::AnyOpaque(int x0, int y0, int x1, int y1) const {
  if (unknown) return false;
  return noAlpha || Count(m_Opaque, x0, y0, x1, y1) > 0;
}

bool TextureAlpha::AnyClear(int x0, int y0, int x1, int y1) const {
  if (unknown || noAlpha) return false;
  return Count(m_Clear, x0, y0, x1, y1) > 0;
}

void TextureAlpha::Forget() {
  const bool s = repeatsS, t = repeatsT, levels = m_Mipmapped;
  *this = TextureAlpha();
  repeatsS = s;
  repeatsT = t;
  repeats = s || t;
  m_Mipmapped = levels;
}

void TextureAlpha::Learn(GLint level, GLenum format, GLenum type, int w, int h, const void* data,
                         int unpackAlignment) {
  Forget();
  // A mipmap chain: minified draws may sample its smaller levels, whatever level 0 holds.
  if (level != 0) m_Mipmapped = true;
  if (m_Mipmapped || w <= 0 || h <= 0 || !data) return;
  width = w;
  height = h;
  if (format == GL_RGB) {
    noAlpha = true;
    unknown = false;
    return;
  }
  const int bytes = AlphaKind(format, type);
  if (bytes < 0) return;
  // Cells of 8 x 8 texels, larger for a texture so big that their count would pass 16 bits.
  m_Shift = 3;
  while ((((w - 1) >> m_Shift) + 1) * (((h - 1) >> m_Shift) + 1) > 65535)
    ++m_Shift;
  m_Across = ((w - 1) >> m_Shift) + 1;
  m_Down = ((h - 1) >> m_Shift) + 1;
  const int stride = m_Across + 1;
  m_Opaque.assign((size_t)stride * (m_Down + 1), 0);
  m_Clear.assign(m_Opaque.size(), 0);
  m_Words = (w + 63) / 64;
  m_OpaqueBits.assign((size_t)m_Words * h, 0);
  const int align = unpackAlignment > 0 ? unpackAlignment : 4;
  const size_t rowBytes = ((size_t)w * bytes + align - 1) / align * align;
  const unsigned char* pixels = (const unsigned char*)data;
  // Per cell: whether every texel is opaque, and whether every one is clear.
  std::vector<uint8_t> opaque((size_t)m_Across * m_Down, 1), clear(opaque.size(), 1);
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = pixels + (size_t)y * rowBytes;
    const size_t cellRow = (size_t)(y >> m_Shift) * m_Across;
    for (int x = 0; x < w; ++x) {
      unsigned a, top;
      if (bytes == 4) {
        a = row[(size_t)x * 4 + 3];
        top = 255;
      } else {
        uint16_t t;
        memcpy(&t, row + (size_t)x * 2, 2);
        a = t & 0xF;
        top = 15;
      }
      const size_t c = cellRow + (size_t)(x >> m_Shift);
      if (a == top) m_OpaqueBits[(size_t)y * m_Words + (x >> 6)] |= 1ull << (x & 63);
      if (a != top) opaque[c] = 0;
      if (a != 0) clear[c] = 0;
    }
  }
  for (int cy = 0; cy < m_Down; ++cy)
    for (int cx = 0; cx < m_Across; ++cx) {
      const size_t at = (size_t)(cy + 1) * stride + cx + 1, c = (size_t)cy * m_Across + cx;
      m_Opaque[at] =
          (uint16_t)(opaque[c] + m_Opaque[at - 1] + m_Opaque[at - stride] - m_Opaque[at - stride - 1]);
      m_Clear[at] = (uint16_t)(clear[c] + m_Clear[at - 1] + m_Clear[at - stride] - m_Clear[at - stride - 1]);
    }
  unknown = false;
}

const TextureAlpha* TextureAlphaOf(GLuint name) {
  const TextureAlpha* t = Slot(name, false);
  return t && !t->unknown ? t : nullptr;
}

void TextureAlpha_Uploaded(GLuint bound, GLint unpackAlignment, GLint level, GLenum format, GLenum type,
                           int w, int h, const void* data) {
  Changed(bound);
  if (TextureAlpha* t = Slot(bound, true)) t->Learn(level, format, type, w, h, data, unpackAlignment);
}

void TextureAlpha_SubImage(GLuint bound) {
  Changed(bound);
  if (TextureAlpha* t = Slot(bound, false)) t->Forget();
}

void TextureAlpha_Parameter(GLuint bound, GLenum pname, GLint value) {
  Changed(bound);
  if (pname != GL_TEXTURE_WRAP_S && pname != GL_TEXTURE_WRAP_T) return;
  if (TextureAlpha* t = Slot(bound, true)) {
    (pname == GL_TEXTURE_WRAP_S ? t->repeatsS : t->repeatsT) = value == GL_REPEAT;
    t->repeats = t->repeatsS || t->repeatsT;
  }
}

void TextureAlpha_Made(GLuint name) {
  Changed(name);
  // A name used again starts afresh, wrapping round as GL's textures do until told otherwise.
  if (TextureAlpha* t = Slot(name, true)) {
    *t = TextureAlpha();
    t->repeats = t->repeatsS = t->repeatsT = true;
  }
}

void TextureAlpha_Deleted(GLuint name) {
  Changed(name);
  if (TextureAlpha* t = Slot(name, false)) *t = TextureAlpha();
}

u32 TextureAlpha_Version(GLuint name) {
  if (!name) return 0;
  if (name >= kMostNames) return s_changes;
  return name < s_versions.size() ? s_versions[name] : 0;
}

void TextureAlpha_Reset() {
  s_textures.clear();
  s_versions.clear();
  ++s_changes;
}
