// CBitmapHW: draws into the render target through texture tiles and the batcher, owns the
// screen's GL frame set-up and projection, and the renderer's bitmap factories.
#include "bitmap_hw.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app_graphics.h"
#include "gl_direct.h"
#include "gl_renderer.h"
#include "image_loaders.h"

namespace {

// What GetBits and GetAlphaBits answer once the memory copy is gone.
unsigned char s_releasedPixels[4] = {0, 0, 0, 0};
// Fully opaque rather than zero, and not null, so a released alpha map still counts as present:
// Draw, BitBlt and BitBltMultiply then keep choosing normal blending for bitmaps whose alpha now
// lives only in the texture.
unsigned char s_releasedAlpha[4] = {255, 255, 255, 255};

// Alpha arrives as an offset from full opacity and leaves as 0..255: 0 gives 255, -100 gives 155,
// -300 is clamped to 0, and any positive value is clamped to 255.
int ClampAlpha(int alpha) {
  int a = 255 + alpha;
  return a < 0 ? 0 : a > 255 ? 255 : a;
}

// Swaps so that a <= b, which FillRectangle needs after its orientation mapping reverses a range.
void Order(int& a, int& b) {
  if (a > b) {
    int t = a;
    a = b;
    b = t;
  }
}

} // namespace

CBitmapHW::CBitmapHW(CAppGraphics* game) : CWinDibBitmap(game), m_TextureData(game) {}

// The global texture data buffer is freed only when the bitmap being destroyed is the
// application's draw target; other bitmaps leave it alone.
CBitmapHW::~CBitmapHW() {
  if (m_pGame && m_pGame->m_pDrawTarget == this) {
    free(g_pTextureDataBuffer);
    g_pTextureDataBuffer = nullptr;
  }
  OGLES_RemoveBitmapFromList(this);
  m_TextureData.ReleaseTextureData();
}

// False for a null bitmap or when there is no application object, so those calls take the software
// path.
bool CBitmapHW::IsTarget(IDibBitmap* bitmap) const {
  return bitmap && m_pGame && m_pGame->m_pDrawTarget == bitmap;
}

// Returns a static zeroed block instead of null after release, so null checks such as those in
// FillRectangle and AddBrightness still pass once the pixels live only in the texture.
unsigned char* CBitmapHW::GetBits() { return m_bPixelsReleased ? s_releasedPixels : m_pBits; }

unsigned char* CBitmapHW::GetAlphaBits() { return m_bAlphaReleased ? s_releasedAlpha : m_pAlphaBits; }

// Clearing the release flags first makes GetBits report the new buffer and not the static block.
int CBitmapHW::SetBits(unsigned char* bits, int w, int h) {
  // New content replaces what only the texture still held.
  m_bPixelsReleased = m_bAlphaReleased = 0;
  CWinDibBitmap::SetBits(bits, w, h);
  m_bPixelsChanged = 1;
  // Failure is reported only when an upload was both requested by the application and attempted;
  // otherwise the call succeeds even though no texture was made.
  if (m_pGame && m_pGame->m_bCreateTextures && m_pGame->m_bUpdateTextureOnSetBits && !HWUpdateTexture()) {
    m_pBits = nullptr; // the caller still frees the buffer it could not hand over
    return 0;
  }
  return 1;
}

// Mirrors SetBits for the alpha map, with the same release reset, change flag and upload rule.
int CBitmapHW::SetAlphaBits(unsigned char* bits, int w, int h) {
  m_bPixelsReleased = m_bAlphaReleased = 0;
  CWinDibBitmap::SetAlphaBits(bits, w, h);
  m_bAlphaChanged = 1;
  if (m_pGame && m_pGame->m_bCreateTextures && m_pGame->m_bUpdateTextureOnSetBits && !HWUpdateTexture()) {
    m_pAlphaBits = nullptr;
    return 0;
  }
  return 1;
}

// Goes through FillRectangle, so on the draw target this becomes a filled quad and not a memory
// fill.
void CBitmapHW::ClearBitmap(int r, int g, int b) { FillRectangle(0, 0, m_nWidth, m_nHeight, r, g, b); }

// Resetting the release flags lets GetBits and GetAlphaBits report the base class state again
// instead of the static blocks.
int CBitmapHW::Destroy() {
  CWinDibBitmap::Destroy();
  m_bPixelsReleased = m_bAlphaReleased = 0;
  m_TextureData.ReleaseTextureData();
  return 1;
}

