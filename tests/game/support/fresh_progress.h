// The progress globals and the progress files' save state as a first start has them, whatever a
// test before left: each test of the progress files starts from here.
#pragma once

#include <cstring>

#include "mission_table.h"
#include "progress_files.h"

inline void FreshProgress() {
  g_muteSound = g_muteMusic = 0;
  g_accelerometerControl = CONTROL_TILT;
  g_schemeBeforeZone = -1;
  g_accelerometerSensitivity = 2000.0f;
  g_iphoneCustomZoom = 0.8f;
  g_ghostMode = 1;
  memset(g_ratemeShownOrCompleted, 0, sizeof g_ratemeShownOrCompleted);
  g_worldSelected = 0;
  memset(OptionsSaved, 0, sizeof OptionsSaved);
  const int worlds[WORLDS] = {1, 1, 0, 0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 15; ++i)
    g_charactersUnlocked[i] = i == 0;
  memcpy(g_worldsUnlocked, worlds, sizeof worlds);
  memset(g_superItemsUnlocked, 0, sizeof g_superItemsUnlocked);
  memset(g_purchasesCount, 0, sizeof g_purchasesCount);
  memset(ImportantDataSaved, 0, sizeof ImportantDataSaved);
  memset(g_levelAchievements, 0, sizeof g_levelAchievements);
  memset(g_globalAchievements, 0, sizeof g_globalAchievements);
  for (mission& m : Missions)
    m = mission();
  // No file held back from saving, no failed save remembered.
  HoldProgressSaves();
  ReleaseProgressSaves();
}
