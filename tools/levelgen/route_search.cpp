// The route search and the timing windows.
#include "route_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

#include "progress_files.h"

namespace levelgen {

namespace {

// What each frame of play of a route is given, for 'frames' frames.
std::vector<Controls> Timeline(const Route& route, int frames) {
  std::vector<Controls> t(frames);
  size_t lean = 0;
  Lean now = Lean::Right;
  for (int f = 0; f < frames; ++f) {
    while (lean < route.leans.size() && route.leans[lean].from <= f)
      now = route.leans[lean++].lean;
    t[f].lean = now;
  }
  for (const Tap& tap : route.taps) {
    if (tap.press >= 0 && tap.press < frames) t[tap.press].down = true;
    if (tap.press + tap.hold >= 0 && tap.press + tap.hold < frames) t[tap.press + tap.hold].up = true;
  }
  return t;
}

// Taps that do not overlap: each pressed after the one before is up, and up before the next.
bool Apart(const std::vector<Tap>& taps) {
  for (size_t i = 0; i < taps.size(); ++i) {
    if (taps[i].press < 0 || taps[i].hold < 1) return false;
    if (i > 0 && taps[i].press <= taps[i - 1].press + taps[i - 1].hold) return false;
  }
  return true;
}

struct Node {
  int parent = -1;
  Lean lean = Lean::Right;
  int press = -1, hold = 0;   // the tap pressed at this step, if any
  int releaseAt = -1;         // the frame the touch held goes up
  int upAt = -1000;           // the frame the last touch went up
  float score = 0, climb = 0; // progress toward the door, and that with the height gained
  int taps = 0;               // taps on the way here: of two ways alike, the one with fewer jumps is kept
  bool grounded = false;
  int carried = 0; // how the hero is carried: in a bubble, a saucer, on something he holds, a cannon
  float y = 0;
  // The most progress along the way here, and the frame it was made: a way that stops getting on
  // (pinned under a roof, against a wall) gives way to one that gets on another way.
  float most = -1e9f;
  int since = 0;
  Sight sight; // what the screen has shown by the end of this step
  // The jumps in the air, each with where it started and what had been shown in time for it.
  struct InAir {
    float x;
    Sight then;
  };
  static const int kInAir = 6;
  InAir leaps[kInAir];
  int pressedAt[kInAir] = {-1, -1, -1, -1, -1, -1};
};

// How long a cannon or a teleporter's far portal has held the hero, in seconds (0 when none holds
// him): a hero who has just come in stands where one about to be fired or let go does, and is not
// that one.
float HeldFor(const gameRect& h) {
  if (!h.frozen) return 0;
  // A portal holding him counts down its hold; a cannon's timer runs on once it has fired.
  for (bool portal : {true, false})
    for (int i = 1; i < GAME_RECTS; ++i) {
      const gameRect& o = GameRects[i];
      if (!o.active) continue;
      if (portal ? o.teleporter && o.holdTimer > 0 : o.cannon && o.holdTimer > -1.5f)
        return o.custom2 * 0.01f - o.holdTimer;
    }
  return 0;
}

// States that play on much alike: the hero's place to 3 px, his motion, and how he stands.
uint64_t Coarse(const gameRect& h, bool touching, int releaseIn, float held, bool inAir) {
  uint64_t k = 0;
  auto put = [&k](int64_t v) { k = (k ^ (uint64_t)v) * 1099511628211ull; };
  put((int64_t)std::floor(h.x / 3)), put((int64_t)std::floor(h.y / 3));
  put((int64_t)std::floor(h.vx / 30)), put((int64_t)std::floor(h.vy / 40));
  put(h.inAir), put(h.jumpAllowance > 0), put(h.contactWall > -7), put(h.contactFloor > -3);
  put(h.jumpHoldTimer > 0), put(h.small), put(h.waterCounter > 0), put((int64_t)h.kickX / 100);
  put(touching ? releaseIn : -1);
  put((int64_t)std::lround(held * 60));
  put(inAir);
  return k;
}

} // namespace

namespace {

// The search's layers: each node a step of play from a node of the layer before.
struct Layers {
  std::vector<std::vector<Node>> nodes;
  // The route to node i of the last layer (or to 'last', a node one layer further).
  Route RouteTo(int i, const Node* last, int step, int startFrame) const {
    std::vector<const Node*> path;
    if (last) path.push_back(last);
    int at = last ? last->parent : i;
    for (int l = (int)nodes.size() - 1; l > 0; --l) {
      path.push_back(&nodes[l][at]);
      at = nodes[l][at].parent;
    }
    std::reverse(path.begin(), path.end());
    Route r;
    int frame = startFrame;
    for (const Node* p : path) {
      if (r.leans.empty() || r.leans.back().lean != p->lean) r.leans.push_back({frame, p->lean});
      if (p->press >= 0) r.taps.push_back({p->press, p->hold});
      frame += step;
    }
    r.frames = frame;
    return r;
  }
};

} // namespace

SearchResult Search(Sim& sim, const SearchOptions& o, const SearchGoal& goal) {
  SearchResult result;
  const int start = sim.FrameCount();
  const float startY = sim.Hero().y;
  // Progress is toward the door: past it, or off its height near it, is no way to it.
  float doorX = 1e9f, doorY = 0;
  int door = -1;
  for (int i = 1; i < GAME_RECTS; ++i)
    if (GameRects[i].active && GameRects[i].door)
      doorX = GameRects[i].centerX, doorY = GameRects[i].centerY, door = i;
  auto progress = [&](const gameRect& h) {
    float p = h.centerX <= doorX ? h.centerX : 2 * doorX - h.centerX;
    if (std::fabs(h.centerX - doorX) < 400) p -= std::fabs(h.centerY - doorY);
    // Taken in by the door: the level ends once its animation has run.
    if (h.outOfPlay && !h.dead && door >= 0) p += 1000 + 10 * GameRects[door].frame;
    return p;
  };
  Layers layers;
  layers.nodes.assign(1, std::vector<Node>(1));
  layers.nodes[0][0].releaseAt = goal.releaseAt;
  layers.nodes[0][0].sight.Add(sim.View());
  std::vector<Sim::State> states(1), next;
  sim.Save(&states[0]);
  float best = -1e9f;
  int bestAt = 0;
  std::vector<Lean> leans = {Lean::Right, Lean::Still};
  if (o.leanLeft) leans.push_back(Lean::Left);
  for (int layer = 0;; ++layer) {
    const int first = start + layer * o.step;
    const std::vector<Node>& beam = layers.nodes.back();
    // The horizon reached: the best way there.
    if (layer * o.step >= goal.horizon) {
      result.route = layers.RouteTo(0, nullptr, o.step, start);
      result.survives = true;
      result.frames = layer * o.step;
      break;
    }
    std::vector<Node> children;
    std::vector<Sim::State> childStates;
    std::unordered_map<uint64_t, int> seen;
    for (int n = 0; n < (int)beam.size(); ++n) {
      // A touch may go down again only some frames after it went up. Where a tilt zone steers by
      // the arrow buttons, the route jumps not: a jump there is a touch in the screen's right half,
      // which lies elsewhere at every display size, and the route's touches are made for them all.
      const bool touching =
          beam[n].releaseAt >= 0 || first < beam[n].upAt + o.apart || states[n].scheme == CONTROL_ARROWS;
      for (Lean lean : leans)
        for (int t = 0; t <= (touching ? 0 : (int)o.holds.size()); ++t) {
          sim.Restore(states[n]);
          Node c;
          c.parent = n;
          c.lean = lean;
          c.releaseAt = beam[n].releaseAt;
          c.upAt = beam[n].upAt;
          c.taps = beam[n].taps + (t > 0 ? 1 : 0);
          c.sight = beam[n].sight;
          for (int j = 0; j < Node::kInAir; ++j)
            c.leaps[j] = beam[n].leaps[j], c.pressedAt[j] = beam[n].pressedAt[j];
          if (t > 0) {
            c.press = first;
            c.hold = o.holds[t - 1];
            c.releaseAt = first + c.hold;
            if (o.inSight) {
              // What had been shown kReaction frames before the press: at the end of the step that
              // many frames back (the root's, for a search begun further on); nothing before frame 0.
              const int shownAt = layer - kReaction / o.step;
              int at = n;
              for (int l = layer; l > std::max(0, shownAt); --l)
                at = layers.nodes[l][at].parent;
              const Sight then = first < kReaction ? Sight() : layers.nodes[std::max(0, shownAt)][at].sight;
              const int slot = (int)(std::find(c.pressedAt, c.pressedAt + Node::kInAir, -1) - c.pressedAt);
              if (slot == Node::kInAir) continue; // more jumps in the air than are kept: none more
              c.leaps[slot] = {sim.Hero().centerX, then};
              c.pressedAt[slot] = first;
            }
          }
          bool dead = false, done = false;
          for (int f = first; f < first + o.step && !dead && !done; ++f) {
            Controls in;
            in.lean = lean;
            in.down = f == c.press;
            in.up = f == c.releaseAt;
            if (in.up) c.releaseAt = -1, c.upAt = f;
            sim.Frame(in);
            dead = sim.Dead();
            c.sight.Add(sim.View());
            for (int j = 0; j < Node::kInAir && !dead; ++j)
              if (c.pressedAt[j] >= 0 && f > c.pressedAt[j] + 2 && JumpEnded(sim.Hero())) {
                // Ended where he could not have seen it: no way a person takes the first time.
                dead = !InSight(c.leaps[j].then, c.leaps[j].x, sim.Hero().centerX, sim.Hero().centerY);
                c.pressedAt[j] = -1;
              }
            done = sim.Finished() || (goal.frontier > 0 && sim.Hero().x >= goal.frontier) ||
                   (goal.frontierY > 0 && sim.Hero().y >= goal.frontierY);
          }
          if (dead) continue;
          if (done) {
            result.route = layers.RouteTo(-1, &c, o.step, start);
            result.route.frames = sim.FrameCount() - start;
            result.frames = result.route.frames;
            result.reached = result.survives = true;
            return result;
          }
          const gameRect& h = sim.Hero();
          c.grounded = !h.inAir && h.contactFloor > -3;
          c.carried = (h.inBubble ? 1 : 0) | (h.inSaucer ? 2 : 0) | (h.attached ? 4 : 0) | (h.frozen ? 8 : 0);
          c.y = h.y;
          c.score = progress(h) - o.tapCost * (float)c.taps;
          c.most = beam[n].most, c.since = beam[n].since;
          if (c.score > c.most + 1) c.most = c.score, c.since = sim.FrameCount();
          // Held by a cannon or a portal he is on his way: the longer held, the sooner let go.
          const float held = HeldFor(h);
          if (held > 0) c.since = sim.FrameCount(), c.score += held;
          c.score -= 0.5f * (float)(sim.FrameCount() - c.since);
          c.climb = c.score + 0.5f * (startY - h.y);
          const uint64_t key = Coarse(h, c.releaseAt >= 0, c.releaseAt - sim.FrameCount(), held,
                                      std::count(c.pressedAt, c.pressedAt + Node::kInAir, -1) < Node::kInAir);
          auto it = seen.find(key);
          if (it != seen.end()) {
            if (children[it->second].score >= c.score) continue;
            children[it->second] = c;
            sim.Save(&childStates[it->second]);
            continue;
          }
          seen[key] = (int)children.size();
          children.push_back(c);
          childStates.emplace_back();
          sim.Save(&childStates.back());
        }
    }
    if (children.empty()) {
      // Every way dies: the one that lived longest, if any step was taken.
      result.frames = layer * o.step;
      if (layer > 0) result.route = layers.RouteTo(0, nullptr, o.step, start);
      result.why = "every way dies by frame " + std::to_string(first + o.step);
      break;
    }
    // The best by progress, a third as many by progress and height gained, and as many again of
    // those standing on something.
    std::vector<int> order(children.size()), byClimb;
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = (int)i;
    byClimb = order;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return children[a].score > children[b].score; });
    std::stable_sort(byClimb.begin(), byClimb.end(),
                     [&](int a, int b) { return children[a].climb > children[b].climb; });
    std::vector<int> keep;
    std::vector<bool> taken(children.size());
    auto take = [&](int i) {
      keep.push_back(i);
      taken[i] = true;
    };
    for (int i : order)
      if ((int)keep.size() < o.beam / 4) take(i);
    for (int i : byClimb)
      if ((int)keep.size() < o.beam / 2 && !taken[i]) take(i);
    // The best at each height, 80 px a band: a way that drops down to go on is kept beside those
    // that stay high.
    std::map<int, int> bands;
    for (int i : order)
      if (!taken[i] && !bands.count((int)std::floor(children[i].y / 80)))
        bands[(int)std::floor(children[i].y / 80)] = i;
    for (const auto& band : bands)
      if ((int)keep.size() < 3 * o.beam / 4) take(band.second);
    // The best way of each kind of being carried: a bubble's slow rise to a ledge, or a cannon
    // loading, makes no progress for a while, and is kept beside the ways that make it on foot (or
    // that jump out of the cannon before it fires).
    std::map<int, int> carriedBest;
    for (int i : order)
      if (!taken[i] && children[i].carried && !carriedBest.count(children[i].carried))
        carriedBest[children[i].carried] = i;
    for (const auto& best : carriedBest)
      if ((int)keep.size() < o.beam) take(best.second);
    for (int i : order)
      if ((int)keep.size() < o.beam && !taken[i] && children[i].grounded) take(i);
    for (int i : order)
      if ((int)keep.size() < o.beam && !taken[i]) take(i);
    std::vector<Node> kept;
    next.resize(keep.size());
    for (size_t i = 0; i < keep.size(); ++i) {
      kept.push_back(children[keep[i]]);
      std::swap(next[i], childStates[keep[i]]);
    }
    std::swap(states, next);
    layers.nodes.push_back(std::move(kept));
    if (children[order[0]].score > best + 1) {
      best = children[order[0]].score;
      bestAt = layer;
    }
    if ((layer - bestAt) * o.step > goal.stall) {
      result.frames = (layer + 1) * o.step;
      result.route = layers.RouteTo(0, nullptr, o.step, start);
      result.survives = true;
      result.why =
          "no way on past x " + std::to_string((int)best) + " for " + std::to_string(goal.stall) + " frames";
      break;
    }
  }
  return result;
}

