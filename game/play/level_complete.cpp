// Level completion and navigation.
#include "level_complete.h"

#include <cstdio>
#include <initializer_list>

#include "animator.h"
#include "background_fitting.h"
#include "buttons.h"
#include "catalogue.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_rect.h"
#include "help_dialogs.h"
#include "level_data.h"
#include "level_end.h"
#include "level_events.h"
#include "level_layout.h"
#include "missions.h"
#include "progress_files.h"
#include "recordings.h"
#include "score.h"
#include "sound_table.h"
#include "terminal_log.h"

// Set once ProcessLevelCompletion has put up the level-end buttons, so later taps do not build
// them again; cleared whenever the hero has not finished.
bool levelEndedHere = false;

namespace {

// Keeps every g_levelAchievements index inside the LEVEL_RECORDS rows.
bool ValidLevel(int l) { return l >= 0 && l < LEVEL_RECORDS; }

// One for each of these missions.
void CountOne(std::initializer_list<MissionId> missions) {
  for (MissionId m : missions)
    Missions[m].AddToCounter(1.0f);
}

} // namespace

// Books a finished run. The ghost decision reads the old best before SetLevelBestTime replaces it,
// and SaveAllData comes last so every record change is written in one go.
void OnLevelComplete() {
  int L = g_levelSelected;
  float t = g_levelCurrentData.levelTime;
  int r = g_levelCurrentData.rank;
  CountOne({MISSION_WARMING_UP, MISSION_I_CAN_DO_THIS, MISSION_I_AM_LEGEND});

  // Compared before the best time below is replaced: an equal time keeps the old ghost.
  float best = GetLevelBestTime(L, g_characterID);
  // A best below 0.01 counts as no time yet, so the run is always saved. With best 14.2 and t 13.9
  // it is saved; with t 14.2 it is not.
  if (best >= 0.01f ? best > t : true) SaveRecording();
  if (L == 0) SaveRecording();

  if (ValidLevel(L)) {
    s32* rec = g_levelAchievements[L];
    // Counts the top-rank missions only on the first rank-4 finish. This check must come before
    // the stored rank is overwritten below.
    if (rec[LEVEL_WORD_RANK] < 4 && r == 4) {
      CountOne({MISSION_PROGAMER, MISSION_EPIC_GAMER, MISSION_POSSIBLE_IMPOSSIBLE});
    }
    // The stored rank follows the best-time run, so a slower run with a better rank leaves it
    // unchanged.
    if (best > t || best < 0.01f) {
      SetLevelBestTime(L, g_characterID, t);
      rec[LEVEL_WORD_RANK] = r;
    }
  }
  if (g_levelCurrentData.secretsTaken > 0) {
    int item = GLOBAL_WORD_SECRETS + g_levelCurrentData.secretIndex;
    // The bounds check keeps an out-of-range secretIndex from writing past the global words.
    if (item >= GLOBAL_WORD_SECRETS && item < GLOBAL_ACHIEVEMENT_WORDS) g_globalAchievements[item] = 1;
  }
  // The records end at level 399: the last level opens nothing beyond them.
  if (ValidLevel(L + 1)) g_levelAchievements[L + 1][LEVEL_WORD_OPENED] = 1;
  if (ValidLevel(L)) {
    s32* rec = g_levelAchievements[L];
    // Counts saturate where the level file's reader stops taking them.
    const bool first = rec[LEVEL_WORD_COMPLETIONS] == 0;
    rec[LEVEL_WORD_COMPLETIONS] = CountPlus(rec[LEVEL_WORD_COMPLETIONS], 1);
    // Deaths are booked only with the first completion; later completions leave them as they were.
    if (first) rec[LEVEL_WORD_DEATHS] = CountPlus(0, g_levelCurrentData.deaths);
    if (g_levelCurrentData.mushroomsTaken > 0) {
      int c = GlobalData.characterIndex;
      // One mushroom flag per character, for indexes 0 to 19.
      if (c >= 0 && c < 20) rec[LEVEL_WORD_MUSHROOM + c] = 1;
      CountOne({MISSION_SHROOM_HUNTER, MISSION_SHROOM_DESTROYER});
      GainMushrooms(1);
    }
  }
  g_levelCurrentData.deaths = 0;
  ClearTemporarySurfaces();
  UpdateScore();
  SaveAllData(); // the level records with the rest, each file once
  // Said once it is saved: whoever reads the line finds the level booked.
  LogReport("level %d completed in %.3f s with rank %d", L, t, r);
}

