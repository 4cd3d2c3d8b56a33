// The gameplay window: the screen shape of its first start, the clocks and mission steps of its
// frames, the cross-fade and when it is suppressed, touch and key dispatch with dialogs open, tilt
// steering, the pause and the release of everything at its end.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "animator.h"
#include "app_ui.h"
#include "atlas.h"
#include "buttons.h"
#include "catalogue.h"
#include "display.h"
#include "frontend.h"
#include "game_gl_screen.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_rect.h"
#include "game_test_support.h"
#include "gameplay_window.h"
#include "geometry.h"
#include "help_dialogs.h"
#include "hge_font.h"
#include "level_data.h"
#include "loader.h"
#include "mission_table.h"
#include "progress_files.h"
#include "sprite_tables.h"
#include "startup_pack.h"
#include "surface.h"
#include "texture2d.h"

namespace {

std::vector<std::string> g_events;

// A mode that records what reaches it, and the drawing state while it draws.
class WatchMode : public gamemode {
public:
  explicit WatchMode(int id) : m_id(id) {}
  void Draw(float) override {
    draws.push_back({lastBlendA, g_glScaleY});
    g_events.push_back("draw " + std::to_string(m_id));
  }
  void StylusDown(myPoint* p, int n) override { Touch("down", p, n); }
  void StylusUp(myPoint* p, int n) override { Touch("up", p, n); }
  void StylusMove(myPoint* p, int n) override { Touch("move", p, n); }
  void StylusHover(myPoint* p, int n) override { Touch("hover", p, n); }
  void KeyboardEvent(GameKey key, int state) override {
    g_events.push_back("key " + std::to_string(key) + " " + std::to_string(state));
  }
  struct Drawn {
    int tint;
    float scaleY;
  };
  std::vector<Drawn> draws;

private:
  void Touch(const char* what, myPoint* p, int n) {
    g_events.push_back(std::string(what) + " " + std::to_string((int)p[0].x) + "," +
                       std::to_string((int)p[0].y) + " x" + std::to_string(n));
  }
  int m_id;
};

class GameplayWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetDrawingState();
    g_events.clear();
    framesCount = 0;
    g_timef = g_realTimef = 0;
    std::filesystem::create_directories("data");
    // The loader's start-up stage loads the catalogue's start-up atlases and fonts.
    ASSERT_TRUE(game.OpenPackFile(SamplePackPath()));
    ASSERT_TRUE(screen.Open(game, 546, 320));
    window = new CXGameplayWindow(&game);
    ASSERT_EQ(window->OnInitElement(), 1);
  }
  void TearDown() override {
    delete window;
    KillDialogs();
  }
  WatchMode* Watch(int id) {
    delete GameModes[id];
    WatchMode* m = new WatchMode(id);
    GameModes[id] = m;
    return m;
  }

  PackGame game;
  GameGLScreen screen;
  CXGameplayWindow* window = nullptr;
};

TEST(GameplayWindowShape, LogicalScreenSetsTheShapeFlags) {
  struct {
    int w, h, deviceWidth;
    u8 more, exact, less;
    float shift, screenScale;
  } cases[] = {
      {480, 320, 480, 0, 1, 0, 1.0f, 1.0f},
      {546, 320, 1024, 1, 0, 0, 546.0f / 480, 2.0f},
      {480, 360, 512, 0, 0, 1, 1.0f, 1.0f},
      {480, 480, 720, 0, 0, 1, 1.0f, 2.0f},
  };
  for (auto& c : cases) {
    PackGame game;
    std::filesystem::create_directories("data");
    std::unique_ptr<CWinDibBitmap> buffer(new CWinDibBitmap(&game));
    ASSERT_TRUE(buffer->Create(c.w, c.h));
    game.m_pDoubleBuffer = buffer.get();
    game.m_nDeviceScreenWidth = c.deviceWidth;
    g_screenScale = 1.0f;
    {
      CXGameplayWindow window(&game);
      ASSERT_EQ(window.OnInitElement(), 1);
      EXPECT_EQ(MAXX, c.w);
      EXPECT_EQ(MAXY, c.h);
      EXPECT_EQ(g_ratio_is_more_1_5, c.more) << c.w << "x" << c.h;
      EXPECT_EQ(g_ratio_is_1_5, c.exact) << c.w << "x" << c.h;
      EXPECT_EQ(g_ratio_is_less_1_5, c.less) << c.w << "x" << c.h;
      EXPECT_FLOAT_EQ(g_guiShiftX, c.shift);
      EXPECT_EQ(g_screenScale, c.screenScale);
      EXPECT_EQ(game.m_nFps, 60);
      EXPECT_EQ(game.m_bFixedStep, 0);
      // The first start runs once until the window is gone.
      MAXX = 1;
      EXPECT_EQ(window.OnInitElement(), 1);
      EXPECT_EQ(MAXX, 1);
    }
    EXPECT_EQ(gameInitialized, 0);
    game.m_pDoubleBuffer = nullptr;
  }
  g_screenScale = 1.0f;
}

