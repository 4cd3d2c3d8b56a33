// The engine settings file: exact layout, round trip, fallback to the backup, defaults; values the
// engine never writes refuse a file, which is kept aside.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "app_data.h"
#include "fifo_watch.h"
#include "file_modes.h"
#include "files.h"
#include "sound_system.h"
#include "temp_dir.h"
#include "test_application.h"

namespace {

std::vector<unsigned char> ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const char* path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

void PutInt(std::vector<unsigned char>& v, int x) {
  for (int i = 0; i < 4; i++)
    v.push_back((unsigned char)((unsigned)x >> (8 * i)));
}

// The serialised layout written out by hand: method, switches and volumes, orientation,
// 32 (value, control byte) pairs, then the length-prefixed end marker.
std::vector<unsigned char> ExpectedFile(int volume, int musicVolume, int value7, int control7) {
  std::vector<unsigned char> v;
  PutInt(v, 1);
  v.push_back(1);
  PutInt(v, volume);
  v.push_back(1);
  PutInt(v, musicVolume);
  v.push_back(0);
  PutInt(v, 0);
  for (int i = 0; i < 32; i++) {
    PutInt(v, i == 7 ? value7 : 0);
    v.push_back((unsigned char)(i == 7 ? control7 : 0));
  }
  PutInt(v, 12);
  for (const char* p = "BasicDataEnd"; *p; p++)
    v.push_back((unsigned char)*p);
  return v;
}

class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    std::filesystem::create_directory("data");
  }
  // A fresh application object loading what is on disk.
  std::unique_ptr<CTestApplication> Load() {
    auto app = std::make_unique<CTestApplication>();
    EXPECT_TRUE(app->LoadOrCreateDefaultAppData());
    return app;
  }
  ScopedTempDir dir;
};

} // namespace

TEST(AppDataTest, SignatureWordsAndDefaults) {
  EXPECT_EQ(Convert4CharToInt("APPS"), (u32)'A' | ((u32)'P' << 8) | ((u32)'P' << 16) | ((u32)'S' << 24));
  EXPECT_EQ(Convert4CharToInt(nullptr), 0u);
  CBasicApplicationData d;
  d.m_aControlData[3] = 9;
  d.m_nVolume = 3;
  d.SetDefaultApplicationData();
  EXPECT_EQ(d.m_nVolume, 50);
  EXPECT_EQ(d.m_nMusicVolume, 50);
  EXPECT_EQ(d.m_bSoundOn, 1);
  EXPECT_EQ(d.m_bMusicOn, 1);
  EXPECT_EQ(d.m_bMuted, 0);
  EXPECT_EQ(d.m_aControlData[3], 0);
}

TEST_F(SettingsTest, WritesTheExact195ByteLayoutAndReadsItBack) {
  auto app = Load();
  EXPECT_TRUE(app->m_bAppDataFresh);
  app->m_pAppData->m_nSerializeMethod = 0; // saving always stores method 1
  app->SetVolume(70);
  app->m_pAppData->m_aValues[7] = -2;
  app->m_pAppData->m_aControlData[7] = 200;
  ASSERT_TRUE(app->SaveAppData());
  EXPECT_EQ(ReadAll("data/global.opt"), ExpectedFile(70, 50, -2, 200));

  auto again = Load();
  EXPECT_FALSE(again->m_bAppDataFresh);
  EXPECT_EQ(again->GetVolume(), 70);
  EXPECT_EQ(again->m_pAppData->m_aValues[7], -2);
  EXPECT_EQ(again->m_pAppData->m_aControlData[7], 200);
  // A good main file refreshes the backup with the same bytes.
  EXPECT_EQ(ReadAll("data/global_backup.opt"), ReadAll("data/global.opt"));
}

