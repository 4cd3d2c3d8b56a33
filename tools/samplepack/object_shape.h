// What the sample pack draws a world object as, by its name's words and what the game's per-type
// defaults make of its type, and whether that picture shows a danger: blades, spikes, flames, sparks,
// creatures, jaws, shots, lava, deadly water, a laser's beam. The art draws by it; the level generator keeps
// to scenery that shows no danger, and a test holds every level object to it.
#pragma once

#include <string>

namespace samplepack {

// What the game makes of a world object's type by its per-type defaults: the behaviour the
// picture shows where the name's words do not say what the thing is.
struct ObjectRole {
  bool guns = false, projectile = false, cannon = false, laser = false, conveyor = false, balloon = false;
  bool ufo = false, trap = false, falling = false, ice = false, chainsaw = false, swarm = false, tilt = false;
  bool lethalBox = false, lethalCircle = false, fire = false, electric = false;
};

// The role of a type as a fresh object of it stands.
ObjectRole RoleOfType(int type);

enum class Shape {
  Beam,
  Gun,
  Cannon,
  Shot,
  Belt,
  Balloon,
  Saucer,
  Jaws,
  FallingBlock,
  Ice,
  Chainsaw,
  Dust,
  TiltSign,
  Flame,
  Spark,
  SpikedBall,
  Pedestal,
  Glint,
  GhostBlock,
  Liquid,
  Lava,
  Acid, // water that kills
  Door,
  Glow,
  Mushroom,
  Spikes,
  Saw,
  Gear,
  Effect,
  Plant,
  Creature,
  Sign,
  Bubble,
  Portal,
  Cable, // a wire hung between two points
  Block,
};
Shape ShapeOf(const std::string& name, const ObjectRole& role);
bool LooksDangerous(Shape shape);

} // namespace samplepack
