// Texture tiles: layout, pixel conversion and upload, atlas items, and the quad and triangle
// blits that draw from them through the batcher.
#include "texture_data.h"

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app_graphics.h"
#include "byte_order.h"
#include "dib_bitmap.h"
#include "files.h"
#include "gl_direct.h"
#include "image_loaders.h"
#include "parser.h"
#include "polygon_clip.h"
#include "terminal_log.h"

// Upper bounds for one tile's texture: GetBestTextureDimensions sets any side at or past them to
// exactly these values, so larger bitmaps are split into several tiles.
int gMaxTextureWidth = 1024;
int gMaxTextureHeight = 1024;
// Lower bounds applied after rounding up, so a 3x5 bitmap still gets an 8x8 texture.
int gMinTextureWidth = 8;
int gMinTextureHeight = 8;
// The long side may be at most this many times the short one; GetBestTextureDimensions doubles the
// short side until it is, so 1024x8 becomes 1024x64.
int gMaxTextureAspectRatio = 16;
// Byte size of the shared staging buffer; a tile upload larger than this is refused. A 1024x1024
// tile at four bytes a texel (4194304 bytes) fits.
int g_nTextureDataBufferSize = 4 * 1024 * 1024 + 1024;
// Allocated by the first GLES_CopyImageToTexture and kept for every later one; each tile's texels
// are built here before they go to GL.
unsigned char* g_pTextureDataBuffer = nullptr;
// Read both when a surface picks its minification filter and when UploadLevels decides whether to
// build smaller levels, so the two agree only if it does not change in between.
bool g_bDunmarrowMakeMipMapsForTexture = false;
// When set, UploadLevels halves each tile's texels before level 0 is given to GL.
bool g_bDunmarrowLoadTextureHalfSize = false;
// While set, old GL names are not deleted, tiles are never reused, and uploads keep the pixel type
// recorded for the texture earlier.
bool g_bRestoringLostContext = false;

namespace {

// Smallest s with 1 << s >= v: 64 gives 6 and 48 rounds up to 6 as well; v of 1 or less gives 0.
int Log2Up(int v) {
  int s = 0;
  while ((1 << s) < v)
    ++s;
  return s;
}

// Smallest power of two not below v, so 100 gives 128; v of 1 or less gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v)
    p <<= 1;
  return p;
}

// Image size over cell size in 16.16, rounded: a 1500-texel image over 1024-texel cells gives
// 96000, about 1.46. Equal sizes return exactly one with no float step.
FIXED_FLOAT_16 ScaleOf(int image, int cell) {
  if (image == cell) return FIXED_FLOAT_16_ONE;
  return (FIXED_FLOAT_16)((double)image / cell * 65536.0 + 0.5);
}

} // namespace

// Picks a texture size for w x h in place: each side goes to the next power of two, or to the
// maximum if it is at least that large, then up to the minimum, then the short side doubles for
// the aspect rule. For 2000x5: 1024 and 8, then 8 doubles to 64.
void GetBestTextureDimensions(int& w, int& h) {
  w = w < gMaxTextureWidth ? NextPow2(w) : gMaxTextureWidth;
  h = h < gMaxTextureHeight ? NextPow2(h) : gMaxTextureHeight;
  if (w < gMinTextureWidth) w = gMinTextureWidth;
  if (h < gMinTextureHeight) h = gMinTextureHeight;
  if (w < h && h > gMaxTextureAspectRatio * w)
    while (gMaxTextureAspectRatio * w < h)
      w *= 2;
  if (w > h && w > gMaxTextureAspectRatio * h)
    while (gMaxTextureAspectRatio * h < w)
      h *= 2;
}

QuellarTextureData::QuellarTextureData(CAppGraphics* game) : m_pGame(game) {}

QuellarTextureData::~QuellarTextureData() { ReleaseTextureData(); }

// Mask and shift stay in step with the 64-texel cell (63 is 64 - 1, 1 << 6 is 64); GetTexture
// relies on this to split a coordinate into tile and offset.
void QuellarTextureData::ResetTileDefaults() {
  m_nTileWidth = m_nTileHeight = 64;
  m_nXMask = m_nYMask = 63;
  m_nXShift = m_nYShift = 6;
}

// Drops all tiles and restores the default cell layout. An atlas item only holds its atlas's
// array, so it lets go of the pointer; the atlas alone deletes names and array.
void QuellarTextureData::ReleaseTextureData() {
  if (m_pTiles) {
    if (!m_bFromAtlas) {
      for (int i = 0; i < m_nTileCount; ++i) {
        GLuint name = m_pTiles[i].name;
        if (!name) continue;
        // Clears the cached current name so a later select does not take the deleted name to be
        // still bound.
        if (name == g_GLES.Current_texName) g_GLES.Current_texName = 0;
        // During a lost-context restore the names belong to the old context and are not passed to
        // GL.
        if (!g_bRestoringLostContext) GLC_DeleteTexture(name);
      }
      delete[] m_pTiles;
    }
    m_pTiles = nullptr;
  }
  m_nTileCount = m_nTilesAcross = m_nTilesDown = 0;
  ResetTileDefaults();
  m_bFromAtlas = 0;
  m_pParentAtlas = nullptr;
}

// Derives the logical sizes from stored texel sizes, halving all of them for a 2x image: 128-texel
// tiles give cells of 64 (mask 63, shift 6), and a sub-rectangle at x 10 gets m_nSubX16 of 5.0. It
// always starts from texWidth, texHeight and the m_nSub values, so calling it again gives the same
// result.
void QuellarTextureData::ApplyResolution() {
  int half = m_b2xImage ? 1 : 0;
  m_nLogicalWidth = m_nImageWidth >> half;
  m_nLogicalHeight = m_nImageHeight >> half;
  int cellW = m_nTileWidth >> half, cellH = m_nTileHeight >> half;
  m_nXMask = cellW - 1;
  m_nYMask = cellH - 1;
  m_nXShift = Log2Up(cellW);
  m_nYShift = Log2Up(cellH);
  m_nSubX16 = (FIXED_FLOAT_16)(((u32)m_nSubX << 16) >> half);
  m_nSubY16 = (FIXED_FLOAT_16)(((u32)m_nSubY << 16) >> half);
  m_nWidth16 = (FIXED_FLOAT_16)(((u32)m_nSubWidth << 16) >> half);
  m_nHeight16 = (FIXED_FLOAT_16)(((u32)m_nSubHeight << 16) >> half);
  for (int i = 0; i < m_nTileCount; ++i) {
    QuellarTextureTile& t = m_pTiles[i];
    // usedWidth is what GetTexture clips a span to, and log2Width what it divides offsets by to
    // get u.
    t.usedWidth = t.texWidth >> half;
    t.usedHeight = t.texHeight >> half;
    t.log2Width = Log2Up(t.usedWidth);
    t.log2Height = Log2Up(t.usedHeight);
  }
}

