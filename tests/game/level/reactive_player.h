// A player who reacts as a person does. He knows what a jump is for once he sees it: the moves he
// makes are the route's (what a person who looks works out to do at each gap, wall, roof, platform
// or hazard), but he sees only what the screen shows, and he can act on what comes into view 12
// frames later. A jump whose gap (150 px ahead of its start) or whose landing's depth he has not seen
// in time he does not make the first time he comes there (he runs on, or drops, and dies), and he
// remembers it from then on. His presses are a person's, a frame or two early or late each time and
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
  static const int kReaction = 12; // frames from coming into view to being acted on
  static const int kSlip = 5;      // his presses come up to this many frames (83 ms) early or late
  static const int kLook = 150;    // how far ahead of a jump's start he must have seen to make it

  ReactivePlayer(levelgen::Sim& sim, const levelgen::Route& route) : sim_(sim), route_(route) { Watch(); }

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
        t.press += Slip(deaths, (int)i);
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

  // The jumps of the route, and those whose landing he could not see in time.
  int Jumps() const { return (int)jumps_.size(); }
  // Where the hero starts each jump he could not see in time.
  std::vector<float> UnseenAt() const {
    std::vector<float> at;
    for (const Jump& j : jumps_)
      if (!j.seen) at.push_back(j.x);
    return at;
  }
  int Unseen() const {
    int n = 0;
    for (const Jump& j : jumps_)
      n += j.seen ? 0 : 1;
    return n;
  }

private:
  struct Jump {
    int press;
    float x;
    bool seen; // its landing came into view in time for him to act on it
  };

  // The route played as it stands: where each jump lands, and whether that place was on screen 12
  // frames before the press.
  void Watch() {
    sim_.Restart();
    std::vector<float> right, bottom; // as far right and down as the screen has shown, by frame
    std::vector<float> startX, landX, landY;
    std::vector<int> pending;
    size_t tap = 0;
    for (int f = 0; f < route_.frames + 120; ++f) {
      const myRect v = sim_.View();
      right.push_back(right.empty() ? v.right : std::max(right.back(), v.right));
      bottom.push_back(bottom.empty() ? v.bottom : std::max(bottom.back(), v.bottom));
      while (tap < route_.taps.size() && route_.taps[tap].press == f) {
        jumps_.push_back({f, sim_.Hero().centerX, true});
        startX.push_back(sim_.Hero().centerX), landX.push_back(0), landY.push_back(0);
        pending.push_back((int)tap);
        ++tap;
      }
      sim_.Frame(route_.At(f));
      const gameRect& h = sim_.Hero();
      // A jump ends where the hero next stands on something, or clings to a wall.
      for (size_t p = 0; p < pending.size();) {
        const int i = pending[p];
        if (f > jumps_[i].press + 2 && (h.contactFloor == 0 || h.contactWall == 0)) {
          landX[i] = h.centerX, landY[i] = h.centerY;
          pending.erase(pending.begin() + p);
        } else {
          ++p;
        }
      }
      if (sim_.Dead() || sim_.Finished()) break;
    }
    // What a jump is for lies just ahead of where it starts (the gap, the hazard, the thing to
    // catch): he needs to have seen that far, and as deep as the jump ends.
    for (size_t i = 0; i < jumps_.size(); ++i) {
      const int at = jumps_[i].press - kReaction;
      const float ahead = std::min(landX[i], startX[i] + kLook);
      jumps_[i].seen = at >= 0 && at < (int)right.size() && ahead <= right[at] && landY[i] <= bottom[at];
    }
  }

  // How early (below 0) or late a press comes, the same for a try and a jump every time: a person's
  // spread, about two frames (33 ms) either way, most presses within one frame and a few in a
  // hundred as far as five. Of a hundred presses, 20 are on time, and early or late alike 34 by one
  // frame, 24 by two, 13 by three, 6 by four and 3 by five.
  static int Slip(int attempt, int jump) {
    uint32_t h = 2166136261u;
    for (int v : {attempt, jump, 7})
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
  std::vector<Jump> jumps_;
};
