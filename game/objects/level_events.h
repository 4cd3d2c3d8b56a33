// What the level's objects ask of the in-level play above them: the hooks play sets (in
// level_event_hooks.cpp) to its own answers.
#pragma once

// The pause button the level start adds: ButtonPause (set beside it in pause_panel.cpp, so that
// only a program that starts levels links the pause panel).
extern void (*g_pauseButtonHook)();
// The hero died: AddCharacterDieAnimation.
extern void (*g_characterDieHook)();
// The hero reached the exit: OnLevelComplete, then AddLevelEndAnimation(false).
extern void (*g_levelCompleteHook)();
// The level-end presentation: AddLevelEndAnimation, phase 1 when the accepting tap starts it (a
// test may count its starts here).
extern void (*g_levelEndAnimationHook)(bool phase1);