namespace {

// The search on from where 'prefix' has taken the simulation (a touch it left down goes up at frame
// 'releaseAt'): the prefix and the way found, which reaches the finish. False (why) when none is.
bool SearchOn(Sim& sim, const SearchOptions& o, const Route& prefix, int releaseAt, Route* route,
              std::string* why) {
  SearchGoal goal;
  goal.horizon = o.most - sim.FrameCount();
  goal.releaseAt = releaseAt;
  const SearchResult r = Search(sim, o, goal);
  if (!r.reached) {
    *why = r.why.empty() ? "the level was not finished" : r.why;
    return false;
  }
  *route = prefix;
  for (const LeanFrom& l : r.route.leans)
    if (route->leans.back().lean != l.lean) route->leans.push_back(l);
  route->taps.insert(route->taps.end(), r.route.taps.begin(), r.route.taps.end());
  route->frames = sim.FrameCount();
  return true;
}

} // namespace

bool FindRoute(Sim& sim, const SearchOptions& o, Route* route, std::string* why) {
  sim.Restart();
  SearchGoal goal;
  goal.horizon = o.most;
  const SearchResult r = Search(sim, o, goal);
  if (!r.reached) {
    *why = r.why.empty() ? "the level was not finished within " + std::to_string(o.most) + " frames" : r.why;
    return false;
  }
  *route = r.route;
  return true;
}

