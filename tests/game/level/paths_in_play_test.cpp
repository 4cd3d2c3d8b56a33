// Every way a level object's path can move it is met on screen where a route passes, as the routes
// the build puts beside the levels play on the levels it wrote: legs to and fro ridden by the hero, a
// path that waits for him and is set off, one put back at its start at the end of each leg, an object
// bound to another and moving with it, plain circling with the hero carried round, and the pendulum.
// Each is counted by what the game's own objects do, frame by frame. So are what asks more than being
// passed: a monster woken and chasing, a teleporter's glow, a belt turned upright stood on, a
// stretch steered by the arrow buttons a tilt zone hands the steering to, a rocket turning after
// the hero, and the hero slowed in water and in sand where a pool is too wide to jump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

#include "level_play.h"
#include "level_sets.h"
#include "progress_files.h"
#include "route_files.h"

namespace {

enum Way {
  kLegsRidden,
  kSetOff,
  kPutBack,
  kBound,
  kCarriedRound,
  kPendulum,
  kChasing,
  kGlowing,
  kUprightBelt,
  kArrows,
  kHoming,
  kWater,
  kSand,
  kWays
};
const char* const kWayNames[kWays] = {"legs to and fro, ridden",
                                      "set off by the hero",
                                      "put back at its start",
                                      "bound to another",
                                      "circling, the hero carried round",
                                      "swinging as a pendulum",
                                      "a monster woken, chasing",
                                      "a teleporter glowing",
                                      "a belt turned upright, stood on",
                                      "run steered by the arrow buttons",
                                      "a rocket turning after the hero",
                                      "the hero in water, slowed",
                                      "the hero in sand, slowed"};

// Where each object stood after the frame before (a behaviour's own motion, as a monster's, leaves
// the path's previous place untouched).
struct Places {
  float x[GAME_RECTS], y[GAME_RECTS];
  void Take() {
    for (int i = 1; i < GAME_RECTS; ++i)
      x[i] = GameRects[i].x, y[i] = GameRects[i].y;
  }
};

// The ways an object moved in the frame just played, where the screen shows it.
void Note(const levelgen::Sim& sim, int level, const Places& before, std::set<int> (&met)[kWays]) {
  const myRect v = sim.View();
  const gameRect& hero = GameRects[0];
  for (int i = 1; i < GAME_RECTS; ++i) {
    const gameRect& o = GameRects[i];
    if (!o.active) continue;
    if (o.x + o.width < v.left || o.x > v.right || o.y + o.height < v.top || o.y > v.bottom) continue;
    const platformAnimation& m = o.move;
    const float dx = o.x - before.x[i], dy = o.y - before.y[i];
    const bool moved = dx != 0 || dy != 0;
    const bool ridden = o.touchCounter > -2 && !hero.dead; // the hero stood on it this frame
    const bool legs = m.moveXTime > 0.01f || m.moveYTime > 0.01f;
    if (legs && !m.trigger && !m.moveXRespawn && !m.moveYRespawn && moved && ridden)
      met[kLegsRidden].insert(level);
    if (m.trigger && m.triggered && moved && ridden) met[kSetOff].insert(level);
    // Put back: a single frame's step longer than any leg's speed makes in one.
    if ((m.moveXRespawn || m.moveYRespawn) && (std::fabs(dx) > 40 || std::fabs(dy) > 40))
      met[kPutBack].insert(level);
    if (o.bindSlot != 0 && moved) met[kBound].insert(level);
    if (m.circlingSpeed > 0 && !m.pendulum && moved && ridden) met[kCarriedRound].insert(level);
    if (m.circlingSpeed > 0 && m.pendulum && moved) met[kPendulum].insert(level);
    if (o.monster && o.monsterState == 1 && moved) met[kChasing].insert(level);
    if (o.teleporter && o.custom3 > 100) met[kGlowing].insert(level);
    if (o.conveyor && o.rotated && ridden) met[kUprightBelt].insert(level);
    if (o.projectile && o.turnRate > 0 && !o.dead && moved) met[kHoming].insert(level);
  }
  if (g_accelerometerControl == CONTROL_ARROWS && hero.steerable && hero.vx > 100) met[kArrows].insert(level);
}

TEST(PathsInPlay, EveryWayOfMovingAndWakingIsMetOnScreenWhereARoutePasses) {
  std::set<int> met[kWays];
  for (int level : levelgen::RouteLevels()) {
    levelgen::Route route;
    ASSERT_TRUE(BuiltRoute(level, &route)) << level;
    levelgen::Sim sim;
    ASSERT_TRUE(sim.Start(level, BuiltLevel(level))) << level;
    Places before;
    // Frames the hero went on through water and through sand, slowed: a pool jumped over leaves none,
    // and a sixth of a second is more than a jump's brush of its surface.
    int water = 0, sand = 0;
    // A route's last frames may come a little past its count, as the door takes the hero.
    for (int f = 0; f < route.frames + 120 && !sim.Dead() && !sim.Finished(); ++f) {
      before.Take();
      sim.Frame(route.At(f));
      Note(sim, level, before, met);
      const gameRect& hero = sim.Hero();
      water += hero.vx > 0 && hero.waterCounter > 0;
      sand += hero.vx > 0 && hero.sandCounter > 0;
    }
    if (water >= 10) met[kWater].insert(level);
    if (sand >= 10) met[kSand].insert(level);
    EXPECT_TRUE(sim.Finished()) << "level " << level << ": the route does not finish";
  }
  for (int w = 0; w < kWays; ++w) {
    printf("%s: %zu levels (", kWayNames[w], met[w].size());
    int shown = 0;
    for (int level : met[w])
      if (shown++ < 8) printf("%s%d", shown > 1 ? " " : "", level);
    printf("%s)\n", met[w].size() > 8 ? " ..." : "");
    EXPECT_GE(met[w].size(), 3u) << kWayNames[w] << " is met in too few levels";
  }
}

} // namespace
