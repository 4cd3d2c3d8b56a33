// CTheGame: the start-up chain, the engine configuration, purchases and the back key.
#include "the_game.h"

#include <cstdio>
#include <new>
#include <string>

#include "app_ui.h"
#include "frontend.h"
#include "game_globals.h"
#include "game_modes.h"
#include "gameplay_window.h"
#include "image_rotator.h"
#include "level_file.h"
#include "platform_services.h"
#include "progress_files.h"
#include "shop.h"
#include "sound_table.h"
#include "sprite_set.h"
#include "ui_layout.h"

// The shop and OnInAppPurchaseResult match on productId, and mushrooms is the amount credited for
// that pack.
const MushroomPack g_mushroomPacks[3] = {
    {"0_99", "com.velquorin.sprocklet.mushrooms.small.40", "com.dunmarrow.sprocklet.mushrooms.small.40",
     "DUNMARROW_GOOD_SPROCKLET_40MUSHROOMS", 40},
    {"1_99", "com.velquorin.sprocklet.mushrooms.small.100", "com.dunmarrow.sprocklet.mushrooms.small.100",
     "DUNMARROW_GOOD_SPROCKLET_100MUSHROOMS", 100},
    {"9_99", "com.velquorin.sprocklet.mushrooms.small.800", "com.dunmarrow.sprocklet.mushrooms.small.800",
     "DUNMARROW_GOOD_SPROCKLET_800MUSHROOMS", 800},
};

// The engine's factory hook: the application object is always a CTheGame.
CGameBase* CreateGameObject() { return new CTheGame(); }

namespace {

// The shop's pack buttons buy through the purchase engine of the application object.
void BuyFromStore(const char* productId) {
  // g_pGame is the base type. When it is not a CTheGame, or has no purchase engine, or the id is
  // unknown, nothing happens.
  CTheGame* game = dynamic_cast<CTheGame*>(g_pGame);
  if (!game || !game->m_pPurchaseEngine) return;
  BaseInAppDef* item = game->m_pPurchaseEngine->Find_InAppDef_BasedOnId(productId);
  if (item) game->m_pPurchaseEngine->TryToPurchase(item);
}

} // namespace

// The developer option turns off the final-release flag. The shop's pack buttons are routed to
// BuyFromStore from here on.
CTheGame::CTheGame() {
  LoadPicturesAsTheGame();
  g_finalRelease = g_hostGameOptions.developer ? 0 : 1;
  g_buyMushroomPack = BuyFromStore;
}

// The gameplay window is freed before SaveAppData; its own destructor saves the game progress.
CTheGame::~CTheGame() {
  SafeDelete(m_pPurchaseEngine);
  SafeDeleteChildren();
  SafeDelete(m_pLayout);
  SaveAppData();
  SafeDelete(m_pRotator);
  SafeDelete(m_pSpriteSetManager);
}

void CTheGame::SafeDeleteChildren() { SAFE_FREE_XELEMENT(m_pGameplayWindow); }

// The purchase engine is polled after the base step on every process call.
void CTheGame::RunProcess() {
  CGameBase::RunProcess();
  if (m_pPurchaseEngine) m_pPurchaseEngine->RunProcess();
}

void CTheGame::Draw() { CXElement::Draw(); }

int CTheGame::NotifyKeyEvent(GameKey key, int state) { return CGameBase::NotifyKeyEvent(key, state); }

int CTheGame::NotifyPointerEvent(int x, int y, int type) {
  // Its answer is ignored; it always returns 0.
  NotifyPointerEventMuteIcon(type, x, y);
  return CGameBase::NotifyPointerEvent(x, y, type);
}

// Message 600 is swallowed. Message 1002 rebuilds the gameplay window, and failing to do so
// finishes the run.
int CTheGame::OnMessage(CXElement* sender, int message, intptr_t p1, intptr_t p2) {
  if (message == 600) return 1;
  if (message == 1002) {
    if (!RunGamePlayWindow()) SetFinished(0);
    return 1;
  }
  return CGameBase::OnMessage(sender, message, p1, p2);
}

