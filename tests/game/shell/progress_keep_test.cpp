// Nothing a player owns is lost to the progress files: a refused file is kept aside under a name
// that says so (never over an earlier copy) before a fresh one is saved; values the game never gives
// a word refuse the file with the word named; files not yet read, or that cannot be read, are not
// saved over; a failed save gives its reason once.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "fresh_progress.h"
#include "game_test_support.h"
#include "mission_table.h"
#include "progress_files.h"

namespace {

void SetWord(Bytes& b, size_t i, s32 v) { memcpy(&b[4 * i], &v, 4); }

size_t Lines(const std::string& s) { return (size_t)std::count(s.begin(), s.end(), '\n'); }

class ProgressKeep : public ::testing::Test {
protected:
  void SetUp() override {
    FreshProgress();
    std::filesystem::create_directories("data");
  }
  void TearDown() override { FreshProgress(); }
  PackGame game; // its save directory is "data/" in a fresh working directory
};

TEST_F(ProgressKeep, ARefusedFileIsKeptAsideAndTheNextSaveStartsAFreshOne) {
  Bytes first(1000, 0x11), second(7, 0x22);
  WriteFileBytes("data/allinfo.dat", first);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadAllLevelsInfo(), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(err), 1u) << err;
  EXPECT_NE(err.find("data/allinfo.dat is not used"), std::string::npos) << err;
  EXPECT_NE(err.find("kept as data/allinfo.dat.damaged "), std::string::npos) << err;
  EXPECT_EQ(ReadFileBytes("data/allinfo.dat.damaged"), first);
  EXPECT_FALSE(std::filesystem::exists("data/allinfo.dat"));

  g_levelAchievements[3][LEVEL_WORD_COMPLETIONS] = 2;
  SaveAllLevelsInfo();
  EXPECT_EQ(ReadFileBytes("data/allinfo.dat").size(), (size_t)LEVELS_FILE_SIZE);

  // A later refusal of the same file goes beside the earlier copy, which stays as it was.
  WriteFileBytes("data/allinfo.dat", second);
  testing::internal::CaptureStderr();
  LoadAllLevelsInfo();
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("kept as data/allinfo.dat.damaged2 "), std::string::npos) << err;
  EXPECT_EQ(ReadFileBytes("data/allinfo.dat.damaged"), first);
  EXPECT_EQ(ReadFileBytes("data/allinfo.dat.damaged2"), second);
}

TEST_F(ProgressKeep, AFileThatCanBeNeitherReadNorMovedAsideIsNotSavedOver) {
  // Every kept name taken: the file stays, and saves leave it alone.
  Bytes damaged(10, 0x33);
  WriteFileBytes("data/global.cfg", damaged);
  for (int n = 1; n <= 99; ++n)
    WriteFileBytes("data/global.cfg.damaged" + (n == 1 ? std::string() : std::to_string(n)), Bytes(1, 0));
  testing::internal::CaptureStderr();
  LoadGlobalData();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(err), 1u) << err;
  EXPECT_NE(err.find("not saved over"), std::string::npos) << err;
  SaveAllData();
  EXPECT_EQ(ReadFileBytes("data/global.cfg"), damaged);
  EXPECT_EQ(ReadFileBytes("data/global.cfg.damaged"), Bytes(1, 0));
  // The other files are saved as usual.
  EXPECT_EQ(ReadFileBytes("data/allinfo.dat").size(), (size_t)LEVELS_FILE_SIZE);
}

// A file that opens but does not read through (an I/O error: here the process's own memory from
// address 0, which reads as one) may be whole: it is named and left where it is, neither moved aside
// nor saved over.
TEST_F(ProgressKeep, AFileThatDoesNotReadThroughIsLeftWhereItIs) {
  std::filesystem::create_symlink("/proc/self/mem", "data/missions.cfg");
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadMissions(), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(err), 1u) << err;
  EXPECT_NE(err.find("cannot read data/missions.cfg"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists("data/missions.cfg.damaged"));
  testing::internal::CaptureStderr();
  SaveMissions();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_symlink("data/missions.cfg"));
}

