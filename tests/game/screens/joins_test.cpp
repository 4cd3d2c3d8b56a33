// Where a screen lengthens a sample-pack picture with its pieces on a wide display, the pictures
// join into one: read back from real GL at 480x320, 1024x600, 1024x768 and 1280x800, as the host
// starts the game on them. The pause panel's bar runs on into its pieces without a line where
// they meet, and the world map's strip lies under every page dot, clear of the balance's counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "four_displays.h"
#include "game_globals.h"
#include "game_modes.h"
#include "gl_renderer.h"
#include "level_data.h"
#include "pause_panel.h"
#include "program_run.h"
#include "running_game.h"
#include "screen_colours.h"

namespace {

using program_run::Picture;
using screen_colours::Near;

class Joins : public OnFourDisplays {
protected:
  // The frame just drawn, and the display pixel of a logical point.
  Picture Shot() {
    GLES_FlushBuffer();
    Picture p;
    p.width = gl.Width();
    p.height = gl.Height();
    p.rgba = gl.ReadRGBA();
    return p;
  }
  int PixelX(double x) const { return (int)(x * gl.Width() / MAXX); }
  int PixelY(double y) const { return (int)(y * gl.Height() / MAXY); }
};

// Two pixels of one picture's colour on the 5-6-5 screen: one step of a channel apart at most, as
// the two triangles of a quad may round an edge's blend differently. An outline or a darker
// fringe differs by far more.
bool Alike(screen_colours::Colour a, screen_colours::Colour b) {
  for (int shift : {16, 8, 0})
    if (std::abs((int)(a >> shift & 255) - (int)(b >> shift & 255)) > 10) return false;
  return true;
}

// The columns from x0 to x1 (display pixels) that differ, somewhere from row y0 to y1, from the
// column 'reference' in the same row.
std::vector<int> ColumnsUnlike(const Picture& shot, int x0, int x1, int reference, int y0, int y1) {
  std::vector<int> unlike;
  for (int x = std::max(0, x0); x < std::min(shot.width, x1); ++x)
    for (int y = y0; y < y1; ++y)
      if (!Alike(shot.Colour(x, y), shot.Colour(reference, y))) {
        unlike.push_back(x);
        break;
      }
  return unlike;
}

// The bar rises to 80 px above the bottom, its top edge and lit band reaching to 55 px above it;
// the buttons on it reach no higher than 62 px above the bottom, the specials' tab no further right
// than 44 px. From 79 to 64 px above the bottom every column of the bar from 100 px to the right
// edge is the one at 300 px: no outline of an end, darker fringe or edge at another height shows
// where the pieces continue the bar.
TEST_P(Joins, ThePausePanelsBarShowsNoSeam) {
  g_levelSelected = 1;
  SwitchMode(MODE_PLAY);
  Cycles(60);
  ASSERT_EQ(g_currentMode, MODE_PLAY);
  ButtonPause();
  for (int i = 0; i < 200 && pausePanelSize < 1; ++i)
    Cycles(1);
  ASSERT_EQ(pausePanelSize, 1.0f);
  Cycles(1);
  const Picture shot = Shot();
  const int reference = PixelX(300), y0 = PixelY(MAXY - 79), y1 = PixelY(MAXY - 64);
  ASSERT_LT(y0, y1);
  const std::vector<int> seams = ColumnsUnlike(shot, PixelX(100), shot.width, reference, y0, y1);
  EXPECT_TRUE(seams.empty()) << seams.size() << " columns differ from the bar's, the first at x "
                             << seams.front() << " of " << shot.width << " (logical width " << MAXX << ")";
}

// The main menu's bar, 50 px high on the bottom edge and 480 px wide about the middle, meets its
// pieces (on a screen wider than 3:2) or the screen's edges 240 px each side of the middle; the
// buttons on it keep 15 px clear of those places. From 46 to 12 px above the bottom every column
// within 12 px of each end is the bar's own, as at 12 px inside that end: no outline of an end.
TEST_P(Joins, TheMainMenusBarShowsNoSeam) {
  SwitchMode(MODE_MAIN_MENU);
  Cycles(60);
  ASSERT_EQ(g_currentMode, MODE_MAIN_MENU);
  const Picture shot = Shot();
  const int y0 = PixelY(MAXY - 46), y1 = PixelY(MAXY - 12);
  std::vector<int> seams;
  for (int side : {-1, 1}) {
    const double end = MAXX / 2.0 + side * 240;
    const std::vector<int> unlike =
        ColumnsUnlike(shot, PixelX(end - 12), PixelX(end + 12), PixelX(end - side * 12), y0, y1);
    seams.insert(seams.end(), unlike.begin(), unlike.end());
  }
  EXPECT_TRUE(seams.empty()) << seams.size() << " columns differ from the bar's, the first at x "
                             << seams.front() << " of " << shot.width << " (logical width " << MAXX << ")";
}

// The page dots, 16 px apart from 46 px left of the middle, 7 px from the top: the gaps between
// them and 10 px beyond the first and the last are the strip's colour; the strip stays out of the
// counter, centred 44 px from the right edge and 75 px wide.
TEST_P(Joins, TheWorldMapsDotsLieOnItsStrip) {
  const screen_colours::Colour strip = screen_colours::PictureFill("menu_uppanel_long");
  ASSERT_NE(strip, 0u);
  SwitchMode(MODE_WORLD_MAP);
  Cycles(60);
  ASSERT_EQ(g_currentMode, MODE_WORLD_MAP);
  const Picture shot = Shot();
  const int dots = 6, first = MAXX / 2 - 46, last = first + 16 * (dots - 1);
  std::vector<double> beside = {first - 10.0, last + 10.0};
  for (int i = 1; i < dots; ++i)
    beside.push_back(first + 16 * i - 8);
  for (double x : beside)
    EXPECT_TRUE(Near(shot.Colour(PixelX(x), PixelY(7)), strip))
        << "at x " << x << " of " << MAXX << ": " << std::hex << shot.Colour(PixelX(x), PixelY(7));
  EXPECT_EQ(screen_colours::CountNear(shot, strip, PixelX(MAXX - 82), 0, shot.width, PixelY(30)), 0)
      << "the strip runs under the counter";
}

INSTANTIATE_ON_FOUR_DISPLAYS(Joins);

} // namespace
