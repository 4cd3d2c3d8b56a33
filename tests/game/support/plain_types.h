// Plain object types the game tests build: the per-type defaults give them no behaviour, only a
// size or nothing at all. The defaults' test holds each to what its name says.
#pragma once

enum PlainObjectType : int {
  TYPE_WITHOUT_DEFAULTS = 59, // in none of the per-type tables: 100 x 100 and solid
  TYPE_FLOOR_TILE = 106,      // 200 x 40 and solid
};
