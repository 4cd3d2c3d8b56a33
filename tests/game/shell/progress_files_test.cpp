// The progress files: their sizes and markers, the option rules on loading, the refusal of files
// that are not whole progress files of their kind, round trips, failed saves and the wallet.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "file_size_limit.h"
#include "fresh_progress.h"
#include "game_test_support.h"
#include "mission_table.h"
#include "progress_files.h"

namespace {

// Tests of the progress files saved under data/: each test sets the game's globals, saves, reads
// the bytes back or edits them, reloads and checks the globals. WordOf, SetWord and SetFloatWord
// treat a file as 4-byte words in native byte order, with word i at byte 4*i, and have no bounds
// check, so i must be below size/4. The fixture resets every global with FreshProgress before and
// after each test, so values a test sets cannot leak into the next. The loaders return 1 when the
// file exists, even when they refuse it, and 0 when it is missing or cannot be opened.
s32 WordOf(const Bytes& b, int i) {
  s32 v;
  memcpy(&v, &b[4 * i], 4);
  return v;
}

void SetWord(Bytes& b, int i, s32 v) { memcpy(&b[4 * i], &v, 4); }

void SetFloatWord(Bytes& b, int i, float f) { memcpy(&b[4 * i], &f, 4); }

// PackGame's save directory is data/ in the working directory, so SetUp must create that directory
// before any save.
class ProgressFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // Reset first so the save of each test starts from the defaults (control tilt, sensitivity
    // 2000, zoom 0.8, world 0) that the later checks compare against.
    FreshProgress();
    std::filesystem::create_directories("data");
  }
  void TearDown() override { FreshProgress(); }
  PackGame game; // its save directory is "data/" in a fresh working directory
};

TEST_F(ProgressFiles, FirstSaveWritesEveryFileAtItsSizeWithTheMarkers) {
  SaveAllData();
  struct {
    const char* name;
    size_t size;
  } files[] = {{"options.cfg", 432},
               {"date.cfg", 636},
               {"missions.cfg", 1500},
               {"global.cfg", 4876},
               {"allinfo.dat", 153600}};
  for (auto& f : files)
    EXPECT_EQ(ReadFileBytes(std::string("data/") + f.name).size(), f.size) << f.name;
  Bytes options = ReadFileBytes("data/options.cfg");
  EXPECT_EQ(WordOf(options, 6), 2096);
  EXPECT_EQ(WordOf(options, 2), 1);
  float sensitivity;
  memcpy(&sensitivity, &options[12], 4);
  EXPECT_EQ(sensitivity, 2000.0f);
  Bytes date = ReadFileBytes("data/date.cfg");
  EXPECT_EQ(WordOf(date, 58), 2096);
  // Characters: only 0; worlds 0, 1 and 4-9.
  EXPECT_EQ(WordOf(date, 0), 1);
  EXPECT_EQ(WordOf(date, 1), 0);
  // Words 15..34 of date.cfg are the 20 world flags. Only the first ten initialisers are given
  // (worlds 0, 1 and 4..9 set); the remaining ten are zero-initialised.
  int worlds[20] = {1, 1, 0, 0, 1, 1, 1, 1, 1, 1};
  for (int w = 0; w < 20; ++w)
    EXPECT_EQ(WordOf(date, 15 + w), worlds[w]) << w;
}

// Each case patches a single word of a freshly saved options file and reloads it. A value outside
// what is accepted falls back to its default without a refusal, e.g. sensitivity 500 gives 2000
// while 1500 is kept, and world 25 or -3 gives 0 while 7 is kept.
TEST_F(ProgressFiles, OptionRulesApplyOnLoading) {
  SaveOptions();
  Bytes base = ReadFileBytes("data/options.cfg");
  struct {
    const char* what;
    int word;
    s32 value;
    bool isFloat;
    float floatValue;
    int control;
    float sensitivity, zoom;
    int world;
  } cases[] = {
      {"sensitivity 500", 3, 0, true, 500.0f, CONTROL_TILT, 2000, 0.8f, 0},
      {"sensitivity 1500 kept", 3, 0, true, 1500.0f, CONTROL_TILT, 1500, 0.8f, 0},
      {"sensitivity NaN", 3, 0, true, std::numeric_limits<float>::quiet_NaN(), CONTROL_TILT, 2000, 0.8f, 0},
      {"zoom 0.4", 4, 0, true, 0.4f, CONTROL_TILT, 2000, 0.8f, 0},
      {"zoom infinite", 4, 0, true, std::numeric_limits<float>::infinity(), CONTROL_TILT, 2000, 0.8f, 0},
      {"zoom 0.6 kept", 4, 0, true, 0.6f, CONTROL_TILT, 2000, 0.6f, 0},
      {"world -3", 10, -3, false, 0, CONTROL_TILT, 2000, 0.8f, 0},
      {"world 25 refused", 10, 25, false, 0, CONTROL_TILT, 2000, 0.8f, 0},
      {"world 7", 10, 7, false, 0, CONTROL_TILT, 2000, 0.8f, 7},
      {"scheme 10", 2, CONTROL_ARROWS, false, 0, CONTROL_ARROWS, 2000, 0.8f, 0},
      {"scheme 7 refused", 2, 7, false, 0, CONTROL_TILT, 2000, 0.8f, 0},
      {"sensitivity -3 read as the default", 3, 0, true, -3.0f, CONTROL_TILT, 2000, 0.8f, 0},
  };
  for (auto& c : cases) {
    // Reset per case; otherwise a kept value such as zoom 0.6 would look like the result of the
    // next case.
    FreshProgress();
    Bytes file = base;
    if (c.isFloat)
      SetFloatWord(file, c.word, c.floatValue);
    else
      SetWord(file, c.word, c.value);
    WriteFileBytes("data/options.cfg", file);
    EXPECT_EQ(LoadOptions(), 1);
    EXPECT_EQ(g_accelerometerControl, c.control) << c.what;
    EXPECT_EQ(g_accelerometerSensitivity, c.sensitivity) << c.what;
    EXPECT_EQ(g_iphoneCustomZoom, c.zoom) << c.what;
    EXPECT_EQ(g_worldSelected, c.world) << c.what;
  }
}

