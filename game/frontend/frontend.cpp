// The front end's shared pieces: the world lists' state, navigation actions and the common menu
// sprite set, made from the catalogue's rows.
#include "frontend.h"

#include <string>

#include "atlas.h"
#include "catalogue.h"
#include "catalogue_data.h"
#include "game_globals.h"
#include "game_modes.h"
#include "main_menu.h"
#include "mission_table.h"
#include "platform_services.h"
#include "progress_files.h"
#include "quellar_array.h"
#include "surface.h"

int g_setMax = 2;
// The quit question is open.
u8 g_bExitDlgOn = 0;
u8 eyesMovement = 0;
int newGameCurrentListShift = 0;

const char* const g_publisherSiteUrl = "https://games.dunmarrow.example/bb/index.php?from_app=sprocklet";
const char* const g_trailerUrlPrefix = "https://video.example/watch?v=";
const char* const g_trailerVideoId = "sprocklet-trailer";

Atlas* mainMenuAtlas = nullptr;
Atlas* newGameBG_atlas = nullptr;
Atlas* optionsAtlas = nullptr;
Surface* OptSurf[13];
Surface* mainmenuBottom[3];
Surface* mainmenuSub[1];
Surface* menuBall[2];
Surface* buttonMain[20];
Surface* pickCharPanel[2];
Surface* pickedCharIcons[30];
Surface* buyNow[1];
Surface* mapIcons[2];
Surface* mapLock[2];
Surface* mapDot[2];
Surface* easyButtonRotater[1];
Surface* mapButtons[5];
Surface* pickCharMask[1];
Surface* newGameBG[1];
Surface* newGamePanel[4];
Surface* newGameItems[20];
Surface* newGameEyes[1];
Surface* levelFrame[6];
Surface* select_buttons[30];
Surface* helpPanel[1];
Surface* select_bg[10];
Surface* levelStar[5];

Atlas* OptionsAtlas() { return optionsAtlas; }

namespace {

using catalogue::FrontEndGlobal;

struct Global {
  Surface** slots;
  int count;
};

// Maps a catalogue id to its array and length, each count matching the array's declared size.
// select_bg and levelStar have no case, so Register cannot fill them.
Global GlobalOf(int id) {
  switch (id) {
  case catalogue::MainmenuBottom:
    return {mainmenuBottom, 3};
  case catalogue::MainmenuSub:
    return {mainmenuSub, 1};
  case catalogue::MenuBall:
    return {menuBall, 2};
  case catalogue::ButtonMain:
    return {buttonMain, 20};
  case catalogue::PickCharPanel:
    return {pickCharPanel, 2};
  case catalogue::PickedCharIcons:
    return {pickedCharIcons, 30};
  case catalogue::BuyNow:
    return {buyNow, 1};
  case catalogue::MapIcons:
    return {mapIcons, 2};
  case catalogue::MapLock:
    return {mapLock, 2};
  case catalogue::MapDot:
    return {mapDot, 2};
  case catalogue::EasyButtonRotater:
    return {easyButtonRotater, 1};
  case catalogue::MapButtons:
    return {mapButtons, 5};
  case catalogue::PickCharMask:
    return {pickCharMask, 1};
  case catalogue::NewGameBG:
    return {newGameBG, 1};
  case catalogue::NewGamePanel:
    return {newGamePanel, 4};
  case catalogue::NewGameItems:
    return {newGameItems, 20};
  case catalogue::NewGameEyes:
    return {newGameEyes, 1};
  case catalogue::LevelFrame:
    return {levelFrame, 6};
  case catalogue::SelectButtons:
    return {select_buttons, 30};
  case catalogue::HelpPanel:
    return {helpPanel, 1};
  case catalogue::OptSurf:
    return {OptSurf, 13};
  default:
    return {nullptr, 0};
  }
}

// Creates the sprites of one set of front-end rows into their slots.
void Register(const catalogue::Set& set, Atlas* atlas) {
  RegisterRows(set, catalogue::Target::FrontEnd, atlas, [](int index, int slot) -> Surface** {
    Global g = GlobalOf(index);
    // Unknown ids and out-of-range slots get no slot.
    if (!g.slots || slot < 0 || slot >= g.count) return nullptr;
    return &g.slots[slot];
  });
}

// Also frees select_bg and levelStar, which screens fill through their own slot functions. The
// options atlas and OptSurf stay for the pause panel.
void DeleteAllButOptions() {
  SafeDeleteAll(mainmenuBottom);
  SafeDeleteAll(mainmenuSub);
  SafeDeleteAll(menuBall);
  SafeDeleteAll(buttonMain);
  SafeDeleteAll(pickCharPanel);
  SafeDeleteAll(pickedCharIcons);
  SafeDeleteAll(buyNow);
  SafeDeleteAll(mapIcons);
  SafeDeleteAll(mapLock);
  SafeDeleteAll(mapDot);
  SafeDeleteAll(easyButtonRotater);
  SafeDeleteAll(mapButtons);
  SafeDeleteAll(pickCharMask);
  SafeDeleteAll(newGameBG);
  SafeDeleteAll(newGamePanel);
  SafeDeleteAll(newGameItems);
  SafeDeleteAll(newGameEyes);
  SafeDeleteAll(levelFrame);
  SafeDeleteAll(select_buttons);
  SafeDeleteAll(helpPanel);
  SafeDeleteAll(select_bg);
  SafeDeleteAll(levelStar);
  SafeDelete(newGameBG_atlas);
  SafeDelete(mainMenuAtlas);
}

// The mode table holds the main menu as a gamemode pointer. Every caller here checks the result
// for null.
mainMenu* Menu() { return static_cast<mainMenu*>(GameModes[MODE_MAIN_MENU]); }

} // namespace