TEST_F(SettingsTest, DamagedMainFileFallsBackToBackup) {
  WriteAll("data/global_backup.opt", ExpectedFile(11, 22, 0, 0));
  std::vector<unsigned char> good = ExpectedFile(80, 90, 0, 0);

  std::vector<unsigned char> cut(good.begin(), good.begin() + 179);
  std::vector<unsigned char> badMarker = good;
  badMarker.back() = 'x'; // "BasicDataEnx"
  for (const auto& damaged : {cut, badMarker}) {
    WriteAll("data/global.opt", damaged);
    auto app = Load();
    EXPECT_EQ(app->GetVolume(), 11);
    EXPECT_EQ(app->GetMusicVolume(), 22);
    EXPECT_FALSE(app->m_bAppDataFresh);
    // The backup is never overwritten from a damaged main file.
    EXPECT_EQ(ReadAll("data/global_backup.opt"), ExpectedFile(11, 22, 0, 0));
  }
}

TEST_F(SettingsTest, NeitherFileReadableGivesDefaults) {
  WriteAll("data/global.opt", {1, 2, 3});
  WriteAll("data/global_backup.opt", {});
  auto app = Load();
  EXPECT_TRUE(app->m_bAppDataFresh);
  EXPECT_EQ(app->GetVolume(), 50);
  EXPECT_TRUE(app->IsSoundOn());
  app->m_pAppData->m_bMuted = 1;
  EXPECT_FALSE(app->IsSoundOn());
  EXPECT_FALSE(app->IsMusicOn());
}

TEST_F(SettingsTest, AMissingFileIsNormalWhileOtherOpenFailuresAreReported) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  auto fresh = Load();
  std::string freshErr = ::testing::internal::GetCapturedStderr();
  std::string freshOut = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(fresh->m_bAppDataFresh);
  EXPECT_EQ(freshOut + freshErr, "") << "a first start reports its missing settings";

  WriteAll("data/global.opt", {1, 2, 3});
  ::testing::internal::CaptureStderr();
  auto damaged = Load();
  std::string damagedErr = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(damaged->m_bAppDataFresh);
  EXPECT_EQ(damagedErr, "sprocklet: settings: 'data/global.opt' is damaged and was not used; it is kept as "
                        "'data/global.opt.damaged'\n");

  std::filesystem::remove_all("data");
  WriteAll("data", {0}); // a file where the directory should be: opening fails with ENOTDIR
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  auto blocked = Load();
  std::string blockedErr = ::testing::internal::GetCapturedStderr();
  std::string blockedOut = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(blocked->m_bAppDataFresh);
  EXPECT_EQ(blockedOut, "");
  const std::string reason = strerror(ENOTDIR);
  EXPECT_NE(blockedErr.find("settings: cannot open 'data/global.opt' (" + reason + ")"), std::string::npos)
      << blockedErr;
  EXPECT_NE(blockedErr.find("settings: cannot open 'data/global_backup.opt' (" + reason + ")"),
            std::string::npos)
      << blockedErr;
}

// A value the engine never writes (a volume of INT_MAX was undefined behaviour in the silent sound
// system) refuses the file: the backup or the defaults are used, and the file is kept aside as it was.
struct BadSetting {
  const char* name;
  size_t offset;
  int value;
  bool isByte;
  const char* said;
};

void PrintTo(const BadSetting& b, std::ostream* os) { *os << b.name; }

class SettingsRanges : public SettingsTest, public ::testing::WithParamInterface<BadSetting> {};