// Builds tile records, still without GL names, for W x H stored texels. For 1500 x 300: cells of
// 1024 x 512, two across and one down; the right tile holds the 476 leftover columns in a 512 x
// 512 texture; m_nUScale 96000, m_nVScale 38400.
int QuellarTextureData::CreateTextureTiles(IDibBitmap* bitmap) {
  int W = bitmap->GetStoredWidth(), H = bitmap->GetStoredHeight();
  if (W <= 0 || H <= 0) return 0;
  int cellW = W, cellH = H;
  GetBestTextureDimensions(cellW, cellH);
  int across = (W + cellW - 1) / cellW, down = (H + cellH - 1) / cellH;
  // Value-initialised, so every name starts at 0 and CreateTextureData can tell which tiles still
  // need a surface.
  QuellarTextureTile* tiles = new (std::nothrow) QuellarTextureTile[(size_t)across * down]();
  if (!tiles) return 0;
  m_pTiles = tiles;
  m_nTilesAcross = across;
  m_nTilesDown = down;
  m_nTileCount = across * down;
  m_nTileWidth = cellW;
  m_nTileHeight = cellH;
  m_nXMask = cellW - 1;
  m_nYMask = cellH - 1;
  m_nXShift = Log2Up(cellW);
  m_nYShift = Log2Up(cellH);

  // Leftover sizes of a partial last column and row, each rounded by GetBestTextureDimensions; the
  // other side passed along is discarded.
  int lastColW = cellW, lastRowH = cellH;
  if (W % cellW) {
    int h = cellH;
    lastColW = W % cellW;
    GetBestTextureDimensions(lastColW, h);
  }
  if (H % cellH) {
    int w = cellW;
    lastRowH = H % cellH;
    GetBestTextureDimensions(w, lastRowH);
  }
  for (int row = 0; row < down; ++row) {
    for (int col = 0; col < across; ++col) {
      QuellarTextureTile& t = tiles[row * across + col];
      int w = cellW, h = cellH;
      bool lastCol = col == across - 1 && W % cellW, lastRow = row == down - 1 && H % cellH;
      if (lastCol && lastRow) {
        w = lastColW;
        h = lastRowH;
        // The corner tile's two leftover sides are rounded again together so the pair keeps the
        // aspect rule.
        GetBestTextureDimensions(w, h);
      } else if (lastCol) {
        w = lastColW;
      } else if (lastRow) {
        h = lastRowH;
      }
      t.texWidth = t.usedWidth = w;
      t.texHeight = t.usedHeight = h;
      t.log2Width = Log2Up(w);
      t.log2Height = Log2Up(h);
    }
  }
  m_nUScale = ScaleOf(W, cellW);
  m_nVScale = ScaleOf(H, cellH);
  return 1;
}

// Uploads a bitmap's pixels and alpha into tiles. Same size and kind keep the existing tiles and
// names and only re-upload texels; anything else starts afresh. Returns 0 when the bitmap has
// neither pixels nor alpha, or when a surface or copy fails.
int QuellarTextureData::CreateTextureData(IDibBitmap* bitmap, bool alphaOnly) {
  // An atlas item has no texels of its own, so it binds again to the atlas's tiles with its
  // recorded rectangle.
  if (m_bFromAtlas)
    return SetTextureDataFromAtlas(m_pParentAtlas, m_nSubX, m_nSubY, m_nSubWidth, m_nSubHeight,
                                   m_bSecondResource);
  if (!bitmap || bitmap->ArePixelsReleased()) return 0;
  bool hasPixels = bitmap->GetBits() != nullptr, hasAlpha = bitmap->GetAlphaBits() != nullptr;
  if (!hasPixels && !hasAlpha) return 0;
  int W = bitmap->GetStoredWidth(), H = bitmap->GetStoredHeight();
  // Kind 2 marks a texture with an alpha map, 1 one without; a change of kind forces new tiles.
  int kind = hasAlpha ? 2 : 1;
  bool reuse = m_pTiles && !m_bPVRAtlas && m_nImageWidth == W && m_nImageHeight == H && m_nKind == kind &&
               !g_bRestoringLostContext;
  if (!reuse) {
    ReleaseTextureData();
    m_bPVRAtlas = 0;
    if (!CreateTextureTiles(bitmap)) return 0;
  }
  for (int row = 0, y = 0; row < m_nTilesDown; ++row, y += m_nTileHeight) {
    // x and y step by the full cell size, which is each tile's origin in the bitmap even where the
    // last tile is smaller.
    for (int col = 0, x = 0; col < m_nTilesAcross; ++col, x += m_nTileWidth) {
      QuellarTextureTile& t = m_pTiles[row * m_nTilesAcross + col];
      if (!t.name) {
        t.name = GLES_CreateTextureSurface(t.texWidth, t.texHeight, hasAlpha);
        if (!t.name) return 0;
      }
      if (!GLES_CopyImageToTexture(this, m_pGame, t.name, bitmap, x, y, t.texWidth, t.texHeight, hasAlpha,
                                   alphaOnly))
        return 0;
    }
  }
  m_nImageWidth = W;
  m_nImageHeight = H;
  m_nSubX = m_nSubY = 0;
  m_nSubWidth = W;
  m_nSubHeight = H;
  m_nKind = kind;
  m_b2xImage = bitmap->m_b2xImage;
  ApplyResolution();
  return 1;
}

