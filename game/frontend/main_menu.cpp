// The main menu: the demo level behind, the play button, the bottom bar with its sub-menus and
// their labels, the quit question and the two rating requests.
#include "main_menu.h"

#include <cstring>

#include "animator.h"
#include "app_ui.h"
#include "buttons.h"
#include "display.h"
#include "front_pieces.h"
#include "frontend.h"
#include "game_base.h"
#include "game_globals.h"
#include "game_rect.h"
#include "geometry.h"
#include "help_dialogs.h"
#include "hge_font.h"
#include "inlevel_mode.h"
#include "platform_services.h"
#include "progress_files.h"
#include "recordings.h"
#include "sound_table.h"
#include "sprite_tables.h"
#include "surface.h"

namespace {

// One sub-menu entry; a sprite of -1 marks an empty entry that ActivateSubmenu skips.
struct SubButton {
  int sprite; // index into buttonMain
  void (*action)();
  const char* label;
};

// Sub-menu i's buttons in slot order (slots 10 + 5i + j); sub-menu 1 never opens.
const SubButton kSubButtons[4][4] = {
    {{6, InitCredits, "credits"}, {8, GoHelp, "help"}, {-1, nullptr, ""}, {-1, nullptr, ""}},
    {{-1, nullptr, ""}, {-1, nullptr, ""}, {-1, nullptr, ""}, {-1, nullptr, ""}},
    {{10, GoShop, "shop"},
     {11, GoMissionsList, "missions"},
     {12, GoSecretsList, "secrets"},
     {13, GoMiniGame, "minigame"}},
    {{7, GoToSite, "more games"}, {9, GoVideo, "video"}, {-1, nullptr, ""}, {-1, nullptr, ""}},
};
// How far each sub-menu's progress runs. Buttons reach full height at any target, since Draw
// divides by it, but the backing panel stretches with raw progress, so the two-button menus get a
// shorter panel and the four-button one a taller one.
const float kSubTargets[4] = {0.72f, 1.0f, 1.28f, 0.72f};
// The x of each sub-menu's column before BarShift is added.
const float kAnchors[4] = {42, 107, 371, 436};

// Shifts the 480-wide bar layout to the centre of wider screens: MAXX 568 gives 44, anything up to
// 3:2 gives 0.
int BarShift() { return g_ratio_is_more_1_5 ? (MAXX - 480) / 2 : 0; }

// Writes straight into Buttons[slot], so the fixed slot numbers (0 play, 10-29 sub-menus, 50-53
// bar) are what Draw and ActivateSubmenu address later.
void AddSlot(int slot, int x, int y, int w, int h, Surface* normal, Surface* pressed, void (*action)()) {
  Buttons[slot].Init(x, y, w, h, BUTTON_POP_IN, "", normal, pressed, action);
}

} // namespace

void mainMenu::InitMode() {
  LoadCommonMainMenuGFX();
  g_levelSelected = 0;
  g_characterID = 0;
  RespawnCharacter(false);
  // The pack's demo run of level 0 drives the hero behind the menu; without one it stands.
  RecordingsPlayReplay();
  ClearButtons();
  // Touch ignores all input until Draw has counted this below zero.
  inputDelay = 0.1f;
  int d = BarShift();
  AddSlot(0, MAXX / 2, MAXY - 56, 110, 66, buttonMain[0], buttonMain[1], GoWorldSelect);
  AddSlot(50, 42 + d, MAXY - 34, 55, 55, buttonMain[2], buttonMain[2], GoSubmenu1);
  AddSlot(51, 109 + d, MAXY - 34, 55, 55, buttonMain[3], buttonMain[3], GoSubmenu2);
  AddSlot(52, 371 + d, MAXY - 34, 55, 55, buttonMain[4], buttonMain[4], GoSubmenu3);
  AddSlot(53, 436 + d, MAXY - 34, 55, 55, buttonMain[5], buttonMain[5], GoSubmenu4);
  for (int i = 0; i < 4; ++i) {
    subOpen[i] = 0;
    subProgress[i] = 0;
  }
  SwitchSoundtrack(TRACK_THEME, false, false);

  // Both rating requests need more than five mushrooms and the same flag 2 still unset; each has
  // its own shown flag, which is saved at once so the request appears only once. Both can be
  // queued on the same entry.
  const s32 balance = g_globalAchievements[GLOBAL_WORD_MUSHROOMS];
  if (balance > 5 && g_levelAchievements[54][LEVEL_WORD_COMPLETIONS] > 0 &&
      g_ratemeShownOrCompleted[2] != 1 && g_ratemeShownOrCompleted[0] != 1) {
    g_ratemeShownOrCompleted[0] = 1;
    AddDialogByID(1, nullptr);
    SaveOptions();
  }
  if (balance > 5 && g_levelAchievements[103][LEVEL_WORD_COMPLETIONS] > 0 &&
      g_ratemeShownOrCompleted[2] != 1 && g_ratemeShownOrCompleted[1] != 1) {
    g_ratemeShownOrCompleted[1] = 1;
    AddDialogByID(6, nullptr);
    SaveOptions();
  }
}

