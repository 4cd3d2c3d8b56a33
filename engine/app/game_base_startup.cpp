// CGameBase start-up and ownership: Init's chain, the settings, the factories, the double
// buffer and destruction.
#include <sys/stat.h>

#include <new>

#include "app_data.h"
#include "bitmap_font.h"
#include "bitmap_hw.h"
#include "dib_bitmap.h"
#include "files.h"
#include "game_base.h"
#include "gl_renderer.h"
#include "loc_manager.h"
#include "sound_system.h"
#include "standin/standin.h"
#include "win_dib_bitmap.h"
#include "zip_pack.h"

CGameBase::~CGameBase() {
  // The root owns the elements hung below it (the element base only unregisters). They go first,
  // not last: the gameplay window saves and lets go of its sounds and pictures as it goes, which
  // needs the sound system, the packs and the buffers still in place.
  while (CXElement* child = GetChildPtrAt(GetChildCount() - 1))
    delete child;
  SafeDelete(m_pSoundSystem);
  SafeDelete(m_pBlendBuffer);
  SafeDelete(m_pVerticalBorderBuffer);
  SafeDelete(m_pHorizontalBorderBuffer);
  SafeDelete(m_pDoubleBuffer);
  // m_pDrawTarget only points at the double buffer (CreateDoubleBufferWnd sets it), so it is
  // cleared rather than deleted once that buffer is gone.
  m_pDrawTarget = nullptr;
  SafeDelete(m_pCommonPack);
  SafeDelete(m_pResolutionPack);
  SafeDelete(m_pOptionalPack);
  SafeDelete(m_pBorderBitmap);
  SafeDelete(m_pVerticalBorderBitmap);
  SafeDelete(m_pSpareBorderBitmap);
  SafeDelete(m_pHorizontalBorderBitmap);
  SafeDelete(m_pLocManager);
  SafeDelete(m_pAppData);
  // Our UI base is destroyed before our element base, which must not ask it about capture then.
  m_pApp = nullptr;
}

// Creates the save directory (and its parents) so that the first save has somewhere to go.
static void EnsureDirectory(const CommonString& dir) {
  // The path is cut in place at each '/' after the first character so that mkdir makes every
  // parent in turn, and the slash is put back afterwards. For "a/b/c" it makes "a", then "a/b",
  // then "a/b/c" at the end. Starting at p + 1 keeps a leading '/' from giving an empty name.
  // mkdir's result is not checked, so an existing directory passes silently.
  CommonString path = DiskPathFromEnginePath(dir.c_str());
  char* p = path.GetData();
  if (!p) return;
  for (char* q = p + 1; *q; q++) {
    if (*q != '/') continue;
    *q = 0;
    mkdir(p, 0755);
    *q = '/';
  }
  mkdir(p, 0755);
}

