// The pack's levels by the sets the world map and level selection show (the tutorial, the casual and
// hardcore sets of the three worlds, the six bonus worlds), the levels the next-level step passes
// between them, and the mini-game's course; and the level files the build wrote.
#pragma once

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "level_gen.h"
#include "route_files.h"

struct LevelSet {
  enum Kind { Tutorial, Casual, Hardcore, Bonus, Between, MiniGame };
  Kind kind;
  int world; // 0 the tutorial, 1-3, 10-15 the bonus worlds
  std::string name;
  std::vector<int> levels; // in their order in the set
};

inline std::vector<LevelSet> LevelSets() {
  std::vector<LevelSet> sets;
  std::vector<bool> placed(251);
  placed[0] = placed[levelgen::kMiniGameLevel] = true;
  for (int n = 1; n <= 250; ++n) {
    const levelgen::Place p = levelgen::PlaceOf(n);
    if (p.set < 0 || n == levelgen::kMiniGameLevel) continue;
    const int world = p.set / 2;
    const bool hard = p.set % 2 == 1;
    const LevelSet::Kind kind = world == 0    ? LevelSet::Tutorial
                                : world >= 10 ? LevelSet::Bonus
                                : hard        ? LevelSet::Hardcore
                                              : LevelSet::Casual;
    // A bonus world's two sets are one.
    if (sets.empty() || sets.back().kind != kind || sets.back().world != world) {
      const std::string name = kind == LevelSet::Tutorial ? "tutorial"
                               : kind == LevelSet::Bonus  ? "bonus world " + std::to_string(world - 9)
                               : kind == LevelSet::Casual ? "world " + std::to_string(world) + " casual"
                                                          : "world " + std::to_string(world) + " hardcore";
      sets.push_back({kind, world, name, {}});
    }
    sets.back().levels.push_back(n);
    placed[n] = true;
  }
  LevelSet between{LevelSet::Between, -1, "between the sets", {}};
  for (int n = 1; n <= 250; ++n)
    if (!placed[n]) between.levels.push_back(n);
  sets.push_back(between);
  sets.push_back({LevelSet::MiniGame, -1, "mini-game", {levelgen::kMiniGameLevel}});
  return sets;
}

inline void PrintTo(const LevelSet& s, std::ostream* os) { *os << s.name; }

// A set's name as a test's: "world 3 casual" becomes world_3_casual.
struct SetTestName {
  template <class Info> std::string operator()(const Info& info) const {
    std::string n = info.param.name;
    for (char& c : n)
      if (!isalnum((unsigned char)c)) c = '_';
    return n;
  }
};

// The bytes of a level file the build wrote.
inline std::vector<unsigned char> BuiltLevel(int level) {
  std::ifstream in(std::string(SAMPLEPACK_LEVELS) + "/levels/level" + std::to_string(level) + ".txt",
                   std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The route the build put beside a level (its secret route); false when it has none or it does not
// read.
inline bool BuiltRoute(int level, levelgen::Route* route, std::string* journal = nullptr,
                       bool secret = false) {
  std::ifstream in(std::string(SAMPLEPACK_LEVELS) + "/routes/" +
                       (secret ? levelgen::SecretRouteFileName(level) : levelgen::RouteFileName(level)),
                   std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (journal) *journal = text;
  std::string why;
  return !text.empty() && levelgen::RouteOfJournal(text, level, route, &why);
}