void LoadCommonMainMenuGFX() {
  // mainmenuBottom[0] marks the set as loaded, so once it is filled, later calls from screens do
  // nothing.
  if (mainmenuBottom[0]) return;
  // Each atlas is made before the rows drawn from it are registered. The pictures take no atlas.
  mainMenuAtlas = new Atlas(CommonString(catalogue::FrontEndWorldSprites().atlas));
  Register(catalogue::FrontEndPictures(), nullptr);
  Register(catalogue::FrontEndWorldSprites(), mainMenuAtlas);
  newGameBG_atlas = new Atlas(CommonString(catalogue::FrontEndBackgroundSprites().atlas));
  Register(catalogue::FrontEndBackgroundSprites(), newGameBG_atlas);
  // Kept through play for the pause panel's options: making it again would leak the old one.
  if (!optionsAtlas) {
    optionsAtlas = new Atlas(CommonString(catalogue::FrontEndOptionsSprites().atlas));
    Register(catalogue::FrontEndOptionsSprites(), optionsAtlas);
  }
}

void UnLoadCommonMainMenuGFXForPlay() { DeleteAllButOptions(); }

void UnLoadCommonMainMenuGFX() {
  DeleteAllButOptions();
  SafeDelete(optionsAtlas);
  for (int i = 1; i < 13; ++i)
    SafeDelete(OptSurf[i]);
}

void InitMainMenu() {
  newGameCurrentListShift = 0;
  SwitchMode(MODE_MAIN_MENU);
}

void InitMainMenu_FromNewGame() {
  // A nonzero shift means the list was opened through NewGameSubmenu, which sets it to 10. Going
  // back then lands on the world map with world 4 selected. Both branches clear the shift.
  if (newGameCurrentListShift != 0) {
    newGameCurrentListShift = 0;
    g_worldSelected = 4;
    SwitchMode(MODE_WORLD_MAP);
  } else {
    newGameCurrentListShift = 0;
    SwitchMode(MODE_MAIN_MENU);
  }
}

void GoBack() { SwitchMode(g_previousMode); }
void GoWorldSelect() { SwitchMode(MODE_WORLD_MAP); }
void GoSubmenu1() {
  // The first, third and fourth buttons open submenus 0, 2 and 3 in the menu. The second switches
  // to the options screen instead.
  if (Menu()) Menu()->ActivateSubmenu(0);
}
void GoSubmenu2() { SwitchMode(MODE_OPTIONS); }
void GoSubmenu3() {
  if (Menu()) Menu()->ActivateSubmenu(2);
}
void GoSubmenu4() {
  if (Menu()) Menu()->ActivateSubmenu(3);
}
void InitCredits() { SwitchMode(MODE_CREDITS); }
void GoHelp() { SwitchMode(MODE_HELP); }
void GoShop() { SwitchMode(MODE_SHOP); }
void GoMissionsList() { SwitchMode(MODE_MISSIONS_LIST); }
void GoSecretsList() { SwitchMode(MODE_SECRETS_LIST); }
void GoMiniGame() { SwitchMode(MODE_MINI_GAME); }

void GoToSite() {
  // Closes open submenus before the browser opens.
  CloseMainMenuSubMenus();
  BBWeb_OpenURL(g_publisherSiteUrl);
}

void GoVideo() {
  CloseMainMenuSubMenus();
  std::string url = std::string(g_trailerUrlPrefix) + g_trailerVideoId;
  BBWeb_OpenURL(url.c_str());
}

void NewGameSubmenu() {
  newGameCurrentListShift = 10;
  g_worldSelected = 10;
  SwitchMode(MODE_WORLD_MAP);
}
void TurnEyesOn() { eyesMovement = 1; }
void PressGift() { GoGift(); }
void GoGift() { CloseMainMenuSubMenus(); }
void InitNewGameButton() { SwitchMode(MODE_WORLD_MAP); }
void SwitchToNewGame() { SwitchMode(MODE_WORLD_MAP); }
void InitOptions() { SwitchMode(MODE_OPTIONS); }
void InitHiscores() { SwitchMode(MODE_HISCORES); }
void InitInstructions() { SwitchMode(MODE_INSTRUCTIONS); }
void SwitchMinigame() { SwitchMode(MODE_MINI_GAME); }
void GoAbout() {
  // Each visit to the about screen adds one to the follower mission's counter.
  Missions[MISSION_FOLLOWER].AddToCounter(1);
  SwitchMode(MODE_ABOUT);
}
void GoNewGame() {}
void DoMobileScreen() {}
void GoShowAchievements() {}
void GoShowLeaderboards() {}
void GoShowAchievementsMainMenu() {}

void CloseMainMenuSubMenus() {
  // Does nothing outside the main menu or when the menu mode is absent.
  if (g_currentMode != MODE_MAIN_MENU || !Menu()) return;
  if (Menu()->AnySubmenuOpen()) Menu()->CloseSubmenus();
}
