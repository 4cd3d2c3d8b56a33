// Headless runs that draw as fast as they can keep their memory flat: the menu left alone and a
// level in play, each for 30,000 frames on a 1024x600 display, stay within a fixed resident size. A
// loop that let the driver queue undrawn frames grew by hundreds of megabytes in these runs. Each
// run must also have been where it is measured all along: on the menu, or in the level with the
// hero alive, as the program's own account of its screens says.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <ostream>
#include <string>
#include <vector>

#include "game_modes.h"
#include "program_run.h"
#include "temp_dir.h"

extern char** environ;

namespace {

struct MemoryCase {
  const char* name;
  std::vector<std::string> args;
  // What the program's account of the run (--verbose) holds, and what it must not.
  std::vector<std::string> said, notSaid;
  friend void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }
};

class HeadlessMemory : public ::testing::TestWithParam<MemoryCase> {};

// The program's exit status and its peak resident size in MiB, from the kernel's own accounting.
bool RunMeasured(const std::vector<std::string>& args, const std::string& dir, int* status, long* peakMiB) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, (dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  int raw = 0;
  rusage usage = {};
  if (wait4(pid, &raw, 0, &usage) != pid) return false;
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  *peakMiB = usage.ru_maxrss / 1024;
  return true;
}

TEST_P(HeadlessMemory, StaysFlatOverThousandsOfFrames) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory is no measure of the program's";
#endif
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  std::vector<std::string> args = {SPROCKLET_PROGRAM,    "--headless", "--verbose",       "--display",
                                   "1024x600",           "--frames",   "30000",           "--root",
                                   dir.path() + "/root", "--data",     SPROCKLET_DATA_DIR};
  for (const std::string& a : GetParam().args)
    args.push_back(a);
  int status = -1;
  long peak = 0;
  ASSERT_TRUE(RunMeasured(args, dir.path(), &status, &peak));
  EXPECT_EQ(status, 0) << program_run::Slurp(dir.path() + "/err.txt");
  const std::string said =
      program_run::Slurp(dir.path() + "/out.txt") + program_run::Slurp(dir.path() + "/err.txt");
  for (const std::string& s : GetParam().said)
    EXPECT_NE(said.find(s), std::string::npos) << "the run never said \"" << s << "\":\n" << said;
  for (const std::string& s : GetParam().notSaid)
    EXPECT_EQ(said.find(s), std::string::npos) << "the run left what it measures:\n" << said;
  // About 240 MiB is the program in a level with its textures and the driver, 270 MiB on the menu
  // (its pictures and the demo level's); undrawn frames added over 300 MiB a thousand frames.
  EXPECT_LT(peak, 300) << "peak resident size in MiB";
}

INSTANTIATE_TEST_SUITE_P(Runs, HeadlessMemory,
                         ::testing::Values(MemoryCase{"MainMenu",
                                                      {},
                                                      {program_run::ModeChange(MODE_LOADER, MODE_MAIN_MENU)},
                                                      {program_run::ModeLeft(MODE_MAIN_MENU)}},
                                           MemoryCase{"Level",
                                                      {"--level", "1"},
                                                      {"level 1 started", "level 1 left after 30000 frames",
                                                       "alive"},
                                                      {program_run::ModeLeft(MODE_PLAY), "completed"}}),
                         [](const ::testing::TestParamInfo<MemoryCase>& info) { return info.param.name; });

} // namespace