void mainMenu::DeInitMode() {
  for (int i = 0; i < 4; ++i) {
    subOpen[i] = 0;
    subProgress[i] = 0;
  }
  // Ends the demo replay started in InitMode.
  g_playingRecording = false;
}

bool mainMenu::AnySubmenuOpen() const {
  for (u8 open : subOpen)
    if (open) return true;
  return false;
}

// Only the open flags and label animation are cleared; subProgress is kept so Draw folds the open
// menu back down.
void mainMenu::CloseSubmenus() {
  for (int i = 0; i < 4; ++i) {
    subOpen[i] = 0;
    labelScale[i] = 0;
    labelTime[i] = 0;
  }
}

void mainMenu::ActivateSubmenu(int i) {
  if (i < 0 || i >= 4) return;
  // Read before CloseSubmenus, which would clear it; tapping an open sub-menu's button therefore
  // just closes it.
  bool wasOpen = subOpen[i];
  CloseSubmenus();
  if (wasOpen) return;
  subOpen[i] = 1;
  subBaseY = (float)(MAXY - 35);
  for (int k = 0; k < 4; ++k)
    subAnchorX[k] = kAnchors[k] + BarShift();
  subTarget[i] = 1.0f;
  // Labels are shared by position j across all sub-menus, so each opening overwrites the previous
  // one's text.
  for (char* label : subLabels)
    label[0] = 0;
  for (int j = 0; j < 4; ++j) {
    const SubButton& b = kSubButtons[i][j];
    if (b.sprite < 0) continue;
    // Every button starts on the bar at the column's x; Draw raises button j to its place as the
    // menu unfolds.
    AddSlot(10 + 5 * i + j, (int)subAnchorX[i], MAXY - 34, 55, 55, buttonMain[b.sprite], buttonMain[b.sprite],
            b.action);
    strncpy(subLabels[j], b.label, sizeof(subLabels[j]) - 1);
  }
  subTarget[i] = kSubTargets[i];
  // Pressable only once unfolded.
  for (int slot = 10; slot < 30; ++slot)
    Buttons[slot].disabled = 1;
}

