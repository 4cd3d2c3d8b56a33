// The game's application object: the logical resolution, the engine switches, crediting bought
// mushrooms, messages and the back key, and the whole start-up chain on a headless GL screen with
// the start-up files in a pack.
#include <filesystem>
#include <memory>

#include "buttons.h"
#include "display.h"
#include "frontend.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_test_support.h"
#include "gameplay_window.h"
#include "gl_required.h"
#include "help_dialogs.h"
#include "loader.h"
#include "progress_files.h"
#include "sound_log.h"
#include "sound_table.h"
#include "startup_pack.h"
#include "the_game.h"

namespace {

TEST(TheGame, LogicalResolutionKeepsThe320HighBase) {
  CTheGame game;
  struct {
    // The expected sizes hold 320 as the height while the width stays at least 480, e.g. 1280x768
    // gives 1280*320/768 = 533; a screen narrower than 3:2, such as 1024x768, keeps width 480 and
    // scales the height, 768*480/1024 = 360; a portrait 600x1024 gives the same as landscape.
    int w, h, outW, outH;
  } cases[] = {{1024, 600, 546, 320}, {600, 1024, 546, 320}, {1280, 768, 533, 320},
               {720, 720, 480, 480},  {480, 320, 480, 320},  {1024, 768, 480, 360}};
  for (auto& c : cases) {
    int w = 0, h = 0;
    ASSERT_TRUE(game.SelectAndroidInGameResolution(c.w, c.h, w, h));
    EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
  }
}

TEST(TheGame, ConfiguresTheEngineAndNamesItsFiles) {
  // The options are reset before each construction because the constructor reads them and sets
  // g_finalRelease from the developer flag.
  g_hostGameOptions = HostGameOptions();
  CTheGame release;
  EXPECT_EQ(g_finalRelease, 1);
  EXPECT_EQ(release.m_bPremultiplyAlpha, 1);
  EXPECT_EQ(release.m_bReleasePixelsAfterUpload, 1);
  EXPECT_EQ(release.m_bUsePacks, 1);
  EXPECT_STREQ(release.GetImagesDirectory().c_str(), "images\\");
  EXPECT_STREQ(release.GetSaveDirectory().c_str(), "data/");
  EXPECT_STREQ(release.GetUIDirectory().c_str(), "ui\\ui_iphone\\");
  EXPECT_STREQ(release.GetCommonUIDirectory().c_str(), "ui\\");
  EXPECT_STREQ(release.GetCommonGamePackName().c_str(), "app/native/assets/_game_bb.pak");
  EXPECT_EQ(release.GetResolutionId(1, 2), 18);
  EXPECT_EQ(release.MapKeyToGameCode(6), -1);
  g_hostGameOptions.developer = true;
  g_hostGameOptions.dataDirectory = "/opt/sprocklet";
  CTheGame developer;
  EXPECT_EQ(g_finalRelease, 0);
  EXPECT_STREQ(developer.GetCommonGamePackName().c_str(), "/opt/sprocklet/_game_bb.pak");
  // Both globals go back to their release values so later tests build a release game.
  g_hostGameOptions = HostGameOptions();
  g_finalRelease = 1;
}

class Purchases : public ::testing::Test {
protected:
  // g_pGame is set before InitInAppPurchases, and the SoundLog is made only after the engine
  // exists, so the purchase callbacks can reach both.
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    // The save files are written under data/ relative to the working directory, so the directory
    // must exist first.
    std::filesystem::create_directories("data");
    // Word 2 holds the mushroom balance; clearing it makes every test start from 0.
    memset(g_globalAchievements, 0, sizeof g_globalAchievements);
    g_pGame = &game;
    ASSERT_TRUE(game.InitInAppPurchases());
    sounds = std::make_unique<SoundLog>(game);
  }
  void TearDown() override {
    sounds.reset();
    g_pGame = nullptr;
    g_globalAchievements[2] = 0;
  }
  ScopedTempDir dir;
  CTheGame game;
  std::unique_ptr<SoundLog> sounds;
};

