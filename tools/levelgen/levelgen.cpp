// levelgen: writes the sample pack's level files (level0.txt ... level250.txt) into a directory;
// checks the repository's routes against them and puts them beside the levels; or finds the routes
// anew.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "level_gen.h"
#include "level_sections.h"
#include "route_files.h"

namespace {

// Printed to stdout with exit 0 for -h or --help, and to stderr with exit 2 for any unknown
// argument, an option missing its value, or no mode chosen.
const char kUsage[] =
    "usage: levelgen --out DIR [--routes SRC]\n"
    "       levelgen --routes SRC --routes-out DIR\n"
    "       levelgen --search SRC [--levels FIRST[:LAST]] [--jobs N] [--beam N] [--keep-slack | --holds]\n"
    "       levelgen --sections [--levels FIRST[:LAST]]\n"
    "Writes a level file for every level number the game reaches into DIR (eased where the routes\n"
    "kept in SRC say); or plays each level's route kept in SRC on the level and copies it into DIR;\n"
    "or finds the routes anew by search over the game's simulation and writes them into SRC (from\n"
    "the easing each route kept there says, with --keep-slack; or, with --holds, only holds each jump\n"
    "of the routes kept there for the middle of the lengths it may be held, pressed sooner or later\n"
    "with it where that leaves more room, and finds anew the way on from before a jump that still\n"
    "leaves less room than asked); or\n"
    "lists each level's sections in order.\n";

} // namespace

// Reads every option first, then runs the modes in a fixed order (sections, level files, route
// check, search); the first mode that fails stops the rest.
int main(int argc, char** argv) {
  std::string out, routes, routesOut, search;
  // Levels 0 to 250 and one job unless given; a beam of 0 leaves the search's own width in place.
  int first = 0, last = 250, jobs = 1, beam = 0;
  bool sections = false, keepSlack = false, holds = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option that takes a value only matches when a value follows; otherwise it falls through
    // to the usage message.
    bool more = i + 1 < argc;
    if (arg == "--out" && more) {
      out = argv[++i];
    } else if (arg == "--routes" && more) {
      routes = argv[++i];
    } else if (arg == "--routes-out" && more) {
      routesOut = argv[++i];
    } else if (arg == "--search" && more) {
      search = argv[++i];
    } else if (arg == "--keep-slack") {
      keepSlack = true;
    } else if (arg == "--holds") {
      holds = true;
    } else if (arg == "--sections") {
      sections = true;
    } else if (arg == "--levels" && more) {
      std::string v = argv[++i];
      first = atoi(v.c_str());
      // "--levels 7" gives 7 to 7 and "--levels 7:12" gives 7 to 12; a word that is not a number
      // reads as 0.
      last = v.find(':') == std::string::npos ? first : atoi(v.c_str() + v.find(':') + 1);
    } else if (arg == "--jobs" && more) {
      jobs = atoi(argv[++i]);
    } else if (arg == "--beam" && more) {
      beam = atoi(argv[++i]);
    } else {
      const bool help = arg == "-h" || arg == "--help";
      fputs(kUsage, help ? stdout : stderr);
      return help ? 0 : 2;
    }
  }
  // Listing sections ignores every other mode and always exits 0.
  if (sections) {
    for (int n : levelgen::LevelNumbers()) {
      if (n < first || n > last) continue;
      printf("level %d:", n);
      for (const levelgen::SectionAt& s : levelgen::MakeLevel(n).sections)
        printf(" %s(%d-%d)", levelgen::NameOf((levelgen::Kind)s.kind), s.from, s.to);
      printf("\n");
    }
    return 0;
  }
  // Something must be asked for: level files, a search, or a check, which needs both the routes
  // and the directory to copy them into.
  if (out.empty() && search.empty() && (routes.empty() || routesOut.empty())) {
    fputs(kUsage, stderr);
    return 2;
  }
  if (!out.empty()) {
    // Each level takes its slack from its route file in the routes directory; with no --routes,
    // SlackIn returns nothing and every level is written as made.
    std::string error = levelgen::WriteLevels(out, [&](int n) { return levelgen::SlackIn(routes, n); });
    if (!error.empty()) {
      fprintf(stderr, "levelgen: %s\n", error.c_str());
      return 1;
    }
    printf("levelgen: %zu levels\n", levelgen::LevelNumbers().size());
  }
  if (!routes.empty() && !routesOut.empty()) {
    std::string error = levelgen::CheckRoutes(routes, routesOut);
    if (!error.empty()) {
      fprintf(stderr, "levelgen: %s\n", error.c_str());
      return 1;
    }
    printf("levelgen: %zu routes, each played to its end on its level\n", levelgen::RouteLevels().size());
  }
  if (!search.empty()) {
    std::vector<int> levels;
    // Only levels that have routes (1 to 250) are searched, so level 0 is skipped even when the
    // range includes it.
    for (int n : levelgen::RouteLevels())
      if (n >= first && n <= last) levels.push_back(n);
    std::string error = levelgen::SearchRoutes(levels, search, jobs, beam, keepSlack, holds);
    if (!error.empty()) {
      fprintf(stderr, "levelgen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
