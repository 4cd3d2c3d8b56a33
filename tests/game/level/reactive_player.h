// A player who reacts as a person does. He knows what a jump is for once he sees it: the moves he
// makes are the route's (what a person who looks works out to do at each gap, wall, roof, platform
// or hazard), but he sees only what the screen shows, and he can act on what comes into view 12
// frames later. A jump whose gap (140 px ahead of its start) or whose landing's depth he has not seen
// in time (levelgen::Leaps) he does not make the first time he comes there (he runs on, or drops, and dies),
// and he remembers it from then on. His presses are a person's, a frame or two early or late each time and
// now and then as many as five; where a jump leaves less room than that, some of his tries fail. He
// starts again after every death, until he is through.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "route.h"
#include "sim.h"

class ReactivePlayer {
public:
  static const int kSlip = 5; // his presses come up to this many frames (83 ms) early or late

  // Player 'who' of several: his slips are his own.
  ReactivePlayer(levelgen::Sim& sim, const levelgen::Route& route, int who)
      : sim_(sim), route_(route), jumps_(levelgen::Leaps(sim, route)), who_(who) {}

  // Plays the level from its start until he finishes it, starting again after each death; the
  // deaths it cost him, or -1 when he had not finished it after 'most' of them.
  int Play(int most) {
    std::vector<bool> known(jumps_.size());
    for (int deaths = 0; deaths <= most; ++deaths) {
      levelgen::Route tries = route_;
      tries.taps.clear();
      for (size_t i = 0; i < jumps_.size(); ++i) {
        // A jump he has not seen the end of in time: the first time, he does not make it.
        if (!jumps_[i].seen && !known[i]) continue;
        levelgen::Tap t = route_.taps[i];
        t.press += Slip(deaths, (int)i, who_);
        if (!tries.taps.empty() && t.press <= tries.taps.back().press + tries.taps.back().hold)
          t.press = tries.taps.back().press + tries.taps.back().hold + 1;
        tries.taps.push_back(t);
      }
      sim_.Restart();
      const levelgen::Outcome o = levelgen::Play(sim_, tries);
      if (o.finished) return deaths;
      // What he saw on the way, he knows the next time.
      for (size_t i = 0; i < jumps_.size(); ++i)
        if (jumps_[i].press <= o.frames) known[i] = true;
    }
    return -1;
  }

private:
  // How early (below 0) or late a press comes, the same for a player, a try and a jump every time: a
  // person's spread, about two frames (33 ms) either way, most presses within one frame and a few in
  // a hundred as far as five. Of a hundred presses, 20 are on time, and early or late alike 34 by one
  // frame, 24 by two, 13 by three, 6 by four and 3 by five.
  static int Slip(int attempt, int jump, int who) {
    uint32_t h = 2166136261u;
    for (int v : {attempt, jump, 7 + 1000 * who})
      h = (h ^ (uint32_t)v) * 16777619u;
    h ^= h >> 13;
    static const int kUpTo[kSlip + 1] = {20, 54, 78, 91, 97, 100}; // in a hundred, by frames off
    const int in100 = (int)(h % 100), early = (h >> 8) & 1;
    int off = 0;
    while (in100 >= kUpTo[off])
      ++off;
    return early ? -off : off;
  }

  levelgen::Sim& sim_;
  levelgen::Route route_;
  std::vector<levelgen::Leap> jumps_; // each jump, and whether its end came into view in time
  int who_;                           // which player he is
};