// The tap position is ignored. If the hero has not finished, it only resets the flag. While
// end-script animator 33 is still running, the tap fast-forwards the hero. After that, the first
// tap clears animators 0 to 29, restores normal speed, runs the end animation hook and adds the
// buttons.
void ProcessLevelCompletion(int, int) {
  gameRect& hero = GameRects[0];
  if (!hero.levelFinished) {
    levelEndedHere = false;
    return;
  }
  const effect_animator& script = EffectAnimators[33];
  if (script.time < script.endTime) {
    hero.fastForward = 1;
    return;
  }
  if (levelEndedHere) return;
  ClearAnimators0_to_29();
  RestorePlaybackspeed();
  g_levelEndAnimationHook(true);
  AddLevelEndButtons();
  levelEndedHere = true;
}

// The buttons start disabled. Phase one's animator 82 calls EnableButtons when it ends, so taps
// during the fly-in do nothing.
void AddLevelEndButtons() {
  ClearButtons();
  AddButtonCustom(79, MAXY - 30, 159, 80, BUTTON_POP_IN, "", nullptr, nullptr, RestartLevel);
  AddButtonCustom(239, MAXY - 30, 159, 80, BUTTON_POP_IN, "", nullptr, nullptr, GoBackToMenu);
  AddButtonCustom(399, MAXY - 30, 159, 80, BUTTON_POP_IN, "", nullptr, nullptr, NextLevel);
  AddButtonCustom(45, 0, 55, 230, BUTTON_CORNER, "", nullptr, nullptr, MissionsCollapse);
  AddButtonCustom(0, 0, 55, 255, BUTTON_CORNER, "", nullptr, nullptr, LeaderboardsCollapse);
  DisableButtons();
}

bool isFinalLevelInThisWorld() {
  int i = LevelSetOf(g_levelSelected);
  // Two level sets share one entry of g_levelAmounts (i / 2). For set 3 starting at 40 with
  // g_levelAmounts[1] = 20, level 59 is the final one.
  return i >= 0 && g_levelSelected == g_levelStartingIndexes[i] + g_levelAmounts[i / 2] - 1;
}

void NextLevel() {
  g_paused = false;
  g_levelCurrentData.deaths = 0;
  ClearEffectAnimators();
  if (isFinalLevelInThisWorld()) {
    g_worldSelected += 1;
    SwitchMode(MODE_WORLD_MAP);
  } else {
    g_levelSelected += 1;
    ClearButtons();
    SwitchMode(MODE_PLAY);
  }
}

// Re-entering play runs InitQuest and its respawn, so shield and timeSlow are read first and
// written back after the switch.
void RestartLevel() {
  gameRect& hero = GameRects[0];
  u8 shield = hero.shield, timeSlow = hero.timeSlow;
  g_paused = false;
  ClearEffectAnimators();
  RemoveShuttersAnimation();
  ClearButtons();
  SwitchMode(MODE_PLAY);
  hero.shield = shield;
  hero.timeSlow = timeSlow;
}

void GoBackToMenu() {
  g_paused = false;
  ClearButtons();
  SwitchMode(MODE_LEVEL_SELECTION);
  // Zeroing both modes' fades makes the switch to level selection take effect at once.
  if (gamemode* previous = ModeOf(g_previousMode)) previous->fadeActive = 0;
  if (gamemode* current = CurrentMode()) current->fadeActive = 0;
  ClearEffectAnimators();
  RemoveShuttersAnimation();
  // Moves the fresh shutter animators on by a tiny step within this same frame.
  ProcessEffectAnimators(0.001f);
  g_levelCurrentData.deaths = 0;
  g_effectProcessStopHack = 1;
}

void SkipLevel() {
  g_paused = false;
  NextLevel();
}

void NextLevelFor4Shrooms() {
  // More than 2 means at least the 3 that NextLevelSpendShroom spends. The offer dialog's first
  // button is rebound only if the dialog got a slot.
  if (g_globalAchievements[GLOBAL_WORD_MUSHROOMS] > 2) {
    int slot = AddDialogByID(4, nullptr);
    if (slot >= 0) HelpDialogs[slot].buttons[0].action = NextLevelSpendShroom;
  } else {
    AddDialogByID(3, nullptr);
  }
}

// Buys the level: opens the next level, marks this one opened and counts it as completed once
// more, with no time or rank, then moves on.
void NextLevelSpendShroom() {
  int L = g_levelSelected;
  SpendMushrooms(3);
  if (ValidLevel(L + 1)) g_levelAchievements[L + 1][LEVEL_WORD_OPENED] = 1;
  if (ValidLevel(L)) {
    g_levelAchievements[L][LEVEL_WORD_OPENED] = 1;
    g_levelAchievements[L][LEVEL_WORD_COMPLETIONS] =
        CountPlus(g_levelAchievements[L][LEVEL_WORD_COMPLETIONS], 1);
  }
  KillDialogs();
  NextLevel();
}
