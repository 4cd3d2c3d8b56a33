// The sprocklet program end to end: the game object on a fresh runtime root with its pack from the
// build's data directory or the one given, through the loader, saving its progress at the end; a
// missing pack and the options' help text.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "full_pipe.h"
#include "game_test_support.h"
#include "program_run.h"
#include "spawn_program.h"
#include "startup_pack.h"

namespace {

using program_run::Slurp;

struct RunResult {
  int status = -1;
  std::string out, err;
};

// Mesa keeps allocations in globals it unloads at exit; the game's own leaks are checked in-process.
// The program runs in dir, with the environment settings env.
RunResult Sprocklet(const std::string& dir, const std::string& args, const std::string& env = "") {
  std::string command = "cd '" + dir + "' && " + env + " ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" '" +
                        SPROCKLET_PROGRAM + "' " + args + " >'" + dir + "/out.txt' 2>'" + dir + "/err.txt'";
  RunResult r;
  int status = system(command.c_str());
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = Slurp(dir + "/out.txt");
  r.err = Slurp(dir + "/err.txt");
  return r;
}

float FloatWord(const std::string& bytes, size_t word) {
  float f = 0;
  if (bytes.size() >= 4 * (word + 1)) memcpy(&f, bytes.data() + 4 * word, 4);
  return f;
}

// The command as a player types it: the pack from the data directory fixed at build time, the
// runtime root the per-user default, here a fresh one.
TEST(SprockletProgram, RunsOnAFreshDefaultRootWithThePackOfTheBuild) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  RunResult r = Sprocklet(dir.path(), "--headless --frames 120 --shot 100:x.png",
                          "XDG_DATA_HOME='" + dir.path() + "/xdg'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GT(std::filesystem::file_size(dir.path() + "/x.png"), 0u);
  // The window's end saved every progress file into the root's data/, at its size.
  std::string data = dir.path() + "/xdg/sprocklet/data/";
  struct {
    const char* name;
    uintmax_t size;
  } files[] = {{"options.cfg", 432},
               {"date.cfg", 636},
               {"missions.cfg", 1500},
               {"global.cfg", 4876},
               {"allinfo.dat", 153600}};
  for (auto& f : files) {
    std::error_code ec;
    EXPECT_EQ(std::filesystem::file_size(data + f.name, ec), f.size) << f.name << " " << ec.message();
  }
  EXPECT_EQ(r.err, "");
}

TEST(SprockletProgram, RunsTheGameThroughTheLoaderWithThePackGiven) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  std::filesystem::create_directories(dir.path() + "/pack");
  ASSERT_TRUE(CopySamplePack(dir.path() + "/pack/_game_bb.pak"));
  std::string root = dir.path() + "/root";
  // Past the loader's splash of about 315 frames.
  RunResult r = Sprocklet(dir.path(), "--headless --display 480x320 --frames 330 --shot 320:" + dir.path() +
                                          "/x.png --root '" + root + "' --data '" + dir.path() + "/pack'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GT(std::filesystem::file_size(dir.path() + "/x.png"), 0u);
  EXPECT_EQ(std::filesystem::file_size(root + "/data/allinfo.dat"), 153600u);
  // The loader's start-up stage ran: on a screen of scale 1 it sets the zoom to 1.0 (saved 0.8).
  std::string options = Slurp(root + "/data/options.cfg");
  ASSERT_EQ(options.size(), 432u);
  EXPECT_EQ(FloatWord(options, 4), 1.0f);
  EXPECT_FALSE(std::filesystem::exists(root + "/app"));
}

TEST(SprockletProgram, MissingPackStopsTheStartUpWithOneLine) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  RunResult r = Sprocklet(dir.path(), "--headless --frames 5 --root '" + dir.path() + "/root' --data '" +
                                          dir.path() + "/empty'");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(dir.path() + "/empty/_game_bb.pak"), std::string::npos) << r.err;
}

