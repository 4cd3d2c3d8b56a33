// CGameBase: construction, the default configuration hooks, resolutions, paths and small services.
#include "game_base.h"

#include <cstdlib>
#include <ctime>

#include "quellar_utils.h"
#include "standin/standin.h"

// The base element has no parent and serves as its own application object, and the last step time
// starts at construction, so the first step is measured from here.
CGameBase::CGameBase() : CXElement(nullptr, nullptr) {
  m_pApp = this;
  m_nLastStepTime = Now();
}

int CGameBase::OnMessage(CXElement*, int, intptr_t, intptr_t) { return 0; }

int CGameBase::MapKeyToGameCode(int) { return -1; }
bool CGameBase::SaveResume() { return true; }
bool CGameBase::LoadResume() { return true; }
bool CGameBase::LoadGlobalConstants(int, int) { return false; }
bool CGameBase::LoadWinMobileQuitButton() { return true; }
bool CGameBase::UseVGAonWM() { return true; }

void CGameBase::SetPreffered_WM_OrientationMode(int mode) {
  // A request for mode 0 is turned into 1 only when input rotation is allowed and landscape is
  // forced; every other mode is stored as given.
  if (mode == 0 && m_bAllowInputRotation && m_bForceLandscape) mode = 1;
  m_nPreferredOrientation = mode;
}

bool CGameBase::InitLocalizationManger() { return true; }
CommonString CGameBase::LoadString(int) { return CommonString("empty"); }
bool CGameBase::ChangeLanguage(int) { return true; }
int CGameBase::GetNumLanguagesSupported() { return 1; }
bool CGameBase::AppSettingsLandscapeModeFlipped() { return false; }
bool CGameBase::UseFlippedMode() { return false; }
bool CGameBase::InitDeviceSoundSettigns() { return true; }
bool CGameBase::InitUILayout() { return true; }
void CGameBase::NotifyLandscapeModePreference(int) {}
int CGameBase::GetLandscapeModePreference() { return 1; }
bool CGameBase::OnGraffitiChar(int) { return true; }
bool CGameBase::KeyTouchPoint(KeyTouch, int*, int*) { return false; }
bool CGameBase::OnCallMenu() { return true; }
int CGameBase::GetResolutionId(int, int) { return 0; }
int CGameBase::GetVerticalBorderWidth() { return 0; }
int CGameBase::GetHorizontalBorderHeight() { return 0; }
void CGameBase::GC_NotifyScoreReport(bool) {}
void CGameBase::GC_NotifyAchievementReport(bool) {}
CBitmapFontText* CGameBase::GetDebugFont() { return nullptr; }
void CGameBase::OnAdReceived(bool) {}
CommonString CGameBase::GetPublisherIdForAd() { return CommonString(""); }
void CGameBase::SetNumTapjoyCoins(int) {}

void CGameBase::OnBillingResult(int code, CommonString id) {
  // Negative result codes are dropped; any other code is passed on to OnInAppPurchaseResult with
  // the id first.
  if (code >= 0) OnInAppPurchaseResult(id, code);
}
void CGameBase::OnInAppPurchaseResult(CommonString, int) {}
void CGameBase::OnInAppPurchasesRestoreFinished() {}

bool CGameBase::SelectAndroidInGameResolution(int a, int b, int& w, int& h) {
  // The sides are sorted first, so the result does not depend on argument order: 1080x1920 and
  // 1920x1080 give the same logical size.
  int longSide = a > b ? a : b;
  int shortSide = a > b ? b : a;
  // An empty screen is refused, where its sides would divide by zero: the loop ends before Init.
  if (longSide <= 0 || shortSide <= 0) return false;
  if (m_nIPhoneOrientation != 0) {
    w = 480;
    // The width is fixed at 480 and the height follows the screen's aspect: 1920x1080 gives
    // 1080*480/1920 = 270.
    h = shortSide * 480 / longSide;
    bool overridden = m_bOverride2x && m_nOverride2xValue >= 1 && m_nOverride2xValue <= 255;
    // The 2x flag is only ever set here, never cleared; in this branch an override value of 1..255
    // keeps it off.
    if (shortSide >= 480 && !overridden) m_b2xImages = 1;
  } else {
    w = 320;
    // The width is fixed at 320 and the height follows the aspect: 1920x1080 gives 1920*320/1080 =
    // 568 after integer division.
    h = longSide * 320 / shortSide;
    if (shortSide >= 480) m_b2xImages = 1;
  }
  return true;
}

void CGameBase::LoadPicturesAsTheGame() {
  m_bUseHardwareBitmaps = 1;
  m_bUsePacks = 1;
  m_bTrueColorImages = 1;
  m_bPremultiplyAlpha = 1;
  m_bReleasePixelsAfterUpload = 1;
  m_bShowFpsStats = 0;
}

bool CGameBase::LandscapeLogicalScreen(int a, int b, int& w, int& h) {
  const int longSide = a > b ? a : b, shortSide = a > b ? b : a;
  if (shortSide <= 0) return false;
  // Screens at least 1.5 times as long as they are short get a height of 320 (1920x1080 gives
  // 568x320); squarer ones get a width of 480 (1024x768 gives 480x360).
  if ((float)longSide / (float)shortSide >= 1.5f) {
    h = 320;
    w = longSide * 320 / shortSide;
  } else {
    w = 480;
    h = shortSide * 480 / longSide;
  }
  return true;
}

// --- resolutions ---

