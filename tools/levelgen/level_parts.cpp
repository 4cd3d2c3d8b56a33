// The generator's parts: a world's kit, read from its sprite set's rows and the game's per-type
// defaults, and the records the levels are written as.
#include "level_parts.h"

#include <algorithm>
#include <cmath>

#include "catalogue_data.h"
#include "catalogue_sizes.h"
#include "game_globals.h"
#include "level_layout.h"
#include "object_shape.h"

namespace levelgen {

int FirstCasual(int world) { return g_levelStartingIndexes[2 * world]; }
int SpriteSetOf(int level) {
  const int first[5] = {FirstCasual(0), FirstCasual(1), FirstCasual(2), FirstCasual(3), FirstCasual(4)};
  return catalogue::SpriteSetForLevel(level, first);
}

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

Drawn DrawnTypes(int set) {
  Drawn d;
  std::set<int> seen;
  for (int s : {set, catalogue::kCommonSet})
    for (const DrawnType& t : TypesDrawnBy(s)) {
      if (t.frame == 0) d.whole.insert(t.type);
      d.names[t.type].push_back(t.name);
      if (!seen.insert(t.type).second) continue;
      d.types.push_back(t.type);
      std::string n = s == catalogue::kCommonSet ? "" : t.name;
      d.group[t.type] = n.substr(0, n.find('_'));
    }
  std::sort(d.types.begin(), d.types.end());
  return d;
}

Band DeadlyBand(int type) {
  // The lethal box's rule: in from its box by 2 and 4 px across and 9 px down and up, widened by
  // its margins.
  const gameRect& o = DefaultsOf(type);
  return {2.0f - o.marginX, 9.0f - o.marginY, o.width - 4 + o.marginX, o.height - 9 + o.marginY};
}

namespace {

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

// Whether any picture of a type shows a danger (a blade, spikes, a flame, a creature...).
bool LooksDangerous(const Drawn& d, int type) {
  auto it = d.names.find(type);
  if (it == d.names.end()) return false;
  for (const std::string& name : it->second)
    if (samplepack::LooksDangerous(samplepack::ShapeOf(name, samplepack::RoleOfType(type)))) return true;
  return false;
}

// Whether a type's picture is a sign: a sign stands only where it teaches, never as scenery (a blank
// one reads as a lesson missing).
bool DrawnAsSign(const Drawn& d, int type) {
  auto it = d.names.find(type);
  if (it == d.names.end()) return false;
  for (const std::string& name : it->second)
    if (samplepack::ShapeOf(name, samplepack::RoleOfType(type)) == samplepack::Shape::Sign) return true;
  return false;
}

Kit MakeKit(const std::vector<int>& tiles, const std::vector<int>& objects, const Drawn& d) {
  const std::set<int>& whole = d.whole;
  Kit k;
  // The floor: the widest plain solid tile no taller than 40 (else than 100); walls and islands of
  // the tile nearest 40 x 40, another than the floor's where the world has one; moving platforms of
  // the thin tile nearest 100 x 20.
  k.floor = NearestSolid(tiles, 400, 40, 40);
  if (!k.floor) k.floor = NearestSolid(tiles, 400, 40, 100);
  k.block = NearestSolid(tiles, 40, 40, 100, k.floor.type);
  if (!k.block) k.block = k.floor;
  k.platform = NearestSolid(tiles, 100, 20, 40);
  if (!k.platform) k.platform = k.block;
  k.blinking = std::find(tiles.begin(), tiles.end(), kBlinkingType) != tiles.end();
  // The scenery: things the hero passes in front of, from about his size up to a tree's, that
  // show as they are (their first frame drawn, or a spinning part drawn over it); not the squares
  // of 40 px and more that back a wall, which would read as blocks to stand on, and nothing whose
  // picture shows a danger it is not.
  for (int t : tiles) {
    const gameRect& o = DefaultsOf(t);
    const bool shows = whole.count(t) || o.rotatingPart;
    const bool backing = o.width >= 40 && std::abs(o.width - o.height) < 10 && !o.rotatingPart;
    if (!AnyBehaviour(o) && !o.draw2Point && t != kBlinkingType && o.noCollision && shows && !backing &&
        o.width >= 16 && o.width <= 120 && o.height >= 16 && o.height <= 160 && !LooksDangerous(d, t) &&
        !DrawnAsSign(d, t))
      k.dressing.push_back(t);
  }
  // The cables: things drawn between two points that do nothing, laid along their length (a
  // picture much wider than it is high).
  for (int t : d.types) {
    const gameRect& o = DefaultsOf(t);
    if (o.draw2Point && !AnyBehaviour(o) && !Lethal(o) && whole.count(t) && o.width > 3 * o.height)
      k.cables.push_back(t);
  }
  // The hazards: the world's own first (its tiles' group); borrowed only where it has none.
  for (const std::vector<int>* list : {&tiles, &objects}) {
    float bestSpike = 0, bestSaw = 0;
    for (int t : *list) {
      const gameRect& o = DefaultsOf(t);
      if (o.draw2Point || !Lethal(o)) continue;
      if (std::find(k.hazards.begin(), k.hazards.end(), t) == k.hazards.end()) k.hazards.push_back(t);
      // A spike: low, and about a tile's width; the widest. One the hero passes into: a solid one
      // holds him off its deadly middle, and harms nobody.
      if (k.spike < 0 || list == &tiles)
        if (o.lethalBox && o.noCollision && o.height <= 24 && o.width >= 20 && o.width <= 50 &&
            o.width > bestSpike)
          k.spike = t, bestSpike = o.width;
      // A saw: a circle that reaches at most 40 px; the farthest reaching.
      if (k.saw < 0 || list == &tiles)
        if (o.lethalCircle && o.width <= 60 && Reach(t) <= 40 && Reach(t) > bestSaw)
          k.saw = t, bestSaw = Reach(t);
      if (o.lethalCircle && o.width <= 60 && Reach(t) <= 40 && (list == &tiles || k.saws.empty()))
        k.saws.push_back(t);
    }
  }
  // A world with no spike of its own borrows the first its sprite set draws.
  for (int t : d.types) {
    const gameRect& o = DefaultsOf(t);
    if (k.spike < 0 && !o.draw2Point && o.lethalBox && o.noCollision && o.height <= 24 && o.width >= 20 &&
        o.width <= 50)
      k.spike = t;
  }
  for (int t : objects) {
    const gameRect& o = DefaultsOf(t);
    if (o.draw2Point) continue;
    const std::vector<Behaviour>& all = Behaviours();
    for (int b = 0; b < (int)all.size(); ++b)
      if (o.*all[b].flag && !k.byFlag.count(b)) k.byFlag[b] = t;
  }
  return k;
}

} // namespace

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
  if (set != 8) return MakeKit(d.types, d.types, d);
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
    Kit k = MakeKit(tiles, objects, d);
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
  Kit k = MakeKit(tiles, objects, d);
  k.name = groups[g];
  return k;
}