// Makes this object an item of an atlas: it points at the atlas's tiles and records rectangle x,
// y, w, h in the atlas's stored texels. second picks the atlas's second hardware resource.
int QuellarTextureData::SetTextureDataFromAtlas(IDibBitmap* atlas, int x, int y, int w, int h, bool second) {
  if (!atlas) return 0;
  QuellarTextureData* src =
      second ? static_cast<QuellarTextureData*>(atlas->GetHWResource2()) : atlas->GetHWResource();
  // Taking tiles from itself is refused: ReleaseTextureData below would free the array before it
  // is shared.
  if (!src || src == this || !src->m_pTiles || src->m_nTileCount <= 0) return 0;
  // An item reaching past its atlas would address tiles that do not exist.
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > src->m_nImageWidth - w || y > src->m_nImageHeight - h)
    return 0;
  ReleaseTextureData();
  // The array is shared, not copied, so the item's tiles stay valid only while the atlas keeps
  // them; m_bFromAtlas makes ReleaseTextureData leave them alone.
  m_pTiles = src->m_pTiles;
  m_bFromAtlas = 1;
  m_bSecondResource = second;
  m_pParentAtlas = atlas;
  m_nTileCount = src->m_nTileCount;
  m_nTilesAcross = src->m_nTilesAcross;
  m_nTilesDown = src->m_nTilesDown;
  m_nKind = src->m_nKind;
  m_nImageWidth = src->m_nImageWidth;
  m_nImageHeight = src->m_nImageHeight;
  m_nTileWidth = src->m_nTileWidth;
  m_nTileHeight = src->m_nTileHeight;
  m_nUScale = src->m_nUScale;
  m_nVScale = src->m_nVScale;
  m_bPVRAtlas = src->m_bPVRAtlas;
  m_fBorderOffset = src->m_fBorderOffset;
  m_fBorderScale = src->m_fBorderScale;
  m_bPVRAlpha = src->m_bPVRAlpha;
  m_nPixelType = src->m_nPixelType;
  m_nSubX = x;
  m_nSubY = y;
  m_nSubWidth = w;
  m_nSubHeight = h;
  m_b2xImage = atlas->m_b2xImage;
  // The shared tile records carry the atlas's own halving, which is the same rule.
  int half = m_b2xImage ? 1 : 0;
  m_nLogicalWidth = m_nImageWidth >> half;
  m_nLogicalHeight = m_nImageHeight >> half;
  m_nXMask = (m_nTileWidth >> half) - 1;
  m_nYMask = (m_nTileHeight >> half) - 1;
  m_nXShift = Log2Up(m_nTileWidth >> half);
  m_nYShift = Log2Up(m_nTileHeight >> half);
  m_nSubX16 = (FIXED_FLOAT_16)(((u32)x << 16) >> half);
  m_nSubY16 = (FIXED_FLOAT_16)(((u32)y << 16) >> half);
  m_nWidth16 = (FIXED_FLOAT_16)(((u32)w << 16) >> half);
  m_nHeight16 = (FIXED_FLOAT_16)(((u32)h << 16) >> half);
  return 1;
}

// Finds the tile holding logical point (x, y) of the item and clips the in-out w and h to it. With
// 64-wide cells, x 70 and w 100: column 1, offset 6, w becomes 58, uMin 6144, uMax 65536. Outside
// every tile it returns 0 with w and h of 0.
GLuint QuellarTextureData::GetTexture(int x, int y, int& w, int& h, FIXED_FLOAT_16& uMin,
                                      FIXED_FLOAT_16& vMin, FIXED_FLOAT_16& uMax, FIXED_FLOAT_16& vMax) {
  // x and y are relative to the item; its atlas offset turns them into the atlas's logical
  // coordinates.
  int X = x + (m_nSubX16 >> 16), Y = y + (m_nSubY16 >> 16);
  if (X < 0 || Y < 0 || !m_pTiles) {
    w = h = 0;
    return 0;
  }
  int col = X >> m_nXShift, row = Y >> m_nYShift;
  if (col >= m_nTilesAcross || row >= m_nTilesDown) {
    w = h = 0;
    return 0;
  }
  const QuellarTextureTile& t = m_pTiles[col + m_nTilesAcross * row];
  int lx = X & m_nXMask, ly = Y & m_nYMask;
  w = (lx + w < t.usedWidth ? lx + w : t.usedWidth) - lx;
  h = (ly + h < t.usedHeight ? ly + h : t.usedHeight) - ly;
  // Offset over the tile's power-of-two size gives u from 0 to 65536 across the tile.
  uMin = (FIXED_FLOAT_16)(((u32)lx << 16) >> t.log2Width);
  vMin = (FIXED_FLOAT_16)(((u32)ly << 16) >> t.log2Height);
  uMax = (FIXED_FLOAT_16)(((u32)(lx + w) << 16) >> t.log2Width);
  vMax = (FIXED_FLOAT_16)(((u32)(ly + h) << 16) >> t.log2Height);
  return t.name;
}