TEST_F(GameplayWindowTest, FramesAdvanceTheClocksAndStepMissionsEveryTenth) {
  EXPECT_EQ(g_currentMode, MODE_LOADER);
  EXPECT_EQ(g_previousMode, MODE_NONE);
  // Past the splash: the loader runs the start-up on its first frame.
  loadingBlend = loadingBlend2 = 300.0f;
  const int frames = 45;
  // The loader's start-up defines the missions on the first frame; with 0-15 done, mission 16 (play
  // time) is current and adds each step it is given.
  window->Draw();
  for (int i = 0; i < 16; ++i) {
    Missions[i].completed = 1;
    Missions[i].justCompleted = 0;
  }
  Missions[MISSION_ADDICTED].accumulator = 0;
  std::vector<std::pair<int, float>> steps;
  for (int i = 1; i < frames; ++i) {
    float before = Missions[MISSION_ADDICTED].accumulator;
    window->Draw();
    if (Missions[MISSION_ADDICTED].accumulator != before)
      steps.push_back({framesCount, Missions[MISSION_ADDICTED].accumulator - before});
  }
  EXPECT_EQ(framesCount, frames);
  EXPECT_NEAR(g_timef, frames * 0.016f, 1e-4);
  EXPECT_NEAR(g_realTimef, frames / 60.0f, 1e-4);
  EXPECT_EQ(g_fps, 60);
  ASSERT_EQ(steps.size(), 4u);
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].first, (int)(10 * (i + 1)));
    EXPECT_NEAR(steps[i].second, 0.096f, 1e-5);
  }
  // The loader ran the start-up on its first frame and left for the menu.
  EXPECT_EQ(g_currentMode, MODE_MAIN_MENU);
  EXPECT_EQ(g_previousMode, MODE_LOADER);
  EXPECT_NE(FontSTD, nullptr);
}

TEST_F(GameplayWindowTest, CrossFadeDrawsThePreviousModeSixteenFramesFadingToNothing) {
  WatchMode* from = Watch(MODE_OPTIONS);
  Watch(MODE_CREDITS);
  g_currentMode = MODE_OPTIONS;
  SwitchMode(MODE_CREDITS);
  for (int i = 0; i < 30; ++i)
    window->Draw();
  ASSERT_EQ(from->draws.size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    float alpha = 1.0f - 0.064f * (float)(i + 1);
    EXPECT_NEAR(from->draws[i].scaleY, alpha, 1e-4) << i;
    if (i < 12)
      EXPECT_EQ(from->draws[i].tint, (int)(alpha * 255) - 50) << i;
    else
      EXPECT_EQ(from->draws[i].tint, 0) << i;
  }
  // The previous mode is drawn after the current one, over it.
  EXPECT_EQ(g_events[0], "draw 3");
  EXPECT_EQ(g_events[1], "draw 2");
  EXPECT_EQ(g_glScaleY, 1.0f);
  EXPECT_EQ(lastBlendA, 255);
  EXPECT_FALSE(forceNormalMode);
  EXPECT_FALSE(noChangeBlending);
}

