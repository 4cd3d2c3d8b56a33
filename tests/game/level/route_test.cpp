// Every level's route, as the build puts it beside the levels (samplepack_levels/routes), played in
// the program from a fresh root, headless and drawing at 480x320: each reaches its level's door
// without a death, and the mini-game's route wins its course; each secret route takes its level's
// secret item on the way. The program plays each exactly as the
// simulation the routes were searched on does: the level is completed at the same clock, the
// mini-game left for the menu at the same frame.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game_modes.h"
#include "game_test_support.h"
#include "level_gen.h"
#include "program_run.h"
#include "progress_files.h"
#include "route_files.h"

namespace {

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
std::vector<unsigned char> Bytes(const std::string& path) {
  std::string t = Text(path);
  return std::vector<unsigned char>(t.begin(), t.end());
}
// A little-endian word of a progress file.
int Word(const std::string& file, int index) {
  if ((size_t)(4 * index + 4) > file.size()) return -1;
  const unsigned char* p = (const unsigned char*)file.data() + 4 * index;
  return (int)(p[0] | p[1] << 8 | p[2] << 16 | (unsigned)p[3] << 24);
}

// A route and how it ends on the simulation, on the level file the build wrote.
struct Expected {
  levelgen::Route route;
  levelgen::Outcome outcome;
  std::string journal;
};
Expected Expect(int level, bool secret = false) {
  Expected e;
  const std::string routes = std::string(SAMPLEPACK_LEVELS) + "/routes/";
  e.journal = Text(routes + (secret ? levelgen::SecretRouteFileName(level) : levelgen::RouteFileName(level)));
  std::string why;
  EXPECT_TRUE(levelgen::RouteOfJournal(e.journal, level, &e.route, &why)) << why;
  levelgen::Sim sim;
  EXPECT_TRUE(sim.Start(
      level, Bytes(std::string(SAMPLEPACK_LEVELS) + "/levels/level" + std::to_string(level) + ".txt")));
  e.outcome = levelgen::Play(sim, e.route);
  return e;
}

// The frames the mini-game fades to black before it leaves for the menu, once its hero is past the
// course's end.
int VictoryFade() {
  float blend = 0;
  int frames = 0;
  while (blend <= 255) {
    blend += 50 * 0.016f;
    ++frames;
  }
  return frames;
}

// The levels a case plays: a run of the route levels, so that the cases run side by side.
struct Chunk {
  int first, last;
};
void PrintTo(const Chunk& c, std::ostream* os) { *os << "levels " << c.first << " to " << c.last; }
std::vector<Chunk> Chunks() {
  std::vector<Chunk> chunks;
  for (int first = 1; first <= 250; first += 10)
    chunks.push_back({first, std::min(250, first + 9)});
  return chunks;
}

class Routes : public testing::TestWithParam<Chunk> {
protected:
  // Plays the route in the program from a fresh root in 'dir': the level is completed at the clock
  // the simulation completes it, once, and with no death before it.
  static void ExpectFinished(int level, const Expected& e, const std::string& dir) {
    const int frames = levelgen::kFirstPlayFrame + e.outcome.frames + 30;
    program_run::Run run = program_run::RunHeadless(dir, e.journal,
                                                    "--level " + std::to_string(level) +
                                                        " --character 0 --frames " + std::to_string(frames));
    ASSERT_EQ(run.status, 0) << run.err;
    char done[80];
    snprintf(done, sizeof done, "sprocklet: level %d completed in %.3f s", level, e.outcome.levelTime);
    EXPECT_NE(run.out.find(done), std::string::npos) << "expected \"" << done << "\" in\n" << run.out;
    const std::string levels = Text(dir + "/root/data/allinfo.dat");
    EXPECT_EQ(Word(levels, level * LEVEL_RECORD_WORDS + LEVEL_WORD_COMPLETIONS), 1);
    EXPECT_EQ(Word(levels, level * LEVEL_RECORD_WORDS + LEVEL_WORD_DEATHS), 0);
  }
};

TEST_P(Routes, EachReachesItsDoorInTheProgramWithoutADeath) {
  for (int level = GetParam().first; level <= GetParam().last; ++level) {
    if (!levelgen::HasRoute(level)) continue;
    SCOPED_TRACE("level " + std::to_string(level));
    const Expected e = Expect(level);
    ASSERT_TRUE(e.outcome.finished) << "the route does not finish on the simulation";
    ScopedTempDir dir;
    ASSERT_TRUE(dir.ok());
    if (level == levelgen::kMiniGameLevel) {
      const int first = levelgen::MiniGameWay().firstFrame;
      const int leaves = first + e.outcome.frames - 1 + VictoryFade() - 1;
      program_run::Run run =
          program_run::RunHeadless(dir.path(), e.journal, "--frames " + std::to_string(leaves + 30));
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(program_run::SwitchFrame(run.out, MODE_MAIN_MENU, MODE_MINI_GAME), first - 1) << run.out;
      // Won at the frame the simulation wins: no death has set the hero back.
      EXPECT_EQ(program_run::SwitchFrame(run.out, MODE_MINI_GAME, MODE_MAIN_MENU), leaves) << run.out;
      continue;
    }
    ExpectFinished(level, e, dir.path());
    // The main path stays clear of the level's secret item.
    const std::vector<int> secrets = levelgen::SecretLevels();
    const auto item = std::find(secrets.begin(), secrets.end(), level);
    if (item != secrets.end()) {
      EXPECT_EQ(Word(Text(dir.path() + "/root/data/global.cfg"),
                     GLOBAL_WORD_SECRETS + (int)(item - secrets.begin())),
                0)
          << "the route took the secret item";
    }
  }
}

// A level that holds a secret item carries a second route, which climbs to the item behind the
// start and then reaches the door: played in the program, the level is completed without a death
// and the item is the player's.
TEST_P(Routes, EachSecretRouteTakesItsItemAndReachesTheDoorWithoutADeath) {
  const std::vector<int> secrets = levelgen::SecretLevels();
  for (int item = 0; item < (int)secrets.size(); ++item) {
    const int level = secrets[item];
    if (level < GetParam().first || level > GetParam().last) continue;
    SCOPED_TRACE("level " + std::to_string(level) + ", secret item " + std::to_string(item));
    const Expected e = Expect(level, true);
    ASSERT_TRUE(e.outcome.finished) << "the secret route does not finish on the simulation";
    ScopedTempDir dir;
    ASSERT_TRUE(dir.ok());
    ExpectFinished(level, e, dir.path());
    EXPECT_EQ(Word(Text(dir.path() + "/root/data/global.cfg"), GLOBAL_WORD_SECRETS + item), 1)
        << "the secret item was not taken";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Routes, testing::ValuesIn(Chunks()));

} // namespace

namespace {

// A route file's easing is read from its own comment line only, however the file goes on.
TEST(SlackOf, ReadsTheWordsOfItsOwnLineOnly) {
  const std::string word = levelgen::kSlackWord;
  EXPECT_EQ(levelgen::SlackOf("# x\n# " + word + " 0 2 5\n0 tilt -0.5 0 0\n5 touch down 0 240 200\n"),
            (std::vector<int>{0, 2, 5}));
  EXPECT_EQ(levelgen::SlackOf("# " + word + " 1 0"), (std::vector<int>{1, 0}));
  EXPECT_TRUE(levelgen::SlackOf("# no easing\n0 tilt -0.5 0 0\n").empty());
}

} // namespace
