// The image rotator's tables, its public draws and their screen (GL) path; the software loops are
// in image_rotator_soft.cpp.
#include "image_rotator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "app_graphics.h"
#include "dib_bitmap.h"
#include "drawing_helpers.h"
#include "gl_renderer.h"
#include "quellar_array.h"
#include "texture_data.h"

// The two triangles of one screen draw, three vertices each. Every DrawScreen overwrites them
// before handing them to DrawTexturedTriangles_AbsoluteUV, so they hold only the latest draw.
QuellarVertex g_globalQuellarVertex_2_3[2][3];

// Steps per degree in 8.8 fixed point: angleSteps * 256 / 360, written as 4096 / 5760. With 360
// steps this is 256, one step per degree; with 1024 steps it is 728, the fraction cut off.
CQuellarImageRotatorScaler::CQuellarImageRotatorScaler(CAppGraphics* game, int angleSteps)
    : m_pGame(game), m_nAngleSteps(angleSteps) {
  // Computed wide so that an out-of-range count cannot overflow; Initialize refuses it.
  m_nStepsPerDegree = (FIXED_FLOAT)(((int64_t)angleSteps * 4096) / 5760);
}

CQuellarImageRotatorScaler::~CQuellarImageRotatorScaler() { FreeTables(); }

// Initialize calls this first, so a second Initialize gives up the tables of the first before
// allocating new ones.
void CQuellarImageRotatorScaler::FreeTables() {
  SafeFree(m_pSinTable8);
  SafeFree(m_pCosTable8);
  SafeFree(m_pSinTable16);
  SafeFree(m_pCosTable16);
}

namespace {

s32 RoundAwayFromZero(double v) { return (s32)(v >= 0 ? v + 0.5 : v - 0.5); }

// Geometry of huge scales or far-off points saturates instead of wrapping round.
s32 Saturate(__int128 v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (s32)v; }

} // namespace

// 1 when all four tables are filled. 0 for a step count outside 1 .. MAX_ANGLE_STEPS or for a
// failed allocation, which can leave some tables allocated and others null; HasTables then stays
// false and screen draws do nothing. Entry i holds the sine and cosine of i / m_nAngleSteps of a
// turn, scaled by 256 and by 65536.
int CQuellarImageRotatorScaler::Initialize() {
  FreeTables();
  if (m_nAngleSteps < 1 || m_nAngleSteps > MAX_ANGLE_STEPS) return 0;
  size_t bytes = (size_t)m_nAngleSteps * sizeof(s32);
  s32** tables[4] = {&m_pSinTable8, &m_pCosTable8, &m_pSinTable16, &m_pCosTable16};
  for (s32** table : tables) {
    *table = (s32*)malloc(bytes);
    if (!*table) return 0;
  }
  for (int i = 0; i < m_nAngleSteps; i++) {
    // The step's angle in this order of operations, with pi to ten decimals, so that the tables
    // come out the same on every machine.
    double radians = i * 360.0 / m_nAngleSteps * 3.1415926535 / 180.0;
    double s = sin(radians), c = cos(radians);
    // With 360 steps, entry 90 holds 256 and 65536 in the sine tables and 0 in the cosine ones.
    m_pSinTable8[i] = RoundAwayFromZero(s * 256);
    m_pCosTable8[i] = RoundAwayFromZero(c * 256);
    m_pSinTable16[i] = RoundAwayFromZero(s * 65536);
    m_pCosTable16[i] = RoundAwayFromZero(c * 65536);
  }
  return 1;
}

// A full modulo where one wrap suffices within (-360, 720) degrees: any angle beyond would index
// past the sine tables.
FIXED_FLOAT CQuellarImageRotatorScaler::WrapAngle(FIXED_FLOAT angle) {
  // The remainder keeps the sign of angle, so a negative one is raised by one turn: the result
  // lies in [0, ROTATOR_FULL_TURN).
  angle %= ROTATOR_FULL_TURN;
  return angle < 0 ? angle + ROTATOR_FULL_TURN : angle;
}

// An 8.8 angle in degrees times 8.8 steps per degree gives steps in 16.16, and the two shifts drop
// the fraction. With 360 steps, 90 degrees is 23040; times 256 this is 5898240, and shifting by 16
// gives index 90.
int CQuellarImageRotatorScaler::GetLookupIndex(FIXED_FLOAT angle) const {
  int index = (s32)(((int64_t)angle * m_nStepsPerDegree) >> 8) >> 8;
  // Only an angle outside [0, 360) lands outside the table: it must never read past it.
  if (index < 0 || index >= m_nAngleSteps) {
    // With 360 steps, index 365 becomes 5 and -3 becomes 357. The guard keeps a zero count from
    // dividing by zero.
    index %= m_nAngleSteps > 0 ? m_nAngleSteps : 1;
    if (index < 0) index += m_nAngleSteps;
  }
  return index;
}

