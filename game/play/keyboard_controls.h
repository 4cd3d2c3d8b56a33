// Input during level play: game keys, held arrow and jump keys steering the hero in the two key
// control schemes, and touches routed to the buttons and the object touch controls.
#pragma once

#include "app_ui.h"
#include "geometry.h"

extern float g_dpad_acceleration;
extern float g_dpad_acceleration_cur;
// Every key was released since the level end: before the result buttons (1) and with them (2).
extern bool bHadSkipKey1;
extern bool bHadSkipKey2;

// What the keys and touches do at the level end, the accepting tap and the next level:
// ProcessLevelCompletion and NextLevel unless a test has put its own here.
extern void (*g_levelEndTapHook)(int x, int y);
extern void (*g_nextLevelHook)();

// First thing of every level frame.
void ProcessKeyboardControls();
// State 0 a press, 1 a release.
void QuestKeyboardEvent(GameKey key, int state);
void QuestStylusDownMultiDown(myPoint* points, int count);
void QuestStylusDownMultiUp(myPoint* points, int count);
void QuestStylusDownMultiMove(myPoint* points, int count);
// Where a key's touch lands in play: the jump of the control scheme, or at the level end, until
// its buttons are up, the tap that hurries the result on. Nothing while paused: the panel has many
// buttons.
bool QuestKeyTouchPoint(bool jump, myPoint* point);
// Where a finger holds the scheme's on-screen steering control pushed all the way right (or left):
// under the arrow buttons the middle of that arrow, under the virtual stick the stick pushed
// STEER_STICK_PUSH pixels that way from its centre (a finger there runs at full speed at the usual
// sensitivity); the control's centre lies halfway between the two. Nothing under tilt, whose
// steering is the device's lean, nor while paused or once the level has ended.
enum { STEER_ARROW_OFFSET = 53, STEER_STICK_PUSH = 90 };
bool QuestSteerTouchPoint(bool right, myPoint* point);
