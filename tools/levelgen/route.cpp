// Routes: playing them on the simulation, and their journals.
#include "route.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "progress_files.h"

namespace levelgen {

Controls Route::At(int f) const {
  Controls c;
  for (const LeanFrom& l : leans)
    if (l.from <= f) c.lean = l.lean;
  for (const Tap& t : taps) {
    if (t.press == f) c.down = true;
    if (t.press + t.hold == f) c.up = true;
  }
  return c;
}

Outcome Play(Sim& sim, const Route& route, int limit) {
  Outcome o;
  size_t lean = 0, tap = 0;
  Controls c;
  const int end = route.frames + limit;
  while (sim.FrameCount() < end) {
    const int f = sim.FrameCount();
    while (lean < route.leans.size() && route.leans[lean].from <= f)
      c.lean = route.leans[lean++].lean;
    c.down = c.up = false;
    while (tap < route.taps.size() && route.taps[tap].press + route.taps[tap].hold < f)
      ++tap;
    for (size_t t = tap; t < route.taps.size() && route.taps[t].press <= f; ++t) {
      if (route.taps[t].press == f) c.down = true;
      if (route.taps[t].press + route.taps[t].hold == f) c.up = true;
    }
    sim.Frame(c);
    if (sim.Dead()) {
      o.dead = true;
      break;
    }
    if (sim.Finished()) {
      o.finished = true;
      break;
    }
  }
  o.frames = sim.FrameCount();
  o.levelTime = g_levelCurrentData.levelTime;
  o.deaths = o.dead ? 1 : 0;
  return o;
}

void Sight::Add(const myRect& view) {
  right = std::max(right, view.right);
  bottom = std::max(bottom, view.bottom);
}

bool JumpEnded(const gameRect& hero) { return hero.contactFloor == 0 || hero.contactWall == 0; }

bool InSight(const Sight& then, float startX, float endX, float endY) {
  return std::min(endX, startX + kLook) <= then.right && endY <= then.bottom;
}

std::vector<Leap> Leaps(Sim& sim, const Route& route) {
  sim.Restart();
  std::vector<Leap> leaps;
  std::vector<Sight> shown; // by frame: what the screen had shown before it
  Sight sight;
  std::vector<size_t> pending;
  size_t tap = 0;
  for (int f = 0; f < route.frames + 120; ++f) {
    sight.Add(sim.View());
    shown.push_back(sight);
    while (tap < route.taps.size() && route.taps[tap].press == f) {
      leaps.push_back({f, sim.Hero().centerX, false});
      pending.push_back(leaps.size() - 1);
      ++tap;
    }
    sim.Frame(route.At(f));
    const gameRect& h = sim.Hero();
    for (size_t p = 0; p < pending.size();) {
      Leap& l = leaps[pending[p]];
      if (f > l.press + 2 && JumpEnded(h)) {
        const int at = l.press - kReaction;
        l.seen = at >= 0 && InSight(shown[at], l.x, h.centerX, h.centerY);
        pending.erase(pending.begin() + p);
      } else {
        ++p;
      }
    }
    if (sim.Dead() || sim.Finished()) break;
  }
  // A jump that has not ended by the finish (the door takes the hero in the air) ends there.
  for (size_t i : pending) {
    Leap& l = leaps[i];
    const int at = l.press - kReaction;
    l.seen = at >= 0 && InSight(shown[at], l.x, sim.Hero().centerX, sim.Hero().centerY);
  }
  return leaps;
}

int UnseenLeaps(Sim& sim, const Route& route) {
  int n = 0;
  for (const Leap& l : Leaps(sim, route))
    n += l.seen ? 0 : 1;
  return n;
}

std::vector<LeanFrom> ArrowKeys(Sim& sim, const Route& route) {
  std::vector<LeanFrom> keys;
  sim.Restart();
  bool before = false;
  Lean held = Lean::Still;
  for (int f = 0; f < route.frames && !sim.Dead() && !sim.Finished(); ++f) {
    const Controls c = route.At(f);
    const bool arrows = g_accelerometerControl == CONTROL_ARROWS;
    if (arrows && (!before || c.lean != held)) keys.push_back({f, c.lean});
    if (arrows) held = c.lean;
    before = arrows;
    sim.Frame(c);
  }
  return keys;
}

const MiniGameDoor& MiniGameWay() {
  // The loader hands over to the main menu by frame 320; its box unfolds its buttons within 12
  // frames of a tap, and the mini-game's button opens it on its release.
  static const MiniGameDoor door{340, 370, 373, 371, 286, 371, 46};
  return door;
}

namespace {

std::string Touch(int frame, const char* what, int x, int y) {
  return std::to_string(frame) + " touch " + what + " 0 " + std::to_string(x) + " " + std::to_string(y) +
         "\n";
}

// The arrow keys as a lean holds them.
std::string KeyLines(int frame, Lean lean) {
  const std::string f = std::to_string(frame);
  return f + " key right " + (lean == Lean::Right ? "down" : "up") + "\n" + f + " key left " +
         (lean == Lean::Left ? "down" : "up") + "\n";
}

std::string TiltLine(int frame, Lean lean) {
  char line[64];
  snprintf(line, sizeof line, "%d tilt %g 0 0\n", frame, TiltOf(lean));
  return line;
}

} // namespace

std::string JournalOf(const Route& route, int level, const std::string& comment) {
  std::string out;
  std::istringstream lines(comment);
  for (std::string line; std::getline(lines, line);)
    out += "# " + line + "\n";
  int first = kFirstPlayFrame;
  if (level == kMiniGameLevel) {
    const MiniGameDoor& d = MiniGameWay();
    out += Touch(d.boxTap, "down", d.x1, d.y1) + Touch(d.boxTap + 2, "up", d.x1, d.y1);
    out += Touch(d.buttonTap, "down", d.x2, d.y2) + Touch(d.buttonTap + 2, "up", d.x2, d.y2);
    first = d.firstFrame;
  }
  // Lines in frame order: the leans and the taps merged.
  struct Line {
    int frame, order;
    std::string text;
  };
  std::vector<Line> all;
  // A lean from the first frame of play is given with the program's first frame.
  for (const LeanFrom& l : route.leans) {
    const int frame = l.from == 0 && level != kMiniGameLevel ? 0 : first + l.from;
    all.push_back({frame, 0, TiltLine(frame, l.lean)});
  }
  for (const LeanFrom& k : route.keys)
    all.push_back({first + k.from, 3, KeyLines(first + k.from, k.lean)});
  for (const Tap& t : route.taps) {
    all.push_back({first + t.press, 1, Touch(first + t.press, "down", kTapX, kTapY)});
    all.push_back({first + t.press + t.hold, 2, Touch(first + t.press + t.hold, "up", kTapX, kTapY)});
  }
  std::stable_sort(all.begin(), all.end(), [](const Line& a, const Line& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
  });
  // A route that runs on past its last touch or turn (to a door beyond the last jump) says how long
  // it plays: the lean it ends on, given again in its last frame. A reader takes a journal's length
  // from its last line.
  const int last = first + route.frames - 1;
  if (!route.leans.empty() && route.frames > 0 && (all.empty() || all.back().frame < last))
    all.push_back({last, 0, TiltLine(last, route.leans.back().lean)});
  for (const Line& l : all)
    out += l.text;
  return out;
}

bool RouteOfJournal(const std::string& text, int level, Route* route, std::string* why) {
  *route = Route();
  const int first = level == kMiniGameLevel ? MiniGameWay().firstFrame : kFirstPlayFrame;
  std::istringstream lines(text);
  int number = 0, down = -1;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    int frame = 0;
    std::string kind;
    if (!(words >> frame)) continue;
    auto fail = [&](const std::string& reason) {
      *why = "line " + std::to_string(number) + ": " + reason;
      return false;
    };
    if (!(words >> kind)) return fail("no event");
    const int f = frame - first;
    if (kind == "tilt") {
      float x = 0;
      if (!(words >> x)) return fail("a tilt without its reading");
      Lean lean = x < -0.25f ? Lean::Right : x > 0.25f ? Lean::Left : Lean::Still;
      route->leans.push_back({f < 0 ? 0 : f, lean});
    } else if (kind == "touch") {
      std::string what;
      int id = 0, x = 0, y = 0;
      if (!(words >> what >> id >> x >> y)) return fail("a touch without its finger and place");
      if (f < 0) continue; // the way into the mini-game
      if (what == "down") {
        if (down >= 0) return fail("a touch down while one is down");
        down = f;
      } else if (what == "up") {
        if (down < 0) return fail("a touch up with none down");
        route->taps.push_back({down, f - down});
        down = -1;
      } else {
        return fail("a touch is down or up here, not '" + what + "'");
      }
    } else if (kind == "key") {
      // The arrow keys under a tilt zone's arrow buttons follow the leans, which say the way; a
      // writer finds them again by playing the route (ArrowKeys).
      std::string key, how;
      if (!(words >> key >> how) || (key != "left" && key != "right") || (how != "down" && how != "up"))
        return fail("a route's key is the left or right arrow, down or up");
    } else {
      return fail("a route holds tilts, touches and arrow keys, not '" + kind + "'");
    }
    route->frames = std::max(route->frames, f + 1);
  }
  if (down >= 0) {
    *why = "a touch is still down at the end";
    return false;
  }
  if (route->leans.empty() && level != kMiniGameLevel) {
    *why = "no tilt: the hero would not run";
    return false;
  }
  return true;
}

} // namespace levelgen
