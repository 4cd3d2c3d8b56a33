// The sample pack's levels: for every level number the game can reach, a level built of its
// world's own objects (the types its sprite set draws, read from the catalogue's rows, with what
// the per-type defaults make of each), laid out so that a player who holds right and taps jump
// steadily finishes it, and encoded by the game's own level writer.
#pragma once

#include <string>
#include <vector>

#include "game_rect.h"
#include "level_format.h"

namespace levelgen {

// The hero's reach the layouts keep within: a held jump rises about 88 px and the hero runs at up
// to 350 px/s, so gaps stay at or below 100 px and steps at or below 40 px.
//
// A steady tapper does not jump where a level asks him to, but he climbs any wall he runs against,
// one wall jump a tap. So every pit has walls and a floor, and a player who falls in taps his way
// up its far wall; and the end's door stands in a room under a roof, which no tapper gets over.
const int kMaxGap = 100;
const int kMaxStepUp = 40;
// Hazards lie where the steady tapper never is, and where a player who stops, hesitates or jumps
// his fullest is. Down: at the bottom of narrow pits. Running at 350 px/s and falling at most
// 600 px/s, the hero meets the far wall at most 1.7 times the pit's width below its edge; there
// his slide is slow and the next tap lifts him, so the hazards stand below that.
const int kMinSpikedGap = 40, kMaxSpikedGap = 50;
inline int SpikedPitDepth(int gap) { return 2 * gap + 20; }
// Up: two taps of at most 8 frames lift the tapper's feet at most this far above the floor he left
// (two jumps held to the full lift them 176 px), so what hangs above a flat run keeps its lowest
// deadly point above this and the hero's height.
const int kTapperReach = 135;

// The player the levels are laid out for: he holds right and taps jump every 'period' frames, each
// tap held 'hold' frames, from frame 'from' of the level on, whatever lies ahead.
struct SteadyTaps {
  int period, hold, from;
  bool Down(int frame) const { return frame >= from && (frame - from) % period == 0; }
  bool Up(int frame) const { return frame >= from && (frame - from) % period == hold; }
};
// Three or four short taps a second.
const SteadyTaps kSteadyRhythms[] = {{20, 6, 0}, {15, 6, 0}};

// The behaviours a type can have by the per-type defaults, by the flag each sets.
struct Behaviour {
  const char* name;
  u8 gameRect::*flag;
};
const std::vector<Behaviour>& Behaviours();
// The one type the game gives a behaviour by its number, not by a flag: it blinks in and out.
const int kBlinkingType = 420;

// Each sprite a world set's rows fill (its own and the common ones): the type, the frame, the
// picture's name and the size the game draws it at, in row order.
struct DrawnType {
  int type;
  int frame;
  std::string name;
  int width, height;
};
std::vector<DrawnType> TypesDrawnBy(int set);

// Level numbers written: 0 (behind the main menu), 19 (help) and 20 (the mini-game), every level
// of the level-selection tables, and the numbers the next-level step passes through between
// them, up to 250, the last level of the bonus worlds' sprite set.
std::vector<int> LevelNumbers();

// Where a level's secret item lies and how to take it: it stands on a shelf behind the start, on
// top of the wall at the hero's back, which he climbs holding left (one wall jump a tap); from the
// shelf he runs right and drops back to the start's floor. The main path runs right from the start
// and never comes here.
struct Secret {
  int index = -1;     // the item (the secrets list's cell); -1: the level has none
  float x = 0, y = 0; // the item's top-left corner
};

struct Level {
  std::vector<gameRectData> records;
  levelHeader header;
  Secret secret;
};
// Level 20 is the mini-game's course instead: its own types (472-478), no mushroom and no door,
// since the mini-game ends past the last object.
Level MakeLevel(int number);

// Where a level stands in the game: its set (2 x world + hardcore; world 0 the tutorial, 10 and up
// the bonus worlds) and its place in it, by the level labels' own rule; set -1 for a level of no set.
struct Place {
  int set = -1, index = 0, count = 1;
};
Place PlaceOf(int level);

// The levels that hold a secret item, by item: first the places the credits name (in the order
// they name them), then every level of a steady step through the rest until every cell of the
// secrets list has its place.
std::vector<int> SecretLevels();

// Writes DIR/level<N>.txt for every level number; an empty string, or what failed.
std::string WriteLevels(const std::string& dir);

} // namespace levelgen
