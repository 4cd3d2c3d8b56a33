// The game's file layer: whole reads that stop at their limit and say why a file could not be read,
// the disk before the packs, and saves that keep the old file and say why when they fail.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include "fifo_watch.h"
#include "file_modes.h"
#include "file_size_limit.h"
#include "game_files.h"
#include "game_globals.h"
#include "game_modes.h"
#include "game_rect.h"
#include "game_test_support.h"
#include "level_file.h"
#include "object_table.h"
#include "plain_types.h"
#include "progress_files.h"
#include "recordings.h"
#include "test_levels.h"

namespace {

class GameFiles : public ::testing::Test {
protected:
  void SetUp() override { std::filesystem::create_directories("data"); }
  // Level n of the pack a floor, played by character 0 in a developer build; the ghost's file name.
  std::string PlayPackLevel(int n) {
    std::vector<gameRectData> floor;
    test_levels::Floor(floor, 5000, 400);
    game.Add("levels\\level" + std::to_string(n) + ".txt", test_levels::FileBytes(floor, 5100));
    EXPECT_TRUE(game.OpenPack());
    g_finalRelease = 0;
    g_currentMode = MODE_PLAY;
    g_levelSelected = n;
    g_characterID = 0;
    char ghost[64];
    RecordingFileName(n, 0, ghost, sizeof ghost);
    return ghost;
  }
  PackGame game; // a fresh working directory
};

TEST_F(GameFiles, AReadSaysWhetherTheFileIsMissingDoesNotOpenOrCannotBeRead) {
  WriteFileBytes("data/plain", TextBytes("plain"));
  std::filesystem::create_directories("data/dir");
  struct {
    const char* path;
    GameFileRead read;
    int err; // errno after a failure
  } cases[] = {
      {"data/none", GAME_FILE_MISSING, ENOENT},
      {"data/plain/inside", GAME_FILE_UNOPENED, ENOTDIR},
      {"data/dir", GAME_FILE_MISSING, ENOENT}, // only a regular file is read
      {"data\\plain", GAME_FILE_READ, 0},
  };
  testing::internal::CaptureStderr();
  for (auto& c : cases) {
    std::vector<unsigned char> data(3, 'x');
    errno = 0;
    EXPECT_EQ(ReadGameFile(c.path, 100, &data), c.read) << c.path;
    if (c.read == GAME_FILE_READ) {
      EXPECT_EQ(data, TextBytes("plain")) << c.path;
    } else {
      EXPECT_EQ(errno, c.err) << c.path;
      EXPECT_TRUE(data.empty()) << c.path;
    }
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "sprocklet: data/dir is a directory, not a regular file; it is not read and counts as missing\n");
}

// A named pipe where the game reads a progress file, a ghost or a developer's level never holds the
// game: each is taken as missing (the pack's level is played instead), in one line each.
TEST_F(GameFiles, APipeInPlaceOfAProgressFileAGhostOrALevelIsTakenAsMissing) {
  const std::string ghost = PlayPackLevel(1);
  FifoWatch options("data/options.cfg"), run("data/" + ghost), level("data/level1.txt");
  ASSERT_TRUE(options.made() && run.made() && level.made());

  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadOptions(), 0) << "no options file";
  EXPECT_EQ(LoadRecording(1, false), 0) << "no ghost";
  EXPECT_EQ(EditorLoad("level1.txt"), 1) << "the pack's level";
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(options.Stop()) << "the options' read waited on the pipe";
  EXPECT_FALSE(run.Stop()) << "the ghost's read waited on the pipe";
  EXPECT_FALSE(level.Stop()) << "the level's read waited on the pipe";
  EXPECT_EQ(GameRects[1].type, TYPE_FLOOR_TILE);
  for (std::string name : {std::string("options.cfg"), ghost, std::string("level1.txt")})
    EXPECT_NE(said.find("data/" + name + " is a named pipe, not a regular file"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;
  ResetObjectTable();
  g_currentMode = MODE_NONE;
}

// A ghost or a developer's level that is there but cannot be read (its modes, another user's) is said
// in one line each, not passed over in silence: the pack's level is played, the ghost is not, and the
// next best run does not replace it.
TEST_F(GameFiles, AGhostOrALevelThatCannotBeReadIsSaidAndTheGhostIsNotSavedOver) {
  file_modes::ScopedModesHold modes;
  if (!modes.ok()) GTEST_SKIP() << file_modes::kCannotHold;
  const std::string run = "data/" + PlayPackLevel(2);
  WriteFileBytes(run, TextBytes("the player's run"));
  WriteFileBytes("data/level2.txt", TextBytes("the developer's level"));
  ASSERT_EQ(chmod(run.c_str(), 0), 0);
  ASSERT_EQ(chmod("data/level2.txt", 0), 0);

  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadRecording(1, false), 0) << "no ghost";
  EXPECT_EQ(EditorLoad("level2.txt"), 1) << "the pack's level";
  SaveRecording();
  std::string said = testing::internal::GetCapturedStderr();
  const std::string denied = std::string(" cannot be read (") + strerror(EACCES) + "); ";
  EXPECT_EQ(said,
            "sprocklet: " + run + denied +
                "the ghost is not played, and not saved over while it is there\nsprocklet: data/level2.txt" +
                denied + "it is not used\n");
  EXPECT_EQ(GameRects[1].type, TYPE_FLOOR_TILE);
  ASSERT_EQ(chmod(run.c_str(), 0644), 0);
  EXPECT_EQ(ReadFileBytes(run), TextBytes("the player's run"));
  ResetObjectTable();
  g_currentMode = MODE_NONE;
}

TEST_F(GameFiles, AReadStopsAtItsLimit) {
  // Longer than one read of the layer, so the limit falls inside a later one.
  Bytes big(200000);
  for (size_t i = 0; i < big.size(); ++i)
    big[i] = (unsigned char)(i * 31 + 7);
  WriteFileBytes("data/big", big);
  for (size_t limit : {(size_t)0, (size_t)1, (size_t)65536, (size_t)150001, big.size(), big.size() + 1}) {
    std::vector<unsigned char> data;
    ASSERT_EQ(ReadGameFile("data/big", limit, &data), GAME_FILE_READ) << limit;
    size_t expect = std::min(limit, big.size());
    EXPECT_EQ(data.size(), expect) << limit;
    EXPECT_TRUE(std::equal(data.begin(), data.end(), big.begin())) << limit;
  }
}

TEST_F(GameFiles, TheDiskComesBeforeThePackAndAPackEntryKeepsTheLimit) {
  game.Add("levels\\level3.txt", TextBytes("from the pack"));
  ASSERT_TRUE(game.OpenPack());
  std::vector<unsigned char> data;
  ASSERT_TRUE(ReadGameOrPackFile("levels\\level3.txt", 100, &data));
  EXPECT_EQ(data, TextBytes("from the pack"));
  ASSERT_TRUE(ReadGameOrPackFile("levels\\level3.txt", 4, &data));
  EXPECT_EQ(data, TextBytes("from"));
  EXPECT_FALSE(ReadGameOrPackFile("levels\\level4.txt", 100, &data));
  // The disk-only read never looks into the packs.
  EXPECT_EQ(ReadGameFile("levels\\level3.txt", 100, &data), GAME_FILE_MISSING);

  std::filesystem::create_directories("levels");
  WriteFileBytes("levels/level3.txt", TextBytes("disk"));
  ASSERT_TRUE(ReadGameOrPackFile("levels\\level3.txt", 100, &data));
  EXPECT_EQ(data, TextBytes("disk"));
}

TEST_F(GameFiles, AFailedSaveKeepsTheOldFileAndSaysWhyInOneLine) {
  WriteFileBytes("data/ghost.r", TextBytes("old run"));
  Bytes big(4000, 'n');
  std::string err;
  bool saved = true, written = true;
  int writeErr = 0;
  {
    ScopedFileSizeLimit full(1000); // the disk fills up during the save
    ASSERT_TRUE(full.ok());
    testing::internal::CaptureStderr();
    saved = SaveGameFile("data\\ghost.r", big.data(), big.size());
    err = testing::internal::GetCapturedStderr();
    // The quiet form leaves the saying to its caller.
    testing::internal::CaptureStderr();
    written = WriteGameFile("data/ghost.r", big.data(), big.size());
    writeErr = errno;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  EXPECT_FALSE(saved);
  EXPECT_FALSE(written);
  EXPECT_EQ(writeErr, EFBIG);
  EXPECT_EQ(err, std::string("sprocklet: could not save data\\ghost.r (") + strerror(EFBIG) +
                     "); the previous file is kept\n");
  EXPECT_EQ(ReadFileBytes("data/ghost.r"), TextBytes("old run"));
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator("data"))
    files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file left beside it";

  EXPECT_TRUE(SaveGameFile("data/ghost.r", big.data(), big.size()));
  EXPECT_EQ(ReadFileBytes("data/ghost.r"), big);

  // With no file there before, none is said to be kept.
  {
    ScopedFileSizeLimit full(1000);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveGameFile("data/new.r", big.data(), big.size()));
    err = testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(err, std::string("sprocklet: could not save data/new.r (") + strerror(EFBIG) + ")\n");
}

} // namespace
