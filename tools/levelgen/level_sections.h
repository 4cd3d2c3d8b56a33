// The sections a level is a row of: each a small rule over a world's kit, laid from where the floor
// before it ends, made harder by a hardness from 0 (a first level) to 1 (the hardest) and eased by
// slack (each step of it a step less hard, and more room where a person's timing needs it).
#pragma once

#include <string>
#include <vector>

#include "level_parts.h"

namespace levelgen {

enum class Kind {
  // Laid of the floor, walls and hazards every world has:
  Spikes,   // a strip of spikes on the floor, to jump over
  Gap,      // a gap in the floor over a bed of spikes
  Islands,  // gaps with small islands between, to land on and go on from
  Tunnel,   // a low roof lined with spikes: no jumping under it
  Steps,    // steps up with spikes on their treads
  Climb,    // a wall up to a ledge, climbed jump by jump off the wall
  Drop,     // a cliff down to a floor far below, and further on a gate across the run
  Ferry,    // a platform going to and fro over a wide gap of spikes: waited for
  Elevator, // a platform going up and down to a ledge higher than a jump
  Gate,     // a hazard going up and down across the run: passed when it is up
  // One for each behaviour a world's kit holds:
  Balloons,
  Saucer,
  Traps,
  Monster,
  Gun,
  Conveyor,
  Sand,
  Water,
  Crumble,
  Bricks,
  Bubble,
  Teleporter,
  Cannon,
  Squeeze,
  Ice,
  Laser,
  Chainsaw,
  Blinking,
  Tilt,
  Swarm,
};
const char* NameOf(Kind kind);

// Where a section lies: for a report, the loosening of what a route does not pass, and the scenery.
struct Mark {
  Kind kind;
  int from, to;
};

struct Ctx {
  Builder& b;
  const Kit& k;
  Random& rnd;
  int x, top;        // where the floor ends, and its top
  int mushrooms = 0; // the level's mushroom is laid once
  float wait = 0;    // seconds a person may stand waiting in the level (for the rank times)
  int spriteSet = 0; // the catalogue's world set the level loads: the boards it can show
  // The open floors laid, from x to x, with their tops: where the scenery stands.
  struct Stretch {
    int from, to, top;
  };
  std::vector<Stretch> floors;
  std::vector<Mark> marks;
  int number = 0; // the level's number
  // The ferries and gates laid so far: each takes the next of their ways.
  int ferries = 0, gates = 0;
};

// Plain floor on from the end of the floor.
void Run(Ctx& c, int length);
// Whether the kit can build a kind of section.
bool CanBuild(const Kit& k, Kind kind);
// Whether the kit's gun fires rockets that turn after the hero.
bool HomingGun(const Kit& k);
// Lays the section after the floor's end: hard from 0 to 1 (past 1 for a hardcore level's hardest).
void Build(Ctx& c, Kind kind, float hard);

} // namespace levelgen
