// Level layouts for the sample pack, written with the game's level encoder.
//
// A world's kit is read from its sprite set's rows: every type the set draws, with what the
// per-type defaults make of it (size, solidity, behaviour). A level is a row of sections, each a
// small rule over the kit: pits, steps, hazards at pit bottoms or out of the tapper's reach,
// moving platforms, and one section for each behaviour the kit holds, placed so that the steady
// tapper passes it while a player who stops or jumps his fullest may not.
#include "level_gen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "catalogue_data.h"
#include "catalogue_sizes.h"
#include "credits.h"
#include "files.h"
#include "game_globals.h"
#include "game_rect.h"
#include "level_layout.h"

namespace levelgen {
namespace {

// The world sets' first casual levels (the front end's table).
int FirstCasual(int w) { return g_levelStartingIndexes[2 * w]; }
int SpriteSetOf(int level) {
  const int first[5] = {FirstCasual(0), FirstCasual(1), FirstCasual(2), FirstCasual(3), FirstCasual(4)};
  return catalogue::SpriteSetForLevel(level, first);
}

// A level's objects at most, with room left in the object table for the shots its guns fire.
const size_t kMostRecords = 620;

// Small deterministic numbers: the same level number always gives the same level.
struct Random {
  unsigned state;
  explicit Random(int seed) : state(2166136261u ^ ((unsigned)seed * 16777619u)) {}
  int Below(int n) {
    state = state * 1103515245u + 12345u;
    return (int)((state >> 16) % (unsigned)n);
  }
  int Between(int low, int high) { return low + Below(high - low + 1); }
};

// --- the per-type defaults and the kit of a world ---

// A type as a fresh object of it stands: the per-type defaults.
struct TypeInfo {
  int type = -1;
  int width = 0, height = 0;
  int noCollision = 0;
  float fps = 10;
  int layer = 10;
  int draw2Point = 0, autoRotation = 0;
  explicit operator bool() const { return type >= 0; }
};

const gameRect& DefaultsOf(int type) {
  static std::map<int, gameRect> cache;
  auto it = cache.find(type);
  if (it != cache.end()) return it->second;
  // A scratch object: the uid counter is the game's, and a tool's query leaves it as it was.
  int uid = UIDCounter;
  gameRect& o = cache[type];
  o.Init(1, 0, 0, type, true);
  UIDCounter = uid;
  return o;
}

TypeInfo InfoOf(int type) {
  const gameRect& o = DefaultsOf(type);
  TypeInfo t;
  t.type = type;
  t.width = (int)o.width;
  t.height = (int)o.height;
  t.noCollision = o.noCollision;
  t.fps = o.fps;
  t.layer = o.layer;
  t.draw2Point = o.draw2Point;
  t.autoRotation = o.autoRotation;
  return t;
}

bool Lethal(const gameRect& o) { return o.lethalBox || o.lethalCircle; }
bool AnyBehaviour(const gameRect& o) {
  for (const Behaviour& b : Behaviours())
    if (o.*b.flag) return true;
  return false;
}
// A tile or a decoration: no behaviour, not drawn between two points, not the blinking block.
bool Plain(int type) {
  const gameRect& o = DefaultsOf(type);
  return !AnyBehaviour(o) && !o.draw2Point && type != kBlinkingType && !o.rotatingPart;
}
// How far below its top-left corner a hazard kills or touches: its box, or its reach about its
// centre for a lethal circle (the hero's own width counts in its reach).
int DeadlyDepth(int type) {
  const gameRect& o = DefaultsOf(type);
  float depth = o.height;
  if (o.lethalCircle) depth = std::max(depth, o.height / 2 + std::sqrt((float)o.radius + 13 * 13));
  return (int)std::ceil(depth);
}
float Reach(int type) {
  const gameRect& o = DefaultsOf(type);
  return std::sqrt((float)o.radius + 13 * 13);
}

int BehaviourIndex(u8 gameRect::*flag) {
  const std::vector<Behaviour>& all = Behaviours();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].flag == flag) return (int)i;
  return -1;
}

// What a world's levels are built of.
struct Kit {
  TypeInfo floor, block;        // plain solid tiles
  std::vector<int> pitHazards;  // hazards that fit the bottom of a narrow pit
  std::vector<int> highHazards; // hazards that hang or move above a run
  std::vector<int> dressing;    // pass-through decorations standing on the ground
  std::map<int, int> byFlag;    // the world's first type of each behaviour, by its place in Behaviours()
  bool blinking = false;        // the blinking block is among its tiles
  int Of(u8 gameRect::*flag) const {
    auto it = byFlag.find(BehaviourIndex(flag));
    return it == byFlag.end() ? -1 : it->second;
  }
};

// The types a world set draws (any frame), its name prefix groups, with the common types.
struct Drawn {
  std::vector<int> types;
  std::map<int, std::string> group; // the name's prefix before its first '_'
  std::set<int> whole;              // the types whose first frame is drawn: their plain sprite shows
};
Drawn DrawnTypes(int set) {
  Drawn d;
  std::set<int> seen;
  for (int s : {set, catalogue::kCommonSet})
    for (const DrawnType& t : TypesDrawnBy(s)) {
      if (t.frame == 0) d.whole.insert(t.type);
      if (!seen.insert(t.type).second) continue;
      d.types.push_back(t.type);
      std::string n = s == catalogue::kCommonSet ? "" : t.name;
      d.group[t.type] = n.substr(0, n.find('_'));
    }
  std::sort(d.types.begin(), d.types.end());
  return d;
}

// Whether a type's first picture is drawn over its whole box: a tile whose picture is smaller than
// it stands on nothing a player sees at its edges.
bool Covered(int type) {
  static std::map<int, std::pair<int, int>> pictures;
  if (pictures.empty())
    for (int set = 0; set < catalogue::kWorldSetCount; ++set)
      for (const DrawnType& t : TypesDrawnBy(set))
        if (t.frame == 0) pictures[t.type] = {t.width, t.height};
  auto it = pictures.find(type);
  const gameRect& o = DefaultsOf(type);
  return it != pictures.end() && it->second.first == (int)o.width && it->second.second == (int)o.height;
}