// Initialize can fail part way, so each draw that reads the tables asks this first.
bool CQuellarImageRotatorScaler::HasTables() const {
  return m_pSinTable8 && m_pCosTable8 && m_pSinTable16 && m_pCosTable16;
}

// Only the application's current draw target takes the GL path; every other bitmap is drawn in
// software.
bool CQuellarImageRotatorScaler::IsScreen(IDibBitmap* dest) const {
  return dest && m_pGame && dest == m_pGame->m_pDrawTarget;
}

// Only in input orientations 1 and 2, this turns the 8.8 centre into the turned layout of a
// destination in orientation mode 1 or 2. In mode 1, a centre x of 10 pixels on a 480-pixel-high
// device becomes y = 480 * 256 - 2560 - 256, which is 469 pixels, the mirror of 10 across 0 ..
// 479.
void CQuellarImageRotatorScaler::RemapCentre(IDibBitmap* dest, FIXED_FLOAT& x, FIXED_FLOAT& y) const {
  if (!m_pGame || (m_pGame->m_nInputOrientation != 1 && m_pGame->m_nInputOrientation != 2)) return;
  FIXED_FLOAT ox = x, oy = y;
  switch (dest->GetOrientationMode()) {
  case 1:
    x = oy;
    y = Saturate((int64_t)dest->GetDeviceHeight() * 256 - ox - 256);
    break;
  case 2:
    x = Saturate((int64_t)dest->GetDeviceWidth() * 256 - oy - 256);
    y = ox;
    break;
  default:
    break;
  }
}