bool CGameBase::Init(int w, int h) {
  // NotifyPointerEvent rotates touches with this size, so it is stored before anything can fail.
  m_nScreenWidth = w;
  m_nScreenHeight = h;

  // The directory exists before the settings are read, because a good read is followed at once by
  // BackupAppData.
  EnsureDirectory(GetSaveDirectory());
  if (!LoadOrCreateDefaultAppData()) return InitFailed(GAMEBASE_ERR_APP_DATA);

  // Input orientation.
  if (!m_bAllowInputRotation || w >= h) {
    m_nInputOrientation = 0;
  } else {
    int stored = m_pAppData->m_nOrientation;
    // The only stored values kept are 0, 1, 2 and -2. -2 marks "follow the preferred orientation".
    if (stored < -2 || stored > 2 || stored == -1) stored = 0; // damaged value: none stored
    int chosen;
    // Nothing stored, or "follow preference": the preferred mode is used and -2 is written back. A
    // value read from disk (not fresh) is kept. In fresh defaults it is replaced by the
    // preference, which is then stored. For example, on a 320x480 screen with stored -2 and
    // preference 1, the input orientation becomes 1.
    if (stored == 0 || stored == -2) {
      chosen = m_nPreferredOrientation;
      m_pAppData->m_nOrientation = -2;
    } else if (!m_bAppDataFresh) {
      chosen = stored;
    } else {
      chosen = m_nPreferredOrientation;
      m_pAppData->m_nOrientation = chosen;
    }
    if (m_bForceLandscape && chosen == 0) chosen = GetLandscapeModePreference();
    m_nInputOrientation = chosen;
  }

  m_nVerticalBorderWidth = GetVerticalBorderWidth();
  m_nHorizontalBorderHeight = GetHorizontalBorderHeight();

  bool constantsOk;
  // Rotated input loads the constants with the sides swapped, so a 320x480 screen in orientation 1
  // loads them for 480x320. Any other orientation value fails.
  if (m_nInputOrientation == 0)
    constantsOk = LoadGlobalConstants(w, h);
  else if (m_nInputOrientation == 1 || m_nInputOrientation == 2)
    constantsOk = LoadGlobalConstants(h, w);
  else
    constantsOk = false;
  if (!constantsOk) return InitFailed(GAMEBASE_ERR_GLOBAL_CONSTANTS);

  // The buffers take the unswapped screen size. Border buffers are made only when some border is
  // set.
  if (!CreateDoubleBufferWnd(w, h, m_nVerticalBorderWidth, m_nHorizontalBorderHeight))
    return InitFailed(GAMEBASE_ERR_DOUBLE_BUFFER);
  if ((m_nVerticalBorderWidth > 0 || m_nHorizontalBorderHeight > 0) &&
      !CreateBorderDoubleBufferWnds(w, h, m_nVerticalBorderWidth, m_nHorizontalBorderHeight))
    return InitFailed(GAMEBASE_ERR_BORDER_BUFFERS);

  if (m_bUsePacks) {
    // In single-pack mode this pack is the only one and fails with 7 or 8. Otherwise it fails with
    // 9 or 10, and the resolution pack with 11 or 12, through OpenPack's allocError + 1.
    int err = OpenPack(m_pCommonPack, GetCommonGamePackName(),
                       m_bSinglePack ? GAMEBASE_ERR_SINGLE_PACK_ALLOC : GAMEBASE_ERR_COMMON_PACK_ALLOC);
    if (err) return InitFailed(err);
    if (!m_bSinglePack) {
      err = OpenPack(m_pResolutionPack, GetResolutionSpecificGamePackName(),
                     GAMEBASE_ERR_RESOLUTION_PACK_ALLOC);
      if (err) return InitFailed(err);
    }
  }

  // Sound failure is not an Init error: the game runs with m_pSoundSystem null. The device
  // settings hook runs before Initialize, and the stored settings are pushed only after it
  // succeeds.
  if (!m_pSoundSystem) {
    m_pSoundSystem = CreateSoundSystemObject();
    if (m_pSoundSystem) {
      InitDeviceSoundSettigns();
      if (!m_pSoundSystem->Initialize()) {
        SafeDelete(m_pSoundSystem);
      } else {
        m_pSoundSystem->SoundON(IsSoundOn());
        m_pSoundSystem->MusicON(IsMusicOn());
        m_pSoundSystem->SetVolume(GetVolume());
        m_pSoundSystem->SetMusicVolume(GetMusicVolume());
      }
    }
  }

  // Only localisation, layout, fonts and the quit button can still fail. InitUI first releases any
  // capture and unlocks the keys.
  if (!InitLocalizationManger()) return InitFailed(GAMEBASE_ERR_LOCALISATION);
  InitUI();
  if (!InitUILayout()) return InitFailed(GAMEBASE_ERR_UI_LAYOUT);
  if (!ReLoadFonts()) return InitFailed(GAMEBASE_ERR_FONTS);
  if (!LoadWinMobileQuitButton()) return InitFailed(GAMEBASE_ERR_QUIT_BUTTON);
  // A successful Init clears any code left by an earlier failed attempt.
  m_nInitError = 0;
  return true;
}

bool CGameBase::InitFailed(int code) {
  m_nInitError = code;
  return false;
}

