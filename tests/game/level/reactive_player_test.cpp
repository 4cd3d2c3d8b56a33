// The curve: ten players who react as a person does (reactive_player.h), each with slips of his own,
// play every level of the casual and hardcore sets of the three worlds. Their deaths rise through
// each hardcore set (the rank correlation of their sum with the level's place in its set is at least
// 0.5), a hardcore level costs them at least twice what its casual twin does on average, and no
// casual level costs one of them more than 15. A casual set kills them only by a slip of four or five
// frames now and then, since nothing kills out of sight (jumps_in_sight_test.cpp): its deaths are too
// few to rise, and are printed with the rest for the record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "level_sets.h"
#include "reactive_player.h"

namespace {

// Ranks of the values, ties sharing the mean of their ranks.
std::vector<double> Ranks(const std::vector<double>& v) {
  std::vector<int> order(v.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = (int)i;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return v[a] < v[b]; });
  std::vector<double> r(v.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j < order.size() && v[order[j]] == v[order[i]])
      ++j;
    for (size_t k = i; k < j; ++k)
      r[order[k]] = (double)(i + j - 1) / 2;
    i = j;
  }
  return r;
}
// Spearman's rank correlation of the values with their order.
double RankCorrelation(const std::vector<double>& v) {
  std::vector<double> place(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    place[i] = (double)i;
  const std::vector<double> a = Ranks(place), b = Ranks(v);
  double ma = 0, mb = 0;
  for (size_t i = 0; i < v.size(); ++i)
    ma += a[i] / v.size(), mb += b[i] / v.size();
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

TEST(RankCorrelation, FollowsTheOrderOfTheValuesAndSharesTies) {
  EXPECT_DOUBLE_EQ(RankCorrelation({1, 2, 3, 4}), 1.0);
  EXPECT_DOUBLE_EQ(RankCorrelation({4, 3, 2, 1}), -1.0);
  EXPECT_NEAR(RankCorrelation({0, 0, 1, 1}), 0.894, 0.001);
  EXPECT_EQ(RankCorrelation({2, 2, 2}), 0.0);
}

// Under AddressSanitizer, a build some twenty times slower, the players play each set's first and
// last levels only: the same code as on every level, and each casual one must still be finished by
// each of them. The curve through the sets is measured by the unsanitised run, which plays them whole.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kEveryLevel = false;
#else
constexpr bool kEveryLevel = true;
#endif

const int kMostDeaths = 60;
// Players, each with slips of his own: the deaths of one are few and fall where his slips happen to
// be wide; those of ten show where a level asks more of a person's timing.
const int kPlayers = 10;

// The deaths of the players on each level of a set, together; a player who has not finished a level
// after kMostDeaths counts one more (a casual level must be finished by each: nobody is stuck
// early, and none costs one more than 15).
std::vector<double> DeathsIn(const LevelSet& set, std::string* table) {
  std::vector<double> deaths;
  for (int level : set.levels) {
    if (!kEveryLevel && level != set.levels.front() && level != set.levels.back()) continue;
    levelgen::Sim sim;
    levelgen::Route route;
    EXPECT_TRUE(sim.Start(level, BuiltLevel(level))) << level;
    EXPECT_TRUE(BuiltRoute(level, &route)) << level;
    int all = 0;
    for (int who = 0; who < kPlayers; ++who) {
      ReactivePlayer player(sim, route, who);
      const int d = player.Play(kMostDeaths);
      if (set.kind == LevelSet::Casual) {
        EXPECT_GE(d, 0) << "level " << level << " was not finished after " << kMostDeaths << " deaths";
        EXPECT_LE(d, 15) << "level " << level << " stops a player early";
      }
      all += d < 0 ? kMostDeaths + 1 : d;
    }
    deaths.push_back(all);
    *table += " " + std::to_string(level) + ":" + std::to_string(all);
  }
  return deaths;
}

class ReactivePlayerDeaths : public testing::TestWithParam<int> {};

TEST_P(ReactivePlayerDeaths, RiseThroughEachSetAndHardcoreCostsTwiceItsCasualTwin) {
  const int world = GetParam();
  const LevelSet* casual = nullptr;
  const LevelSet* hardcore = nullptr;
  const std::vector<LevelSet> sets = LevelSets();
  for (const LevelSet& s : sets)
    if (s.world == world) (s.kind == LevelSet::Casual ? casual : hardcore) = &s;
  ASSERT_TRUE(casual && hardcore);
  double sum[2] = {0, 0};
  int n = 0;
  for (const LevelSet* set : {casual, hardcore}) {
    std::string table;
    const std::vector<double> deaths = DeathsIn(*set, &table);
    const double rho = RankCorrelation(deaths);
    double total = 0;
    for (double d : deaths)
      total += d;
    printf("%s: the deaths of %d reactive players per level:%s; %.1f on average; rank correlation with the "
           "place in the set %.2f\n",
           set->name.c_str(), kPlayers, table.c_str(), total / deaths.size(), rho);
    sum[set == hardcore] += total;
    n = (int)deaths.size();
    if (!kEveryLevel) continue;
    // A hardcore set's deaths rise along it; a casual set's, few as they are, come later rather than
    // sooner.
    if (set == hardcore) {
      EXPECT_GE(rho, 0.5) << set->name;
    } else {
      EXPECT_GT(rho, 0) << set->name;
    }
  }
  ASSERT_GT(n, 0);
  if (kEveryLevel) {
    EXPECT_GE(sum[1], 2 * sum[0]) << "a hardcore level costs at least twice its casual twin on average";
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, ReactivePlayerDeaths, testing::Values(1, 2, 3));

} // namespace
