// What the screens write over their panels, against the sample pack's pictures and the game's own
// fonts: the numbers have room for their largest values (the clock to 99:99, the balance's
// counters to 999, the shop and the pause panel to 9999, a price to 150) inside their pods and the
// screen, at every width the game's logical screen takes; and the text on a panel stands out from
// the colour under it by at least 4.5:1 (3:1 for the large titles whose colour the screen fixes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_boxes.h"
#include "game_globals.h"
#include "hge_font.h"
#include "running_game.h"
#include "screen_colours.h"
#include "sprite_tables.h"

namespace {

using art_boxes::ArtPicture;
using art_boxes::Contrast;
using art_boxes::Place;
using art_boxes::Placed;
using program_run::Picture;

// The logical widths of the four displays looked at (480x320, 1024x600, 1024x768, 1280x800).
const int kWidths[] = {480, 546, 480, 512};

Picture Art(const std::string& name) {
  Picture p;
  EXPECT_TRUE(ArtPicture(name, &p)) << name;
  return p;
}

class Room : public RunningGameTest {
protected:
  void SetUp() override { StartInTheMenu(); }
  // The width of a text in a font at a scale, as the font lays it out.
  static float Width(hgeFont* font, float scale, const char* text) {
    font->SetScale(scale);
    return font->GetStringWidth(text);
  }
};

TEST_F(Room, TheClockHasRoomFor99_99OnItsPodBeforeTheMushroomMarkAndTheDeathsForTwoDigits) {
  ASSERT_NE(FontTime, nullptr);
  // The pod centred at (84, 18), the clock written from x 90 and the mark centred at x 184, all at
  // half size; the deaths written from 87 px left of the screen's right edge over a pod centred
  // 86 px from it, left of the pause button centred 18 px from it.
  const Placed pod = Place(Art("gui_time_pod"), 84, 18, 0.5), mark = Place(Art("gui_mushroom"), 184, 18, 0.5);
  const float clock = 90 + Width(FontTime, 0.5f, "99:99");
  EXPECT_LE(clock, pod.right - 2) << "the clock runs past its pod";
  EXPECT_LE(clock, mark.left) << "the mushroom mark covers the clock";
  EXPECT_GE(pod.left, -1) << "the pod starts at the screen's edge";
  for (int w : kWidths) {
    const Placed deaths = Place(Art("gui_try"), w - 86, 18, 0.5),
                 pause = Place(Art("gui_pause_pas"), w - 18, 18, 0.5);
    const float end = w - 87 + Width(FontTime, 0.5f, "99");
    EXPECT_LE(end, deaths.right) << w;
    EXPECT_LE(end, pause.left) << w;
    EXPECT_GE(pause.top, 0) << w;
    EXPECT_LE(pause.right, w) << w;
  }
}

TEST_F(Room, BalancesHaveRoomForTheirLargestValuesOnTheirPodsAndTheScreen) {
  ASSERT_NE(FontShroom, nullptr);
  const float counter = Width(FontShroom, 0.48f, "999"); // the counters show 999 at most
  const Picture mapPod = Art("fxend_mushroom_pan"), selectionPod = Art("fxend_mushroom_pan2");
  for (int w : kWidths) {
    SCOPED_TRACE(w);
    // The world map's counter at (w - 44, 17) and the level end's at (w - 45, 16): the balance
    // left-aligned 2 px right of the centre.
    for (int x : {w - 44, w - 45}) {
      const Placed pod = Place(mapPod, x, 17, 0.5);
      EXPECT_LE(x + 2 + counter, pod.right - 2) << "past the counter's pod";
      EXPECT_LE(pod.right, w) << "the pod runs off the screen";
    }
  }
  // Level selection's at (40, 17), the balance centred 2 px right of it.
  const Placed pod = Place(selectionPod, 40, 17, 0.5);
  EXPECT_GE(pod.left, 0);
  EXPECT_LE(42 + counter / 2, pod.right - 2);
  // The pause panel writes the balance from x 32, "Level:" from x 100; the shop writes a price
  // from 2 px left of its buy button's centre.
  EXPECT_LE(32 + Width(FontShroom, 0.48f, "9999"), 96)
      << "the pause panel's balance runs into the level's name";
  const Placed buy = Place(Art("shop_button_buy_pas"), 190, 0, 0.5);
  EXPECT_LE(188 + Width(FontShroom, 0.5f, "150"), buy.right) << "a price runs off its buy button";
}

// A text in a colour over a box of a picture drawn centred at half size: the box in logical
// pixels from the picture's centre, where the text's glyphs stand.
struct OnPanel {
  const char* picture;
  const char* text;
  unsigned colour;
  int left, top, right, bottom;
  double least; // 4.5, or 3 for a large title in a colour its screen fixes
};

TEST(PanelText, StandsOutFromThePanelUnderIt) {
  const OnPanel cases[] = {
      // The shop's rows: the name and description on the strip, the count owned over the icon.
      {"shop_button_darkline", "item name", 0xffffff, -50, -24, 50, -12, 4.5},
      {"shop_button_darkline", "item description", 0xc3c341, -140, -6, 130, 24, 4.5},
      {"shop_button_darkline", "owned count", 0x000000, -176, -23, -164, -15, 4.5},
      // The level end's pod: the best time and this run's, the level's name.
      {"fxend_level_pod", "best time", 0xebc300, 25, -50, 65, -38, 4.5},
      {"fxend_level_pod", "this run's time", 0xebe9e9, 25, -28, 65, -16, 4.5},
      {"fxend_level_pod", "level name", 0x323232, 10, 4, 45, 16, 4.5},
      // A mission's row at the level end.
      {"fxend_missions_pod", "mission name", 0x000000, -130, -20, 0, -6, 4.5},
      {"fxend_missions_pod", "mission description", 0x414141, -130, -1, 0, 6, 4.5},
      {"fxend_missions_pod", "mission progress", 0xd7a528, -130, 12, 0, 20, 4.5},
      // The missions list: an open mission under its cover, a completed one without.
      {"ach_panel_closeover", "open mission's name", 0x000000, -135, -15, 0, -3, 4.5},
      {"ach_panel_closeover", "open mission's description", 0xffffff, -140, 7, 0, 15, 4.5},
      {"ach_panel_open", "completed mission's description", 0x414141, -145, 6, 0, 14, 4.5},
      // The credits' lines on their panel, the version on its tab.
      {"panel_about", "credits line", 0x000000, -150, -60, 150, 60, 4.5},
      {"panel_about", "publisher", 0x000064, -150, -60, 150, 60, 4.5},
      {"panel_about", "credits heading", 0x787800, -150, -60, 150, 60, 4.5},
      {"panel_about", "title", 0xff0000, -150, -60, 150, 60, 3.0},
      {"panel_about", "version", 0xf4f400, -200, -136, -120, -126, 4.5},
      // The pause panel's bar under the level's name.
      {"gui_pause_panel", "\"Level:\"", 0xdcdcdc, -140, 5, -105, 15, 4.5},
      {"gui_pause_panel", "level name", 0xdcdc00, -87, 5, -65, 15, 4.5},
      // A dialog's message, the level selection's hint, the options' labels and notes.
      {"panel_std_dialog", "dialog message", 0x0f0f0f, -110, -50, 60, -36, 4.5},
      {"menu_wizard_panel", "hint", 0x000000, -145, -14, 95, 14, 4.5},
      {"options_pan", "option", 0x000000, -120, -40, 120, 40, 4.5},
      {"options_pan", "option note", 0x646464, -120, -40, 120, 40, 4.5},
      {"options_pan", "options title", 0xb06416, -120, -40, 120, 40, 3.0},
      // The world cards' star and mushroom counts, black, 111 px above a card's centre.
      {"global_map_world_1", "star count", 0x000000, -53, -117, -28, -105, 4.5},
      {"global_map_world_1", "mushroom count", 0x000000, 43, -117, 68, -105, 4.5},
      // The main menu's labels under the sub-menus' buttons, on their column.
      {"menu_long_pan", "sub-menu label", 0x3c3c3c, -30, -100, 18, 100, 4.5},
      // The balances: on the pause bar's pod, from 32 px of the screen, and on the counters.
      {"gui_pause_panel", "balance", 0xffffff, -208, 4, -150, 16, 4.5},
      {"fxend_mushroom_pan", "balance", 0xffffff, 2, -12, 40, 0, 4.5},
      {"fxend_mushroom_pan2", "balance", 0xffffff, -12, -12, 18, 0, 4.5},
  };
  for (const OnPanel& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + ": " + c.text);
    Picture p;
    ASSERT_TRUE(ArtPicture(c.picture, &p));
    const int x0 = p.width / 2 + 2 * c.left, y0 = p.height / 2 + 2 * c.top;
    const int x1 = p.width / 2 + 2 * c.right, y1 = p.height / 2 + 2 * c.bottom;
    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= p.width && y1 <= p.height) << "the text's box leaves the picture";
    const unsigned ground = screen_colours::Fill(p, x0, y0, x1, y1, screen_colours::Counted::Opaque);
    EXPECT_GE(Contrast(c.colour, ground), c.least) << std::hex << c.colour << " on " << ground;
  }
  // The options' mute note, 52 px above the panel's centre, is written at a third of full strength:
  // its letters add their dark red to the ground and keep two thirds of it, so that on a light
  // ground they come out paler than it inside darker rims; they read only on a ground as dark as
  // those rims, where they show as the red itself (tests/game/screens/reading_test.cpp reads them).
  Picture p;
  ASSERT_TRUE(ArtPicture("options_pan", &p));
  const unsigned ground = screen_colours::Fill(p, p.width / 2 - 300, p.height / 2 - 112, p.width / 2 + 300,
                                               p.height / 2 - 96, screen_colours::Counted::Opaque);
  EXPECT_LT(Contrast(ground, 0x000000), 1.1) << std::hex << "the mute note's ground is " << ground;
}