// Each stage must succeed before the next, in this order: rotator, base init, level check, sprite
// sets, purchases, window. The first failure returns false. An unreadable level 7 leaves "--level
// 7: " followed by the reason. A negative level skips the check.
bool CTheGame::Init(int w, int h) {
  // nothrow, so a failed allocation returns false instead of throwing.
  m_pRotator = new (std::nothrow) CQuellarImageRotatorScaler(this, 360000);
  if (!m_pRotator) return false;
  if (m_pRotator->Initialize() != 1) {
    SafeDelete(m_pRotator);
    return false;
  }
  m_pRotator->SetQuality(2);
  // A pack that does not open is reported by the host, with its reason.
  if (!CGameBase::Init(w, h)) return false;
  // Asked to start in a level that cannot be read, the game does not start at all.
  std::string why;
  if (g_hostGameOptions.level >= 0 && !LevelFileReadable(g_hostGameOptions.level, &why)) {
    m_StartupFailure = ("--level " + std::to_string(g_hostGameOptions.level) + ": " + why).c_str();
    return false;
  }
  if (DefineSpriteSets() <= 0) return false;
  if (!InitInAppPurchases()) return false;
  return RunGamePlayWindow() == 1;
}

// Replaces any earlier engine. Each pack becomes an enabled item, with publisherId filled into
// both store ids 2 and 4. ShopListComplete is called only after all packs are added.
bool CTheGame::InitInAppPurchases() {
  SafeDelete(m_pPurchaseEngine);
  m_pPurchaseEngine = new (std::nothrow) CInAppPurchaseEngine(this);
  if (!m_pPurchaseEngine || !m_pPurchaseEngine->Init()) return false;
  for (const MushroomPack& pack : g_mushroomPacks) {
    BaseInAppDef* item = new BaseInAppDef();
    item->m_strProductId = pack.productId;
    item->m_bEnabled = 1;
    item->m_strStoreId1 = pack.secondStoreId;
    item->m_strStoreId2 = pack.publisherId;
    item->m_strStoreId3 = pack.platformSku;
    item->m_strStoreId4 = pack.publisherId;
    m_pPurchaseEngine->AddShopItem(item);
  }
  m_pPurchaseEngine->ShopListComplete();
  return true;
}

// 1 only when the sprite-set file loads with result 1; any other result gives 0.
int CTheGame::DefineSpriteSets() {
  SafeDelete(m_pSpriteSetManager);
  m_pSpriteSetManager = new (std::nothrow) CSpriteSetManager(this, 40);
  if (!m_pSpriteSetManager) return 0;
  return AddSpriteSetsFromFile(this, GetCommonUIDirectory() + "game_sprites.txt") == 1 ? 1 : 0;
}

bool CTheGame::InitUILayout() {
  SafeDelete(m_pLayout);
  m_pLayout = new (std::nothrow) CUILayout(this);
  if (!m_pLayout) return false;
  return m_pLayout->LoadFromUILayoutFile(GetUIDirectory() + "game_styles.txt") == 1;
}

// Fails if the reload yields fewer than one font, if there is no default font, or if "FontDebug"
// is missing. Style font pointers are prepared only after all three checks pass.
bool CTheGame::ReLoadFonts() {
  if (!m_pLayout || m_pLayout->ReLoadFonts() < 1 || !m_pLayout->GetDefaultFont()) return false;
  UILayout_FontData* debug = m_pLayout->GetFontById("FontDebug");
  m_pDebugFont = debug ? debug->font : nullptr;
  if (!m_pDebugFont) return false;
  m_pLayout->PrepareFontPointersForStyles();
  return true;
}