TEST_F(ProgressKeep, FilesNotReadYetAreNotSavedOverUntilTheirLoadRuns) {
  g_levelAchievements[7][LEVEL_WORD_COMPLETIONS] = 4;
  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = 30;
  SaveAllData();
  Bytes levels = ReadFileBytes("data/allinfo.dat"), global = ReadFileBytes("data/global.cfg");
  memset(g_levelAchievements, 0, sizeof g_levelAchievements);
  memset(g_globalAchievements, 0, sizeof g_globalAchievements);

  HoldProgressSaves();
  SaveAllData();
  EXPECT_EQ(ReadFileBytes("data/allinfo.dat"), levels);
  EXPECT_EQ(ReadFileBytes("data/global.cfg"), global);
  // A file that is not there yet has nothing to lose.
  std::filesystem::remove("data/date.cfg");
  SaveAllData();
  EXPECT_EQ(ReadFileBytes("data/date.cfg").size(), (size_t)IMPORTANT_DATA_FILE_SIZE);

  EXPECT_EQ(LoadAllLevelsInfo(), 1);
  EXPECT_EQ(g_levelAchievements[7][LEVEL_WORD_COMPLETIONS], 4);
  g_levelAchievements[7][LEVEL_WORD_COMPLETIONS] = 5;
  SaveAllData();
  EXPECT_NE(ReadFileBytes("data/allinfo.dat"), levels);
  EXPECT_EQ(ReadFileBytes("data/global.cfg"), global); // still not read
}

// A word of one file set to a value the game never gives it.
struct BadWord {
  const char* name;
  int (*load)();
  size_t size;
  size_t offset; // in bytes
  bool isFloat;
  s32 value;
  float floatValue;
  const char* named; // what the line says of the word
};

void PrintTo(const BadWord& c, std::ostream* os) { *os << c.name << " " << c.named; }

class ProgressRanges : public ProgressKeep, public ::testing::WithParamInterface<BadWord> {};

TEST_P(ProgressRanges, AValueTheGameNeverGivesRefusesTheFileNamingTheWord) {
  const BadWord& c = GetParam();
  SaveAllData();
  Bytes file = ReadFileBytes(std::string("data/") + c.name);
  ASSERT_EQ(file.size(), c.size);
  if (c.isFloat)
    memcpy(&file[c.offset], &c.floatValue, 4);
  else if (c.size == (size_t)MISSIONS_FILE_SIZE && c.offset % 15 != 0)
    file[c.offset] = (unsigned char)c.value;
  else
    memcpy(&file[c.offset], &c.value, 4);
  // Something in every table that a refusal must leave alone.
  g_levelAchievements[5][LEVEL_WORD_COMPLETIONS] = 3;
  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = 9;
  Missions[MISSION_UNDYING].counter = 6;
  g_charactersUnlocked[3] = 0;
  g_iphoneCustomZoom = 0.65f;
  WriteFileBytes(std::string("data/") + c.name, file);
  testing::internal::CaptureStderr();
  EXPECT_EQ(c.load(), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(err), 1u) << err;
  EXPECT_NE(err.find(std::string("data/") + c.name + " is not used"), std::string::npos) << err;
  EXPECT_NE(err.find(c.named), std::string::npos) << err;
  EXPECT_EQ(g_levelAchievements[5][LEVEL_WORD_COMPLETIONS], 3);
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_MUSHROOMS], 9);
  EXPECT_EQ(Missions[MISSION_UNDYING].counter, 6);
  EXPECT_EQ(g_charactersUnlocked[3], 0);
  EXPECT_EQ(g_iphoneCustomZoom, 0.65f);
  EXPECT_TRUE(std::filesystem::exists(std::string("data/") + c.name + ".damaged"));
}