// What looks pressable lies where a tap lands. The balance's counter opens the shop from its box,
// 100 x 72 around its centre on the world map (at w - 44, 17) and in level selection (at 40, 17);
// the level end's shop link is a box of 50 x 25 on the counter drawn 1 px above it. The counters'
// shop tabs (below the first, 17 px lower, or 16 at the level end; right of the second, 50 px
// further) show nothing outside those boxes. The options' swipe arrows and the shop's sold mark,
// where nothing answers a tap, have no plate: under half their box is drawn, as against a button.
TEST(Pressable, ShopTabsLieInTheCountersBoxAndHintsHaveNoPlate) {
  const Picture counter = Art("fxend_mushroom_pan"), tab = Art("fxend_mushroom_pan_shop1"),
                counter2 = Art("fxend_mushroom_pan2"), tab2 = Art("fxend_mushroom_pan_shop2");
  struct Case {
    const char* what;
    const Picture& picture;
    double x, y;                 // where it is drawn, centred, at half size
    double cx, cy, halfW, halfH; // the box a tap on it lands in
  };
  std::vector<Case> cases;
  for (int w : kWidths) {
    const double x = w - 44, y = 17;
    cases.push_back({"the world map's counter", counter, x, y, x, y, 50, 36});
    cases.push_back({"the world map's shop tab", tab, x, y + 17, x, y, 50, 36});
    const double lx = w - 45, ly = 16; // the level end's link
    cases.push_back({"the level end's shop tab", tab, lx, ly + 16, lx, ly, 25, 12.5});
  }
  cases.push_back({"level selection's counter", counter2, 40, 17, 40, 17, 50, 36});
  cases.push_back({"level selection's shop tab", tab2, 90, 17, 40, 17, 50, 36});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string((int)c.x));
    if (art_boxes::OpaqueBox(c.picture).empty()) continue; // nothing drawn
    const Placed p = Place(c.picture, c.x, c.y, 0.5);
    EXPECT_GE(p.left, c.cx - c.halfW - 0.5);
    EXPECT_LE(p.right, c.cx + c.halfW + 0.5);
    EXPECT_GE(p.top, c.cy - c.halfH - 0.5);
    EXPECT_LE(p.bottom, c.cy + c.halfH + 0.5);
  }
  // The second tab shows beyond its counter's end: a sign of the shop where the tap goes.
  EXPECT_GT(Place(tab2, 90, 17, 0.5).right, Place(counter2, 40, 17, 0.5).right + 10);

  auto drawnShare = [](const Picture& p) {
    int drawn = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        drawn += p.At(x, y)[3] > 128;
    return (double)drawn / (p.width * p.height);
  };
  for (const char* hint : {"options_arrow_r", "shop_button_sold"})
    EXPECT_LT(drawnShare(Art(hint)), 0.5) << hint;
  for (const char* buttonPicture : {"menu_button_help", "shop_button_buy_pas"})
    EXPECT_GT(drawnShare(Art(buttonPicture)), 0.5) << buttonPicture;
}