TEST_P(SettingsRanges, AValueTheEngineNeverWritesRefusesTheFileWhichIsKeptAside) {
  const BadSetting& c = GetParam();
  std::vector<unsigned char> file = ExpectedFile(80, 90, 0, 0);
  if (c.isByte)
    file[c.offset] = (unsigned char)c.value;
  else
    memcpy(&file[c.offset], &c.value, 4);
  WriteAll("data/global.opt", file);
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "with a backup" : "alone");
    if (backup) {
      WriteAll("data/global_backup.opt", ExpectedFile(11, 22, 0, 0));
      WriteAll("data/global.opt", file);
    }
    ::testing::internal::CaptureStderr();
    auto app = Load();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(std::string("settings: 'data/global.opt' is damaged (") + c.said +
                       ") and was not used; it "
                       "is kept as 'data/global.opt.damaged"),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadAll(backup ? "data/global.opt.damaged2" : "data/global.opt.damaged"), file);
    EXPECT_FALSE(std::filesystem::exists("data/global.opt"));
    EXPECT_EQ(app->GetVolume(), backup ? 11 : 50);
    EXPECT_EQ(app->GetMusicVolume(), backup ? 22 : 50);
    EXPECT_EQ(app->m_pAppData->m_bSoundOn, 1);
    EXPECT_EQ(app->m_pAppData->m_nOrientation, 0);
    // The next save writes a fresh file, which loads.
    ASSERT_TRUE(app->SaveAppData());
    ::testing::internal::CaptureStderr();
    auto again = Load();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(again->m_bAppDataFresh);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsRanges,
    ::testing::Values(
        BadSetting{"volume INT_MAX", 5, INT_MAX, false, "the volume is 2147483647 where it is 0..100"},
        BadSetting{"volume -1", 5, -1, false, "the volume is -1 where it is 0..100"},
        BadSetting{"music volume 101", 10, 101, false, "the music volume is 101 where it is 0..100"},
        BadSetting{"orientation 7", 15, 7, false, "the orientation is 7 where it is -2, 0, 1 or 2"},
        BadSetting{"orientation -1", 15, -1, false, "the orientation is -1 where it is -2, 0, 1 or 2"},
        BadSetting{"sound switch 2", 4, 2, true, "the sound switch is 2 where it is 0 or 1"},
        BadSetting{"music switch 255", 9, 255, true, "the music switch is 255 where it is 0 or 1"},
        BadSetting{"mute switch 9", 14, 9, true, "the mute switch is 9 where it is 0 or 1"}),
    [](const ::testing::TestParamInfo<BadSetting>& i) {
      std::string n = i.param.name;
      for (char& ch : n)
        if (ch == ' ' || ch == '-') ch = '_';
      return n;
    });

// What the engine is given it keeps within what its settings file takes, so the file loads again;
// the silent sound system holds any volume to its range.
TEST_F(SettingsTest, VolumesAreHeldToWhatTheFileTakes) {
  auto app = Load();
  app->SetVolume(INT_MAX);
  app->SetMusicVolume(INT_MIN);
  EXPECT_EQ(app->GetVolume(), 100);
  EXPECT_EQ(app->GetMusicVolume(), 0);
  ASSERT_TRUE(app->SaveAppData());
  auto again = Load();
  EXPECT_FALSE(again->m_bAppDataFresh);
  EXPECT_EQ(again->GetVolume(), 100);
  CSilentSoundSystem silent;
  silent.SetVolume(INT_MAX);
  silent.SetMusicVolume(INT_MIN);
  EXPECT_EQ(silent.m_nVolume, 64);
  EXPECT_EQ(silent.m_nMusicVolume, 0);
}

// A failed save is said once for the file, however often the run saves it; once a save has
// succeeded, the next failure is news again.
TEST_F(SettingsTest, SaveReportsAFailedDiskWriteOnceUntilASaveSucceeds) {
  auto app = Load();
  std::filesystem::remove_all("data");
  WriteAll("data", {0}); // a file where the directory should be
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(app->SaveAppData());
  EXPECT_FALSE(app->SaveAppData());
  std::string said = ::testing::internal::GetCapturedStderr();
  // Nothing was there before: no previous file is kept.
  const std::string line =
      "sprocklet: settings: could not save 'data/global.opt' (" + std::string(strerror(ENOTDIR)) + ")\n";
  EXPECT_EQ(said, line);

  std::filesystem::remove("data");
  std::filesystem::create_directory("data");
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(app->SaveAppData());
  std::filesystem::remove_all("data");
  WriteAll("data", {0});
  EXPECT_FALSE(app->SaveAppData());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), line);
}

