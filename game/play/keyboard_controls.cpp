// Keyboard controls and in-level touch.
#include "keyboard_controls.h"

#include "buttons.h"
#include "game_globals.h"
#include "game_rect.h"
#include "geometry.h"
#include "level_complete.h"
#include "level_data.h"
#include "object_list.h"
#include "pause_panel.h"
#include "progress_files.h"
#include "touch_controls.h"

float g_dpad_acceleration = 90.0f;
float g_dpad_acceleration_cur = 0;
bool bHadSkipKey1 = false;
bool bHadSkipKey2 = false;
void (*g_levelEndTapHook)(int, int) = ProcessLevelCompletion;
void (*g_nextLevelHook)() = NextLevel;

namespace {

// The level-end buttons are up once button slot 2 is in use.
bool LevelEndButtonsUp() { return Buttons[2].active != 0; }

} // namespace

// Key states are read as the engine hands them everywhere, 1 pressed and 0 released; the key-down
// these keys act on is the press, so that a held key acts as it goes down: the held keys set on
// it and clear on the release, confirm unpauses on it. Back alone acts on its release, as on every
// screen (and the device's back key comes as nothing else).
void QuestKeyboardEvent(GameKey key, int state) {
  if (g_accelerometerControl == CONTROL_ARROWS || g_accelerometerControl == CONTROL_KEYS) {
    const bool down = state == GAME_KEY_PRESSED;
    if (key == GAME_KEY_LEFT) bLeftPressed = down;
    if (key == GAME_KEY_RIGHT) bRightPressed = down;
    if (key == GAME_KEY_UP) bJumpPressed = down;
    if (key == GAME_KEY_ENTER) bEnterPressed = down;
  }
  if (key == GAME_KEY_ENTER && state == GAME_KEY_PRESSED && g_paused) {
    ButtonPause();
    return;
  }
  if (key != GAME_KEY_BACK || state != GAME_KEY_RELEASED) return;
  if (GameRects[0].levelFinished) {
    if (LevelEndButtonsUp())
      ReturnToMenu();
    else
      g_levelEndTapHook(MAXX / 2, MAXY / 2);
  } else if (!g_paused) {
    ButtonPause();
  } else {
    ReturnToMenu();
  }
}

void ProcessKeyboardControls() {
  if (g_accelerometerControl != CONTROL_ARROWS && g_accelerometerControl != CONTROL_KEYS) return;
  gameRect& hero = GameRects[0];
  if (g_accelerometerControl == CONTROL_KEYS) {
    if (bJumpPressed && !jumpButtonPressed) {
      hero.Jump();
      jumpButtonPressed = true;
    } else if (!bJumpPressed && jumpButtonPressed) {
      hero.jumpHoldTimer = -1.0f;
      jumpButtonPressed = false;
    }
  }

  if (bRightPressed == bLeftPressed) {
    hero.steerable = 0;
    hero.inputSpeed = hero.vx;
    g_dpad_acceleration_cur = 0;
  } else if (bRightPressed) {
    hero.steerable = 1;
    while (g_dpad_acceleration_cur < g_dpad_acceleration)
      g_dpad_acceleration_cur += 2.0f;
    hero.inputSpeed += g_dpad_acceleration_cur;
  } else {
    hero.steerable = 1;
    while (g_dpad_acceleration_cur > -g_dpad_acceleration)
      g_dpad_acceleration_cur -= 2.0f;
    hero.inputSpeed += g_dpad_acceleration_cur;
  }
  if (hero.inputSpeed > 350) hero.inputSpeed = 350;
  if (hero.inputSpeed < -350) hero.inputSpeed = -350;

  if (!hero.levelFinished) levelEndedHere = false;

  if (g_accelerometerControl != CONTROL_KEYS) return;
  bool anyKey = bRightPressed || bLeftPressed || bJumpPressed || bEnterPressed;
  if (!hero.levelFinished) {
    bHadSkipKey1 = bHadSkipKey2 = false;
  } else if (!LevelEndButtonsUp()) {
    if (!anyKey) bHadSkipKey1 = true;
    if (bHadSkipKey1 && anyKey) {
      bHadSkipKey2 = false;
      g_levelEndTapHook(MAXX / 2, MAXY / 2);
    }
  } else {
    if (!anyKey) bHadSkipKey2 = true;
    if (bHadSkipKey2 && anyKey) {
      bHadSkipKey2 = false;
      g_nextLevelHook();
    }
  }
}

bool QuestKeyTouchPoint(bool jump, myPoint* point) {
  // Under the keys' own scheme the keys play the level end themselves (ProcessKeyboardControls).
  if (g_paused || g_accelerometerControl == CONTROL_KEYS) return false;
  if (!GameRects[0].levelFinished) return jump && JumpTouchPoint(point);
  if (jump || LevelEndButtonsUp()) return false;
  // Any point takes the tap; the level-end buttons, not shown yet, take none.
  *point = myPoint((float)(MAXX / 2), (float)(MAXY / 2));
  return true;
}

bool QuestSteerTouchPoint(bool right, myPoint* point) {
  if (g_paused || GameRects[0].levelFinished) return false;
  int reach = g_accelerometerControl == CONTROL_ARROWS  ? STEER_ARROW_OFFSET
              : g_accelerometerControl == CONTROL_STICK ? STEER_STICK_PUSH
                                                        : 0;
  if (reach == 0) return false;
  // The centre the touch handlers judge a finger against.
  const float centre = 120.0f;
  *point = myPoint(centre + (float)(right ? reach : -reach), RmoveCenter.y);
  return true;
}

void QuestStylusDownMultiDown(myPoint* points, int count) {
  if (count < 1) return;
  g_levelEndTapHook((int)points[0].x, (int)points[0].y);
  ButtonsStylus((int)points[0].x, (int)points[0].y, false);
  for (int i = 0; i < count; ++i)
    GameRectStylusDown((int)points[i].x, (int)points[i].y);
}

void QuestStylusDownMultiUp(myPoint* points, int count) {
  if (count < 1) return;
  ButtonsStylus((int)points[0].x, (int)points[0].y, true);
  for (int i = 0; i < count; ++i)
    GameRectStylusUp((int)points[i].x, (int)points[i].y);
}

void QuestStylusDownMultiMove(myPoint* points, int count) {
  if (count < 1) return;
  ButtonsStylus((int)points[0].x, (int)points[0].y, false);
  for (int i = 0; i < count; ++i)
    GameRectStylusMove((int)points[i].x, (int)points[i].y);
}