// The non-default globals are saved first, so a loader that took any part of a damaged file would
// bring them back. Every case must instead leave the FreshProgress defaults.
TEST_F(ProgressFiles, FilesThatAreNotWholeProgressFilesChangeNothing) {
  g_accelerometerControl = CONTROL_ARROWS;
  g_worldSelected = 4;
  g_globalAchievements[2] = 77;
  g_levelAchievements[5][20] = 3;
  g_charactersUnlocked[6] = 1;
  Missions[MISSION_POSSIBLE_IMPOSSIBLE].counter = 150;
  SaveAllData();
  Bytes options = ReadFileBytes("data/options.cfg"), date = ReadFileBytes("data/date.cfg");
  Bytes global = ReadFileBytes("data/global.cfg"), levels = ReadFileBytes("data/allinfo.dat");
  Bytes missions = ReadFileBytes("data/missions.cfg");
  // The files are damaged in four ways: a wrong options marker, a zeroed date marker, one extra
  // byte in the global file, and truncation by 1 or 4 bytes (allinfo.dat is cut to 153596 of
  // 153600).
  Bytes noMarker = options, dateNoMarker = date;
  SetWord(noMarker, 6, 2095);
  SetWord(dateNoMarker, 58, 0);
  Bytes longer = global;
  longer.push_back(0);
  struct {
    const char* name;
    Bytes data;
    int (*load)();
  } cases[] = {
      {"options.cfg", noMarker, LoadOptions},
      {"options.cfg", Bytes(options.begin(), options.end() - 1), LoadOptions},
      {"date.cfg", dateNoMarker, LoadImportantData},
      {"date.cfg", Bytes(date.begin(), date.end() - 4), LoadImportantData},
      {"global.cfg", longer, LoadGlobalData},
      {"global.cfg", Bytes(), LoadGlobalData},
      {"allinfo.dat", Bytes(levels.begin(), levels.begin() + 153596), LoadAllLevelsInfo},
      {"missions.cfg", Bytes(missions.begin(), missions.end() - 1), LoadMissions},
  };
  for (auto& c : cases) {
    FreshProgress();
    WriteFileBytes(std::string("data/") + c.name, c.data);
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.load(), 1) << c.name;
    std::string err = testing::internal::GetCapturedStderr();
    // A refusal says exactly one line, and that line names the file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    EXPECT_NE(err.find(c.name), std::string::npos) << err;
    EXPECT_EQ(g_accelerometerControl, CONTROL_TILT) << c.name;
    EXPECT_EQ(g_worldSelected, 0) << c.name;
    EXPECT_EQ(g_globalAchievements[2], 0) << c.name;
    EXPECT_EQ(g_levelAchievements[5][20], 0) << c.name;
    // Character 0 is unlocked by default, so 1 here is the fresh state and not a loaded value.
    EXPECT_EQ(g_charactersUnlocked[0], 1) << c.name;
    EXPECT_EQ(g_charactersUnlocked[6], 0) << c.name;
    EXPECT_EQ(Missions[MISSION_POSSIBLE_IMPOSSIBLE].counter, 0) << c.name;
  }
  // Missing files are normal: nothing said, nothing changed.
  std::filesystem::remove_all("data");
  // With data/ gone the loaders return 0 and print nothing.
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadOptions(), 0);
  EXPECT_EQ(LoadAllLevelsInfo(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // One that cannot be opened is said once (here data/ is a file, so nothing under it opens).
  std::ofstream("data") << "x";
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGlobalData(), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("global.cfg"), std::string::npos) << err;
  std::filesystem::remove("data");
}