TEST_F(Purchases, ACreditedPackAddsItsMushroomsSavesAndPlaysTheSound) {
  g_globalAchievements[2] = 7;
  game.OnInAppPurchaseResult("DUNMARROW_GOOD_SPROCKLET_800MUSHROOMS", 0);
  // 7 already held plus the 800 of the pack gives 807.
  EXPECT_EQ(g_globalAchievements[2], 807);
  EXPECT_EQ(sounds->Played(), (std::vector<std::pair<int, int>>{{SOUND_JUMP_VOICE, 0}}));
  for (const char* f : {"options.cfg", "date.cfg", "missions.cfg", "global.cfg", "allinfo.dat"})
    EXPECT_TRUE(std::filesystem::exists(std::string("data/") + f)) << f;
  // Zeroing and reloading proves the credit reached global.cfg rather than only memory.
  g_globalAchievements[2] = 0;
  EXPECT_EQ(LoadGlobalData(), 1);
  EXPECT_EQ(g_globalAchievements[2], 807);

  game.OnInAppPurchaseResult("DUNMARROW_GOOD_SPROCKLET_40MUSHROOMS", 0);
  game.OnInAppPurchaseResult("DUNMARROW_GOOD_SPROCKLET_100MUSHROOMS", 0);
  // 807 + 40 + 100 = 947: each credit adds to the balance.
  EXPECT_EQ(g_globalAchievements[2], 947);
}

TEST_F(Purchases, FailedOrUnknownPurchasesCreditNothing) {
  // A result of 1 is a failure, and the other two ids match no pack, so nothing is credited,
  // played or saved.
  game.OnInAppPurchaseResult("DUNMARROW_GOOD_SPROCKLET_800MUSHROOMS", 1);
  game.OnInAppPurchaseResult("SOMETHING_ELSE", 0);
  game.OnInAppPurchaseResult("9_99", 0);
  EXPECT_EQ(g_globalAchievements[2], 0);
  EXPECT_TRUE(sounds->Played().empty());
  EXPECT_FALSE(std::filesystem::exists("data/global.cfg"));
  // The catalogue still resolves a real id, so "9_99" credited nothing because the lookup failed,
  // not because the engine was empty.
  EXPECT_NE(game.m_pPurchaseEngine->Find_InAppDef_BasedOnId("1_99"), nullptr);
}

// The whole start-up chain on a headless screen: the pack in the platform's place.
class TheGameStarted : public ::testing::Test {
protected:
  // The pack goes where a release build looks for it before the game is built; the GL state cache
  // is reset so state from an earlier test does not carry over.
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    std::filesystem::create_directories("app/native/assets");
    ASSERT_TRUE(CopySamplePack("app/native/assets/_game_bb.pak"));
    if (!gl.Open(546, 320)) SKIP_OR_FAIL_WITHOUT_GL(gl);
    GLES_ResetStateCache();
    game.reset(new CTheGame());
    g_pGame = game.get();
  }
  void TearDown() override {
    // The game is destroyed while g_pGame still points at it, then the host options and GL cache
    // are restored for the next test.
    game.reset();
    g_pGame = nullptr;
    g_hostGameOptions = HostGameOptions();
    GLES_ResetStateCache();
  }
  ScopedTempDir dir;
  HeadlessGL gl;
  std::unique_ptr<CTheGame> game;
};

TEST_F(TheGameStarted, InitRunsTheChainAndTheWindowEntersTheLoader) {
  ASSERT_TRUE(game->Init(546, 320));
  EXPECT_TRUE(std::filesystem::is_directory("data"));
  ASSERT_NE(game->m_pGameplayWindow, nullptr);
  EXPECT_NE(game->GetDebugFont(), nullptr);
  EXPECT_NE(game->GetSpriteSetManager(), nullptr);
  EXPECT_NE(game->m_pPurchaseEngine, nullptr);
  EXPECT_EQ(g_currentMode, MODE_LOADER);
  EXPECT_EQ(MAXX, 546);
  // 546/320 is about 1.71, above 1.5, so the flag is set.
  EXPECT_EQ(g_ratio_is_more_1_5, 1);
  loadingBlend = loadingBlend2 = 300.0f; // past the splash
  // With both blends past the splash the first cycle leaves the loader for the main menu.
  game->RunGameCycle();
  EXPECT_EQ(g_currentMode, MODE_MAIN_MENU);
  EXPECT_NE(g_white, nullptr);
  for (int i = 0; i < 20; ++i)
    game->RunGameCycle();
  // Message 600 is swallowed; 1002 makes the window again, which starts afresh in the loader.
  EXPECT_EQ(game->OnMessage(nullptr, 600, 0, 0), 1);
  EXPECT_EQ(game->OnMessage(nullptr, 1002, 0, 0), 1);
  EXPECT_EQ(g_currentMode, MODE_LOADER);
  EXPECT_FALSE(game->IsFinished());
  // Destroying the game saves allinfo.dat and clears gameInitialized.
  game.reset();
  EXPECT_TRUE(std::filesystem::exists("data/allinfo.dat"));
  EXPECT_EQ(gameInitialized, 0);
}

