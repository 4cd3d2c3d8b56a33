// The keys in a real window. Under each control scheme: under Xvfb, xdotool holds Right and Space
// once the tutorial's first level runs and its hero stands; the run's recording holds what the keys
// stood for (the lean of the tilt scheme, a finger on the on-screen arrows or stick of the others,
// a finger in the jump zone), and replayed headless, each of those moves or lifts the hero. On the
// menus: the arrows and Enter walk from the main menu into a level.
#include <gtest/gtest.h>

#include "game_modes.h"
#include "program_run.h"
#include "progress_files.h"
#include "temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool Have(const char* program) {
  return system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// One event line of a journal: its frame, and the rest.
struct Line {
  int frame = -1;
  std::string event, text;
};

std::vector<Line> Lines(const std::string& journal) {
  std::vector<Line> out;
  std::istringstream in(journal);
  for (std::string text; std::getline(in, text);) {
    Line l;
    char rest[200] = {};
    if (sscanf(text.c_str(), "%d %199[^\n]", &l.frame, rest) != 2) continue;
    l.event = rest;
    l.text = text;
    out.push_back(l);
  }
  return out;
}

bool IsTouch(const Line& l, int id) {
  char kind[8] = {};
  int touchId = -1;
  return sscanf(l.event.c_str(), "touch %7s %d", kind, &touchId) == 2 && touchId == id;
}

// The journal without the events that `drop` picks.
template <class Drop> std::string Without(const std::vector<Line>& lines, Drop drop) {
  std::string out;
  for (const Line& l : lines)
    if (!drop(l)) out += l.text + "\n";
  return out;
}

// The display is 1024x600, its logical screen 546x320: a display pixel to a logical one.
int Logical(int display) { return display * 320 / 600; }

class KeysInAWindow : public ::testing::TestWithParam<int> {};

// Right and Space held in a window under each scheme. The keys go down once the level runs and its
// hero has come to stand (the run's screenshot of frame 90 is there), and stay down until the run's
// end, its frame count being only the bound of how long the machine may take to get there.
TEST_P(KeysInAWindow, RightSteersAsTheSchemesControlAndSpaceJumps) {
  if (!Have("xvfb-run") || !Have("xdotool"))
    GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/install-deps.sh installs both)";
  const int scheme = GetParam();
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string d = dir.path();
  program_run::WriteOptions(d + "/root/data", scheme);
  const int ready = 90, end = 900;
  std::ofstream(d + "/keys.sh") << "'" << SPROCKLET_PROGRAM << "' --root '" << d
                                << "/root' --audio none --level 0 --frames " << end << " --shot " << ready
                                << ":ready.png --record '" << d << "/rec.txt' &\n"
                                << "program=$!\n"
                                << "for i in $(seq 6000); do\n"
                                << "  [ -e ready.png ] && break\n"
                                << "  kill -0 $program 2>/dev/null || break\n"
                                << "  sleep 0.05\n"
                                << "done\n"
                                << "xdotool keydown Right keydown space\n"
                                << "wait $program; status=$?\n"
                                << "xdotool keyup Right keyup space 2>/dev/null\n"
                                << "exit $status\n";
  std::string command = "cd '" + d +
                        "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 "
                        "1024x600x24' bash keys.sh >out.txt 2>err.txt";
  ASSERT_EQ(system(command.c_str()), 0) << program_run::Slurp(d + "/err.txt");

  const std::string recording = program_run::Slurp(d + "/rec.txt");
  const std::vector<Line> lines = Lines(recording);
  // The first of the keys' events, after the screenshot of `ready`.
  auto first = [&](auto pick) {
    for (const Line& l : lines)
      if (pick(l)) return l;
    return Line();
  };
  const Line jump =
      first([](const Line& l) { return IsTouch(l, 10) && l.event.rfind("touch down", 0) == 0; });
  const Line steer =
      first([](const Line& l) { return IsTouch(l, 14) && l.event.rfind("touch down", 0) == 0; });
  const Line lean = first([](const Line& l) { return l.event.rfind("tilt ", 0) == 0; });
  ASSERT_GE(jump.frame, ready) << "no touch for Space:\n" << recording;
  ASSERT_LT(jump.frame, end - 60) << "the keys came too late for the run's bound";
  int x = 0, y = 0;
  ASSERT_EQ(sscanf(jump.event.c_str(), "touch down 10 %d %d", &x, &y), 2) << jump.text;
  EXPECT_GT(Logical(x), scheme == 1 ? 0 : 546 / 2) << "the jump zone";
  EXPECT_GT(Logical(y), 40);

  // The lean is there in every scheme; the arrows or the stick are held where they are drawn.
  ASSERT_GE(lean.frame, ready) << recording;
  EXPECT_EQ(lean.event, "tilt -0.5 0 0");
  int steerFrame = lean.frame;
  if (scheme == 1) {
    EXPECT_LT(steer.frame, 0) << "a finger on controls the tilt scheme does not show: " << steer.text;
  } else {
    ASSERT_GE(steer.frame, ready) << "no finger for Right:\n" << recording;
    ASSERT_EQ(sscanf(steer.event.c_str(), "touch down 14 %d %d", &x, &y), 2) << steer.text;
    // The right arrow's middle, or the stick pushed right.
    EXPECT_NEAR(Logical(x), scheme == 10 ? 120 + 53 : 120 + 90, 1);
    EXPECT_NEAR(Logical(y), 250, 1);
    steerFrame = steer.frame;
  }

  // Replayed: the steering alone carries the hero right; the jump alone lifts it.
  auto replay = [&](const std::string& journal, int frames, float* hx, float* hy) {
    program_run::Run run = program_run::RunHeadless(
        d, journal, "--seed 1 --level 0 --frames " + std::to_string(frames), "1024x600");
    ASSERT_TRUE(program_run::HeroAt(run.out, 0, hx, hy)) << run.out << run.err;
  };
  // Right's key state steers too, under the arrow scheme.
  auto isSteer = [](const Line& l) {
    return IsTouch(l, 14) || l.event.rfind("tilt ", 0) == 0 || l.event.rfind("key right", 0) == 0;
  };
  auto isJump = [](const Line& l) { return IsTouch(l, 10); };
  const std::string still = Without(lines, [&](const Line& l) { return isSteer(l) || isJump(l); });
  float sx = 0, sy = 0, rx = 0, ry = 0, jx = 0, jy = 0;
  replay(still, steerFrame + 40, &sx, &sy);
  replay(Without(lines, isJump), steerFrame + 40, &rx, &ry);
  EXPECT_GT(rx, sx + 40) << "the hero did not run right";
  replay(still, jump.frame + 8, &sx, &sy);
  replay(Without(lines, isSteer), jump.frame + 8, &jx, &jy);
  EXPECT_LT(jy, sy - 10) << "the hero did not leave the ground";
}

