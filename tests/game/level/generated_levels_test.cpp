// Every level of the generated sample pack: it loads under the reader's rules without a correction,
// carries its types' own defaults, draws from its world's sprites, has a start standing on a floor,
// one exit door and a cable hung under its end room's roof; and each world shows its own backgrounds. (That
// each level is finished, and how hard it is, the route, window, blind and reactive players' tests tell.)
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "catalogue_data.h"
#include "level_gen.h"
#include "level_parts.h"
#include "level_play.h"
#include "level_sections.h"
#include "object_list.h"
#include "pack_levels.h"
#include "progress_files.h"
#include "route_files.h"

namespace {

const int kFirstCasual[5] = {41, 1, 51, 101, 150};

// The types a level's world set registers a sprite for, with the common types.
std::set<int> WorldTypes(int level) {
  std::set<int> types;
  for (int set : {catalogue::SpriteSetForLevel(level, kFirstCasual), catalogue::kCommonSet})
    for (const levelgen::DrawnType& t : levelgen::TypesDrawnBy(set))
      types.insert(t.type);
  // The mini-game stores its own course sprites into these types.
  if (level == 20)
    for (int type = 472; type <= 478; ++type)
      types.insert(type);
  return types;
}

using GeneratedLevels = PackLevelTest;

TEST_F(GeneratedLevels, EveryLevelLoadsUnderTheReadersRulesWithItsTypesDefaultsAndWorldSprites) {
  std::vector<int> numbers = levelgen::LevelNumbers();
  // Every level the front end's tables and the special screens reach.
  for (int n :
       {0, 19, 20, 41, 47, 1, 19, 21, 39, 51, 69, 71, 89, 101, 119, 121, 139, 150, 151, 160, 201, 210, 221})
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), n), numbers.end()) << n;
  for (int n : numbers) {
    SCOPED_TRACE("level " + std::to_string(n));
    std::string name = "level" + std::to_string(n);
    testing::internal::CaptureStderr();
    ASSERT_EQ(EditorLoad(name.c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ""); // nothing corrected, nothing left out
    std::set<int> world = WorldTypes(n);
    // The level as the build writes it: eased where its route says.
    levelgen::Level made =
        levelgen::MakeLevel(n, levelgen::SlackIn(std::string(SAMPLEPACK_LEVELS) + "/routes", n));
    gameRect hero;
    hero.Init(0, 0, 0, HERO_TYPE, false);
    ASSERT_EQ(ActiveCount(), (int)made.records.size() + 1);
    int doors = 0, cables = 0;
    std::map<float, bool> zones; // a tilt zone's place, and whether it steers by the arrow buttons
    for (int i = 1; i <= (int)made.records.size(); ++i) {
      const gameRect& o = GameRects[i];
      if (o.tilt) zones[o.x] = o.custom1 <= 0;
      EXPECT_TRUE(world.count(o.type)) << "type " << o.type << " has no sprite in its world";
      doors += o.door ? 1 : 0;
      // A cable laid between two points hangs level under the end room's roof: the roof's
      // underside a quarter of its picture above its points, where its clamps are drawn.
      if (o.draw2Point) {
        ++cables;
        EXPECT_EQ(o.y, o.y2);
        EXPECT_EQ(std::fabs(o.x2 - o.x), levelgen::InfoOf(o.type).width);
        const float roof = o.y - levelgen::InfoOf(o.type).height / 4.0f;
        for (float x : {o.x, o.x2}) {
          EXPECT_TRUE(SolidIn(x - 1, roof - 3, x + 1, roof - 1))
              << "a cable's end at x " << x << " hangs free";
          EXPECT_FALSE(SolidIn(x - 1, roof + 1, x + 1, o.y + 20))
              << "a cable's end at x " << x << " in a wall";
        }
      }
      // Loading and saving again changes no word: the file is what the writer makes of it.
      gameRectData back;
      GameRectDataSet(back, i);
      for (int w = 1; w < LEVEL_FILE_WORDS; ++w)
        if (IsLevelWordDefined(w)) {
          EXPECT_EQ(back.words[w], made.records[i - 1].words[w]) << "slot " << i << " word " << w;
        }
      // The record carries the type's own defaults; scenery (passed through, with no behaviour: a
      // cable laid between two points too) stands behind the hero.
      gameRect fresh;
      fresh.Init(1, 0, 0, o.type, true);
      // (A saucer lets the hero through to its middle, where it takes him.)
      if (!o.ufo) {
        EXPECT_EQ(o.noCollision, fresh.noCollision) << o.type;
      }
      bool scenery = fresh.noCollision;
      for (const levelgen::Behaviour& b : levelgen::Behaviours())
        scenery = scenery && !(fresh.*b.flag);
      if (scenery) {
        EXPECT_LT(o.layer, hero.layer) << o.type;
      } else {
        EXPECT_EQ(o.layer, fresh.layer) << o.type;
      }
      // A cannon's animation speed is the speed of its shot, which its record sets.
      if (!o.cannon) {
        EXPECT_EQ(o.fps, fresh.fps) << o.type;
      }
    }
    EXPECT_EQ(doors, n == 20 ? 0 : 1); // the mini-game ends past its course's last object
    EXPECT_EQ(cables, n == 20 ? 0 : 1);
    // A stretch steered by the arrow buttons ends in a zone that hands the steering back: the zones
    // alternate along the level, the first to the arrows, the last back.
    bool arrows = false;
    for (const auto& [x, toArrows] : zones) {
      EXPECT_NE(toArrows, arrows) << "the tilt zone at x " << x;
      arrows = toArrows;
    }
    EXPECT_FALSE(arrows) << "the level ends steered by the arrow buttons";
    // The start: the hero stands on a floor within a few pixels below it.
    gameRect& player = GameRects[0];
    player.Init(0, g_levelCur.startX, g_levelCur.startY, HERO_TYPE, false);
    EXPECT_TRUE(SolidIn(player.box.left, player.box.bottom, player.box.right, player.box.bottom + 5));
    EXPECT_FALSE(SolidIn(player.box.left, player.box.top, player.box.right, player.box.bottom));
    EXPECT_GT(g_levelCur.rankTime4, 3);
    EXPECT_EQ(g_levelCur.characterA, 255); // the hero is not drawn see-through
  }
}

