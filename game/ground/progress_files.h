// The progress files: options, unlocks, missions, global progress and per-level records, each the
// little-endian image of a global table in the save directory; and the mushroom wallet.
#pragma once

#include <cstddef>

#include "quellar_types.h"

enum {
  LEVEL_RECORDS = 400,
  LEVEL_RECORD_WORDS = 96,
  GLOBAL_ACHIEVEMENT_WORDS = 1219,
  OPTIONS_WORDS = 108,
  IMPORTANT_DATA_WORDS = 159,
  PROGRESS_MARKER = 2096,
  // Words of a level record.
  LEVEL_WORD_COMPLETIONS = 20,
  LEVEL_WORD_RANK = 21,
  LEVEL_WORD_MUSHROOM = 22, // + character index
  LEVEL_WORD_OPENED = 46,
  LEVEL_WORD_DEATHS = 47,
  // Words of the global record.
  GLOBAL_WORD_MUSHROOMS = 2,
  GLOBAL_WORD_SECRETS = 118, // + item
  GLOBAL_WORD_SCORE = 218,
  GLOBAL_WORD_PREVIOUS_SCORE = 219,
  SECRET_ITEMS = 100,
  WORLDS = 20,
  // Completions, deaths, mission counters and the power-up stock never come near it in play; a
  // file holding more is not the game's.
  PROGRESS_COUNT_MAX = 1000000,
};
// The level clock stops at 60 seconds: no best time is longer.
constexpr float LEVEL_TIME_MAX = 61.0f;
// The options the game can set: the options screen's sliders and the editor's rows.
constexpr float SENSITIVITY_MIN = 1000.0f, SENSITIVITY_MAX = 6000.0f;
constexpr float ZOOM_MIN = 0.5f, ZOOM_MAX = 1.0f;
// Mission 2 is run and mission 16 played to these totals; an open one never holds more.
constexpr float MISSION_DISTANCE_GOAL = 30000.0f;
constexpr float MISSION_PLAY_TIME_GOAL = 10800.0f;
// A completion's banner runs five seconds and its time then stops: it never passes a frame more.
constexpr float MISSION_BANNER_TIME_MAX = 5.1f;

// A count the game keeps (completions, deaths, stock, mission counters and totals) moved by n, held
// within 0..PROGRESS_COUNT_MAX, which its file's reader takes: it saturates instead of passing it.
s32 CountPlus(s32 count, long long n);
// A mission's total moved by n and held within -PROGRESS_COUNT_MAX..PROGRESS_COUNT_MAX (a distance
// run to the left counts down); a step that is no number leaves it as it was.
float TotalPlus(float total, float n);

// Words 0-19 of a record are the best times (float) of characters 0-19.
extern s32 g_levelAchievements[LEVEL_RECORDS][LEVEL_RECORD_WORDS];
extern s32 g_globalAchievements[GLOBAL_ACHIEVEMENT_WORDS];
float GetLevelBestTime(int level, int character);
void SetLevelBestTime(int level, int character, float seconds);

// Options ("options.cfg").
extern int g_muteSound;
extern int g_muteMusic;
// The control schemes g_accelerometerControl takes; "options.cfg" keeps these numbers.
enum ControlScheme {
  CONTROL_STICK = 0,   // a virtual stick, jump by touch
  CONTROL_TILT = 1,    // steering by tilting, jump by touch anywhere
  CONTROL_ARROWS = 10, // two arrow buttons, jump by touch
  CONTROL_KEYS = 11,   // the keys alone: no touch jumps
};
extern int g_accelerometerControl;
// A tilt zone steers by another scheme for a stretch of a level; this keeps the scheme the player
// chose while it does (-1 while none does). The options show and save the player's own scheme, and a
// level's start (and a death's restart) hands the steering back to it.
extern int g_schemeBeforeZone;
int PlayerControlScheme();
void SteerByZone(int scheme);
void EndZoneSteering();
extern float g_accelerometerSensitivity;
extern float g_iphoneCustomZoom;
extern u8 g_ghostMode;
extern u8 g_ratemeShownOrCompleted[3];
extern int g_worldSelected;
extern s32 OptionsSaved[OPTIONS_WORDS];

// Unlocks, power-up stock and purchase counts ("date.cfg").
extern int g_charactersUnlocked[15];
extern int g_worldsUnlocked[WORLDS];
extern int g_superItemsUnlocked[20];
extern int g_purchasesCount[3];
extern s32 ImportantDataSaved[IMPORTANT_DATA_WORDS];

// The save directory + name, in a buffer of 300 bytes; false (and an empty path) when it does not fit.
bool GetFileFromDocuments(const char* name, char* out);

// Each save replaces its file atomically; a failed save keeps the old file and says so on stderr
// (once, until a save of that file succeeds). Each load reads the whole file and applies it only when
// its length, marker and every value fit what the game itself writes there (the options' words it
// does not use are 0); otherwise the tables keep what they hold,
// the file is moved aside to "<name>.damaged" (never over an earlier copy), and one line on stderr
// says why and where it went. Loads answer 0 when there is no file.
//
// From HoldProgressSaves until its load has run, a file on disk is not saved over, so quitting before
// the loader has read the progress loses nothing; nor is one that could neither be read nor moved
// aside. The gameplay window holds them at its start and releases them when it ends.
void HoldProgressSaves();
void ReleaseProgressSaves();
void SaveAllData();
void SaveOptions();
int LoadOptions();
void SaveImportantData();
int LoadImportantData();
void SaveMissions();
int LoadMissions();
void SaveGlobalData();
int LoadGlobalData();
void SaveAllLevelsInfo();
int LoadAllLevelsInfo();
// Nothing in this game calls these two, and they do nothing.
void SaveGame(char*);
void LoadGame(char*);

// The byte images of the files, as written and as read.
enum {
  OPTIONS_FILE_SIZE = OPTIONS_WORDS * 4,
  IMPORTANT_DATA_FILE_SIZE = IMPORTANT_DATA_WORDS * 4,
  MISSIONS_FILE_SIZE = 100 * 15,
  GLOBAL_FILE_SIZE = GLOBAL_ACHIEVEMENT_WORDS * 4,
  LEVELS_FILE_SIZE = LEVEL_RECORDS * LEVEL_RECORD_WORDS * 4,
};
// Apply a file's bytes; false (nothing changed) when they are not a file of that kind, with the
// reason in why.
bool ApplyOptionsFile(const unsigned char* data, size_t size, const char** why);
bool ApplyImportantDataFile(const unsigned char* data, size_t size, const char** why);
bool ApplyMissionsFile(const unsigned char* data, size_t size, const char** why);
bool ApplyGlobalFile(const unsigned char* data, size_t size, const char** why);
bool ApplyLevelsFile(const unsigned char* data, size_t size, const char** why);

// The wallet.
void SpendMushrooms(int n);
void GainMushrooms(int n);

// The picked character and the powerup stock (over g_superItemsUnlocked).
class globalData {
public:
  // The stock needs no set-up: it does nothing, and nothing calls it.
  void Init();
  int GetShields();
  int GetTimeSlows();
  // n may be negative (the shop adds stock); the stock never falls below 0.
  void ConsumeShield(int n);
  void ConsumeTimeSlows(int n);
  int characterIndex = 0; // picked in level selection
};
extern globalData GlobalData;