// Off the draw target the software copy is used, and nothing is drawn if the pixels were released,
// since only the texture holds them then.
void CBitmapHW::Draw(IDibBitmap* dest, int x, int y, int w, int h, int flip, int alpha) {
  if (!IsTarget(dest)) {
    if (!ArePixelsReleased()) CWinDibBitmap::Draw(dest, x, y, w, h, flip, alpha);
    return;
  }
  int X = x, Y = y;
  MapPoint(dest, X, Y);
  // A zero width or height means the stored size of the bitmap.
  int W = w ? w : m_nStoredWidth, H = h ? h : m_nStoredHeight;
  int devW = dest->GetDeviceWidth(), devH = dest->GetDeviceHeight();
  // Skips only when the visible span is negative on an axis: with a device height of 480, Y 500
  // and H 50, min(550, 480) = 480 is below max(500, 0) = 500, so nothing is drawn; a zero-area
  // span still goes on to Blt.
  if ((Y + H < devH ? Y + H : devH) < (Y > 0 ? Y : 0) || (X + W < devW ? X + W : devW) < (X > 0 ? X : 0))
    return;
  // Blending is needed when there is an alpha map or a negative alpha asks for translucency;
  // otherwise an opaque copy is used.
  Renderer_SetBlendMode(GetAlphaBits() || alpha < 0 ? RENDERER_BLEND_NORMAL : RENDERER_BLEND_OPAQUE);
  m_TextureData.Blt(dest, X, Y, W, H, 0, 0, 255, 255, 255, ClampAlpha(alpha));
}

void CBitmapHW::FillAlphaNoStretch(IDibBitmap* dest, int r, int g, int b, int x, int y, int w, int h,
                                   int flip, int alpha) {
  if (!IsTarget(dest)) {
    if (!ArePixelsReleased()) CWinDibBitmap::FillAlphaNoStretch(dest, r, g, b, x, y, w, h, flip, alpha);
    return;
  }
  // The tinted mode carries r, g and b into Blt, where Draw passes white.
  Renderer_SetBlendMode(GetAlphaBits() || alpha < 0 ? RENDERER_BLEND_TINTED : RENDERER_BLEND_OPAQUE);
  m_TextureData.Blt(dest, x, y, w ? w : m_nStoredWidth, h ? h : m_nStoredHeight, 0, 0, r, g, b,
                    ClampAlpha(alpha));
}

// Unlike the other draws, there is no target check or software fallback, and flip is ignored.
void CBitmapHW::FillAlphaNoStretchAdditive(IDibBitmap* dest, int r, int g, int b, int x, int y, int w, int h,
                                           int /*flip*/, int alpha) {
  Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
  m_TextureData.Blt(dest, x, y, w ? w : m_nStoredWidth, h ? h : m_nStoredHeight, 0, 0, r, g, b,
                    ClampAlpha(alpha));
}

// Ends the batched frame and then presents it.
void CBitmapHW::DrawToDeviceScreen() {
  GLES_EndFrame();
  GLES_RenderToScreenOrSwapBuffers();
}

void CBitmapHW::FillRectangle(int x, int y, int w, int h, int r, int g, int b) {
  // Checks whether this bitmap itself is the draw target, since a filled rectangle has no separate
  // destination.
  if (!IsTarget(this)) {
    if (!ArePixelsReleased()) CWinDibBitmap::FillRectangle(x, y, w, h, r, g, b);
    return;
  }
  if (!GetBits()) return;
  int Ws = m_nStoredWidth, Hs = m_nStoredHeight, x1, x2, y1, y2;
  // Modes 1 and 2 rotate the rectangle into stored coordinates: in mode 1 with Hs 320, x 10, w 20,
  // y 5 and h 30, x runs 5..35 and y runs 309 down to 289, which Order then puts back in ascending
  // order.
  if (m_nOrientationMode == 1) {
    x1 = y;
    x2 = y + h;
    y1 = Hs - 1 - x;
    y2 = Hs - 1 - (x + w);
  } else if (m_nOrientationMode == 2) {
    x1 = Ws - 1 - y;
    x2 = Ws - 1 - (y + h);
    y1 = x;
    y2 = x + w;
  } else {
    x1 = x;
    x2 = x + w;
    y1 = y;
    y2 = y + h;
  }
  Order(x1, x2);
  Order(y1, y2);
  // A rectangle wholly outside the stored area draws nothing; one partly outside is clamped to
  // 0..Ws and 0..Hs.
  if (x1 > Ws || y1 > Hs || x2 < 0 || y2 < 0) return;
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > Ws) x2 = Ws;
  if (y2 > Hs) y2 = Hs;
  Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
  GLES_RenderFilledQuad(x1, y1, x2, y2, r, g, b, 255);
}

