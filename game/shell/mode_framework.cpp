// The mode framework: every screen of the game, created into the mode table by its id.
#include "mode_framework.h"

#include "animator.h"
#include "credits.h"
#include "display.h"
#include "dormant_screens.h"
#include "game_modes.h"
#include "help_screen.h"
#include "inlevel_mode.h"
#include "level_editor.h"
#include "level_selection.h"
#include "lists.h"
#include "loader.h"
#include "main_menu.h"
#include "minigame.h"
#include "options_screen.h"
#include "quellar_array.h"
#include "shop.h"
#include "world_map.h"

void InitGameModes() {
  // A screen's animators are its own: the shutters of a level it was starting go with it.
  g_screenLeftHook = ClearEffectAnimators;
  GameModes[MODE_MAIN_MENU] = new mainMenu();
  GameModes[MODE_WORLD_MAP] = new newGame();
  GameModes[MODE_OPTIONS] = new options();
  GameModes[MODE_CREDITS] = new credits();
  GameModes[MODE_HISCORES] = new hiscores();
  GameModes[MODE_INSTRUCTIONS] = new instructions();
  GameModes[MODE_INTER_LEVEL] = new interLevel();
  GameModes[MODE_MAP] = new mapMode();
  GameModes[MODE_PLAY] = new questGame();
  GameModes[MODE_LEVEL_EDITOR] = new level_editor();
  GameModes[MODE_LEVEL_SELECTION] = new levelSelection();
  GameModes[MODE_MISSIONS_LIST] = new missionsList();
  GameModes[MODE_SECRETS_LIST] = new secretsList();
  GameModes[MODE_MINI_GAME] = new miniGame();
  GameModes[MODE_SHOP] = new shop();
  GameModes[MODE_HELP] = new help();
  GameModes[MODE_ABOUT] = new about();
  GameModes[MODE_LOADER] = new loader();
  // The loader is entered directly: no previous mode, no cross-fade.
  g_currentMode = MODE_LOADER;
  GameModes[MODE_LOADER]->InitMode();
  if (display) {
    display->lineFlag = false;
    display->scaleOverride = false;
    display->SetBlending(255);
  }
}

void DeInitGameModes() {
  g_switchingTo = MODE_PLAY;
  for (gamemode*& mode : GameModes) {
    if (!mode) continue;
    mode->DeInitMode();
    SafeDelete(mode);
  }
}