const size_t kLevelWord = 4 * (50 * LEVEL_RECORD_WORDS); // level 50's record
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Words, ProgressRanges,
    ::testing::Values(
        BadWord{"allinfo.dat", LoadAllLevelsInfo, LEVELS_FILE_SIZE, kLevelWord + 4 * 21, false, 9, 0,
                "word 4821, level 50's rank, is 9"},
        BadWord{"allinfo.dat", LoadAllLevelsInfo, LEVELS_FILE_SIZE, kLevelWord + 4 * 20, false, -1, 0,
                "level 50's completions, is -1"},
        BadWord{"allinfo.dat", LoadAllLevelsInfo, LEVELS_FILE_SIZE, kLevelWord + 4 * 47, false, 2000000, 0,
                "level 50's deaths, is 2000000"},
        BadWord{"allinfo.dat", LoadAllLevelsInfo, LEVELS_FILE_SIZE, kLevelWord + 4 * 25, false, 7, 0,
                "level 50's mushroom flag, is 7"},
        BadWord{"allinfo.dat", LoadAllLevelsInfo, LEVELS_FILE_SIZE, kLevelWord + 4 * 46, false, -5, 0,
                "level 50's opened flag, is -5"},
        BadWord{"allinfo.dat", LoadAllLevelsInfo, LEVELS_FILE_SIZE, kLevelWord + 4 * 2, true, 0, -3.5f,
                "level 50's best time of character 2, is -3.5"},
        BadWord{"allinfo.dat", LoadAllLevelsInfo, LEVELS_FILE_SIZE, kLevelWord + 4 * 0, true, 0, 1.0e30f,
                "level 50's best time of character 0"},
        BadWord{"allinfo.dat", LoadAllLevelsInfo, LEVELS_FILE_SIZE, kLevelWord + 4 * 7, true, 0, kNaN,
                "level 50's best time of character 7, is nan"},
        BadWord{"global.cfg", LoadGlobalData, GLOBAL_FILE_SIZE, 4 * 2, false, -40, 0,
                "the mushroom balance, is -40"},
        BadWord{"global.cfg", LoadGlobalData, GLOBAL_FILE_SIZE, 4 * 150, false, 3, 0,
                "word 150, secret item 32, is 3"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 12, false, -8, 0,
                "the counter of mission 12, is -8"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 12 + 8, false, 2, 0,
                "byte 188 of mission 12 is 2"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 99 + 14, false, 255, 0,
                "of slot 99 where the game has no mission, is 255"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 3 + 10, true, 0, -1.0f,
                "the banner time of mission 3"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 9 + 10, true, 0, kInf,
                "byte 145, the banner time of mission 9, is inf"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 7 + 4, true, 0, -kInf,
                "byte 109, the accumulator of mission 7, is -inf"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 2 + 4, true, 0, kNaN,
                "the accumulator of mission 2, is nan"},
        // Values the game never writes in the missions: a total past a goal or
        // beyond the counts (1e30 completed the mission unplayed), a mission marked
        // just completed that is not (its reward was paid at every level end), a
        // banner over a mission still open, a slot where the game has no mission.
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 16 + 4, true, 0, 1.0e30f,
                "byte 244, the total of mission 16, is 1e+30 where it is 0..10800"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 2 + 4, true, 0, 30001.0f,
                "the total of mission 2, is 30001 where it is -1e+06..30000"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 4 + 4, true, 0, 2.0e6f,
                "the total of mission 4, is 2e+06"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 5 + 9, false, 1, 0,
                "byte 84 marks mission 5 just completed where it is not completed"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 6 + 10, true, 0, 1.5f,
                "the banner time of mission 6, is 1.5 where it is 0 until the mission is completed"},
        BadWord{"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE, 15 * 40 + 2, false, 9, 0,
                "byte 602, of slot 40 where the game has no mission, is 9"},
        // And in the options: a zoom of 50 blew the level up.
        BadWord{"options.cfg", LoadOptions, OPTIONS_FILE_SIZE, 4 * 4, true, 0, 50.0f,
                "word 4, the zoom, is 50 where it is 0.45..1"},
        BadWord{"options.cfg", LoadOptions, OPTIONS_FILE_SIZE, 4 * 3, true, 0, 6000.5f,
                "word 3, the sensitivity, is 6000.5 where it is 1000..6000"},
        BadWord{"options.cfg", LoadOptions, OPTIONS_FILE_SIZE, 4 * 10, false, 20, 0,
                "word 10, the world, is 20 where it is 0..19"},
        BadWord{"options.cfg", LoadOptions, OPTIONS_FILE_SIZE, 4 * 4, true, 0, kNaN,
                "word 4, the zoom, is nan"},
        BadWord{"options.cfg", LoadOptions, OPTIONS_FILE_SIZE, 4 * 3, true, 0, 1.0e9f,
                "word 3, the sensitivity, is 1e+09 where it is 1000..6000"},
        BadWord{"options.cfg", LoadOptions, OPTIONS_FILE_SIZE, 0, false, 2, 0,
                "word 0, the sound's mute switch, is 2 where it is 0 or 1"},
        BadWord{"options.cfg", LoadOptions, OPTIONS_FILE_SIZE, 4 * 5, false, 256, 0,
                "word 5, the ghost switch, is 256"},
        BadWord{"options.cfg", LoadOptions, OPTIONS_FILE_SIZE, 4 * 2, false, 3, 0,
                "word 2, the control scheme, is 3"},
        BadWord{"options.cfg", LoadOptions, OPTIONS_FILE_SIZE, 4 * 50, false, 0x1234, 0,
                "word 50 is 4660 where the game writes 0"},
        BadWord{"date.cfg", LoadImportantData, IMPORTANT_DATA_FILE_SIZE, 4 * 20, false, 2, 0,
                "word 20 is 2 where an unlock flag"},
        BadWord{"date.cfg", LoadImportantData, IMPORTANT_DATA_FILE_SIZE, 4 * 35, false, -1, 0,
                "word 35 is -1 where a count"}));