void mainMenu::Draw(float dt) {
  inputDelay -= dt;
  DrawQuestMode(dt, true);
  for (int i = 0; i < 4; ++i) {
    if (!subOpen[i]) {
      // Folding runs at 7 per second; when it reaches 0 the menu's buttons are deactivated, so
      // they stop being drawn or pressed.
      subProgress[i] -= 7 * dt;
      if (subProgress[i] <= 0) {
        subProgress[i] = 0;
        for (int j = 0; j < 4; ++j)
          Buttons[10 + 5 * i + j].active = 0;
      }
      continue;
    }
    subProgress[i] += 7 * dt;
    // At target the buttons become pressable and each label grows in at 7 per second, stays for 2
    // s of labelTime, then shrinks back to 0.
    if (subProgress[i] >= subTarget[i]) {
      subProgress[i] = subTarget[i];
      for (int j = 0; j < 4; ++j) {
        Buttons[10 + 5 * i + j].disabled = 0;
        labelTime[j] += dt;
        float goal = labelTime[j] < 2.0f ? 1.0f : 0.0f;
        if (labelScale[j] < goal)
          labelScale[j] = labelScale[j] + 7 * dt > goal ? goal : labelScale[j] + 7 * dt;
        else if (labelScale[j] > goal)
          labelScale[j] = labelScale[j] - 7 * dt < goal ? goal : labelScale[j] - 7 * dt;
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    float unfolded = subTarget[i] > 0 ? subProgress[i] / subTarget[i] : 0;
    if (unfolded > 1) unfolded = 1;
    for (int j = 0; j < 4; ++j) {
      button& b = Buttons[10 + 5 * i + j];
      // Fully unfolded, button j sits (j + 1) * 60 above the bar row: j 0 is 60 up, j 3 is 240 up.
      b.y = (int)((MAXY - 34) + (j + 1) * unfolded * -60);
      b.UpdatePos();
    }
  }
  if (!display) return;
  for (int i = 0; i < 4; ++i)
    if (subProgress[i] > 0)
      display->BlitScaled(subAnchorX[i], subBaseY - 60 * subProgress[i], 0.5f, 0.5f * subProgress[i],
                          mainmenuSub[0]);
  display->BlitScaled((float)(MAXX / 2), (float)(MAXY - 25), 0.5f, 0.5f, mainmenuBottom[0]);
  // The two end pieces are only drawn on screens wider than 3:2, at half width outside the
  // 480-wide centre.
  if (mainmenuBottom[1] && mainmenuBottom[2] && g_ratio_is_more_1_5) {
    float wl = mainmenuBottom[1]->GetWidth(), wr = mainmenuBottom[2]->GetWidth();
    display->BlitScaled((float)(int)(MAXX / 2 - 240 - wl / 4 + 1), (float)(MAXY - 30), 0.5f, 0.5f,
                        mainmenuBottom[1]);
    display->BlitScaled((float)(int)(MAXX / 2 + 240 + wr / 4), (float)(MAXY - 30), 0.5f, 0.5f,
                        mainmenuBottom[2]);
  }
  if (FontHintText)
    for (int i = 0; i < 4; ++i) {
      if (subProgress[i] <= 0) continue;
      for (int j = 0; j < 4; ++j) {
        // Empty labels belong to unused entries and are skipped; text is placed just below each
        // button's current position.
        if (!subLabels[j][0]) continue;
        const button& b = Buttons[10 + 5 * i + j];
        FontHintText->SetScale(labelScale[j] * 0.3f);
        FontHintText->Render((float)(int)(b.x - 6), (float)(int)(b.y + 26), 2, subLabels[j],
                             ColorRGB(60, 60, 60));
      }
    }
  DrawButtons();
  ProcessEffectAnimators(dt);
  DrawEffectAnimators();
}

void mainMenu::Touch(myPoint* points, bool release) {
  if (inputDelay > 0) return;
  DialogsThenButtons(points, release);
}

void mainMenu::StylusDown(myPoint* points, int) { Touch(points, false); }
void mainMenu::StylusUp(myPoint* points, int) { Touch(points, true); }
void mainMenu::StylusMove(myPoint* points, int) { Touch(points, false); }

void mainMenu::KeyboardEvent(GameKey key, int state) {
  if (key == GAME_KEY_BACK && state == 0) {
    // Back first closes an open sub-menu; only with none open does it raise the quit question
    // (dialog 7), whose two buttons are rewired to the functions below.
    if (AnySubmenuOpen()) {
      CloseSubmenus();
      return;
    }
    g_bExitDlgOn = 1;
    int slot = AddDialogByID(7, nullptr);
    if (slot >= 0) {
      HelpDialogs[slot].buttons[0].action = mainMenu_QuitYes;
      HelpDialogs[slot].buttons[1].action = mainMenu_QuitNo;
    }
  } else if (key == GAME_KEY_ENTER && state == 1) {
    GoWorldSelect();
  }
}

void mainMenu_QuitYes() {
  // With no game object the dialog stays open and nothing is saved.
  if (!g_pGame) return;
  KillDialogs();
  g_bExitDlgOn = 0;
  // Data is saved before SetFinished(2) ends the game.
  SaveAllData();
  g_pGame->SetFinished(2);
}

void mainMenu_QuitNo() {
  if (!g_pGame) return;
  KillDialogs();
  g_bExitDlgOn = 0;
}