// A settings file that is there but cannot be read (its modes, or another user's) may hold the
// player's only volumes and scheme: one line says so where it is found, and nothing the run saves
// replaces it, the main file or the backup. Once it is gone, the next save writes a fresh file.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverSavedOver) {
  file_modes::ScopedModesHold modes;
  if (!modes.ok()) GTEST_SKIP() << file_modes::kCannotHold;
  const std::vector<unsigned char> players = ExpectedFile(7, 8, 0, 0), backup = ExpectedFile(11, 22, 0, 0);
  const struct {
    const char* unreadable;
    const char* readable; // beside it, or none
    int volume;           // the run plays with
  } cases[] = {{"data/global.opt", nullptr, 50},
               {"data/global.opt", "data/global_backup.opt", 11},
               {"data/global_backup.opt", "data/global.opt", 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unreadable + std::string(c.readable ? " beside a good file" : " alone"));
    std::filesystem::remove_all("data");
    std::filesystem::create_directory("data");
    WriteAll(c.unreadable, players);
    ASSERT_EQ(chmod(c.unreadable, 0), 0);
    if (c.readable) WriteAll(c.readable, backup);
    ::testing::internal::CaptureStderr();
    auto app = Load();
    EXPECT_EQ(app->GetVolume(), c.volume);
    app->SetVolume(99);
    const bool mainReadable = strcmp(c.unreadable, "data/global.opt") != 0;
    EXPECT_EQ(app->SaveAppData(), mainReadable);
    app->SaveAppData();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "sprocklet: settings: cannot open '" + std::string(c.unreadable) + "' (" +
                        strerror(EACCES) + "); it is not used, and not saved over while it is there\n");
    ASSERT_EQ(chmod(c.unreadable, 0644), 0);
    EXPECT_EQ(ReadAll(c.unreadable), players);
    if (c.readable && !mainReadable) {
      EXPECT_EQ(ReadAll(c.readable), backup);
    }
    // Gone, it is saved afresh.
    std::filesystem::remove(c.unreadable);
    EXPECT_TRUE(app->SaveAppData());
    EXPECT_EQ(Load()->GetVolume(), 99);
  }
}

// A settings file is a few hundred bytes: one larger than any (here a good file with a megabyte
// after it) is refused unread, in one line, and kept aside as a damaged one is.
TEST_F(SettingsTest, AFileLargerThanAnySettingsFileIsRefusedUnread) {
  std::vector<unsigned char> large = ExpectedFile(80, 90, 0, 0);
  large.resize(1 << 20);
  WriteAll("data/global.opt", large);
  ::testing::internal::CaptureStderr();
  auto app = Load();
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "sprocklet: settings: 'data/global.opt' is damaged (it is 1048576 bytes, more than a settings file "
      "may be (4096 bytes)) and was not used; it is kept as 'data/global.opt.damaged'\n");
  EXPECT_EQ(app->GetVolume(), 50);
  EXPECT_EQ(ReadAll("data/global.opt.damaged"), large);
}

