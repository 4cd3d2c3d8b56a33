// What the sample pack draws the objects of its levels as: everything that kills looks dangerous (a
// blade, spikes, a flame, a spark, a creature, jaws, a shot, lava, a laser's beam), and nothing
// harmless does.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "catalogue_data.h"
#include "level_gen.h"
#include "level_layout.h"
#include "object_shape.h"

namespace {

const int kFirstCasual[5] = {41, 1, 51, 101, 150};

// What kills the hero by its own behaviour.
bool Kills(const gameRect& o) {
  return o.lethalBox || o.lethalCircle || o.chainsaw || o.laser || o.monster || o.trap || o.projectile;
}

TEST(HonestPictures, WhatKillsLooksDangerousAndNothingHarmlessDoes) {
  std::set<std::pair<int, int>> checked; // set, type
  int lethal = 0, harmless = 0;
  for (int n : levelgen::LevelNumbers()) {
    if (n == 20) continue; // the mini-game's course has pictures of its own
    const int set = catalogue::SpriteSetForLevel(n, kFirstCasual);
    std::map<int, std::vector<std::string>> frames; // type -> its pictures' names, frame 0 first
    for (int s : {set, catalogue::kCommonSet})
      for (const levelgen::DrawnType& t : levelgen::TypesDrawnBy(s))
        frames[t.type].insert(t.frame == 0 ? frames[t.type].begin() : frames[t.type].end(), t.name);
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

} // namespace
