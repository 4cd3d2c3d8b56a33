// The small texts read on a 480x320 screen, as an OCR program reads them from the picture the game
// draws with the sample pack: the level selection's hint, the world cards' star and mushroom
// counts, the options' mute note, the pause panel's balance and level; at 1024x600 the main menu's
// sub-menu labels, which the buttons no longer say themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "art_boxes.h"
#include "buttons.h"
#include "frontend.h"
#include "game_globals.h"
#include "menu_hints.h"
#include "ocr.h"
#include "pause_panel.h"
#include "progress_files.h"
#include "running_game.h"

namespace {

class Reading : public RunningGameTest {
protected:
  void SetUp() override {
    if (!ocr::Available())
      GTEST_SKIP() << "tesseract is missing (scripts/install-deps.sh installs tesseract-ocr)";
    StartGame(true); // as the program starts it: the logical screen the display's shape gives
    if (!Running()) return;
    ToTheMenu();
    Cycles(10); // past the menu's input delay
  }
  // What was read is kept in the build's reading-shots/ when the test fails.
  void TearDown() override {
    if (Running()) program_run::KeepShotsOnFailure(dir.path(), "reading");
    RunningGameTest::TearDown();
  }
  // What the OCR program reads in a box of the frame just drawn.
  std::string Read(ocr::Box box, ocr::Layout layout, const std::string& only = "", int k = 6) {
    GLES_FlushBuffer();
    const std::vector<uint8_t> shot = gl.ReadRGBA();
    return ocr::Read(shot.data(), gl.Width(), gl.Height(), box, k, layout, dir.path(), only);
  }
};

TEST_F(Reading, TheHintReadsOnItsPanel) {
  g_worldSelected = 0;
  SwitchMode(MODE_LEVEL_SELECTION);
  Cycles(200); // the hint has faded in
  for (int hint : {8, 2}) {
    g_currentHint = hint;
    Cycles(2);
    // The hint wraps in 240 px from 145 px left of the middle, its first line 39 px above the
    // screen's bottom.
    const int x = MAXX / 2;
    const std::string read = Read({x - 150, MAXY - 50, x + 100, MAXY}, ocr::kBlock);
    const std::string text = menuhints[hint] + 1; // its leading space
    EXPECT_GE(ocr::Likeness(read, text), 0.9) << read;
  }
}

TEST_F(Reading, TheWorldCardsCountsRead) {
  // World 1: five levels at two stars and three at three, mushrooms taken in seven.
  for (int level = 1; level <= 8; ++level) {
    g_levelAchievements[level][LEVEL_WORD_COMPLETIONS] = 1;
    g_levelAchievements[level][LEVEL_WORD_RANK] = level <= 5 ? 2 : 3;
  }
  for (int level = 1; level <= 7; ++level)
    g_levelAchievements[level][LEVEL_WORD_MUSHROOM] = 1;
  g_worldsUnlocked[1] = 1;
  g_worldSelected = 1;
  SwitchMode(MODE_WORLD_MAP);
  Cycles(120); // the carousel has settled on world 1
  // Written 128 px above the middle: the stars from 50 px left of the card's centre, the mushrooms
  // from 46 px right of it.
  const int x = MAXX / 2, y = MAXY / 2 - 128;
  EXPECT_EQ(Read({x - 53, y - 6, x - 28, y + 7}, ocr::kLine, "0123456789", 8), "19");
  EXPECT_EQ(Read({x + 43, y - 6, x + 68, y + 7}, ocr::kLine, "0123456789", 8), "7");
}

TEST_F(Reading, TheOptionsMuteNoteReads) {
  Tap(Buttons[51].x, Buttons[51].y);
  ASSERT_EQ(g_currentMode, MODE_OPTIONS);
  Cycles(60);
  const std::string read = Read({86, 91, 396, 105}, ocr::kLine);
  EXPECT_GE(ocr::Likeness(read, "(check the mute switch if you can't hear any sound)"), 0.8) << read;
}

TEST_F(Reading, ThePausePanelsBalanceAndLevelRead) {
  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = 4305;
  g_levelSelected = 1;
  SwitchMode(MODE_PLAY);
  Cycles(60);
  ButtonPause();
  Cycles(40);
  // Written 10 px above the bottom: the balance from 32 px, "Level:" from 100 and the level from 153.
  const int y = MAXY - 10;
  EXPECT_EQ(Read({28, y - 9, 96, y + 9}, ocr::kLine, "0123456789"), "4305");
  EXPECT_EQ(Read({96, y - 9, 150, y + 9}, ocr::kLine), "Level:");
  EXPECT_EQ(Read({150, y - 9, 190, y + 9}, ocr::kLine, "0123456789-"), "1-1");
}

class LabelReading : public Reading {
protected:
  int Width() const override { return 1024; }
  int Height() const override { return 600; }
};

// The sub-menus' buttons show a sign; their words are the menu's own labels, written under them.
TEST_F(LabelReading, TheSubMenusLabelsRead) {
  struct Menu {
    int bar; // the bar button that opens it
    std::vector<const char*> labels;
  } menus[] = {{50, {"credits", "help"}},
               {52, {"shop", "missions", "secrets", "minigame"}},
               {53, {"more games", "video"}}};
  const double scale = 600.0 / MAXY;
  for (const Menu& m : menus) {
    Tap(Buttons[m.bar].x, Buttons[m.bar].y);
    Cycles(30);                              // unfolded, the labels grown
    const int first = 10 + 5 * (m.bar - 50); // sub-menu i holds slots 10 + 5i on
    for (size_t j = 0; j < m.labels.size(); ++j) {
      const button& b = Buttons[first + (int)j];
      ASSERT_TRUE(b.active) << m.labels[j];
      const int cx = (int)((b.x - 6) * scale), cy = (int)((b.y + 26) * scale);
      const std::string read = Read({cx - 50, cy - 10, cx + 50, cy + 10}, ocr::kLine, "", 2);
      EXPECT_GE(ocr::Likeness(read, m.labels[j]), 0.85) << read << " for " << m.labels[j];
    }
    Tap(Buttons[m.bar].x, Buttons[m.bar].y); // closed again
    Cycles(30);
  }
}

// The words of a sample-pack picture: its letters are white (in a dark outline), so its white
// pixels are read, as dark letters on a light ground.
std::string PictureWords(const std::string& name, const std::string& dir) {
  program_run::Picture p;
  if (!art_boxes::ArtPicture(name, &p)) return "(no picture)";
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    const bool white = p.rgba[i + 3] > 200 && p.rgba[i] > 220 && p.rgba[i + 1] > 220 && p.rgba[i + 2] > 220;
    p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = white ? 0 : 255;
  }
  std::string read =
      ocr::Read(p.rgba.data(), p.width, p.height, {0, 0, p.width, p.height}, 1, ocr::kBlock, dir);
  for (char& ch : read)
    ch = (char)tolower((unsigned char)ch);
  return read;
}