// A screen being faded out is drawn, not run: what its frame would start (a switch of screen, the
// animators it runs) does not happen; and the animators of a screen left go with it.
TEST_F(GameplayWindowTest, AScreenFadingOutDrawsButDoesNotAct) {
  struct ActingMode : gamemode {
    void Draw(float dt) override {
      ++draws;
      ProcessEffectAnimators(dt);
      if (switchTo != MODE_NONE) SwitchMode(switchTo);
    }
    int draws = 0;
    GameModeId switchTo = MODE_NONE;
  };
  delete GameModes[MODE_LEVEL_SELECTION];
  ActingMode* leaving = new ActingMode();
  GameModes[MODE_LEVEL_SELECTION] = leaving;
  Watch(MODE_WORLD_MAP);
  Watch(MODE_PLAY);
  g_currentMode = MODE_LEVEL_SELECTION;
  ClearEffectAnimators();
  EffectAnimators[2].Init(nullptr, 0, 0, 10, 10, 0, 0.5f, 1, 1, 255, 255, 0, 0, 0, 0);
  SwitchMode(MODE_WORLD_MAP);
  EXPECT_EQ(EffectAnimators[2].active, 0) << "the screen left keeps its animators";

  EffectAnimators[2].Init(nullptr, 0, 0, 10, 10, 0, 0.5f, 1, 1, 255, 255, 0, 0, 0, 0);
  leaving->switchTo = MODE_PLAY;
  for (int i = 0; i < 20; ++i)
    window->Draw();
  EXPECT_EQ(leaving->draws, 16);
  EXPECT_EQ(g_currentMode, MODE_WORLD_MAP);
  EXPECT_EQ(EffectAnimators[2].time, 0.0f) << "the screen fading out ran an animator";
  EXPECT_FALSE(g_fadingOutDraw);
  ClearEffectAnimators();
}

TEST_F(GameplayWindowTest, CrossFadeIsSuppressedInPlayTheEditorAndOnLeavingPlay) {
  struct {
    GameModeId from, to;
    bool fades;
  } cases[] = {{MODE_LEVEL_SELECTION, MODE_PLAY, false},   {MODE_MAIN_MENU, MODE_LEVEL_EDITOR, false},
               {MODE_PLAY, MODE_LEVEL_SELECTION, false},   {MODE_PLAY, MODE_WORLD_MAP, false},
               {MODE_CREDITS, MODE_LEVEL_SELECTION, true}, {MODE_CREDITS, MODE_WORLD_MAP, true},
               {MODE_LEVEL_SELECTION, MODE_OPTIONS, true}};
  for (auto& c : cases) {
    WatchMode* from = Watch(c.from);
    Watch(c.to);
    g_currentMode = c.from;
    SwitchMode(c.to);
    window->Draw();
    EXPECT_EQ(!from->draws.empty(), c.fades) << c.from << " to " << c.to;
  }
}

// The stand-ins and the modes written so far draw with no sprite or font loaded at all.
TEST_F(GameplayWindowTest, EveryModeIsEnteredAndDrawnWithNothingLoaded) {
  // The loader's splash lasts longer than the 20 frames drawn here, so the start-up stage that
  // would load the sprites and fonts does not run.
  ASSERT_NE(dynamic_cast<loader*>(GameModes[MODE_LOADER]), nullptr);
  ASSERT_EQ(g_commonAtlas, nullptr);
  for (int id = MODE_MAIN_MENU; id <= MODE_LOADER; ++id) {
    if (!GameModes[id]) continue; // the id without a screen
    SwitchMode((GameModeId)id);
    for (int frame = 0; frame < 20; ++frame) // past the cross-fade that draws the previous mode
      window->Draw();
    EXPECT_EQ(g_currentMode, id);
    // A tap and back may lead elsewhere (a screen that leaves on them); wherever they go draws too.
    window->NotifyPointerEvent(240, 160, POINTER_DOWN);
    window->NotifyPointerEvent(240, 160, POINTER_UP);
    window->NotifyKeyEvent(GAME_KEY_BACK, 0);
    for (int frame = 0; frame < 20; ++frame)
      window->Draw();
  }
}

