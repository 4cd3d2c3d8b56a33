// CXGameplayWindow: first start, the frame, touch and key dispatch, tilt steering and release.
#include "gameplay_window.h"

#include <cmath>

#include "app_ui.h"
#include "buttons.h"
#include "catalogue.h"
#include "dib_bitmap.h"
#include "display.h"
#include "frontend.h"
#include "game_base.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_rect.h"
#include "geometry.h"
#include "help_dialogs.h"
#include "level_data.h"
#include "menu_hints.h"
#include "missions.h"
#include "mode_framework.h"
#include "object_list.h"
#include "pause_panel.h"
#include "platform_services.h"
#include "progress_files.h"
#include "recordings.h"
#include "sound_table.h"
#include "texture2d.h"

// The accelerometer opened here stays open for the window's whole life: RunProcess reads it every
// step, and the destructor closes it last.
CXGameplayWindow::CXGameplayWindow(CXElement* parent) : XMyRoot(parent) { Accel_Init(); }

// Saves first, while the modes and globals still exist. Then it tears them down and resets the
// globals below to their start values, so a window created later starts from the same state as the
// first.
CXGameplayWindow::~CXGameplayWindow() {
  SaveAllData();
  UnLoadCommonMainMenuGFX();
  DeInitGameModes();
  SafeDeleteGlobals();
  ClearButtons();
  KillDialogs();
  // Back at 0, the next window's OnInitElement runs its full set-up again instead of returning
  // early.
  gameInitialized = 0;
  g_currentMode = MODE_NONE;
  g_previousMode = MODE_NONE;
  currentCharacter = -1;
  curBGSprite = -1;
  newGameCurrentListShift = 0;
  g_characterID = 0;
  g_currentWorldAtlasID = -1;
  // The world sprites are gone with the rest: the next spawn must load its set again.
  previousSpriteSet = -100;
  currentGUIDBinding = 0;
  updatingRectID = 0;
  g_currentHint = 5;
  currentMission = -1;
  unlockedMissionY = -80.0f;
  currentRecording = 0;
  currentTime = 0;
  currentTrack = TRACK_NONE;
  lastBlendR = lastBlendG = lastBlendB = lastBlendA = -1;
  ReleaseProgressSaves();
  Accel_Close();
}

// Sets the frame rate on every call; the rest runs once per gameInitialized. The width picks the
// GUI shift and ratio flags: 800x480 gives g_guiShiftX = 800/480 ≈ 1.667 with the "more" flag;
// 480x320 sets the "1.5" flag; 480x360 sets the "less" flag. A screen narrower than 480 leaves all
// three flags at 0 and the shift at 1.
int CXGameplayWindow::OnInitElement() {
  if (g_pGame) g_pGame->SetFpsControl(60, true, false);
  if (gameInitialized == 1) return 1;
  IDibBitmap* screen = g_pGame ? g_pGame->GetDoubleBuffer() : nullptr;
  if (screen) {
    MAXX = screen->GetWidth();
    MAXY = screen->GetHeight();
  }
  g_ratio_is_more_1_5 = g_ratio_is_1_5 = g_ratio_is_less_1_5 = 0;
  g_guiShiftX = 1.0f;
  if (MAXX > 480) {
    g_guiShiftX = (float)MAXX / 480;
    g_ratio_is_more_1_5 = 1;
  } else if (MAXX == 480 && MAXY == 320) {
    g_ratio_is_1_5 = 1;
  } else if (MAXX == 480 && MAXY > 320) {
    g_ratio_is_less_1_5 = 1;
  }
  // g_screenScale is only ever raised here, never lowered, so a narrow device keeps whatever value
  // it already had.
  if (g_pGame && g_pGame->m_nDeviceScreenWidth > 512) g_screenScale = 2.0f;
  gameInitialized = 1;
  // The old display is deleted before the new one is made, so only one exists at a time.
  SafeDelete(display);
  display = new Display();
  HoldProgressSaves();
  InitGameModes();
  LoadOptions();
  LoadGlobalData();
  LoadImportantData();
  return 1;
}

