// The jump key in a real window: under Xvfb, xdotool presses Space while the tutorial's first level
// runs; the run's recording holds the touch the key stood for, at the jump zone, and replayed, that
// touch makes the hero jump.
#include <gtest/gtest.h>

#include "program_run.h"
#include "temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Have(const char* program) {
  return system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The hero's height when the level is left, from a headless run's report.
bool HeroY(const std::string& out, float* y) {
  size_t at = out.find("sprocklet: level 0 left after ");
  float x = 0;
  int frames = 0;
  return at != std::string::npos &&
         sscanf(out.c_str() + at, "sprocklet: level 0 left after %d frames: hero at (%f, %f)", &frames, &x,
                y) == 3;
}

TEST(DesktopKeys, SpaceInAWindowTouchesTheJumpZoneAndTheHeroJumps) {
  if (!Have("xvfb-run") || !Have("xdotool"))
    GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/install-deps.sh installs both)";
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string d = dir.path();
  // The key goes down once the window is there and the hero has landed, and is held a while.
  std::ofstream(d + "/keys.sh") << "'" << SPROCKLET_PROGRAM << "' --root '" << d
                                << "/root' --audio none --level 0 --frames 600 --record '" << d
                                << "/rec.txt' &\n"
                                << "program=$!\n"
                                << "xdotool search --sync --name Sprocklet >/dev/null\n"
                                << "sleep 2.5\n"
                                << "xdotool keydown space; sleep 0.3; xdotool keyup space\n"
                                << "wait $program\n";
  std::string command = "cd '" + d +
                        "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 "
                        "1024x600x24' bash keys.sh >out.txt 2>err.txt";
  ASSERT_EQ(system(command.c_str()), 0) << program_run::Slurp(d + "/err.txt");

  std::istringstream recorded(program_run::Slurp(d + "/rec.txt"));
  std::string line;
  int down = -1, up = -1, x = 0, y = 0;
  while (std::getline(recorded, line)) {
    int frame = 0, lx = 0, ly = 0;
    char kind[8] = {};
    if (sscanf(line.c_str(), "%d touch %7s 10 %d %d", &frame, kind, &lx, &ly) != 4) continue;
    if (std::string(kind) == "down" && down < 0) {
      down = frame;
      x = lx;
      y = ly;
    }
    if (std::string(kind) == "up" && up < 0) up = frame;
  }
  ASSERT_GE(down, 0) << "no touch for Space in the recording:\n" << program_run::Slurp(d + "/rec.txt");
  EXPECT_GT(up, down);
  // The 1024x600 display's logical screen is 546x320: the jump zone is its right half below y 40.
  EXPECT_GT(x * 546 / 1024, 273);
  EXPECT_GT(y * 320 / 600, 40);

  // Replayed a few frames past the touch, with and without it.
  std::string withTouch = program_run::Slurp(d + "/rec.txt"), without;
  std::istringstream again(withTouch);
  while (std::getline(again, line))
    if (line.find(" touch ") == std::string::npos) without += line + "\n";
  const std::string end = "--level 0 --frames " + std::to_string(down + 8);
  program_run::Run jumped = program_run::RunHeadless(d, withTouch, end, "1024x600");
  float jumpedY = 0, stayedY = 0;
  ASSERT_TRUE(HeroY(jumped.out, &jumpedY)) << jumped.out << jumped.err;
  program_run::Run stayed = program_run::RunHeadless(d, without, end, "1024x600");
  ASSERT_TRUE(HeroY(stayed.out, &stayedY)) << stayed.out << stayed.err;
  EXPECT_LT(jumpedY, stayedY - 10) << "the hero did not leave the ground";
}

} // namespace
