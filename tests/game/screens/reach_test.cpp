// Every front-end screen that a player can reach by taps, reached so in one headless run of the
// real program on each of four displays (480x320, 1024x600, 1024x768 and 1280x800, whose logical
// screens are 480x320, 546x320, 480x360 and 512x320): each arrival is in the run's mode log, and
// each screenshot shows that screen's own art, found by the flat colour of its sample-pack picture,
// a colour the main menu does not show. The screens nothing switches to (hiscores, instructions,
// interLevel, mapMode, about) have no tap path; the editor is left to its own tests.
// Beside them, the screens of play, the level end and the start-up, in runs of their own.
// Every screenshot is kept in the build's contact-sheet/<display>/ (and <display>-play/), and all
// of them side by side in contact-sheet/<display>.png (and <display>-play.png), to be looked at.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game_modes.h"
#include "game_test_support.h"
#include "png_file_writer.h"
#include "program_run.h"
#include "screen_colours.h"

namespace {

using program_run::Picture;
using program_run::ReadPng;
using screen_colours::AtlasFill;
using screen_colours::Colour;
using screen_colours::CountNear;
using screen_colours::PictureFill;
using screen_colours::ShareNear;

struct Display {
  const char* name;
  int w, h;
  int logicalW, logicalH; // 320 high and wider, or 480 wide and higher, as the display's shape makes it
};

// Where a tap lands, in the logical pixels of the 480 x 320 layout: from the left edge, from the
// centre (the layout centred on a wider or higher screen) or from the right edge, and from the top,
// the middle or the bottom.
enum Anchor { kLeft, kCentre, kRight };
enum AnchorY { kTop, kMiddle, kBottom };
struct Tap {
  int x, y;
  Anchor anchor;
  AnchorY anchorY;
};

// One step of the walk: the taps (25 frames apart, or the back key) that lead from the screen
// before to the next, or a drag from the first tap's place to the second's, the mode they lead to
// (MODE_NONE: the same), and the screenshot taken past the cross-fade with, for a screen of its own, the
// art it must show.
struct Step {
  std::vector<Tap> taps;
  GameModeId mode;
  const char* shot; // null for none
  Colour art;       // 0 for none checked
  bool back = false;
  int wait = 0; // frames before the shot
  bool drag = false;
};

std::vector<Step> Walk() {
  const Tap back{35, 295, kLeft, kBottom}, extras{371, 286, kCentre, kBottom};
  const Tap centre{240, 160, kCentre, kMiddle};
  return {
      {{{109, 286, kCentre, kBottom}}, MODE_OPTIONS, "options", AtlasFill("options", "options_pan")},
      {{{394, 50, kCentre, kMiddle}}, MODE_MAIN_MENU, nullptr, 0},
      {{{42, 286, kCentre, kBottom}}, MODE_NONE, "menu-info", 0},
      {{{42, 226, kCentre, kBottom}}, MODE_CREDITS, "credits", PictureFill("panel_credits")},
      // The last line has scrolled by: what is left, and the way back.
      {{}, MODE_NONE, "credits-end", 0, false, 2400},
      {{{460, 20, kRight, kTop}}, MODE_MAIN_MENU, nullptr, 0},
      {{{42, 286, kCentre, kBottom}, {42, 166, kCentre, kBottom}}, MODE_HELP, "help", PictureFill("help_tv")},
      {{centre}, MODE_MAIN_MENU, nullptr, 0},
      {{extras}, MODE_NONE, "menu-extras", 0},
      {{{371, 226, kCentre, kBottom}}, MODE_SHOP, "shop", PictureFill("shop_background")},
      // Two packs of 800 bought: a four-digit balance, shown as 999 on the counters that stop there.
      {{{430, 291, kRight, kBottom}}, MODE_NONE, nullptr, 0, false, 20},
      {{{430, 291, kRight, kBottom}}, MODE_NONE, "shop-balance", 0, false, 20},
      {{back}, MODE_MAIN_MENU, nullptr, 0},
      {{extras, {371, 166, kCentre, kBottom}},
       MODE_MISSIONS_LIST,
       "missions",
       PictureFill("ach_panel_closeover")},
      {{back}, MODE_MAIN_MENU, nullptr, 0},
      {{extras, {371, 106, kCentre, kBottom}}, MODE_SECRETS_LIST, "secrets", PictureFill("secret_pan_close")},
      {{back}, MODE_MAIN_MENU, nullptr, 0},
      {{extras, {371, 46, kCentre, kBottom}},
       MODE_MINI_GAME,
       "mini-game",
       PictureFill("hidgame_background_gradient")},
      {{{450, 30, kRight, kTop}}, MODE_MAIN_MENU, nullptr, 0},
      {{{240, 264, kCentre, kBottom}},
       MODE_WORLD_MAP,
       "world-map",
       AtlasFill("global_map_background_png", "global_map_background")},
      // World 1, with its casual and hardcore sets, and back to the tutorial world.
      {{{300, 160, kCentre, kMiddle}, {200, 160, kCentre, kMiddle}},
       MODE_NONE,
       "world-map-1",
       0,
       false,
       0,
       true},
      {{centre}, MODE_LEVEL_SELECTION, "level-selection-1", AtlasFill("world", "map_button_casual_pas_w")},
      {{{31, 296, kLeft, kBottom}}, MODE_WORLD_MAP, nullptr, 0},
      {{{200, 160, kCentre, kMiddle}, {300, 160, kCentre, kMiddle}}, MODE_NONE, nullptr, 0, false, 0, true},
      {{centre}, MODE_LEVEL_SELECTION, "level-selection", AtlasFill("world", "map_button_level_closed")},
      {{}, MODE_NONE, "level-selection-hint", 0, false, 150},
      {{{460, 15, kRight, kTop}}, MODE_NONE, "character-picker", 0},
      {{{31, 296, kLeft, kBottom}}, MODE_WORLD_MAP, nullptr, 0},
      {{{31, 296, kLeft, kBottom}}, MODE_MAIN_MENU, nullptr, 0},
      {{}, MODE_NONE, "quit-question", 0, true},
      {{{190, 195, kCentre, kTop}}, MODE_NONE, nullptr, 0},
  };
}

// The shots side by side, four to a row, the wide ones at half size.
void WriteContactSheet(const std::vector<Picture>& shots, const std::string& path) {
  if (shots.empty()) return;
  const int k = shots[0].width > 600 ? 2 : 1, gap = 8, columns = 4;
  const int cw = shots[0].width / k, ch = shots[0].height / k;
  const int rows = ((int)shots.size() + columns - 1) / columns;
  const int w = columns * (cw + gap) + gap, h = rows * (ch + gap) + gap;
  PngRows out(h, std::vector<png_byte>((size_t)w * 4, 0));
  for (auto& row : out)
    for (int x = 0; x < w; ++x)
      row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 48, row[x * 4 + 3] = 255;
  for (size_t i = 0; i < shots.size(); ++i) {
    const int ox = gap + (int)(i % columns) * (cw + gap), oy = gap + (int)(i / columns) * (ch + gap);
    for (int y = 0; y < ch && (y + 1) * k <= shots[i].height; ++y)
      for (int x = 0; x < cw && (x + 1) * k <= shots[i].width; ++x)
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (int dy = 0; dy < k; ++dy)
            for (int dx = 0; dx < k; ++dx)
              sum += shots[i].At(x * k + dx, y * k + dy)[c];
          out[oy + y][(size_t)(ox + x) * 4 + c] = (png_byte)(sum / (k * k));
        }
  }
  WritePngFile(path, w, h, 8, PNG_COLOR_TYPE_RGBA, false, out);
}

