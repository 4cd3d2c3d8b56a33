// Buttons, modal dialogs and floating texts: firing on release, the drawing walk, the pool limits,
// the dialogs' layout, dimming and sounds, and the texts' motion and fading.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "buttons.h"
#include "display.h"
#include "fly_texts.h"
#include "game_globals.h"
#include "game_test_support.h"
#include "help_dialogs.h"
#include "hge_font.h"
#include "progress_files.h"
#include "sound_log.h"
#include "sound_table.h"
#include "sprite_tables.h"
#include "standin/standin.h"
#include "surface.h"

namespace {

// Per-button fire counters, indexed by the template argument of Fire; SetUp zeroes them before
// every test.
int g_fired[BUTTONS];
// Each Fire<N> is its own plain function, so every button gets a distinct action and a test reads
// which one fired from the counter that grew.
template <int N> void Fire() { ++g_fired[N]; }

class ButtonsTest : public ::testing::Test {
protected:
  // The SoundLog is built on the app only after g_pGame points at it; the shared display points at
  // this fixture's Display, and picture is a 40 x 40 fake surface used as both button pictures.
  void SetUp() override {
    ResetDrawingState();
    ClearButtons();
    g_pGame = &app;
    sounds = std::make_unique<SoundLog>(app);
    memset(g_fired, 0, sizeof g_fired);
    display = &d;
    picture.reset(FakeSurface(40, 40));
  }
  // The globals are reset to null here so no later test reaches a destroyed fixture through
  // display or g_pGame.
  void TearDown() override {
    ClearButtons();
    display = nullptr;
    sounds.reset();
    g_pGame = nullptr;
  }
  CTestApplication app;
  std::unique_ptr<SoundLog> sounds;
  Display d;
  // Records what is blitted while it lives; the tests read counts and extents from Blits().
  TriangleCapture capture;
  std::unique_ptr<Surface> picture;
};

TEST_F(ButtonsTest, ReleaseInsideAButtonFiresItWhereverTheFingerWentDown) {
  AddButtonCustom(50, 50, 40, 40, BUTTON_POP_IN, "", picture.get(), picture.get(), Fire<0>);
  AddButtonCustom(150, 50, 40, 40, BUTTON_POP_IN, "", picture.get(), picture.get(), Fire<1>);
  // A press (release false) returns 0 and marks the button under the stylus pressed without firing
  // it.
  EXPECT_EQ(ButtonsStylus(50, 50, false), 0);
  EXPECT_TRUE(Buttons[0].pressed);
  sounds->Age();
  // Moving the still-down stylus onto button 1 moves the pressed flag over to it.
  ButtonsStylus(150, 50, false);
  EXPECT_FALSE(Buttons[0].pressed);
  EXPECT_TRUE(Buttons[1].pressed);
  // The release over button 1 returns 1 and fires only button 1, though the press began on button
  // 0.
  EXPECT_EQ(ButtonsStylus(150, 50, true), 1);
  EXPECT_EQ(g_fired[0], 0);
  EXPECT_EQ(g_fired[1], 1);
  EXPECT_FALSE(Buttons[1].pressed);
  // Press sound once per press, release sound when firing.
  std::vector<std::pair<int, int>> want = {{SOUND_BUTTON, 0}, {SOUND_BUTTON, 0}, {SOUND_BUTTON, 1}};
  // Two presses with argument 0, then the firing release with 1.
  EXPECT_EQ(sounds->Played(), want);
}

TEST_F(ButtonsTest, ReleaseOutsideFiresNothingAndClearsPressed) {
  AddButtonCustom(50, 50, 40, 40, BUTTON_PLAIN, "", picture.get(), picture.get(), Fire<0>);
  ButtonsStylus(50, 50, false);
  // A release far from every button returns 0.
  EXPECT_EQ(ButtonsStylus(300, 300, true), 0);
  EXPECT_EQ(g_fired[0], 0);
  EXPECT_FALSE(Buttons[0].pressed);
}

TEST_F(ButtonsTest, OnlyOneOfOverlappingButtonsFires) {
  AddButtonCustom(50, 50, 40, 40, BUTTON_PLAIN, "", nullptr, nullptr, Fire<0>);
  AddButtonCustom(55, 55, 40, 40, BUTTON_PLAIN, "", nullptr, nullptr, Fire<1>);
  // (55, 55) lies inside both rectangles; exactly one fires, and it is button 0, the earlier one
  // added.
  EXPECT_EQ(ButtonsStylus(55, 55, true), 1);
  EXPECT_EQ(g_fired[0] + g_fired[1], 1);
  EXPECT_EQ(g_fired[0], 1);
}

TEST_F(ButtonsTest, HiddenButtonsFireDisabledOnesDoNot) {
  AddButtonCustom(50, 50, 40, 40, BUTTON_PLAIN, "", picture.get(), picture.get(), Fire<0>);
  AddButtonCustom(150, 50, 40, 40, BUTTON_PLAIN, "", picture.get(), picture.get(), Fire<1>);
  Buttons[0].hidden = 1;
  Buttons[1].disabled = 1;
  // The hidden button still takes the touch and fires; the disabled one returns 0 and takes no
  // hover either.
  EXPECT_EQ(ButtonsStylus(50, 50, true), 1);
  EXPECT_EQ(ButtonsStylus(150, 50, true), 0);
  ButtonsStylusHover(150, 50);
  EXPECT_FALSE(Buttons[1].hover);
  EXPECT_EQ(g_fired[0], 1);
  EXPECT_EQ(g_fired[1], 0);
  DrawButtons();
  // The hidden one is not drawn; the disabled one still is.
  EXPECT_EQ(capture.Blits().size(), 1u);
  // Clearing the disabled flags lets button 1 fire at once.
  EnableButtons();
  EXPECT_EQ(ButtonsStylus(150, 50, true), 1);
}

TEST_F(ButtonsTest, AButtonAboveTheScreenEndsTheDrawingWalk) {
  for (int i = 0; i < 6; ++i)
    AddButtonCustom(40 + 50 * i, 100, 40, 40, BUTTON_PLAIN, "", picture.get(), picture.get(), Fire<0>);
  // Moving button 3 to y -250 and refreshing its rect stops DrawButtons there: buttons 0 to 2 are
  // drawn, 3 to 5 are not, so 3 blits.
  Buttons[3].y = -250;
  Buttons[3].UpdatePos();
  DrawButtons();
  EXPECT_EQ(capture.Blits().size(), 3u);
  // The buttons behind it still take touches.
  EXPECT_EQ(ButtonsStylus(290, 100, true), 1);
  // A hidden button up there does not end the walk.
  capture.Clear();
  // Hidden, button 3 is skipped and the walk goes on: 6 buttons less the hidden one give 5 blits.
  Buttons[3].hidden = 1;
  DrawButtons();
  EXPECT_EQ(capture.Blits().size(), 5u);
}

TEST_F(ButtonsTest, PopInGrowthHoverSwellAndTheDisabledPicture) {
  // A small pop-in button settles at a base scale of 0.85 after 30 frames.
  AddButtonCustom(100, 100, 40, 40, BUTTON_POP_IN_SMALL, "", picture.get(), picture.get(), nullptr);
  for (int i = 0; i < 30; ++i)
    Buttons[0].Draw();
  EXPECT_FLOAT_EQ(Buttons[0].baseScale, 0.85f);
  // As a pressed pop-in button it grows on to a base of 1.0 with a bump of 0.3.
  Buttons[0].type = BUTTON_POP_IN;
  Buttons[0].pressed = 1;
  for (int i = 0; i < 30; ++i)
    Buttons[0].Draw();
  EXPECT_FLOAT_EQ(Buttons[0].bump, 0.3f);
  EXPECT_FLOAT_EQ(Buttons[0].baseScale, 1.0f);
  capture.Clear();
  // Width check: 40 pixels x (1.0 + 0.3) x 0.5 = 26.
  Buttons[0].Draw();
  // Drawn centred at (base + bump) x 0.5 of 40 pixels.
  EXPECT_NEAR(capture.Blits()[0].MaxX() - capture.Blits()[0].MinX(), 40 * 1.3 * 0.5, 1e-3);

  std::unique_ptr<Surface> off(FakeSurface(10, 6));
  // Disabled, the button draws surfaceDisabled instead: the 10-pixel picture spans x 100 to 110,
  // starting at the button's x at full size rather than centred and scaled.
  Buttons[0].disabled = 1;
  Buttons[0].surfaceDisabled = off.get();
  capture.Clear();
  Buttons[0].Draw();
  ASSERT_EQ(capture.Blits().size(), 1u);
  EXPECT_EQ(capture.Blits()[0].MinX(), 100);
  EXPECT_EQ(capture.Blits()[0].MaxX(), 110);
}

TEST_F(ButtonsTest, FullListAddsNothingAndLabelsAreCut) {
  std::string longLabel(100, 'x');
  // Slots fill in order and each call returns its slot index.
  for (int i = 0; i < BUTTONS; ++i)
    EXPECT_EQ(AddButtonCustom(i, 0, 4, 4, BUTTON_PLAIN, longLabel.c_str(), nullptr, nullptr, nullptr), i);
  // A 100-character label is cut to BUTTON_LABEL - 1 characters, leaving room for the terminating
  // zero.
  EXPECT_EQ(strlen(Buttons[7].label), (size_t)BUTTON_LABEL - 1);
  // With the list full AddButtonCustom returns -1 and AddButton stores nothing, so no slot ends up
  // labelled "late".
  EXPECT_EQ(AddButtonCustom(0, 0, 4, 4, BUTTON_PLAIN, "late", nullptr, nullptr, Fire<0>), -1);
  AddButton(0, 0, 4, 4, BUTTON_PLAIN, "late", nullptr, nullptr);
  for (const button& b : Buttons)
    EXPECT_NE(std::string(b.label), "late");
}

TEST_F(ButtonsTest, AnchoredTypeTakesItsCornerAsTopLeft) {
  // The corner type takes (10, 20) as its top-left: (12, 22) is inside, (9, 22) one pixel to its
  // left.
  AddButtonCustom(10, 20, 30, 40, BUTTON_CORNER, "", nullptr, nullptr, Fire<0>);
  EXPECT_EQ(ButtonsStylus(12, 22, true), 1);
  EXPECT_EQ(ButtonsStylus(9, 22, true), 0);
  // A plain button is centred on its point: 31 / 2 = 15 and 41 / 2 = 20 give left 100 - 15 = 85
  // and bottom 100 + 20 = 120.
  AddButtonCustom(100, 100, 31, 41, BUTTON_PLAIN, "", nullptr, nullptr, Fire<1>);
  // Integer halves: 15 and 20.
  EXPECT_EQ(Buttons[1].rect.left, 85);
  EXPECT_EQ(Buttons[1].rect.bottom, 120);
}

// --- dialogs ---

class DialogsTest : public ButtonsTest {
protected:
  // Each dialog test starts with an empty pool, a fake white surface and a 480 x 320 screen with
  // no wide-screen flag and no GUI shift.
  void SetUp() override {
    ButtonsTest::SetUp();
    KillDialogs();
    g_white = FakeSurface(4, 4);
    MAXX = 480;
    MAXY = 320;
    g_ratio_is_more_1_5 = 0;
    g_guiShiftX = 1.0f;
  }
  // The screen globals are restored here because the wide-screen test changes them.
  void TearDown() override {
    KillDialogs();
    SafeDelete(g_white);
    MAXX = 480;
    g_ratio_is_more_1_5 = 0;
    g_guiShiftX = 1.0f;
    ButtonsTest::TearDown();
  }
};

TEST_F(DialogsTest, BoxIsCentredOnWideScreensAndSoundPlaysOnce) {
  // Dialog 3 takes slot 0 with its box at (65, 35) and its first button at (240, 195), and plays
  // the dialog sound once.
  int slot = AddDialogByID(3, nullptr);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(HelpDialogs[0].x, 65);
  EXPECT_EQ(HelpDialogs[0].y, 35);
  EXPECT_EQ(HelpDialogs[0].buttons[0].y, 195);
  EXPECT_EQ(HelpDialogs[0].buttons[0].x, 240);
  EXPECT_EQ(sounds->Played(), (std::vector<std::pair<int, int>>{{SOUND_DIALOG, 0}}));

  sounds->Age();
  // On a 546-wide screen the shift is 546 / 480 = 1.1375: the box moves to x 100 and the button x
  // values become 280 x 1.1375 = 318.5, cut to 318, and 190 x 1.1375 = 216.125, cut to 216.
  MAXX = 546;
  g_ratio_is_more_1_5 = 1;
  g_guiShiftX = 546.0f / 480;
  ASSERT_EQ(AddDialogByID(1, "3 mushrooms"), 1);
  const helpDialog& d = HelpDialogs[1];
  EXPECT_EQ(d.x, 100);
  EXPECT_EQ(d.buttons[0].x, (int)(280 * (546.0f / 480)));
  EXPECT_EQ(d.buttons[1].x, (int)(190 * (546.0f / 480)));
  EXPECT_STREQ(d.secondText, "3 mushrooms");
  EXPECT_FLOAT_EQ(d.textScale, 0.28f);
  // The second dialog adds exactly one more sound.
  EXPECT_EQ(sounds->Played().size(), 2u);
}

TEST_F(DialogsTest, PoolIdsAndTextsAreBounded) {
  // Out-of-range ids such as 8 and -1 are refused with -1 and take no slot.
  EXPECT_EQ(AddDialogByID(8, nullptr), -1);
  EXPECT_EQ(AddDialogByID(-1, nullptr), -1);
  std::string huge(2000, 'y');
  // Every slot fills in order; each 2000-character text is cut to DIALOG_TEXT - 1 characters.
  for (int i = 0; i < HELP_DIALOGS; ++i) {
    sounds->Age();
    EXPECT_EQ(AddDialogByID(i % DIALOG_IDS, huge.c_str()), i);
  }
  EXPECT_EQ(strlen(HelpDialogs[4].secondText), (size_t)DIALOG_TEXT - 1);
  // A full pool refuses the dialog and plays nothing, so the sound count stays at one per slot.
  EXPECT_EQ(AddDialogByID(0, nullptr), -1);
  EXPECT_EQ(sounds->Played().size(), (size_t)HELP_DIALOGS);
}

TEST_F(DialogsTest, SomeDialogsLeaveTheScreenUndimmed) {
  for (int id = 0; id < DIALOG_IDS; ++id) {
    KillDialogs();
    ASSERT_EQ(AddDialogByID(id, nullptr), 0);
    // A full second of time grows the dialog completely before it is drawn.
    ProcessHelpDialogs(1.0f); // fully grown
    capture.Clear();
    DrawHelpDialogs(&d);
    bool dimmed = false;
    for (const CapturedBlit& b : capture.Blits())
      if (b.MinX() == 0 && b.MaxX() == 480 && b.MinY() == 0 && b.MaxY() == 320) {
        const QuellarVertex& v = b.tri[0][0];
        EXPECT_EQ(v.a, 175);
        EXPECT_EQ(v.r, 55);
        EXPECT_EQ(v.b, 255);
        dimmed = true;
      }
    // Every id but 3, 4 and 7 dims the screen, and the blend alpha is back at 255 once the dialogs
    // are drawn.
    bool expected = !(id == 3 || id == 4 || id == 7);
    EXPECT_EQ(dimmed, expected) << "dialog " << id;
    EXPECT_EQ(lastBlendA, 255);
  }
}

TEST_F(DialogsTest, AnOpenDialogTakesEveryTouchAndItsButtonsAct) {
  ASSERT_EQ(AddDialogByID(2, nullptr), 0);
  // A touch at (5, 5), outside the box, is still taken (returns 1) and the dialog stays open.
  EXPECT_EQ(ProcessHelpDialogsStylus(5, 5, true), 1);
  EXPECT_TRUE(HelpDialogs[0].active);
  // The ok button closes it.
  EXPECT_EQ(ProcessHelpDialogsStylus(240, 195, true), 1);
  EXPECT_FALSE(HelpDialogs[0].active);
  // Once the dialog is closed, touches pass through and the call returns 0.
  EXPECT_EQ(ProcessHelpDialogsStylus(5, 5, true), 0);

  // Dialog 0's yes action is the caller's.
  ASSERT_EQ(AddDialogByID(0, nullptr), 0);
  // With the first button's action replaced, a touch at (280, 195) runs Fire<5> and leaves the
  // dialog open; the second button at (190, 195) closes it.
  HelpDialogs[0].buttons[0].action = Fire<5>;
  ProcessHelpDialogsStylus(280, 195, true);
  EXPECT_EQ(g_fired[5], 1);
  EXPECT_TRUE(HelpDialogs[0].active);
  ProcessHelpDialogsStylus(190, 195, true);
  EXPECT_FALSE(HelpDialogs[0].active);
}

TEST_F(DialogsTest, RateAnswerRecordsItSavesTheOptionsAndOpensTheStorePage) {
  PackGame game; // a fresh working directory for "data/options.cfg"
  std::filesystem::create_directories("data");
  standin::Configure(standin::Config{});
  memset(g_ratemeShownOrCompleted, 0, sizeof g_ratemeShownOrCompleted);
  ASSERT_EQ(AddDialogByID(1, nullptr), 0);
  testing::internal::CaptureStdout(); // the headless navigator prints what it opens
  // The first button of dialog 1 closes it and sets only the third rate-me flag.
  EXPECT_EQ(ProcessHelpDialogsStylus(280, 195, true), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(HelpDialogs[0].active);
  EXPECT_EQ(g_ratemeShownOrCompleted[2], 1);
  EXPECT_EQ(g_ratemeShownOrCompleted[0], 0);
  std::ifstream in("data/options.cfg", std::ios::binary);
  Bytes options((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // At four bytes a word, word 9 begins at byte 9 x 4 = 36.
  ASSERT_EQ(options.size(), 432u);
  // Word 9 holds the third rate-me flag.
  EXPECT_EQ(options[36], 1);
  EXPECT_EQ(standin::Navigator().invokedUrls, std::vector<std::string>{g_storePageUrl});
  // The flags are zeroed again so later tests start without the recorded answer.
  memset(g_ratemeShownOrCompleted, 0, sizeof g_ratemeShownOrCompleted);
}

TEST_F(DialogsTest, AppearGrowsOverATenthOfASecond) {
  AddDialogByID(5, nullptr);
  // With a dialog open the call returns 1; appear grows 0.05 / 0.1 = 0.5.
  EXPECT_EQ(ProcessHelpDialogs(0.05f), 1);
  EXPECT_NEAR(HelpDialogs[0].appear, 0.5f, 1e-6);
  // Another 0.06 would reach 1.1; appear stops at 1.0.
  ProcessHelpDialogs(0.06f);
  EXPECT_EQ(HelpDialogs[0].appear, 1.0f);
  KillDialogs();
  // With no dialog open the call returns 0.
  EXPECT_EQ(ProcessHelpDialogs(0.01f), 0);
}

// --- floating texts ---

class FlyTextsTest : public ButtonsTest {
protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    ClearFlyTexts();
    // A one-glyph font: 'A' is 10 x 20 pixels at (0, 0) on a 16 x 32 fake page.
    const char* text = "[HGEFONT]\nChar=\"A\",0,0,10,20,0,0\n";
    font = new hgeFont(nullptr);
    font->LoadFromText(text, (int)strlen(text), "f");
    font->page = FakeSurface(16, 32);
    FontInterface = font;
  }
  void TearDown() override {
    ClearFlyTexts();
    FontInterface = nullptr;
    delete font;
    ButtonsTest::TearDown();
  }
  hgeFont* font = nullptr;
};

TEST_F(FlyTextsTest, TheTwentyFifthTextIsDroppedAndTextsAreCut) {
  std::string long_text(60, 'A');
  // Every slot fills, and a 60-character text is cut to FLY_TEXT_LENGTH characters, with no room
  // kept the way button labels keep it.
  for (int i = 0; i < FLY_TEXTS; ++i)
    AddFlyText(i, 0, 0, -120, long_text.c_str(), FLY_SCREEN);
  EXPECT_EQ(strlen(FlyText[3].text), (size_t)FLY_TEXT_LENGTH);
  // With every slot taken, the text at x 999 is dropped.
  AddFlyText(999, 0, 0, -120, "late", FLY_SCREEN);
  for (const flyingtext& t : FlyText)
    EXPECT_NE(t.x, 999);
}

TEST_F(FlyTextsTest, TypeZeroGrowsToAtMostSevenTenthsThenShrinksAndDies) {
  AddFlyText(200, 200, 0, -120, "A", FLY_SCREEN);
  flyingtext& t = FlyText[0];
  // The text starts at alpha 340 with a vertical speed of -80, though -120 was passed.
  EXPECT_EQ(t.alpha, 340);
  EXPECT_FLOAT_EQ(t.vy, -80);
  double widest = 0;
  int frames = 0;
  // The 1000-frame cap ends the loop even if the text never dies.
  while (t.active && frames < 1000) {
    ProcessFlyTexts(0.016f);
    capture.Clear();
    DrawFlyTexts(&d);
    for (const CapturedBlit& b : capture.Blits())
      widest = std::max(widest, b.MaxX() - b.MinX());
    ++frames;
  }
  // The 10-pixel glyph grows to a scale of at most 0.7, so it is at most 7 pixels wide.
  EXPECT_NEAR(widest, 10 * 0.7, 1e-4);
  EXPECT_EQ(t.scaleDirection, -1);
  // 340 falls below 32 after about 1.93 s.
  EXPECT_NEAR(frames * 0.016, 1.93, 0.02);
  // After about 1.9 s rising at 80 pixels a second, y is below 200 - 152 = 48.
  EXPECT_LT(t.y, 200 - 80 * 1.9);
}

TEST_F(FlyTextsTest, AlphaJustAboveTheLimitDiesInOneFrame) {
  AddFlyText(0, 0, 0, -120, "A", FLY_SCREEN);
  // One frame takes 160 x 0.016 = 2.56 off, so 33 falls to 30.44, below the limit of 32, and the
  // text dies.
  FlyText[0].alpha = 33;
  ProcessFlyTexts(0.016f);
  EXPECT_EQ(FlyText[0].active, 0);
}

TEST_F(FlyTextsTest, FadingTextsTintAndTypesWithoutAFontDrawNothing) {
  AddFlyText(100, 100, 0, -120, "A", FLY_SCREEN);
  // Alpha 200 reaches the glyph's vertices as 200, and the blend alpha is set back to 255
  // afterwards.
  FlyText[0].alpha = 200;
  FlyText[0].scale = 0.5f;
  DrawFlyTexts(&d);
  ASSERT_EQ(capture.Blits().size(), 1u);
  EXPECT_EQ(capture.Blits()[0].tri[0][0].a, 200);
  EXPECT_EQ(lastBlendA, 255);
  ClearFlyTexts();
  capture.Clear();
  // None of these four types draws with this setup, yet each still fades: slot 3 starts at 1000
  // and loses 160 per second.
  for (FlyTextType type : {FLY_LEVEL_GREEN, FLY_LEVEL_BLUE, FLY_LEVEL_YELLOW, FLY_SCREEN_LARGE})
    AddFlyText(100, 100, 0, -120, "A", type);
  DrawFlyTexts(&d);
  ProcessFlyTexts(0.016f);
  EXPECT_TRUE(capture.Blits().empty());
  EXPECT_EQ(FlyText[3].alpha, 1000 - 160 * 0.016f);
}

} // namespace
