// Every button of the screens a player presses, as the game lays them out on each of four
// displays (480x320, 1024x600, 1024x768 and 1280x800, started as the host starts the game on
// them), drawn alone on real GL at half size in the middle of the screen, so that what it draws
// past the screen's edges shows too: its picture lies inside the screen. The two buttons whose
// screens set them against an edge (level selection's hero button in the top right corner, the
// pause panel's specials at the left) are tabs that run on past that edge, and lie inside the
// screen on their other sides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buttons.h"
#include "four_displays.h"
#include "game_globals.h"
#include "game_modes.h"
#include "gl_renderer.h"
#include "help_dialogs.h"
#include "level_data.h"
#include "level_selection.h"
#include "main_menu.h"
#include "pause_panel.h"
#include "progress_files.h"
#include "running_game.h"
#include "texture2d.h"

namespace {

// Where a button's picture lands, in logical pixels.
struct Drawn {
  double left, top, right, bottom;
  bool any;
};

class ButtonsInSight : public OnFourDisplays {
protected:
  // The button drawn alone over magenta, the logical screen shrunk to the middle half of the
  // display, and read back.
  Drawn Draw(button& b) {
    const float sx = g_glScaleX, sy = g_glScaleY, tx = g_glTranslateX, ty = g_glTranslateY;
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    g_glScaleX = g_glScaleY = 0.5f;
    g_glTranslateX = MAXX / 2.0f;
    g_glTranslateY = MAXY / 2.0f;
    b.Draw();
    GLES_FlushBuffer();
    g_glScaleX = sx, g_glScaleY = sy, g_glTranslateX = tx, g_glTranslateY = ty;
    const std::vector<uint8_t> rgba = gl.ReadRGBA();
    const int w = gl.Width(), h = gl.Height();
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &rgba[((size_t)y * w + x) * 4];
        if (std::abs(p[0] - 255) + p[1] + std::abs(p[2] - 255) < 96) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    // Display pixels back to logical ones: halved, then shifted by the translation.
    const double kx = 2.0 * MAXX / w, ky = 2.0 * MAXY / h;
    return {x0 * kx - MAXX / 2.0, y0 * ky - MAXY / 2.0, (x1 + 1) * kx - MAXX / 2.0,
            (y1 + 1) * ky - MAXY / 2.0, x1 >= 0};
  }

  // Checks every active, drawn button with a picture; what names the screen.
  void ExpectInSight(const std::string& what, button* buttons, int count) {
    int checked = 0;
    for (int i = 0; i < count; ++i) {
      button& b = buttons[i];
      if (!b.active || b.hidden || !b.surface) continue;
      SCOPED_TRACE(what + ", button " + std::to_string(i));
      const Drawn d = Draw(b);
      ASSERT_TRUE(d.any) << "nothing drawn";
      const bool tabLeft = b.action == ButtonSpecials, tabCorner = b.action == ShowCharPanel;
      const double tolerance = 1;
      if (tabLeft)
        EXPECT_LT(d.left, 0) << "a tab on the left edge";
      else
        EXPECT_GE(d.left, -tolerance);
      if (tabCorner) {
        EXPECT_LT(d.top, 0) << "a tab in the top right corner";
        EXPECT_GT(d.right, MAXX) << "a tab in the top right corner";
      } else {
        EXPECT_GE(d.top, -tolerance);
        EXPECT_LE(d.right, MAXX + tolerance);
      }
      EXPECT_LE(d.bottom, MAXY + tolerance);
      ++checked;
    }
    EXPECT_GT(checked, 0) << what << ": no button checked";
  }
  void ExpectScreenInSight(const std::string& what) { ExpectInSight(what, Buttons, BUTTONS); }
};

TEST_P(ButtonsInSight, OnTheMenusTheMapTheLevelsTheShopAndTheLists) {
  ExpectScreenInSight("main menu");
  mainMenu& menu = *static_cast<mainMenu*>(GameModes[MODE_MAIN_MENU]);
  for (int sub : {0, 2, 3}) {
    menu.ActivateSubmenu(sub);
    Cycles(40);
    ExpectScreenInSight("main menu, sub-menu " + std::to_string(sub));
    menu.ActivateSubmenu(sub);
    Cycles(40);
  }
  SwitchMode(MODE_WORLD_MAP);
  Cycles(30);
  ExpectScreenInSight("world map");
  g_worldSelected = 1;
  SwitchMode(MODE_LEVEL_SELECTION);
  Cycles(30);
  ExpectScreenInSight("level selection");
  for (GameModeId mode : {MODE_SHOP, MODE_MISSIONS_LIST, MODE_SECRETS_LIST}) {
    SwitchMode(mode);
    Cycles(30);
    ExpectScreenInSight("mode " + std::to_string(mode));
  }
  SwitchMode(MODE_MAIN_MENU);
  Cycles(30);
  const int quit = AddDialogByID(7, nullptr);
  ASSERT_GE(quit, 0);
  Cycles(20);
  ExpectInSight("quit question", HelpDialogs[quit].buttons, 3);
}

TEST_P(ButtonsInSight, OnThePausePanelAndItsSpecials) {
  g_levelSelected = 41;
  SwitchMode(MODE_PLAY);
  Cycles(60);
  ASSERT_EQ(g_currentMode, MODE_PLAY);
  ButtonPause();
  Cycles(40);
  ExpectScreenInSight("pause panel");
  ButtonSpecials();
  Cycles(40);
  ExpectScreenInSight("pause panel's specials");
}

INSTANTIATE_ON_FOUR_DISPLAYS(ButtonsInSight);

} // namespace