// The tables must exist, which DrawIfScreen checks. Builds the sprite's quad round its centre in
// 16.16 pixels and passes it on as two triangles. Texture coordinates are absolute 16.16 texels,
// and every vertex carries the colour r, g, b, a.
void CQuellarImageRotatorScaler::DrawScreen(IDibBitmap* src, IDibBitmap* dest, FIXED_FLOAT x, FIXED_FLOAT y,
                                            FIXED_FLOAT angle, FIXED_FLOAT_16 scale, int blendMode, u8 r,
                                            u8 g, u8 b, u8 a, int flags) {
  Renderer_SetBlendMode(blendMode, src);
  angle = WrapAngle(angle);
  int64_t w = src->GetDeviceWidth(), h = src->GetDeviceHeight();
  int64_t tl[2], tr[2];
  // These are the corners index 0 of the tables would give, without the multiplications: half the
  // size either side of the centre.
  if (angle == 0) {
    tl[0] = -w * 32768;
    tl[1] = -h * 32768;
    tr[0] = w * 32768;
    tr[1] = -h * 32768;
  } else {
    int i = GetLookupIndex(angle);
    int64_t s = m_pSinTable16[i], c = m_pCosTable16[i];
    // The top corners (-w/2, -h/2) and (w/2, -h/2) are turned by x' = x c - y s, y' = x s + y c.
    // The bottom corners are their negations, since a rectangle is symmetric about its centre.
    tl[0] = ((-w * c) >> 1) - ((-h * s) >> 1);
    tl[1] = ((-w * s) >> 1) + ((-h * c) >> 1);
    tr[0] = ((w * c) >> 1) - ((-h * s) >> 1);
    tr[1] = ((-h * c) >> 1) - ((-w * s) >> 1);
  }
  // Scale is 16.16, so 65536 would leave the corners unchanged and is skipped.
  if (scale != FIXED_FLOAT_16_ONE)
    for (int64_t* p : {&tl[0], &tl[1], &tr[0], &tr[1]})
      *p = (*p * scale) >> 16;
  // Converts the centre from 8.8 to 16.16. For a 64 x 32 bitmap centred on x = 100 pixels at angle
  // 0, the top-left corner lands on -32 + 100 = 68 pixels.
  const int64_t cx = (int64_t)x * 256, cy = (int64_t)y * 256;
  const int64_t corners[4][2] = {{tl[0], tl[1]}, {tr[0], tr[1]}, {-tl[0], -tl[1]}, {-tr[0], -tr[1]}};
  FIXED_FLOAT_16 u0 = 0, u1 = (FIXED_FLOAT_16)(w * 65536), v0 = 0, v1 = (FIXED_FLOAT_16)(h * 65536);
  // Flag 1 mirrors the picture left to right and flag 2 top to bottom, by exchanging texture
  // coordinates rather than corners.
  if (flags & 1) std::swap(u0, u1);
  if (flags & 2) std::swap(v0, v1);
  const FIXED_FLOAT_16 uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  auto vertex = [&](int k) {
    return QuellarVertex{Saturate((__int128)corners[k][0] + cx),
                         Saturate((__int128)corners[k][1] + cy),
                         0,
                         uv[k][0],
                         uv[k][1],
                         r,
                         g,
                         b,
                         a};
  };
  // The corners run top-left, top-right, bottom-right, bottom-left, so both triangles share the
  // diagonal from 0 to 2 and keep the same winding.
  static const int order[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (int t = 0; t < 2; t++)
    for (int k = 0; k < 3; k++)
      g_globalQuellarVertex_2_3[t][k] = vertex(order[t][k]);
  DrawTexturedTriangles_AbsoluteUV(m_pGame, dest, src, g_globalQuellarVertex_2_3, 2, false);
}

namespace {

// 255 + alpha clamped to 255; 0 or less means nothing is drawn.
int Opacity(int alpha) { return alpha > 0 ? 255 : 255 + alpha; }

} // namespace

// Answers true whenever dest is the screen, even when nothing was drawn for lack of tables or
// opacity, so the caller never draws the screen again in software. An alpha of 0 or more draws
// fully opaque, -100 draws at 155, and -255 or less draws nothing.
bool CQuellarImageRotatorScaler::DrawIfScreen(IDibBitmap* src, IDibBitmap* dest, FIXED_FLOAT x, FIXED_FLOAT y,
                                              FIXED_FLOAT angle, FIXED_FLOAT_16 scale, int blendMode, u8 r,
                                              u8 g, u8 b, int alpha, int flags) {
  if (!IsScreen(dest)) return false;
  if (!HasTables()) return true;
  const int op = Opacity(alpha);
  if (op > 0) DrawScreen(src, dest, x, y, angle, scale, blendMode, r, g, b, (u8)op, flags);
  return true;
}

void CQuellarImageRotatorScaler::DrawRotatedBitmap(IDibBitmap* src, IDibBitmap* dest, FIXED_FLOAT x,
                                                   FIXED_FLOAT y, FIXED_FLOAT angle, FIXED_FLOAT_16 scale,
                                                   int flags) {
  if (!src || !dest) return;
  // A source without an alpha map is drawn opaque on the screen, and alpha 0 there means full
  // opacity.
  const int mode = src->GetAlphaBits() ? RENDERER_BLEND_NORMAL : RENDERER_BLEND_OPAQUE;
  if (DrawIfScreen(src, dest, x, y, angle, scale, mode, 255, 255, 255, 0, flags)) return;
  // Off screen, the centre is first turned to the destination's layout and the angle wrapped into
  // one turn.
  RemapCentre(dest, x, y);
  SW565_DrawRotatedBitmapHighest(src, dest, x, y, WrapAngle(angle), scale, flags);
}

void CQuellarImageRotatorScaler::DrawRotatedBitmapTransparent(IDibBitmap* src, IDibBitmap* dest,
                                                              FIXED_FLOAT x, FIXED_FLOAT y, FIXED_FLOAT angle,
                                                              FIXED_FLOAT_16 scale, int alpha, int flags) {
  if (!src || !dest ||
      DrawIfScreen(src, dest, x, y, angle, scale, RENDERER_BLEND_NORMAL, 255, 255, 255, alpha, flags))
    return;
  RemapCentre(dest, x, y);
  SW565_DrawRotatedBitmapTransparentHighest(src, dest, x, y, WrapAngle(angle), scale, alpha, flags);
}

void CQuellarImageRotatorScaler::DrawRotatedBitmapMultiply(IDibBitmap* src, IDibBitmap* dest, FIXED_FLOAT x,
                                                           FIXED_FLOAT y, FIXED_FLOAT angle,
                                                           FIXED_FLOAT_16 scale, unsigned char r,
                                                           unsigned char g, unsigned char b, int alpha,
                                                           int flags) {
  if (!src || !dest ||
      DrawIfScreen(src, dest, x, y, angle, scale, RENDERER_BLEND_NORMAL, r, g, b, alpha, flags))
    return;
  // Placed like every other mode, so that a tinted sprite lands where its plain draw would.
  RemapCentre(dest, x, y);
  SW565_DrawRotatedBitmapMultiplyHighest(src, dest, x, y, WrapAngle(angle), scale, r, g, b, alpha, flags);
}

void CQuellarImageRotatorScaler::DrawRotatedBitmapAdditive(IDibBitmap* src, IDibBitmap* dest, FIXED_FLOAT x,
                                                           FIXED_FLOAT y, FIXED_FLOAT angle,
                                                           FIXED_FLOAT_16 scale, unsigned char r,
                                                           unsigned char g, unsigned char b, int alpha,
                                                           int flags) {
  if (!src || !dest ||
      DrawIfScreen(src, dest, x, y, angle, scale, RENDERER_BLEND_ADDITIVE, r, g, b, alpha, flags))
    return;
  RemapCentre(dest, x, y);
  SW565_DrawRotatedBitmapAdditiveHighest(src, dest, x, y, WrapAngle(angle), scale, r, g, b, alpha, flags);
}

// On the screen this draw uses tinted blending with r, g, b as the vertex colour, where the
// multiply draw uses normal blending.
void CQuellarImageRotatorScaler::DrawRotatedBitmapAlphaChannel(IDibBitmap* src, IDibBitmap* dest,
                                                               FIXED_FLOAT x, FIXED_FLOAT y,
                                                               FIXED_FLOAT angle, FIXED_FLOAT_16 scale,
                                                               unsigned char r, unsigned char g,
                                                               unsigned char b, int alpha, int flags) {
  if (!src || !dest ||
      DrawIfScreen(src, dest, x, y, angle, scale, RENDERER_BLEND_TINTED, r, g, b, alpha, flags))
    return;
  RemapCentre(dest, x, y);
  SW565_DrawRotatedBitmapAlphaChannelHighest(src, dest, x, y, WrapAngle(angle), scale, r, g, b, alpha, flags);
}

// Draws the image turned and scaled round (originX, originY), a source point in 8.8 pixels that
// stays on (x, y). The blend mode picks the draw: 0 plain, or transparent when alpha is negative;
// 1 additive; 2 multiply; 3 alpha channel. Any other mode, a null source or missing tables draws
// nothing.
void CQuellarImageRotatorScaler::DrawRotatedBitmapWithSourceOriginWithBlendMode(
    IDibBitmap* src, IDibBitmap* dest, FIXED_FLOAT x, FIXED_FLOAT y, FIXED_FLOAT angle, FIXED_FLOAT originX,
    FIXED_FLOAT originY, FIXED_FLOAT_16 scale, int blendMode, int alpha, int r, int g, int b, int flags) {
  if (!src || blendMode < 0 || blendMode > 3 || !HasTables()) return;
  int i = GetLookupIndex(WrapAngle(angle));
  int64_t s = m_pSinTable16[i], c = m_pCosTable16[i];
  // The vector from the origin point to the image centre, turned with the image.
  int64_t dx = (int64_t)src->GetWidth() * 32768 - (int64_t)originX * 256;
  int64_t dy = (int64_t)src->GetHeight() * 32768 - (int64_t)originY * 256;
  // The offset from origin to centre, turned in 16.16 by the table's sine and cosine.
  int64_t X = ((c * dx) >> 16) - ((s * dy) >> 16);
  int64_t Y = ((s * dx) >> 16) + ((c * dy) >> 16);
  // The turned offset is scaled, added to (x, y) in 16.16 and brought back to 8.8. For a 64 x 32
  // source with origin (0, 0), angle 0 and scale one at (100, 50), the centre comes to (132, 66),
  // so the top-left corner stays on (100, 50).
  FIXED_FLOAT cx = Saturate(((((__int128)X * scale) >> 16) + (int64_t)x * 256) >> 8);
  FIXED_FLOAT cy = Saturate(((((__int128)Y * scale) >> 16) + (int64_t)y * 256) >> 8);
  u8 r8 = (u8)r, g8 = (u8)g, b8 = (u8)b;
  // The angle is passed unwrapped, since each draw wraps it itself. Colour components keep only
  // their low eight bits.
  switch (blendMode) {
  case 0:
    if (alpha < 0)
      DrawRotatedBitmapTransparent(src, dest, cx, cy, angle, scale, alpha, flags);
    else
      DrawRotatedBitmap(src, dest, cx, cy, angle, scale, flags);
    break;
  case 1:
    DrawRotatedBitmapAdditive(src, dest, cx, cy, angle, scale, r8, g8, b8, alpha, flags);
    break;
  case 2:
    DrawRotatedBitmapMultiply(src, dest, cx, cy, angle, scale, r8, g8, b8, alpha, flags);
    break;
  default:
    DrawRotatedBitmapAlphaChannel(src, dest, cx, cy, angle, scale, r8, g8, b8, alpha, flags);
    break;
  }
}