// The plain solid type nearest the size asked for (the lowest type of a tie).
TypeInfo NearestSolid(const std::vector<int>& types, int width, int height, int maxHeight, int besides = -1) {
  TypeInfo best;
  int bestScore = 1 << 30;
  for (int t : types) {
    TypeInfo i = InfoOf(t);
    if (!Plain(t) || i.noCollision || !Covered(t) || i.height > maxHeight || i.width < 20 || i.height < 20 ||
        t == besides)
      continue;
    int score = std::abs(i.width - width) + std::abs(i.height - height);
    if (score < bestScore) best = i, bestScore = score;
  }
  return best;
}

Kit MakeKit(const std::vector<int>& tiles, const std::vector<int>& objects, const std::set<int>& whole) {
  Kit k;
  // The floor: the widest plain solid tile no taller than 40 (else than 100); walls and platforms
  // of the tile nearest 40 x 40, another than the floor's where the world has one.
  k.floor = NearestSolid(tiles, 400, 40, 40);
  if (!k.floor) k.floor = NearestSolid(tiles, 400, 40, 100);
  k.block = NearestSolid(tiles, 40, 40, 100, k.floor.type);
  if (!k.block) k.block = k.floor;
  k.blinking = std::find(tiles.begin(), tiles.end(), kBlinkingType) != tiles.end();
  // The scenery: things the hero passes in front of, from about his size up to a tree's, that
  // show as they are (their first frame drawn, or a spinning part drawn over it); not the squares
  // of 40 px and more that back a wall, which would read as blocks to stand on.
  for (int t : tiles) {
    const gameRect& o = DefaultsOf(t);
    const bool shows = whole.count(t) || o.rotatingPart;
    const bool backing = o.width >= 40 && std::abs(o.width - o.height) < 10 && !o.rotatingPart;
    if (!AnyBehaviour(o) && !o.draw2Point && t != kBlinkingType && o.noCollision && shows && !backing &&
        o.width >= 16 && o.width <= 120 && o.height >= 16 && o.height <= 160)
      k.dressing.push_back(t);
  }
  for (int t : objects) {
    const gameRect& o = DefaultsOf(t);
    if (o.draw2Point) continue;
    if (Lethal(o) && o.width <= kMaxSpikedGap && (o.lethalBox ? o.height <= 20 : Reach(t) <= 26))
      k.pitHazards.push_back(t);
    if (Lethal(o) && o.width <= 100 && o.height <= 100) k.highHazards.push_back(t);
    const std::vector<Behaviour>& all = Behaviours();
    for (int b = 0; b < (int)all.size(); ++b)
      if (o.*all[b].flag && !k.byFlag.count(b)) k.byFlag[b] = t;
  }
  return k;
}

// The name groups of the bonus worlds' types ("bonus1", "bonus2", ...), in order, and the group of
// a bonus level: the bonus worlds take them one after another, ten levels each.
std::vector<std::string> BonusGroups(const Drawn& d) {
  std::vector<std::string> groups;
  for (int t : d.types)
    if (!d.group.at(t).empty() && std::find(groups.begin(), groups.end(), d.group.at(t)) == groups.end())
      groups.push_back(d.group.at(t));
  std::sort(groups.begin(), groups.end());
  return groups;
}
int BonusGroupOf(int level, int groups) {
  int first = g_levelStartingIndexes[20], span = g_levelAmounts[10] + 1;
  return ((std::max(level, first) - first) / span) % groups;
}

// The kit of a level: its world set's types; a bonus world takes the tiles of its own name group
// ("bonus1_" ...) and the objects of its group and the next ones until it holds three behaviours.
Kit KitOf(int level) {
  int set = SpriteSetOf(level);
  Drawn d = DrawnTypes(set);
  if (set != 8) return MakeKit(d.types, d.types, d.whole);
  std::vector<std::string> groups = BonusGroups(d);
  int g = BonusGroupOf(level, (int)groups.size());
  auto members = [&](const std::string& name) {
    std::vector<int> v;
    for (int t : d.types)
      if (d.group[t] == name || d.group[t].empty()) v.push_back(t);
    return v;
  };
  std::vector<int> tiles = members(groups[g]), objects = tiles;
  for (int i = 1; i < (int)groups.size(); ++i) {
    Kit k = MakeKit(tiles, objects, d.whole);
    std::set<int> kinds;
    for (auto& f : k.byFlag) {
      u8 gameRect::*flag = Behaviours()[f.first].flag;
      if (flag != &gameRect::mushroom && flag != &gameRect::door && flag != &gameRect::secret)
        kinds.insert(f.first);
    }
    if (kinds.size() >= 3) break;
    for (int t : members(groups[(g + i) % groups.size()]))
      if (!Plain(t)) objects.push_back(t);
  }
  return MakeKit(tiles, objects, d.whole);
}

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
// hardcore set starts halfway along them.
Background BackgroundOf(int level, int place, bool hardcore) {
  const int set = SpriteSetOf(level);
  std::string mark;
  bool borrowed = false;
  if (set == 3) mark = "wt";
  if (set == 1) mark = "w2";
  if (set == 2) mark = "w3";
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

// --- the records ---

class Builder {
public:
  int Add(int type, float x, float y) {
    TypeInfo t = InfoOf(type);
    gameRectData r = FreshLevelRecord(type, x, y);
    r.SetInt(LW_UID, ++uid);
    r.SetInt(LW_LAYER, t.layer);
    r.SetFloat(LW_X2, x + (float)t.width);
    r.SetFloat(LW_Y2, y + (float)t.height);
    r.SetInt(LW_NO_COLLISION, t.noCollision);
    r.SetFloat(LW_FPS, t.fps);
    r.SetInt(LW_DRAW_2POINT, t.draw2Point);
    r.SetInt(LW_AUTO_ROTATION, t.autoRotation);
    records.push_back(r);
    return (int)records.size() - 1;
  }
  gameRectData& operator[](int i) { return records[i]; }
  // A back-and-forth movement along x (axis 0) or y (axis 1): legs of 'time' seconds at 'speed',
  // each followed by a pause, the first one in 'first' direction (the first step of the run state
  // turns the stored orientation round, so the record holds the opposite one).
  void Legs(int i, int axis, int first, float time, float speed, float pause) {
    gameRectData& r = records[i];
    r.SetInt(axis ? LW_MOVE_Y_ORIENTATION : LW_MOVE_X_ORIENTATION, -first);
    r.SetFloat(axis ? LW_MOVE_Y_TIME : LW_MOVE_X_TIME, time);
    r.SetFloat(axis ? LW_MOVE_Y_SPEED : LW_MOVE_X_SPEED, speed);
    r.SetFloat(axis ? LW_MOVE_Y_PAUSE : LW_MOVE_X_PAUSE, pause);
  }
  // Circling about its place (its top-left corner goes round (x, y)), or swinging as a pendulum.
  void Circle(int i, float speed, float radius, float phase, float pendulumAmplitude = 0) {
    gameRectData& r = records[i];
    r.SetFloat(LW_CIRCLING_SPEED, speed);
    r.SetFloat(LW_CIRCLING_RADIUS, radius);
    r.SetFloat(LW_CIRCLING_PHASE, phase);
    if (pendulumAmplitude > 0) {
      r.SetInt(LW_PENDULUM, 1);
      r.SetFloat(LW_PENDULUM_AMPLITUDE, pendulumAmplitude);
    }
  }
  std::vector<gameRectData> records;

private:
  int uid = 0;
};

// A run of tiles with its top at top, from x over at least length pixels; the x after it.
int Floor(Builder& b, const TypeInfo& floor, int x, int top, int length) {
  int end = x + length;
  for (; x < end; x += floor.width)
    b.Add(floor.type, (float)x, (float)top);
  return x;
}

// Blocks filling the rectangle from (left, top) to at least (right, bottom).
void Fill(Builder& b, const TypeInfo& t, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; y += t.height)
    for (int x = left; x < right; x += t.width)
      b.Add(t.type, (float)x, (float)y);
}