TEST_F(GameplayWindowTest, OpenDialogsTakeTouchesAndTheBackKeyClosesThemAll) {
  Watch(MODE_INSTRUCTIONS);
  g_currentMode = MODE_INSTRUCTIONS;
  window->NotifyPointerEvent(10, 20, POINTER_DOWN);
  window->NotifyMultiTouchPointerEvent(11, 21, 2, POINTER_MOVE); // finger 2 moves
  window->NotifyPointerEvent(12, 22, POINTER_HOVER);
  window->NotifyPointerEvent(13, 23, POINTER_UP);
  window->NotifyPointerEvent(13, 23, 7); // no kind of pointer event: ignored
  window->NotifyKeyEvent(GAME_KEY_RIGHT, 1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"down 10,20 x1", "move 11,21 x1", "hover 12,22 x1",
                                                "up 13,23 x1", "key 2 1"}));
  g_events.clear();
  AddDialogByID(2, nullptr);
  AddDialogByID(4, nullptr);
  g_bExitDlgOn = 1;
  window->NotifyPointerEvent(10, 20, POINTER_DOWN);
  window->NotifyPointerEvent(10, 20, POINTER_UP);
  window->NotifyKeyEvent(GAME_KEY_RIGHT, 0);
  window->NotifyKeyEvent(GAME_KEY_BACK, 1);
  EXPECT_TRUE(g_events.empty());
  EXPECT_TRUE(HelpDialogs[1].active);
  window->NotifyKeyEvent(GAME_KEY_BACK, 0);
  EXPECT_FALSE(HelpDialogs[0].active);
  EXPECT_FALSE(HelpDialogs[1].active);
  EXPECT_EQ(g_bExitDlgOn, 0);
  EXPECT_TRUE(g_events.empty());
}

// A key's tap presses the button of a dialog that has only one; a dialog of two buttons, or two
// dialogs, leave it nothing to press; without a dialog the mode answers, and this one expects none.
TEST_F(GameplayWindowTest, AKeysTapPressesTheOnlyButtonOfAnOpenDialog) {
  Watch(MODE_INSTRUCTIONS);
  g_currentMode = MODE_INSTRUCTIONS;
  int x = -1, y = -1;
  EXPECT_FALSE(window->KeyTouchPoint(false, &x, &y));
  ASSERT_EQ(AddDialogByID(3, nullptr), 0); // "not enough mushrooms": OK only
  EXPECT_FALSE(window->KeyTouchPoint(true, &x, &y)) << "no jump in a dialog";
  ASSERT_TRUE(window->KeyTouchPoint(false, &x, &y));
  window->NotifyMultiTouchPointerEvent(x, y, 12, POINTER_DOWN);
  window->NotifyMultiTouchPointerEvent(x, y, 12, POINTER_UP);
  EXPECT_FALSE(HelpDialogs[0].active) << "the tap at " << x << "," << y << " pressed no OK";
  EXPECT_TRUE(g_events.empty());
  ASSERT_EQ(AddDialogByID(0, nullptr), 0); // buy this item? yes or no
  EXPECT_FALSE(window->KeyTouchPoint(false, &x, &y));
  KillDialogs();
  AddDialogByID(3, nullptr);
  AddDialogByID(3, nullptr);
  EXPECT_FALSE(window->KeyTouchPoint(false, &x, &y));
}

TEST_F(GameplayWindowTest, TiltSteersTheHeroInPlay) {
  g_currentMode = MODE_PLAY;
  g_accelerometerControl = CONTROL_TILT;
  g_accelerometerSensitivity = 2000;
  gameRect& hero = GameRects[0];
  // The record's constructor leaves it alone: a zero-filled one is what program start gives.
  static gameRect blank;
  struct {
    u8 inAir;
    float tilt, third;
    int orientation;
    float speed;
  } cases[] = {
      {0, 0.03f, 0, 0, -0.0001f * 2000}, // below the dead zone on the ground: never 0
      {0, -0.03f, 0, 0, 0.0001f * 2000},
      {0, 0.1f, 0, 0, -(0.1f - 0.05f) * 2000},     // the dead zone taken off
      {0, 0.1f, 0.5f, 0, -(0.15f - 0.02f) * 2000}, // 1.5 x tilt, narrower zone
      {0, 0.1f, 0, 1, (0.1f - 0.05f) * 2000},      // the other orientation turns the sign
      {1, 0.005f, 0, 0, 0},                        // a small tilt in the air is nothing
      {1, 0.1f, 0, 0, -(0.1f - 0.01f) * 2000},     // in the air only 0.01 comes off
      {0, 1.0f, 0, 0, -350},
  };
  for (auto& c : cases) {
    hero = blank;
    hero.inAir = c.inAir;
    g_displayOrientation = c.orientation;
    window->AccelerometerUpdate(0, c.tilt, c.third);
    EXPECT_EQ(hero.steerable, 1);
    EXPECT_NEAR(hero.inputSpeed, c.speed, 1e-3) << c.tilt << " in air " << (int)c.inAir;
  }
  g_displayOrientation = 0;
  // Other schemes and modes leave the hero alone.
  for (auto scheme_mode :
       {std::make_pair(CONTROL_ARROWS, MODE_PLAY), std::make_pair(CONTROL_TILT, MODE_LEVEL_SELECTION)}) {
    hero = blank;
    g_accelerometerControl = scheme_mode.first;
    g_currentMode = scheme_mode.second;
    window->AccelerometerUpdate(0, 0.5f, 0);
    EXPECT_EQ(hero.steerable, 0);
    EXPECT_EQ(hero.inputSpeed, 0);
  }
  g_accelerometerControl = CONTROL_TILT;
  hero = blank;
}

