// The shapes world objects are drawn as, by their names' words and their types' behaviours.
#include "object_shape.h"

#include <map>

#include "game_rect.h"

namespace samplepack {

namespace {

bool Has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// The words of world objects and what they are drawn as; the first that the name holds wins.
enum class Thing {
  Liquid,
  Door,
  Mushroom,
  Spikes,
  Saw,
  Effect,
  Plant,
  Creature,
  Sign,
  Bubble,
  Portal,
  Block
};
struct Word {
  const char* word;
  Thing thing;
};
const Word kWords[] = {
    {"splash", Thing::Effect},
    {"water", Thing::Liquid},
    {"lava", Thing::Liquid},
    {"sand_40x40_0", Thing::Liquid},
    {"sand_40x40_deep", Thing::Liquid},
    {"door", Thing::Door},
    {"mushroom", Thing::Mushroom},
    {"spikeball", Thing::Saw},
    {"spike", Thing::Spikes},
    {"kapkan", Thing::Spikes},
    {"explosion", Thing::Effect},
    {"smoke", Thing::Effect},
    {"dust", Thing::Effect},
    {"APPEAR", Thing::Effect},
    {"appear", Thing::Effect},
    {"bolt", Thing::Effect},
    {"flame", Thing::Effect},
    {"lighting", Thing::Effect},
    {"fx", Thing::Effect},
    {"laser", Thing::Effect},
    {"bubble", Thing::Bubble},
    {"portal", Thing::Portal},
    {"teleport", Thing::Portal},
    {"circular", Thing::Saw},
    {"shesterenka", Thing::Saw},
    {"wheel", Thing::Saw},
    {"chainsaw", Thing::Saw},
    {"fan", Thing::Saw},
    {"val_", Thing::Saw},
    {"rounder", Thing::Saw},
    {"grass", Thing::Plant},
    {"tree", Thing::Plant},
    {"elka", Thing::Plant},
    {"palm", Thing::Plant},
    {"monstr", Thing::Creature},
    {"monster", Thing::Creature},
    {"bird", Thing::Creature},
    {"alien", Thing::Creature},
    {"plumber", Thing::Creature},
    {"ladybird", Thing::Creature},
    {"boo", Thing::Creature},
    {"banner", Thing::Sign},
    {"baner", Thing::Sign},
    {"graffiti", Thing::Sign},
    {"znak", Thing::Sign},
    {"logo", Thing::Sign},
    {"flags", Thing::Sign},
    {"memorial", Thing::Sign},
    {"decor", Thing::Sign},
};

Thing ThingOf(const std::string& name) {
  for (const Word& w : kWords)
    if (Has(name, w.word)) return w.thing;
  return Thing::Block;
}

} // namespace

// What a world object is drawn as: the picture its type's behaviour names, where the name's words do
// not say it first (a shot's smoke, an explosion are frames of their own), then what the words name.
Shape ShapeOf(const std::string& name, const ObjectRole& role) {
  const Thing thing = ThingOf(name);
  const bool roleFirst = thing != Thing::Door && thing != Thing::Mushroom && thing != Thing::Liquid &&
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
    if ((role.lethalBox || role.lethalCircle) && thing == Thing::Block)
      return role.lethalCircle ? Shape::SpikedBall : Shape::Spikes;
  }
  // The parts that go with a machine: what a gun stands on, a balloon's glint, a block's gone frame.
  if (Has(name, "_pod") || Has(name, "podstavka")) return Shape::Pedestal;
  if (Has(name, "blik")) return Shape::Glint;
  if (Has(name, "_empty")) return Shape::GhostBlock;
  switch (thing) {
  case Thing::Liquid:
    return Has(name, "lava") ? Shape::Lava : Shape::Liquid;
  case Thing::Door:
    return Shape::Door;
  case Thing::Mushroom:
    return Has(name, "fx") ? Shape::Glow : Shape::Mushroom;
  case Thing::Spikes:
    return Shape::Spikes;
  case Thing::Saw:
    // A blade only where it kills: harmless wheels and gears turn as cogs.
    return role.lethalBox || role.lethalCircle ? Shape::Saw : Shape::Gear;
  case Thing::Effect:
    return Shape::Effect;
  case Thing::Plant:
    return Shape::Plant;
  case Thing::Creature:
    return Shape::Creature;
  case Thing::Sign:
    return Shape::Sign;
  case Thing::Bubble:
    return Shape::Bubble;
  case Thing::Portal:
    return Shape::Portal;
  case Thing::Block:
    break;
  }
  return Shape::Block;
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