int Builder::Add(int type, float x, float y) {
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

void Builder::Legs(int i, int axis, int first, float time, float speed, float pause) {
  gameRectData& r = records[i];
  r.SetInt(axis ? LW_MOVE_Y_ORIENTATION : LW_MOVE_X_ORIENTATION, -first);
  r.SetFloat(axis ? LW_MOVE_Y_TIME : LW_MOVE_X_TIME, time);
  r.SetFloat(axis ? LW_MOVE_Y_SPEED : LW_MOVE_X_SPEED, speed);
  r.SetFloat(axis ? LW_MOVE_Y_PAUSE : LW_MOVE_X_PAUSE, pause);
}

void Builder::Circle(int i, float speed, float radius, float phase, float pendulumAmplitude) {
  gameRectData& r = records[i];
  r.SetFloat(LW_CIRCLING_SPEED, speed);
  r.SetFloat(LW_CIRCLING_RADIUS, radius);
  r.SetFloat(LW_CIRCLING_PHASE, phase);
  if (pendulumAmplitude > 0) {
    r.SetInt(LW_PENDULUM, 1);
    r.SetFloat(LW_PENDULUM_AMPLITUDE, pendulumAmplitude);
  }
}

void AsScenery(Builder& b, int i) {
  const int kSceneryLayer = 2, kSceneryAlpha = 170, kSceneryShade = 220;
  b[i].SetInt(LW_LAYER, kSceneryLayer);
  for (int w : {LW_COLOR_R, LW_COLOR_G, LW_COLOR_B})
    b[i].SetInt(w, kSceneryShade);
  b[i].SetInt(LW_COLOR_A, kSceneryAlpha);
}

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

void StandBoard(Builder& b, int type, int x, int top) {
  const TypeInfo box = InfoOf(type);
  int height = box.height; // the picture's, where a set draws it
  for (int set = 0; set < catalogue::kWorldSetCount; ++set)
    for (const DrawnType& t : TypesDrawnBy(set))
      if (t.type == type && t.frame == 0) height = t.height;
  const int i = b.Add(type, (float)(x - box.width / 2), (float)(top - box.height / 2 - height / 2));
  b[i].SetInt(LW_LAYER, 2);
}

} // namespace levelgen
