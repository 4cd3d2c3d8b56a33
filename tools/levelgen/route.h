// A level's route: what a player feeds the program, frame by frame, to take the hero from the start
// to the door, kept as a journal (docs/journal.md) under the default control scheme: the device's
// lean as tilt readings and each jump as a touch down and up inside a 480 x 320 screen.
#pragma once

#include <string>
#include <vector>

#include "sim.h"

namespace levelgen {

// One jump: the touch goes down in frame 'press' of play and up 'hold' frames later.
struct Tap {
  int press = 0, hold = 1;
};
// A lean held from frame 'from' of play on.
struct LeanFrom {
  int from = 0;
  Lean lean = Lean::Right;
};

// Where a tilt zone steers by the arrow buttons, the lean is given as the arrow keys held: from frame
// 'from' of play on, the key of 'lean' down and the other up (both up for Lean::Still).
struct Route {
  std::vector<LeanFrom> leans; // in order of frames; the first from frame 0
  std::vector<LeanFrom> keys;  // in order of frames: ArrowKeys
  std::vector<Tap> taps;       // in order of presses, none pressed before the one before it is up
  int frames = 0;              // frames of play it lasts
  // What frame 'f' of play is given.
  Controls At(int f) const;
};

// How a route's play ended.
struct Outcome {
  bool finished = false, dead = false;
  int frames = 0;      // frames played
  float levelTime = 0; // the level's clock at the end
  int deaths = 0;
};

// Plays the route from the level's start on the simulation, up to 'limit' frames of play past
// the route's own; stops at the finish or a death.
Outcome Play(Sim& sim, const Route& route, int limit = 120);

// What a person sees in time to act on it: what came into view kReaction frames before he acts. A
// jump is for what lies up to kLook px ahead of where it starts (the gap, the hazard, the thing to
// catch) and for where it ends: he makes it the first time only when the screen has shown him that
// far, and as deep as it ends, in time. At 480x320 the fastest hero, running flat out, sees about
// 150 px ahead of where he will be 12 frames on: a running jump is in sight, one made faster than a
// run (off a platform carrying him on) or before the camera has come up with him is not.
const int kReaction = 12;
const int kLook = 140;
// As far right and as far down as the screen has shown.
struct Sight {
  float right = -1e9f, bottom = -1e9f;
  void Add(const myRect& view);
};
// A jump ends where the hero next stands on something, or clings to a wall.
bool JumpEnded(const gameRect& hero);
// Whether a jump from 'startX' that ends at ('endX', 'endY') lay within what 'then' had shown.
bool InSight(const Sight& then, float startX, float endX, float endY);
// Each jump of a route as it plays: where the hero starts it, and whether its end came into view in
// time for a person to act on it.
struct Leap {
  int press = 0;
  float x = 0;
  bool seen = true;
};
std::vector<Leap> Leaps(Sim& sim, const Route& route);
// How many jumps of a route end out of sight (as Leaps).
int UnseenLeaps(Sim& sim, const Route& route);

// When the route's arrow keys go down and up: at the first frame of play that starts under the arrow
// buttons, and at each turn while it steers by them (the keys the program reads there; it reads no
// tilt then, and no key under tilt).
std::vector<LeanFrom> ArrowKeys(Sim& sim, const Route& route);

// The journal of a route for the program started on the level ("--level N"): frame numbers are the
// program's. The mini-game's course is reached from the main menu: its journal opens the mini-game
// first, and its frames of play follow on from the mini-game's first frame. A route that plays on past
// its last touch or turn ends with its last lean given again in its last frame (route.frames).
std::string JournalOf(const Route& route, int level, const std::string& comment);
// Reads a route back from its journal; false (why) when the text is no route's journal.
bool RouteOfJournal(const std::string& text, int level, Route* route, std::string* why);

// The mini-game's way in from a fresh start of the program: taps on the main menu's box and on its
// mini-game button (at a 480 x 320 display), and the program frame of the mini-game's first frame.
struct MiniGameDoor {
  int boxTap, buttonTap, firstFrame;
  int x1, y1, x2, y2;
};
const MiniGameDoor& MiniGameWay();

} // namespace levelgen
