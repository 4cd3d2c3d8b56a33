// What the level tests ask of a loaded level while a player plays it: what is solid or deadly in
// a rectangle, where the door is, and a level's label.
#pragma once

#include <string>

#include "game_globals.h"
#include "game_rect.h"
#include "level_layout.h"

// The label the game shows for a level ("2-3", "H1-5", "T-1", "B6-1").
inline std::string LevelLabel(int level) {
  int keep = g_levelSelected;
  g_levelSelected = level;
  char id[16];
  CalculateWorldID(id, sizeof id);
  g_levelSelected = keep;
  return id;
}

inline bool Lethal(const gameRect& o) { return o.lethalBox || o.lethalCircle; }

inline bool Overlap(const myRect& a, const myRect& b, float margin) {
  return a.left + margin < b.right && b.left + margin < a.right && a.top + margin < b.bottom &&
         b.top + margin < a.bottom;
}

inline bool SolidIn(float left, float top, float right, float bottom) {
  for (int i = 1; i < GAME_RECTS; ++i) {
    const gameRect& o = GameRects[i];
    if (!o.active || o.noCollision) continue;
    if (o.box.left < right && left < o.box.right && o.box.top < bottom && top < o.box.bottom) return true;
  }
  return false;
}

inline bool LethalIn(float left, float top, float right, float bottom) {
  for (int i = 1; i < GAME_RECTS; ++i) {
    const gameRect& o = GameRects[i];
    if (!o.active || !Lethal(o)) continue;
    if (o.box.left < right && left < o.box.right && o.box.top < bottom && top < o.box.bottom) return true;
  }
  return false;
}

inline int DoorSlot() {
  int door = -1;
  for (int i = 1; i < GAME_RECTS; ++i)
    if (GameRects[i].active && GameRects[i].door) door = i;
  return door;
}