// Level 1 played to its door from a fresh root with its stdout into a pipe that this test reads line
// by line; stderr goes to err.txt. until(line) is asked of every line read: once it answers true the
// test closes its end, as `| head -1` or a pager quit early does, and the run goes on writing into a
// closed pipe. The exit status, or -1.
int PlayLevel1IntoAPipe(const std::string& dir, const std::function<bool(const std::string&)>& until) {
  std::string journal = "40 tilt -0.2 0 0\n";
  for (int f = 40; f < 1500; f += 20)
    journal +=
        std::to_string(f) + " touch down 0 240 200\n" + std::to_string(f + 15) + " touch up 0 240 200\n";
  std::ofstream(dir + "/j.txt") << journal;
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  posix_spawn_file_actions_addopen(&actions, 2, (dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<std::string> args = {SPROCKLET_PROGRAM, "--headless",
                                   "--display",       "480x320",
                                   "--level",         "1",
                                   "--character",     "0",
                                   "--frames",        "1500",
                                   "--journal",       dir + "/j.txt",
                                   "--record",        dir + "/rec.txt",
                                   "--root",          dir + "/root",
                                   "--data",          SPROCKLET_DATA_DIR};
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (until(line)) break;
    line.clear();
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int32_t Completions(const std::string& root, int level) {
  std::string levels = Slurp(root + "/data/allinfo.dat");
  int32_t v = 0;
  if (levels.size() == 153600u) memcpy(&v, levels.data() + (96 * level + 20) * 4, 4);
  return v;
}

// A pipe closed after the first line (`sprocklet ... | head -1`) does not end the run: the lines it
// cannot take are dropped, the finished level is saved and the journal recorded as ever.
TEST(SprockletProgram, APipeClosedAfterTheFirstLineCostsNoSave) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  std::string first;
  int status = PlayLevel1IntoAPipe(dir.path(), [&](const std::string& line) {
    first = line;
    return true;
  });
  EXPECT_EQ(status, 0) << Slurp(dir.path() + "/err.txt");
  EXPECT_NE(first.find("level 1 started"), std::string::npos) << first;
  EXPECT_EQ(Completions(dir.path() + "/root", 1), 1) << "the finished level is booked";
  EXPECT_NE(Slurp(dir.path() + "/rec.txt").find(" nav exit\n"), std::string::npos)
      << "the journal is recorded";
}

// What a line reports is saved before the line is said: whoever reads "level 1 completed" finds the
// level booked in the progress file at that moment.
TEST(SprockletProgram, TheLevelIsSavedBeforeItsCompletionIsSaid) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  int32_t booked = -1;
  int status = PlayLevel1IntoAPipe(dir.path(), [&](const std::string& line) {
    if (line.find("level 1 completed") == std::string::npos) return false;
    booked = Completions(dir.path() + "/root", 1);
    return true;
  });
  EXPECT_EQ(status, 0) << Slurp(dir.path() + "/err.txt");
  EXPECT_EQ(booked, 1) << "read at the moment the line came";
}

// A run whose main thread is held in play by a step that saves nothing (here the report that level 1
// started, written into a full pipe nobody reads) ends within the second of a signal all the same,
// by the watcher: every file saved before is as it was, whole, and the recording holds the end.
TEST(SprockletProgram, AHeldMainThreadEndsWithinTheSecondOfASignalWithItsSavedFilesWhole) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string root = dir.path() + "/root";
  RunResult first = Sprocklet(dir.path(), "--headless --frames 30 --root '" + root + "'");
  ASSERT_EQ(first.status, 0) << first.err;
  std::vector<std::pair<std::string, std::string>> saved;
  for (const auto& entry : std::filesystem::directory_iterator(root + "/data"))
    saved.emplace_back(entry.path().string(), Slurp(entry.path().string()));
  ASSERT_FALSE(saved.empty());

  FullPipe out;
  ASSERT_TRUE(out.ok());
  pid_t pid = SpawnProgram(
      {SPROCKLET_PROGRAM, "--headless", "--level", "1", "--root", root, "--record", dir.path() + "/rec.txt"},
      {{{out.WriteEnd(), 1}}, {{dir.path() + "/err.txt", 2}}, {}});
  ASSERT_GT(pid, 0);
  bool held = WaitUntilWaitingToWrite(pid, 1);
  kill(pid, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (int waited = 0; (ended = waitpid(pid, &status, WNOHANG)) == 0 && waited < 30000; waited += 10)
    usleep(10000);
  if (ended == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(held) << "the run never waited on the full pipe";
  EXPECT_NE(ended, 0) << "the run was held past the signal";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << Slurp(dir.path() + "/err.txt");
  for (const auto& file : saved)
    EXPECT_EQ(Slurp(file.first), file.second) << file.first;
  EXPECT_NE(Slurp(dir.path() + "/rec.txt").find(" nav exit\n"), std::string::npos);
}

TEST(SprockletProgram, HelpListsTheGameOptions) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  RunResult r = Sprocklet(dir.path(), "--help");
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--level N", "--character C", "--developer", "--data DIR"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

} // namespace