// sx and sy offset into the source, where Draw always starts at 0, 0.
void CBitmapHW::BitBlt(IDibBitmap* dest, int x, int y, int w, int h, int sx, int sy, int alpha) {
  if (!IsTarget(dest)) {
    if (!ArePixelsReleased()) CWinDibBitmap::BitBlt(dest, x, y, w, h, sx, sy, alpha);
    return;
  }
  Renderer_SetBlendMode(GetAlphaBits() || alpha < 0 ? RENDERER_BLEND_NORMAL : RENDERER_BLEND_OPAQUE);
  m_TextureData.Blt(dest, x, y, w ? w : m_nStoredWidth, h ? h : m_nStoredHeight, sx, sy, 255, 255, 255,
                    ClampAlpha(alpha));
}

void CBitmapHW::BitBltAdditive(IDibBitmap* dest, int x, int y, int w, int h, int sx, int sy, int alpha) {
  if (!IsTarget(dest)) {
    if (!ArePixelsReleased()) CWinDibBitmap::BitBltAdditive(dest, x, y, w, h, sx, sy, alpha);
    return;
  }
  Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
  m_TextureData.Blt(dest, x, y, w ? w : m_nStoredWidth, h ? h : m_nStoredHeight, sx, sy, 255, 255, 255,
                    ClampAlpha(alpha));
}

void CBitmapHW::BitBltMultiply(IDibBitmap* dest, int r, int g, int b, int x, int y, int w, int h, int sx,
                               int sy, int alpha) {
  if (!IsTarget(dest)) {
    if (!ArePixelsReleased()) CWinDibBitmap::BitBltMultiply(dest, r, g, b, x, y, w, h, sx, sy, alpha);
    return;
  }
  Renderer_SetBlendMode(GetAlphaBits() || alpha < 0 ? RENDERER_BLEND_NORMAL : RENDERER_BLEND_OPAQUE);
  m_TextureData.Blt(dest, x, y, w ? w : m_nStoredWidth, h ? h : m_nStoredHeight, sx, sy, r, g, b,
                    ClampAlpha(alpha));
}

void CBitmapHW::BitBltMultiplyAdditive(IDibBitmap* dest, int r, int g, int b, int x, int y, int w, int h,
                                       int sx, int sy, int alpha) {
  // There is no software path here: calls whose destination is not the draw target draw nothing.
  if (!IsTarget(dest)) return;
  Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
  m_TextureData.Blt(dest, x, y, w ? w : m_nStoredWidth, h ? h : m_nStoredHeight, sx, sy, r, g, b,
                    ClampAlpha(alpha));
}

// Only the double buffer brightens on the GPU, with an additive white quad whose alpha is the low
// byte of k, so k 300 gives 44.
void CBitmapHW::AddBrightness(short k) {
  if (!GetBits()) return;
  if (m_pGame && m_pGame->m_pDoubleBuffer == this) {
    Renderer_SetBlendMode(RENDERER_BLEND_ADDITIVE);
    GLES_RenderFilledQuad(0, 0, m_nWidth, m_nHeight, 255, 255, 255, k & 0xFF);
    return;
  }
  if (!ArePixelsReleased()) CWinDibBitmap::AddBrightness(k);
}

