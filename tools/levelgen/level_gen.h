// The sample pack's levels: for every level number the game can reach, a level built of its
// world's own objects (the types its sprite set draws, read from the catalogue's rows, with what
// the per-type defaults make of each), encoded by the game's own level writer. A person who looks
// and times his jumps finishes each (its route, found by search, shows how); one who does not look
// gets through the tutorial and dies in the sets after it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game_rect.h"
#include "level_format.h"
#include "level_header.h"
#include "tutorial_boards.h"

namespace levelgen {

// A player who holds right and taps jump every 'period' frames, each tap held 'hold' frames, from
// frame 'from' of the level on, whatever lies ahead: the menus' demos are played so, and the
// tutorial lets him through.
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

// Where a section of a level lies, by its kind's name.
struct SectionAt {
  int kind; // a level_sections.h Kind
  int from, to;
};

struct Level {
  std::vector<gameRectData> records;
  levelHeader header;
  Secret secret;
  std::vector<SectionAt> sections; // the world's sections, in order (none in the tutorial)
  int demoEnd = 0;                 // the menus' levels: where the plain run their demo keeps to ends
};
// Level 20 is the mini-game's course instead: its own types (472-478), no mushroom and no door,
// since the mini-game ends past the last object. Each step of 'slack' eases the section of its
// place in the level a step (the search's loosening of what a route does not pass with a person's
// timing).
Level MakeLevel(int number, const std::vector<int>& slack = {});
// The steps a section is eased by at most; one more leaves plain floor in its place.
const int kMostEase = 4;
// The lesson whose board stands before a section of a tutorial level, by the section's kind; none
// for a section that teaches nothing a board shows (or a world's section).
std::optional<samplepack::Lesson> BoardLessonOf(int sectionKind);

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

// Writes DIR/level<N>.txt for every level number, each eased by the slack 'slack' gives for it (none
// when empty); an empty string, or what failed.
std::string WriteLevels(const std::string& dir, const std::function<std::vector<int>(int)>& slack = {});

} // namespace levelgen
