// The boards that teach: which object type's picture shows each lesson. The art draws these types
// as the lesson's picture; the level generator stands each before the section that asks for it.
// Every board is pass-through and does nothing in play (no behaviour flag in the game's per-type
// defaults), so placing one changes no route.
#pragma once

namespace samplepack {

enum class Lesson { Run, Jump, HighJump, Cling, WallJump, LetGo, Hazards, LaserWay };

struct TutorialBoard {
  Lesson lesson;
  int type;
  // The catalogue's world set that registers the type (catalogue::WorldSet): a level draws it only
  // where it loads that set.
  int set;
  const char* shows; // what the picture shows, in one line
};

// The game draws a board's picture centred on its object's rectangle, whose per-type size may be
// larger than the picture (the "WxH" of its name): 578, 579 are 155 x 155, 588, 589 190 x 190.
constexpr TutorialBoard kTutorialBoards[] = {
    // wt_banner_134x100_01
    {Lesson::Run, 574, 3,
     "the hero running right, motion lines behind him; a right arrow key and a tilted tablet"},
    // wt_banner_134x100_02
    {Lesson::Jump, 575, 3, "a finger tapping and the Space key; the hero's jump as a dotted arc over a gap"},
    // wt_banner_118x152_02
    {Lesson::HighJump, 578, 3,
     "a short tap under a low arc, a long press (a held key with a bar) under a high one"},
    // wt_banner_100x134_01
    {Lesson::Cling, 588, 3, "the hero against a wall, sliding slowly, an arrow pressing toward the wall"},
    // wt_banner_118x152_03
    {Lesson::WallJump, 579, 3, "a zig-zag path up between two walls, a tap at each wall"},
    // wt_banner_100x134_02
    {Lesson::LetGo, 589, 3,
     "the hero clinging, the arrow toward the wall struck out, the hero dropping down"},
    // wt_banner_200x120_01
    {Lesson::Hazards, 586, 3, "spikes and a saw, each crossed out, the hero bursting on them"},
    // w3_baner_140x110a, in the third world's set, which brings the laser turret (type 651)
    {Lesson::LaserWay, 733, 2,
     "a turret in a pit, its beam up: a low jump into the beam crossed out, a held higher one over its tip"},
};

constexpr const TutorialBoard* BoardFor(Lesson lesson) {
  for (const TutorialBoard& b : kTutorialBoards)
    if (b.lesson == lesson) return &b;
  return nullptr;
}

// The board a type is drawn as in a world set; null for every other type.
constexpr const TutorialBoard* BoardOfType(int set, int type) {
  for (const TutorialBoard& b : kTutorialBoards)
    if (b.type == type && b.set == set) return &b;
  return nullptr;
}

} // namespace samplepack
