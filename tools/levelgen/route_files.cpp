// The repository's routes: checked against the levels, copied beside them, and found anew.
#include "route_files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files.h"
#include "game_globals.h"
#include "level_gen.h"
#include "level_layout.h"

namespace levelgen {

namespace {

std::string Label(int level) {
  if (level == kMiniGameLevel) return "the mini-game's course";
  const int keep = g_levelSelected;
  g_levelSelected = level;
  char id[16] = "";
  CalculateWorldID(id, sizeof id);
  g_levelSelected = keep;
  // A level of no set is reached only by the next-level step.
  return std::string(id) == "0-0" ? "between the sets" : id;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileAtomically(path.c_str(), text.data(), text.size());
}

// The search for a level: its jumps kept far enough apart that each may move by the window the
// search seeks without meeting the next.
SearchOptions OptionsFor(int level, int beam) {
  SearchOptions o;
  if (beam > 0) o.beam = beam;
  o.apart = WindowSought(level) + 2;
  return o;
}

// The search's options with jumps as close as a press moved by the window asked allows: tried where
// the usual options find no way, since a way that waits to see where it goes may need a jump soon
// after the one before.
SearchOptions CloserFor(int level, int beam) {
  SearchOptions o = OptionsFor(level, beam);
  o.apart = WindowAsked(level) + 1;
  return o;
}

// The hero's x at each press of a route.
std::vector<float> PressPlaces(Sim& sim, const Route& route) {
  std::vector<float> at;
  sim.Restart();
  size_t tap = 0;
  for (int f = 0; f < route.frames && tap < route.taps.size(); ++f) {
    while (tap < route.taps.size() && route.taps[tap].press == f)
      at.push_back(sim.Hero().x), ++tap;
    sim.Frame(route.At(f));
  }
  return at;
}

// The section of a level that x lies in; before the first, the first (what a gun shoots along the
// start's floor comes from it); -1 for a level of no sections, and past the last (the run to the
// end's room and the room, which no easing changes).
int SectionOf(const Level& level, float x) {
  // Past the last section, the run to the end's room and the room itself: no section's.
  if (level.sections.empty() || x > level.sections.back().to + 60) return -1;
  int found = 0;
  for (size_t i = 0; i < level.sections.size(); ++i)
    if (x >= level.sections[i].from - 60) found = (int)i;
  return found;
}

// A jump of a route that leaves a person less room than the level asks, pressed or held, and the
// hero's x where it is pressed.
struct NarrowJump {
  size_t tap;
  float x;
};

// The jumps of the route that leave less room than 'asked' either way, in order.
std::vector<NarrowJump> NarrowJumps(Sim& sim, const Route& route, int asked) {
  const int most = 2 * asked + 2;
  const std::vector<Window> pressed = MeasureWindows(sim, route, 12);
  const std::vector<Window> held = MeasureHoldWindows(sim, route, most);
  const std::vector<float> at = PressPlaces(sim, route);
  std::vector<NarrowJump> narrow;
  for (size_t i = 0; i < pressed.size() && i < at.size(); ++i)
    if (pressed[i].Narrowest() < asked || HeldRoom(held[i], route.taps[i].hold, most) < asked)
      narrow.push_back({i, at[i]});
  return narrow;
}

// The narrowest and median of the room the jumps of a route have, for a route file's figures.
std::string NarrowestAndMedian(std::vector<int> room) {
  std::sort(room.begin(), room.end());
  return "narrowest " + std::to_string(room.front()) + ", median " + std::to_string(room[room.size() / 2]);
}

// Writes the route of a level, eased by 'slack', into 'routes' with its figures: its length, and how
// far each jump may be pressed earlier or later and held shorter or longer; "" or why not.
std::string WriteRoute(int level, const std::string& routes, const Route& route,
                       const std::vector<int>& slack) {
  const std::string name = "level " + std::to_string(level) + " (" + Label(level) + ")";
  Sim sim;
  if (!sim.Start(level, LevelFile(level, slack))) return name + " does not load";
  RouteTrial trial(sim, route);
  if (!trial.Finishes()) return name + ": the route does not finish";
  const int most = 2 * WindowSought(level) + 2;
  std::vector<int> pressed, held;
  for (const Window& w : MeasureWindows(sim, route, 12))
    pressed.push_back(w.Narrowest());
  const std::vector<Window> holds = MeasureHoldWindows(sim, route, most);
  for (size_t i = 0; i < holds.size(); ++i)
    held.push_back(HeldRoom(holds[i], route.taps[i].hold, most));
  const std::string figures =
      std::to_string(trial.Result().frames) + " frames of play, " + std::to_string(route.taps.size()) +
      " jumps; " +
      (route.taps.empty() ? std::string("windows none (no jump)")
                          : "windows " + NarrowestAndMedian(pressed) + " frames either way; held " +
                                NarrowestAndMedian(held) + " frames shorter or longer");
  const std::string where = level == kMiniGameLevel
                                ? "the mini-game, opened from the main menu of a fresh start at 480x320,"
                                : "the program started with --level " + std::to_string(level) + ",";
  std::string comment = "The route of level " + std::to_string(level) + " (" + Label(level) +
                        "), found by search over the game's own simulation (levelgen --search).\n" +
                        "Played in " + where + " it " +
                        (level == kMiniGameLevel ? "wins the course" : "reaches the door") +
                        " without a death.\n" + figures;
  bool any = false;
  std::string line = "\n" + std::string(kSlackWord);
  for (int v : slack)
    line += " " + std::to_string(v), any = any || v > 0;
  if (any) comment += line;
  const std::string path = routes + "/" + RouteFileName(level);
  Route played = route;
  played.frames = trial.Result().frames;
  played.keys = ArrowKeys(sim, played);
  if (!WriteText(path, JournalOf(played, level, comment))) return "cannot write " + path;
  printf("%s: %s%s%s\n", name.c_str(), figures.c_str(), any ? "; " : "", any ? line.substr(1).c_str() : "");
  fflush(stdout);
  return "";
}

// Holds each jump of the route kept in 'routes' for the middle of the lengths it may be held
// (CentreHolds), pressed sooner or later with it where that leaves more room (WidenHolds), finds the
// way on anew from before a jump that still leaves less room than asked (SearchOnForRoom: the level
// keeps its easing here), and writes it back; "" or why not.
std::string CentreKeptHolds(int level, const std::string& routes, int beam) {
  Route route;
  const std::string why = CheckRoute(level, routes, &route);
  if (!why.empty()) return "level " + std::to_string(level) + ": " + why;
  const std::vector<int> slack = SlackIn(routes, level);
  const Level made = MakeLevel(level, slack);
  const int asked = WindowSought(level);
  Sim sim;
  if (!sim.Start(level, EncodeLevelFile(made.records, made.header)))
    return "level " + std::to_string(level) + " does not load";
  CentreHolds(sim, &route, 2 * asked + 2);
  WidenHolds(sim, &route, asked, 2 * asked + 2);
  const std::vector<NarrowJump> narrow = NarrowJumps(sim, route, asked);
  if (!narrow.empty())
    SearchOnForRoom(sim, OptionsFor(level, beam), &route, narrow.front().tap, asked, 2 * asked + 2);
  return WriteRoute(level, routes, route, slack);
}

// Finds, trims and centres the route of one level and writes it into 'routes'; "" or why not.
// With 'loosen', a section no route passes, or passes only with a jump whose window (pressed or
// held) is narrower than the search seeks for the level (WindowSought), is eased a step (its slack)
// and the search made again, up to kMostEase steps a section and one more, which leaves plain floor
// in its place; else the level is taken with the slack given.
std::string SearchOne(int level, const std::string& routes, int beam, bool loosen, std::vector<int> slack) {
  const std::string name = "level " + std::to_string(level) + " (" + Label(level) + ")";
  const int asked = WindowSought(level);
  Route route;
  std::vector<Window> windows;
  std::string eased;
  // The last round that found a route: taken when easing further finds none.
  bool found = false;
  Route foundRoute;
  std::vector<int> foundSlack;
  int easedFrom = -1; // the first section eased since the last round that found a route
  for (int round = 0;; ++round) {
    const Level made = MakeLevel(level, slack);
    slack.resize(made.sections.size());
    Sim sim;
    if (!sim.Start(level, EncodeLevelFile(made.records, made.header))) return name + " does not load";
    std::string why;
    std::vector<int> ease;
    // Eased past the start of section 'easedFrom', the level keeps the way the last route took to
    // it; the search goes on from there when it finds no way of its own.
    std::string whyCloser;
    bool way = FindRoute(sim, OptionsFor(level, beam), &route, &why) ||
               FindRoute(sim, CloserFor(level, beam), &route, &whyCloser);
    if (!way && found && easedFrom >= 0) {
      std::string whyOn;
      way = FindRouteFrom(sim, OptionsFor(level, beam), foundRoute, (float)made.sections[easedFrom].from - 60,
                          &route, &whyOn);
      if (!way) why += "; on from the way kept: " + whyOn;
    }
    if (!way) {
      if (!loosen) return name + ": no route: " + why;
      // The search's best way: where it stopped.
      sim.Restart();
      SearchResult best = Search(sim, OptionsFor(level, beam), SearchGoal());
      sim.Restart();
      Play(sim, best.route, 0);
      ease.push_back(SectionOf(made, sim.Hero().x));
      eased += " (no route: " + why + ", at x " + std::to_string((int)sim.Hero().x) + ")";
    } else {
      DropNeedlessTaps(sim, &route);
      LeanOnWhereItMay(sim, &route);
      CentreTaps(sim, &route, 2 * asked + 2);
      windows = MeasureWindows(sim, route, 12);
      // A press centred moves the frames the next may come at: centred again while that widens a
      // window short of what the level asks.
      for (int pass = 0; pass < 3 && NarrowestOf(windows) < asked; ++pass) {
        Route again = route;
        CentreTaps(sim, &again, 2 * asked + 2);
        const std::vector<Window> wider = MeasureWindows(sim, again, 12);
        if (NarrowestOf(wider) <= NarrowestOf(windows) || !RouteTrial(sim, again).Finishes()) break;
        route = again, windows = wider;
      }
      if (!RouteTrial(sim, route).Finishes()) return name + ": the trimmed route does not finish";
      // Each jump held for the middle of the lengths it may be held, and pressed with it where
      // that leaves more room; a section whose jump must still be held within fewer frames either
      // way than the level asks (an island a frame more overshoots) is eased as a press's is.
      CentreHolds(sim, &route, 2 * asked + 2);
      WidenHolds(sim, &route, asked, 2 * asked + 2);
      // A jump past every section (the end's room) no easing widens: the way on from before it is
      // found anew where another leaves more room.
      std::vector<NarrowJump> narrow = NarrowJumps(sim, route, asked);
      for (const NarrowJump& n : narrow)
        if (SectionOf(made, n.x) < 0) {
          SearchOnForRoom(sim, OptionsFor(level, beam), &route, n.tap, asked, 2 * asked + 2);
          narrow = NarrowJumps(sim, route, asked);
          break;
        }
      found = true, foundRoute = route, foundSlack = slack;
      for (const NarrowJump& n : narrow)
        ease.push_back(SectionOf(made, n.x));
      if (ease.empty() || !loosen) break;
    }
    bool eased1 = false;
    std::sort(ease.begin(), ease.end());
    ease.erase(std::unique(ease.begin(), ease.end()), ease.end());
    if (way) easedFrom = -1;
    for (int i : ease)
      if (i >= 0 && slack[i] <= kMostEase) {
        ++slack[i], eased1 = true;
        if (easedFrom < 0 || i < easedFrom) easedFrom = i;
      }
    if (!eased1) {
      if (!found) return name + ": no route, every section eased as far as it goes" + eased;
      break; // the windows stay as they are; the report says so
    }
  }
  return WriteRoute(level, routes, foundRoute, foundSlack);
}

// Finds the secret route of a level, on the level eased as its route in 'routes' says, and writes
// it there; "" or why not.
std::string SearchSecret(int level, const std::string& routes, int beam) {
  const std::string name = "level " + std::to_string(level) + " (" + Label(level) + ")";
  const std::vector<int> slack = SlackIn(routes, level);
  Sim sim;
  if (!sim.Start(level, LevelFile(level, slack))) return name + " does not load";
  Route route;
  std::string why;
  std::string whyCloser;
  if (!FindSecretRoute(sim, OptionsFor(level, beam), &route, &why) &&
      !FindSecretRoute(sim, CloserFor(level, beam), &route, &whyCloser))
    return name + ": no secret route: " + why;
  sim.Restart();
  const Outcome o = Play(sim, route);
  if (!o.finished || g_levelCurrentData.secretsTaken != 1) return name + ": the secret route does not hold";
  char figures[120];
  snprintf(figures, sizeof figures, "%d frames of play, %zu jumps", o.frames, route.taps.size());
  const std::string comment =
      "The secret route of level " + std::to_string(level) + " (" + Label(level) +
      "), found by search over the game's own simulation (levelgen --search).\n"
      "Played in the program started with --level " +
      std::to_string(level) +
      ", it climbs the wall behind the start to the secret item, then reaches the door without a death.\n" +
      figures;
  const std::string path = routes + "/" + SecretRouteFileName(level);
  route.frames = o.frames;
  route.keys = ArrowKeys(sim, route);
  if (!WriteText(path, JournalOf(route, level, comment))) return "cannot write " + path;
  printf("%s, the secret route: %s\n", name.c_str(), figures);
  fflush(stdout);
  return "";
}

bool IsSecretLevel(int level) {
  static const std::vector<int> secrets = SecretLevels();
  return std::find(secrets.begin(), secrets.end(), level) != secrets.end();
}

} // namespace

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

bool HasRoute(int level) { return level >= 1 && level <= 250; }

std::vector<int> RouteLevels() {
  std::vector<int> levels;
  for (int n : LevelNumbers())
    if (HasRoute(n)) levels.push_back(n);
  return levels;
}

std::vector<unsigned char> LevelFile(int level, const std::vector<int>& slack) {
  const Level made = MakeLevel(level, slack);
  return EncodeLevelFile(made.records, made.header);
}

std::vector<int> SlackOf(const std::string& journal) {
  std::vector<int> slack;
  const size_t at = journal.find(std::string("# ") + kSlackWord);
  if (at == std::string::npos) return slack;
  // The words of that line only.
  const size_t from = at + 2 + strlen(kSlackWord), end = journal.find('\n', at);
  std::istringstream words(journal.substr(from, end == std::string::npos ? std::string::npos : end - from));
  for (int v; words >> v;)
    slack.push_back(v);
  return slack;
}

std::vector<int> SlackIn(const std::string& routes, int level) {
  std::string text;
  if (routes.empty() || !ReadText(routes + "/" + RouteFileName(level), &text)) return {};
  return SlackOf(text);
}

std::string RouteFileName(int level) { return "level" + std::to_string(level) + ".txt"; }
std::string SecretRouteFileName(int level) { return "level" + std::to_string(level) + "-secret.txt"; }

int WindowAsked(int level) {
  if (level == kMiniGameLevel) return 3;
  const Place p = PlaceOf(level);
  if (p.set < 0) return level > 150 ? 2 : 3;
  if (p.set / 2 == 0) return 6;
  if (p.set / 2 >= 10 || p.set % 2 == 1) return 2;
  return 3;
}

int WindowSought(int level) {
  const Place p = PlaceOf(level);
  const bool world = p.set >= 2 && p.set / 2 <= 3;
  if (!world || p.count < 2) return WindowAsked(level);
  const float along = (float)p.index / (float)(p.count - 1);
  // The first half of a casual set seeks 2 frames more either way, of a hardcore set 1.
  return WindowAsked(level) + (along < 0.5f ? (p.set % 2 == 1 ? 1 : 2) : 0);
}

namespace {

// Plays a route kept in 'routes' (the level's own, or its secret one) on the level as its route
// eases it; "" when it finishes without a death (taking the secret item, for the secret one).
std::string CheckKept(int level, const std::string& routes, bool secret, Route* out) {
  const std::string path = routes + "/" + (secret ? SecretRouteFileName(level) : RouteFileName(level));
  std::string text, why;
  Route route;
  if (!ReadText(path, &text)) return (secret ? "no secret route " : "no route ") + path;
  if (!RouteOfJournal(text, level, &route, &why)) return path + ": " + why;
  Sim sim;
  if (!sim.Start(level, LevelFile(level, secret ? SlackIn(routes, level) : SlackOf(text))))
    return "level " + std::to_string(level) + " does not load";
  const Outcome o = Play(sim, route);
  const std::string at = ", at x " + std::to_string((int)sim.Hero().x);
  if (o.dead) return path + ": the hero dies at frame " + std::to_string(o.frames) + " of play" + at;
  if (secret && g_levelCurrentData.secretsTaken != 1) return path + ": the secret item is not taken";
  if (!o.finished) return path + ": the level is not finished; the hero stops" + at;
  if (out) *out = route;
  return "";
}

} // namespace

std::string CheckRoute(int level, const std::string& routes, Route* out) {
  return CheckKept(level, routes, false, out);
}

std::string CheckSecretRoute(int level, const std::string& routes, Route* out) {
  return CheckKept(level, routes, true, out);
}

std::string CheckRoutes(const std::string& routes, const std::string& out) {
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) return "cannot create " + out + ": " + ec.message();
  std::string stale;
  // Every level's route, then the secret routes (found, where found anew, on the level as the
  // build eases it: that of the route just checked or found).
  for (bool secret : {false, true})
    for (int level : RouteLevels()) {
      if (secret && !IsSecretLevel(level)) continue;
      const std::string name = secret ? SecretRouteFileName(level) : RouteFileName(level);
      std::string why = secret ? CheckSecretRoute(level, routes) : CheckRoute(level, routes);
      if (why.empty()) {
        std::string text;
        if (!ReadText(routes + "/" + name, &text) || !WriteText(out + "/" + name, text))
          return "cannot copy " + name + " into " + out;
        continue;
      }
      // The level no longer plays as its route was found on (the levels or the game's physics
      // changed): the route is found anew here, and the repository's is to be refreshed.
      fprintf(stderr, "levelgen: %s; searching anew\n", why.c_str());
      why = secret ? SearchSecret(level, out, 0) : SearchOne(level, out, 0, false, SlackIn(routes, level));
      if (!why.empty()) return why;
      stale += " " + std::to_string(level) + (secret ? " (secret)" : "");
    }
  if (!stale.empty())
    fprintf(
        stderr,
        "levelgen: the routes of levels%s were found anew for this build: refresh %s with levelgen --search "
        "%s --levels N for each\n",
        stale.c_str(), routes.c_str(), routes.c_str());
  return "";
}

