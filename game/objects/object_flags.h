// The byte flags the per-type defaults set on a level object, by name and member: the one list the
// defaults, their tests and the level generator read.
#pragma once

#include "game_rect.h"

struct ObjectFlag {
  const char* name; // the member's own name
  u8 gameRect::*member;
  // Run by the behaviour code; the others only change how an object is drawn or how it kills.
  bool behaviour;
};

inline constexpr ObjectFlag kObjectFlags[] = {
    {"breakable", &gameRect::breakable, true},
    {"brick", &gameRect::brick, true},
    {"falling", &gameRect::falling, true},
    {"water", &gameRect::water, true},
    {"sand", &gameRect::sand, true},
    {"conveyor", &gameRect::conveyor, true},
    {"sliding", &gameRect::sliding, true},
    {"mushroom", &gameRect::mushroom, true},
    {"secret", &gameRect::secret, true},
    {"door", &gameRect::door, true},
    {"guns", &gameRect::guns, true},
    {"monster", &gameRect::monster, true},
    {"trap", &gameRect::trap, true},
    {"bubble", &gameRect::bubble, true},
    {"balloon", &gameRect::balloon, true},
    {"ufo", &gameRect::ufo, true},
    {"swarm", &gameRect::swarm, true},
    {"tilt", &gameRect::tilt, true},
    {"teleporter", &gameRect::teleporter, true},
    {"laser", &gameRect::laser, true},
    {"chainsaw", &gameRect::chainsaw, true},
    {"cannon", &gameRect::cannon, true},
    {"ice", &gameRect::ice, true},
    {"shrink", &gameRect::shrink, true},
    {"grow", &gameRect::grow, true},
    {"projectile", &gameRect::projectile, true},
    {"lethalCircle", &gameRect::lethalCircle, true},
    {"lethalBox", &gameRect::lethalBox, true},
    {"oneShotAnimation", &gameRect::oneShotAnimation, false},
    {"rotatingPart", &gameRect::rotatingPart, false},
    {"electric", &gameRect::electric, false},
    {"fire", &gameRect::fire, false},
};

inline constexpr int kObjectFlagCount = sizeof kObjectFlags / sizeof kObjectFlags[0];