// Random bytes of the right size (and marker) are never taken as progress.
TEST_F(ProgressKeep, RandomBytesOfTheRightSizeAreRefused) {
  struct {
    const char* name;
    int (*load)();
    size_t size;
  } files[] = {{"allinfo.dat", LoadAllLevelsInfo, LEVELS_FILE_SIZE},
               {"global.cfg", LoadGlobalData, GLOBAL_FILE_SIZE},
               {"missions.cfg", LoadMissions, MISSIONS_FILE_SIZE},
               {"date.cfg", LoadImportantData, IMPORTANT_DATA_FILE_SIZE}};
  srand(34);
  for (auto& f : files)
    for (int attempt = 0; attempt < 20; ++attempt) {
      Bytes random(f.size);
      for (unsigned char& b : random)
        b = (unsigned char)(rand() & 0xFF);
      if (f.size == (size_t)IMPORTANT_DATA_FILE_SIZE) SetWord(random, 58, PROGRESS_MARKER);
      WriteFileBytes(std::string("data/") + f.name, random);
      testing::internal::CaptureStderr();
      f.load();
      std::string err = testing::internal::GetCapturedStderr();
      EXPECT_NE(err.find("is not used"), std::string::npos) << f.name << " attempt " << attempt;
    }
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_MUSHROOMS], 0);
  for (const mission& m : Missions)
    EXPECT_EQ(m.completed, 0);
}

// What the game writes loads again, the boundaries of each range included.
TEST_F(ProgressKeep, TheEdgesOfEveryRangeLoad) {
  SetLevelBestTime(1, 0, 59.999f);
  g_levelAchievements[1][LEVEL_WORD_RANK] = 4;
  g_levelAchievements[1][LEVEL_WORD_COMPLETIONS] = PROGRESS_COUNT_MAX;
  g_globalAchievements[GLOBAL_WORD_MUSHROOMS] = INT32_MAX;
  g_globalAchievements[GLOBAL_WORD_SCORE] = -900; // counted again from the records, never refused
  g_globalAchievements[600] = -77;                // not used: kept as read
  Missions[MISSION_MARATHON].accumulator = -5000; // running left counts against a distance
  SaveAllData();
  memset(g_levelAchievements, 0, sizeof g_levelAchievements);
  memset(g_globalAchievements, 0, sizeof g_globalAchievements);
  Missions[MISSION_MARATHON] = mission();
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadAllLevelsInfo() + LoadGlobalData() + LoadMissions() + LoadImportantData(), 4);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(GetLevelBestTime(1, 0), 59.999f);
  EXPECT_EQ(g_levelAchievements[1][LEVEL_WORD_COMPLETIONS], PROGRESS_COUNT_MAX);
  EXPECT_EQ(g_globalAchievements[GLOBAL_WORD_MUSHROOMS], INT32_MAX);
  EXPECT_EQ(g_globalAchievements[600], -77);
  EXPECT_EQ(Missions[MISSION_MARATHON].accumulator, -5000);
}

