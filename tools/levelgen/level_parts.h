// The generator's parts: what a world's levels are built of (its kit, read from the catalogue's rows
// and the game's per-type defaults), the records they are written as, and the sections a level is a
// row of. Internal to the level generator and the tools and tests that look at its rules.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game_rect.h"
#include "level_format.h"
#include "level_gen.h"

namespace levelgen {

// The world sets' first casual levels (the front end's table), and a level's sprite set.
int FirstCasual(int world);
int SpriteSetOf(int level);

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

// --- the per-type defaults ---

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
const gameRect& DefaultsOf(int type);
TypeInfo InfoOf(int type);
bool Lethal(const gameRect& o);
bool AnyBehaviour(const gameRect& o);
// A tile or a decoration: no behaviour, not drawn between two points, not the blinking block.
bool Plain(int type);
// How far from its centre a lethal circle kills the hero (his own width counts in its reach).
float Reach(int type);
// Where a lethal box kills: its rectangle, as the game's rule draws it in from the box.
struct Band {
  float left, top, right, bottom; // offsets from the object's top-left corner
};
Band DeadlyBand(int type);
int BehaviourIndex(u8 gameRect::*flag);

// --- a world's kit ---

struct Kit {
  TypeInfo floor, block;     // plain solid tiles: the runs, and walls and islands
  TypeInfo platform;         // a thin solid tile that moving platforms are made of
  int spike = -1;            // a low lethal box: strips on the floor, beds in gaps, rows hung from a roof
  int saw = -1;              // a lethal circle of a modest reach: a hazard that moves
  std::vector<int> saws;     // every such circle the world draws (fire, electricity, blades)
  std::vector<int> hazards;  // every lethal type the world draws, not drawn between two points
  std::vector<int> dressing; // pass-through decorations standing on the ground
  std::vector<int> cables;   // wires drawn between two points, hung under a roof
  std::map<int, int> byFlag; // the world's first type of each behaviour, by its place in Behaviours()
  bool blinking = false;     // the blinking block is among its tiles
  std::string name;          // the world's name group (a bonus world's "bonus3"), "" for a main world
  int Of(u8 gameRect::*flag) const {
    auto it = byFlag.find(BehaviourIndex(flag));
    return it == byFlag.end() ? -1 : it->second;
  }
};
Kit KitOf(int level);

// The types a world set draws (any frame), its name prefix groups, with the common types.
struct Drawn {
  std::vector<int> types;
  std::map<int, std::string> group; // the name's prefix before its first '_'
  std::set<int> whole;              // the types whose first frame is drawn: their plain sprite shows
  std::map<int, std::vector<std::string>> names; // the names of each type's pictures
};
Drawn DrawnTypes(int set);
// The name groups of the bonus worlds' types ("bonus1", "bonus2", ...), in order, and the group of
// a bonus level: the bonus worlds take them one after another, ten levels each.
std::vector<std::string> BonusGroups(const Drawn& d);
int BonusGroupOf(int level, int groups);

// --- the records ---

class Builder {
public:
  int Add(int type, float x, float y);
  gameRectData& operator[](int i) { return records[i]; }
  // A back-and-forth movement along x (axis 0) or y (axis 1): legs of 'time' seconds at 'speed',
  // each followed by a pause, the first one in 'first' direction (the first step of the run state
  // turns the stored orientation round, so the record holds the opposite one).
  void Legs(int i, int axis, int first, float time, float speed, float pause);
  // Circling about its place (its top-left corner goes round (x, y)), or swinging as a pendulum.
  void Circle(int i, float speed, float radius, float phase, float pendulumAmplitude = 0);
  std::vector<gameRectData> records;

private:
  int uid = 0;
};
// A level's objects at most, with room left in the object table for the shots its guns fire.
const size_t kMostRecords = 620;

// A run of tiles with its top at top, from x over at least length pixels; the x after it.
int Floor(Builder& b, const TypeInfo& floor, int x, int top, int length);
// Blocks filling the rectangle from (left, top) to at least (right, bottom).
void Fill(Builder& b, const TypeInfo& t, int left, int top, int right, int bottom);
// Whole blocks of a length.
int Blocks(const TypeInfo& t, int length);

// Makes a pass-through decoration scenery: behind the hero, a little faded into the background.
void AsScenery(Builder& b, int i);

// A board that teaches (samplepack::kTutorialBoards), standing on a floor whose top is 'top', its
// picture (drawn centred on its object's box, which may be larger) centred on x and resting on the
// floor, behind the hero.
void StandBoard(Builder& b, int type, int x, int top);

} // namespace levelgen