bool FindSecretRoute(Sim& sim, const SearchOptions& o, Route* route, std::string* why) {
  sim.Restart();
  Route prefix;
  prefix.leans.push_back({0, Lean::Left});
  const int period = 15, hold = 6;
  int f = 0, releaseAt = -1;
  for (; f < 60 * 20 && g_levelCurrentData.secretsTaken == 0; ++f) {
    Controls in;
    in.lean = Lean::Left;
    in.down = f % period == 0;
    in.up = f % period == hold;
    if (in.down) prefix.taps.push_back({f, hold}), releaseAt = f + hold;
    if (in.up) releaseAt = -1;
    sim.Frame(in);
    if (sim.Dead()) {
      *why = "the hero dies on the way to the secret item, at frame " + std::to_string(f);
      return false;
    }
  }
  if (g_levelCurrentData.secretsTaken == 0) {
    *why = "the hero does not reach the secret item; he stops at x " + std::to_string((int)sim.Hero().x) +
           ", y " + std::to_string((int)sim.Hero().y);
    return false;
  }
  if (!SearchOn(sim, o, prefix, releaseAt, route, why)) {
    *why = "from the secret item on: " + *why;
    return false;
  }
  return true;
}

bool FindRouteFrom(Sim& sim, const SearchOptions& o, const Route& before, float from, Route* route,
                   std::string* why) {
  sim.Restart();
  Route prefix;
  prefix.leans.push_back({0, Lean::Right});
  int releaseAt = -1;
  size_t tap = 0;
  for (int f = 0; f < before.frames && sim.Hero().x < from; ++f) {
    const Controls in = before.At(f);
    if (prefix.leans.back().lean != in.lean) {
      if (prefix.leans.back().from == f) prefix.leans.pop_back();
      prefix.leans.push_back({f, in.lean});
    }
    for (; tap < before.taps.size() && before.taps[tap].press == f; ++tap)
      prefix.taps.push_back(before.taps[tap]), releaseAt = f + before.taps[tap].hold;
    if (in.up) releaseAt = -1;
    sim.Frame(in);
    if (sim.Dead() || sim.Finished()) {
      *why = "the way kept does not lead to x " + std::to_string((int)from);
      return false;
    }
  }
  return SearchOn(sim, o, prefix, releaseAt, route, why);
}