// A tilt zone's stretch of arrow steering is the level's, not the player's choice: saved in the
// middle of it, the options keep the scheme the player chose.
TEST_F(ProgressFiles, ATiltZonesSteeringIsNotSavedAsThePlayersScheme) {
  g_accelerometerControl = CONTROL_STICK;
  SteerByZone(CONTROL_ARROWS);
  SaveOptions();
  EXPECT_EQ(g_accelerometerControl, CONTROL_ARROWS);
  FreshProgress();
  EXPECT_EQ(LoadOptions(), 1);
  EXPECT_EQ(g_accelerometerControl, CONTROL_STICK);
  EXPECT_EQ(PlayerControlScheme(), CONTROL_STICK);
}

TEST_F(ProgressFiles, EverythingRoundTrips) {
  g_muteMusic = 1;
  g_accelerometerControl = CONTROL_STICK;
  g_accelerometerSensitivity = 3100.5f;
  g_iphoneCustomZoom = 0.65f;
  g_ghostMode = 0;
  g_ratemeShownOrCompleted[1] = 1;
  g_worldSelected = 12;
  g_charactersUnlocked[6] = 1;
  g_worldsUnlocked[13] = 1;
  g_superItemsUnlocked[2] = 9;
  g_purchasesCount[2] = 4;
  g_globalAchievements[2] = 1234;
  g_globalAchievements[118 + 31] = 1;
  g_globalAchievements[1218] = -8;
  SetLevelBestTime(399, 19, 42.75f);
  g_levelAchievements[399][46] = 1;
  Missions[MISSION_POSSIBLE_IMPOSSIBLE].counter = 150;
  Missions[MISSION_POSSIBLE_IMPOSSIBLE].accumulator = 2.5f;
  Missions[MISSION_POSSIBLE_IMPOSSIBLE].completed = 1;
  Missions[MISSION_POSSIBLE_IMPOSSIBLE].justCompleted =
      1; // completed, its unlock not yet played: still current
  Missions[MISSION_POSSIBLE_IMPOSSIBLE].bannerTimer = 0.75f;
  Missions[MISSION_POSSIBLE_IMPOSSIBLE].active = 1;
  Missions[MISSION_MARATHON].accumulator = -1234.5f;
  SaveAllData();
  FreshProgress();
  // Each loader returns 1 for a file present, so a sum of 5 means all five files were found.
  EXPECT_EQ(LoadOptions() + LoadImportantData() + LoadGlobalData() + LoadAllLevelsInfo() + LoadMissions(), 5);
  EXPECT_EQ(g_muteMusic, 1);
  EXPECT_EQ(g_accelerometerControl, CONTROL_STICK);
  EXPECT_EQ(g_accelerometerSensitivity, 3100.5f);
  EXPECT_EQ(g_iphoneCustomZoom, 0.65f);
  EXPECT_EQ(g_ghostMode, 0);
  EXPECT_EQ(g_ratemeShownOrCompleted[1], 1);
  EXPECT_EQ(g_worldSelected, 12);
  EXPECT_EQ(g_charactersUnlocked[6], 1);
  EXPECT_EQ(g_worldsUnlocked[13], 1);
  EXPECT_EQ(g_superItemsUnlocked[2], 9);
  EXPECT_EQ(g_purchasesCount[2], 4);
  EXPECT_EQ(g_globalAchievements[2], 1234);
  EXPECT_EQ(g_globalAchievements[149], 1);
  EXPECT_EQ(g_globalAchievements[1218], -8);
  EXPECT_EQ(GetLevelBestTime(399, 19), 42.75f);
  EXPECT_EQ(g_levelAchievements[399][46], 1);
  EXPECT_EQ(Missions[MISSION_POSSIBLE_IMPOSSIBLE].counter, 150);
  EXPECT_EQ(Missions[MISSION_POSSIBLE_IMPOSSIBLE].accumulator, 2.5f);
  EXPECT_EQ(Missions[MISSION_POSSIBLE_IMPOSSIBLE].completed, 1);
  EXPECT_EQ(Missions[MISSION_POSSIBLE_IMPOSSIBLE].bannerTimer, 0.75f);
  EXPECT_EQ(Missions[MISSION_POSSIBLE_IMPOSSIBLE].active, 1);
  EXPECT_EQ(Missions[MISSION_POSSIBLE_IMPOSSIBLE].justCompleted, 1);
  EXPECT_EQ(Missions[MISSION_MARATHON].accumulator, -1234.5f);
}

