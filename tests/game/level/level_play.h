// What the level tests ask of a loaded level while a player plays it: what is solid or deadly in
// a rectangle, and where the door is.
#pragma once

#include "game_rect.h"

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