// The journal's lines for taps and drags on a display, from places in the 480 x 320 layout.
struct Journal {
  const Display& display;
  double Scale() const { return (double)display.h / display.logicalH; }
  void Place(const Tap& t, int* x, int* y) const {
    const int centre = (display.logicalW - 480) / 2, middle = (display.logicalH - 320) / 2;
    const int lx = t.anchor == kLeft     ? t.x
                   : t.anchor == kCentre ? t.x + centre
                                         : display.logicalW - (480 - t.x);
    const int ly = t.anchorY == kTop      ? t.y
                   : t.anchorY == kMiddle ? t.y + middle
                                          : display.logicalH - (320 - t.y);
    *x = (int)(lx * Scale());
    *y = (int)(ly * Scale());
  }
  // A finger down on frame f and lifted held frames later.
  std::string TapAt(int f, const Tap& t, int held = 2) const {
    int x = 0, y = 0;
    Place(t, &x, &y);
    const std::string at = " 0 " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return std::to_string(f) + " touch down" + at + std::to_string(f + held) + " touch up" + at;
  }
  // A finger put down at from's place and slid in four steps to to's, then lifted there.
  std::string Drag(int f, const Tap& from, const Tap& to) const {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Place(from, &x0, &y0);
    Place(to, &x1, &y1);
    std::string lines =
        std::to_string(f) + " touch down 0 " + std::to_string(x0) + " " + std::to_string(y0) + "\n";
    for (int k = 1; k <= 4; ++k)
      lines += std::to_string(f + k) + " touch move 0 " + std::to_string(x0 + (x1 - x0) * k / 4) + " " +
               std::to_string(y0 + (y1 - y0) * k / 4) + "\n";
    return lines + std::to_string(f + 5) + " touch up 0 " + std::to_string(x1) + " " + std::to_string(y1) +
           "\n";
  }
};