// Numbers gone wrong in play are never saved as what the readers refuse: the files still load and
// the rest of the progress in them is kept.
TEST_F(ProgressFiles, NumbersGoneWrongInPlayAreNotSavedAsWhatTheReadersRefuse) {
  // After 30.5 is set, the NaN, oversized and negative times must not reach the file: the reload
  // still gives 30.5.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  SetLevelBestTime(5, 0, 30.5f);
  SetLevelBestTime(5, 0, nan);
  SetLevelBestTime(5, 0, LEVEL_TIME_MAX * 2);
  SetLevelBestTime(5, 0, -1);
  g_levelAchievements[6][LEVEL_WORD_COMPLETIONS] = 3;
  Missions[MISSION_MARATHON].accumulator = nan;
  Missions[MISSION_PERFECT_TIMING].bannerTimer = -std::numeric_limits<float>::infinity();
  Missions[MISSION_UNDYING].counter = 7;
  SaveAllData();
  FreshProgress();
  EXPECT_EQ(LoadAllLevelsInfo(), 1);
  EXPECT_EQ(LoadMissions(), 1);
  EXPECT_EQ(GetLevelBestTime(5, 0), 30.5f);
  EXPECT_EQ(g_levelAchievements[6][LEVEL_WORD_COMPLETIONS], 3);
  EXPECT_EQ(Missions[MISSION_MARATHON].accumulator, 0);
  EXPECT_EQ(Missions[MISSION_PERFECT_TIMING].bannerTimer, 0);
  EXPECT_EQ(Missions[MISSION_UNDYING].counter, 7);
}

TEST_F(ProgressFiles, FailedSaveKeepsTheOldFileAndSaysSo) {
  g_worldSelected = 3;
  SaveOptions();
  Bytes old = ReadFileBytes("data/options.cfg");
  // A directory in the way of the global file makes its save fail.
  std::filesystem::create_directories("data/global.cfg/inside");
  g_worldSelected = 5;
  testing::internal::CaptureStderr();
  SaveGlobalData();
  SaveOptions();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("global.cfg"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::is_directory("data/global.cfg/inside"));
  EXPECT_NE(ReadFileBytes("data/options.cfg"), old);

  // A disk that fills up in the middle: each file that did not fit keeps its old content whole.
  std::filesystem::remove_all("data/global.cfg");
  g_globalAchievements[2] = 41;
  g_levelAchievements[9][20] = 6;
  SaveAllData();
  Bytes oldGlobal = ReadFileBytes("data/global.cfg"), oldLevels = ReadFileBytes("data/allinfo.dat");
  Bytes oldOptions = ReadFileBytes("data/options.cfg");
  g_globalAchievements[2] = 42;
  g_levelAchievements[9][20] = 7;
  g_worldSelected = 6;
  {
    // Options (432 bytes) and unlocks (636) still fit; missions, global and level records do not.
    ScopedFileSizeLimit full(1000);
    ASSERT_TRUE(full.ok());
    testing::internal::CaptureStderr();
    SaveAllData();
    err = testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  for (const char* name : {"missions.cfg", "global.cfg", "allinfo.dat"})
    EXPECT_NE(err.find(name), std::string::npos) << name << ": " << err;
  EXPECT_EQ(ReadFileBytes("data/global.cfg"), oldGlobal);
  EXPECT_EQ(ReadFileBytes("data/allinfo.dat"), oldLevels);
  EXPECT_NE(ReadFileBytes("data/options.cfg"), oldOptions);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator("data"))
    files += e.is_regular_file();
  // Five regular files: any partial or temporary file from the failed saves would raise this
  // count.
  EXPECT_EQ(files, 5); // no temporary file left behind
}

// Word 2 of global.cfg is the mushroom balance.
TEST_F(ProgressFiles, WalletLimits) {
  g_globalAchievements[2] = 3;
  // Spending 5 of 3 floors the balance at 0.
  SpendMushrooms(5);
  EXPECT_EQ(g_globalAchievements[2], 0);
  GainMushrooms(800);
  // A negative spend adds: 0 + 800 + 10 = 810.
  SpendMushrooms(-10);
  EXPECT_EQ(g_globalAchievements[2], 810);
  g_globalAchievements[2] = INT32_MAX - 1;
  // Gaining past INT32_MAX saturates at INT32_MAX.
  GainMushrooms(5);
  EXPECT_EQ(g_globalAchievements[2], INT32_MAX);
}

TEST(ProgressPaths, DocumentsPathIsBounded) {
  PackGame game;
  char out[300];
  // The name is placed under data/ in a 300-byte buffer.
  EXPECT_TRUE(GetFileFromDocuments("options.cfg", out));
  EXPECT_STREQ(out, "data/options.cfg");
  std::string longName(400, 'n');
  // A 400-character name cannot fit in that buffer: the call returns false and leaves out as the
  // empty string.
  EXPECT_FALSE(GetFileFromDocuments(longName.c_str(), out));
  EXPECT_STREQ(out, "");
}

} // namespace
