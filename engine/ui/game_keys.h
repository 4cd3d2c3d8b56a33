// The key codes the application object passes down the element tree, as GameKey.
#pragma once

enum { GAMEBASE_NUM_KEYS = 32 };

// A key of the element tree: codes 0 to 31, the named ones below and the others unnamed. The arrows
// also move the focus: left and up backwards, right and down forwards; enter activates.
enum GameKey : int {
  GAME_KEY_LEFT = 1,
  GAME_KEY_RIGHT = 2,
  GAME_KEY_UP = 3,
  GAME_KEY_DOWN = 4,
  GAME_KEY_ENTER = 5,
  GAME_KEY_BACK = 6
};

// The states a key comes with.
enum { GAME_KEY_RELEASED = 0, GAME_KEY_PRESSED = 1 };