// Draws source rectangle sx, sy, w, h of the item at x, y as tinted quads, one per tile it
// crosses. r, g, b and a are 0..255, the same at every corner.
void QuellarTextureData::Blt(IDibBitmap* /*dest*/, int x, int y, int w, int h, int sx, int sy, int r, int g,
                             int b, int a) {
  // In GL_BLEND mode the colour also goes to the texture environment, scaled by 256 (255 becomes
  // 65280).
  if (g_GLES.TextEnvironmentMode == GL_BLEND) GLES_SetTextEnvironmentColor(r << 8, g << 8, b << 8, a << 8);
  int srcW = m_nWidth16 >> 16, srcH = m_nHeight16 >> 16;
  // Only the part inside the item is drawn: sx -10, w 50 on a 30-wide item gives visW 30, and the
  // destination moves right by 10.
  int visW = (sx + w < srcW ? sx + w : srcW) - (sx > 0 ? sx : 0);
  int visH = (sy + h < srcH ? sy + h : srcH) - (sy > 0 ? sy : 0);
  if (visW <= 0 || visH <= 0) return;
  if (sx < 0) {
    x -= sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    sy = 0;
  }
  unsigned char rgba[16];
  for (int i = 0; i < 4; ++i) {
    rgba[i * 4] = (unsigned char)r;
    rgba[i * 4 + 1] = (unsigned char)g;
    rgba[i * 4 + 2] = (unsigned char)b;
    rgba[i * 4 + 3] = (unsigned char)a;
  }
  // Each row of quads advances by the height of its quads, each quad by its width, until the
  // visible size is used up.
  for (int cy = y, csy = sy, remH = visH; remH > 0;) {
    int bandH = 0;
    for (int cx = x, csx = sx, remW = visW; remW > 0;) {
      int cw = remW, ch = remH;
      FIXED_FLOAT_16 u0, v0, u1, v1;
      GLuint name = GetTexture(csx, csy, cw, ch, u0, v0, u1, v1);
      // A point with no tile ends the whole blit, not only this quad.
      if (cw <= 0 || ch <= 0) return;
      GLES_SelectTexture(name, g_GLES.prefer_GL_NEAREST);
      // Corners in 24.8 fixed point: top-left, top-right, bottom-right, bottom-left, with uv in
      // the same order.
      int x0 = cx * 256, y0 = cy * 256, x1 = (cx + cw) * 256, y1 = (cy + ch) * 256;
      const int xy[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
      const int uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
      GLES_RenderQUAD(xy, uv, rgba);
      cx += cw;
      csx += cw;
      remW -= cw;
      bandH = ch;
    }
    cy += bandH;
    csy += bandH;
    remH -= bandH;
  }
}

namespace {

// A polygon being clipped: a triangle cut by four edges has at most seven corners.
struct ClipPolygon {
  enum { kCapacity = 16 };
  QuellarVertex v[kCapacity];
  int count = 0;
  // Corners past the capacity are dropped without notice.
  void Add(const QuellarVertex& p) {
    if (count < kCapacity) v[count++] = p;
  }
};

// Interpolates in float and rounds back to 16.16: from 0 to 65536 at t 0.25 gives 16384.
FIXED_FLOAT_16 Lerp16(FIXED_FLOAT_16 a, FIXED_FLOAT_16 b, float t) {
  float fa = a / 65536.0f, fb = b / 65536.0f;
  return (FIXED_FLOAT_16)((fa + (fb - fa) * t) * 65536.0f + 0.5f);
}

// Only position and u, v are interpolated; colour comes from a unchanged.
QuellarVertex Interpolate(const QuellarVertex& a, const QuellarVertex& b, float t) {
  QuellarVertex r = a;
  r.x = Lerp16(a.x, b.x, t);
  r.y = Lerp16(a.y, b.y, t);
  r.z = Lerp16(a.z, b.z, t);
  r.u = Lerp16(a.u, b.u, t);
  r.v = Lerp16(a.v, b.v, t);
  return r;
}

// Keeps the part of the polygon where the u (useU) or v component is >= 0 (upper false) or < 1.
void ClipAgainst(const ClipPolygon& in, ClipPolygon& out, bool useU, bool upper) {
  auto value = [useU](const QuellarVertex& p) { return (useU ? p.u : p.v) / 65536.0f; };
  const float bound = upper ? 1.0f : 0.0f;
  out.count = ClipPolygonEdge(
      in.v, in.count, out.v, (int)ClipPolygon::kCapacity,
      [&](const QuellarVertex& p) { return upper ? value(p) < 1.0f : value(p) >= 0.0f; },
      [&](const QuellarVertex& a, const QuellarVertex& b) {
        float ca = value(a), cb = value(b);
        // t is where edge a-b meets the bound: u going from -0.5 to 0.5 meets 0 at t 0.5.
        return Interpolate(a, b, (bound - ca) / (cb - ca));
      });
}

// True when all three corners lie past the same side; a triangle spread past different sides is
// kept. xyz holds x, y, z triples in 24.8, like destW and destH.
bool OffScreen(const int* xyz, int destW, int destH) {
  bool left = true, above = true, right = true, below = true;
  for (int i = 0; i < 3; ++i) {
    int x = xyz[i * 3], y = xyz[i * 3 + 1];
    left = left && x < 0;
    above = above && y < 0;
    right = right && x >= destW;
    below = below && y >= destH;
  }
  return left || above || right || below;
}

// Clipping at a tile edge that a corner lies on leaves slivers without area; they draw nothing.
bool Degenerate(const int* xyz) {
  // Cross product of two edges from corner 0; in 64 bits because the product of two 24.8
  // differences can exceed 32 bits.
  int64_t ax = xyz[3] - xyz[0], ay = xyz[4] - xyz[1], bx = xyz[6] - xyz[0], by = xyz[7] - xyz[1];
  return ax * by - ay * bx == 0;
}

// Halves round away from zero: 1.5 gives 2, -1.5 gives -2.
int RoundHalfAway(float v) { return (int)(v < 0 ? v - 0.5f : v + 0.5f); }

} // namespace

// Draws triangles whose u and v are the item's logical texel positions in 16.16 and whose x, y, z
// in 16.16 become 24.8. A single ordinary tile is drawn directly; otherwise each triangle is cut
// into its pieces over each tile. white drops vertex colours.
void QuellarTextureData::BltTriangles_AbsoluteUV_Fast(IDibBitmap* dest, const QuellarVertex (*tris)[3],
                                                      int count, bool white) {
  if (!m_pTiles || !tris || count <= 0) return;
  // The texture environment takes only the first vertex's colour for the whole call.
  if (g_GLES.TextEnvironmentMode == GL_BLEND)
    GLES_SetTextEnvironmentColor(tris[0][0].r << 8, tris[0][0].g << 8, tris[0][0].b << 8, tris[0][0].a << 8);
  // 24.8 bounds of the destination for the off-screen test.
  int destW = dest ? dest->GetWidth() << 8 : 0, destH = dest ? dest->GetHeight() << 8 : 0;
  bool cull = g_GLES.bRenderingMode2D && dest;
  int xyz[9], uv[6];
  unsigned char rgba[12];

  if (m_nTileCount == 1 && !m_bPVRAtlas) {
    const QuellarTextureTile& t = m_pTiles[0];
    GLES_SelectTexture(t.name, g_GLES.prefer_GL_NEAREST);
    for (int n = 0; n < count; ++n) {
      for (int i = 0; i < 3; ++i) {
        const QuellarVertex& p = tris[n][i];
        xyz[i * 3] = p.x >> 8;
        xyz[i * 3 + 1] = p.y >> 8;
        xyz[i * 3 + 2] = p.z >> 8;
        // Shifting by log2Width divides by the tile's power-of-two width: 128 texels on a 256-wide
        // tile gives 32768, half way.
        uv[i * 2] = (p.u + m_nSubX16) >> t.log2Width;
        uv[i * 2 + 1] = (p.v + m_nSubY16) >> t.log2Height;
        rgba[i * 4] = p.r;
        rgba[i * 4 + 1] = p.g;
        rgba[i * 4 + 2] = p.b;
        rgba[i * 4 + 3] = p.a;
      }
      if (cull && OffScreen(xyz, destW, destH)) continue;
      GLES_RenderTRIANGLE_3D(xyz, uv, white ? nullptr : rgba);
    }
    return;
  }

  if (m_nLogicalWidth <= 0 || m_nLogicalHeight <= 0) return;
  const QuellarTextureTile& first = m_pTiles[0];
  for (int n = 0; n < count; ++n) {
    ClipPolygon tri;
    for (int i = 0; i < 3; ++i) {
      QuellarVertex p = tris[n][i];
      // Into cell units: 65536 is one tile.
      p.u = (FIXED_FLOAT_16)((int64_t)(p.u + m_nSubX16) * m_nUScale / ((int64_t)m_nLogicalWidth << 16));
      p.v = (FIXED_FLOAT_16)((int64_t)(p.v + m_nSubY16) * m_nVScale / ((int64_t)m_nLogicalHeight << 16));
      tri.Add(p);
    }
    // Every triangle is clipped against every tile; tiles it misses leave fewer than three corners
    // and are skipped.
    for (int row = 0; row < m_nTilesDown; ++row) {
      for (int col = 0; col < m_nTilesAcross; ++col) {
        const QuellarTextureTile& t = m_pTiles[row * m_nTilesAcross + col];
        ClipPolygon a = tri, b;
        for (int i = 0; i < a.count; ++i) {
          QuellarVertex& p = a.v[i];
          p.u -= col << 16;
          p.v -= row << 16;
          // A last tile sized unlike the first is rescaled: first 1024 wide, last 512, so 76
          // texels, 0.074 of a cell, becomes 0.148 of the last tile.
          if (row == m_nTilesDown - 1 && t.usedHeight)
            p.v = (FIXED_FLOAT_16)((int64_t)p.v * first.usedHeight / t.usedHeight);
          if (col == m_nTilesAcross - 1 && t.usedWidth)
            p.u = (FIXED_FLOAT_16)((int64_t)p.u * first.usedWidth / t.usedWidth);
        }
        // Four cuts, u >= 0, v >= 0, u < 1, v < 1, passed back and forth so the result ends in a.
        ClipAgainst(a, b, true, false);
        ClipAgainst(b, a, false, false);
        ClipAgainst(a, b, true, true);
        ClipAgainst(b, a, false, true);
        if (a.count < 3) continue;
        bool selected = false;
        // The clipped polygon is convex and drawn as a fan from its first corner.
        for (int i = 1; i + 1 < a.count; ++i) {
          const QuellarVertex* fan[3] = {&a.v[0], &a.v[i], &a.v[i + 1]};
          for (int k = 0; k < 3; ++k) {
            const QuellarVertex& p = *fan[k];
            xyz[k * 3] = p.x >> 8;
            xyz[k * 3 + 1] = p.y >> 8;
            xyz[k * 3 + 2] = p.z >> 8;
            // A PVR cell is the inside of a bordered sub-texture: with 64-texel sub-textures and a
            // border of 2, u 0 maps to 0.03125 and u 1 to 0.96875.
            if (m_bPVRAtlas) {
              uv[k * 2] = RoundHalfAway((m_fBorderOffset + m_fBorderScale * (p.u / 65536.0f)) * 65536.0f);
              uv[k * 2 + 1] = RoundHalfAway((m_fBorderOffset + m_fBorderScale * (p.v / 65536.0f)) * 65536.0f);
            } else {
              uv[k * 2] = p.u;
              uv[k * 2 + 1] = p.v;
            }
            rgba[k * 4] = p.r;
            rgba[k * 4 + 1] = p.g;
            rgba[k * 4 + 2] = p.b;
            rgba[k * 4 + 3] = p.a;
          }
          if (Degenerate(xyz) || (cull && OffScreen(xyz, destW, destH))) continue;
          // The tile's texture is selected once, and only when some piece of it is drawn.
          if (!selected) {
            GLES_SelectTexture(t.name, g_GLES.prefer_GL_NEAREST);
            selected = true;
          }
          GLES_RenderTRIANGLE_3D(xyz, uv, white ? nullptr : rgba);
        }
      }
    }
  }
}

// Makes a GL name with filters and edge clamping; size and alpha are not used, since storage comes
// from the later upload. Clamping keeps linear filtering at a tile edge from sampling the opposite
// edge.
GLuint GLES_CreateTextureSurface(int /*w*/, int /*h*/, bool /*alpha*/) {
  GLuint name = GLC_GenTexture();
  if (!name) return 0;
  GLES_SelectTexture(name, g_GLES.prefer_GL_NEAREST);
  GLC_BindTexture(name);
  GLC_UnpackAlignment(1);
  GLC_TexParameter(GL_TEXTURE_MAG_FILTER, g_GLES.prefer_GL_LINEAR);
  GLC_TexParameter(GL_TEXTURE_MIN_FILTER,
                   g_bDunmarrowMakeMipMapsForTexture ? GL_LINEAR_MIPMAP_NEAREST : g_GLES.prefer_GL_LINEAR);
  GLC_TexParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  GLC_TexParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return name;
}

namespace {

int BytesPerTexel(GLenum type) { return type == GL_UNSIGNED_BYTE || type == GL_BGRA_EXT ? 4 : 2; }

// One texel of the upload from pixel index i of the bitmap.
void ConvertTexel(GLenum type, const unsigned char* pixels, int bpp, const unsigned char* alpha, size_t i,
                  bool alphaOnly, unsigned char* out) {
  // Without an alpha map every texel is opaque.
  unsigned a = alpha ? alpha[i] : 255;
  if (type == GL_UNSIGNED_BYTE || type == GL_BGRA_EXT) {
    if (alphaOnly || !pixels) {
      out[0] = out[1] = out[2] = 255;
    } else if (bpp == 2) {
      u16 p = ((const u16*)pixels)[i];
      out[0] = (unsigned char)((p >> 8) & 0xF8);
      out[1] = (unsigned char)((p >> 3) & 0xFC);
      out[2] = (unsigned char)((p << 3) & 0xF8);
    } else {
      memcpy(out, pixels + i * bpp, 3);
    }
    out[3] = (unsigned char)a;
    return;
  }
  u16 t;
  // A 565 texture takes the pixel as it is; GLES_CopyImageToTexture never picks 565 without
  // pixels.
  if (type == GL_UNSIGNED_SHORT_5_6_5) {
    t = ((const u16*)pixels)[i];
  } else if (!pixels) { // 4444 from an alpha map alone: white
    t = (u16)(0xFFF0 | (a >> 4));
  } else {
    u16 p = ((const u16*)pixels)[i];
    // The top four bits of each 565 channel, then alpha's top four: 0xFFFF with alpha 255 gives
    // 0xFFFF.
    t = (u16)((p & 0xF000) | (((p >> 7) & 0xF) << 8) | (((p >> 1) & 0xF) << 4) | (a >> 4));
  }
  memcpy(out, &t, 2);
}

// Gives GL level 0 and, with mipmaps on, each smaller level by halving the buffer in place, so the
// buffer no longer holds level 0 afterwards.
void UploadLevels(GLenum type, int w, int h, unsigned char* buffer) {
  GLenum format = type == GL_UNSIGNED_SHORT_5_6_5 ? GL_RGB : type == GL_BGRA_EXT ? GL_BGRA_EXT : GL_RGBA;
  GLenum texType = type == GL_BGRA_EXT ? GL_UNSIGNED_BYTE : type;
  if (g_bDunmarrowLoadTextureHalfSize && w > 1 && h > 1) {
    ScalePixels2xDown(buffer, w, h, type);
    w /= 2;
    h /= 2;
  }
  GLC_TexImage2D(0, format, w, h, texType, buffer);
  if (!g_bDunmarrowMakeMipMapsForTexture) return;
  GLenum mipType = type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_BYTE || type == GL_BGRA_EXT
                       ? type
                       : (GLenum)GL_UNSIGNED_SHORT_4_4_4_4;
  // Both sides halve while both exceed 1: 64 x 64 gives levels 1 to 6, the last 1 x 1.
  for (int level = 1; w > 1 && h > 1; ++level) {
    ScalePixels2xDown(buffer, w, h, mipType);
    w /= 2;
    h /= 2;
    GLC_TexImage2D(level, format, w, h, texType, buffer);
  }
}

} // namespace

// Converts the bitmap part at x, y into a texW x texH texture for name. It picks the GL pixel
// type, builds texels in the shared buffer and records the type in td, so a restored context
// reuses it.
int GLES_CopyImageToTexture(QuellarTextureData* td, CAppGraphics* game, GLuint name, IDibBitmap* bitmap,
                            int x, int y, int texW, int texH, bool alpha, bool alphaOnly) {
  if (!td || !bitmap || !name || texW <= 0 || texH <= 0) return 0;
  const unsigned char* pixels = bitmap->GetBits();
  const unsigned char* alphaMap = alpha ? bitmap->GetAlphaBits() : nullptr;
  int bpp = bitmap->GetBytesPerPixel();
  if (!pixels && !alphaMap) return 0;
  // A three-byte bitmap only fits 8888, whatever the true-colour setting.
  bool trueColor = (game && game->m_bTrueColorImages) || (pixels && bpp >= 3);
  GLenum type;
  // (GLenum)-1 means no type has been recorded yet.
  if (g_bRestoringLostContext && td->m_nPixelType != (GLenum)-1)
    type = td->m_nPixelType;
  else if (trueColor)
    type = GL_UNSIGNED_BYTE;
  else
    type = alphaMap ? GL_UNSIGNED_SHORT_4_4_4_4 : GL_UNSIGNED_SHORT_5_6_5;
  // Three or four byte pixels overrule even a restored 16-bit type.
  if (pixels && bpp >= 3 && BytesPerTexel(type) != 4) type = GL_UNSIGNED_BYTE;
  // An alpha map alone cannot go to 565, which has no alpha.
  if (!pixels && type == GL_UNSIGNED_SHORT_5_6_5) type = GL_UNSIGNED_SHORT_4_4_4_4;
  td->m_nPixelType = type;

  int texel = BytesPerTexel(type);
  int64_t bytes = (int64_t)texW * texH * texel;
  if (bytes <= 0 || bytes > g_nTextureDataBufferSize) return 0;
  if (!g_pTextureDataBuffer) {
    g_pTextureDataBuffer = (unsigned char*)malloc((size_t)g_nTextureDataBufferSize);
    if (!g_pTextureDataBuffer) return 0;
  }
  unsigned char* buf = g_pTextureDataBuffer;

  int W = bitmap->GetStoredWidth(), H = bitmap->GetStoredHeight();
  if (x < 0 || y < 0 || x >= W || y >= H) return 0;
  // Bitmap rows and columns landing in this tile: H 300, y 0, texH 512 gives 300 rows, then two
  // repeated rows below.
  int imageRows = H - y < texH ? H - y : texH, imageCols = W - x < texW ? W - x : texW;
  // Two extra rows and columns repeat the image's edge so that linear filtering does not pull in
  // black; 32-bit texels repeat it to the end of the row.
  int rows = imageRows + 2 < texH ? imageRows + 2 : texH;
  int cols = texel == 4 ? texW : (imageCols + 2 < texW ? imageCols + 2 : texW);
  // Whole rows are written below in 32-bit texels; only the rows under them stay black.
  if (texel == 4)
    memset(buf + (size_t)rows * texW * 4, 0, (size_t)(texH - rows) * texW * 4);
  else
    memset(buf, 0, (size_t)bytes);
  // Three-byte colour into 8888, the common page: each row straight, then its edge repeated.
  const bool straight = type == GL_UNSIGNED_BYTE && pixels && bpp == 3 && !alphaOnly;
  for (int j = 0; j < rows; ++j) {
    // Rows past the bitmap repeat its last row; columns do the same with the last column.
    int sy = y + j < H ? y + j : H - 1;
    unsigned char* out = buf + (size_t)j * texW * texel;
    if (straight) {
      const unsigned char* in = pixels + ((size_t)sy * W + x) * 3;
      const unsigned char* a = alphaMap ? alphaMap + (size_t)sy * W + x : nullptr;
      for (int i = 0; i < imageCols; ++i, out += 4, in += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = a ? a[i] : 255;
      }
      // imageCols is at least 1 since x < W, so out - 4 lies in this row.
      for (int i = imageCols; i < cols; ++i, out += 4)
        memcpy(out, out - 4, 4);
      continue;
    }
    for (int i = 0; i < cols; ++i) {
      int sx = x + i < W ? x + i : W - 1;
      ConvertTexel(type, pixels, bpp, alphaMap, (size_t)sy * W + sx, alphaOnly, out + (size_t)i * texel);
    }
  }
  // Rows are tightly packed, so unpack alignment is 1; GL's default of 4 would misread rows of
  // 2-byte texels whose width is odd.
  GLES_SelectTexture(name, g_GLES.prefer_GL_NEAREST);
  GLC_BindTexture(name);
  GLC_UnpackAlignment(1);
  UploadLevels(type, texW, texH, buf);
  return 1;
}

// Halves w x h texels in place by averaging each 2 x 2 block, rounding down; an odd last row or
// column is dropped. In place works because each result lands at or before the first texel it
// reads. Other types are left unchanged.
void ScalePixels2xDown(unsigned char* pixels, int w, int h, GLenum glType) {
  if (!pixels || h < 2 || w < 2) return;
  int ow = w / 2, oh = h / 2;
  if (glType == GL_UNSIGNED_BYTE || glType == GL_BGRA_EXT) {
    for (int j = 0; j < oh; ++j)
      for (int i = 0; i < ow; ++i)
        for (int c = 0; c < 4; ++c) {
          const unsigned char* s = pixels + ((size_t)(2 * j) * w + 2 * i) * 4 + c;
          unsigned sum = s[0] + s[4] + s[(size_t)w * 4] + s[(size_t)w * 4 + 4];
          pixels[((size_t)j * ow + i) * 4 + c] = (unsigned char)(sum >> 2);
        }
    return;
  }
  // Bit offset and width of each channel; width 0 marks the channel 565 lacks.
  int shifts[4], widths[4];
  if (glType == GL_UNSIGNED_SHORT_5_6_5) {
    const int s[4] = {11, 5, 0, 0}, b[4] = {5, 6, 5, 0};
    memcpy(shifts, s, sizeof s);
    memcpy(widths, b, sizeof b);
  } else if (glType == GL_UNSIGNED_SHORT_4_4_4_4) {
    const int s[4] = {12, 8, 4, 0}, b[4] = {4, 4, 4, 4};
    memcpy(shifts, s, sizeof s);
    memcpy(widths, b, sizeof b);
  } else {
    return;
  }
  u16* p = (u16*)pixels;
  for (int j = 0; j < oh; ++j)
    for (int i = 0; i < ow; ++i) {
      const u16* s = p + (size_t)(2 * j) * w + 2 * i;
      u16 out = 0;
      for (int c = 0; c < 4; ++c) {
        if (!widths[c]) continue;
        unsigned m = (1u << widths[c]) - 1, sh = (unsigned)shifts[c];
        // Each channel is averaged alone: 4444 reds 15, 15, 0, 0 sum to 30 and give 7.
        unsigned sum = ((s[0] >> sh) & m) + ((s[1] >> sh) & m) + ((s[w] >> sh) & m) + ((s[w + 1] >> sh) & m);
        out = (u16)(out | ((sum >> 2) << sh));
      }
      p[(size_t)j * ow + i] = out;
    }
}

namespace {

const u32 kPVRHeaderSize = 52;

} // namespace

// Reads a PVR file header for size, format, data size and alpha, then splits the data into mip
// levels, largest first. Fails on a short file, missing tag, another format, or data that does not
// divide into levels.
int ProcessPVRData(const void* file, u32 fileSize, TexLevelData* levels, int& count, bool& alpha) {
  count = 0;
  alpha = false;
  if (!file || !levels || fileSize < kPVRHeaderSize) return 0;
  const u8* p = (const u8*)file;
  u32 height = SwapInt32LittleToHost(ReadLe32(p + 4)), width = SwapInt32LittleToHost(ReadLe32(p + 8));
  u32 format = SwapInt32LittleToHost(ReadLe32(p + 16)) & 0xFF;
  u32 dataSize = SwapInt32LittleToHost(ReadLe32(p + 20));
  if (memcmp(p + 44, "PVR!", 4) != 0) return 0;
  bool fourBits;
  // Formats 13 and 25 are read as 4 bits a texel, 12 and 24 as 2; others are refused.
  if (format == 13 || format == 25)
    fourBits = true;
  else if (format == 12 || format == 24)
    fourBits = false;
  else
    return 0;
  // A subtraction, so a huge dataSize cannot overflow; fileSize is at least the header here.
  if (dataSize > fileSize - kPVRHeaderSize) return 0;
  alpha = SwapInt32LittleToHost(ReadLe32(p + 40)) != 0;
  u32 offset = 0;
  int n = 0;
  while (offset < dataSize) {
    if (n == PVR_MAX_LEVELS) return 0;
    u32 blocksAcross = fourBits ? width / 4 : width / 8, blocksDown = height / 4;
    // 8-byte blocks of 4 x 4 texels at 4 bits or 8 x 4 at 2 bits, at least 2 x 2 blocks: 64 x 64
    // at 4 bits is 2048 bytes, and 8 x 8 or smaller 32.
    u32 size = (blocksAcross > 2 ? blocksAcross : 2) * 8 * (blocksDown > 2 ? blocksDown : 2);
    if (size > dataSize - offset) return 0;
    levels[n].data = p + kPVRHeaderSize + offset;
    levels[n].size = size;
    ++n;
    offset += size;
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
  count = n;
  return 1;
}

// Gives GL one compressed level; bpp other than 4 is taken as 2. Size is w * h * bpp / 8, at least
// 32.
void texImage2DPVRTC(int level, int bpp, bool alpha, int w, int h, const void* data) {
  GLenum format;
  if (alpha)
    format = bpp == 4 ? GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG;
  else
    format = bpp == 4 ? GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG;
  int size = w * h * (bpp == 4 ? 4 : 2) / 8;
  GLC_CompressedTexImage2D(level, format, w, h, size > 32 ? size : 32, data);
}

bool GLES_HasPVRTC() { return Backend_HasExtension("GL_IMG_texture_compression_pvrtc"); }

namespace {

// Numbers from a PVR atlas's text description: each tile file is a square sub-texture of
// subTextureSize texels whose inner part, less borderSize on each side, is one cell of the full
// image.
struct PVRDescription {
  int borderSize = 0;
  int fullWidth = 0, fullHeight = 0;
  int tilesX = 0, tilesY = 0;
  int subTextureSize = 0;
  int bpp = 0;
};

const int kPVRMaxTiles = 4096;

// Reads property lines into d by key; unknown keys are ignored, a repeated key keeps its last
// value. Keys left out stay 0 and fail the checks below, except the border.
bool ReadPVRDescription(CMemoryFile& file, PVRDescription& d) {
  struct Key {
    const char* name;
    int* value;
  };
  const Key keys[] = {{"BorderSize", &d.borderSize},
                      {"FullWidth", &d.fullWidth},
                      {"FullHeight", &d.fullHeight},
                      {"NumTilesX", &d.tilesX},
                      {"NumTilesY", &d.tilesY},
                      {"SubTextureSize", &d.subTextureSize},
                      {"BPP", &d.bpp}};
  Parser::Text line, name, value;
  while (Parser::GetNextLine(&file, line)) {
    if (!Parser::IsPropertyString(line) || !Parser::ReadPropertyFromString(line, name, value)) continue;
    name = Parser::RemoveLastSpaces(name);
    for (const Key& k : keys)
      if (strcmp(name.GetData(), k.name) == 0) *k.value = Parser::AToI(value.GetData());
  }
  if (d.fullWidth < 1 || d.fullHeight < 1 || d.tilesX < 1 || d.tilesY < 1 || d.subTextureSize < 1 ||
      d.bpp < 1)
    return false;
  // A border eating the whole tile would leave cells of no size.
  if (d.borderSize < 0 || d.subTextureSize - 2 * d.borderSize < 1) return false;
  return (int64_t)d.tilesX * d.tilesY <= kPVRMaxTiles;
}

} // namespace

// Whether a w x h level at bpp bits (4, else 2) fits the held bytes, with the same 32-byte floor
// texImage2DPVRTC gives GL: 64 x 64 at 4 bits needs 2048.
bool PVRLevelFits(int w, int h, int bpp, u32 held) {
  // In 64 bits: a description may give any size. w * h * bits / 8, in parts that cannot overflow.
  uint64_t pixels = (uint64_t)(w > 0 ? w : 0) * (uint64_t)(h > 0 ? h : 0), bits = bpp == 4 ? 4 : 2;
  uint64_t size = pixels / 8 * bits + pixels % 8 * bits / 8;
  return (size > 32 ? size : 32) <= held;
}

// Builds a PVR atlas: tile i loads from the description's name less its last four characters plus
// _0001.pvr, _0002.pvr and so on, with every level its file holds. The description is read before
// old tiles are released, so a bad one leaves them in place.
int QuellarTextureData::PVR_CreateTexture(IDibBitmap* bitmap, const char* descriptionFile) {
  if (!bitmap || !descriptionFile) return 0;
  size_t nameLength = strlen(descriptionFile);
  if (nameLength <= 4) return 0;
  m_bPVRAtlas = 1;
  CMemoryFile description;
  if (!DidLoadOpenImageFile1x_2x(m_pGame, description, bitmap, descriptionFile, false)) return 0;
  PVRDescription d;
  if (!ReadPVRDescription(description, d)) return 0;
  description.Close();

  ReleaseTextureData();
  m_pTiles = new (std::nothrow) QuellarTextureTile[(size_t)d.tilesX * d.tilesY]();
  if (!m_pTiles) return 0;
  m_nTilesAcross = d.tilesX;
  m_nTilesDown = d.tilesY;
  m_nTileCount = d.tilesX * d.tilesY;

  // Each tile's header rewrites this, so after the loop it holds the last tile's value, which the
  // atlas records.
  bool alpha = false;
  CommonString base;
  base.Format("%.*s", (int)(nameLength - 4), descriptionFile);
  for (int i = 0; i < m_nTileCount; ++i) {
    CommonString tileName;
    tileName.Format("%s_%04d.pvr", base.c_str(), i + 1);
    CMemoryFile tile;
    if (!DidLoadOpenImageFile1x_2x(m_pGame, tile, nullptr, tileName.c_str(), false)) return 0;
    TexLevelData levels[PVR_MAX_LEVELS];
    int count = 0;
    if (!ProcessPVRData(tile.GetBuffer(), (u32)tile.GetSize(), levels, count, alpha)) return 0;
    if (!GLES_HasPVRTC()) {
      LogProblem("PVR atlas '%s' needs PVRTC textures, which this GL does not offer", descriptionFile);
      return 0;
    }
    QuellarTextureTile& t = m_pTiles[i];
    // Every record gets the same size, so the triangle blit's last-row and last-column rescale
    // leaves u and v alone; cells are addressed through m_nUScale and the border.
    t.texWidth = t.texHeight = t.usedWidth = t.usedHeight = 64;
    t.log2Width = t.log2Height = 6;
    t.name = GLES_CreateTextureSurface(d.subTextureSize, d.subTextureSize, alpha);
    if (!t.name) return 0;
    for (int level = 0; level < count; ++level) {
      int w = d.subTextureSize >> level, h = d.subTextureSize >> level;
      if (w < 1) w = 1;
      if (h < 1) h = 1;
      // GL reads the size the level claims: the file must hold that much.
      if (!PVRLevelFits(w, h, d.bpp, levels[level].size)) return 0;
      texImage2DPVRTC(level, d.bpp, alpha, w, h, levels[level].data);
    }
  }
  // Sub-texture less its border on both sides: 64 with border 2 gives 60, and m_fBorderScale 60 /
  // 64.
  int cell = d.subTextureSize - 2 * d.borderSize;
  m_nTileWidth = m_nTileHeight = cell;
  m_nUScale = ScaleOf(d.fullWidth, cell);
  m_nVScale = ScaleOf(d.fullHeight, cell);
  m_nImageWidth = m_nSubWidth = d.fullWidth;
  m_nImageHeight = m_nSubHeight = d.fullHeight;
  m_nSubX = m_nSubY = 0;
  m_bFromAtlas = 0;
  m_bPVRAlpha = alpha;
  m_nKind = alpha ? 2 : 1;
  m_fBorderScale = (float)cell / d.subTextureSize;
  m_fBorderOffset = (float)d.borderSize / d.subTextureSize;
  m_b2xImage = bitmap->m_b2xImage;
  ApplyResolution();
  // The cells are not powers of two, so the quad blit cannot address them: it draws nothing from
  // a PVR atlas, whose items are drawn as triangles.
  m_nWidth16 = m_nHeight16 = 0;
  return 1;
}

// The batcher's wrap setting, here beside the texture data it reads.
void Renderer_SetTextureMapMode(Renderer_TextureMapMode s, Renderer_TextureMapMode t, IDibBitmap* bitmap) {
  QuellarTextureData* td = bitmap ? bitmap->GetHWResource() : nullptr;
  // Only single-tile textures are changed; wrapping one tile of several would repeat that tile,
  // not the image.
  if (!td || td->m_nTileCount != 1) return;
  const GLuint name = td->m_pTiles[0].name;
  GLES_SelectTexture(name, g_GLES.prefer_GL_NEAREST);
  GLC_BindTexture(name);
  GLC_TexParameter(GL_TEXTURE_WRAP_S, s == RENDERER_TEXTURE_REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  GLC_TexParameter(GL_TEXTURE_WRAP_T, t == RENDERER_TEXTURE_REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

// A bitmap whose tiles are a PVR atlas's, here beside the texture data that builds them.
IDibBitmap* ImageLoad_PVR(CAppGraphics* app, const char* name) {
  // Returns a bitmap drawn from the named PVR atlas, or null when the bitmap or its texture cannot
  // be made.
  if (!app || !name) return nullptr;
  IDibBitmap* bitmap = app->CreateBitmapObject();
  if (!bitmap) return nullptr;
  // Only a hardware bitmap has texture data to build the tiles into.
  QuellarTextureData* texture = bitmap->GetHWResource();
  if (!texture || !texture->PVR_CreateTexture(bitmap, name)) {
    SafeDelete(bitmap);
    return nullptr;
  }
  // The bitmap takes its size from placeholders that are dropped at once: the pixels live only in
  // the compressed texture.
  u8 textures = app->m_bCreateTextures;
  // Cleared for the two calls below and restored afterwards, on success or failure.
  app->m_bCreateTextures = 0;
  unsigned char* pixels = (unsigned char*)malloc(2);
  bool ok = pixels && bitmap->SetBits(pixels, texture->m_nImageWidth, texture->m_nImageHeight);
  // A placeholder that SetBits did not accept is freed here.
  if (!ok) free(pixels);
  if (ok && texture->m_bPVRAlpha) {
    unsigned char* alpha = (unsigned char*)malloc(1);
    ok = alpha && bitmap->SetAlphaBits(alpha, texture->m_nImageWidth, texture->m_nImageHeight);
    if (!ok) free(alpha);
  }
  if (ok) bitmap->HWReleasePixelDataInRAM();
  app->m_bCreateTextures = textures;
  if (!ok) SafeDelete(bitmap);
  return bitmap;
}