void CBitmapHW::HWBeginScene() {
  // The full state set-up runs once, since bUpdate is set at its end; later calls only clear and
  // reset 2D mode while a rotation is in progress.
  if (g_GLES.bUpdate) {
    if (m_pGame && m_pGame->IsIPhoneRotationInProcess()) {
      GLES_FlushBuffer();
      Backend_ClearColor(0, 0, 0, 0);
      Backend_Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      Set2DRenderingMode();
    }
    return;
  }
  Set2DRenderingMode();
  Backend_Enable(GL_FOG, false);
  Backend_Enable(GL_LIGHTING, false);
  Backend_ShadeModel(GL_FLAT);
  Backend_Enable(GL_TEXTURE_2D, true);
  Backend_Enable(GL_CULL_FACE, true);
  // Front faces are counter-clockwise and culled: only triangles wound clockwise on screen show.
  Backend_FrontFace(GL_CCW);
  Backend_CullFace(GL_FRONT);
  Backend_Enable(GL_ALPHA_TEST, false);
  Backend_Enable(GL_DITHER, false);
  Backend_Enable(GL_MULTISAMPLE, false);
  Backend_Enable(GL_DEPTH_TEST, false);
  Backend_Enable(GL_STENCIL_TEST, false);
  Backend_DepthMask(GL_FALSE);
  Backend_StencilMask(0);
  GLES_BlendMode(0, GL_ONE, GL_ZERO);
  GLES_BlendMode(1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Backend_Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  Backend_ClearColor(0, 0, 0, 0);
  Backend_Clear(GL_COLOR_BUFFER_BIT);
  Backend_TexEnvMode(GL_MODULATE);
  g_GLES.TextEnvironmentMode = GL_MODULATE;
  Backend_EnableClientState(GL_VERTEX_ARRAY);
  Backend_EnableClientState(GL_TEXTURE_COORD_ARRAY);
  GLES_SetupXY_UV_Pointers();
  GLES_ForgetGLState();
  g_GLES.bUpdate = 1;
}

void CBitmapHW::SetUpViewport() {
  // The viewport is set once, until bViewportSetUp is cleared elsewhere.
  if (g_GLES.bViewportSetUp || !m_pGame) return;
  if (m_pGame->m_b2xImages || m_pGame->m_bDeviceViewport) {
    Backend_Viewport(0, 0, m_pGame->m_nDeviceScreenWidth, m_pGame->m_nDeviceScreenHeight);
  } else {
    int w = m_nWidth, h = m_nHeight;
    // A landscape bitmap under a rotated projection gets a portrait viewport: 480 by 320 becomes
    // 320 by 480.
    if (m_pGame->m_bRotateProjection && w > h) {
      int t = w;
      w = h;
      h = t;
    }
    Backend_Viewport(0, 0, w, h);
  }
  g_GLES.bViewportSetUp = 1;
}

void CBitmapHW::Set2DRenderingMode() {
  GLES_FlushBuffer(); // what was recorded in the projection before
  g_GLES.bRenderingMode2D = 1;
  Backend_Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  Backend_Enable(GL_CULL_FACE, true);
  Backend_FrontFace(GL_CCW);
  Backend_CullFace(GL_FRONT);
  SetUpViewport();
  bool rotate = m_pGame && m_pGame->m_bRotateProjection && m_nDeviceWidth > m_nDeviceHeight;
  Backend_MatrixMode(GL_PROJECTION);
  Backend_LoadIdentity();
  // The -90 degree turn is applied before the ortho matrix, so the whole 2D space is turned to
  // suit a portrait viewport.
  if (rotate) Backend_Rotatex(-90 * 65536, 0, 0, 65536);
  // Edges are in 16.16 with each pixel worth 256 raw units, so the right edge is width << 8; y
  // grows downward because top is 0 and bottom is height << 8.
  Backend_Orthox(0, m_nDeviceWidth << 8, m_nDeviceHeight << 8, 0, 0, 1 << 16);
  if (rotate) {
    // Width << 7 is half the width in the same units, so this turn is about the screen centre;
    // with a rotation angle of 0, (0 + 23040) * 256 = 90 << 16, which is 90 degrees.
    Backend_Translatex(m_nDeviceWidth << 7, m_nDeviceHeight << 7, 0);
    Backend_Rotatex((m_pGame->m_nRotationAngle + 90 * 256) * 256, 0, 0, 65536);
    Backend_Translatex(-(m_nDeviceWidth << 7), -(m_nDeviceHeight << 7), 0);
  }
  Backend_MatrixMode(GL_MODELVIEW);
  Backend_LoadIdentity();
  // Each 2D set-up counts the settle counter down by one, stopping at zero.
  if (m_pGame && m_pGame->m_nRotationSettle > 0) --m_pGame->m_nRotationSettle;
}

void CBitmapHW::Set3DRenderingMode() {
  GLES_FlushBuffer();
  g_GLES.bRenderingMode2D = 0;
  Backend_Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  SetUpViewport();
  bool rotate = m_pGame && m_pGame->m_bRotateProjection && m_nDeviceWidth > m_nDeviceHeight;
  const double tan15 = std::tan(15.0 * M_PI / 180.0);
  // A zero height falls back to an aspect of 1 and avoids dividing by zero.
  double aspect = m_nDeviceHeight ? (double)m_nDeviceWidth / m_nDeviceHeight : 1.0;
  // The frustum in GL units (16.16): a vertex's 24.8 pixels are 1/256 of a unit, so the scene, half
  // the screen's height over tan 15 degrees away, lies between near 1 and far 1000 on any screen.
  GLfixed xr = (GLfixed)(aspect * tan15 * 65536.0), yr = (GLfixed)(tan15 * 65536.0);
  Backend_MatrixMode(GL_PROJECTION);
  Backend_LoadIdentity();
  if (rotate) Backend_Rotatex(-90 * 65536, 0, 0, 65536);
  Backend_Frustumx(-xr, xr, -yr, yr, 1 << 16, 1000 << 16);
  if (rotate) Backend_Rotatex((m_pGame->m_nRotationAngle + 90 * 256) * 256, 0, 0, 65536);
  Backend_MatrixMode(GL_MODELVIEW);
  Backend_LoadIdentity();
  // Turning 180 degrees about z and then about y flips y, so 3D y grows downward as in 2D mode;
  // the next step puts the screen centre at the origin.
  Backend_Rotatex(-180 * 65536, 0, 0, 65536);
  Backend_Rotatex(-180 * 65536, 0, 65536, 0);
  Backend_Translatex(-(m_nDeviceWidth << 7), -(m_nDeviceHeight << 7), 0);
  // For a height of 320 the distance is 160 / 0.2679, about 597 pixels, passed as about 152864,
  // which is 597 times 256.
  Backend_Translatex(0, 0, (GLfixed)(m_nDeviceHeight / 2.0 / tan15 * 256.0));
}

int CBitmapHW::HWUpdateTexture() {
  // Returns success without uploading when textures are off or nothing changed, so callers treat
  // those cases as done.
  if (!m_pGame || !m_pGame->m_bCreateTextures) return 1;
  // Only what exists and changed is worth an upload: new pixels beside an unchanged alpha map are.
  if (!(GetBits() && m_bPixelsChanged) && !(GetAlphaBits() && m_bAlphaChanged)) return 1;
  int ok = GLES_UpdateTexture();
  // Pixels are dropped from memory only after a successful upload and only if the application asks
  // for it.
  if (ok && m_pGame->m_bReleasePixelsAfterUpload) HWReleasePixelDataInRAM();
  return ok;
}

int CBitmapHW::GLES_UpdateTexture() {
  if (!GetBits() && !GetAlphaBits()) return 0;
  GLES_FlushBuffer();
  // Flushes the batcher first, then rebuilds the texture from this bitmap's current pixels and
  // alpha.
  return m_TextureData.CreateTextureData(this, false);
}

void CBitmapHW::HWReleasePixelDataInRAM() {
  // The pixels go first: with four bytes per pixel the alpha map owns the shared block.
  if (GetBits() && !m_bPixelsReleased) {
    CWinDibBitmap::DestroyBits();
    m_bPixelsReleased = 1;
    // Clearing the change flag stops HWUpdateTexture from trying to upload from the released copy.
    m_bPixelsChanged = 0;
  }
  if (GetAlphaBits() && !m_bAlphaReleased) {
    CWinDibBitmap::DestroyAlpha();
    m_bAlphaReleased = 1;
    m_bAlphaChanged = 0;
  }
}

int CBitmapHW::HWInitFromTextureAtlas(IDibBitmap* atlas, int x, int y, int w, int h) {
  if (!atlas) return 0;
  // The 2x flag is taken from the atlas only when the application uses 2x images.
  if (m_pGame && m_pGame->m_b2xImages && atlas->m_b2xImage) m_b2xImage = 1;
  if (!m_TextureData.SetTextureDataFromAtlas(atlas, x, y, w, h, false)) return 0;
  // The stored size becomes the region's size, not the atlas's.
  m_nStoredWidth = w;
  m_nStoredHeight = h;
  UpdateWidthAndHeight();
  // The local copies are dropped and marked released only where the atlas has data, so later
  // software draws of this bitmap are skipped.
  if (atlas->GetBits()) {
    CWinDibBitmap::DestroyBits();
    m_bPixelsReleased = 1;
  }
  if (atlas->GetAlphaBits()) {
    CWinDibBitmap::DestroyAlpha();
    m_bAlphaReleased = 1;
  }
  return 1;
}

namespace {

// Case-sensitive, and the name must be longer than the ending, so a name that is exactly ".png"
// does not match.
bool EndsWith(const CommonString& name, const char* ending) {
  int n = name.Length(), e = (int)strlen(ending);
  return n > e && strcmp(name.c_str() + n - e, ending) == 0;
}

} // namespace

void CBitmapHW::HWReloadContentFromAppAssets() {
  if (!m_pGame) return;
  // True colour is set from this bitmap's depth and texture creation is switched off, so the
  // loaders only fill memory; both settings are restored afterwards.
  u8 trueColor = m_pGame->m_bTrueColorImages, createTextures = m_pGame->m_bCreateTextures;
  m_pGame->m_bTrueColorImages = GetBitsPerPixel() == 24;
  m_pGame->m_bCreateTextures = 0;
  // The loaders store the names again: work on copies.
  CommonString image = m_ImageFileName, alpha = m_AlphaFileName;
  if (image.Length() > 0) {
    IDibBitmap* loaded = EndsWith(image, ".png") ? ImageLoad_PNG(m_pGame, image.c_str(), this)
                                                 : ImageLoad_JPG(m_pGame, image.c_str(), this);
    // On a failed load both settings are restored and no upload is attempted.
    if (!loaded) {
      m_pGame->m_bTrueColorImages = trueColor;
      m_pGame->m_bCreateTextures = createTextures;
      return;
    }
  }
  // An alpha map is reloaded only from a name ending in ".jpg".
  if (EndsWith(alpha, ".jpg")) ImageLoad_JPG_Alpha(m_pGame, alpha.c_str(), this);
  m_pGame->m_bCreateTextures = createTextures;
  // Both change flags are forced so HWUpdateTexture uploads whatever was reloaded.
  m_bPixelsChanged = m_bAlphaChanged = 1;
  HWUpdateTexture();
  m_pGame->m_bTrueColorImages = trueColor;
}

// Maps t from 0..1 onto an ease curve in steps of 1/256: t 0 gives angle 270 and sine -1, so 0; t
// 0.5 gives 0.5; t 1 gives sine 1, so (256 + 256) >> 1 = 256, which is 1.0.
float internal_scurve(float t) {
  float angle = std::fmod(t * 180.0f - 90.0f, 360.0f);
  if (angle < 0) angle += 360.0f;
  int v = (int)(std::sin(angle * (float)M_PI / 180.0f) * 256.0f);
  return (float)((v + 256) >> 1) / 256.0f;
}

// Screens that are not CBitmapHW are left untouched, and the application argument is unused.
void GLES_Set2DRenderingMode(CAppGraphics*, IDibBitmap* screen) {
  if (CBitmapHW* hw = dynamic_cast<CBitmapHW*>(screen)) hw->Set2DRenderingMode();
}

void GLES_Set3DRenderingMode(CAppGraphics*, IDibBitmap* screen) {
  if (CBitmapHW* hw = dynamic_cast<CBitmapHW*>(screen)) hw->Set3DRenderingMode();
}

// A null application gives null, and because of nothrow so does a failed allocation.
IDibBitmap* OGLES_InitAndCreateRenderTarget(CAppGraphics* game) {
  if (!game) return nullptr;
  game->m_nRendererType = 5;
  return new (std::nothrow) CBitmapHW(game);
}

IDibBitmap* OGLES_CreateBitmap(CAppGraphics* game) { return new (std::nothrow) CBitmapHW(game); }

// The application's bitmaps are hardware ones. Made here, beside the class, so that the application
// object, which the bitmaps read, needs not know them.
IDibBitmap* CAppGraphics::NewBitmap() { return new CBitmapHW(this); }

void OGLES_RemoveBitmapFromList(IDibBitmap*) {}