bool CTheGame::CreateApplicationData() {
  m_pAppData = new (std::nothrow) CAppData();
  return m_pAppData != nullptr;
}

// Built on the first call, then cached.
CommonString CTheGame::GetImagesDirectory() {
  if (m_ImagesDirectory.IsEmpty()) m_ImagesDirectory = GetModuleDirectory() + "images\\";
  return m_ImagesDirectory;
}

CommonString CTheGame::GetCommonGamePackName() {
  if (g_hostGameOptions.dataDirectory.empty()) return CommonString("app/native/assets/_game_bb.pak");
  return CommonString((g_hostGameOptions.dataDirectory + "/_game_bb.pak").c_str());
}

// Any earlier window is freed first. If initialisation fails, the new window is taken out of its
// parent's children before being deleted, so the parent no longer lists it.
int CTheGame::RunGamePlayWindow() {
  SAFE_FREE_XELEMENT(m_pGameplayWindow);
  m_pGameplayWindow = new (std::nothrow) CXGameplayWindow(this);
  if (!m_pGameplayWindow) return 0;
  if (m_pGameplayWindow->OnInitElement() == 1) return 1;
  if (m_pGameplayWindow->GetParent()) m_pGameplayWindow->GetParent()->RemoveChild(m_pGameplayWindow);
  SafeDelete(m_pGameplayWindow);
  return 0;
}

bool CTheGame::Pause() {
  if (m_pGameplayWindow) m_pGameplayWindow->Pause();
  return true;
}

// Saves only once the window has initialised the game globals.
bool CTheGame::SaveResume() {
  if (m_pGameplayWindow && gameInitialized == 1) SaveAllData();
  return true;
}

// Orientation 0 uses the engine's choice; any other orientation uses the landscape logical screen.
bool CTheGame::SelectAndroidInGameResolution(int w, int h, int& outW, int& outH) {
  if (GetIPhoneOrientation() == 0) return CGameBase::SelectAndroidInGameResolution(w, h, outW, outH);
  return LandscapeLogicalScreen(w, h, outW, outH);
}

// Only result 0 counts. The item is found by platform id and then matched to a pack by product id;
// the 100 pack credits 100 mushrooms, saves at once and plays the voice.
void CTheGame::OnInAppPurchaseResult(CommonString platformId, int result) {
  if (result != 0 || !m_pPurchaseEngine) return;
  BaseInAppDef* item = m_pPurchaseEngine->Find_InAppDef_BasedOnPlatformId(platformId.c_str());
  if (!item) return;
  for (const MushroomPack& pack : g_mushroomPacks)
    if (item->m_strProductId.IsEqual(pack.productId)) {
      GainMushrooms(pack.mushrooms);
      SaveAllData();
      EnginePlaySound(SOUND_JUMP_VOICE, 0);
      return;
    }
}

// Left and right go to touch steering; every other key goes to KeyTouchPoint, flagged as jump only
// for Jump.
bool CTheGame::KeyTouchPoint(KeyTouch what, int* x, int* y) {
  if (!m_pGameplayWindow) return false;
  if (what == KeyTouch::Left || what == KeyTouch::Right)
    return m_pGameplayWindow->SteerTouchPoint(what == KeyTouch::Right, x, y);
  return m_pGameplayWindow->KeyTouchPoint(what == KeyTouch::Jump, x, y);
}

// The back key: into the game as key 6, or, with the quit dialog open, the end of the run.
bool CTheGame::OnGraffitiChar(int ch) {
  // Characters other than 8, or any character with no window, are ignored and the run continues.
  // With the dialog open, back clears the flag and saves before the false ends the run.
  if (ch != 8 || !m_pGameplayWindow) return true;
  if (!g_bExitDlgOn) {
    m_pGameplayWindow->NotifyKeyEvent(GAME_KEY_BACK, 0);
    return true;
  }
  g_bExitDlgOn = 0;
  SaveAllData();
  return false;
}