// 0, or the error code: allocError when the reader can't be made, allocError + 1 when the
// pack does not open (the reader is then deleted).
int CGameBase::OpenPack(CiPhoneZipFileReader*& reader, const CommonString& name, int allocError) {
  // An existing reader is reused, and only Init is called on it again.
  if (!reader) reader = new CiPhoneZipFileReader(this);
  if (!reader) return allocError;
  // The name is appended to the module directory with nothing put between them.
  CommonString path = GetModuleDirectory() + name;
  // Init signals success with exactly 1, and any other value counts as failure.
  if (reader->Init(path.c_str()) != 1) {
    SafeDelete(reader);
    return allocError + 1;
  }
  return 0;
}

CiPhoneZipFileReader* CGameBase::InitOptionalGamePack(CommonString path) {
  // A second call drops the previous optional pack. Unlike OpenPack, the path is used as given,
  // and null comes back when it does not open.
  SafeDelete(m_pOptionalPack);
  m_pOptionalPack = new CiPhoneZipFileReader(this);
  if (m_pOptionalPack->Init(path.c_str()) != 1) SafeDelete(m_pOptionalPack);
  return m_pOptionalPack;
}

// --- settings ---

bool CGameBase::LoadOrCreateDefaultAppData() {
  // CreateApplicationData is expected to fill m_pAppData, and the next check catches it returning
  // true without doing so.
  if (!m_pAppData && !CreateApplicationData()) return false;
  if (!m_pAppData) return false;
  // Defaults go in before each read attempt. A good main file is backed up and marked not fresh.
  m_pAppData->SetDefaultApplicationData();
  if (m_pAppData->ReadAppData(this)) {
    m_pAppData->BackupAppData(this);
    m_bAppDataFresh = 0;
    return true;
  }
  // Fallback chain: a new object reads the backup file. If that also fails, a third object keeps
  // plain defaults and is marked fresh, which Init's orientation choice reads. A backup read
  // leaves m_bAppDataFresh at its earlier value.
  SafeDelete(m_pAppData);
  if (!CreateApplicationData() || !m_pAppData) return false;
  m_pAppData->SetDefaultApplicationData();
  if (m_pAppData->ReadAppDataBackup(this)) return true;
  SafeDelete(m_pAppData);
  if (!CreateApplicationData() || !m_pAppData) return false;
  m_pAppData->SetDefaultApplicationData();
  m_bAppDataFresh = 1;
  return true;
}

bool CGameBase::SaveAppData() { return m_pAppData && m_pAppData->WriteAppData(this); }

bool CGameBase::IsSoundOn() {
  // Each switch needs the setting on, no mute and no suppression, and is false without a settings
  // object.
  return m_pAppData && m_pAppData->m_bSoundOn && !m_pAppData->m_bMuted && !m_bSoundSuppressed;
}
bool CGameBase::IsMusicOn() {
  return m_pAppData && m_pAppData->m_bMusicOn && !m_pAppData->m_bMuted && !m_bSoundSuppressed;
}
int CGameBase::GetVolume() { return m_pAppData ? m_pAppData->m_nVolume : 0; }
int CGameBase::GetMusicVolume() { return m_pAppData ? m_pAppData->m_nMusicVolume : 0; }
// Volumes are 0 to 100, as the settings file's reader takes them.
static int Percent(int v) { return v < 0 ? 0 : v > 100 ? 100 : v; }

void CGameBase::SetVolume(int volume) {
  // Out-of-range values are clamped first: SetVolume(150) stores and applies 100, and -5 gives 0.
  // The settings change even with no sound system.
  volume = Percent(volume);
  if (m_pAppData) m_pAppData->m_nVolume = volume;
  if (m_pSoundSystem) m_pSoundSystem->SetVolume(volume);
}
void CGameBase::SetMusicVolume(int volume) {
  volume = Percent(volume);
  if (m_pAppData) m_pAppData->m_nMusicVolume = volume;
  if (m_pSoundSystem) m_pSoundSystem->SetMusicVolume(volume);
}

// --- factories ---

