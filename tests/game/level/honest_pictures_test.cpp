// What the sample pack draws the objects of its levels as: everything that kills looks dangerous (a
// blade, spikes, a flame, a spark, a creature, jaws, a shot, lava, deadly water, a laser's beam), and
// nothing harmless does.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "catalogue_data.h"
#include "level_gen.h"
#include "level_layout.h"
#include "level_parts.h"
#include "minigame.h"
#include "object_shape.h"
#include "tutorial_boards.h"

namespace {

const int kFirstCasual[5] = {41, 1, 51, 101, 150};

// What kills the hero by its own behaviour.
bool Kills(const gameRect& o) {
  return o.lethalBox || o.lethalCircle || o.chainsaw || o.laser || o.monster || o.trap || o.projectile;
}

// The names of each type's pictures in a level, frame 0 first: its world set's and the common
// types', or on the mini-game's course the course's own art (frame k of its index 1 is the picture
// of type 472 + k).
std::map<int, std::vector<std::string>> PicturesOf(int level, int set) {
  std::map<int, std::vector<std::string>> frames;
  if (level == 20) {
    const catalogue::Set& art = catalogue::MiniGameArt();
    char name[catalogue::kMaxNameLength];
    for (int r = 0; r < art.runCount; ++r)
      for (int i = 0; i < catalogue::SlotCount(art.runs[r]); ++i) {
        int index = 0, frame = 0;
        catalogue::SlotAt(art.runs[r], i, &index, &frame);
        if (index == 1 && catalogue::ExpandName(art.runs[r], i, name, sizeof name))
          frames[MINIGAME_COURSE_FIRST_TYPE + frame].push_back(name);
      }
    return frames;
  }
  for (int s : {set, catalogue::kCommonSet})
    for (const levelgen::DrawnType& t : levelgen::TypesDrawnBy(s))
      frames[t.type].insert(t.frame == 0 ? frames[t.type].begin() : frames[t.type].end(), t.name);
  return frames;
}

TEST(HonestPictures, WhatKillsLooksDangerousAndNothingHarmlessDoes) {
  std::set<std::pair<int, int>> checked; // set, type
  int lethal = 0, harmless = 0;
  for (int n : levelgen::LevelNumbers()) {
    // The mini-game's course, drawn with its own art, counts apart from its set's levels.
    const int set = n == 20 ? -1 : catalogue::SpriteSetForLevel(n, kFirstCasual);
    std::map<int, std::vector<std::string>> frames = PicturesOf(n, set);
    const levelgen::Level made = levelgen::MakeLevel(n);
    for (const gameRectData& r : made.records) {
      const int type = r.Int(LW_TYPE);
      if (!checked.insert({set, type}).second) continue;
      gameRect o;
      o.Init(1, 0, 0, type, true);
      // Guns bring what they fire: the next type.
      std::vector<int> types{type};
      if (o.guns) types.push_back(type + 1);
      for (int t : types) {
        gameRect d;
        d.Init(1, 0, 0, t, true);
        ASSERT_TRUE(frames.count(t)) << "type " << t << " has no picture in set " << set;
        bool anyDangerous = false;
        for (const std::string& name : frames[t])
          anyDangerous = anyDangerous ||
                         samplepack::LooksDangerous(samplepack::ShapeOf(name, samplepack::RoleOfType(t)));
        if (Kills(d)) {
          ++lethal;
          EXPECT_TRUE(anyDangerous) << "type " << t << " (" << frames[t].front()
                                    << ") kills but looks harmless";
        } else {
          ++harmless;
          EXPECT_FALSE(anyDangerous) << "type " << t << " (" << frames[t].front()
                                     << ") is harmless but looks dangerous, in level " << n;
        }
      }
    }
  }
  printf("pictures checked: %d types that kill, %d harmless ones\n", lethal, harmless);
  EXPECT_GT(lethal, 10);
  EXPECT_GT(harmless, 50);
}

// A board teaches only where its level draws it and only by its picture: a sign of the set that
// asks for the lesson, pass-through and doing nothing, never scattered as scenery; the laser's in the
// first world whose set brings a laser turret.
TEST(HonestPictures, TheTeachingBoardsAreQuietSignsOfTheSetsThatAskTheirLessons) {
  std::set<int> types;
  for (const samplepack::TutorialBoard& b : samplepack::kTutorialBoards) {
    SCOPED_TRACE("board type " + std::to_string(b.type));
    EXPECT_TRUE(types.insert(b.type).second) << "two lessons on one board";
    const levelgen::Drawn d = levelgen::DrawnTypes(b.set);
    ASSERT_TRUE(d.names.count(b.type)) << "set " << b.set << " does not draw it";
    for (const std::string& name : d.names.at(b.type))
      EXPECT_EQ(samplepack::ShapeOf(name, samplepack::RoleOfType(b.type)), samplepack::Shape::Sign) << name;
    const gameRect& o = levelgen::DefaultsOf(b.type);
    EXPECT_TRUE(o.noCollision);
    EXPECT_TRUE(levelgen::Plain(b.type));
    EXPECT_FALSE(o.fire || o.electric);
    for (int level : {levelgen::FirstCasual(0), levelgen::FirstCasual(1), levelgen::FirstCasual(2),
                      levelgen::FirstCasual(3)})
      if (levelgen::SpriteSetOf(level) == b.set) {
        for (int t : levelgen::KitOf(level).dressing)
          EXPECT_NE(t, b.type) << "level " << level << " scatters it as scenery";
      }
  }
  EXPECT_EQ(types.size(), std::size(samplepack::kTutorialBoards));
  const samplepack::TutorialBoard* laser = samplepack::BoardFor(samplepack::Lesson::LaserWay);
  ASSERT_NE(laser, nullptr);
  int firstLaserSet = -1; // the worlds' sets in their order of play
  for (int set : {0, 1, 2})
    for (int t : levelgen::DrawnTypes(set).types)
      if (firstLaserSet < 0 && levelgen::DefaultsOf(t).laser) firstLaserSet = set;
  EXPECT_EQ(laser->set, firstLaserSet);
  for (const samplepack::TutorialBoard& b : samplepack::kTutorialBoards)
    if (b.lesson != samplepack::Lesson::LaserWay) {
      EXPECT_EQ(b.set, levelgen::SpriteSetOf(levelgen::FirstCasual(0)));
    }
}

} // namespace