std::string SearchRoutes(const std::vector<int>& levels, const std::string& routes, int jobs, int beam,
                         bool keepSlack, bool holdsOnly) {
  std::error_code ec;
  std::filesystem::create_directories(routes, ec);
  if (ec) return "cannot create " + routes + ": " + ec.message();
  if (jobs < 1) jobs = 1;
  // Each job a process of its own: the game's state is global.
  std::vector<pid_t> children;
  for (int j = 0; j < jobs; ++j) {
    fflush(stdout);
    pid_t pid = jobs == 1 ? 0 : fork();
    if (pid < 0) return "cannot start a search";
    if (pid > 0) {
      children.push_back(pid);
      continue;
    }
    int failed = 0;
    for (size_t i = j; i < levels.size(); i += jobs) {
      std::string why;
      if (holdsOnly) {
        why = CentreKeptHolds(levels[i], routes, beam);
      } else {
        why = SearchOne(levels[i], routes, beam, true,
                        keepSlack ? SlackIn(routes, levels[i]) : std::vector<int>());
        if (why.empty() && IsSecretLevel(levels[i])) why = SearchSecret(levels[i], routes, beam);
      }
      if (!why.empty()) {
        fprintf(stderr, "levelgen: %s\n", why.c_str());
        ++failed;
      }
    }
    if (jobs == 1) return failed ? std::to_string(failed) + " levels have no route" : "";
    fflush(stdout);
    _exit(failed ? 1 : 0);
  }
  int failed = 0;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  return failed ? "the search found no route for some levels" : "";
}

} // namespace levelgen
