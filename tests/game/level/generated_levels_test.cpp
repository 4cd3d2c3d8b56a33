// Every level of the generated sample pack: it loads under the reader's rules without a correction,
// carries its types' own defaults, draws from its world's sprites, has a start standing on a floor
// and one exit door. With the game's own physics and behaviours, never dying and never touching a
// hazard, a player who runs and jumps at what lies ahead finishes it through the door, and so does
// a player who holds right and taps jump steadily, whenever he starts tapping; without its door the
// level holds that player at the end's wall.
#include <map>
#include <set>
#include <string>

#include "catalogue_data.h"
#include "level_gen.h"
#include "level_play.h"
#include "object_list.h"
#include "pack_levels.h"
#include "progress_files.h"
#include "touch_controls.h"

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

// After a frame: the hero is dead or touches a hazard (why said), or lives.
// One frame's update, after which the hero faces the way it moves, as the frame's drawing turns it
// (a belt's push goes the way the hero faces).
void Frame() {
  ProcessAllRects(0.016f);
  gameRect& hero = GameRects[0];
  if (hero.vx > 1) hero.dirX = 1;
  if (hero.vx < -1) hero.dirX = -1;
}

bool Hurt(std::string* why) {
  const gameRect& hero = GameRects[0];
  if (hero.dead) {
    *why = "the hero died at x " + std::to_string((int)hero.x);
    return true;
  }
  for (int i = 1; i < GAME_RECTS; ++i)
    if (GameRects[i].active && Lethal(GameRects[i]) && Overlap(hero.box, GameRects[i].box, 1)) {
      *why = "the hero ran into the hazard at x " + std::to_string((int)GameRects[i].x);
      return true;
    }
  return false;
}

// Runs right (at 300 px/s unless told) and jumps, held to its full height, at a gap, a wall or a
// hazard ahead, and off a wall he is against.
// The frame the level is finished through its door, or -1 with why.
int PlayToTheDoor(std::string* why, float speed = 300) {
  gameRect& hero = GameRects[0];
  int door = DoorSlot();
  if (door < 0) {
    *why = "no door";
    return -1;
  }
  int hold = 0;
  for (int frame = 0; frame < 60 * 90; ++frame) {
    hero.steerable = 1;
    hero.inputSpeed = speed;
    bool standing = !hero.inAir && hero.contactFloor > -3;
    // Against a wall in the air he jumps off it, and comes back to it, up and up.
    bool onWall = !standing && hero.contactWall > -3;
    if (hold > 0 && --hold == 0) jumpButtonPressed = false;
    if (onWall && hold == 0) {
      hero.Jump();
      jumpButtonPressed = true;
      hold = 13;
    } else if (standing && hold == 0) {
      float right = hero.box.right, feet = hero.box.bottom;
      // A gap has no floor below; a step down to a lower floor is no reason to jump.
      bool gap = !SolidIn(right + 25, feet - 1, right + 35, feet + 100);
      bool wall = SolidIn(right, hero.box.top, right + 30, feet - 3);
      bool hazard = LethalIn(right, hero.box.top - 20, right + 70, feet + 2);
      if (gap || wall || hazard) {
        hero.Jump();
        jumpButtonPressed = true;
        hold = 13;
      }
    }
    Frame();
    if (Hurt(why)) return -1;
    // The door pulls the hero in and, once its animation has run, the level is finished.
    if (hero.levelFinished) return frame;
  }
  *why = "the level was not finished; the hero stopped at x " + std::to_string((int)hero.x) +
         ", the door is at x " + std::to_string((int)GameRects[door].x);
  return -1;
}