// The menus by keys alone in a window: Enter on the main menu, Right and Enter on the world map,
// Right and Enter in level selection lead into world 1's first level. Each key goes once the screen
// it is for has come (the run's log names every screen change) and, where that screen must first
// draw (the carousel bringing world 1 to the middle, level selection opening its first box), once
// the run has drawn frames since: screenshots at every 20th frame are the run's clock. The run's
// recording holds the keys and replays them headless into the same level.
TEST(KeysOnTheMenus, WalkTheWorldMapAndLevelSelectionIntoALevel) {
  if (!Have("xvfb-run") || !Have("xdotool"))
    GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/install-deps.sh installs both)";
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string d = dir.path();
  // The run's frame count is only the bound of how long the machine may take to get there.
  const int tick = 20, lastTick = 4000;
  std::string shots;
  for (int f = tick; f <= lastTick; f += tick)
    shots += " --shot " + std::to_string(f) + ":clock-" + std::to_string(f) + ".png";
  std::ofstream(d + "/walk.sh")
      << "'" << SPROCKLET_PROGRAM << "' --root '" << d << "/root' --display 480x320 --audio none --verbose"
      << " --frames " << lastTick << shots << " --record '" << d << "/rec.txt' >out.txt 2>err.txt &\n"
      << "program=$!\n"
      << "alive() { kill -0 $program 2>/dev/null; }\n"
      << "wait_for() {\n"
      << "  until grep -q \"$1\" out.txt; do alive || return 1; sleep 0.05; done\n"
      << "}\n"
      << "# Two ticks of the clock past the last one drawn: frames drawn since the key before.\n"
      << "settle() {\n"
      << "  last=$(ls clock-*.png 2>/dev/null | sed 's/[^0-9]//g' | sort -n | tail -1)\n"
      << "  next=$(( (${last:-0} / " << tick << " + 2) * " << tick << " ))\n"
      << "  until [ -e clock-$next.png ]; do alive || return 1; sleep 0.05; done\n"
      << "}\n"
      << "walk() {\n"
      << "  wait_for 'mode 18 -> 0 ' || return 3\n"
      << "  xdotool key Return; wait_for 'mode 0 -> 1 ' || return 4\n"
      << "  xdotool key Right; settle || return 5\n"
      << "  xdotool key Return; wait_for 'mode 1 -> 11 ' || return 6\n"
      << "  xdotool key Right; settle || return 7\n"
      << "  xdotool key Return; wait_for 'level 1 started' || return 8\n"
      << "}\n"
      << "walk; status=$?\n"
      << "kill $program 2>/dev/null; wait $program\n"
      << "exit $status\n";
  std::string command = "cd '" + d +
                        "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 "
                        "1024x600x24' bash walk.sh";
  ASSERT_EQ(system(command.c_str()), 0)
      << program_run::Slurp(d + "/out.txt") << program_run::Slurp(d + "/err.txt");
  EXPECT_EQ(program_run::ModePath(program_run::Slurp(d + "/out.txt")),
            (std::vector<int>{MODE_LOADER, MODE_MAIN_MENU, MODE_WORLD_MAP, MODE_LEVEL_SELECTION, MODE_PLAY}));

  const std::string recording = program_run::Slurp(d + "/rec.txt");
  int last = 0;
  for (const Line& l : Lines(recording)) {
    EXPECT_EQ(l.event.rfind("touch", 0), std::string::npos) << "a touch in the walk: " << l.text;
    last = l.frame;
  }
  for (const char* key : {"key enter down", "key right down"})
    EXPECT_NE(recording.find(key), std::string::npos) << key << " is not recorded:\n" << recording;
  std::filesystem::remove_all(d + "/root");
  program_run::Run replay = program_run::RunHeadless(d, recording, "--frames " + std::to_string(last + 40));
  ASSERT_EQ(replay.status, 0) << replay.err;
  EXPECT_NE(replay.out.find("sprocklet: level 1 started"), std::string::npos) << replay.out;
}

INSTANTIATE_TEST_SUITE_P(Schemes, KeysInAWindow, ::testing::Values(1, 10, 0), [](const auto& info) {
  return info.param == 1 ? std::string("TiltAndJump") : info.param == 10 ? "ArrowButtons" : "VirtualJoystick";
});

} // namespace
