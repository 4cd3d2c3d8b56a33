// The game modes: the base's touch handling, the mode table and switching.
#include "game_modes.h"

#include <cstdio>

#include "buttons.h"
#include "game_globals.h"
#include "terminal_log.h"

// Indexed by GameModeId. ModeOf checks the range before each read here, so MODE_NONE (-1) and any
// id of GAME_MODES or more give null rather than a read outside the table.
gamemode* GameModes[GAME_MODES];
GameModeId g_currentMode = MODE_NONE;
GameModeId g_previousMode = MODE_NONE;
// Already set to the target while the old mode's DeInitMode and the screen-left hook run.
GameModeId g_switchingTo = MODE_NONE;
bool g_fadingOutDraw = false;
void (*g_screenLeftHook)() = nullptr;

float g_stylusOrientationFlipX = 1.0f;
float g_stylusOrientationFlipY = 1.0f;
bool g_stylusOrientationInvertX = false;

// Each base touch handler uses only the first point, truncates its coordinates to ints and ignores
// the count.
void gamemode::StylusDown(myPoint* points, int) { ButtonsStylus((int)points[0].x, (int)points[0].y, false); }
void gamemode::StylusUp(myPoint* points, int) { ButtonsStylus((int)points[0].x, (int)points[0].y, true); }
void gamemode::StylusMove(myPoint* points, int) { ButtonsStylus((int)points[0].x, (int)points[0].y, false); }
void gamemode::StylusHover(myPoint* points, int) { ButtonsStylusHover((int)points[0].x, (int)points[0].y); }

gamemode* ModeOf(GameModeId id) {
  int i = id;
  return i >= 0 && i < GAME_MODES ? GameModes[i] : nullptr;
}

gamemode* CurrentMode() { return ModeOf(g_currentMode); }

void SwitchMode(GameModeId id) {
  if (g_fadingOutDraw) {
    LogDetail("mode %d fading out does not switch to %d at frame %d", g_previousMode, id, framesCount);
    return;
  }
  gamemode* next = ModeOf(id);
  if (!next) {
    LogProblem("no game mode %d to switch to; staying in mode %d", id, g_currentMode);
    return;
  }
  // With --verbose: every screen change, so a scripted run can tell where it went.
  LogDetail("mode %d -> %d at frame %d", g_currentMode, id, framesCount);
  // The order matters. The old mode is torn down and the hook ends its animators while
  // g_currentMode still names it. Only then do the ids move on and the new mode's InitMode run.
  g_switchingTo = id;
  if (gamemode* left = CurrentMode()) left->DeInitMode();
  if (g_screenLeftHook) g_screenLeftHook();
  g_previousMode = g_currentMode;
  g_currentMode = id;
  next->InitMode();
  // Set after InitMode, so the new screen always begins the cross-fade at full strength, whatever
  // InitMode did to these fields.
  next->fadeActive = 1;
  next->fadeAlpha = 1.0f;
}

void DrawInterface(float) {}
void DrawNormalGame(float) {}
void GameStylusDown(int, int) {}
void GameStylusMove(int, int) {}
void GameStylusUp(int, int) {}

namespace {

void MultiTouch(myPoint* points, bool release) {
  // The flip factors scale the point first, then x may be mirrored. With both flips at 1 and
  // inversion on, a touch at x 100 reaches the buttons at 380.
  float x = points[0].x * g_stylusOrientationFlipX, y = points[0].y * g_stylusOrientationFlipY;
  if (g_stylusOrientationInvertX) x = 480 - x;
  ButtonsStylus((int)x, (int)y, release);
}

} // namespace

void GameStylusDownMultiDown(myPoint* points, int) { MultiTouch(points, false); }
void GameStylusDownMultiMove(myPoint* points, int) { MultiTouch(points, false); }
void GameStylusDownMultiUp(myPoint* points, int) { MultiTouch(points, true); }