// The picture of a background index, "" for none.
std::string BackgroundName(int index) {
  const catalogue::Set& rows = catalogue::BackgroundPictures();
  for (int r = 0; r < rows.runCount; ++r)
    for (int i = 0; i < catalogue::SlotCount(rows.runs[r]); ++i) {
      int at = 0, frame = 0;
      catalogue::SlotAt(rows.runs[r], i, &at, &frame);
      char name[catalogue::kMaxNameLength] = {};
      if (at == index && catalogue::ExpandName(rows.runs[r], i, name, sizeof name)) return name;
    }
  return "";
}

// Every world shows its own pictures behind its levels, named for it ("background_wt" for the
// tutorial, "background_w2_..." for the second world, "bonus3_background_..." for a bonus world,
// the first world's without a mark), and no two worlds show the same picture the same way. Level 19,
// the first world's last casual level, which loads the tutorial's sprites for the help screen, shows
// the first world's.
TEST_F(GeneratedLevels, EachWorldShowsItsOwnBackgrounds) {
  std::map<std::string, std::set<std::string>> shown; // world -> picture and tint
  for (int n : levelgen::LevelNumbers()) {
    const std::string label = LevelLabel(n);
    std::string world = label.substr(0, label.find('-'));
    if (!world.empty() && world[0] == 'H') world = world.substr(1);
    // The worlds of the map; the levels between their sets are reached only by the next-level step.
    static const std::set<std::string> worlds = {"T", "1", "2", "3", "B1", "B2", "B3", "B4", "B5", "B6"};
    if (n == 0 || n == 20 || !worlds.count(world)) continue;
    SCOPED_TRACE("level " + std::to_string(n) + " (" + label + ")");
    ASSERT_EQ(EditorLoad(("level" + std::to_string(n)).c_str()), 1);
    const std::string name = BackgroundName(g_levelCur.background);
    ASSERT_NE(name, "") << g_levelCur.background;
    const std::string mark = world == "T"      ? "wt"
                             : world == "2"    ? "w2"
                             : world == "3"    ? "w3"
                             : world[0] == 'B' ? "bonus"
                                               : "";
    if (mark.empty()) {
      for (const char* other : {"wt", "w2", "w3", "bonus"})
        EXPECT_EQ(name.find(other), std::string::npos) << name;
    } else {
      EXPECT_NE(name.find(mark), std::string::npos) << name;
    }
    shown[world].insert(name + " tinted " + std::to_string(g_levelCur.backgroundR) + "," +
                        std::to_string(g_levelCur.backgroundG) + "," +
                        std::to_string(g_levelCur.backgroundB));
  }
  EXPECT_EQ(shown.size(), 10u); // the tutorial, three worlds, six bonus worlds
  for (const auto& a : shown)
    for (const auto& b : shown) {
      if (a.first >= b.first) continue;
      for (const std::string& picture : a.second)
        EXPECT_EQ(b.second.count(picture), 0u)
            << picture << " behind worlds " << a.first << " and " << b.first;
    }
  for (const char* world : {"1", "2", "3"})
    EXPECT_GT(shown[world].size(), 3u) << "world " << world;
}

} // namespace

