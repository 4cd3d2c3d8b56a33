// The run record of the level in play, its clock, its rank rule and whether it is paused.
#include "level_data.h"

#include "game_rect.h"
#include "level_header.h"

levelCurrentData g_levelCurrentData;
bool g_paused = false;

void levelCurrentData::Reset() {
  levelTime = 0;
  frames = 0;
  mushroomsTaken = 0;
  secretsTaken = 0;
}

void levelCurrentData::Process(float dt) {
  // These counters advance even while the hero is dead or finished; only levelTime is gated.
  sinceRespawn += dt;
  frames += 1;
}

void ProcessCurrentLevel(float dt) {
  g_levelCurrentData.Process(dt);
  const gameRect& hero = GameRects[0];
  // The clock stops at the first value at or above 59.99: 59.98 + 0.016 gives 59.996, and it stays
  // there.
  if (hero.active && !hero.dead && !hero.levelFinished && g_levelCurrentData.levelTime < 59.99f)
    g_levelCurrentData.levelTime += dt;
}

float RankLimit(const levelHeader& header, int rank) {
  switch (rank) {
  case 4:
    return header.rankTime4;
  case 3:
    return header.rankTime3;
  case 2:
    return header.rankTime2;
  default:
    return header.rankTime1;
  }
}

int RankOfTime(float t, const levelHeader& header) {
  int rank = 3;
  // Later tests override earlier ones, so a time below the rank-4 limit gets rank 4 whatever the
  // other limits are.
  if (t > RankLimit(header, 3)) rank = 2;
  if (t > RankLimit(header, 2)) rank = 1;
  if (t > RankLimit(header, 1)) rank = 1;
  if (t < RankLimit(header, 4)) rank = 4;
  return rank;
}