std::string SizeOf(const Display& d) { return std::to_string(d.w) + "x" + std::to_string(d.h); }

// The screenshots of a run, read, kept in the build's contact-sheet/<name>/ and side by side in
// contact-sheet/<name>.png whatever the outcome.
bool KeepShots(const std::string& dir, const std::vector<std::string>& shots, const std::string& name,
               int width, std::vector<Picture>* pictures) {
  const std::filesystem::path keep = std::filesystem::path(SPROCKLET_BINARY_DIR) / "contact-sheet" / name;
  std::error_code ec;
  std::filesystem::remove_all(keep, ec);
  std::filesystem::create_directories(keep, ec);
  for (const std::string& shot : shots) {
    Picture p;
    if (!ReadPng(dir + "/" + shot + ".png", &p) || p.width != width) {
      ADD_FAILURE() << shot << " missing or of another width";
      return false;
    }
    std::filesystem::copy_file(dir + "/" + shot + ".png", keep / (shot + ".png"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    pictures->push_back(p);
  }
  WriteContactSheet(*pictures, keep.string() + ".png");
  return true;
}

class Reach : public ::testing::TestWithParam<Display> {};

TEST_P(Reach, EveryFrontEndScreenWithATapPathIsReachedByTapsAndShowsItsArt) {
  const Display& display = GetParam();
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  const Journal j{display};
  const double scale = j.Scale();
  auto tap = [&](int frame, const Tap& t) { return j.TapAt(frame, t); };
  auto drag = [&](int frame, const Tap& from, const Tap& to) { return j.Drag(frame, from, to); };
  const std::vector<Step> steps = Walk();
  const int kGap = 25, kSettle = 40;
  std::string journal = tap(2, {240, 160, kCentre, kMiddle}); // the splash cut short: the menu at 158
  std::string args = "--shot 200:00-menu.png";
  std::vector<std::string> shots = {"00-menu"};
  std::vector<int> path = {MODE_LOADER, MODE_MAIN_MENU};
  int frame = 220;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    if (s.back) journal += std::to_string(frame) + " key back\n";
    if (s.drag) {
      journal += drag(frame, s.taps[0], s.taps[1]);
      frame += kGap;
    } else {
      for (const Tap& t : s.taps) {
        journal += tap(frame, t);
        frame += kGap;
      }
    }
    frame += kSettle - kGap + s.wait;
    if (s.shot) {
      const std::string name = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1) + "-" + s.shot;
      args += " --shot " + std::to_string(frame) + ":" + name + ".png";
      shots.push_back(name);
    }
    frame += 10;
    if (s.mode != MODE_NONE) path.push_back(s.mode);
  }
  args += " --frames " + std::to_string(frame);
  const std::string size = SizeOf(display);
  program_run::Run run = program_run::RunHeadless(dir.path(), journal, args, size);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(program_run::ModePath(run.out), path) << run.out;
  std::vector<Picture> pictures;
  ASSERT_TRUE(KeepShots(dir.path(), shots, size, display.w, &pictures));
  const std::string keep = std::string(SPROCKLET_BINARY_DIR) + "/contact-sheet/" + size;

  const Picture& menu = pictures[0];
  const double area = scale * scale;
  EXPECT_GT(CountNear(menu, PictureFill("menu_yellow_pod")), 440 * 18 / 2 * area) << "the main menu's bar";
  size_t shot = 1;
  for (const Step& s : steps) {
    if (!s.shot) continue;
    const Picture& p = pictures[shot++];
    if (!s.art) continue;
    SCOPED_TRACE(s.shot);
    EXPECT_GT(CountNear(p, s.art), 1500 * area) << std::hex << s.art << "; the shots are in " << keep;
    EXPECT_LT(CountNear(menu, s.art), 100 * area) << "a colour of this screen, not of the menu";
  }
}