// Whole blocks of a length.
int Blocks(const TypeInfo& t, int length) { return (length + t.width - 1) / t.width * t.width; }

// --- sections ---

enum class Kind {
  Pit,        // a walled pit with a floor
  HazardPit,  // a narrow pit with a hazard at its bottom
  Step,       // up or down 40 px
  Platform,   // a platform over the run, moving to and fro, a mushroom on the first
  Wall,       // a wall to climb, one wall jump a tap
  Ferry,      // a wide pit with a platform going across it
  HighHazard, // a hazard moving or circling above a flat run
  // One for each behaviour of the kit:
  Conveyor,
  Sand,
  Water,
  Balloons,
  Bubble,
  Saucer,
  Trap,
  Monster,
  Gun,
  Swarm,
  FallingBridge,
  BrickWall,
  Ice,
  Teleporter,
  Portals,
  Cannon,
  LaserPit,
  Chainsaw,
  Tilt,
  Blinking,
};

// What the sections after a lifted hero need: he may come down from far above.
bool Lifts(Kind k) {
  return k == Kind::Balloons || k == Kind::Bubble || k == Kind::Saucer || k == Kind::Cannon;
}

struct Ctx {
  Builder& b;
  const Kit& k;
  Random& rnd;
  float hard; // 0 (the first casual level) to 1 (the last hardcore one)
  int x, top;
  bool plain = false; // behind the menus: the plain runs the demos were recorded on
  int mushrooms = 0;
  int wide = 0; // pits wider than a jump: a quick player loses time in them
  // Where the floors began and how high they stood, and how high a lifted hero may have flown.
  std::vector<std::pair<int, int>> tops;
  // The open floors laid, from x to x, with their tops: where the scenery stands.
  struct Stretch {
    int from, to, top;
  };
  std::vector<Stretch> floors;
  // The highest floor (or flight) within span pixels back: what hangs over a run keeps clear of
  // a hero who comes from there.
  int HighestTop(int span) const {
    int t = top;
    for (const auto& p : tops)
      if (p.first > x - span) t = std::min(t, p.second);
    return t;
  }
};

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

void Run(Ctx& c, int length) {
  c.tops.push_back({c.x, c.top});
  const int from = c.x;
  c.x = Floor(c.b, c.k.floor, c.x, c.top, length);
  c.floors.push_back({from, c.x, c.top});
}

// Wider in harder levels.
void PlainPit(Ctx& c) {
  const int narrowest = 60 + (int)(30 * c.hard);
  int gap = narrowest + c.rnd.Below(kMaxGap - narrowest + 1);
  c.x = Pit(c, gap, 120 + 20 * c.rnd.Below(3));
  Run(c, 160);
}

// A narrow pit too deep for a fall that lands on the far wall, its hazard on the bottom: a row of
// low ones, or ones that reach about their middles, side by side.
void HazardPit(Ctx& c) {
  int gap = kMinSpikedGap + c.rnd.Below(kMaxSpikedGap - kMinSpikedGap + 1);
  int type = c.k.pitHazards[0];
  if (c.plain) {
    for (int t : c.k.pitHazards)
      if (DefaultsOf(t).lethalBox) {
        type = t;
        break;
      }
  } else {
    type = c.k.pitHazards[c.rnd.Below((int)c.k.pitHazards.size())];
  }
  TypeInfo h = InfoOf(type);
  // The hazard's deadly top stands where a row of 20 px spikes has its top.
  int deadlyTop = SpikedPitDepth(gap) - 20, depth = deadlyTop + DeadlyDepth(type);
  int from = c.x;
  c.x = Pit(c, gap, depth);
  if (DefaultsOf(type).lethalBox) {
    const int count = std::max(1, gap / h.width), left = from + (gap - count * h.width) / 2;
    for (int i = 0; i < count; ++i)
      c.b.Add(type, (float)(left + i * h.width), (float)(c.top + depth - h.height));
  } else {
    // Enough of them that their reach covers the bottom from wall to wall.
    float cover = 2 * (Reach(type) - 7);
    int count = std::max(1, (int)std::ceil((float)gap / cover));
    for (int i = 0; i < count; ++i) {
      int middle = from + gap * (2 * i + 1) / (2 * count);
      c.b.Add(type, (float)(middle - h.width / 2), (float)(c.top + depth - h.height));
    }
  }
  Run(c, 160);
}

