// Level layouts for the sample pack, written with the game's level encoder.
//
// A world's kit is read from its sprite set's rows: every type the set draws, with what the
// per-type defaults make of it (size, solidity, behaviour). A level is a row of sections, each a
// small rule over the kit (level_sections.h); which sections and how hard follows from where the
// level stands: the tutorial's lessons one by one, a world's ideas brought in one a level and
// combined along its casual set, its hardcore set the same made harder, the bonus worlds' own.
#include "level_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "catalogue_data.h"
#include "catalogue_sizes.h"
#include "credits.h"
#include "files.h"
#include "game_globals.h"
#include "game_rect.h"
#include "level_layout.h"
#include "level_parts.h"
#include "level_sections.h"
#include "object_flags.h"
#include "tutorial_boards.h"

namespace levelgen {
namespace {

// --- the background ---

// The level backgrounds whose picture names carry a mark ("wt", "w2", "bonus3", ...); an empty mark
// gives the ones that carry none of the marks, the first world's.
std::vector<int> BackgroundsMarked(const std::string& mark) {
  std::vector<int> found;
  const catalogue::Set& rows = catalogue::BackgroundPictures();
  for (int r = 0; r < rows.runCount; ++r)
    for (int i = 0; i < catalogue::SlotCount(rows.runs[r]); ++i) {
      int index = 0, frame = 0;
      catalogue::SlotAt(rows.runs[r], i, &index, &frame);
      char name[catalogue::kMaxNameLength] = {};
      catalogue::ExpandName(rows.runs[r], i, name, sizeof name);
      const std::string n = name;
      bool marked = false;
      for (const char* m : {"wt", "w2", "w3", "bonus", "hidgame"})
        marked = marked || n.find(m) != std::string::npos;
      if (mark.empty() ? !marked : n.find(mark) != std::string::npos) found.push_back(index);
    }
  std::sort(found.begin(), found.end());
  return found;
}

struct Background {
  int index;
  int r = 255, g = 255, b = 255; // the tint the picture is drawn under
};

// Each world draws its own pictures: the tutorial's are marked "wt", the second and third worlds'
// "w2" and "w3", a bonus world's with the name group of its tiles, and the first world's with none
// (the menus' level too). A bonus group without pictures of its own takes the previous group's,
// under a violet tint. Through a set the level's place steps through its world's pictures; a
// hardcore set starts halfway along them. The world is the level's own, not its sprite set's: the
// help screen's level 19, the first world's last casual level, loads the tutorial's sprites (the
// world rule gives it them for the help screen) and still shows the first world's sky.
Background BackgroundOf(int level, int world, int place, bool hardcore) {
  const int set = SpriteSetOf(level);
  std::string mark;
  bool borrowed = false;
  if (world == 0) mark = "wt";
  if (world == 2) mark = "w2";
  if (world == 3) mark = "w3";
  std::vector<int> pictures;
  if (set == 8) {
    const std::vector<std::string> groups = BonusGroups(DrawnTypes(set));
    const int own = BonusGroupOf(level, (int)groups.size());
    for (int g = own; g >= 0 && pictures.empty(); --g)
      pictures = BackgroundsMarked(groups[g]);
    borrowed = !pictures.empty() && BackgroundsMarked(groups[own]).empty();
  }
  if (pictures.empty()) pictures = BackgroundsMarked(mark);
  const int count = (int)pictures.size();
  Background b{pictures[(place + (hardcore ? count / 2 : 0)) % count]};
  if (borrowed) b.r = 200, b.g = 170, b.b = 255;
  return b;
}

// --- the tutorial's lessons and the menus' plain runs ---

// A pit of width gap after the floor that ends at x, walled down both sides, with a floor depth
// pixels below the floor's top. The x where the floor goes on.
int Pit(Ctx& c, int gap, int depth) {
  const TypeInfo& k = c.k.block;
  int bottom = c.top + depth, wallTop = c.top + c.k.floor.height;
  Fill(c.b, k, c.x - k.width, wallTop, c.x, bottom);
  Fill(c.b, k, c.x + gap, wallTop, c.x + gap + k.width, bottom);
  Fill(c.b, k, c.x, bottom, c.x + gap, bottom + k.height);
  return c.x + gap;
}

// A ledge 'rise' px over the floor from its end, 'length' long, and the step down from it.
void Ledge(Ctx& c, int rise, int length) {
  const TypeInfo& k = c.k.block;
  Fill(c.b, k, c.x, c.top - rise, c.x + k.width, c.top);
  c.top -= rise;
  Run(c, length);
  Fill(c.b, k, c.x - k.width, c.top + c.k.floor.height, c.x, c.top + rise + c.k.floor.height);
  c.top += rise;
}

// The lessons: walled pits with a floor (a player who falls in climbs the far wall, one wall jump
// a tap), a ledge only a held jump reaches (a tap meets its face and clings), walls to cling to and
// climb, a platform drifting over a walled pit, one with the mushroom, a step, spikes to jump and spikes at
// the bottom of a pit too deep for a fall that lands on its far wall, a drop past a wall hanging over
// the floor below. Nothing here stops a player who leans right and taps; one who times his jumps, or
// lets go of a wall, is through quicker.
enum class Lesson { Pit, Wall, Ferry, Platform, Step, DeepSpikes, HighStep, Cling, Spikes, Drop };

// Each step of ease makes a lesson's pit narrower and its wall lower.
void Teach(Ctx& c, Lesson lesson, int ease) {
  const TypeInfo& k = c.k.block;
  const int from = c.x;
  switch (lesson) {
  case Lesson::Pit: {
    const int gap = 100 + 20 * c.rnd.Below(3);
    c.x = Pit(c, std::max(60, gap - 15 * ease), 120 + 20 * c.rnd.Below(3));
    Run(c, 200);
    break;
  }
  case Lesson::Cling: {
    // A walled pit whose far wall stands higher than a jump across reaches: the hero meets its face,
    // clings to it, and jumps off it onto its top.
    Run(c, 160);
    const int gap = 80, rise = std::max(40, 100 - 20 * ease);
    c.x = Pit(c, gap, 120);
    Ledge(c, rise, 200);
    Run(c, 160);
    break;
  }
  case Lesson::Wall: {
    // A wall climbed with a jump off its face: higher than a full jump, and no higher than a screen
    // shows below a hero on its top, whose far side he drops down.
    Run(c, 200);
    const int height = std::max(80, 120 - 20 * ease);
    Fill(c.b, k, c.x, c.top - height, c.x + k.width, c.top);
    Run(c, 200);
    break;
  }
  case Lesson::HighStep: {
    // A ledge two blocks up: a held jump's height; then down again by a step of its own.
    Run(c, 160);
    const int rise = std::max(40, 80 - 20 * ease);
    Ledge(c, rise, 240);
    Run(c, 160);
    break;
  }
  case Lesson::Spikes: {
    // A strip of spikes on the floor, jumped.
    Run(c, 160);
    if (c.k.spike >= 0) {
      const TypeInfo s = InfoOf(c.k.spike);
      for (int x = 0; x < 60; x += s.width)
        c.b.Add(s.type, (float)(c.x + x), (float)(c.top - s.height));
    }
    Run(c, 260);
    break;
  }
  case Lesson::Ferry: {
    const int width = Blocks(k, 120), gap = std::max(160, 220 + 20 * c.rnd.Below(3) - 20 * ease);
    c.x = Pit(c, gap, 140);
    const float travel = (float)(gap - width - 80), speed = 70;
    for (int px = 0; px < width; px += k.width)
      c.b.Legs(c.b.Add(k.type, (float)(from + 40 + px), (float)c.top), 0, 1, travel / speed, speed, 0.6f);
    c.wait += 2 * (travel / speed + 0.6f);
    Run(c, 200);
    break;
  }
  case Lesson::Platform: {
    Run(c, 600);
    const bool thin = k.height <= 40;
    const int platformTop = thin ? c.top - 30 - k.height : c.top - 60;
    int first = -1;
    for (int px = from + 200; px < from + 320; px += k.width) {
      const int i = c.b.Add(k.type, (float)px, (float)platformTop);
      if (first < 0) first = i;
    }
    const int type = c.k.Of(&gameRect::mushroom);
    if (c.mushrooms++ < 1 && type >= 0) c.b.Add(type, (float)(from + 230), (float)(platformTop - 64));
    break;
  }
  case Lesson::Step: {
    int step = c.rnd.Below(2) ? -40 : 40;
    if (c.top + step < 5000 || c.top + step > 5320) step = -step;
    c.top += step;
    Run(c, 200);
    break;
  }
  case Lesson::DeepSpikes: {
    // At the bottom of a narrow pit, below where a fall meets the far wall.
    const int gap = std::max(28, 44 - 4 * ease), depth = 2 * gap + 20 + 20;
    c.x = Pit(c, gap, depth);
    if (c.k.spike >= 0) {
      const TypeInfo s = InfoOf(c.k.spike);
      const int n = std::max(1, gap / s.width);
      for (int i = 0; i < n; ++i)
        c.b.Add(s.type, (float)(from + (gap - n * s.width) / 2 + i * s.width),
                (float)(c.top + depth - s.height));
    }
    Run(c, 200);
    break;
  }
  case Lesson::Drop: {
    // A drop to a floor below, and a wall hanging over that floor a little way out from the edge,
    // whose foot stands clear of it by more than the hero's height: a runner who leans on off the
    // edge meets its face, clings and slides down it slowly until he passes under its foot; one
    // who lets go falls at once and runs on beneath it. The wall rises far out of a jump's reach,
    // so that the way on is under it.
    Run(c, 200);
    const int depth = 160, out = 60, under = 80;
    const int lower = c.top + depth, wall = c.x + out, foot = lower - under;
    Fill(c.b, k, c.x - k.width, c.top + c.k.floor.height, c.x, lower);
    Fill(c.b, k, wall, foot - (600 + depth) / k.height * k.height, wall + k.width, foot);
    c.top = lower;
    Run(c, out + k.width + 240);
    break;
  }
  }
  c.marks.push_back({Kind::Spikes, from, c.x});
}

// The board that shows what a lesson asks, if one does.
std::optional<samplepack::Lesson> BoardLesson(Lesson lesson) {
  switch (lesson) {
  case Lesson::Pit:
    return samplepack::Lesson::Jump;
  case Lesson::HighStep:
    return samplepack::Lesson::HighJump;
  case Lesson::Spikes:
  case Lesson::DeepSpikes:
    return samplepack::Lesson::Hazards;
  case Lesson::Cling:
    return samplepack::Lesson::Cling;
  case Lesson::Wall:
    return samplepack::Lesson::WallJump;
  case Lesson::Drop:
    return samplepack::Lesson::LetGo;
  default:
    return std::nullopt;
  }
}

// The tutorial's levels each bring in one thing, in the order the worlds come to ask for them, then
// all of them together: running, jumping, a held jump's height, what kills, clinging to a wall and
// letting go of it, wall jumps, a moving platform, a pickup.
std::vector<Lesson> TutorialPlan(int lesson) {
  switch (lesson) {
  case 0:
    return {}; // running: the floor and the end's room
  case 1:
    return {Lesson::Pit, Lesson::Step, Lesson::Pit};
  case 2:
    return {Lesson::HighStep, Lesson::Pit, Lesson::HighStep};
  case 3:
    return {Lesson::Spikes, Lesson::DeepSpikes, Lesson::Spikes};
  case 4:
    return {Lesson::Cling, Lesson::Cling, Lesson::Drop};
  case 5:
    return {Lesson::Wall, Lesson::Wall};
  case 6:
    return {Lesson::Ferry, Lesson::Ferry};
  case 7:
    return {Lesson::Platform, Lesson::Step, Lesson::Platform};
  default:
    return {Lesson::Pit, Lesson::HighStep, Lesson::Wall, Lesson::DeepSpikes, Lesson::Ferry, Lesson::Platform};
  }
}

// --- the worlds' levels ---

// The shapes a main world's levels lean on besides its own behaviours, in the order its casual set
// brings them in: the first world's run over pits and steps and moving platforms, the second's
// through machinery that moves across the way, the third's up walls and across chasms.
const std::vector<Kind>& ShapesOf(int world) {
  static const std::vector<Kind> shapes[4] = {
      {Kind::Gap, Kind::Spikes, Kind::Ferry, Kind::Islands, Kind::Tunnel, Kind::Elevator, Kind::Steps},
      {Kind::Gate, Kind::Spikes, Kind::Tunnel, Kind::Gap, Kind::Islands, Kind::Ferry},
      {Kind::Climb, Kind::Gap, Kind::Tunnel, Kind::Elevator, Kind::Islands, Kind::Spikes},
      {Kind::Spikes, Kind::Gap, Kind::Tunnel, Kind::Islands, Kind::Ferry, Kind::Gate, Kind::Elevator,
       Kind::Climb},
  };
  return shapes[world >= 1 && world <= 3 ? world - 1 : 3];
}
// The behaviours' sections, in the order a world brings in those its kit holds.
const std::vector<Kind>& BehaviourKinds() {
  static const std::vector<Kind> kinds = {
      Kind::Balloons, Kind::Saucer, Kind::Crumble, Kind::Teleporter, Kind::Traps,
      Kind::Conveyor, Kind::Bubble, Kind::Cannon,  Kind::Squeeze,    Kind::Gun,
      Kind::Monster,  Kind::Ice,    Kind::Laser,   Kind::Chainsaw,   Kind::Blinking,
      Kind::Bricks,   Kind::Water,  Kind::Sand,    Kind::Tilt,       Kind::Swarm,
  };
  return kinds;
}
// Sections that only show or slow: they come in a level beside the others and are no challenge.
bool Restful(Kind k) {
  return k == Kind::Bricks || k == Kind::Water || k == Kind::Sand || k == Kind::Tilt || k == Kind::Swarm ||
         k == Kind::Saucer;
}

// A world's ideas in the order its levels bring them in: its shapes and its behaviours in turn.
std::vector<Kind> Ideas(int world, const Kit& kit) {
  std::vector<Kind> shapes, own, ideas;
  for (Kind k : ShapesOf(world))
    if (CanBuild(kit, k)) shapes.push_back(k);
  for (Kind k : BehaviourKinds())
    if (CanBuild(kit, k) && !Restful(k)) own.push_back(k);
  for (size_t i = 0; i < std::max(shapes.size(), own.size()); ++i) {
    if (i < shapes.size()) ideas.push_back(shapes[i]);
    if (i < own.size()) ideas.push_back(own[i]);
  }
  return ideas;
}

// Where a level is taken from: its world (0 the tutorial, 10 and up the bonus worlds), its place
// in its set (0 the first) and the set's size; a hardcore level is planned as its casual twin.
struct Plot {
  int world = -1, index = 0, count = 1;
  bool hardcore = false, between = false;
  int seed = 0; // the level whose plan it is (a hardcore level's casual twin)
  float along() const { return count > 1 ? (float)index / (float)(count - 1) : 0.5f; }
};
Plot PlotOf(int level) {
  Plot p;
  p.seed = level;
  const Place place = PlaceOf(level);
  if (place.set < 0) {
    // Between the sets: the next-level step passes them; planned as the middle of a set.
    const int set = SpriteSetOf(level);
    p.world = set == 1 ? 2 : set == 2 ? 3 : set == 8 ? 10 : set == 3 ? 0 : 1;
    p.index = 1, p.count = 3;
    p.between = true;
    return p;
  }
  p.world = place.set / 2;
  p.index = place.index;
  p.count = place.count;
  p.hardcore = p.world >= 1 && p.world <= 3 && place.set % 2 == 1;
  if (p.hardcore) p.seed = g_levelStartingIndexes[place.set - 1] + place.index;
  return p;
}

// A stretch a player who does not look cannot pass: a roof of spikes, a platform to wait for, a
// hazard to let by.
bool Stops(Kind k) { return k == Kind::Tunnel || k == Kind::Ferry || k == Kind::Elevator || k == Kind::Gate; }

struct Planned {
  Kind kind;
  float hard;
  bool own = false; // the level's new idea, or the stretch that stops a player who does not look
};

// A level's sections. A casual level brings in one new idea of its world (the next in turn) and
// combines it with those the levels before it brought in, more of them and harder along the set;
// past the half of a set each level has a stretch a player who does not look cannot pass (a roof
// of spikes, a platform to wait for, a hazard to let by). A hardcore level is its casual twin,
// every section harder, and two more.
std::vector<Planned> Plan(const Plot& p, const Kit& kit, Random& rnd) {
  const std::vector<Kind> ideas = Ideas(p.world, kit);
  std::vector<Planned> plan;
  if (ideas.empty()) return plan;
  const float d = p.world >= 10 ? 0.35f + 0.5f * p.along() : p.along();
  const int known = std::min((int)ideas.size(), p.index + 1);
  // The new idea is the next in turn; once the world's ideas come round again, the next the level
  // before lacks, so that every level brings something the one before it did not.
  Kind fresh = ideas[p.index % ideas.size()];
  if (p.index > 0 && !p.between) {
    Plot before = p;
    before.index--;
    before.seed--;
    Random again(before.seed);
    const std::vector<Planned> was = Plan(before, kit, again);
    for (size_t i = 0; i < ideas.size(); ++i) {
      fresh = ideas[(p.index + i) % ideas.size()];
      if (std::none_of(was.begin(), was.end(), [&](const Planned& s) { return s.kind == fresh; })) break;
    }
  }
  const int count = 3 + (int)std::lround(5 * d) + (p.world >= 10 ? 1 : 0);
  plan.push_back({fresh, 0.5f * d, true});
  while ((int)plan.size() < count)
    plan.push_back({ideas[rnd.Below(known)], std::min(1.0f, d * (0.7f + 0.1f * rnd.Below(5)))});
  // A fixed shuffle, the new idea kept among the first half.
  for (int i = (int)plan.size() - 1; i > 0; --i)
    std::swap(plan[i], plan[rnd.Below(i + 1)]);
  const bool stops = std::any_of(plan.begin(), plan.end(), [](const Planned& s) { return Stops(s.kind); });
  if (!stops && (d >= 0.5f || p.hardcore || p.world >= 10)) {
    // A roof of spikes, a platform to wait for or a hazard to let by, in turn from level to level of
    // a set; between the sets, where the next-level step passes, always the roof.
    std::vector<Kind> can;
    for (Kind k : {Kind::Tunnel, Kind::Ferry, Kind::Gate})
      if (CanBuild(kit, k)) can.push_back(k);
    if (!can.empty())
      plan.insert(plan.begin() + plan.size() / 2,
                  {can[p.between ? 0 : (p.seed + p.index) % can.size()], d, true});
  }
  // Now and then a section that only shows or slows, where the world has one.
  for (Kind k : BehaviourKinds())
    if (Restful(k) && CanBuild(kit, k) && rnd.Below(3) == 0)
      plan.insert(plan.begin() + rnd.Below((int)plan.size() + 1), {k, 0});
  if (p.hardcore) {
    // The hardcore twin opens with another section than its casual twin.
    for (size_t i = 1; i < plan.size(); ++i)
      if (plan[i].kind != plan[0].kind && !Restful(plan[i].kind)) {
        std::swap(plan[0], plan[i]);
        break;
      }
    for (Planned& s : plan)
      s.hard = std::min(1.3f, s.hard + 0.4f);
    for (int i = 0; i < 2; ++i)
      plan.push_back({ideas[rnd.Below(known)], 1.0f + 0.1f * rnd.Below(3)});
  }
  // Cliffs down out of sight, more of them along a set (one more in a hardcore level), each with a
  // gate to pass further on, in sight once the hero is down.
  const int drops = (int)std::lround(3 * d) + (p.hardcore ? 1 : 0);
  if (CanBuild(kit, Kind::Drop))
    for (int i = 0; i < drops; ++i)
      plan.insert(plan.begin() + (int)((i + 1) * plan.size() / (drops + 1)), {Kind::Drop, d});
  // A world whose gun fires homing rockets stands it over a roofed run in two levels of each set,
  // early on where the levels are short.
  if (HomingGun(kit) && !p.between && (p.index == 1 || p.index == 7))
    plan.insert(plan.begin() + plan.size() / 2, {Kind::Gun, 0});
  // A world with water or sand lays a pool too wide to jump, which the hero goes on in, slowed, in
  // the second and third levels of each set, short enough to take the seconds it costs without giving
  // up another section: wide however its route eases it, and kept however long the level runs. It
  // comes after the level's other sections, so that the time it takes moves nothing he meets.
  for (Kind k : {Kind::Water, Kind::Sand})
    if (CanBuild(kit, k) && !p.between && (p.index == 1 || p.index == 2)) {
      plan.push_back({k, 2, true});
      break;
    }
  // A monster that wakes chases the hero to the door: nothing after it may make him wait.
  std::stable_partition(plan.begin(), plan.end(), [](const Planned& s) { return s.kind != Kind::Monster; });
  return plan;
}
// The scenery: the world's pass-through things standing on the open floors, behind the hero and a
// little faded into the background, so that nobody takes them for something to stand on; a few of
// them chosen for each level, one every 60 to 180 px, kept clear of what the level's objects are
// (a hazard, a pickup, the door, anything that moves) so that nothing hides them.
void Dress(Ctx& c) {
  const std::vector<int>& all = c.k.dressing;
  if (all.empty()) return;
  std::vector<int> chosen;
  for (int i = 0; i < 4; ++i)
    chosen.push_back(all[c.rnd.Below((int)all.size())]);
  // Where the objects are and may go, 40 px around.
  std::vector<myRect> busy;
  for (const gameRectData& r : c.b.records) {
    const int type = r.Int(LW_TYPE);
    if (Plain(type) && !DefaultsOf(type).noCollision) continue; // tiles
    const float legX = std::fabs(r.Float(LW_MOVE_X_SPEED) * r.Float(LW_MOVE_X_TIME)) + 40;
    const float legY = std::fabs(r.Float(LW_MOVE_Y_SPEED) * r.Float(LW_MOVE_Y_TIME)) + 40;
    const float circle = r.Float(LW_CIRCLING_RADIUS);
    myRect m;
    m.left = std::min(r.Float(LW_X), r.Float(LW_X2)) - legX - circle;
    m.right = std::max(r.Float(LW_X), r.Float(LW_X2)) + legX + circle;
    m.top = std::min(r.Float(LW_Y), r.Float(LW_Y2)) - legY - circle;
    m.bottom = std::max(r.Float(LW_Y), r.Float(LW_Y2)) + legY + circle;
    busy.push_back(m);
  }
  for (const Ctx::Stretch& f : c.floors)
    for (int x = f.from + 20 + c.rnd.Below(60);; x += 60 + c.rnd.Below(121)) {
      const TypeInfo t = InfoOf(chosen[c.rnd.Below((int)chosen.size())]);
      if (x + t.width > f.to - 10 || c.b.records.size() >= kMostRecords) break;
      bool clear = true;
      for (const myRect& m : busy)
        clear =
            clear && (x + t.width < m.left || x > m.right || f.top < m.top || f.top - t.height > m.bottom);
      if (!clear) continue;
      AsScenery(c.b, c.b.Add(t.type, (float)x, (float)(f.top - t.height)));
      x += t.width;
    }
}

// The level's end, from the floor that ends at x: a room under a roof whose floor rises in steps
// of 40 px to a last stretch as high as the door, which stands against the end wall. The roof is
// higher than a double jump from the floor before it, so the hero comes in under it, and just over
// the door's top: on the last stretch he runs into the door however he jumps. The x of the door.
int EndRoom(Builder& b, const Kit& kit, int x, int top) {
  const TypeInfo& k = kit.block;
  const TypeInfo door = InfoOf(kit.Of(&gameRect::door));
  const int steps = 4;
  // Whole blocks: no tile overlaps the next step's.
  const int tread = Blocks(k, 160), last = Blocks(k, 200);
  const int left = x;
  int floor = top;
  x = Floor(b, kit.floor, x, floor, tread);
  for (int i = 0; i < steps; ++i) {
    floor -= 40;
    const int length = i + 1 == steps ? last : tread;
    Fill(b, k, x, floor, x + length, top + kit.floor.height);
    x += length;
  }
  // The door is set into the end wall, its middle where a hero against the wall has his: the door
  // takes a hero whose middle comes near its own. The roof stands at the door's top, so that a hero
  // who jumps at the end wall again and again clings to it within the door's reach.
  const int doorX = x - door.width / 2 - 7;
  b.Add(door.type, (float)doorX, (float)(floor - door.height));
  const int low = floor - door.height;
  Fill(b, k, left, low - k.height, x, low);
  Fill(b, k, x, low - k.height, x + k.width, top + kit.floor.height);
  // A cable hung under the roof over the room's first tread, its ends at the roof, behind the hero.
  if (!kit.cables.empty()) {
    const TypeInfo cable = InfoOf(kit.cables[(size_t)(left / 40) % kit.cables.size()]);
    const float y = (float)low + cable.height / 4.0f, from = (float)left + 20;
    const int i = b.Add(cable.type, from, y);
    b[i].SetFloat(LW_X2, from + (float)cable.width);
    b[i].SetFloat(LW_Y2, y);
    AsScenery(b, i);
  }
  return doorX;
}

// The start: the wall at the hero's back, and for a level with a secret a shelf on top of it
// holding the item, walled at its far end.
Secret Start(Builder& b, const Kit& kit, int start, int top, int secretIndex) {
  const TypeInfo& k = kit.block;
  Secret s;
  if (secretIndex < 0) {
    for (int y = top - k.height; y > top - 240 - k.height; y -= k.height)
      b.Add(k.type, (float)(start - k.width), (float)y);
    return s;
  }
  // An alcove over the wall: the shelf, a roof and its far wall; the hero who climbs the wall comes
  // in under the roof and runs on to its end, where the item is.
  const int shelfTop = top - 160, shelf = Blocks(k, 160), room = 50, far = start - 2 * k.width - shelf;
  Fill(b, k, start - k.width, shelfTop, start, top);
  Fill(b, k, far + k.width, shelfTop, start - k.width, shelfTop + k.height);
  Fill(b, k, far, shelfTop - room, far + k.width, shelfTop + k.height);
  // The roof reaches out over the wall, so that the climb ends under it, at the alcove's mouth.
  Fill(b, k, far, shelfTop - room - k.height, start + 2 * k.width, shelfTop - room);
  const TypeInfo item = InfoOf(kit.Of(&gameRect::secret));
  s.index = secretIndex;
  // Against the far wall, halfway up the alcove: a hero there reaches it standing or jumping.
  s.x = (float)(far + k.width + 7 - item.width / 2);
  s.y = (float)(shelfTop - room / 2 - item.height / 2);
  int i = b.Add(item.type, s.x, s.y);
  b[i].SetFloat(LW_CUSTOM1, (float)(6 * secretIndex)); // the item's index is a sixth of it
  return s;
}

// The mini-game's course (level 20): the line the hero runs on (it grows ahead of him in the
// mini-game), blocks to jump onto, spikes and water to jump over, and roofs of spikes under which
// any jump is a death. The mini-game's hero runs at 290 px/s and every touch jumps him 71 px high
// and 135 px on; a tap at a steady rhythm meets a roof within its next beat.
Level MiniGameCourse() {
  Builder b;
  const int start = 5000, top = 5200;
  const int line = 478, block40 = 472, block120 = 473, block160 = 474, block400 = 475, spike = 476,
            water = 477;
  b.Add(line, (float)start, (float)top); // under the start point
  // On the line at start + dx, sunk by sink pixels into it.
  auto on = [&](int type, int dx, int sink = 0) {
    b.Add(type, (float)(start + dx), (float)(top - InfoOf(type).height + sink));
  };
  // A roof of spikes from dx over 'length', under a block that holds them: the spikes' pictures end
  // a pixel over the running hero's head (he is 15 px tall), so that nothing on the way is in his
  // way, and their points are well within any jump's reach.
  auto roof = [&](int dx, int length) {
    const int y = top - 15 - 1 - InfoOf(spike).height;
    for (int x = 0; x < length; x += 40) {
      const int i = b.Add(spike, (float)(start + dx + x), (float)y);
      b[i].SetInt(LW_FLIP_Y, 1);
    }
    for (int x = 0; x < length; x += 160)
      b.Add(block160, (float)(start + dx + x), (float)(y - 40));
  };
  on(spike, 500);
  on(block40, 850);
  roof(1150, 320);
  on(water, 1650);
  // A step, then a higher one from it, taken with a second jump in the air.
  on(block160, 2000);
  on(block120, 2160, 40);
  on(spike, 2650);
  roof(2850, 240);
  // A long ledge with a spike halfway along it.
  on(block400, 3250);
  b.Add(spike, (float)(start + 3430), (float)(top - InfoOf(block400).height - InfoOf(spike).height));
  on(water, 3850);
  roof(4050, 280);
  on(block40, 4500);
  on(spike, 4800);

  Level level;
  level.records = b.records;
  memset(&level.header, 0, sizeof level.header);
  levelHeader& h = level.header;
  h.background = 50; // the mini-game's own background
  h.backgroundR = h.backgroundG = h.backgroundB = h.backgroundA = 255;
  h.startX = start + 60;
  h.startY = top - 23 - 2;
  h.characterA = h.characterR = h.characterG = h.characterB = 255;
  float run = 4800.0f / 290.0f;
  h.rankTime4 = run + 2;
  h.rankTime3 = run + 5;
  h.rankTime2 = run + 9;
  h.rankTime1 = run + 15;
  h.ipadZoom = 1.0f;
  return level;
}

// The level a label names ("2-3"), by the game's own labels; -1 when none does.
int LevelOfLabel(const std::string& label) {
  int keep = g_levelSelected, found = -1;
  for (int n = 0; n <= 250 && found < 0; ++n) {
    g_levelSelected = n;
    char id[16];
    CalculateWorldID(id, sizeof id);
    if (label == id) found = n;
  }
  g_levelSelected = keep;
  return found;
}

int SecretIndexOf(int level) {
  std::vector<int> levels = SecretLevels();
  auto it = std::find(levels.begin(), levels.end(), level);
  return it == levels.end() ? -1 : (int)(it - levels.begin());
}

} // namespace

const std::vector<Behaviour>& Behaviours() {
  static const std::vector<Behaviour> list = [] {
    std::vector<Behaviour> v;
    for (const ObjectFlag& f : kObjectFlags)
      if (f.behaviour) v.push_back({f.name, f.member});
    return v;
  }();
  return list;
}

std::vector<DrawnType> TypesDrawnBy(int set) {
  std::vector<DrawnType> types;
  const catalogue::Set* rows = catalogue::WorldSet(set);
  if (!rows) return types;
  for (int r = 0; r < rows->runCount; ++r) {
    const catalogue::Run& run = rows->runs[r];
    if (run.target != catalogue::Target::Rects && run.target != catalogue::Target::RectDummies) continue;
    for (int i = 0; i < catalogue::SlotCount(run); ++i) {
      int type = 0, frame = 0;
      catalogue::SlotAt(run, i, &type, &frame);
      char name[catalogue::kMaxNameLength] = {};
      catalogue::ExpandName(run, i, name, sizeof name);
      int width = 0, height = 0;
      catalogue::SizeOf(name, run, run.source == catalogue::Source::Atlas ? rows->atlas : nullptr, &width,
                        &height);
      types.push_back({type, frame, name, width / 2, height / 2});
    }
  }
  return types;
}

std::vector<int> LevelNumbers() {
  std::vector<int> numbers;
  for (int n = 0; n <= 250; ++n)
    numbers.push_back(n);
  return numbers;
}

std::vector<int> SecretLevels() {
  std::vector<int> levels;
  const char* places = CreditsSecretPlaces();
  std::string label;
  for (const char* p = places;; ++p) {
    if (*p == ',' || *p == 0) {
      int level = LevelOfLabel(label);
      if (level >= 0) levels.push_back(level);
      label.clear();
      if (!*p) break;
    } else if (*p != ' ') {
      label += *p;
    }
  }
  // The rest step evenly through levels 1-250, past the menus' and the mini-game's levels and the
  // credits' own places.
  const int cells = catalogue::SecretItemSprites().runCount, rest = cells - (int)levels.size();
  if (rest <= 0) return levels;
  const int step = 250 / rest;
  for (int n = step; (int)levels.size() < cells && n <= 250; n += step)
    if (n != 19 && n != 20 && std::find(levels.begin(), levels.end(), n) == levels.end()) levels.push_back(n);
  return levels;
}

Place PlaceOf(int level) {
  Place p;
  for (int i = 0; i < 40; ++i) {
    int first = g_levelStartingIndexes[i], amount = g_levelAmounts[i / 2];
    if (amount > 0 && first <= level && level <= first + amount) {
      p.set = i;
      p.index = level - first;
      p.count = amount + 1;
      return p;
    }
  }
  return p;
}

namespace {

// Each world's weather, a kind of its own (the tutorial's leaves, the first world's paper, the
// second's litter, the third's clay leaves, the bonus worlds' rain, stars and sparks), the way it
// drifts, and the tint its puffs are drawn under.
struct Weather {
  int kind, vx, vy;
  int r, g, b;
};
Weather WeatherOf(int world) {
  switch (world) {
  case 0:
    return {0, -20, 0, 200, 255, 200};
  case 1:
    return {2, 30, -20, 255, 240, 200};
  case 2:
    return {1, -60, 20, 220, 220, 255};
  case 3:
    return {9, 10, -10, 255, 210, 170};
  default:
    return {3 + (world - 10) % 6, -30 + 10 * ((world - 10) % 6), 40, 230, 200 + 5 * ((world - 10) % 6), 255};
  }
}

} // namespace

std::optional<samplepack::Lesson> BoardLessonOf(int sectionKind) {
  return sectionKind < 0 ? BoardLesson((Lesson)(-1 - sectionKind)) : std::nullopt;
}

namespace {

// The level built from its plan without the plan's sections 'givenUp' marks; '*runTime' the seconds a
// run at full speed takes from the start to the door, with the waits the level asks for, and
// '*planned' (where given) the whole plan.
Level Compose(int number, const std::vector<int>& slack, const std::vector<bool>& givenUp, float* runTime,
              std::vector<Planned>* planned = nullptr) {
  *runTime = 0;
  if (number == 20) return MiniGameCourse();
  const Kit kit = KitOf(number);
  const Plot plot = PlotOf(number);
  Random rnd(plot.seed);
  Builder b;
  const int start = 5000;
  Ctx c{b, kit, rnd, start, 5200, 0, 0, SpriteSetOf(number), {}, {}};
  c.number = number;

  Level level;
  level.secret = Start(b, kit, start, c.top, SecretIndexOf(number));
  // The menus' levels are plain runs over pits, steps and platforms, long enough for their demos;
  // the help screen's level 19 is also the last of the first world's casual set: past its plain run
  // the set's hardest stretch waits before the door.
  const bool demo = number == 0 || number == 19;
  const bool firstLesson = number == FirstCasual(0);
  c.x = Floor(b, kit.floor, start - kit.block.width, c.top, demo ? 1000 : firstLesson ? 300 : 500);
  c.floors.push_back({start, c.x, c.top});
  if (demo) {
    const Lesson basic[] = {Lesson::Pit, Lesson::Step, Lesson::DeepSpikes, Lesson::Platform};
    for (int i = 0; i < 5 + number % 4; ++i) {
      Teach(c, basic[rnd.Below(4)], 0);
      c.mushrooms = std::min(c.mushrooms, 2);
    }
    level.demoEnd = c.x;
  }
  if (plot.world == 0) {
    const std::vector<Lesson> lessons = TutorialPlan(number - FirstCasual(0));
    // A board before the first section of each lesson (running: on the first level's run).
    std::set<samplepack::Lesson> shown;
    auto board = [&](samplepack::Lesson lesson, int x) {
      const samplepack::TutorialBoard* t = samplepack::BoardFor(lesson);
      if (t && t->set == c.spriteSet && shown.insert(lesson).second) StandBoard(b, t->type, x, c.top);
    };
    if (firstLesson) board(samplepack::Lesson::Run, start + 170);
    for (size_t i = 0; i < lessons.size(); ++i) {
      if (const std::optional<samplepack::Lesson> lesson = BoardLesson(lessons[i])) board(*lesson, c.x - 110);
      Teach(c, lessons[i], i < slack.size() ? slack[i] : 0);
      // A lesson is a section of its own kind: none of the worlds' kinds.
      level.sections.push_back({-1 - (int)lessons[i], c.marks.back().from, c.marks.back().to});
    }
  } else if (number != 0) {
    std::vector<Planned> plan;
    const std::vector<Planned> whole = Plan(plot, kit, rnd);
    if (planned) *planned = whole;
    for (size_t i = 0; i < whole.size(); ++i)
      if (i >= givenUp.size() || !givenUp[i]) plan.push_back(whole[i]);
    for (size_t i = 0; i < plan.size(); ++i) {
      if (b.records.size() > 540) break;
      // Each step of slack a quarter less hard; past the last step the section gives way to plain
      // floor (a section no person passes, however eased, leaves the level and not the level the pack).
      const int ease = i < slack.size() ? slack[i] : 0;
      if (ease > kMostEase) {
        const int from = c.x;
        Run(c, 240);
        c.marks.push_back({plan[i].kind, from, c.x});
      } else {
        Build(c, plan[i].kind, std::max(-0.5f, plan[i].hard - 0.25f * (float)ease));
      }
      level.sections.push_back({(int)plan[i].kind, c.marks.back().from, c.marks.back().to});
      Run(c, 80);
    }
  }
  // A flat run to the end's room.
  if (!firstLesson) Run(c, 400);
  const int doorX = EndRoom(b, kit, c.x, c.top);
  Dress(c);
  // A level whose world's sprites are another world's (the help screen's level 19, the first world's
  // last casual level, loads the tutorial's): its tiles and scenery are drawn under the first world's
  // warm tint, so that the tutorial's green does not stand for its own world.
  if (number == 19)
    for (gameRectData& r : b.records)
      if (Plain(r.Int(LW_TYPE)))
        for (int w : {LW_COLOR_G, LW_COLOR_B})
          r.SetInt(w, r.Int(w) * (w == LW_COLOR_G ? 170 : 90) / 255);

  level.records = b.records;
  memset(&level.header, 0, sizeof level.header);
  levelHeader& h = level.header;
  const Place place = PlaceOf(number);
  const Background back = BackgroundOf(number, number == 0 ? 1 : plot.world,
                                       place.set >= 0 ? place.index : number, place.set % 2 == 1);
  h.background = back.index;
  h.backgroundR = back.r;
  h.backgroundG = back.g;
  h.backgroundB = back.b;
  h.backgroundA = 255;
  h.startX = start + 60;
  h.startY = 5200 - 23 - 2;
  h.characterA = h.characterR = h.characterG = h.characterB = 255;
  // Weather in every third level of a world, from the second on, its amount stepping through 1-20
  // along the set; its puffs drawn under the world's tint.
  if (number != 0 && plot.world >= 0 && plot.index % 3 == 1) {
    const Weather w = WeatherOf(plot.world);
    h.weatherKind = w.kind;
    h.weatherAmount = 1 + (plot.index * 7 + (plot.hardcore ? 5 : 0)) % 20;
    h.weatherVelX = w.vx;
    h.weatherVelY = w.vy;
    h.particlesA = 255;
    h.particlesR = w.r;
    h.particlesG = w.g;
    h.particlesB = w.b;
  }
  // The top rank asks for a run at the hero's full speed with no time lost but the waits the level
  // asks for (the start's half second, the end room's steps and the door's second counted); the
  // others for less.
  const float run = (float)(doorX - start) / 350.0f + 2.4f + c.wait;
  *runTime = run;
  const float slackTime = plot.hardcore || plot.world >= 10 ? 0.6f : 1.0f;
  h.rankTime4 = std::min(50.0f, run + 0.3f);
  h.rankTime3 = std::min(55.0f, run + 3.0f * slackTime + 1);
  h.rankTime2 = std::min(58.0f, run + 6.0f * slackTime + 2);
  h.rankTime1 = std::min(59.9f, run + 10.0f * slackTime + 4);
  if (number == 0) {
    // The menu's level is not raced: a steady 250 px/s.
    const float steady = (float)(doorX - start) / 250.0f;
    h.rankTime4 = steady + 2;
    h.rankTime3 = steady + 5;
    h.rankTime2 = steady + 9;
    h.rankTime1 = steady + 15;
  }
  h.ipadZoom = 1.0f;
  return level;
}

} // namespace

// A death sends the hero back to the start, so a level is kept short enough to try again: a run at
// full speed takes at most 29 s in a casual set and 43.5 s in a hardcore set or a bonus world, so
// that a route, with its waits, stays within 30 and 45 s. A level whose plan runs longer gives up
// sections in turn, the last first, each time built anew: a kind it holds twice; then its cliffs;
// then the ideas earlier levels brought in; then the sections that only show or slow; then stretches
// that stop a player who does not look, while another stays. Never its own new idea or a monster.
// Which it gives up is chosen on the level as planned, uneased, so that every easing of a route's
// search eases the same sections.
Level MakeLevel(int number, const std::vector<int>& slack) {
  const Plot plot = PlotOf(number);
  std::vector<bool> givenUp;
  if (number != 0 && number != 20 && plot.world >= 1) {
    const float most = plot.hardcore || plot.world >= 10 ? 43.5f : 29.0f;
    std::vector<Planned> plan;
    float run = 0;
    Compose(number, {}, givenUp, &run, &plan);
    givenUp.assign(plan.size(), false);
    // Whether another section still planned is of kind 'k' (or, for a stop, of any stopping kind).
    const auto another = [&](size_t i, bool anyStop) {
      for (size_t j = 0; j < plan.size(); ++j)
        if (j != i && !givenUp[j] && (anyStop ? Stops(plan[j].kind) : plan[j].kind == plan[i].kind))
          return true;
      return false;
    };
    const std::function<bool(size_t)> turns[] = {
        [&](size_t i) { return another(i, false); },
        [&](size_t i) { return plan[i].kind == Kind::Drop; },
        [&](size_t i) { return !Restful(plan[i].kind) && !Stops(plan[i].kind); },
        [&](size_t i) { return Restful(plan[i].kind); },
        [&](size_t i) { return Stops(plan[i].kind) && another(i, true); },
    };
    const auto next = [&]() -> int {
      for (const auto& turn : turns)
        for (size_t i = plan.size(); i-- > 0;)
          if (!givenUp[i] && !plan[i].own && plan[i].kind != Kind::Monster && turn(i)) return (int)i;
      return -1;
    };
    for (int i = next(); run > most && i >= 0; i = next()) {
      givenUp[i] = true;
      Compose(number, {}, givenUp, &run);
    }
  }
  float run = 0;
  return Compose(number, slack, givenUp, &run);
}

std::string WriteLevels(const std::string& dir, const std::function<std::vector<int>(int)>& slack) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir + ": " + ec.message();
  for (int n : LevelNumbers()) {
    Level level = MakeLevel(n, slack ? slack(n) : std::vector<int>());
    if (level.records.size() > LEVEL_MAX_RECORDS)
      return "level " + std::to_string(n) + " holds too many objects";
    std::vector<unsigned char> bytes = EncodeLevelFile(level.records, level.header);
    std::string path = dir + "/level" + std::to_string(n) + ".txt";
    if (!WriteFileAtomically(path.c_str(), bytes.data(), bytes.size())) return "cannot write " + path;
  }
  return "";
}

} // namespace levelgen
