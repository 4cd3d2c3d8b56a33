// The repository's routes: checked against the levels, copied beside them, and found anew.
#include "route_files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  *text = s.str();
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileAtomically(path.c_str(), text.data(), text.size());
}

SearchOptions OptionsFor(int beam) {
  SearchOptions o;
  if (beam > 0) o.beam = beam;
  return o;
}

// Finds, trims and centres the route of one level and writes it; "" or why not.
std::string SearchOne(int level, const std::string& routes, int beam) {
  Sim sim;
  if (!sim.Start(level, LevelFile(level))) return "level " + std::to_string(level) + " does not load";
  Route route;
  std::string why;
  if (!FindRoute(sim, OptionsFor(beam), &route, &why))
    return "level " + std::to_string(level) + " (" + Label(level) + "): no route: " + why;
  DropNeedlessTaps(sim, &route);
  CentreTaps(sim, &route, 2 * WindowAsked(level) + 2);
  const std::vector<Window> windows = MeasureWindows(sim, route, 12);
  RouteTrial trial(sim, route);
  if (!trial.Finishes()) return "level " + std::to_string(level) + ": the trimmed route does not finish";
  std::vector<int> narrow;
  for (const Window& w : windows)
    narrow.push_back(w.Narrowest());
  std::sort(narrow.begin(), narrow.end());
  char figures[200];
  snprintf(figures, sizeof figures, "%d frames of play, %zu jumps; windows %s", trial.Result().frames,
           route.taps.size(),
           narrow.empty() ? "none (no jump)"
                          : ("narrowest " + std::to_string(narrow.front()) + ", median " +
                             std::to_string(narrow[narrow.size() / 2]) + " frames either way")
                                .c_str());
  const std::string where = level == kMiniGameLevel
                                ? "the mini-game, opened from the main menu of a fresh start at 480x320,"
                                : "the program started with --level " + std::to_string(level) + ",";
  const std::string comment = "The route of level " + std::to_string(level) + " (" + Label(level) +
                              "), found by search over the game's own simulation (levelgen --search).\n" +
                              "Played in " + where + " it " +
                              (level == kMiniGameLevel ? "wins the course" : "reaches the door") +
                              " without a death.\n" + figures;
  const std::string path = routes + "/" + RouteFileName(level);
  if (!WriteText(path, JournalOf(route, level, comment))) return "cannot write " + path;
  printf("level %d (%s): %s\n", level, Label(level).c_str(), figures);
  fflush(stdout);
  return "";
}

} // namespace

bool HasRoute(int level) { return level >= 1 && level <= 250 && level != 19; }

std::vector<int> RouteLevels() {
  std::vector<int> levels;
  for (int n : LevelNumbers())
    if (HasRoute(n)) levels.push_back(n);
  return levels;
}

std::vector<unsigned char> LevelFile(int level) {
  const Level made = MakeLevel(level);
  return EncodeLevelFile(made.records, made.header);
}

std::string RouteFileName(int level) { return "level" + std::to_string(level) + ".txt"; }

int WindowAsked(int level) {
  if (level == kMiniGameLevel) return 3;
  const Place p = PlaceOf(level);
  if (p.set < 0) return level > 150 ? 1 : 3;
  if (p.set / 2 == 0) return 6;
  if (p.set / 2 >= 10 || p.set % 2 == 1) return 1;
  return 3;
}

std::string CheckRoute(int level, const std::string& routes, Route* out) {
  const std::string path = routes + "/" + RouteFileName(level);
  std::string text, why;
  Route route;
  if (!ReadText(path, &text)) return "no route " + path;
  if (!RouteOfJournal(text, level, &route, &why)) return path + ": " + why;
  Sim sim;
  if (!sim.Start(level, LevelFile(level))) return "level " + std::to_string(level) + " does not load";
  const Outcome o = Play(sim, route);
  if (o.dead)
    return path + ": the hero dies at frame " + std::to_string(o.frames) + " of play, at x " +
           std::to_string((int)sim.Hero().x);
  if (!o.finished)
    return path + ": the level is not finished; the hero stops at x " + std::to_string((int)sim.Hero().x);
  if (out) *out = route;
  return "";
}

std::string CheckRoutes(const std::string& routes, const std::string& out) {
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) return "cannot create " + out + ": " + ec.message();
  std::string stale;
  for (int level : RouteLevels()) {
    std::string why = CheckRoute(level, routes);
    if (why.empty()) {
      std::string text;
      ReadText(routes + "/" + RouteFileName(level), &text);
      if (!WriteText(out + "/" + RouteFileName(level), text)) return "cannot write " + out;
      continue;
    }
    // The level no longer plays as its route was found on (the levels or the game's physics
    // changed): the route is found anew here, and the repository's is to be refreshed.
    fprintf(stderr, "levelgen: %s; searching anew\n", why.c_str());
    why = SearchOne(level, out, 0);
    if (!why.empty()) return why;
    stale += " " + std::to_string(level);
  }
  if (!stale.empty())
    fprintf(stderr,
            "levelgen: the routes of levels%s were found anew for this build: refresh %s with levelgen --search "
            "%s --levels N for each\n",
            stale.c_str(), routes.c_str(), routes.c_str());
  return "";
}

std::string SearchRoutes(const std::vector<int>& levels, const std::string& routes, int jobs, int beam) {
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
      std::string why = SearchOne(levels[i], routes, beam);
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
