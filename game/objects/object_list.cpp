// The object list in a level: InitRects, slot-order drawing and the in-level touch controls (stick,
// special button, jump zone, developer corners).
#include "object_list.h"

#include <cstdio>

#include "buttons.h"
#include "catalogue.h"
#include "draw_order.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_rect.h"
#include "geometry.h"
#include "level_data.h"
#include "level_file.h"
#include "particles.h"
#include "progress_files.h"
#include "quest_state.h"
#include "smoke.h"
#include "touch_controls.h"

// The slot whose behaviour is running, and the binding id the editor hands out next.
int updatingRectID = 0;
int currentGUIDBinding = 0;

// The level start is what reads the level into the freed slots, so every slot must be cleared
// before it runs.
void InitRects() {
  g_drawShiftX = g_drawShiftY = -5000;
  for (gameRect& r : GameRects)
    r.active = 0;
  rectID = 0;
  RespawnCharacter(false);
}

void DrawAllRects() {
  for (gameRect& r : GameRects)
    if (r.active) r.Draw();
}

namespace {

// The arrow scheme's stick: a finger right of the centre (dx below 0) presses right, left of it left.
void PressArrowForStick(int dx) {
  if (dx >= 1) {
    bLeftPressed = true;
    bRightPressed = false;
  } else if (dx < 0) {
    bRightPressed = true;
    bLeftPressed = false;
  }
}

// In double: a touch far off the screen squares past the largest int.
double Squared(int dx, int dy) { return (double)dx * dx + (double)dy * dy; }

} // namespace

// Scans rows 40 px apart from the bottom up and columns 20 px apart from the right leftward, so
// the first candidate is (MAXX-40, MAXY-40). Rows stop above y=40 and columns at half, the same
// bounds GameRectStylusDown tests before it jumps.
bool JumpTouchPoint(myPoint* point) {
  if (g_accelerometerControl == CONTROL_KEYS) return false;
  const gameRect& hero = GameRects[0];
  const int half = g_accelerometerControl == CONTROL_TILT ? 0 : MAXX / 2;
  auto within = [](myPoint centre, float radius, int x, int y) {
    // The int casts truncate toward zero, so a touch within one pixel of the rim may count as
    // inside.
    int dx = (int)(centre.x - (float)x), dy = (int)(centre.y - (float)y);
    return Squared(dx, dy) < radius * radius;
  };
  for (int y = MAXY - 40; y > 40; y -= 40)
    for (int x = MAXX - 40; x > half; x -= 20) {
      // The special button blocks a point only while the hero has a special, as GameRectStylusDown
      // only acts on it then.
      if (hero.hasSpecial && within(RbuttonAttack, buttonRadius, x, y)) continue;
      if (g_accelerometerControl != CONTROL_TILT && within(RmoveCenter, wheelRadius, x, y)) continue;
      bool onButton = false;
      for (const button& b : Buttons)
        onButton = onButton || (b.active && !b.disabled && b.rect.Contains(x, y));
      if (onButton) continue;
      *point = myPoint((float)x, (float)y);
      return true;
    }
  return false;
}

int GameRectStylusDown(int x, int y) {
  gameRect& hero = GameRects[0];
  int ax = (int)(RbuttonAttack.x - (float)x), ay = (int)(RbuttonAttack.y - (float)y);
  // The special needs a negative cooldown; a touch on the button while it cools falls through to
  // the stick and jump tests.
  if (hero.hasSpecial && hero.specialCooldown < 0 && Squared(ax, ay) < buttonRadius * buttonRadius) {
    hero.PerformSpecial();
    return 1;
  }
  int dx = (int)(RmoveCenter.x - (float)x), dy = (int)(RmoveCenter.y - (float)y);
  // dx was already measured against the centre as it stood, so this reset only affects later
  // touches.
  RmoveCenter.x = 120.0f;
  if (Squared(dx, dy) < wheelRadius * wheelRadius && g_accelerometerControl != CONTROL_TILT) {
    hero.steerable = 1;
    if (dx > 60) dx = 60;
    if (dx < -60) dx = -60;
    RmoveCenterCur.x = (float)dx;
    // Clamped to ±60 first, so the stick's speed tops out at 345: a finger 60 px right of centre
    // gives dx=-60 and a speed of 345.
    if (g_accelerometerControl == CONTROL_STICK) hero.inputSpeed = -(float)dx * 5.75f;
    if (g_accelerometerControl == CONTROL_ARROWS) PressArrowForStick(dx);
  }
  int half = g_accelerometerControl == CONTROL_TILT ? 0 : MAXX / 2;
  // Under tilt half is 0, so a touch anywhere below the top 40 px jumps.
  if (x > half && y > 40 && g_accelerometerControl != CONTROL_KEYS) {
    hero.Jump();
    jumpButtonPressed = true;
  }
  // The top 65 px corners restart the level (left) or open the editor (right) outside the final
  // release.
  if (!g_finalRelease && y < 65) {
    if (x < 65) {
      RespawnCharacter(false);
    } else if (x > MAXX - 65) {
      LoadBGSprites();
      SwitchMode(MODE_LEVEL_EDITOR);
    }
  }
  return 0;
}

void GameRectStylusMove(int x, int y) {
  gameRect& hero = GameRects[0];
  RmoveCenter.x = 120.0f;
  int dx = (int)(RmoveCenter.x - (float)x), dy = (int)(RmoveCenter.y - (float)y);
  if (g_accelerometerControl == CONTROL_TILT || Squared(dx, dy) >= wheelRadius * wheelRadius) return;
  hero.steerable = 1;
  // At a sensitivity of 4000, s is 9.6. On the ground a finger 20 px left gives dx=20, which
  // becomes 11 after the dead zone, so the speed is -105.6.
  float s = (g_accelerometerSensitivity / 4000) * 9.6f;
  if (g_accelerometerControl == CONTROL_ARROWS) {
    PressArrowForStick(dx);
  } else if (hero.inAir) {
    hero.inputSpeed = -(float)dx * s * 0.913f;
  } else {
    // A 9 px dead zone around the stick's centre.
    if (dx > -9 && dx < 9)
      dx = 0;
    else
      dx += dx > 0 ? -9 : 9;
    hero.inputSpeed = -(float)dx * s;
  }
  if (hero.inputSpeed > 350) hero.inputSpeed = 350;
  if (hero.inputSpeed < -350) hero.inputSpeed = -350;
  // The knob follows dx after the dead zone, so it rests centred inside it.
  float knob = (float)dx;
  if (knob > 60) knob = 60;
  if (knob < -60) knob = -60;
  RmoveCenterCur = myPoint(knob, (float)y);
}

void GameRectStylusUp(int x, int) {
  gameRect& hero = GameRects[0];
  int half = g_accelerometerControl == CONTROL_TILT ? 0 : MAXX / 2;
  // Under tilt half is 0, so every release ends the jump and the stick branch never runs.
  if (x >= half) {
    hero.jumpHoldTimer = -1;
    jumpButtonPressed = false;
  } else if (g_accelerometerControl != CONTROL_TILT) {
    hero.steerable = 0;
    RmoveCenterCur.x = 0;
    if (g_accelerometerControl == CONTROL_ARROWS) bRightPressed = bLeftPressed = false;
  }
}