// A pipe where the settings are is taken as no settings at all, in one line, without waiting for a
// writer; it is not saved over either, and the line says so, not that a previous file is kept.
TEST_F(SettingsTest, APipeInPlaceOfTheSettingsIsTakenAsMissingAndLeftAsItIs) {
  FifoWatch pipe("data/global.opt");
  ASSERT_TRUE(pipe.made());
  ::testing::internal::CaptureStderr();
  auto app = Load();
  std::string loaded = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(pipe.Stop()) << "the settings' read waited on the pipe";
  EXPECT_TRUE(app->m_bAppDataFresh);
  EXPECT_EQ(app->GetVolume(), 50);
  EXPECT_EQ(loaded,
            "sprocklet: data/global.opt is a named pipe, not a regular file; it is not read and counts as "
            "missing\n");

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(app->SaveAppData());
  std::string saved = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(saved, "sprocklet: settings: could not save 'data/global.opt' (it is not a regular file)\n");
  struct stat st;
  ASSERT_EQ(lstat("data/global.opt", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(AppDataRawTest, RawBlockRoundTripAndShortFileRestoresSignatures) {
  ScopedTempDir dir;
  std::filesystem::create_directory("data");
  CTestApplication app; // owns the factories and the save directory
  CBasicApplicationData raw;
  raw.SetDefaultApplicationData();
  raw.m_nOrientation = 2;
  raw.m_aValues[31] = 12345;
  ASSERT_TRUE(raw.WriteAppData(&app));
  std::vector<unsigned char> bytes = ReadAll("data/global.opt");
  ASSERT_EQ(bytes.size(), 192u);
  EXPECT_EQ(memcmp(bytes.data(), "APPS", 4), 0);
  EXPECT_EQ(memcmp(bytes.data() + 188, "APPE", 4), 0);
  EXPECT_EQ(bytes[5], 0); // padding is zero

  CBasicApplicationData back;
  ASSERT_TRUE(back.ReadAppData(&app));
  EXPECT_EQ(back.m_nOrientation, 2);
  EXPECT_EQ(back.m_aValues[31], 12345);

  // A raw block holding a value the engine never writes is refused as well.
  std::vector<unsigned char> loud = bytes;
  loud[8] = 0xFF; // volume 255
  WriteAll("data/global.opt", loud);
  ::testing::internal::CaptureStderr();
  CBasicApplicationData tooLoud;
  EXPECT_FALSE(tooLoud.ReadAppData(&app));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("the volume is 255"), std::string::npos);

  bytes.resize(191);
  WriteAll("data/global.opt", bytes);
  CBasicApplicationData shortRead;
  EXPECT_FALSE(shortRead.ReadAppData(&app));
}

// A whole block whose signature words are wrong has been read into the record before it is refused:
// the refusal puts the engine's own words back, so what is written next is a file it reads again.
// So does the block reader alone and the settings file's reader around it.
TEST(AppDataRawTest, ARefusedBlockLeavesTheSignaturesTheEngineWrites) {
  ScopedTempDir dir;
  std::filesystem::create_directory("data");
  CTestApplication app;
  CBasicApplicationData good;
  good.SetDefaultApplicationData();
  ASSERT_TRUE(good.WriteAppData(&app));
  const std::vector<unsigned char> bytes = ReadAll("data/global.opt");
  ASSERT_EQ(bytes.size(), 192u);
  for (int at : {0, 188}) { // the start word, then the end word
    std::vector<unsigned char> bad = bytes;
    memcpy(bad.data() + at, "XXXX", 4);

    CBasicApplicationData block;
    IMemFile* file = app.CreateMemoryFileObject();
    ASSERT_NE(file, nullptr);
    void* copy = malloc(bad.size());
    memcpy(copy, bad.data(), bad.size());
    file->Attach(copy, (int)bad.size());
    EXPECT_FALSE(block.ReadAppData((IFile*)file)) << at;
    delete file;
    EXPECT_EQ(block.m_nStartSignature, Convert4CharToInt("APPS")) << "the block reader, word at " << at;
    EXPECT_EQ(block.m_nEndSignature, Convert4CharToInt("APPE")) << "the block reader, word at " << at;

    WriteAll("data/global.opt", bad);
    CBasicApplicationData read;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(read.ReadAppData(&app)) << at;
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read.m_nStartSignature, Convert4CharToInt("APPS")) << "the file reader, word at " << at;
    EXPECT_EQ(read.m_nEndSignature, Convert4CharToInt("APPE")) << "the file reader, word at " << at;
    ASSERT_TRUE(read.WriteAppData(&app));
    CBasicApplicationData again;
    EXPECT_TRUE(again.ReadAppData(&app)) << "what follows a refusal loads again";
  }
}