TEST_F(GameplayWindowTest, PausePressesThePauseButtonOnlyWhilePlaying) {
  g_paused = false;
  g_currentMode = MODE_PLAY;
  GameRects[0].levelFinished = 1;
  window->Pause();
  EXPECT_FALSE(g_paused);
  GameRects[0].levelFinished = 0;
  window->Pause();
  EXPECT_TRUE(g_paused);
  window->Pause();
  EXPECT_TRUE(g_paused);
  g_paused = false;
  g_currentMode = MODE_MAIN_MENU;
  window->Pause();
  EXPECT_FALSE(g_paused);
}

TEST_F(GameplayWindowTest, ReleaseSavesResetsAndFreesEveryGlobal) {
  g_rects[120][4] = FakeSurface(4, 4);
  g_character[64][64] = FakeSurface(4, 4);
  g_guiArrows[1][1] = FakeSurface(4, 4);
  g_dialogButOk = FakeSurface(4, 4);
  g_customSmoke[9] = FakeSurface(4, 4);
  g_worldAtlas[9] = new Atlas();
  g_rectDummies[3][3] = new SurfaceDummy("x", false, 0);
  Font1 = new hgeFont(nullptr);
  // The loader made the real white picture already.
  if (g_black == g_white) g_black = nullptr;
  SafeDelete(g_white);
  g_white = FakeSurface(4, 4);
  g_black = g_white;
  AddButtonCustom(1, 1, 1, 1, BUTTON_PLAIN, "", nullptr, nullptr, nullptr);
  AddDialogByID(0, nullptr);
  g_globalAchievements[2] = 55;
  currentCharacter = 3;
  curBGSprite = 12;
  g_characterID = 4;
  lastBlendA = 200;
  delete window;
  window = nullptr;
  EXPECT_EQ(g_rects[120][4], nullptr);
  EXPECT_EQ(g_character[64][64], nullptr);
  EXPECT_EQ(g_guiArrows[1][1], nullptr);
  EXPECT_EQ(g_dialogButOk, nullptr);
  EXPECT_EQ(g_customSmoke[9], nullptr);
  EXPECT_EQ(g_worldAtlas[9], nullptr);
  EXPECT_EQ(g_rectDummies[3][3], nullptr);
  EXPECT_EQ(Font1, nullptr);
  EXPECT_EQ(g_white, nullptr);
  EXPECT_EQ(g_black, nullptr);
  EXPECT_EQ(display, nullptr);
  EXPECT_EQ(Buttons[0].active, 0);
  EXPECT_EQ(HelpDialogs[0].active, 0);
  for (gamemode* m : GameModes)
    EXPECT_EQ(m, nullptr);
  EXPECT_EQ(gameInitialized, 0);
  EXPECT_EQ(g_currentMode, MODE_NONE);
  EXPECT_EQ(g_previousMode, MODE_NONE);
  EXPECT_EQ(currentCharacter, -1);
  EXPECT_EQ(curBGSprite, -1);
  EXPECT_EQ(g_characterID, 0);
  EXPECT_EQ(lastBlendA, -1);
  // The progress went to disk.
  g_globalAchievements[2] = 0;
  EXPECT_EQ(LoadGlobalData(), 1);
  EXPECT_EQ(g_globalAchievements[2], 55);
  g_globalAchievements[2] = 0;
}

} // namespace