RouteTrial::RouteTrial(Sim& sim, const Route& route) : sim_(sim), route_(route) {
  sim_.Restart();
  const int limit = route_.frames + 120;
  const std::vector<Controls> t = Timeline(route_, limit);
  for (int f = 0; f < limit; ++f) {
    if (f % kSaveEvery == 0) {
      saved_.emplace_back();
      sim_.Save(&saved_.back());
    }
    sim_.Frame(t[f]);
    prints_.push_back(sim_.Fingerprint());
    xs_.push_back(sim_.Hero().x);
    if (sim_.Dead() || sim_.Finished()) break;
  }
  outcome_.frames = sim_.FrameCount();
  outcome_.dead = sim_.Dead();
  outcome_.finished = sim_.Finished() && !outcome_.dead;
  outcome_.levelTime = g_levelCurrentData.levelTime;
  finished_ = outcome_.finished;
}

bool RouteTrial::FinishesShifted(int i, int shift) {
  std::vector<Tap> taps = route_.taps;
  const Tap was = taps[i];
  taps[i].press += shift;
  if (!Apart(taps)) return false;
  // Both touches are up after the later one's release.
  const int from = std::min(was.press, taps[i].press), alike = std::max(was.press, taps[i].press) + was.hold;
  return FinishesTimedBySight(taps, i, from, alike, std::abs(shift) + 2);
}