// A changed byte of an options file is taken only where it gives a value the game writes there too
// (a switch turned, a slider a hair further); every other one is refused in a line, the file kept
// aside, the options left at their defaults.
TEST_F(ProgressKeep, AChangedByteOfTheOptionsIsTakenOnlyAsAValueTheGameWrites) {
  g_accelerometerControl = CONTROL_ARROWS;
  g_accelerometerSensitivity = 3100.5f;
  g_iphoneCustomZoom = 0.65f;
  g_worldSelected = 12;
  g_ghostMode = 0;
  SaveOptions();
  const Bytes saved = ReadFileBytes("data/options.cfg");
  int taken = 0, tried = 0;
  for (size_t at = 0; at < saved.size(); ++at)
    for (unsigned char flip : {0x01, 0x10, 0x80, 0xFF}) {
      Bytes file = saved;
      file[at] ^= flip;
      WriteFileBytes("data/options.cfg", file);
      g_accelerometerControl = CONTROL_TILT;
      g_accelerometerSensitivity = 2000.0f;
      g_iphoneCustomZoom = 0.8f;
      g_worldSelected = 0;
      testing::internal::CaptureStderr();
      LoadOptions();
      std::string err = testing::internal::GetCapturedStderr();
      SCOPED_TRACE("byte " + std::to_string(at) + " ^ " + std::to_string(flip));
      ++tried;
      if (err.empty()) {
        ++taken;
        EXPECT_TRUE(g_accelerometerControl == CONTROL_STICK || g_accelerometerControl == CONTROL_TILT ||
                    g_accelerometerControl == CONTROL_ARROWS || g_accelerometerControl == CONTROL_KEYS);
        EXPECT_TRUE(g_accelerometerSensitivity >= SENSITIVITY_MIN &&
                    g_accelerometerSensitivity <= SENSITIVITY_MAX);
        EXPECT_TRUE(g_iphoneCustomZoom >= 0.45f && g_iphoneCustomZoom <= ZOOM_MAX);
        EXPECT_TRUE(g_worldSelected >= 0 && g_worldSelected < WORLDS);
        for (int w = 11; w < OPTIONS_WORDS; ++w)
          EXPECT_EQ(OptionsSaved[w], 0);
        continue;
      }
      ASSERT_EQ(Lines(err), 1u) << err;
      EXPECT_EQ(g_accelerometerControl, CONTROL_TILT);
      EXPECT_EQ(g_iphoneCustomZoom, 0.8f);
      EXPECT_EQ(g_worldSelected, 0);
      for (const auto& entry : std::filesystem::directory_iterator("data"))
        if (entry.path().filename().string().rfind("options.cfg.damaged", 0) == 0)
          std::filesystem::remove(entry.path());
    }
  EXPECT_LT(taken * 20, tried) << taken << " of " << tried << " changed bytes taken";
}

// The missions and options saved load again, whatever numbers their globals went through.
TEST_F(ProgressKeep, WhatTheGameSavesLoadsAgainWhateverItsNumbersWentThrough) {
  Missions[MISSION_ADDICTED].accumulator = 1.0e30f; // open: held to its goal
  Missions[MISSION_MARATHON].accumulator = -1.0e30f;
  Missions[MISSION_I_CAN_DO_THIS].justCompleted = 1; // not completed: not kept
  Missions[MISSION_PROGAMER].bannerTimer = 3;        // open: no banner
  for (int i = 7; i < 12; ++i)
    Missions[i].active = 1;           // five current: three kept
  Missions[MISSIONS - 1].counter = 4; // no mission there
  g_accelerometerSensitivity = 9000;
  g_iphoneCustomZoom = 0.2f;
  g_worldSelected = 33;
  g_muteSound = 5;
  SaveAllData();
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadMissions() + LoadOptions(), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Missions[MISSION_ADDICTED].accumulator, MISSION_PLAY_TIME_GOAL);
  EXPECT_EQ(Missions[MISSION_MARATHON].accumulator, -(float)PROGRESS_COUNT_MAX);
  EXPECT_EQ(Missions[MISSION_I_CAN_DO_THIS].justCompleted, 0);
  EXPECT_EQ(g_accelerometerSensitivity, SENSITIVITY_MAX);
  EXPECT_EQ(g_iphoneCustomZoom, ZOOM_MIN);
  EXPECT_EQ(g_worldSelected, WORLDS - 1);
  EXPECT_EQ(g_muteSound, 1);
  g_accelerometerSensitivity = 2000.0f;
  g_iphoneCustomZoom = 0.8f;
  g_worldSelected = 0;
  g_muteSound = 0;
}

// A root that cannot be written says why, once per file, however often the game saves.
TEST_F(ProgressKeep, AFailedSaveGivesItsReasonOnce) {
  std::filesystem::create_directories("data/missions.cfg/inside");
  testing::internal::CaptureStderr();
  SaveAllData();
  SaveAllData();
  SaveMissions();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(err), 1u) << err;
  EXPECT_EQ(err, "sprocklet: could not save data/missions.cfg (it is not a regular file)\n");
  // Once it saves again, a new failure is said again.
  std::filesystem::remove_all("data/missions.cfg");
  SaveMissions();
  std::filesystem::remove("data/missions.cfg");
  std::filesystem::create_directories("data/missions.cfg/inside");
  testing::internal::CaptureStderr();
  SaveMissions();
  EXPECT_EQ(Lines(testing::internal::GetCapturedStderr()), 1u);
  std::filesystem::remove_all("data/missions.cfg");
}

} // namespace
