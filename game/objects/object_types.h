// The object types the game's code picks out by number, named for what they are. Every other type
// is known only through the per-type defaults' tables (type_defaults.cpp) and its sprites.
#pragma once

enum ObjectType : int {
  TYPE_FAN = 16, // its blade turns over the block
  TYPE_WATER = 22,
  TYPE_MUSHROOM = 57,
  TYPE_EXIT_DOOR = 58,
  TYPE_SECRET_ITEM = 99,
  TYPE_CONVEYOR = 116,
  TYPE_SAND = 118,
  TYPE_BALLOON = 177,
  TYPE_BALLOON_AT_REST = 178, // only its sprites: the balloon draws them over itself
  TYPE_GUN = 183,
  TYPE_GUN_FIREBALL = 184,
  TYPE_MONSTER = 195,
  TYPE_ROCKET_GUN = 206,
  TYPE_ROCKET = 207, // turns toward the hero
  TYPE_SWARM = 220,
  TYPE_BANNER_LIGHT = 258, // drawn additively
  TYPE_BLINKING_BLOCK = 420,
  TYPE_BONUS_GUN = 441,
  TYPE_BONUS_GUN_BULLET = 442,
  TYPE_BONUS_MONSTER = 467,
  TYPE_MINIGAME_SPIKE = 476,
  TYPE_MINIGAME_WATER = 477,
  TYPE_MINIGAME_LINE = 478, // drawn across the whole screen
  TYPE_ROCKET_POD = 494,
  TYPE_POD_ROCKET = 495,
  TYPE_SILENT_GUN = 650, // a gun's rate from its record, but no gun behaviour
  TYPE_LASER_TURRET = 651,
  TYPE_CHAINSAW = 736,
};
