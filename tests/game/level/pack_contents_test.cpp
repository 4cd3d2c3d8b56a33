// What the built pack's levels hold, read back with the game's own reader and counted by the
// behaviours the per-type defaults give their objects: every behaviour some world draws is met in
// a level, most levels hold three behaviours and something that moves, and the secret items lie
// at the credits' places and fill the secrets list. The figures are printed for the record.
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

TEST_F(PackContents, EveryDrawnBehaviourIsMetMostLevelsHoldThreeAndAMoverAndTheSecretsFillTheList) {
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
  EXPECT_GE(5 * three, 4 * counted);
  EXPECT_GE(5 * moving, 4 * counted);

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

// Along the way from the start to the door, screen by screen (480 px wide, every 240 px), what a
// player sees besides floors and walls: a thing with a behaviour or a movement, or at least the
// world's scenery. The figures are printed for the record.
TEST_F(PackContents, MostScreensOnTheWayShowAThingOfTheWorld) {
  int screens = 0, lively = 0, dressed = 0;
  for (int n : levelgen::LevelNumbers()) {
    if (n == 0 || n == 19 || n == 20) continue; // the menus' levels and the mini-game's course
    ASSERT_EQ(EditorLoad(("level" + std::to_string(n)).c_str()), 1) << n;
    const int door = DoorSlot();
    ASSERT_GE(door, 0) << n;
    for (float left = (float)g_levelCur.startX - 100; left < GameRects[door].x; left += 240) {
      bool feature = false, scenery = false;
      for (int i = 1; i < GAME_RECTS; ++i) {
        const gameRect& o = GameRects[i];
        // In sight: across the screen, and no further above or below the run than a screen's height.
        if (!o.active || o.box.right < left || o.box.left > left + 480 ||
            o.box.bottom < g_levelCur.startY - 320 || o.box.top > g_levelCur.startY + 320)
          continue;
        bool any = Moves(o) || o.type == levelgen::kBlinkingType;
        for (const levelgen::Behaviour& b : levelgen::Behaviours())
          any = any || o.*b.flag;
        feature = feature || any;
        scenery = scenery || (o.noCollision && !any);
      }
      ++screens;
      lively += feature ? 1 : 0;
      dressed += feature || scenery ? 1 : 0;
    }
  }
  printf(
      "screens on the way to the door: %d; with a thing that has a behaviour or moves: %d (%d%%); with that "
      "or the world's scenery: %d (%d%%)\n",
      screens, lively, 100 * lively / screens, dressed, 100 * dressed / screens);
  EXPECT_GE(100 * dressed, 90 * screens);
  EXPECT_GE(100 * lively, 60 * screens);
}

} // namespace
