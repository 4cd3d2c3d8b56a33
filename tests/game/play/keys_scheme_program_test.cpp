// The fourth control scheme, the keys alone, played headless from a progress file that names it:
// the key states a journal feeds run the hero with Right and lift it with Up, and a tap jumps it no
// more than nothing does.
#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "progress_files.h"
#include "temp_dir.h"

namespace {

TEST(KeysScheme, RightRunsTheHeroAndUpJumpsIt) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  program_run::WriteOptions(dir.path() + "/root/data", CONTROL_KEYS);
  // By frame 90 the tutorial's first level runs and its hero stands.
  const int ready = 90;
  auto heroAfter = [&](const std::string& journal, int frames, float* x, float* y) {
    program_run::Run r = program_run::RunHeadless(dir.path(), journal,
                                                  "--seed 1 --level 0 --frames " + std::to_string(frames));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(program_run::HeroAt(r.out, 0, x, y)) << r.out << r.err;
  };
  const std::string at = std::to_string(ready) + " ";
  float sx = 0, sy = 0, x = 0, y = 0;
  heroAfter("", ready + 40, &sx, &sy);
  heroAfter(at + "key right down\n", ready + 40, &x, &y);
  EXPECT_GT(x, sx + 40) << "Right did not run the hero";
  heroAfter("", ready + 8, &sx, &sy);
  heroAfter(at + "key up down\n", ready + 8, &x, &y);
  EXPECT_LT(y, sy - 10) << "Up did not lift the hero";
  heroAfter(at + "touch down 0 400 160\n", ready + 8, &x, &y);
  EXPECT_FLOAT_EQ(y, sy) << "a touch jumped under the keys' scheme";
}

} // namespace
