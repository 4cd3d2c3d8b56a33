// The game-mode framework: the mode table, switching with its fade fields, refusals, release with
// the modes' own destructors, the base modes' touches reaching the buttons, the start-up stage and
// the first mode after it.
#include <memory>
#include <string>
#include <vector>

#include "buttons.h"
#include "display.h"
#include "frontend.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_test_support.h"
#include "gameplay_window.h"
#include "geometry.h"
#include "inlevel_mode.h"
#include "level_editor.h"
#include "level_selection.h"
#include "loader.h"
#include "mode_framework.h"
#include "progress_files.h"
#include "sprite_tables.h"
#include "startup_pack.h"
#include "surface.h"

namespace {

// Shared log written by every RecordingMode; SetUp clears it, so each test compares only the
// entries its own calls produced.
std::vector<std::string> g_log;
// What a recording mode logs: "init 9".
std::string Logged(const char* what, int id) { return std::string(what) + " " + std::to_string(id); }

// Logs its init, deinit and destruction under its slot id, so tests can check the order in which
// the framework calls a mode's hooks. The "delete" entry shows that the table frees a mode through
// its virtual destructor.
class RecordingMode : public gamemode {
public:
  explicit RecordingMode(int id) : m_id(id) {}
  ~RecordingMode() override { g_log.push_back(Logged("delete", m_id)); }
  void InitMode() override { g_log.push_back(Logged("init", m_id)); }
  void DeInitMode() override { g_log.push_back(Logged("deinit", m_id)); }

private:
  int m_id;
};

class GameModesTest : public ::testing::Test {
protected:
  // Sets a 480x320 logical screen and points display at the fixture's own Display before
  // InitGameModes builds the table and enters the loader.
  void SetUp() override {
    ResetDrawingState();
    MAXX = 480;
    MAXY = 320;
    display = &d;
    g_log.clear();
    InitGameModes();
  }
  void TearDown() override {
    // Releases the table and resets both mode ids, the display pointer and the buttons, so the
    // next test starts from the same state.
    DeInitGameModes();
    g_currentMode = g_previousMode = MODE_NONE;
    display = nullptr;
    ClearButtons();
  }
  // Puts recording modes in the given slots.
  void Record(std::initializer_list<int> ids) {
    // Each slot's current mode is deleted directly, so no "deinit" is logged for it; only the
    // RecordingMode put in its place logs afterwards.
    for (int id : ids) {
      delete GameModes[id];
      GameModes[id] = new RecordingMode(id);
    }
  }
  PackGame game;
  Display d;
};

TEST_F(GameModesTest, StartUpCreatesTheModesAndEntersTheLoaderWithoutAFade) {
  // A slot is expected to be filled exactly when its id is at most MODE_INSTRUCTIONS or lies from
  // MODE_INTER_LEVEL through MODE_LOADER; every id in between must be null.
  for (int id = 0; id < GAME_MODES; ++id)
    EXPECT_EQ(GameModes[id] != nullptr,
              id <= MODE_INSTRUCTIONS || (id >= MODE_INTER_LEVEL && id <= MODE_LOADER))
        << id;
  EXPECT_NE(dynamic_cast<loader*>(GameModes[MODE_LOADER]), nullptr);
  EXPECT_NE(dynamic_cast<questGame*>(GameModes[MODE_PLAY]), nullptr);
  EXPECT_NE(dynamic_cast<level_editor*>(GameModes[MODE_LEVEL_EDITOR]), nullptr);
  EXPECT_EQ(g_currentMode, MODE_LOADER);
  EXPECT_EQ(g_previousMode, MODE_NONE);
  // The loader is entered without a fade: fadeActive stays 0 and the blend alpha stays at 255.
  EXPECT_EQ(GameModes[MODE_LOADER]->fadeActive, 0);
  EXPECT_EQ(lastBlendA, 255);
}

TEST_F(GameModesTest, SwitchLeavesEntersAndStartsTheFade) {
  Record({MODE_PLAY, MODE_LEVEL_SELECTION});
  g_currentMode = MODE_LEVEL_SELECTION;
  // Leaving level selection for play deinits the old mode before initing the new one, records the
  // old id as previous and starts the fade at alpha 1.
  SwitchMode(MODE_PLAY);
  EXPECT_EQ(g_previousMode, MODE_LEVEL_SELECTION);
  EXPECT_EQ(g_currentMode, MODE_PLAY);
  EXPECT_EQ(g_switchingTo, MODE_PLAY);
  EXPECT_EQ(GameModes[MODE_PLAY]->fadeActive, 1);
  EXPECT_EQ(GameModes[MODE_PLAY]->fadeAlpha, 1.0f);
  EXPECT_EQ(g_log,
            (std::vector<std::string>{Logged("deinit", MODE_LEVEL_SELECTION), Logged("init", MODE_PLAY)}));
  g_log.clear();
  // Switching to the mode that is already current still deinits and reinits it, and previous
  // becomes that same mode.
  SwitchMode(MODE_PLAY);
  EXPECT_EQ(g_previousMode, MODE_PLAY);
  EXPECT_EQ(g_log, (std::vector<std::string>{Logged("deinit", MODE_PLAY), Logged("init", MODE_PLAY)}));
}

TEST_F(GameModesTest, SwitchToAMissingModeIsRefusedWithOneLine) {
  Record({MODE_OPTIONS});
  g_currentMode = MODE_OPTIONS;
  g_previousMode = MODE_MAIN_MENU;
  // The table's ids without a screen, and ids outside it (a number cast to an id).
  std::vector<int> missing = {MODE_NONE, GAME_MODES, 1000};
  for (int id = 0; id < GAME_MODES; ++id)
    if (!GameModes[id]) missing.push_back(id);
  // Three ids come from the list itself, so this requires at least one empty slot in the table.
  ASSERT_GT(missing.size(), 3u);
  for (int id : missing) {
    g_log.clear();
    // Each refusal must write exactly one stderr line naming the id, leave both mode ids as they
    // were, and call no hook of any mode.
    testing::internal::CaptureStderr();
    SwitchMode((GameModeId)id);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << id;
    EXPECT_NE(err.find(std::to_string(id)), std::string::npos) << err;
    EXPECT_EQ(g_currentMode, MODE_OPTIONS);
    EXPECT_EQ(g_previousMode, MODE_MAIN_MENU);
    EXPECT_TRUE(g_log.empty());
  }
}

TEST_F(GameModesTest, ReleaseLeavesEveryModeInOrderThroughItsOwnDestructor) {
  Record({MODE_CREDITS, MODE_MISSIONS_LIST});
  // Slots are walked in id order, each mode deinited and then deleted; only the two recording
  // modes log anything. Afterwards g_switchingTo is back at MODE_PLAY and the table is empty, so
  // TearDown's second release finds nothing left to free.
  DeInitGameModes();
  EXPECT_EQ(g_log, (std::vector<std::string>{Logged("deinit", MODE_CREDITS), Logged("delete", MODE_CREDITS),
                                             Logged("deinit", MODE_MISSIONS_LIST),
                                             Logged("delete", MODE_MISSIONS_LIST)}));
  EXPECT_EQ(g_switchingTo, MODE_PLAY);
  for (gamemode* m : GameModes)
    EXPECT_EQ(m, nullptr);
}

int g_presses = 0;
void Press() { ++g_presses; }

TEST_F(GameModesTest, BaseModesPassTouchesToTheButtons) {
  ClearButtons();
  g_presses = 0;
  // The button covers 100..140 on both axes; its callback counts presses, so one down and up pair
  // should add exactly one.
  AddButtonCustom(100, 100, 40, 40, BUTTON_PLAIN, "", nullptr, nullptr, Press);
  gamemode* mode = GameModes[MODE_CREDITS]; // credits keeps the base stylus operations
  myPoint at[10] = {myPoint(101.7f, 99.2f)};
  mode->StylusDown(at, 1);
  EXPECT_TRUE(Buttons[0].pressed);
  mode->StylusHover(at, 1);
  EXPECT_TRUE(Buttons[0].hover);
  mode->StylusUp(at, 1);
  EXPECT_EQ(g_presses, 1);
  // The unused multi-touch entries mirror x when asked.
  g_stylusOrientationInvertX = true;
  myPoint mirrored[1] = {myPoint(380, 100)};
  GameStylusDownMultiUp(mirrored, 1);
  g_stylusOrientationInvertX = false;
  EXPECT_EQ(g_presses, 2);
}

TEST_F(GameModesTest, StartUpStageLoadsLevelsFontsAndFixesTheZoom) {
  g_screenScale = 1.0f;
  g_iphoneCustomZoom = 0.6f;
  std::filesystem::create_directories("data");
  // Value 5 is saved to disk and then zeroed in memory, so reading 5 after InitGame shows the
  // start-up stage reloaded the level info.
  g_levelAchievements[7][20] = 5;
  SaveAllLevelsInfo();
  g_levelAchievements[7][20] = 0;
  ASSERT_TRUE(game.OpenPackFile(SamplePackPath()));
  InitGame();
  // At screen scale 1 the custom zoom of 0.6 is forced to 1; the second pass at scale 2 shows the
  // same zoom kept.
  EXPECT_EQ(g_iphoneCustomZoom, 1.0f);
  EXPECT_EQ(g_levelAchievements[7][20], 5);
  EXPECT_NE(FontSTD, nullptr);
  EXPECT_NE(FontInterface, nullptr);
  EXPECT_EQ(display_mode_current, 3);
  g_levelAchievements[7][20] = 0;
  // The start-up sprites and fonts go as when the window closes (the display is the test's own).
  display = nullptr;
  SafeDeleteGlobals();
  display = &d;

  g_screenScale = 2.0f;
  g_iphoneCustomZoom = 0.6f;
  InitGame();
  EXPECT_EQ(g_iphoneCustomZoom, 0.6f);
  display = nullptr;
  SafeDeleteGlobals();
  display = &d;
  // Puts back the scale and zoom values the later tests start from.
  g_screenScale = 1.0f;
  g_iphoneCustomZoom = 0.8f;
}

TEST_F(GameModesTest, FirstModeIsTheRequestedLevelOrTheMenu) {
  Record({MODE_MAIN_MENU, MODE_PLAY});
  g_hostGameOptions.level = 37;
  g_hostGameOptions.character = 5;
  // With a level requested, the first mode is play, entered from the loader, with the requested
  // level and character copied into the selection globals.
  StartFirstMode();
  EXPECT_EQ(g_currentMode, MODE_PLAY);
  EXPECT_EQ(g_previousMode, MODE_LOADER);
  EXPECT_EQ(g_levelSelected, 37);
  EXPECT_EQ(g_characterID, 5);
  g_hostGameOptions = HostGameOptions();
  // Default options request no level, so the menu is entered instead.
  StartFirstMode();
  EXPECT_EQ(g_currentMode, MODE_MAIN_MENU);
  g_levelSelected = g_characterID = 0;
}

TEST_F(GameModesTest, ARequestedLevelSelectsItsWorldAndSetAsTheMapWould) {
  Record({MODE_PLAY});
  const struct {
    int level;
    int world, set, listShift;
  } cases[] = {
      {1, 1, 0, 0},
      {18, 1, 0, 0},
      {25, 1, 1, 0},
      {43, 0, 0, 0},
      {71, 2, 1, 0},
      {118, 3, 0, 0},
      {163, 11, 0, 10},
      {209, 15, 0, 10},
      // A level that no box of level selection holds leaves the choice as it was.
      {0, 2, 1, 0},
      {19, 2, 1, 0},
      {150, 2, 1, 0},
      {399, 2, 1, 0},
  };
  for (const auto& c : cases) {
    // Each case starts from world 2, set 1 and shift 0, so the last four rows show that an
    // unmatched level leaves those values untouched.
    g_worldSelected = 2;
    g_setSelected = 1;
    newGameCurrentListShift = 0;
    g_hostGameOptions.level = c.level;
    StartFirstMode();
    EXPECT_EQ(g_levelSelected, c.level);
    EXPECT_EQ(g_worldSelected, c.world) << c.level;
    EXPECT_EQ(g_setSelected, c.set) << c.level;
    EXPECT_EQ(newGameCurrentListShift, c.listShift) << c.level;
  }
  g_hostGameOptions = HostGameOptions();
  g_worldSelected = g_setSelected = newGameCurrentListShift = 0;
  g_levelSelected = 0;
}

TEST_F(GameModesTest, LoadHookDrawsThePreloaderOnEverySecondCall) {
  TriangleCapture capture;
  std::unique_ptr<Surface> frames[4];
  for (int i = 0; i < 4; ++i) {
    frames[i].reset(FakeSurface(10 + 10 * i, 10));
    g_preloaderAnim[i] = frames[i].get();
  }
  ClearLoadUpdateFuction();
  std::vector<double> widths;
  // In 24 calls the preloader is drawn 12 times. Frames 10, 20, 30 and 40 wide appear at half size
  // as 5, 10, 15 and 20. Each frame lasts five drawings, so drawings 0..4 are 5 wide, 5..9 are 10
  // wide and 10..11 are 15 wide.
  for (int call = 0; call < 24; ++call) {
    size_t before = capture.Blits().size();
    LoadUpdateFuction();
    if (capture.Blits().size() > before)
      widths.push_back(capture.Blits().back().MaxX() - capture.Blits().back().MinX());
  }
  // Twelve drawings, each frame for five of them, at half size.
  ASSERT_EQ(widths.size(), 12u);
  EXPECT_EQ(widths[0], 5);
  EXPECT_EQ(widths[4], 5);
  EXPECT_EQ(widths[5], 10);
  EXPECT_EQ(widths[10], 15);
  // Clears the global frame pointers before the unique_ptrs free the surfaces they point to.
  for (Surface*& s : g_preloaderAnim)
    s = nullptr;
}

} // namespace