// The screens of play, the level end and the start-up on the same displays, each in a run of its
// own: the HUD with the clock past ten seconds, the pause panel and its specials; the tutorial's
// first level played to its door by the steady player (leaning right, a jump every 15 frames, as
// scripts/play-levels.sh plays), the level end's result, its buttons behind the closed shutters and
// its mission list opened; the splash, the maker's logo and the loading picture. Their shots are
// kept in contact-sheet/<display>-play/. The splash covers the screen without white bars, and the
// closed shutters cover it to its bottom edge, on every display.
TEST_P(Reach, PlayTheLevelEndAndTheStartUpFillTheScreenAndAreKeptToLookAt) {
  const Display& display = GetParam();
  const Journal j{display};
  const std::string size = SizeOf(display);
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  const Tap jump{240, 200, kCentre, kMiddle};
  auto steady = [&](int until) {
    std::string lines = "0 tilt -0.5 0 0\n";
    for (int f = 0; f < until; f += 15)
      lines += j.TapAt(f, jump, 6);
    return lines;
  };
  auto run = [&](const std::string& name, const std::string& journal, const std::string& args) {
    const std::string d = dir.path() + "/" + name;
    std::filesystem::create_directories(d);
    program_run::Run r = program_run::RunHeadless(d, journal, args, size);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    return r;
  };

  // Where the steady player reaches the door: the level's time, counted 0.016 s a frame from the
  // first frame, tells the frame; the same taps up to it play the same run again.
  const program_run::Run probe = run("probe", steady(1200), "--level 41 --frames 1200");
  float seconds = 0;
  const size_t at = probe.out.find("sprocklet: level 41 completed in ");
  ASSERT_NE(at, std::string::npos) << probe.out;
  ASSERT_EQ(sscanf(probe.out.c_str() + at, "sprocklet: level 41 completed in %f", &seconds), 1);
  const int door = (int)std::lround(seconds / 0.016f);

  std::vector<std::string> shots;
  std::string all;
  auto shoot = [&](const std::string& name, int frame, const std::string& shot) {
    shots.push_back(name + "-" + shot);
    return " --shot " + std::to_string(frame) + ":'" + dir.path() + "/" + shots.back() + ".png'";
  };
  // The clock at 11 s, the pause panel, its specials.
  std::string args = "--level 1 --character 1 --frames 880";
  args += shoot("1", 690, "hud");
  args += shoot("1", 770, "pause");
  args += shoot("1", 870, "pause-specials");
  run("play", j.TapAt(700, {462, 18, kRight, kTop}) + j.TapAt(800, {14, 252, kLeft, kMiddle}), args);
  // The level end: its result, a tap, its buttons, its missions.
  args = "--level 41 --frames " + std::to_string(door + 440);
  args += shoot("2", door + 150, "level-end");
  args += shoot("2", door + 300, "level-end-buttons");
  args += shoot("2", door + 430, "level-end-missions");
  run("end",
      steady(door) + j.TapAt(door + 200, {240, 160, kCentre, kMiddle}) +
          j.TapAt(door + 320, {25, 150, kLeft, kTop}),
      args);
  // The start-up.
  args = "--frames 320";
  args += shoot("3", 60, "splash");
  args += shoot("3", 230, "logo");
  args += shoot("3", 313, "loading"); // complete, the frame before the start-up loading runs
  run("start", "", args);

  std::vector<Picture> pictures;
  ASSERT_TRUE(KeepShots(dir.path(), shots, size + "-play", display.w, &pictures));
  auto picture = [&](const std::string& name) -> const Picture& {
    return pictures[(size_t)(std::find(shots.begin(), shots.end(), name) - shots.begin())];
  };

  // No white bar along any edge of the splash or the loading picture (a cloud may cross one):
  // they cover the white the loader clears to.
  for (const char* name : {"3-splash", "3-loading"}) {
    const Picture& p = picture(name);
    const int w = p.width, h = p.height, edge = 3;
    const struct {
      const char* side;
      int x0, y0, x1, y1;
    } edges[] = {{"left", 0, 0, edge, h},
                 {"right", w - edge, 0, w, h},
                 {"top", 0, 0, w, edge},
                 {"bottom", 0, h - edge, w, h}};
    for (const auto& e : edges)
      EXPECT_LT(ShareNear(p, 0xffffff, e.x0, e.y0, e.x1, e.y1), 0.5)
          << "white along the " << e.side << " of " << name;
  }

  // The closed shutters behind the level end's buttons reach the screen's bottom edge.
  const Colour jaw = AtlasFill("allcommon", "fxend_teeth_02");
  const Picture& closed = picture("2-level-end-buttons");
  const int bottom = (int)(5 * j.Scale());
  EXPECT_GT(ShareNear(closed, jaw, 0, closed.height - bottom, closed.width, closed.height), 0.75)
      << std::hex << "the shutters' " << jaw << " along the bottom edge";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, Reach,
    ::testing::Values(Display{"480x320", 480, 320, 480, 320}, Display{"1024x600", 1024, 600, 546, 320},
                      Display{"1024x768", 1024, 768, 480, 360}, Display{"1280x800", 1280, 800, 512, 320}),
    [](const ::testing::TestParamInfo<Display>& info) { return "d" + std::string(info.param.name); });

} // namespace