void Step(Ctx& c) {
  int step = c.rnd.Below(2) ? -kMaxStepUp : kMaxStepUp;
  if (c.top + step < 5000 || c.top + step > 5320) step = -step;
  c.top += step;
  Run(c, 160);
}

// A platform over the run: a thin one floats with room to run under it and drifts to and fro; a
// tall block is a step to jump on and stands still. The first carries the level's mushroom.
void Platform(Ctx& c) {
  const TypeInfo& k = c.k.block;
  int from = c.x;
  Run(c, 600);
  bool thin = k.height <= 40, moving = thin && !c.plain;
  int platformTop = thin ? c.top - 30 - k.height : c.top - 60;
  int first = -1;
  for (int px = from + 200; px < from + 320; px += k.width) {
    int i = c.b.Add(k.type, (float)px, (float)platformTop);
    if (first < 0) first = i;
    if (moving) c.b.Legs(i, 0, 1, 1.5f, 40, 0.5f);
  }
  if (c.mushrooms++ < (c.plain ? 3 : 1)) {
    int m = c.b.Add(c.k.Of(&gameRect::mushroom), (float)(from + 230), (float)(platformTop - 64));
    // The mushroom rides with the platform it stands on.
    if (moving) c.b[m].SetInt(LW_BIND_UID, c.b[first].Int(LW_UID));
  }
}

// A wall across the run, as high as a pit is deep: the tapper climbs it as he climbs a pit's far
// wall, and comes down on the far side.
void ClimbWall(Ctx& c) {
  Run(c, 200);
  int height = 120 + 40 * c.rnd.Below(2);
  Fill(c.b, c.k.block, c.x, c.top - height, c.x + c.k.block.width, c.top);
  Run(c, 200);
}

// A pit too wide to jump, a platform going across it at the floor's height, clear of the walls.
void Ferry(Ctx& c) {
  const TypeInfo& k = c.k.block;
  int width = Blocks(k, 120), gap = 200 + 20 * c.rnd.Below(4), from = c.x;
  c.x = Pit(c, gap, 140);
  float travel = (float)(gap - width - 80), speed = 60.0f + 40.0f * c.hard;
  for (int px = 0; px < width; px += k.width) {
    int i = c.b.Add(k.type, (float)(from + 40 + px), (float)c.top);
    c.b.Legs(i, 0, 1, travel / speed, speed, 0.6f);
  }
  ++c.wide;
  Run(c, 160);
}

// A flat run with a hazard above it, where the tapper's highest jump stays below it and two jumps
// held to the full do not: moving to and fro, or circling, its deadly lowest point above the
// tapper's reach (less above it in harder levels).
void HighHazard(Ctx& c, int type) {
  int from = c.x;
  Run(c, 650);
  // The run's first 300 px: a tapper who jumped from a higher floor or a pit's wall comes down.
  int left = from + 300, right = c.x - 80;
  int clearance = 172 + (int)(28 * (1 - c.hard)); // the deadly point's height over the floor
  int y = c.HighestTop(1300) - clearance - DeadlyDepth(type);
  TypeInfo h = InfoOf(type);
  if (c.rnd.Below(2)) {
    float speed = 90 + 60 * c.hard, travel = (float)(right - left - h.width);
    int i = c.b.Add(type, (float)left, (float)y);
    c.b.Legs(i, 0, 1, travel / speed, speed, 0.3f);
  } else {
    float radius = 40;
    int i = c.b.Add(type, (float)((left + right - h.width) / 2), (float)(y - radius));
    c.b.Circle(i, 30 + 20 * c.hard, radius, 0);
  }
}

void Conveyor(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  Run(c, 100);
  // Faster forward in easy levels, backwards against the hero in hard ones.
  float speed = c.hard < 0.5f ? 200 : -150;
  for (int i = 0; i < 4; ++i, c.x += t.width) {
    int r = c.b.Add(type, (float)c.x, (float)c.top);
    c.b[r].SetFloat(LW_CUSTOM1, speed);
  }
  Run(c, 120);
}

// A walled pit filled with water from just below the floor's top to its bottom; sand, which holds
// the hero down, fills a shallow one he steps out of.
void Pool(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  bool sand = DefaultsOf(type).sand;
  int gap = Blocks(t, 160 + 40 * c.rnd.Below(2)), depth = sand ? kMaxStepUp : 120, from = c.x;
  c.x = Pit(c, gap, depth);
  for (int y = c.top; y < c.top + depth; y += t.height)
    for (int px = from; px < from + gap; px += t.width)
      c.b.Add(type, (float)px, (float)y);
  ++c.wide;
  Run(c, 200);
}

// Things floating over a wide pit at the height of a jump: balloons to bounce on.
void Balloons(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  int gap = 220, from = c.x;
  c.x = Pit(c, gap, 140);
  for (int i = 0; i < 3; ++i)
    c.b.Add(type, (float)(from + 30 + 70 * i), (float)(c.top - 50 - t.height - 10 * (i % 2)));
  ++c.wide;
  Run(c, 200);
}

// One thing over a flat run that catches the hero as he passes it: a bubble that rises with him,
// a saucer that lifts him. The next tap lets go.
void Catcher(Ctx& c, int type, float rise) {
  TypeInfo t = InfoOf(type);
  int from = c.x;
  Run(c, 700);
  int i = c.b.Add(type, (float)(from + 300), (float)(c.top - 35 - t.height / 2));
  if (rise > 0) c.b[i].SetFloat(LW_CUSTOM1, rise);
}

// Traps lying on a flat run: they close on a hero who stays on them.
void Traps(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  int from = c.x;
  Run(c, 800);
  for (int i = 0; i < 2; ++i)
    c.b.Add(type, (float)(from + 250 + 280 * i), (float)(c.top - t.height));
}