// The clocks advance by fixed steps, not by measured time: 1/60 s real, and 0.016 s of game time
// divided by the debug slowdown (a slowdown of 2 gives 0.008). g_fps therefore always comes out as
// 60.
void CXGameplayWindow::Draw() {
  g_glScaleX = g_glScaleY = 1.0f;
  g_realdt = 1.0f / 60.0f;
  g_realTimef += g_realdt;
  float dt = 0.016f / (float)g_gameDebugSlowdown;
  g_timef += dt;
  framesCount += 1;
  g_fps = (int)lroundf(1.0f / g_realdt);

  gamemode* current = CurrentMode();
  if (current) current->Draw(dt);
  ProcessHelpDialogs(g_realdt);
  DrawHelpDialogs(display);

  // The mode may have switched during its frame.
  current = CurrentMode();
  if (current) {
    // No cross-fade in play, in the editor, or when the player returns from play to level
    // selection or the world map.
    if (g_currentMode == MODE_PLAY || g_currentMode == MODE_LEVEL_EDITOR ||
        ((g_currentMode == MODE_LEVEL_SELECTION || g_currentMode == MODE_WORLD_MAP) &&
         g_previousMode == MODE_PLAY))
      current->fadeActive = 0;
    gamemode* previous = ModeOf(g_previousMode);
    // fadeAlpha falls by 4*dt, which is 0.064 per frame at normal speed, so from 1 the fade ends
    // after 16 frames. The tint is alpha*255 - 50, clamped at 0; for example, alpha 0.5 gives 77.
    // The scale and display modes are restored afterwards so the next frame draws normally.
    if (current->fadeActive && previous && display) {
      current->fadeAlpha -= 4 * dt;
      float sx = g_glScaleX, sy = g_glScaleY;
      GlScale(1.0f, current->fadeAlpha);
      display->ForceNormalMode();
      int tint = (int)(current->fadeAlpha * 255) - 50;
      display->SetBlending(tint < 0 ? 0 : tint);
      display->DisableSetBlending();
      // The screen left is shown as it goes, not run: it neither switches nor moves its animators.
      g_fadingOutDraw = true;
      previous->Draw(dt);
      g_fadingOutDraw = false;
      g_glScaleX = sx;
      g_glScaleY = sy;
      display->UnforceMode();
      display->SetNormalMode();
      display->EnableSetBlending();
      display->SetBlending(255);
      if (current->fadeAlpha < 0) current->fadeActive = 0;
    }
  }

  // The missions advance only on every tenth frame, by 6*dt (0.096 at normal speed).
  if (framesCount % 10 == 0) ProcessMissions(6 * dt);
  DrawUnlockedMissionsIfAny(dt);
  ProcessSounds(dt);
  XDialog::Draw();
}

// Does nothing when no reading is available. With the screen turned 180°, the sign of x flips. y
// goes in as the unused first value and x as the tilt.
void CXGameplayWindow::RunProcess() {
  XRoot::RunProcess();
  double x = 0, y = 0, z = 0;
  if (!Accel_GetValues(x, y, z)) return;
  int angle = 0;
  if (bbutil_get_screen_rotation_angle(angle) && angle == 180) x = -x;
  AccelerometerUpdate((float)y, (float)x, (float)z);
}

// Only in play with tilt control. On the ground, with third ≤ 0.05, the dead zone is 0.05: a tilt
// of 0.3 becomes 0.25 and is then multiplied by the sensitivity (sensitivity 1000 gives 250). A
// larger tilt is clamped at ±350. Orientation 0 flips the sign. In the air, only 0.01 is taken
// off. A third value above 0.05 multiplies the tilt by 1.5 and narrows the dead zone to 0.02.
void CXGameplayWindow::AccelerometerUpdate(float, float tilt, float third) {
  if (g_currentMode != MODE_PLAY || g_accelerometerControl != CONTROL_TILT) return;
  float dead = 0.05f;
  if (third > 0.05f) {
    dead = 0.02f;
    tilt *= 1.5f;
  }
  gameRect& hero = GameRects[0];
  hero.steerable = 1;
  if (hero.inAir == 1) {
    if (fabsf(tilt) < 0.01f)
      tilt = 0;
    else
      tilt -= tilt > 0 ? 0.01f : -0.01f;
  } else if (fabsf(tilt) > dead) {
    tilt -= tilt > 0 ? dead : -dead;
  } else {
    // Never exactly still on the ground: the hero keeps facing the tilt.
    tilt = (tilt >= 0 ? 1 : -1) * 0.0001f;
  }
  float speed = (g_displayOrientation == 0 ? -tilt : tilt) * g_accelerometerSensitivity;
  if (speed > 350) speed = 350;
  if (speed < -350) speed = -350;
  hero.inputSpeed = speed;
}