// The steady player: holds right, which the arrow key's tilt turns into the hero's full 350 px/s
// on the ground and in the air, and taps jump through the touch controls (under tilt steering every
// touch jumps and every release ends the jump) as 'taps' says. Plays 'frames' frames at most and
// stops when the level is finished or the hero is hurt; the frames played, with why it was not
// finished.
int PlaySteadily(const levelgen::SteadyTaps& taps, int frames, std::string* why) {
  gameRect& hero = GameRects[0];
  g_accelerometerControl = 1;
  for (int frame = 0; frame < frames; ++frame) {
    hero.steerable = 1;
    hero.inputSpeed = 350;
    if (taps.Down(frame)) GameRectStylusDown(240, 200);
    if (taps.Up(frame)) GameRectStylusUp(240, 200);
    Frame();
    if (Hurt(why)) return frame;
    if (hero.levelFinished) return frame;
  }
  *why = "the hero stopped at x " + std::to_string((int)hero.x) + ", y " + std::to_string((int)hero.y);
  return frames;
}

class GeneratedLevels : public PackLevelTest {
protected:
  // Level n loaded and the hero standing at its start, as the level's first frame has him.
  void Start(int n) {
    ASSERT_EQ(EditorLoad(("level" + std::to_string(n)).c_str()), 1);
    gameRect& hero = GameRects[0];
    hero.Init(0, g_levelCur.startX, g_levelCur.startY, HERO_TYPE, false);
    hero.sinceContact = 0;
    jumpButtonPressed = false;
    // The run so far: the level's bottom and top stay as the reader found them.
    g_levelCurrentData.secretsTaken = 0;
  }
  void TearDown() override {
    jumpButtonPressed = false;
    g_accelerometerControl = 1;
    PackLevelTest::TearDown();
  }
};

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
    levelgen::Level made = levelgen::MakeLevel(n);
    gameRect hero;
    hero.Init(0, 0, 0, HERO_TYPE, false);
    ASSERT_EQ(ActiveCount(), (int)made.records.size() + 1);
    int doors = 0;
    for (int i = 1; i <= (int)made.records.size(); ++i) {
      const gameRect& o = GameRects[i];
      EXPECT_TRUE(world.count(o.type)) << "type " << o.type << " has no sprite in its world";
      doors += o.door ? 1 : 0;
      // Loading and saving again changes no word: the file is what the writer makes of it.
      gameRectData back;
      GameRectDataSet(back, i);
      for (int w = 1; w < LEVEL_FILE_WORDS; ++w)
        if (IsLevelWordDefined(w)) {
          EXPECT_EQ(back.words[w], made.records[i - 1].words[w]) << "slot " << i << " word " << w;
        }
      // The record carries the type's own defaults; scenery (passed through, with no behaviour)
      // stands behind the hero.
      gameRect fresh;
      fresh.Init(1, 0, 0, o.type, true);
      EXPECT_EQ(o.noCollision, fresh.noCollision) << o.type;
      bool scenery = fresh.noCollision && !fresh.draw2Point;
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
// the first world's without a mark), and no two worlds show the same picture the same way.
TEST_F(GeneratedLevels, EachWorldShowsItsOwnBackgrounds) {
  std::map<std::string, std::set<std::string>> shown; // world -> picture and tint
  for (int n : levelgen::LevelNumbers()) {
    const std::string label = LevelLabel(n);
    std::string world = label.substr(0, label.find('-'));
    if (!world.empty() && world[0] == 'H') world = world.substr(1);
    // The worlds of the map; the levels between their sets are reached only by the next-level step.
    static const std::set<std::string> worlds = {"T", "1", "2", "3", "B1", "B2", "B3", "B4", "B5", "B6"};
    if (n == 0 || n == 19 || n == 20 || !worlds.count(world)) continue;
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

TEST_F(GeneratedLevels, EveryLevelIsFinishedThroughItsDoorByRunningAndJumping) {
  g_currentMode = 9;
  for (int n : levelgen::LevelNumbers()) {
    if (n == 20) continue; // the mini-game's course, played by the mini-game's own tests
    SCOPED_TRACE("level " + std::to_string(n));
    Start(n);
    std::string why;
    int frames = PlayToTheDoor(&why);
    EXPECT_GE(frames, 0) << why;
  }
}

// The levels a case plays: a run of the level numbers, so that the cases run side by side.
struct LevelRange {
  int first, last;
};
void PrintTo(const LevelRange& r, std::ostream* os) { *os << "levels " << r.first << " to " << r.last; }
const LevelRange kRanges[] = {{0, 49}, {50, 99}, {100, 149}, {150, 199}, {200, 250}};

class SteadyPlayer : public GeneratedLevels, public testing::WithParamInterface<LevelRange> {
protected:
  std::vector<int> Levels() const {
    std::vector<int> levels;
    for (int n : levelgen::LevelNumbers())
      // The mini-game's course is played by the mini-game's own tests.
      if (n >= GetParam().first && n <= GetParam().last && n != 20) levels.push_back(n);
    return levels;
  }
};

// At both rhythms, a player finishes every level whenever his taps start and however short they
// are: the taps from the first frame on, and from later frames, held 3 to 8 frames.
TEST_P(SteadyPlayer, FinishesEveryLevelThroughItsDoorAtBothRhythmsWheneverHisTapsStart) {
  for (int n : Levels()) {
    for (const levelgen::SteadyTaps& rhythm : levelgen::kSteadyRhythms) {
      const int p = rhythm.period;
      const levelgen::SteadyTaps timings[] = {rhythm, {p, 3, p / 4}, {p, 8, p / 2}, {p, 5, 3 * p / 4}};
      for (const levelgen::SteadyTaps& taps : timings) {
        SCOPED_TRACE("level " + std::to_string(n) + ", a tap of " + std::to_string(taps.hold) +
                     " frames every " + std::to_string(p) + " from frame " + std::to_string(taps.from));
        Start(n);
        std::string why;
        PlaySteadily(taps, 60 * 90, &why);
        EXPECT_TRUE(GameRects[0].levelFinished) << why;
        EXPECT_EQ(g_levelCurrentData.secretsTaken, 0) << "the secret item lies on the main path";
      }
    }
  }
}

// The door stands before a wall the steady player does not get over, under a roof, and nothing
// past it is a drop: with the door taken out of play he runs and taps on, and is held there.
TEST_P(SteadyPlayer, IsHeldAtTheEndsWallWhereTheDoorStands) {
  for (int n : Levels()) {
    for (const levelgen::SteadyTaps& taps : levelgen::kSteadyRhythms) {
      SCOPED_TRACE("level " + std::to_string(n) + ", a tap every " + std::to_string(taps.period));
      Start(n);
      int door = DoorSlot();
      ASSERT_GE(door, 0);
      GameRects[door].door = 0;
      const myRect place = GameRects[door].box;
      std::string why;
      ASSERT_EQ(PlaySteadily(taps, 60 * 60, &why), 60 * 60) << why;
      const gameRect& hero = GameRects[0];
      EXPECT_LE(hero.box.right, place.right + 1) << "past the end's wall";
      EXPECT_GE(hero.box.left, place.left - 20) << "not at the door";
      EXPECT_LE(hero.box.bottom, place.bottom + 1);
      EXPECT_GE(hero.box.top, place.top - 10);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyPlayer, testing::ValuesIn(kRanges));

// The time ranks are earned: the top rank's limit is no shorter than a run at full speed can be;
// a player who runs at full speed and jumps at what lies ahead makes it in most levels, and the
// steady player, who loses time in the pits he falls into, in few; in a hardcore set in fewer than
// in the casual one.
TEST_F(GeneratedLevels, TheTopRankAsksForMoreThanSteadyTapping) {
  int levels = 0, top = 0, third = 0, quick = 0;
  int casual = 0, casualTop = 0, hardcore = 0, hardcoreTop = 0;
  for (int n : levelgen::LevelNumbers()) {
    if (n == 0 || n == 19 || n == 20) continue; // the menus' levels and the mini-game's course
    SCOPED_TRACE("level " + std::to_string(n));
    Start(n);
    const float door = GameRects[DoorSlot()].x;
    EXPECT_GT(g_levelCur.rankTime4, (door - (float)g_levelCur.startX) / 350.0f + 1.5f);
    EXPECT_LT(g_levelCur.rankTime4, g_levelCur.rankTime3);
    std::string why;
    int frames = PlaySteadily(levelgen::kSteadyRhythms[1], 60 * 90, &why);
    ASSERT_TRUE(GameRects[0].levelFinished) << why;
    // The level's clock, as the run record keeps it: from the start to the door's end.
    float time = (float)(frames + 1) * 0.016f;
    ++levels;
    const bool made = time < g_levelCur.rankTime4;
    top += made ? 1 : 0;
    third += time < g_levelCur.rankTime3 ? 1 : 0;
    // The casual and hardcore sets of the three worlds.
    const std::string label = LevelLabel(n);
    if (label.size() > 1 && label[0] >= '1' && label[0] <= '3' && label[1] == '-')
      ++casual, casualTop += made;
    if (label.size() > 2 && label[0] == 'H') ++hardcore, hardcoreTop += made;
    Start(n);
    frames = PlayToTheDoor(&why, 350);
    ASSERT_GE(frames, 0) << why;
    quick += (float)(frames + 1) * 0.016f < g_levelCur.rankTime4 ? 1 : 0;
  }
  printf("the top rank: made by a player at full speed who jumps at what lies ahead in %d of %d levels; by "
         "the steady "
         "player (a tap every 15 frames) in %d (%d of %d casual levels, %d of %d hardcore ones); the third "
         "rank by "
         "the steady player in %d\n",
         quick, levels, top, casualTop, casual, hardcoreTop, hardcore, third);
  EXPECT_GE(5 * quick, 3 * levels);
  EXPECT_LE(2 * top, levels);
  EXPECT_LT(hardcoreTop * casual, casualTop * hardcore);
  EXPECT_GE(5 * third, 4 * levels);
}

// The route to a secret item, off the main path: from the start the player holds left and taps
// his way up the wall at his back onto the shelf that holds the item; then he turns and plays on
// as the steady player does, and finishes through the door, the item taken.
TEST_F(GeneratedLevels, EachSecretItemIsTakenOffTheMainPathAndTheLevelFinished) {
  const std::vector<int> secrets = levelgen::SecretLevels();
  ASSERT_FALSE(secrets.empty());
  for (int item = 0; item < (int)secrets.size(); ++item) {
    const int n = secrets[item];
    SCOPED_TRACE("level " + std::to_string(n) + ", item " + std::to_string(item));
    const levelgen::Level made = levelgen::MakeLevel(n);
    ASSERT_EQ(made.secret.index, item);
    for (const levelgen::SteadyTaps& taps : levelgen::kSteadyRhythms) {
      // Not found yet: an item found in an earlier run is gone from the level.
      memset(g_globalAchievements, 0, sizeof g_globalAchievements);
      Start(n);
      gameRect& hero = GameRects[0];
      g_accelerometerControl = 1;
      int frame = 0;
      for (; frame < 60 * 20 && g_levelCurrentData.secretsTaken == 0; ++frame) {
        hero.steerable = 1;
        hero.inputSpeed = -350;
        if (taps.Down(frame)) GameRectStylusDown(240, 200);
        if (taps.Up(frame)) GameRectStylusUp(240, 200);
        Frame();
        ASSERT_FALSE(hero.dead) << "on the way to the item, at frame " << frame << ", x " << hero.x << ", y "
                                << hero.y;
      }
      ASSERT_EQ(g_levelCurrentData.secretsTaken, 1) << "the hero stopped at x " << hero.x << ", y " << hero.y;
      EXPECT_EQ(g_levelCurrentData.secretIndex, item);
      GameRectStylusUp(240, 200);
      std::string why;
      PlaySteadily(taps, 60 * 90, &why);
      EXPECT_TRUE(hero.levelFinished) << why;
    }
  }
  memset(g_globalAchievements, 0, sizeof g_globalAchievements);
}

} // namespace
