// The shapes world objects are drawn as, by their names' words and their types' behaviours.
#include "object_shape.h"

#include <map>

#include "game_rect.h"

namespace samplepack {

namespace {

bool Has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// The words of world objects and the shape each names; the first that the name holds wins.
struct Word {
  const char* word;
  Shape shape;
};
const Word kWords[] = {
    {"splash", Shape::Effect},
    {"water", Shape::Liquid},
    {"lava", Shape::Liquid},
    {"sand_40x40_0", Shape::Liquid},
    {"sand_40x40_deep", Shape::Liquid},
    {"door", Shape::Door},
    {"mushroom", Shape::Mushroom},
    {"spikeball", Shape::Saw},
    {"spike", Shape::Spikes},
    {"kapkan", Shape::Spikes},
    {"explosion", Shape::Effect},
    {"smoke", Shape::Effect},
    {"dust", Shape::Effect},
    {"APPEAR", Shape::Effect},
    {"appear", Shape::Effect},
    {"bolt", Shape::Effect},
    {"flame", Shape::Effect},
    {"lighting", Shape::Effect},
    {"fx", Shape::Effect},
    {"laser", Shape::Effect},
    {"bubble", Shape::Bubble},
    {"portal", Shape::Portal},
    {"teleport", Shape::Portal},
    {"circular", Shape::Saw},
    {"shesterenka", Shape::Saw},
    {"wheel", Shape::Saw},
    {"chainsaw", Shape::Saw},
    {"fan", Shape::Saw},
    {"val_", Shape::Saw},
    {"rounder", Shape::Saw},
    {"grass", Shape::Plant},
    {"tree", Shape::Plant},
    {"elka", Shape::Plant},
    {"palm", Shape::Plant},
    {"monstr", Shape::Creature},
    {"monster", Shape::Creature},
    {"bird", Shape::Creature},
    {"alien", Shape::Creature},
    {"plumber", Shape::Creature},
    {"ladybird", Shape::Creature},
    {"boo", Shape::Creature},
    {"banner", Shape::Sign},
    {"baner", Shape::Sign},
    {"graffiti", Shape::Sign},
    {"znak", Shape::Sign},
    {"logo", Shape::Sign},
    {"flags", Shape::Sign},
    {"memorial", Shape::Sign},
    {"decor", Shape::Sign},
    {"provoda", Shape::Cable},
};

Shape WordShapeOf(const std::string& name) {
  for (const Word& w : kWords)
    if (Has(name, w.word)) return w.shape;
  return Shape::Block;
}

} // namespace

// What a world object is drawn as: the picture its type's behaviour names, where the name's words do
// not say it first (a shot's smoke, an explosion are frames of their own), then what the words name.
Shape ShapeOf(const std::string& name, const ObjectRole& role) {
  const Shape word = WordShapeOf(name);
  const bool roleFirst = word != Shape::Door && word != Shape::Mushroom && word != Shape::Liquid &&
                         !Has(name, "smoke") && !Has(name, "explosion") && !Has(name, "_fx");
  if (roleFirst) {
    if (role.laser && !Has(name, "gun")) return Shape::Beam;
    if (role.guns || role.laser) return Shape::Gun;
    if (role.cannon) return Shape::Cannon;
    if (role.projectile) return Shape::Shot;
    if (role.conveyor) return Shape::Belt;
    if (role.balloon) return Shape::Balloon;
    if (role.ufo) return Shape::Saucer;
    if (role.trap) return Shape::Jaws;
    if (role.falling) return Shape::FallingBlock;
    if (role.ice) return Shape::Ice;
    if (role.chainsaw) return Shape::Chainsaw;
    // A swarm does no harm: drawn as the dust it is, not as creatures.
    if (role.swarm) return Shape::Dust;
    if (role.tilt) return Shape::TiltSign;
    if (role.fire) return Shape::Flame;
    if (role.electric) return Shape::Spark;
    // A hazard whose name says nothing of what it is: spikes, or a ball of them.
    if ((role.lethalBox || role.lethalCircle) && word == Shape::Block)
      return role.lethalCircle ? Shape::SpikedBall : Shape::Spikes;
  }
  // The parts that go with a machine: what a gun stands on, a balloon's glint, a block's gone frame.
  if (Has(name, "_pod") || Has(name, "podstavka")) return Shape::Pedestal;
  if (Has(name, "blik")) return Shape::Glint;
  if (Has(name, "_empty")) return Shape::GhostBlock;
  switch (word) {
  case Shape::Liquid:
    if (Has(name, "lava")) return Shape::Lava;
    return role.lethalBox || role.lethalCircle ? Shape::Acid : Shape::Liquid;
  case Shape::Mushroom:
    return Has(name, "fx") ? Shape::Glow : Shape::Mushroom;
  case Shape::Saw:
    // A blade only where it kills: harmless wheels and gears turn as cogs.
    return role.lethalBox || role.lethalCircle ? Shape::Saw : Shape::Gear;
  default:
    return word;
  }
}

bool LooksDangerous(Shape s) {
  switch (s) {
  case Shape::Spikes:
  case Shape::SpikedBall:
  case Shape::Saw:
  case Shape::Chainsaw:
  case Shape::Flame:
  case Shape::Spark:
  case Shape::Creature:
  case Shape::Jaws:
  case Shape::Shot:
  case Shape::Beam:
  case Shape::Lava:
  case Shape::Acid:
    return true;
  default:
    return false;
  }
}

ObjectRole RoleOfType(int type) {
  static std::map<int, ObjectRole> known;
  auto found = known.find(type);
  if (found != known.end()) return found->second;
  // A scratch object: the uid counter is the game's, and a tool's query leaves it as it was.
  const int uid = UIDCounter;
  gameRect o;
  o.Init(1, 0, 0, type, true);
  UIDCounter = uid;
  ObjectRole r;
  r.guns = o.guns, r.projectile = o.projectile, r.cannon = o.cannon, r.laser = o.laser;
  r.conveyor = o.conveyor, r.balloon = o.balloon, r.ufo = o.ufo, r.trap = o.trap, r.falling = o.falling;
  r.ice = o.ice, r.chainsaw = o.chainsaw, r.swarm = o.swarm, r.tilt = o.tilt;
  r.lethalBox = o.lethalBox, r.lethalCircle = o.lethalCircle, r.fire = o.fire, r.electric = o.electric;
  return known[type] = r;
}

} // namespace samplepack