int CXGameplayWindow::NotifyPointerEvent(int x, int y, int type) {
  return NotifyMultiTouchPointerEvent(x, y, 0, type);
}

// Types outside down..hover are dropped but still reported as handled. Only one point is filled
// and passed on. The help dialogs see the touch first and swallow it when they take it.
int CXGameplayWindow::NotifyMultiTouchPointerEvent(int x, int y, int, int type) {
  if (type < POINTER_DOWN || type > POINTER_HOVER) return 1;
  myPoint points[10];
  points[0] = myPoint((float)x, (float)y);
  if (ProcessHelpDialogsStylus(x, y, type == POINTER_UP)) return 1;
  gamemode* mode = CurrentMode();
  if (!mode) return 1;
  switch (type) {
  case POINTER_DOWN:
    mode->StylusDown(points, 1);
    break;
  case POINTER_UP:
    mode->StylusUp(points, 1);
    break;
  case POINTER_MOVE:
    mode->StylusMove(points, 1);
    break;
  default:
    mode->StylusHover(points, 1);
    break;
  }
  return 1;
}

// While any dialog is active it takes every key. Only the release (state 0) of back closes all
// dialogs and clears the exit flag.
int CXGameplayWindow::NotifyKeyEvent(GameKey key, int state) {
  bool dialogOpen = false;
  for (const helpDialog& d : HelpDialogs)
    dialogOpen = dialogOpen || d.active;
  if (dialogOpen) {
    if (key == GAME_KEY_BACK && state == 0) {
      KillDialogs();
      g_bExitDlgOn = 0;
    }
    return 1;
  }
  gamemode* mode = CurrentMode();
  if (mode) mode->KeyboardEvent(key, state);
  return 1;
}

// With dialogs open, jump maps nowhere, and neither does any key when more than one dialog is
// open. With exactly one active, enabled button, the touch lands on its centre: a rect 100..200 by
// 50..90 gives (150, 70).
bool CXGameplayWindow::KeyTouchPoint(bool jump, int* x, int* y) {
  myPoint point(0, 0);
  const helpDialog* open = nullptr;
  int dialogs = 0;
  for (const helpDialog& d : HelpDialogs)
    if (d.active) {
      open = &d;
      ++dialogs;
    }
  if (dialogs > 0) {
    if (jump || dialogs > 1) return false;
    const button* only = nullptr;
    int buttons = 0;
    for (const button& b : open->buttons)
      if (b.active && !b.disabled) {
        only = &b;
        ++buttons;
      }
    if (buttons != 1) return false;
    point = myPoint((only->rect.left + only->rect.right) / 2, (only->rect.top + only->rect.bottom) / 2);
  } else {
    gamemode* mode = CurrentMode();
    if (!mode || !mode->KeyTouchPoint(jump, &point)) return false;
  }
  *x = (int)point.x;
  *y = (int)point.y;
  return true;
}

// Any active dialog blocks touch steering entirely.
bool CXGameplayWindow::SteerTouchPoint(bool right, int* x, int* y) {
  for (const helpDialog& d : HelpDialogs)
    if (d.active) return false;
  gamemode* mode = CurrentMode();
  myPoint point(0, 0);
  if (!mode || !mode->SteerTouchPoint(right, &point)) return false;
  *x = (int)point.x;
  *y = (int)point.y;
  return true;
}

int CXGameplayWindow::OnMessage(CXElement* sender, int message, intptr_t p1, intptr_t p2) {
  return XDialog::OnMessage(sender, message, p1, p2);
}

// ButtonPause closes an open panel, so it is pressed only when not already paused; otherwise this
// call would resume play.
int CXGameplayWindow::Pause() {
  if (g_currentMode == MODE_PLAY && !GameRects[0].levelFinished && !g_paused) ButtonPause();
  return 1;
}
