// Finding a level's route by search over the game's own simulation, and measuring how much a
// person's timing may stray from it: how many frames each jump's press can come earlier or later,
// alone, with the route still finishing without a death.
#pragma once

#include <string>
#include <vector>

#include "route.h"
#include "sim.h"

namespace levelgen {

struct SearchOptions {
  int beam = 16;                    // states kept at each step
  int step = 4;                     // frames between two choices
  int most = 3600;                  // frames of play at most (the level's clock stops at a minute)
  std::vector<int> holds = {5, 14}; // the ways a jump is held: a tap, to the full
  bool leanLeft = true;             // the hero may be turned back
  int apart = 6;                    // frames at least between a touch going up and the next going down
  float tapCost = 1; // of two ways that go as far, the one with fewer jumps, by this many px a jump
  // No jump whose end the screen had not shown in time for a person to act on it (route.h's
  // InSight): the way waits, or slows, until he can see where he is going.
  bool inSight = true;
};

// Where a search stops: after 'horizon' frames of play (the best way so far), at the level's finish,
// or once the hero passes x 'frontier' or drops below y 'frontierY' (each when above 0); without
// progress for 'stall' frames.
struct SearchGoal {
  int horizon = 3600;
  float frontier = 0;
  float frontierY = 0; // below this y (when above 0) the hero is past what is known too
  int stall = 1200;
  int releaseAt = -1; // the frame a touch already down goes up
};
struct SearchResult {
  bool reached = false;  // the finish or the frontier
  bool survives = false; // the way found lives to its end (the horizon, the stall or the goal)
  Route route;           // its frames those of the simulation
  int frames = 0;        // frames of play the way takes
  std::string why;
};
// A beam search from the state the simulation is in: at each step a lean and maybe a jump, held for
// one of the holds; states that play on much alike are kept once; the best by progress (and, besides,
// those standing on something) go on. When every way dies, the one that lived longest.
SearchResult Search(Sim& sim, const SearchOptions& options, const SearchGoal& goal);

// The search from the level's start (Sim::Start done) to its finish: the route it finds reaches the
// finish without a death. False (why) when none is found.
bool FindRoute(Sim& sim, const SearchOptions& options, Route* route, std::string* why);

// The way to a level's secret item and on to the finish: from the start the hero leans left and
// jumps every 15 frames, each tap held 6 (up the wall at his back, one wall jump a tap, onto the shelf
// that holds the item); once the item is his, the search takes him on from there. False (why) when
// he does not reach the item within 20 seconds or no way on is found.
bool FindSecretRoute(Sim& sim, const SearchOptions& options, Route* route, std::string* why);

// The search on from the way 'before' takes up to where the hero first passes x 'from': where a
// level changed only past that x (a section eased), the way to it still holds, and a search from the
// start, which keeps the best of many ways, could lose it for one that leads nowhere further on.
// False (why) when no way on is found.
bool FindRouteFrom(Sim& sim, const SearchOptions& options, const Route& before, float from, Route* route,
                   std::string* why);

// How far a jump's press may move, alone, with the route still finishing without a death: 'early'
// frames earlier and 'late' frames later (each counted up to 'most').
struct Window {
  int early = 0, late = 0;
  int Narrowest() const { return early < late ? early : late; }
};

// The play of a route, frame by frame, kept so that the route can be played again from any frame
// with one press moved.
class RouteTrial {
public:
  RouteTrial(Sim& sim, const Route& route);
  bool Finishes() const { return finished_; }
  const Outcome& Result() const { return outcome_; }
  // The route with tap 'i' pressed 'shift' frames later (earlier when negative), all else alike:
  // whether it finishes without a death. Where the moved jump leaves the hero behind or ahead on
  // his way (what carries him then does not keep to the ground's pace), the later jumps come as
  // much later or earlier, as a person who times them by what he sees presses them.
  bool FinishesShifted(int i, int shift);
  // The route without tap 'i'.
  bool FinishesWithout(int i);
  // The route with tap 'i' held 'change' frames longer (shorter when negative), all else alike; as
  // with a press moved, the later jumps come later or earlier where he is behind or ahead.
  bool FinishesHeld(int i, int change);
  Window WindowOf(int i, int most);
  // How many frames shorter ('early') and longer ('late') tap 'i' may be held, up to 'most'.
  Window HoldWindowOf(int i, int most);

private:
  // The route with these taps, which differ from its own from frame 'from' on and not after frame
  // 'alike' (tap 'i' changed); where it does not finish so, with the jumps after 'i' as much later
  // or earlier as the hero is then behind or ahead on the route's run, up to 'most' frames.
  bool FinishesTimedBySight(std::vector<Tap> taps, int i, int from, int alike, int most);
  // The route with these taps, which differ from its own from frame 'from' on and not after frame
  // 'alike'.
  bool FinishesWith(const std::vector<Tap>& taps, int from, int alike);
  bool FinishesWith(const Route& moved, int from, int alike);
  Sim& sim_;
  Route route_;
  bool finished_ = false;
  Outcome outcome_;
  std::vector<uint64_t> prints_;  // the fingerprint after each frame of play
  std::vector<float> xs_;         // the hero's x after each frame of play
  std::vector<Sim::State> saved_; // the state before every kSaveEvery-th frame
  static const int kSaveEvery = 16;
};

// The windows of every jump of a route.
std::vector<Window> MeasureWindows(Sim& sim, const Route& route, int most);
// The windows of how long every jump of a route is held: shorter ('early') and longer ('late').
std::vector<Window> MeasureHoldWindows(Sim& sim, const Route& route, int most);
// The narrowest of a route's windows (99 for a route of no jump).
int NarrowestOf(const std::vector<Window>& windows);
// The room a jump held 'hold' frames has, of its hold window 'w': the narrower side, but a jump that
// may be cut to a single frame has all the room it can have on that side ('most').
int HeldRoom(const Window& w, int hold, int most);
// Leaves out each jump the route finishes without, latest first, but where another would then end
// out of sight (route.h's Leaps); of the jumps from tap 'first' on.
void DropNeedlessTaps(Sim& sim, Route* route, size_t first = 0);
// Leans the way on (right) wherever the route turns back or stands and the level is finished all
// the same: where it only lines up with the door, say. A player pressing the way the level goes is
// then led as the route is. Not where a jump would then end out of sight.
void LeanOnWhereItMay(Sim& sim, Route* route);
// Moves each press of the route, in turn, to the middle of the frames it may come at, so that a
// person's timing has as much room either side as the level gives. The route still finishes, and
// no more of its jumps end out of sight. The presses from tap 'first' on.
void CentreTaps(Sim& sim, Route* route, int most, size_t first = 0);
// Holds each jump of the route, in turn, for the middle of the lengths it may be held, so that a
// person's touch may be as much shorter or longer as the level gives. Only where the route still
// finishes, no jump then ends out of sight and the narrowest press window stays as wide. The holds
// from tap 'first' on.
void CentreHolds(Sim& sim, Route* route, int most, size_t first = 0);
// Where a jump leaves a person less room than 'asked' (pressed earlier or later, or held shorter or
// longer), tries it held for each length it may be, pressed where it was, in the middle of the frames
// it then may come at or half way: held longer, a jump must mostly be pressed sooner, which neither
// centring alone finds.
// Keeps the one with the most room both ways, where the route still finishes, no more of its jumps
// end out of sight, and no other jump is left less room than 'asked' or than it had.
void WidenHolds(Sim& sim, Route* route, int asked, int most);
// Where jump 'tap' leaves a person less room than 'asked' and no easing of a section widens it (the
// end's room, whose climb is a run of jumps each timed by where the last landed, or a route kept
// with its easing), the way on from a little before it is found anew: by searches of a few kinds
// ('base' with choices 3, 4 or 5 frames apart, jumps held as a tap and to the full or longer, kept
// as far apart as a press moved by 'asked' needs or twice that), each trimmed, led on where it
// stands and centred over its new jumps only, in that order until one leaves its new jumps the room
// asked; else the one whose new jumps have the most room. Only where that is more than the route's
// own have, the jumps before keep theirs, no more end out of sight and the route is no more than
// two seconds longer.
void SearchOnForRoom(Sim& sim, const SearchOptions& base, Route* route, size_t tap, int asked, int most);

} // namespace levelgen
