// What the game prints on the terminal: a window only problems, a headless run also what was played,
// and every screen change only with --verbose.
#include <gtest/gtest.h>

#include "program_run.h"
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool HaveXvfb() {
  return system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

TEST(Terminal, AWindowPrintsNothingInNormalPlay) {
  if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is missing (scripts/install-deps.sh installs xvfb)";
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  // Straight into level 1 and out again through the menus' modes: the lines a headless run prints.
  std::string command =
      "cd '" + dir.path() +
      "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" xvfb-run -a -s '-screen 0 1024x600x24' '" +
      SPROCKLET_PROGRAM + "' --root '" + dir.path() + "/root' --audio none --frames 200 --level 1" +
      " >out.txt 2>err.txt";
  int status = system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program_run::Slurp(dir.path() + "/err.txt");
  EXPECT_EQ(program_run::Slurp(dir.path() + "/out.txt"), "");
  EXPECT_EQ(program_run::Slurp(dir.path() + "/err.txt"), "");
}

TEST(Terminal, AHeadlessRunReportsWhatWasPlayedAndScreenChangesOnlyWhenVerbose) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "verbose" : "plain");
    std::string command = "cd '" + dir.path() + "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" '" +
                          SPROCKLET_PROGRAM + "' --headless --root '" + dir.path() +
                          "/root' --frames 60 --level 1" + (verbose ? " --verbose" : "") +
                          " >out.txt 2>err.txt";
    int status = system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program_run::Slurp(dir.path() + "/err.txt");
    std::string out = program_run::Slurp(dir.path() + "/out.txt");
    EXPECT_EQ(program_run::Occurrences(out, "sprocklet: level 1 started with "), 1) << out;
    EXPECT_EQ(program_run::Occurrences(out, "sprocklet: level 1 left after "), 1) << out;
    EXPECT_EQ(program_run::Occurrences(out, "sprocklet: mode "),
              verbose ? (int)program_run::ModeSwitches(out).size() : 0)
        << out;
    if (verbose) {
      EXPECT_GE(program_run::ModeSwitches(out).size(), 1u) << out;
    }
    EXPECT_EQ(program_run::Slurp(dir.path() + "/err.txt"), "");
  }
}

// The engine's and the game's problems share the program's one format: the damaged settings file
// (said by the engine) and a damaged progress file (said by the game) each in a line of its own.
TEST(Terminal, TheEnginesAndTheGamesProblemsAreLinesInTheProgramsFormat) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  std::filesystem::create_directories(dir.path() + "/root/data");
  std::ofstream(dir.path() + "/root/data/global.opt") << "not settings";
  std::ofstream(dir.path() + "/root/data/options.cfg") << "not options";
  program_run::Run run = program_run::RunHeadless(dir.path(), "", "--frames 30");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(program_run::Occurrences(run.err, "'data/global.opt' is damaged"), 1) << run.err;
  EXPECT_EQ(program_run::Occurrences(run.err, "data/options.cfg is not used"), 1) << run.err;
  std::istringstream lines(run.err);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_EQ(line.rfind("sprocklet: ", 0), 0u) << line;
  EXPECT_EQ(count, 2) << run.err;
}

} // namespace
