// What the built pack's levels hold, read back with the game's own reader and counted by the
// behaviours the per-type defaults give their objects: every behaviour some world draws is met in
// a level, most levels hold three behaviours and something that moves, and the secret items lie
// at the credits' places and fill the secrets list. The figures are printed for the record.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "catalogue_data.h"
#include "credits.h"
#include "level_gen.h"
#include "level_layout.h"
#include "level_play.h"
#include "pack_levels.h"

namespace {

// A fresh object's defaults: the behaviour flags its type gives it.
const gameRect& Fresh(int type) {
  static std::map<int, gameRect> cache;
  auto it = cache.find(type);
  if (it == cache.end()) {
    it = cache.emplace(type, gameRect()).first;
    it->second.Init(1, 0, 0, type, true);
  }
  return it->second;
}

bool Moves(const gameRect& o) {
  const platformAnimation& m = o.move;
  return (m.moveXTime > 0.01f && m.moveXSpeed != 0) || (m.moveYTime > 0.01f && m.moveYSpeed != 0) ||
         m.circlingSpeed > 0;
}

// The behaviours of some type that some world's sprite set draws.
std::set<std::string> DrawnBehaviours() {
  std::set<std::string> drawn;
  for (int set = 0; set < catalogue::kWorldSetCount; ++set)
    for (const levelgen::DrawnType& t : levelgen::TypesDrawnBy(set))
      for (const levelgen::Behaviour& b : levelgen::Behaviours())
        if (Fresh(t.type).*b.flag) drawn.insert(b.name);
  return drawn;
}

struct Contents {
  std::set<std::string> behaviours;
  bool moves = false;
  std::vector<int> secrets; // item indexes
};

using PackContents = PackLevelTest;

TEST_F(PackContents, EveryDrawnBehaviourIsMetAndTheSecretsFillTheList) {
  std::map<int, Contents> levels;
  for (int n : levelgen::LevelNumbers()) {
    if (n == 20) continue; // the mini-game's course
    ASSERT_EQ(EditorLoad(("level" + std::to_string(n)).c_str()), 1) << n;
    Contents& c = levels[n];
    for (int i = 1; i < GAME_RECTS; ++i) {
      const gameRect& o = GameRects[i];
      if (!o.active) continue;
      for (const levelgen::Behaviour& b : levelgen::Behaviours())
        if (o.*b.flag) c.behaviours.insert(b.name);
      // A gun brings what it fires: the game adds the next type at each shot.
      if (o.guns && Fresh(o.type + 1).projectile) c.behaviours.insert("projectile");
      if (Moves(o)) c.moves = true;
      if (o.secret) c.secrets.push_back((int)std::fabs(o.custom1 / 6));
    }
  }

  std::map<std::string, int> met;
  int three = 0, moving = 0, counted = 0;
  std::map<int, int> items; // item -> level
  for (const auto& l : levels) {
    for (const std::string& b : l.second.behaviours)
      ++met[b];
    for (int item : l.second.secrets) {
      EXPECT_EQ(items.count(item), 0u)
          << "item " << item << " in level " << l.first << " and " << items[item];
      items[item] = l.first;
    }
    if (l.first < 1) continue;
    ++counted;
    int others = 0;
    for (const std::string& b : l.second.behaviours)
      others += b != "mushroom" && b != "door" ? 1 : 0;
    three += others >= 3 ? 1 : 0;
    moving += l.second.moves ? 1 : 0;
  }

  printf("levels 1-250 but the mini-game's: %d; with three behaviours or more besides the mushroom and the "
         "door: %d; with something that moves: %d\n",
         counted, three, moving);
  std::set<std::string> drawn = DrawnBehaviours();
  std::string absent;
  for (const levelgen::Behaviour& b : levelgen::Behaviours()) {
    printf("  %-13s in %3d levels%s\n", b.name, met[b.name],
           drawn.count(b.name) ? "" : " (no world draws it)");
    if (drawn.count(b.name)) {
      EXPECT_GT(met[b.name], 0) << b.name << " is drawn by a world but met in no level";
    } else {
      absent += std::string(" ") + b.name;
    }
  }
  printf("behaviours no world's sprite set draws:%s\n", absent.c_str());
  // How many behaviours a level holds is the world's and the level's place in its set: a set brings
  // in one new thing at a time, and its levels are measured by the players who try them (the blind
  // and the reactive players, the routes' timing windows). The counts are printed for the record.

  // A secret item at each place the credits name, and one for every cell of the secrets list.
  std::set<std::string> places;
  std::string list = std::string(CreditsSecretPlaces()) + ",", label;
  for (char ch : list)
    if (ch == ',') {
      places.insert(label);
      label.clear();
    } else if (ch != ' ') {
      label += ch;
    }
  int named = 0;
  for (const auto& l : levels)
    if (places.count(LevelLabel(l.first))) {
      ++named;
      EXPECT_EQ(l.second.secrets.size(), 1u) << "no secret item at " << LevelLabel(l.first);
    }
  EXPECT_EQ(named, (int)places.size());
  EXPECT_EQ(named, 5);
  const int cells = catalogue::SecretItemSprites().runCount;
  EXPECT_EQ((int)items.size(), cells);
  for (int i = 0; i < cells; ++i)
    EXPECT_EQ(items.count(i), 1u) << "item " << i;
  printf("secret items: %zu of %d cells, at the credits' %d places and in %zu other levels\n", items.size(),
         cells, named, items.size() - named);
}

// The way to the door is never bare for long: after the start's run-up and before the end room,
// the level's sections (each a hazard, a gap, a climb or a behaviour of the world) leave no stretch
// of more than a screen (480 px) between one another. The tutorial's first lesson, a plain run, has
// none.
TEST_F(PackContents, TheWayToTheDoorIsNeverBareForLong) {
  int longest = 0, longestAt = 0, plain = 0;
  for (int n : levelgen::LevelNumbers()) {
    if (n == 0 || n == 19 || n == 20) continue; // the menus' levels and the mini-game's course
    const levelgen::Level made = levelgen::MakeLevel(n);
    if (made.sections.empty()) {
      ++plain;
      continue;
    }
    float at = (float)made.sections.front().from;
    auto bare = [&](float until) {
      const int gap = (int)(until - at);
      EXPECT_LE(gap, 480) << "level " << n << ": nothing from x " << at << " to " << until;
      if (gap > longest) {
        longest = gap;
        longestAt = n;
      }
    };
    for (const levelgen::SectionAt& section : made.sections) {
      bare((float)section.from);
      at = std::max(at, (float)section.to);
    }
  }
  printf("the longest stretch between two sections: %d px, in level %d; levels of a plain run: %d\n", longest,
         longestAt, plain);
  EXPECT_LE(plain, 1);
}

// Weather in some levels of every world, each world's of a kind of its own, its amount within 1-20
// and stepping through many of them, its puffs drawn under the level's particle tint.
TEST_F(PackContents, EveryWorldHasWeatherOfItsOwnKind) {
  std::map<std::string, std::set<int>> kinds; // world -> weather kinds
  std::set<int> amounts;
  int tinted = 0;
  for (int n : levelgen::LevelNumbers()) {
    if (n == 0 || n == 20) continue;
    ASSERT_EQ(EditorLoad(("level" + std::to_string(n)).c_str()), 1) << n;
    if (g_levelCur.weatherAmount <= 0) continue;
    const std::string label = LevelLabel(n);
    std::string world = label.substr(0, label.find('-'));
    if (!world.empty() && world[0] == 'H') world = world.substr(1);
    EXPECT_LE(g_levelCur.weatherAmount, 20) << n;
    EXPECT_GE(g_levelCur.weatherKind, 0) << n;
    EXPECT_LE(g_levelCur.weatherKind, 9) << n;
    if (levelgen::PlaceOf(n).set >= 0) kinds[world].insert(g_levelCur.weatherKind);
    amounts.insert(g_levelCur.weatherAmount);
    if (g_levelCur.particlesA &&
        (g_levelCur.particlesR != 255 || g_levelCur.particlesG != 255 || g_levelCur.particlesB != 255))
      ++tinted;
  }
  std::set<int> all;
  for (const auto& w : kinds) {
    printf("world %s: weather of kind", w.first.c_str());
    for (int k : w.second)
      printf(" %d", k);
    printf("\n");
    EXPECT_EQ(w.second.size(), 1u) << "world " << w.first << " has more than one kind of weather";
    for (int k : w.second) {
      EXPECT_EQ(all.count(k), 0u) << "kind " << k << " is another world's too";
      all.insert(k);
    }
  }
  EXPECT_EQ(kinds.size(), 10u) << "a world without weather";
  EXPECT_GT(amounts.size(), 5u) << "the amounts stay within a few values";
  EXPECT_GT(tinted, 0);
  printf("weather amounts used: %zu of 20; levels whose weather is tinted: %d\n", amounts.size(), tinted);
}

} // namespace