bool RouteTrial::FinishesTimedBySight(std::vector<Tap> taps, int i, int from, int alike, int most) {
  if (FinishesWith(taps, from, alike)) return true;
  // A person a frame late on this jump, or whose jump held longer met a roof, is that much behind
  // on the run after it (where what carries him does not keep to the ground's pace: a bubble, a
  // platform), and times the later jumps by what he sees: the rest of the route as much later.
  const int settled = alike + 30;
  if (settled >= (int)xs_.size()) return false;
  Route moved = route_;
  moved.taps = taps;
  const std::vector<Controls> t = Timeline(moved, settled + 1);
  const int save = std::min(from / kSaveEvery, (int)saved_.size() - 1);
  sim_.Restore(saved_[save]);
  for (int f = save * kSaveEvery; f <= settled; ++f) {
    sim_.Frame(t[f]);
    if (sim_.Dead()) return false;
  }
  const int lag = (int)std::lround((xs_[settled] - sim_.Hero().x) / 5.6f);
  if (lag == 0 || std::abs(lag) > most) return false;
  for (size_t j = i + 1; j < taps.size(); ++j)
    if (taps[j].press > settled) taps[j].press += lag;
  if (!Apart(taps)) return false;
  moved.taps = taps;
  for (LeanFrom& l : moved.leans)
    if (l.from > settled) l.from += lag;
  return FinishesWith(moved, from, (int)prints_.size());
}

bool RouteTrial::FinishesWithout(int i) {
  std::vector<Tap> taps = route_.taps;
  const Tap was = taps[i];
  taps.erase(taps.begin() + i);
  return FinishesWith(taps, was.press, was.press + was.hold);
}

bool RouteTrial::FinishesWith(const std::vector<Tap>& taps, int from, int alike) {
  Route moved = route_;
  moved.taps = taps;
  return FinishesWith(moved, from, alike);
}