// A monster asleep at the bottom of a deep narrow pit, too far down to wake for a hero who runs
// over it or taps his way out of the pit's top: one who slides down wakes it, and it comes after
// him, slower than he runs.
void Monster(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  int gap = kMaxSpikedGap, depth = 330, from = c.x;
  c.x = Pit(c, gap, depth);
  int i = c.b.Add(type, (float)(from + (gap - t.width) / 2), (float)(c.top + depth - t.height));
  c.b[i].SetFloat(LW_CUSTOM1, 80 + 60 * c.hard);
  Run(c, 160);
}

// A gun high at the end of a flat run, shooting left over the tapper's head into a block hung at
// the run's start, where its shots burst.
void Gun(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  int from = c.x;
  Run(c, 750);
  // The shots' height: over the tapper's head by more than a shot's burst.
  int burst = (int)std::sqrt((float)DefaultsOf(type + 1).radius);
  int line = c.HighestTop(1300) - std::max(185 - (int)(10 * c.hard), kTapperReach + 23 + burst + 12);
  int g = c.b.Add(type, (float)(c.x - 150 - t.width), (float)(line - t.height / 2));
  c.b[g].SetFloat(LW_CUSTOM1, 100); // it keeps its aim
  c.b[g].SetFloat(LW_BLOCK_ANGLE, (float)M_PI);
  Fill(c.b, c.k.block, from + 250, line - c.k.block.height / 2 - 20, from + 250 + c.k.block.width, line + 20);
}

void Swarm(Ctx& c, int type) {
  int from = c.x;
  Run(c, 600);
  int i = c.b.Add(type, (float)(from + 250), (float)(c.top - 160));
  c.b[i].SetFloat(LW_CUSTOM1, 120);
}

// A wide pit bridged by blocks that sink under the hero, or by blocks that break at his touch.
void Bridge(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  int gap = Blocks(t, 200), from = c.x;
  c.x = Pit(c, gap, 140);
  for (int px = from; px < from + gap; px += t.width)
    c.b.Add(type, (float)px, (float)c.top);
  ++c.wide;
  Run(c, 160);
}

// A wall of bricks across the run: the hero breaks through where he touches it.
void BrickWall(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  Run(c, 200);
  for (int y = c.top - 3 * t.height; y < c.top; y += t.height)
    c.b.Add(type, (float)c.x, (float)y);
  Run(c, 200);
}

// A stretch of the floor laid in another tile (ice).
void Surface(Ctx& c, int type) {
  Run(c, 100);
  TypeInfo t = InfoOf(type);
  for (int i = 0; i < 4; ++i, c.x += t.width)
    c.b.Add(type, (float)c.x, (float)c.top);
  Run(c, 120);
}

// A portal acts within a few pixels of its centre: it stands sunk into the floor, its centre as
// high as a walking hero's, small or not.
float PortalY(const Ctx& c, int type) { return (float)(c.top - 12 - InfoOf(type).height / 2); }

// A teleporter before a wide pit and its partner after it, the next record, as the game pairs
// them. The partner hangs above the tapper's reach: the hero it sends on drops from it to the
// floor, and one who comes by on foot is not sent back.
void Teleporter(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  Run(c, 200);
  int gap = 240, from = c.x;
  int in = c.b.Add(type, (float)(from - 120), PortalY(c, type));
  int out = c.b.Add(type, (float)(from + gap + 160), (float)(c.HighestTop(1300) - 200 - t.height / 2));
  c.b[in].SetFloat(LW_CUSTOM1, 1);
  c.b[out].SetFloat(LW_CUSTOM1, -1);
  c.x = Pit(c, gap, 140);
  ++c.wide;
  Run(c, 200);
}

// A portal that shrinks the hero and, further on, one that makes him his size again.
void Portals(Ctx& c, int shrink, int grow) {
  int from = c.x;
  Run(c, 700);
  c.b.Add(shrink, (float)(from + 150), PortalY(c, shrink));
  c.b.Add(grow, (float)(from + 500), PortalY(c, grow));
}

// A cannon before a wide pit fires whoever it takes up and over it.
void Cannon(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  Run(c, 300);
  int i = c.b.Add(type, (float)(c.x - 120), (float)(c.top - t.height));
  c.b[i].SetFloat(LW_BLOCK_ANGLE, 0.8f); // up and to the right
  c.b[i].SetFloat(LW_CUSTOM2, 30);       // loading for 0.3 s
  c.b[i].SetFloat(LW_FPS, 18);           // its shot's speed (times 20)
  c.x = Pit(c, 260, 140);
  ++c.wide;
  Run(c, 240);
}

// A laser turret at the bottom of a deep narrow pit, aiming up: it wakes for a hero who slides
// down the pit's wall and burns him.
void LaserPit(Ctx& c, int type) {
  TypeInfo t = InfoOf(type);
  int gap = kMaxSpikedGap, range = 40, depth = SpikedPitDepth(gap) + 100, from = c.x;
  c.x = Pit(c, gap, depth);
  int i = c.b.Add(type, (float)(from + (gap - t.width) / 2), (float)(c.top + depth - t.height));
  c.b[i].SetFloat(LW_CUSTOM1, (float)range);
  c.b[i].SetFloat(LW_BLOCK_ANGLE, (float)-M_PI_2);
  Run(c, 160);
}

// A tilt zone on a run, which leaves the tilt steering on.
void Tilt(Ctx& c, int type) {
  int from = c.x;
  Run(c, 500);
  int i = c.b.Add(type, (float)(from + 250), (float)(c.top - InfoOf(type).height));
  c.b[i].SetFloat(LW_CUSTOM1, 1);
}

// Blocks that come and go, bridging a wide pit.
void Blinking(Ctx& c) {
  TypeInfo t = InfoOf(kBlinkingType);
  int gap = Blocks(t, 200), from = c.x;
  c.x = Pit(c, gap, 140);
  for (int px = from; px < from + gap; px += t.width) {
    int i = c.b.Add(kBlinkingType, (float)px, (float)c.top);
    c.b[i].SetFloat(LW_CUSTOM2, (float)(10 * ((px - from) / t.width % 3)));
  }
  ++c.wide;
  Run(c, 160);
}