// The pause panel writes the balance from 32 px and "Level:" from 100 px at every width, 10 px below
// its bar's middle, while its left side piece lies 45 px (3:2), 90 px (narrower) or a quarter of
// its width (wider) from the screen's left edge: the bar itself, drawn at 240, holds the balance's
// pod, dark under the white number to four digits and ending before "Level:", and the piece draws
// nothing over either of them wherever it lies.
TEST_F(Room, ThePausePanelsBalanceStaysOnItsPodAndLevelOffItAtEveryWidth) {
  ASSERT_NE(FontShroom, nullptr);
  ASSERT_NE(FontSTD, nullptr);
  const Picture bar = Art("gui_pause_panel"), piece = Art("pause_panmushroom");
  const double balanceEnd = 32 + Width(FontShroom, 0.48f, "9999"), level = 100,
               levelEnd = level + Width(FontSTD, 0.3f, "Level:");
  // The bar's pixels in a band of the screen (logical x0..x1, 4 to 16 px below the middle).
  auto barFill = [&](double x0, double x1) {
    return screen_colours::Fill(bar, (int)(bar.width / 2 + 2 * (x0 - 240)), bar.height / 2 + 8,
                                (int)(bar.width / 2 + 2 * (x1 - 240)), bar.height / 2 + 32,
                                screen_colours::Counted::Opaque);
  };
  const unsigned pod = barFill(34, balanceEnd), plain = barFill(level + 2, levelEnd);
  EXPECT_GE(Contrast(0xffffff, pod), 4.5) << std::hex << pod;
  EXPECT_NE(pod, plain) << "no pod under the balance";
  EXPECT_EQ(barFill(34, 60), barFill(balanceEnd - 20, balanceEnd)) << "the pod ends under the balance";
  for (double centre : {45.0, 90.0, piece.width / 4.0}) {
    SCOPED_TRACE(centre);
    if (art_boxes::OpaqueBox(piece).empty()) continue;
    const Placed p = Place(piece, centre, 0, 0.5);
    EXPECT_TRUE(p.right <= 32 || p.left >= levelEnd) << "the piece lies under the balance or \"Level:\"";
  }
}

} // namespace
