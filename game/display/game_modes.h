// The game modes: the base of every screen, the table of modes by id and switching with the
// cross-fade fields. The mode framework on top (mode_framework.h) creates every mode.
#pragma once

#include "game_keys.h"
#include "geometry.h"
#include "quellar_types.h"

class gamemode {
public:
  gamemode() : fadeActive(0), fadeAlpha(0) {}
  virtual ~gamemode() {}

  virtual void InitMode() {}
  virtual void DeInitMode() {}
  // No mode overrides it and nothing calls it.
  virtual void Process(float) {}
  // Each mode does all its per-frame work here.
  virtual void Draw(float) {}
  // The base passes touches to the buttons.
  virtual void StylusDown(myPoint* points, int count);
  virtual void StylusUp(myPoint* points, int count);
  virtual void StylusMove(myPoint* points, int count);
  virtual void KeyboardEvent(GameKey, int) {}
  virtual void StylusHover(myPoint* points, int count);
  // Where a touch would now make the jump (jump true) or the one tap the screen waits for; false
  // when there is none, or more than one would do. Keys and controller buttons become these touches.
  virtual bool KeyTouchPoint(bool, myPoint*) { return false; }
  // Where a finger would hold the mode's on-screen steering control pushed all the way right (right
  // true) or left; false when the mode does not steer by touch. The arrow keys and a controller's
  // stick become such a touch.
  virtual bool SteerTouchPoint(bool, myPoint*) { return false; }

  u8 fadeActive;   // the cross-fade from the previous mode runs
  float fadeAlpha; // 1.0 at the switch, run down by the gameplay window
};

// The screens by id: the mode table's index, and what g_currentMode and g_previousMode hold
// (-1 before the first screen). Id 6 has no screen.
enum GameModeId : int {
  MODE_NONE = -1,
  MODE_MAIN_MENU = 0,
  MODE_WORLD_MAP = 1, // the class newGame
  MODE_OPTIONS = 2,
  MODE_CREDITS = 3,
  MODE_HISCORES = 4,     // never entered
  MODE_INSTRUCTIONS = 5, // never entered
  MODE_INTER_LEVEL = 7,  // never entered
  MODE_MAP = 8,          // never entered
  MODE_PLAY = 9,         // in-level play, the class questGame
  MODE_LEVEL_EDITOR = 10,
  MODE_LEVEL_SELECTION = 11,
  MODE_MISSIONS_LIST = 12,
  MODE_SECRETS_LIST = 13,
  MODE_MINI_GAME = 14,
  MODE_SHOP = 15,
  MODE_HELP = 16,
  MODE_ABOUT = 17, // never entered
  MODE_LOADER = 18,
};

enum { GAME_MODES = 25 };

// Ids 0-18 are used; 6 and 19-24 stay null.
extern gamemode* GameModes[GAME_MODES];
extern GameModeId g_currentMode;
extern GameModeId g_previousMode;
extern GameModeId g_switchingTo;

// The mode of an id; null for an id without one, MODE_NONE among them.
gamemode* ModeOf(GameModeId id);
// The screen the game is on, if any: ModeOf(g_currentMode).
gamemode* CurrentMode();

// Leaves the current mode and enters mode id; an id without a mode is refused with a line on stderr.
// Between the two, g_screenLeftHook ends what the screen left had under way. A screen being faded
// out (g_fadingOutDraw) cannot switch: the call does nothing.
void SwitchMode(GameModeId id);
// True while the gameplay window draws the screen it fades out: that screen is shown, not run.
// Nothing it does then switches the screen, and the animators it runs stand still.
extern bool g_fadingOutDraw;
// Set by the mode framework: what a screen had under way (its animators, such as the shutters that
// start a level when they have closed) ends when it is left.
extern void (*g_screenLeftHook)();
// Kept for other builds; nothing calls them.
void DrawInterface(float);
void DrawNormalGame(float);
void GameStylusDown(int, int);
void GameStylusMove(int, int);
void GameStylusUp(int, int);
extern float g_stylusOrientationFlipX;
extern float g_stylusOrientationFlipY;
extern bool g_stylusOrientationInvertX;
void GameStylusDownMultiDown(myPoint* points, int count);
void GameStylusDownMultiMove(myPoint* points, int count);
void GameStylusDownMultiUp(myPoint* points, int count);