void Build(Ctx& c, Kind kind) {
  const Kit& k = c.k;
  switch (kind) {
  case Kind::Pit:
    return PlainPit(c);
  case Kind::HazardPit:
    return k.pitHazards.empty() ? PlainPit(c) : HazardPit(c);
  case Kind::Step:
    return Step(c);
  case Kind::Platform:
    return Platform(c);
  case Kind::Wall:
    return ClimbWall(c);
  case Kind::Ferry:
    return Ferry(c);
  case Kind::HighHazard:
    return k.highHazards.empty() ? Ferry(c)
                                 : HighHazard(c, k.highHazards[c.rnd.Below((int)k.highHazards.size())]);
  case Kind::Conveyor:
    return Conveyor(c, k.Of(&gameRect::conveyor));
  case Kind::Sand:
    return Pool(c, k.Of(&gameRect::sand));
  case Kind::Water:
    return Pool(c, k.Of(&gameRect::water));
  case Kind::Balloons:
    return Balloons(c, k.Of(&gameRect::balloon));
  case Kind::Bubble:
    return Catcher(c, k.Of(&gameRect::bubble), 60);
  case Kind::Saucer:
    return Catcher(c, k.Of(&gameRect::ufo), 0);
  case Kind::Trap:
    return Traps(c, k.Of(&gameRect::trap));
  case Kind::Monster:
    return Monster(c, k.Of(&gameRect::monster));
  case Kind::Gun:
    return Gun(c, k.Of(&gameRect::guns));
  case Kind::Swarm:
    return Swarm(c, k.Of(&gameRect::swarm));
  case Kind::FallingBridge:
    return Bridge(c, k.Of(&gameRect::falling));
  case Kind::BrickWall:
    return BrickWall(c, k.Of(&gameRect::brick));
  case Kind::Ice:
    return Surface(c, k.Of(&gameRect::ice));
  case Kind::Teleporter:
    return Teleporter(c, k.Of(&gameRect::teleporter));
  case Kind::Portals:
    return Portals(c, k.Of(&gameRect::shrink), k.Of(&gameRect::grow));
  case Kind::Cannon:
    return Cannon(c, k.Of(&gameRect::cannon));
  case Kind::LaserPit:
    return LaserPit(c, k.Of(&gameRect::laser));
  case Kind::Chainsaw:
    return HighHazard(c, k.Of(&gameRect::chainsaw));
  case Kind::Tilt:
    return Tilt(c, k.Of(&gameRect::tilt));
  case Kind::Blinking:
    return Blinking(c);
  }
}

// The behaviour sections the kit holds, in a fixed order.
std::vector<Kind> Features(const Kit& k, bool blinking) {
  const struct {
    Kind kind;
    u8 gameRect::*flag;
  } table[] = {
      {Kind::Conveyor, &gameRect::conveyor},
      {Kind::Sand, &gameRect::sand},
      {Kind::Water, &gameRect::water},
      {Kind::Balloons, &gameRect::balloon},
      {Kind::Bubble, &gameRect::bubble},
      {Kind::Saucer, &gameRect::ufo},
      {Kind::Trap, &gameRect::trap},
      {Kind::Monster, &gameRect::monster},
      {Kind::Gun, &gameRect::guns},
      {Kind::Swarm, &gameRect::swarm},
      {Kind::FallingBridge, &gameRect::falling},
      {Kind::BrickWall, &gameRect::brick},
      {Kind::Ice, &gameRect::ice},
      {Kind::Teleporter, &gameRect::teleporter},
      {Kind::Portals, &gameRect::shrink},
      {Kind::Cannon, &gameRect::cannon},
      {Kind::LaserPit, &gameRect::laser},
      {Kind::Chainsaw, &gameRect::chainsaw},
      {Kind::Tilt, &gameRect::tilt},
  };
  std::vector<Kind> f;
  for (const auto& row : table)
    if (k.Of(row.flag) >= 0 && (row.kind != Kind::Portals || k.Of(&gameRect::grow) >= 0))
      f.push_back(row.kind);
  if (blinking) f.push_back(Kind::Blinking);
  // Guns need a straight shooter: a homing rocket turns back on the hero.
  int gun = k.Of(&gameRect::guns);
  if (gun >= 0 && DefaultsOf(gun + 1).turnRate > 0) f.erase(std::find(f.begin(), f.end(), Kind::Gun));
  return f;
}

// --- the levels ---

// 0 for the first casual level of a world, rising through the set; a hardcore set starts where the
// casual one ends, and the bonus worlds stand between.
float Hardness(int level) {
  Place p = PlaceOf(level);
  float along = p.count > 1 ? (float)p.index / (float)(p.count - 1) : 0.5f;
  if (p.set < 0) return level > 200 ? 0.8f : 0.5f;
  if (p.set / 2 >= 10) return 0.4f + 0.4f * along; // bonus worlds
  return p.set % 2 ? 0.5f + 0.5f * along : 0.5f * along;
}

// The tutorial's levels each bring one thing in, then all of them together.
std::vector<Kind> TutorialPlan(int lesson) {
  switch (lesson) {
  case 0:
    return {}; // running: the floor and the end's room
  case 1:
    return {Kind::Pit, Kind::Step, Kind::Pit}; // jumping
  case 2:
    return {Kind::Wall, Kind::Wall}; // wall jumps
  case 3:
    return {Kind::HazardPit, Kind::Pit, Kind::HazardPit}; // a hazard
  case 4:
    return {Kind::Ferry, Kind::Ferry}; // a moving platform
  case 5:
    return {Kind::Platform, Kind::Step, Kind::Platform}; // a pickup
  default:
    return {Kind::Pit, Kind::Wall, Kind::HazardPit, Kind::Ferry, Kind::Platform};
  }
}

// The casual level a hardcore one is the twin of (the same place in its world's casual set), or -1
// for a level that has none.
int CasualTwin(int level) {
  const Place p = PlaceOf(level);
  const int firstWorld = 1, lastWorld = 3;
  if (p.set < 2 * firstWorld || p.set > 2 * lastWorld + 1 || p.set % 2 == 0) return -1;
  return g_levelStartingIndexes[p.set - 1] + p.index;
}