bool RouteTrial::FinishesWith(const Route& moved, int from, int alike) {
  const int limit = route_.frames + 120;
  const std::vector<Controls> t = Timeline(moved, limit);
  const int save = std::min(from / kSaveEvery, (int)saved_.size() - 1);
  sim_.Restore(saved_[save]);
  for (int f = save * kSaveEvery; f < limit; ++f) {
    sim_.Frame(t[f]);
    if (sim_.Dead()) return false;
    if (sim_.Finished()) return true;
    // Back on the route's own play: the rest plays as the route does.
    if (f > alike && f < (int)prints_.size() && sim_.Fingerprint() == prints_[f]) return finished_;
  }
  return false;
}

bool RouteTrial::FinishesHeld(int i, int change) {
  std::vector<Tap> taps = route_.taps;
  const Tap was = taps[i];
  taps[i].hold += change;
  if (taps[i].hold < 1 || !Apart(taps)) return false;
  return FinishesTimedBySight(taps, i, was.press, was.press + std::max(was.hold, taps[i].hold),
                              std::abs(change) + 2);
}

namespace {

// How far a change may go either way, a frame at a time up to 'most', while 'finishes' holds.
Window Stretch(int most, const std::function<bool(int)>& finishes) {
  Window w;
  while (w.early < most && finishes(-(w.early + 1)))
    ++w.early;
  while (w.late < most && finishes(w.late + 1))
    ++w.late;
  return w;
}

// The window of every tap of the route, by 'of'.
std::vector<Window> EveryTap(Sim& sim, const Route& route, Window (RouteTrial::*of)(int, int), int most) {
  RouteTrial trial(sim, route);
  std::vector<Window> out;
  for (size_t i = 0; i < route.taps.size(); ++i)
    out.push_back(trial.Finishes() ? (trial.*of)((int)i, most) : Window());
  return out;
}

} // namespace

Window RouteTrial::HoldWindowOf(int i, int most) {
  return Stretch(most, [&](int change) { return FinishesHeld(i, change); });
}

Window RouteTrial::WindowOf(int i, int most) {
  return Stretch(most, [&](int shift) { return FinishesShifted(i, shift); });
}

std::vector<Window> MeasureWindows(Sim& sim, const Route& route, int most) {
  return EveryTap(sim, route, &RouteTrial::WindowOf, most);
}

std::vector<Window> MeasureHoldWindows(Sim& sim, const Route& route, int most) {
  return EveryTap(sim, route, &RouteTrial::HoldWindowOf, most);
}

void DropNeedlessTaps(Sim& sim, Route* route, size_t first) {
  const int unseen = UnseenLeaps(sim, *route);
  for (int i = (int)route->taps.size() - 1; i >= (int)first; --i) {
    RouteTrial trial(sim, *route);
    if (!trial.Finishes() || !trial.FinishesWithout(i)) continue;
    Route without = *route;
    without.taps.erase(without.taps.begin() + i);
    // Not where another jump then ends out of sight.
    if (UnseenLeaps(sim, without) <= unseen) *route = without;
  }
}

int NarrowestOf(const std::vector<Window>& windows) {
  int n = 99;
  for (const Window& w : windows)
    n = std::min(n, w.Narrowest());
  return n;
}

int HeldRoom(const Window& w, int hold, int most) {
  return std::min(w.early >= hold - 1 ? most : w.early, w.late);
}

void LeanOnWhereItMay(Sim& sim, Route* route) {
  int before = -1;
  for (int i = (int)route->leans.size() - 1; i >= 1; --i) {
    if (route->leans[i].lean == Lean::Right || route->leans[i - 1].lean != Lean::Right) continue;
    Route on = *route;
    on.leans.erase(on.leans.begin() + i);
    // The lean after it, right again, merges into the one before.
    if (i < (int)on.leans.size() && on.leans[i].lean == Lean::Right) on.leans.erase(on.leans.begin() + i);
    RouteTrial trial(sim, on);
    if (!trial.Finishes()) continue;
    on.frames = trial.Result().frames;
    // Running on where the route stood or slowed may take him into a jump he cannot see the end of.
    if (UnseenLeaps(sim, on) > UnseenLeaps(sim, *route)) continue;
    // Only where it leaves a person's timing as much room as the route did.
    if (before < 0) before = NarrowestOf(MeasureWindows(sim, *route, 12));
    const int after = NarrowestOf(MeasureWindows(sim, on, 12));
    if (after < before) continue;
    *route = on, before = after;
  }
}