// No word twice: where a screen writes a picture's word itself (the main menu under its sub-menus'
// buttons, the character picker above a character's name plate), the picture does not say it too,
// while a button whose screen writes nothing keeps its word.
TEST(NoWordTwice, PicturesWhoseScreenWritesTheirWordDoNotSayIt) {
  if (!ocr::Available())
    GTEST_SKIP() << "tesseract is missing (scripts/install-deps.sh installs tesseract-ocr)";
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  const struct {
    const char* picture;
    const char* word;
  } written[] =
      {
          {"menu_button_credits", "credits"},  {"menu_button_help", "help"},
          {"menu_button_shop", "shop"},        {"menu_button_achievements", "missions"},
          {"menu_button_items", "secrets"},    {"menu_button_secretgame", "game"},
          {"menu_button_tavenmoor", "more"},   {"menu_button_video", "video"},
          {"name_ico_sprocklet", "sprocklet"}, {"name_ico_jario", "jario"},
          {"name_ico_zombie", "zombie"},
      },
    own[] = {{"menu_button_1_options", "options"},
             {"menu_button_play_pas", "play"},
             {"map_button_back_pas", "back"}};
  for (const auto& c : written) {
    const std::string read = PictureWords(c.picture, dir.path());
    EXPECT_EQ(read.find(c.word), std::string::npos) << c.picture << ": " << read;
  }
  for (const auto& c : own) {
    const std::string read = PictureWords(c.picture, dir.path());
    EXPECT_NE(read.find(c.word), std::string::npos) << c.picture << ": " << read;
  }
}

} // namespace