// The sections of a level of the number given, as hard as given. Three of the world's behaviours,
// the next ones for each level, so that a world's levels go through all of them; a moving hazard or
// platform, a platform with the mushroom, and pits and steps between, more of the pits hazardous
// as the levels get harder. A harder level (a hardcore one, built on its casual twin's number and
// hardness, or a bonus level past the middle of its range) has a fourth behaviour and another hazard
// over a run besides; and in a hardcore one every pit is hazardous.
std::vector<Kind> Plan(int number, const Kit& k, Random& rnd, float hard, bool hardcore) {
  int tutorial = FirstCasual(0);
  if (SpriteSetOf(number) == 3 && number != 19) return TutorialPlan(number - tutorial);
  std::vector<Kind> plan;
  std::vector<Kind> features = Features(k, k.blinking);
  const int picks = 3;
  auto feature = [&](int i) { return features[(number * picks + i) % features.size()]; };
  for (int i = 0; i < picks && !features.empty(); ++i)
    if (std::find(plan.begin(), plan.end(), feature(i)) == plan.end()) plan.push_back(feature(i));
  plan.push_back(Kind::Platform);
  plan.push_back(rnd.Below(3) ? Kind::HighHazard : Kind::Ferry);
  int basics = 1 + (int)(2 * hard) + rnd.Below(2);
  for (int i = 0; i < basics; ++i) {
    int r = rnd.Below(100);
    plan.push_back(r < 20 + 40 * hard ? Kind::HazardPit
                   : r < 60           ? Kind::Pit
                   : r < 85           ? Kind::Step
                                      : Kind::Wall);
  }
  // A fixed shuffle.
  for (int i = (int)plan.size() - 1; i > 0; --i)
    std::swap(plan[i], plan[rnd.Below(i + 1)]);
  if (hardcore || hard > 0.5f) {
    if (!features.empty() && std::find(plan.begin(), plan.end(), feature(picks)) == plan.end())
      plan.insert(plan.begin() + plan.size() / 2, feature(picks));
    plan.insert(plan.begin() + plan.size() / 3, Kind::HighHazard);
  }
  if (hardcore)
    for (Kind& kind : plan)
      if (kind == Kind::Pit) kind = Kind::HazardPit;
  // Nothing that lifts the hero in the last two sections, so he has come down long before the
  // end's room.
  for (int i = (int)plan.size() - 2; i < (int)plan.size(); ++i)
    for (int j = 0; i >= 0 && j < i && Lifts(plan[i]); ++j)
      if (!Lifts(plan[j])) std::swap(plan[i], plan[j]);
  return plan;
}

// The scenery: the world's pass-through things standing on the open floors, behind the hero and a
// little faded into the background, so that nobody takes them for something to stand on; a few of
// them chosen for each level, one every 60 to 180 px, kept clear of what the level's objects are
// (a hazard, a pickup, the door, anything that moves) so that nothing hides them.
const int kSceneryLayer = 2;
const int kSceneryAlpha = 170, kSceneryShade = 220;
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
      int i = c.b.Add(t.type, (float)x, (float)(f.top - t.height));
      c.b[i].SetInt(LW_LAYER, kSceneryLayer);
      for (int w : {LW_COLOR_R, LW_COLOR_G, LW_COLOR_B})
        c.b[i].SetInt(w, kSceneryShade);
      c.b[i].SetInt(LW_COLOR_A, kSceneryAlpha);
      x += t.width;
    }
}