IDibBitmap* CGameBase::CreateRenderTarget() { return OGLES_InitAndCreateRenderTarget(this); }

// The silent one when the host sends the sound nowhere: no mixer thread for an output nobody hears.
ISoundSystem* CGameBase::NewSoundSystem() {
  // standin::Audio::None picks the silent system. Both use nothrow new, so a failed allocation
  // returns null, which Init treats as "no sound".
  if (standin::CurrentConfig().audio == standin::Audio::None) return new (std::nothrow) CSilentSoundSystem();
  return new (std::nothrow) CiPhoneSoundSystem(this);
}

ISoundSystem* CGameBase::CreateSoundSystemObject() {
  return IsDeviceStableWithSoundSystem() ? NewSoundSystem() : nullptr;
}

// --- double buffer ---

bool CGameBase::CreateDoubleBufferWnd(int w, int h, int vb, int hb) {
  // The buffer is made once, and later calls only re-Create it at the new size. Any border turns
  // hardware bitmaps off for good, and CWinDibBitmap is used when hardware is off or the render
  // target comes back null.
  if (!m_pDoubleBuffer) {
    if (vb > 0 || hb > 0) m_bUseHardwareBitmaps = 0;
    if (m_bUseHardwareBitmaps) m_pDoubleBuffer = CreateRenderTarget();
    if (!m_pDoubleBuffer) m_pDoubleBuffer = new CWinDibBitmap(this);
  }
  m_pDrawTarget = m_pDoubleBuffer;
  // The border is taken off both sides: 480x320 with a vertical border of 40 gives a 400x320
  // buffer.
  int cw = w - (vb > 0 ? 2 * vb : 0);
  int ch = h - (hb > 0 ? 2 * hb : 0);
  if (!m_pDoubleBuffer->Create(cw, ch)) return false;
  m_pDoubleBuffer->DestroyAlpha();
  // Renderer types 5 and 7 release the RAM copy of the pixels, and other renderers clear to black.
  // The blend buffer's result does not affect the return value.
  if (m_nRendererType == 5 || m_nRendererType == 7)
    m_pDoubleBuffer->HWReleasePixelDataInRAM();
  else
    m_pDoubleBuffer->ClearBitmap(0, 0, 0);
  CreateBlendBuffer();
  return true;
}

bool CGameBase::CreateBlendBuffer() {
  // Only renderer types 5 and 7 need a blend buffer. It is sized like the double buffer and
  // deleted when Create fails.
  if (m_nRendererType != 5 && m_nRendererType != 7) return true;
  if (!m_pDoubleBuffer) return false;
  if (!m_pBlendBuffer) m_pBlendBuffer = new CWinDibBitmap(this);
  if (!m_pBlendBuffer->Create(m_pDoubleBuffer->GetWidth(), m_pDoubleBuffer->GetHeight())) {
    SafeDelete(m_pBlendBuffer);
    return false;
  }
  m_pBlendBuffer->DestroyAlpha();
  return true;
}

bool CGameBase::CreateBorderDoubleBufferWnds(int w, int h, int vb, int hb) {
  if (vb == 0 && hb == 0) return true;
  // Both border buffers get the same size: the border's thickness when set, else the whole screen
  // side. With w=480, h=320, vb=40 and hb=0, both are 40x320. A failing Create returns false and
  // leaves that buffer allocated.
  int bw = vb >= 1 ? vb : w;
  int bh = hb >= 1 ? hb : h;
  IDibBitmap** buffers[] = {&m_pVerticalBorderBuffer, &m_pHorizontalBorderBuffer};
  for (IDibBitmap** b : buffers) {
    if (!*b) *b = new CWinDibBitmap(this);
    if (!(*b)->Create(bw, bh)) return false;
    (*b)->DestroyAlpha();
    (*b)->ClearBitmap(0, 0, 0);
  }
  return true;
}