void CGameBase::DeclareSupportedResolution(int w, int h) {
  TResolutionProps* props = new TResolutionProps;
  props->width = w;
  props->height = h;
  int before = m_SupportedResolutions.GetSize();
  m_SupportedResolutions.Add(props);
  // The list owns the entry only when Add grew it; otherwise the new props are freed here, so
  // nothing leaks.
  if (m_SupportedResolutions.GetSize() == before) delete props;
}

bool CGameBase::IsResolutionSupported(int w, int h) {
  for (int i = 0; i < m_SupportedResolutions.GetSize(); i++) {
    TResolutionProps* p = m_SupportedResolutions.GetAt(i);
    if (p && p->width == w && p->height == h) return true;
  }
  return false;
}

TResolutionProps CGameBase::GetSupportedResolutionProps(int i) {
  TResolutionProps* p = m_SupportedResolutions.GetAt(i);
  // A null entry gives a default-constructed TResolutionProps.
  return p ? *p : TResolutionProps();
}

TResolutionChoice CGameBase::FindBestSupportedResolutionForScreenSize(int w, int h) {
  TResolutionChoice c;
  c.chosenWidth = c.screenWidth = c.renderWidth = w;
  c.chosenHeight = c.screenHeight = c.renderHeight = h;
  int n = m_SupportedResolutions.GetSize();
  // With no declared resolutions, or an exact match, the screen is used as it is: unscaled, with
  // no offset.
  if (n == 0 || IsResolutionSupported(w, h)) return c;

  // Shares a side with the screen: centred, unscaled.
  int best = -1, bestGap = 0;
  for (int i = 0; i < n; i++) {
    TResolutionProps* r = m_SupportedResolutions.GetAt(i);
    if (!r || (r->width != w && r->height != h)) continue;
    // One side already matches, so the gap is the leftover on the other side; a resolution larger
    // than the screen gives a negative gap and is skipped. For example, a 480x320 entry on a
    // 480x360 screen gives a gap of 40 and offsetY 20.
    int gap = (w - r->width) + (h - r->height);
    if (gap < 0) continue;
    if (best < 0 || gap < bestGap) {
      best = i;
      bestGap = gap;
    }
  }
  if (best >= 0) {
    TResolutionProps* r = m_SupportedResolutions.GetAt(best);
    c.chosenWidth = c.renderWidth = r->width;
    c.chosenHeight = c.renderHeight = r->height;
    c.offsetX = (w - r->width) >> 1;
    c.offsetY = (h - r->height) >> 1;
    return c;
  }

  // Same aspect: scaled to the whole screen.
  for (int i = 0; i < n; i++) {
    TResolutionProps* r = m_SupportedResolutions.GetAt(i);
    // Aspect is compared by integer division: 480x320 on a 960x640 screen gives 480*640/320 = 960,
    // which matches, with a gap of 480.
    if (!r || r->height == 0 || r->width * h / r->height != w) continue;
    int gap = abs(w - r->width);
    if (best < 0 || gap < bestGap) {
      best = i;
      bestGap = gap;
    }
  }
  if (best >= 0) {
    TResolutionProps* r = m_SupportedResolutions.GetAt(best);
    c.chosenWidth = r->width;
    c.chosenHeight = r->height;
    c.scaled = 1;
    return c;
  }

  // Anything else: scaled to fit, smallest leftover gap.
  int bestRenderW = w, bestRenderH = h;
  // Each entry is scaled by the smaller of the two screen-to-entry ratios, so it fills one side
  // and leaves the gap on the other. For example, 480x320 on 1024x768: 1024/480 is below 768/320,
  // so it renders at 1024x682, with a gap of 86 and offsetY 43.
  bestGap = 16777215;
  for (int i = 0; i < n; i++) {
    TResolutionProps* r = m_SupportedResolutions.GetAt(i);
    if (!r || r->width <= 0 || r->height <= 0) continue;
    int rw, rh, gap;
    if ((double)w / r->width < (double)h / r->height) {
      rw = w;
      rh = (int)((double)w / r->width * r->height);
      gap = h - rh;
    } else {
      rw = (int)((double)r->width * h / r->height);
      rh = h;
      gap = w - rw;
    }
    if (gap < bestGap) {
      best = i;
      bestGap = gap;
      bestRenderW = rw;
      bestRenderH = rh;
    }
  }
  c.scaled = 1;
  if (best >= 0) {
    TResolutionProps* r = m_SupportedResolutions.GetAt(best);
    c.chosenWidth = r->width;
    c.chosenHeight = r->height;
    c.renderWidth = bestRenderW;
    c.renderHeight = bestRenderH;
    c.offsetX = (w - bestRenderW) >> 1;
    c.offsetY = (h - bestRenderH) >> 1;
  } else {
    // This is reached only when no entry has two positive sides; the first entry's size is then
    // chosen, rendered across the whole screen.
    TResolutionProps first = GetSupportedResolutionProps(0);
    c.chosenWidth = first.width;
    c.chosenHeight = first.height;
  }
  return c;
}

// --- small services ---

int CGameBase::RandomValue(int n) { return n < 2 ? 0 : rand() % n; }

void CGameBase::InitRandoms() {
  // Seeding happens once; later calls leave the sequence alone.
  if (m_bRandomsInited) return;
  // A seed fixed by the host (tests, replays) keeps runs repeatable.
  unsigned seed;
  srand(standin::FixedRandomSeed(&seed) ? seed : (unsigned)time(nullptr));
  m_bRandomsInited = 1;
}