// The level's end, from the floor that ends at x: a room under a roof whose floor rises in steps
// of 40 px to a last stretch as high as the door, which stands against the end wall. The roof is
// higher than a double jump from the floor before it, so the hero comes in under it, and it holds
// him down the way in: the low room leads him into the door however he jumps. The x of the door.
int EndRoom(Builder& b, const Kit& kit, int x, int top) {
  const TypeInfo& k = kit.block;
  const TypeInfo door = InfoOf(kit.Of(&gameRect::door));
  const int doorHeight = door.height, doorWidth = door.width;
  const int steps = 4, roof = doorHeight + steps * kMaxStepUp;
  // Whole blocks: no tile overlaps the next step's.
  const int stepLength = Blocks(k, 120), last = Blocks(k, 200);
  const int left = x;
  int floor = top;
  x = Floor(b, kit.floor, x, floor, stepLength);
  for (int i = 0; i < steps; ++i) {
    floor -= kMaxStepUp;
    int length = i + 1 == steps ? last : stepLength;
    Fill(b, k, x, floor, x + length, top + kit.floor.height);
    x += length;
  }
  int doorX = x - doorWidth;
  b.Add(door.type, (float)doorX, (float)(floor - doorHeight));
  Fill(b, k, left, top - roof - k.height, x, top - roof);
  Fill(b, k, x, top - roof - k.height, x + k.width, top + kit.floor.height);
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

// The mini-game's course (level 20): the line the hero runs on, blocks to jump onto and
// spikes and water to jump over. The line grows ahead of the hero in the mini-game.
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
  // An auto-runner at 290 px/s clears 40 px with a tap and flies about 130 px, so each obstacle
  // stands alone with room to land before the next.
  on(spike, 500);
  on(block40, 850);
  on(block160, 1200);
  on(water, 1650);
  // A step, then a higher one from it.
  on(block160, 2000);
  on(block120, 2160, 40);
  on(spike, 2650);
  // A long ledge with a spike halfway along it.
  on(block400, 3000);
  b.Add(spike, (float)(start + 3180), (float)(top - InfoOf(block400).height - InfoOf(spike).height));
  on(water, 3750);
  on(block40, 4100);
  on(spike, 4450);

  Level level;
  level.records = b.records;
  memset(&level.header, 0, sizeof level.header);
  levelHeader& h = level.header;
  h.background = 50; // the mini-game's own background
  h.backgroundR = h.backgroundG = h.backgroundB = h.backgroundA = 255;
  h.startX = start + 60;
  h.startY = top - 23 - 2;
  h.characterA = h.characterR = h.characterG = h.characterB = 255;
  float run = 4450.0f / 290.0f;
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
  static const std::vector<Behaviour> list = {
      {"breakable", &gameRect::breakable},
      {"brick", &gameRect::brick},
      {"falling", &gameRect::falling},
      {"water", &gameRect::water},
      {"sand", &gameRect::sand},
      {"conveyor", &gameRect::conveyor},
      {"sliding", &gameRect::sliding},
      {"mushroom", &gameRect::mushroom},
      {"secret", &gameRect::secret},
      {"door", &gameRect::door},
      {"guns", &gameRect::guns},
      {"monster", &gameRect::monster},
      {"trap", &gameRect::trap},
      {"bubble", &gameRect::bubble},
      {"balloon", &gameRect::balloon},
      {"ufo", &gameRect::ufo},
      {"swarm", &gameRect::swarm},
      {"tilt", &gameRect::tilt},
      {"teleporter", &gameRect::teleporter},
      {"laser", &gameRect::laser},
      {"chainsaw", &gameRect::chainsaw},
      {"cannon", &gameRect::cannon},
      {"ice", &gameRect::ice},
      {"shrink", &gameRect::shrink},
      {"grow", &gameRect::grow},
      {"projectile", &gameRect::projectile},
      {"lethalCircle", &gameRect::lethalCircle},
      {"lethalBox", &gameRect::lethalBox},
  };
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

Level MakeLevel(int number) {
  if (number == 20) return MiniGameCourse();
  const Kit kit = KitOf(number);
  // A hardcore level is laid out as its casual twin, made harder.
  const int twin = CasualTwin(number);
  Random rnd(twin >= 0 ? twin : number);
  Builder b;
  const int start = 5000;
  const float hard = Hardness(number);
  Ctx c{b, kit, rnd, hard, start, 5200, false, 0, 0, {}, {}};

  Level level;
  level.secret = Start(b, kit, start, c.top, SecretIndexOf(number));
  // A long flat run: the first seconds need no jump.
  c.plain = number == 0 || number == 19;
  // The tutorial's first level is only a run to the door, short enough to finish in five seconds.
  const bool first = number == FirstCasual(0);
  c.x = Floor(b, kit.floor, start - kit.block.width, c.top, c.plain ? 1000 : first ? 300 : 500);
  c.floors.push_back({start, c.x, c.top});
  // Behind the menus (levels 0 and 19) the demo runs pass over pits, steps and platforms.
  std::vector<Kind> plan;
  if (c.plain) {
    const Kind basic[] = {Kind::Pit, Kind::Step, Kind::HazardPit, Kind::Platform};
    for (int i = 0; i < 5 + number % 4; ++i)
      Build(c, basic[rnd.Below(4)]);
  } else {
    plan = Plan(twin >= 0 ? twin : number, kit, rnd, twin >= 0 ? Hardness(twin) : hard, twin >= 0);
  }
  bool lifted = false;
  // Plain pits, steps and walls fill a level up to its length; the hazards and the world's own
  // sections are all built.
  const int length = 4500 + (int)(2500 * hard);
  for (Kind kind : plan) {
    // The tables' limit, with room for the end.
    if (b.records.size() > 560) break;
    const bool basic = kind == Kind::Pit || kind == Kind::Step || kind == Kind::Wall;
    if (basic && !c.plain && c.x - start > length) continue;
    // After a lift the hero comes down over a plain run.
    if (lifted) Run(c, 300);
    Build(c, kind);
    lifted = Lifts(kind);
    // A lifted hero may fly this high over the floor he left.
    if (lifted) c.tops.push_back({c.x, c.top - 320});
  }
  // A flat run to the end's room, long enough for any jump to settle into its rhythm there.
  if (!first) Run(c, 400);
  int doorX = EndRoom(b, kit, c.x, c.top);
  Dress(c);

  level.records = b.records;
  memset(&level.header, 0, sizeof level.header);
  levelHeader& h = level.header;
  const Place place = PlaceOf(number);
  const Background back = BackgroundOf(number, place.set >= 0 ? place.index : number, place.set % 2 == 1);
  h.background = back.index;
  h.backgroundR = back.r;
  h.backgroundG = back.g;
  h.backgroundB = back.b;
  h.backgroundA = 255;
  h.startX = start + 60;
  h.startY = 5200 - 23 - 2;
  h.characterA = h.characterR = h.characterG = h.characterB = 255;
  // The top rank asks for a run at the hero's full speed with no time lost (the start's wait and
  // the door's half a second and more counted), but for the wait at a wide pit's platform; the
  // others for less, and the hardcore twin for less slack.
  float run = (float)(doorX - start) / 350.0f + 1.5f + 0.3f * (float)c.wide;
  float slack = 1.0f - 0.5f * hard;
  h.rankTime4 = std::min(30.0f, run + 0.02f + 0.3f * (1 - hard));
  h.rankTime3 = std::min(40.0f, run + 3.0f * slack + 1);
  h.rankTime2 = std::min(50.0f, run + 6.0f * slack + 2);
  h.rankTime1 = std::min(60.0f, run + 10.0f * slack + 4);
  if (c.plain) {
    // The demos' levels are not raced: a steady 250 px/s.
    run = (float)(doorX - start) / 250.0f;
    h.rankTime4 = run + 2;
    h.rankTime3 = run + 5;
    h.rankTime2 = run + 9;
    h.rankTime1 = run + 15;
  }
  h.ipadZoom = 1.0f;
  return level;
}

std::string WriteLevels(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir + ": " + ec.message();
  for (int n : LevelNumbers()) {
    Level level = MakeLevel(n);
    if (level.records.size() > LEVEL_MAX_RECORDS)
      return "level " + std::to_string(n) + " holds too many objects";
    std::vector<unsigned char> bytes = EncodeLevelFile(level.records, level.header);
    std::string path = dir + "/level" + std::to_string(n) + ".txt";
    if (!WriteFileAtomically(path.c_str(), bytes.data(), bytes.size())) return "cannot write " + path;
  }
  return "";
}

} // namespace levelgen
