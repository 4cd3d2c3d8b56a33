// The object types the game's code picks out by number, and those the per-type defaults alone give a
// behaviour of their own, named for what they are. The defaults' tables (type_defaults.cpp) and the
// catalogue keep their numbers; every other type is known only through them and its sprites.
#pragma once

enum ObjectType : int {
  TYPE_BLOCK = 1, // plain and solid: what the editor's "Add" puts down; the hero's slot while a level loads
  TYPE_FAN = 16,  // its blade turns over the block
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

  // What the per-type defaults make these is all there is to them: their flags (object_flags.h).
  TYPE_BRICK = 15,            // brick
  TYPE_FALLING_BLOCK = 20,    // falling
  TYPE_CIRCULAR_SAW = 21,     // lethalCircle
  TYPE_SPIKES = 23,           // lethalBox
  TYPE_LOW_SPIKES = 115,      // lethalBox: the second world's spikes
  TYPE_SLIDING_BLOCK = 120,   // sliding
  TYPE_BREAKABLE_BLOCK = 121, // breakable
  TYPE_FIRE_CRAWLER = 173,    // lethalCircle, fire
  TYPE_SAUCER = 179,          // ufo
  TYPE_TRAP = 196,            // trap
  TYPE_BUBBLE = 205,          // bubble
  TYPE_FLAMER = 260,          // lethalCircle, fire
  TYPE_BOLTER = 262,          // lethalCircle, electric
  TYPE_TILT_ZONE = 598,       // tilt
  TYPE_SHRINK_PORTAL = 652,   // shrink
  TYPE_GROW_PORTAL = 653,     // grow
  TYPE_TELEPORTER = 654,      // teleporter
  TYPE_ICE = 679,             // ice
  TYPE_CANNON = 739,          // cannon
};