// Whether the board of a lesson stands in a level with its middle between two x; every board is
// drawn at full strength, not faded as the scenery is.
bool BoardStandsBetween(const levelgen::Level& made, samplepack::Lesson lesson, float from, float to) {
  const samplepack::TutorialBoard* board = samplepack::BoardFor(lesson);
  if (!board) return false;
  bool found = false;
  for (const gameRectData& r : made.records) {
    if (r.Int(LW_TYPE) != board->type) continue;
    const float middle = r.Float(LW_X) + levelgen::InfoOf(board->type).width / 2.0f;
    EXPECT_EQ(r.Int(LW_COLOR_A), 255) << "a board drawn faded";
    found = found || (middle >= from && middle <= to);
  }
  return found;
}

// The tutorial teaches by its boards: before the first section of each lesson stands the board whose
// picture shows it (the running board on the first level's run).
TEST(TutorialBoards, EachLessonsBoardStandsBeforeItsFirstSection) {
  const std::string routes = std::string(SAMPLEPACK_LEVELS) + "/routes";
  const int first = levelgen::FirstCasual(0);
  std::set<samplepack::Lesson> taught;
  for (int n = first; levelgen::PlaceOf(n).set == levelgen::PlaceOf(first).set; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const levelgen::Level made = levelgen::MakeLevel(n, levelgen::SlackIn(routes, n));
    if (n == first) {
      EXPECT_TRUE(BoardStandsBetween(made, samplepack::Lesson::Run, 5000, 5400)) << "no running board";
      taught.insert(samplepack::Lesson::Run);
    }
    for (const levelgen::SectionAt& s : made.sections) {
      const std::optional<samplepack::Lesson> lesson = levelgen::BoardLessonOf(s.kind);
      if (!lesson || !taught.insert(*lesson).second) continue;
      EXPECT_TRUE(BoardStandsBetween(made, *lesson, (float)s.from - 250, (float)s.from))
          << "no board before the section from x " << s.from;
    }
  }
  for (samplepack::Lesson lesson :
       {samplepack::Lesson::Run, samplepack::Lesson::Jump, samplepack::Lesson::HighJump,
        samplepack::Lesson::Hazards, samplepack::Lesson::Cling, samplepack::Lesson::WallJump,
        samplepack::Lesson::LetGo})
    EXPECT_TRUE(taught.count(lesson)) << "lesson " << (int)lesson << " is never taught";
}

// The laser turret, which tracks the hero, comes with the board that shows the way past it: before
// each turret's gap in the world that draws the board.
TEST(TutorialBoards, TheLaserBoardStandsBeforeEachLaserTurret) {
  const std::string routes = std::string(SAMPLEPACK_LEVELS) + "/routes";
  const samplepack::TutorialBoard* board = samplepack::BoardFor(samplepack::Lesson::LaserWay);
  ASSERT_NE(board, nullptr);
  int turrets = 0;
  for (int n : levelgen::LevelNumbers()) {
    if (n == 20 || levelgen::SpriteSetOf(n) != board->set) continue;
    const std::vector<int> slack = levelgen::SlackIn(routes, n);
    const levelgen::Level made = levelgen::MakeLevel(n, slack);
    for (size_t i = 0; i < made.sections.size(); ++i) {
      const levelgen::SectionAt& s = made.sections[i];
      // A section eased past its last step is plain floor: no turret stands there.
      if (i < slack.size() && slack[i] > levelgen::kMostEase) continue;
      if (s.kind == (int)levelgen::Kind::Laser) {
        ++turrets;
        EXPECT_TRUE(
            BoardStandsBetween(made, samplepack::Lesson::LaserWay, (float)s.from - 250, (float)s.from + 80))
            << "level " << n << ": no board before the turret from x " << s.from;
      }
    }
  }
  EXPECT_GT(turrets, 0);
  printf("laser turrets, each with its board before it: %d\n", turrets);
}