namespace {

// Moves one part of each tap of the route ('part': its press or its hold), in turn, to the middle of
// the window 'of' measures for it. Twice over: a tap changed shifts the room the ones after it have.
// A change is kept where the route still finishes, no more of its jumps end out of sight (pressed
// earlier, he may not have seen a jump's end yet) and 'keep' takes it.
void Centre(Sim& sim, Route* route, int most, size_t first, Window (RouteTrial::*of)(int, int),
            int Tap::*part, const std::function<bool(const Route&)>& keep) {
  const int unseen = UnseenLeaps(sim, *route);
  for (size_t i = 0; i < 2 * route->taps.size(); ++i) {
    const int t = (int)(i % route->taps.size());
    if (t < (int)first) continue;
    RouteTrial trial(sim, *route);
    if (!trial.Finishes()) return;
    const Window w = (trial.*of)(t, most);
    const int change = (w.late - w.early) / 2;
    if (change == 0) continue;
    Route centred = *route;
    centred.taps[t].*part += change;
    if (!RouteTrial(sim, centred).Finishes() || UnseenLeaps(sim, centred) > unseen || !keep(centred))
      continue;
    *route = centred;
  }
}

} // namespace

void CentreTaps(Sim& sim, Route* route, int most, size_t first) {
  Centre(sim, route, most, first, &RouteTrial::WindowOf, &Tap::press, [](const Route&) { return true; });
}

void CentreHolds(Sim& sim, Route* route, int most, size_t first) {
  // No press is left a narrower window than the narrowest it had.
  int room = NarrowestOf(MeasureWindows(sim, *route, most));
  Centre(sim, route, most, first, &RouteTrial::HoldWindowOf, &Tap::hold, [&](const Route& held) {
    const int after = NarrowestOf(MeasureWindows(sim, held, most));
    if (after < room) return false;
    room = after;
    return true;
  });
}

namespace {

// The room a jump leaves a person: how many frames earlier or later it may be pressed (the narrower
// side), and how many shorter or longer held (HeldRoom).
struct Room {
  int pressed = 0, held = 0;
  int Narrowest() const { return std::min(pressed, held); }
};

// The room tap 'i' of the route 'trial' plays leaves.
Room RoomOf(RouteTrial& trial, const Route& route, int i, int most) {
  return Room{trial.WindowOf(i, most).Narrowest(),
              HeldRoom(trial.HoldWindowOf(i, most), route.taps[i].hold, most)};
}

// The room of every tap of the route (none where it does not finish).
std::vector<Room> RoomsOf(Sim& sim, const Route& route, int most) {
  RouteTrial trial(sim, route);
  std::vector<Room> rooms(route.taps.size());
  if (!trial.Finishes()) return rooms;
  for (size_t i = 0; i < route.taps.size(); ++i)
    rooms[i] = RoomOf(trial, route, (int)i, most);
  return rooms;
}

// Each of the first 'count' jumps of 'after' but 'except' has, either way, the room 'asked' or at
// least what it had in 'before'.
bool KeepsRoom(const std::vector<Room>& before, const std::vector<Room>& after, size_t count, int asked,
               size_t except = SIZE_MAX) {
  if (before.size() < count || after.size() < count) return false;
  for (size_t i = 0; i < count; ++i)
    if (i != except && (after[i].pressed < std::min(before[i].pressed, asked) ||
                        after[i].held < std::min(before[i].held, asked)))
      return false;
  return true;
}

} // namespace