// Counts calls of the button's callback, so each completed press adds exactly one.
int g_pressed = 0;
void Pressed() { ++g_pressed; }

TEST_F(TheGameStarted, TouchesReachTheCurrentModeThroughTheWindow) {
  ASSERT_TRUE(game->Init(546, 320));
  loadingBlend = loadingBlend2 = 300.0f; // past the splash
  game->RunGameCycle();
  g_pressed = 0;
  // The mode is set directly so the touch goes to the base button handling rather than a mode's
  // own.
  g_currentMode = MODE_CREDITS; // a mode with the base touch handling: the buttons
  AddButtonCustom(500, 300, 40, 40, BUTTON_PLAIN, "", nullptr, nullptr, Pressed);
  game->NotifyPointerEvent(500, 300, POINTER_DOWN);
  game->NotifyPointerEvent(500, 300, POINTER_UP);
  EXPECT_EQ(g_pressed, 1);
  // A second finger comes with its id before the event type.
  game->NotifyMultiTouchPointerEvent(505, 305, 1, POINTER_DOWN);
  game->NotifyMultiTouchPointerEvent(505, 305, 1, POINTER_UP);
  EXPECT_EQ(g_pressed, 2);
  ClearButtons();
}

TEST_F(TheGameStarted, RequestedLevelIsEnteredAfterTheStartUp) {
  // The host options name a level and character, so the first cycle after the splash goes straight
  // into play.
  g_hostGameOptions.level = 12;
  g_hostGameOptions.character = 3;
  ASSERT_TRUE(game->Init(546, 320));
  loadingBlend = loadingBlend2 = 300.0f; // past the splash
  game->RunGameCycle();
  EXPECT_EQ(g_currentMode, MODE_PLAY);
  EXPECT_EQ(g_levelSelected, 12);
  EXPECT_EQ(g_characterID, 3);
  // Cleared so later tests do not start with a selected level.
  g_levelSelected = 0;
}

TEST_F(TheGameStarted, BackKeyReachesTheModeOrEndsTheRunFromTheQuitDialog) {
  ASSERT_TRUE(game->Init(546, 320));
  loadingBlend = loadingBlend2 = 300.0f; // past the splash
  game->RunGameCycle();
  // A plain character is accepted and the run goes on.
  EXPECT_TRUE(game->OnGraffitiChar('a'));
  AddDialogByID(7, nullptr);
  g_bExitDlgOn = 0;
  // Without the quit flag the back key goes in as key 6 and closes the dialog.
  EXPECT_TRUE(game->OnGraffitiChar(8));
  EXPECT_FALSE(HelpDialogs[0].active);
  g_bExitDlgOn = 1;
  // options.cfg is removed so its return shows that quitting from the exit dialog saves.
  std::filesystem::remove("data/options.cfg");
  // With the quit flag set the back key returns false, ending the run, and clears the flag.
  EXPECT_FALSE(game->OnGraffitiChar(8));
  EXPECT_EQ(g_bExitDlgOn, 0);
  EXPECT_TRUE(std::filesystem::exists("data/options.cfg"));
}

// The host names the pack and why it does not open, in the one line of a failed start-up; the game
// adds none of its own.
TEST_F(TheGameStarted, MissingPackFailsTheStartUpForTheHostToName) {
  // With the pack gone and the data directory pointing nowhere, no pack can open.
  std::filesystem::remove("app/native/assets/_game_bb.pak");
  g_hostGameOptions.dataDirectory = dir.path() + "/nowhere";
  // Both streams are captured to show the game prints nothing, leaving the message to the host.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(game->Init(546, 320));
  std::string out = testing::internal::GetCapturedStdout();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(game->m_nInitError, (int)GAMEBASE_ERR_SINGLE_PACK_OPEN);
  EXPECT_EQ(out + err, "");
  // The failed start-up leaves no gameplay window.
  EXPECT_EQ(game->m_pGameplayWindow, nullptr);
}

} // namespace