int CGameBase::GetCurrentResolutionId() {
  // 0 means "not yet computed", so an id of 0 from GetResolutionId is looked up again on every
  // call.
  if (m_nCurrentResolutionId == 0 && m_pDoubleBuffer)
    m_nCurrentResolutionId = GetResolutionId(m_pDoubleBuffer->GetWidth(), m_pDoubleBuffer->GetHeight());
  return m_nCurrentResolutionId;
}

int CGameBase::DoubleBufferWidth() { return m_pDoubleBuffer ? m_pDoubleBuffer->GetWidth() : 0; }
int CGameBase::DoubleBufferHeight() { return m_pDoubleBuffer ? m_pDoubleBuffer->GetHeight() : 0; }

// --- drawing cycle ---

void CGameBase::DoDrawCycle() {
  if (m_pDoubleBuffer) m_pDoubleBuffer->HWBeginScene();
  // The 2D projection every frame; it also lets a finished screen rotation settle.
  GLES_Set2DRenderingMode(this, m_pDoubleBuffer);
  // GLES_BeginFrame gets true only while no rotation is running and the projection is not rotated.
  GLES_BeginFrame(!IsIPhoneRotationInProcess() && !m_bRotateProjection);
  Draw();
  // The rate text from RunGameCycle is drawn only in fixed-step mode with stats on, in white with
  // a border at (2,30).
  if (m_bFixedStep && m_bShowFpsStats)
    if (CBitmapFontText* font = GetDebugFont())
      font->TextOut(m_pDoubleBuffer, 2, 30, m_strStats, 255, 255, 255, TEXT_EFFECT_BORDER, 255, nullptr);
  DrawAutoRotateBorders();
  // The frame reaches the device before the border bitmaps are drawn.
  if (m_pDoubleBuffer) m_pDoubleBuffer->DrawToDeviceScreen();
  DrawBordersToDeviceScreen();
}

void CGameBase::DrawBordersToDeviceScreen() {
  if (m_bDrawBorders) DrawBorderBitmapsToDoubleBuffers();
}

void CGameBase::DrawBorderBitmapsToDoubleBuffers() {
  if (m_nVerticalBorderWidth <= 0 && m_nHorizontalBorderHeight <= 0) return;
  if (IDibBitmap* buf = m_pVerticalBorderBuffer) {
    int bw = buf->GetDeviceWidth(), bh = buf->GetDeviceHeight();
    // A vertical border bitmap is centred across the buffer and aligned to its bottom: a 60-wide
    // bitmap in a 40-wide buffer draws at x = -10. Without one, the shared border bitmap is
    // right-aligned and centred vertically.
    if (IDibBitmap* b = m_pVerticalBorderBitmap)
      b->Draw(buf, -((b->GetDeviceWidth() - bw) >> 1), bh - b->GetDeviceHeight(), 0, 0, 0, 0);
    else if (IDibBitmap* s = m_pBorderBitmap)
      s->Draw(buf, bw - s->GetDeviceWidth(), -((s->GetDeviceHeight() - bh) >> 1), 0, 0, 0, 0);
  }
  if (IDibBitmap* buf = m_pHorizontalBorderBuffer) {
    int bw = buf->GetDeviceWidth(), bh = buf->GetDeviceHeight();
    // A horizontal border bitmap is centred across the buffer at its top. The shared border bitmap
    // is instead left-aligned and centred vertically.
    if (IDibBitmap* b = m_pHorizontalBorderBitmap)
      b->Draw(buf, -((b->GetDeviceWidth() - bw) >> 1), 0, 0, 0, 0, 0);
    else if (IDibBitmap* s = m_pBorderBitmap)
      s->Draw(buf, 0, -((s->GetDeviceHeight() - bh) >> 1), 0, 0, 0, 0);
  }
}

// Localisation tables are not used by this game; the engine keeps the manager for games that have
// them. A repeated call replaces the manager.
void CGameBase::InitLocManager2(CommonString name) {
  SafeDelete(m_pLocManager);
  m_pLocManager = new (std::nothrow) CLocManager2(this);
  // The manager is initialised with the name and 200 only when the nothrow allocation succeeded.
  if (m_pLocManager) m_pLocManager->Init(name, 200);
}