void WidenHolds(Sim& sim, Route* route, int asked, int most) {
  const int unseen = UnseenLeaps(sim, *route);
  std::vector<Room> rooms = RoomsOf(sim, *route, most);
  for (size_t t = 0; t < route->taps.size(); ++t) {
    if (rooms[t].Narrowest() >= asked) continue;
    // Each way of pressing and holding it that leaves it more room, by its room.
    std::vector<std::pair<int, Route>> wider;
    for (int hold = 1; hold <= route->taps[t].hold + most; ++hold) {
      if (hold == route->taps[t].hold) continue;
      Route held = *route;
      held.taps[t].hold = hold;
      if (!Apart(held.taps)) continue;
      RouteTrial heldTrial(sim, held);
      if (!heldTrial.Finishes()) continue;
      const Window w = heldTrial.WindowOf((int)t, most);
      // Pressed where it was, in the middle of the frames it may now come at, and half way.
      const int centre = (w.late - w.early) / 2;
      std::vector<int> shifts = {0};
      for (int shift : {centre / 2, centre})
        if (std::find(shifts.begin(), shifts.end(), shift) == shifts.end()) shifts.push_back(shift);
      for (int shift : shifts) {
        Route moved = held;
        moved.taps[t].press += shift;
        if (!Apart(moved.taps)) continue;
        RouteTrial trial(sim, moved);
        if (!trial.Finishes()) continue;
        const Room room = RoomOf(trial, moved, (int)t, most);
        // Its press keeps the room the level asks, or what it had.
        if (room.pressed >= std::min(rooms[t].pressed, asked) && room.Narrowest() > rooms[t].Narrowest())
          wider.emplace_back(room.Narrowest(), moved);
      }
    }
    std::stable_sort(
        wider.begin(), wider.end(),
        [](const std::pair<int, Route>& a, const std::pair<int, Route>& b) { return a.first > b.first; });
    // The widest that leaves every other jump the room the level asks, or what it had, either way,
    // and no more jumps out of sight; a few tried, each a measure of the whole route.
    for (size_t c = 0; c < wider.size() && c < 6; ++c) {
      const Route& best = wider[c].second;
      if (UnseenLeaps(sim, best) > unseen) continue;
      const std::vector<Room> after = RoomsOf(sim, best, most);
      if (!KeepsRoom(rooms, after, after.size(), asked, t)) continue;
      *route = best, rooms = after;
      break;
    }
  }
}

void SearchOnForRoom(Sim& sim, const SearchOptions& base, Route* route, size_t tap, int asked, int most) {
  if (tap >= route->taps.size()) return;
  RouteTrial kept(sim, *route);
  if (!kept.Finishes()) return;
  const int frames = kept.Result().frames;
  const int unseen = UnseenLeaps(sim, *route);
  const std::vector<Room> rooms = RoomsOf(sim, *route, most);
  // From a little before where the jump is pressed: the taps pressed before he first passes there
  // stay, as FindRouteFrom keeps them.
  sim.Restart();
  for (int f = 0; f < route->taps[tap].press; ++f)
    sim.Frame(route->At(f));
  const float from = sim.Hero().x - 120;
  size_t first = 0;
  sim.Restart();
  for (int f = 0; f < frames && sim.Hero().x < from; ++f) {
    while (first < route->taps.size() && route->taps[first].press == f)
      ++first;
    sim.Frame(route->At(f));
  }
  // The narrowest room of the taps from 'first' on.
  auto narrowest = [&](const std::vector<Room>& of) {
    int n = 99;
    for (size_t i = first; i < of.size(); ++i)
      n = std::min(n, of[i].Narrowest());
    return n;
  };
  const int own = narrowest(rooms);
  int best = own, bestFrames = frames;
  Route chosen = *route;
  // The kinds of search, in order, until one leaves the new jumps the room asked.
  std::vector<SearchOptions> kinds;
  for (int apart : {asked + 1, 2 * asked + 2})
    for (int step : {4, 3, 5})
      for (const std::vector<int>& holds :
           std::vector<std::vector<int>>{{5, 14}, {8, 14}, {10, 16}, {5, 10, 14}}) {
        SearchOptions o = base;
        o.apart = apart, o.step = step, o.holds = holds;
        kinds.push_back(o);
      }
  for (size_t k = 0; k < kinds.size() && best < asked; ++k) {
    const SearchOptions& o = kinds[k];
    Route found;
    std::string why;
    if (!FindRouteFrom(sim, o, *route, from, &found, &why)) continue;
    DropNeedlessTaps(sim, &found, first);
    LeanOnWhereItMay(sim, &found);
    CentreTaps(sim, &found, most, first);
    CentreHolds(sim, &found, most, first);
    WidenHolds(sim, &found, asked, most);
    RouteTrial trial(sim, found);
    if (!trial.Finishes() || trial.Result().frames > frames + 120 || UnseenLeaps(sim, found) > unseen)
      continue;
    const std::vector<Room> after = RoomsOf(sim, found, most);
    const int room = narrowest(after);
    // Of those with more room than its own, the one with the most; of two alike, the shorter.
    if (!KeepsRoom(rooms, after, first, asked) || room <= own || room < best ||
        (room == best && trial.Result().frames >= bestFrames))
      continue;
    best = room, bestFrames = trial.Result().frames, chosen = found;
    chosen.frames = bestFrames;
  }
  *route = chosen;
}

} // namespace levelgen
