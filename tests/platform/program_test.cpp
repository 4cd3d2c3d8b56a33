// The host's entry end to end, around the touch demo: headless runs over a journal write
// screenshots that show the demo's response to the touches, identically for the same journal and
// seed, and record what they were fed; the desktop backend does the same under Xvfb at 60 frames a
// second; bad journals, options, displays and packs stop with their reason; signals end a run.
#include <gtest/gtest.h>

#include "file_modes.h"
#include "full_pipe.h"
#include "spawn_program.h"
#include "temp_dir.h"

#include <png.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Result {
  int status = -1;
  std::string err;
};

// Starts a program with the given arguments (and environment, by default this one's); its stderr
// goes to dir/stderr.txt. -1 when it cannot be started.
pid_t Start(const std::vector<std::string>& args, const std::string& dir, char** env = environ) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, (dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a started program (killing it after timeoutMs) and collects its stderr.
Result Finish(pid_t pid, const std::string& dir, int timeoutMs = 120000) {
  Result r;
  if (pid > 0) {
    int status = 0;
    pid_t done = 0;
    for (int waited = 0; (done = waitpid(pid, &status, WNOHANG)) == 0 && waited < timeoutMs; waited += 10)
      usleep(10000);
    if (done == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      r.status = -2; // hung
    } else {
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  std::ifstream in(dir + "/stderr.txt");
  std::stringstream text;
  text << in.rdbuf();
  r.err = text.str();
  return r;
}

// Runs a program with the given arguments; stderr is captured through a file.
Result Spawn(const std::vector<std::string>& args, const std::string& dir, char** env = environ) {
  return Finish(Start(args, dir, env), dir);
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[((size_t)y * (size_t)width + (size_t)x) * 3]; }
};

bool ReadPng(const std::string& path, Picture* p) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  p->width = (int)image.width;
  p->height = (int)image.height;
  p->rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, p->rgb.data(), 0, nullptr) != 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ExpectColour(const Picture& p, int x, int y, int r, int g, int b, const char* what) {
  const unsigned char* px = p.At(x, y);
  // 5-6-5 headless and 8-8-8 desktop buffers round differently.
  EXPECT_NEAR(px[0], r, 10) << what;
  EXPECT_NEAR(px[1], g, 10) << what;
  EXPECT_NEAR(px[2], b, 10) << what;
}

// On a 1024x600 display the demo's logical screen is 480x281. Frame 15: finger 0 held at
// display (512, 300), logical (240, 140): red 240/479, green 140/280, blue full. Frame 30: it has
// been lifted at (1023, 0), logical (479, 0): red full, green 0, blue 0; finger 1 rests at (100, 500).
const char* kJournal = "# two fingers\n"
                       "5 touch down 0 1023 599\n"
                       "10 touch move 0 512 300\n"
                       "20 touch down 1 100 500\n"
                       "25 touch move 0 1023 0\n"
                       "26 touch up 0 1023 0\n";

void CheckDemoFrames(const Picture& held, const Picture& lifted) {
  ASSERT_EQ(held.width, 1024);
  ASSERT_EQ(held.height, 600);
  ExpectColour(held, 900, 80, 128, 128, 255, "background while held");
  ExpectColour(held, 512, 300, 255, 255, 255, "marker under the finger");
  ExpectColour(held, 100, 500, 128, 128, 255, "no second finger yet");
  ExpectColour(lifted, 300, 300, 255, 0, 0, "background after the lift");
  ExpectColour(lifted, 1020, 3, 255, 255, 255, "marker where the finger left");
  ExpectColour(lifted, 100, 500, 0, 255, 255, "second finger's marker");
  ExpectColour(lifted, 512, 300 - 40, 255, 0, 0, "old position cleared");
}

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    journal = dir.path() + "/j.txt";
    std::ofstream(journal) << kJournal;
  }
  std::vector<std::string> HeadlessArgs(std::vector<std::string> extra) {
    std::vector<std::string> args = {SPROCKLET_PROGRAM, "--headless", "--root", dir.path() + "/root"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  Result Headless(std::vector<std::string> extra) { return Spawn(HeadlessArgs(extra), dir.path()); }
  ScopedTempDir dir;
  std::string journal;
};

TEST_F(ProgramTest, HeadlessScreenshotsShowTheResponseToTheJournalsTouches) {
  Result r =
      Headless({"--frames", "60", "--journal", journal, "--shot", "15:held.png", "--shot", "30:a.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  Picture held, lifted;
  ASSERT_TRUE(ReadPng(dir.path() + "/held.png", &held));
  ASSERT_TRUE(ReadPng(dir.path() + "/a.png", &lifted));
  CheckDemoFrames(held, lifted);
}

TEST_F(ProgramTest, SameJournalAndSeedGiveIdenticalScreenshots) {
  for (const char* name : {"one.png", "two.png"}) {
    Result r = Headless(
        {"--frames", "40", "--seed", "5", "--journal", journal, "--shot", std::string("30:") + name});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string one = ReadFile(dir.path() + "/one.png"), two = ReadFile(dir.path() + "/two.png");
  ASSERT_FALSE(one.empty());
  EXPECT_TRUE(one == two);
}

TEST_F(ProgramTest, MalformedJournalStopsWithItsLineNumber) {
  std::ofstream(journal) << "1 touch down 0 5 5\n# fine\n3 touch sideways 0 5 5\n";
  Result r = Headless({"--frames", "10", "--journal", journal, "--shot", "5:x.png"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("j.txt:3:"), std::string::npos) << r.err;
  EXPECT_NE(access((dir.path() + "/x.png").c_str(), F_OK), 0);

  r = Headless({"--frames", "10", "--journal", dir.path() + "/missing.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, BadOptionsAreRefusedWithOneLineAndStatusTwo) {
  for (std::vector<std::string> bad :
       {std::vector<std::string>{"--display", "0x600"}, {"--frames", "-3"}, {"--warp"}}) {
    Result r = Headless(bad);
    EXPECT_EQ(r.status, 2) << bad[0];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// What a new user gets wrong is refused with one line that names the value or file and why.
TEST_F(ProgramTest, BadDisplaysJournalsAndPacksAreRefusedWithTheirReason) {
  std::filesystem::create_directories(dir.path() + "/a directory");
  std::ofstream(dir.path() + "/nul.txt", std::ios::binary) << std::string("1 touch down 0 5 5\0 junk\n", 24);
  std::ofstream(dir.path() + "/bell.txt", std::ios::binary) << "1 nav exit # \a\n";
  std::ofstream(dir.path() + "/latin1.txt", std::ios::binary) << "1 nav exit # caf\xE9\n";
  // Past the most a journal may hold (nothing in it: a sparse file) it is not read.
  std::ofstream(dir.path() + "/huge.txt") << "1 nav exit\n";
  ASSERT_EQ(truncate((dir.path() + "/huge.txt").c_str(), (64 << 20) + 1), 0);
  struct Case {
    std::vector<std::string> args;
    const char* pack; // what stands at the demo's pack path: "dir", or the file's bytes
    int status;
    std::vector<std::string> said;
  };
  const std::string journal = dir.path() + "/";
  const Case cases[] = {
      {{"--display", "1x16384"}, nullptr, 1, {"start-up failed", "display 1x16384", "logical screen"}},
      {{"--journal", journal + "a directory"}, nullptr, 2, {"a directory", "is a directory"}},
      {{"--journal", journal + "nul.txt"}, nullptr, 2, {"nul.txt:1:", "NUL byte"}},
      {{"--journal", journal + "bell.txt"}, nullptr, 2, {"bell.txt:1:", "control byte 0x07"}},
      {{"--journal", journal + "latin1.txt"}, nullptr, 2, {"latin1.txt:1:", "not UTF-8"}},
      {{"--journal", journal + "huge.txt"},
       nullptr,
       2,
       {"huge.txt: it is 67108865 bytes, more than a journal may be (67108864 bytes)"}},
      {{}, "dir", 1, {"_game_bb.pak", "it is a directory"}},
      {{}, "tiny", 1, {"_game_bb.pak", "too short to be a ZIP pack (4 bytes)"}},
      {{}, "not a zip pack, only some text that is long enough", 1, {"_game_bb.pak", "not a ZIP pack"}},
      {{},
       "big directory",
       1,
       {"_game_bb.pak", "its ZIP directory is 67108865 bytes, more than a pack's may be (67108864 bytes)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? std::string("pack ") + c.pack : c.args[0] + " " + c.args[1]);
    std::string packDir = dir.path() + "/root/app/native/assets";
    std::filesystem::remove_all(packDir);
    if (c.pack) {
      std::filesystem::create_directories(packDir);
      if (std::string(c.pack) == "dir") {
        std::filesystem::create_directories(packDir + "/_game_bb.pak");
      } else if (std::string(c.pack) == "big directory") {
        // A sparse pack whose end record claims a directory larger than any pack's may be.
        const uint32_t dirSize = (64u << 20) + 1, size = (65u << 20) + 22;
        std::string end("PK\5\6\0\0\0\0\1\0\1\0", 12);
        for (uint32_t v : {dirSize, size - 22 - dirSize})
          for (int i = 0; i < 4; ++i)
            end += (char)(v >> (8 * i));
        end += std::string(2, '\0');
        std::ofstream pack(packDir + "/_game_bb.pak", std::ios::binary);
        pack.seekp(size - 22);
        pack << end;
      } else
        std::ofstream(packDir + "/_game_bb.pak") << c.pack;
    }
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--frames", "3"});
    Result r = Headless(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    for (const std::string& part : c.said)
      EXPECT_NE(r.err.find(part), std::string::npos) << part << " not in: " << r.err;
  }
}

// This program's environment without the variables named.
class EnvironmentWithout {
public:
  // With added settings ("NAME=value") in the place of those dropped.
  explicit EnvironmentWithout(std::vector<std::string> names, std::vector<std::string> added = {}) {
    for (char** e = environ; *e; ++e) {
      bool dropped = false;
      for (const std::string& name : names)
        dropped = dropped || strncmp(*e, (name + "=").c_str(), name.size() + 1) == 0;
      if (!dropped) m_kept.push_back(*e);
    }
    m_kept.insert(m_kept.end(), added.begin(), added.end());
    for (std::string& e : m_kept)
      m_pointers.push_back(e.data());
    m_pointers.push_back(nullptr);
  }
  char** get() { return m_pointers.data(); }

private:
  std::vector<std::string> m_kept;
  std::vector<char*> m_pointers;
};

TEST_F(ProgramTest, WithoutHomeTheMissingRootNamesTheVariables) {
  EnvironmentWithout env({"HOME", "XDG_DATA_HOME"});
  Result r = Spawn({SPROCKLET_PROGRAM, "--headless", "--frames", "2"}, dir.path(), env.get());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--root"), std::string::npos) << r.err;
}

// An empty XDG_DATA_HOME would put the root at /sprocklet, a relative one under whatever directory
// the game was started from: as the XDG rules say, such a value is ignored and HOME's is used.
TEST_F(ProgramTest, AnEmptyOrRelativeXdgDataHomeIsIgnored) {
  const std::string relative = "sprocklet-relative-xdg-test";
  for (const std::string& xdg : {std::string(), relative}) {
    SCOPED_TRACE("XDG_DATA_HOME='" + xdg + "'");
    const std::string home = dir.path() + "/home" + std::to_string(xdg.size());
    EnvironmentWithout env({"HOME", "XDG_DATA_HOME"}, {"HOME=" + home, "XDG_DATA_HOME=" + xdg});
    Result r = Spawn({SPROCKLET_PROGRAM, "--headless", "--frames", "2"}, dir.path(), env.get());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share/sprocklet/data")) << r.err;
  }
  EXPECT_FALSE(Exists(relative)) << "a root under the working directory";
  std::filesystem::remove_all(relative);
}

// The root's lock is on the directory itself: a file of the lock's old name that links elsewhere (a
// symbolic link, a dangling one, a hard link) is never written through or created.
TEST_F(ProgramTest, NoFileIsWrittenThroughALinkInTheRoot) {
  const std::string d = dir.path();
  std::ofstream(d + "/victim") << "the player's own";
  struct Case {
    const char* what;
    std::function<int(const std::string& lock)> make;
  };
  const Case cases[] = {
      {"symbolic link",
       [&](const std::string& lock) { return symlink((d + "/victim").c_str(), lock.c_str()); }},
      {"dangling link",
       [&](const std::string& lock) { return symlink((d + "/made").c_str(), lock.c_str()); }},
      {"hard link", [&](const std::string& lock) { return link((d + "/victim").c_str(), lock.c_str()); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string root = d + "/root" + std::to_string(n++);
    std::filesystem::create_directories(root + "/data");
    ASSERT_EQ(c.make(root + "/sprocklet.lock"), 0);
    Result r = Spawn({SPROCKLET_PROGRAM, "--headless", "--root", root, "--frames", "2"}, d);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(d + "/victim"), "the player's own");
    EXPECT_FALSE(Exists(d + "/made"));
  }
}

// A root the game may read but not write still plays, and says once that nothing of the run is kept.
// The modes hold for the program whoever runs the test (root's override capabilities are dropped),
// and it runs from a copy in the test's directory, which it reaches wherever the clone lies.
TEST_F(ProgramTest, AReadOnlyRootPlaysAndSaysItsProgressIsNotSaved) {
  if (!file_modes::ModesCanHoldForAProgram()) GTEST_SKIP() << file_modes::kCannotHold;
  const std::string root = dir.path() + "/root", program = dir.path() + "/sprocklet";
  std::filesystem::copy_file(SPROCKLET_PROGRAM, program);
  std::filesystem::create_directories(root + "/data");
  ASSERT_EQ(chmod((root + "/data").c_str(), 0555), 0);
  ASSERT_EQ(chmod(root.c_str(), 0555), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int err = open((dir.path() + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (err < 0 || dup2(err, 2) < 0) _exit(120);
    if (!file_modes::ModesHoldForTheProgram()) _exit(121);
    execl(program.c_str(), program.c_str(), "--headless", "--root", root.c_str(), "--frames", "2",
          (char*)nullptr);
    _exit(122);
  }
  Result r = Finish(pid, dir.path(), 60000);
  chmod(root.c_str(), 0755);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("sprocklet: the runtime root '" + root + "' cannot be written"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("this run's progress is not saved"), std::string::npos) << r.err;
}

// No output of the run replaces a file the game keeps in its runtime root, however the path reaches it
// (through a linked directory, or a hard link to one of them): refused before the run, in one line.
TEST_F(ProgramTest, OutputsNeverReplaceTheGamesOwnFiles) {
  const std::string d = dir.path(), root = d + "/root";
  std::filesystem::create_directories(root + "/data");
  std::filesystem::create_directories(root + "/store");
  std::ofstream(root + "/data/allinfo.dat") << "progress";
  std::ofstream(root + "/data/options.cfg") << "options";
  std::ofstream(root + "/store/purchases.txt") << "sku\n";
  ASSERT_EQ(symlink((root + "/data").c_str(), (d + "/linked").c_str()), 0);
  const std::vector<std::string> cases[] = {
      {"--record", root + "/data/allinfo.dat"},
      {"--shot", "1:" + d + "/linked/options.cfg"},
      {"--audio", "wav:" + root + "/store/purchases.txt"},
      {"--record", root + "/data/level7.txt"},
  };
  for (const std::vector<std::string>& c : cases) {
    SCOPED_TRACE(c[0] + " " + c[1]);
    Result r = Headless({"--frames", "3", c[0], c[1]});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("it lies in the runtime root '" + root + "', where the game keeps its own files"),
              std::string::npos)
        << r.err;
  }
  EXPECT_FALSE(Exists(root + "/data/level7.txt"));
  // A hard link outside the root names the same file: the sound replaces the link, not the options.
  ASSERT_EQ(link((root + "/data/options.cfg").c_str(), (d + "/hard.wav").c_str()), 0);
  Result r = Headless({"--frames", "3", "--audio", "wav:" + d + "/hard.wav"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(root + "/data/allinfo.dat"), "progress");
  EXPECT_EQ(ReadFile(root + "/data/options.cfg"), "options");
  EXPECT_EQ(ReadFile(root + "/store/purchases.txt"), "sku\n");
  EXPECT_EQ(ReadFile(d + "/hard.wav").substr(0, 4), "RIFF");
}

// Outputs are compared by device and inode, so no other spelling reaches what they must not replace:
// the place a root's linked data/ leads to, the data directory with the asset pack (and the place a
// linked pack lies), or another output's file through a linked directory. Each is refused before the
// run, in one line, and what was there stays.
TEST_F(ProgramTest, OutputsReachNeitherTheGamesFilesNorThePackByAnotherSpelling) {
  const std::string d = dir.path(), a = d + "/A", b = d + "/B";
  std::filesystem::create_directories(b + "/data");
  std::filesystem::create_directories(a);
  ASSERT_EQ(symlink("../B/data", (a + "/data").c_str()), 0);
  std::ofstream(b + "/data/allinfo.dat") << "progress";
  std::filesystem::create_directories(d + "/pack");
  std::ofstream(d + "/pack/_game_bb.pak") << "pack";
  std::filesystem::create_directories(d + "/packs");
  std::filesystem::create_directories(d + "/linked pack");
  std::ofstream(d + "/packs/real.pak") << "real pack";
  ASSERT_EQ(symlink((d + "/packs/real.pak").c_str(), (d + "/linked pack/_game_bb.pak").c_str()), 0);
  std::filesystem::create_directories(d + "/out");
  ASSERT_EQ(symlink("out", (d + "/out link").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const Case cases[] = {
      {{"--record", b + "/data/allinfo.dat"},
       "--record " + b + "/data/allinfo.dat cannot be written: it lies in '" + b +
           "/data', where the runtime root's data/ leads, where the game keeps its own files"},
      {{"--data", d + "/pack", "--record", d + "/pack/_game_bb.pak"},
       "it lies in the data directory '" + d + "/pack', which holds the asset pack"},
      {{"--data", d + "/linked pack", "--shot", "1:" + d + "/packs/real.pak"},
       "it lies in '" + d + "/packs', which holds the asset pack '" + d + "/packs/real.pak'"},
      {{"--record", d + "/out/x", "--audio", "wav:" + d + "/out/x"},
       "--audio wav:" + d + "/out/x cannot be written: --record " + d + "/out/x names the same file"},
      {{"--record", d + "/out/x", "--shot", "2:" + d + "/out link/x"},
       "--shot 2:" + d + "/out link/x cannot be written: --record " + d + "/out/x names the same file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() - 2] + " " + c.args.back());
    std::vector<std::string> args = {SPROCKLET_PROGRAM, "--headless", "--root", a, "--frames", "3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = Spawn(args, d);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadFile(b + "/data/allinfo.dat"), "progress");
  EXPECT_EQ(ReadFile(d + "/pack/_game_bb.pak"), "pack");
  EXPECT_EQ(ReadFile(d + "/packs/real.pak"), "real pack");
  EXPECT_FALSE(Exists(d + "/out/x"));
}

// A bind mount of the root is the root under another name: an output through it is refused as one in
// the root is. Made in a mount namespace of the program's own, where the system allows one.
TEST_F(ProgramTest, AnOutputThroughABindMountOfTheRootIsRefused) {
  const std::string d = dir.path(), root = d + "/root", view = d + "/view";
  std::filesystem::create_directories(root + "/data");
  std::filesystem::create_directories(view);
  std::ofstream(root + "/data/allinfo.dat") << "progress";
  if (system("unshare -m true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no mount namespace can be made here (unshare -m), so no bind mount either";
  const std::string script = "mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\"";
  Result r = Spawn({"unshare", "-m", "sh", "-c", script, "sh", root, view, SPROCKLET_PROGRAM, "--headless",
                    "--root", root, "--frames", "3", "--record", view + "/data/allinfo.dat"},
                   d);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err, "sprocklet: --record " + view +
                       "/data/allinfo.dat cannot be written: it lies in the runtime "
                       "root '" +
                       root + "', where the game keeps its own files\n");
  EXPECT_EQ(ReadFile(root + "/data/allinfo.dat"), "progress");
}

TEST_F(ProgramTest, ScreenshotAfterTheLastFrameIsWarnedAbout) {
  Result r = Headless({"--frames", "5", "--shot", "9:late.png", "--shot", "5:last.png"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("--shot 9:late.png is never taken: --frames 5 ends the run at frame 5"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("last.png"), std::string::npos) << "the last frame drawn is taken: " << r.err;
  EXPECT_TRUE(Exists(dir.path() + "/last.png"));

  std::ofstream(journal) << "3 nav exit\n";
  r = Headless({"--journal", journal, "--shot", "4:x.png"});
  EXPECT_NE(r.err.find("--shot 4:x.png is never taken: the journal's 'nav exit' ends the run at frame 3"),
            std::string::npos)
      << r.err;
}

// A headless run without --frames keeps the device's 60 frames a second, so it cannot have drawn
// frame 240 within half a second; SIGTERM and SIGINT end it like the navigator's exit: status 0,
// the recording written, the WAV file complete.
class ProgramSignalTest : public ProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramSignalTest, EndsAPacedRunCleanly) {
  const std::string rec = dir.path() + "/rec.txt", wav = dir.path() + "/out.wav";
  pid_t pid = Start(HeadlessArgs({"--record", rec, "--audio", "wav:" + wav, "--shot", "10:started.png",
                                  "--shot", "240:late.png"}),
                    dir.path());
  ASSERT_GT(pid, 0);
  for (int waited = 0; !Exists(dir.path() + "/started.png") && waited < 60000; waited += 10)
    usleep(10000);
  usleep(500000);
  kill(pid, GetParam());
  Result r = Finish(pid, dir.path(), 30000);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("no --frames: running at 60 frames a second"), std::string::npos) << r.err;
  EXPECT_TRUE(Exists(dir.path() + "/started.png"));
  EXPECT_FALSE(Exists(dir.path() + "/late.png")) << "the run was not paced";

  std::string recorded = ReadFile(rec);
  EXPECT_NE(recorded.find(" nav exit\n"), std::string::npos) << recorded;
  std::string audio = ReadFile(wav);
  ASSERT_GE(audio.size(), 44u);
  uint32_t riff = 0, data = 0;
  memcpy(&riff, audio.data() + 4, 4);
  memcpy(&data, audio.data() + 40, 4);
  EXPECT_EQ(riff + 8, audio.size());
  EXPECT_EQ(data + 44, audio.size());
}

// SIGHUP is what a closed terminal sends.
INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == SIGTERM  ? "SIGTERM"
                                              : i.param == SIGINT ? "SIGINT"
                                                                  : "SIGHUP");
                         });

// `timeout` and service managers signal the program and its group together: two signals at once are
// one request to end, which still writes the recording.
TEST_F(ProgramTest, TwoSignalsAtOnceEndTheRunCleanly) {
  const std::string rec = dir.path() + "/rec.txt";
  pid_t pid = Start(HeadlessArgs({"--record", rec, "--shot", "10:started.png"}), dir.path());
  ASSERT_GT(pid, 0);
  for (int waited = 0; !Exists(dir.path() + "/started.png") && waited < 60000; waited += 10)
    usleep(10000);
  // The second a moment later, once the first has been taken (two pending ones would merge).
  kill(pid, SIGTERM);
  usleep(3000);
  kill(pid, SIGTERM);
  Result r = Finish(pid, dir.path(), 30000);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFile(rec).find(" nav exit\n"), std::string::npos);
}

// A signal in the program's first moment, before it has opened anything, ends the run as a later one
// does: status 0 and the recording, which ends with the navigator's exit. Made certain by starting
// the program with SIGTERM blocked and sending it at once: it waits, pending, for the program's first
// step, which takes it.
TEST_F(ProgramTest, ASignalInTheFirstMomentEndsTheRunAsALaterOneDoes) {
  const std::string rec = dir.path() + "/rec.txt";
  pid_t pid =
      SpawnProgram(HeadlessArgs({"--record", rec}), {{}, {{dir.path() + "/stderr.txt", 2}}, {SIGTERM}});
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  Result r = Finish(pid, dir.path(), 30000);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFile(rec).find(" nav exit\n"), std::string::npos) << ReadFile(rec);
}

// A main thread held in a step that saves nothing (here writing a line to a full pipe nobody reads)
// does not hold the run past the second a signal promises: the watcher ends it, with status 1 and
// one line, where the terminal can take it.
TEST_F(ProgramTest, AMainThreadHeldByAFullPipeDoesNotHoldTheRunPastTheSecond) {
  FullPipe err;
  ASSERT_TRUE(err.ok());
  // The line that no --frames gives waits.
  pid_t pid = SpawnProgram(HeadlessArgs({}), {{{err.WriteEnd(), 2}}, {}, {}});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntilWaitingToWrite(pid, 2)) << "the program never waited on the full pipe";
  kill(pid, SIGTERM);
  Result r = Finish(pid, dir.path(), 30000);
  EXPECT_EQ(r.status, 1) << "not ended by the watcher";
}

// Whether a signal sent to the process waits for one of its threads to take it.
bool SignalPending(pid_t pid, int sig) {
  std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);)
    if (line.rfind("ShdPnd:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
  return false;
}

// Waits until the process is stopped (true) or has ended (false).
bool WaitUntilStopped(pid_t pid) {
  for (int waited = 0; waited < 10000; ++waited) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    size_t end = stat.rfind(')');
    char state = end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : 'Z';
    if (state == 'T') return true;
    if (state == 'Z' || state == 'X') return false;
    usleep(1000);
  }
  return false;
}

// A second signal a second or more after the first is no request to end cleanly any more: it ends
// the run at once. The run's shutdown is held open past that second by stopping the program as soon
// as it has taken the first signal (the exit it asks for reaches the main loop only at the next
// frame), as a stalled machine would hold it; the second signal comes while it is stopped.
TEST_F(ProgramTest, ASecondSignalASecondAfterTheFirstEndsTheRunAtOnce) {
  // A run that ends before it could be stopped (this process came too late) is started again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string started = dir.path() + "/started" + std::to_string(attempt) + ".png";
    pid_t pid = Start(HeadlessArgs({"--shot", "10:" + started}), dir.path());
    ASSERT_GT(pid, 0);
    for (int waited = 0; !Exists(started) && waited < 60000; waited += 10)
      usleep(10000);
    if (!Exists(started)) {
      kill(pid, SIGKILL);
      Result stuck = Finish(pid, dir.path(), 30000);
      FAIL() << "the run never reached its tenth frame: " << stuck.err;
    }
    kill(pid, SIGTERM);
    for (int waited = 0; SignalPending(pid, SIGTERM) && waited < 100000; waited += 100)
      usleep(100);
    kill(pid, SIGSTOP);
    if (!WaitUntilStopped(pid)) {
      Result early = Finish(pid, dir.path(), 30000);
      ASSERT_EQ(early.status, 0) << "the first signal alone ends the run cleanly: " << early.err;
      continue;
    }
    usleep(1200000);
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);
    Result r = Finish(pid, dir.path(), 30000);
    // On a loaded machine the thread that took the first signal may be stopped before its handler
    // reads the clock; it reads it after SIGCONT, and the second signal then comes within its
    // second. Such a run ends cleanly and is started again; a program that never ends at once on a
    // late second signal ends cleanly every time.
    if (r.status == 0 && attempt + 1 < 3) continue;
    EXPECT_EQ(r.status, 128 + SIGTERM) << "killed by the second signal: " << r.err;
    return;
  }
  FAIL() << "the run ended each time before it could be stopped after the first signal";
}

// The recording of a headless run holds what it was fed, its end included: replayed, it draws the
// same frames and ends at the same frame.
TEST_F(ProgramTest, RecordingOfAHeadlessRunReplaysTheRun) {
  const std::string rec = dir.path() + "/rec.txt";
  Result r = Headless(
      {"--frames", "40", "--seed", "3", "--journal", journal, "--record", rec, "--shot", "30:first.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string recorded = ReadFile(rec);
  for (const char* line : {"\n5 touch down 0 1023 599\n", "\n26 touch up 0 1023 0\n", "\n40 nav exit\n"})
    EXPECT_NE(recorded.find(line), std::string::npos) << line << " not in:\n" << recorded;
  r = Headless({"--seed", "3", "--journal", rec, "--shot", "30:again.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("no --frames"), std::string::npos) << "the recorded exit ends the replay: " << r.err;
  std::string first = ReadFile(dir.path() + "/first.png"), again = ReadFile(dir.path() + "/again.png");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == again);
}

// A file the run cannot write is refused before the run, in one line, not found out at its end: the
// run does not start, so its recording is not written either.
TEST_F(ProgramTest, OutputsThatCannotBeWrittenAreRefusedBeforeTheRun) {
  const std::string d = dir.path();
  std::filesystem::create_directories(d + "/a directory");
  ASSERT_EQ(mkfifo((d + "/pipe").c_str(), 0644), 0);
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {{"--shot", "2:" + d + "/no/such/dir/a.png"}, {"--shot 2:", "a.png", "does not exist"}},
      {{"--shot", "2:" + d + "/a directory"}, {"--shot 2:", "it is a directory"}},
      {{"--record", d + "/pipe"}, {"--record", "pipe", "not a regular file"}},
      {{"--audio", "wav:" + d + "/no/such/dir/s.wav"}, {"--audio wav:", "s.wav", "does not exist"}},
      {{"--audio", "wav:" + d + "/pipe"}, {"--audio wav:", "not a regular file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> args = {"--frames", "5", "--record", d + "/rec.txt"};
    if (c.args[0] == "--record") args.resize(2);
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = Headless(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    for (const std::string& part : c.said)
      EXPECT_NE(r.err.find(part), std::string::npos) << part << " not in: " << r.err;
    EXPECT_FALSE(Exists(d + "/rec.txt")) << "the run started";
  }
}

// A pipe in the place of the journal is refused in one line instead of holding the start-up until
// something writes to it.
TEST_F(ProgramTest, APipeForTheJournalIsRefused) {
  ASSERT_EQ(mkfifo((dir.path() + "/pipe.txt").c_str(), 0644), 0);
  Result r = Finish(Start(HeadlessArgs({"--frames", "3", "--journal", dir.path() + "/pipe.txt"}), dir.path()),
                    dir.path(), 20000);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("pipe.txt: it is a named pipe, not a regular file"), std::string::npos) << r.err;
}

// Two games on one root would each save what they loaded, the last save winning: the second one says
// so and ends, and the first plays on.
TEST_F(ProgramTest, ASecondGameOnTheSameRootIsRefused) {
  pid_t first = Start(HeadlessArgs({"--shot", "10:started.png"}), dir.path());
  ASSERT_GT(first, 0);
  for (int waited = 0; !Exists(dir.path() + "/started.png") && waited < 60000; waited += 10)
    usleep(10000);
  // Whatever files are deleted from the root meanwhile, the lock holds.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path() + "/root"))
    if (!entry.is_directory()) files.push_back(entry.path());
  for (const auto& file : files)
    std::filesystem::remove(file);
  ScopedTempDir other;
  ASSERT_TRUE(other.ok());
  Result second = Spawn(HeadlessArgs({"--frames", "3"}), other.path());
  EXPECT_EQ(second.status, 2) << second.err;
  EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
  EXPECT_NE(second.err.find("another game is running on it (process " + std::to_string(first) + ")"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first game ended";
  kill(first, SIGTERM);
  Result r = Finish(first, dir.path(), 30000);
  EXPECT_EQ(r.status, 0) << r.err;
  // Once the first has ended the root is free again.
  second = Spawn(HeadlessArgs({"--frames", "3"}), other.path());
  EXPECT_EQ(second.status, 0) << second.err;
}

// Two roots whose data/ is one directory (A/data a link to B/data) share every file the game saves:
// whichever of the two starts second says so and ends, and the first plays on.
TEST_F(ProgramTest, TwoRootsWhoseDataIsOneDirectoryAreNotPlayedAtOnce) {
  const std::string d = dir.path(), a = d + "/A", b = d + "/B";
  std::filesystem::create_directories(b + "/data");
  std::filesystem::create_directories(a);
  ASSERT_EQ(symlink("../B/data", (a + "/data").c_str()), 0);
  for (const bool linkedFirst : {false, true}) {
    SCOPED_TRACE(linkedFirst ? "the linked root first" : "the linked root second");
    const std::string first = linkedFirst ? a : b, second = linkedFirst ? b : a;
    const std::string started = d + "/started" + std::to_string(linkedFirst) + ".png";
    pid_t pid = Start({SPROCKLET_PROGRAM, "--headless", "--root", first, "--shot", "10:" + started}, d);
    ASSERT_GT(pid, 0);
    for (int waited = 0; !Exists(started) && waited < 60000; waited += 10)
      usleep(10000);
    ScopedTempDir other;
    ASSERT_TRUE(other.ok());
    Result r = Spawn({SPROCKLET_PROGRAM, "--headless", "--root", second, "--frames", "3"}, other.path());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("cannot use the runtime root '" + second +
                         "': another game is running on its data/ ('" + b + "/data') (process " +
                         std::to_string(pid) + ")"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the first game ended";
    kill(pid, SIGTERM);
    EXPECT_EQ(Finish(pid, d, 30000).status, 0);
  }
}

// A game killed in the middle of a save leaves a temporary file beside the file it was saving; the next
// game on that root removes it as it starts, whatever process number the killed one had.
TEST_F(ProgramTest, TheNextGameRemovesTheTemporaryFilesOfOneKilledMidSave) {
  std::filesystem::create_directories(dir.path() + "/root/data");
  std::filesystem::create_directories(dir.path() + "/root/store");
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  std::vector<std::string> stale = {"/root/data/.sprocklet-save-" + std::to_string(gone) + "-aB3dE6",
                                    "/root/store/.sprocklet-save-" + std::to_string(gone) + "-Zz9Zz9",
                                    "/root/.sprocklet-save-" + std::to_string(gone) + "-000000"};
  for (const std::string& name : stale)
    std::ofstream(dir.path() + name) << "half a save";
  std::ofstream(dir.path() + "/root/data/options.cfg.XXXXXX") << "not the writer's";
  Result r = Headless({"--frames", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const std::string& name : stale)
    EXPECT_FALSE(Exists(dir.path() + name)) << name;
  EXPECT_TRUE(Exists(dir.path() + "/root/data/options.cfg.XXXXXX"));
}

// A window without a display says so in one line and names the way to run without one.
TEST_F(ProgramTest, AWindowWithoutADisplayNamesHeadless) {
  EnvironmentWithout env({"DISPLAY", "WAYLAND_DISPLAY"});
  Result r =
      Spawn({SPROCKLET_PROGRAM, "--root", dir.path() + "/root", "--frames", "2"}, dir.path(), env.get());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("no display for a window: DISPLAY is not set; --headless runs without one"),
            std::string::npos)
      << r.err;
}

bool HaveXvfb() {
  return system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0;
}

// Xvfb has no vertical sync: the sleeping cap holds the window to 60 frames a second, so the 61
// frames of the run take a second at least.
TEST_F(ProgramTest, DesktopBackendUnderXvfbShowsTheSameResponseAtSixtyFramesASecond) {
  if (!HaveXvfb())
    GTEST_SKIP() << "Xvfb is missing (scripts/install-deps.sh installs xvfb): desktop backend not run";
  auto start = std::chrono::steady_clock::now();
  Result r = Spawn({"xvfb-run", "-a", "-s", "-screen 0 1280x800x24", SPROCKLET_PROGRAM, "--root",
                    dir.path() + "/root", "--frames", "60", "--journal", journal, "--shot", "15:held.png",
                    "--shot", "30:a.png"},
                   dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(950));
  Picture held, lifted;
  ASSERT_TRUE(ReadPng(dir.path() + "/held.png", &held));
  ASSERT_TRUE(ReadPng(dir.path() + "/a.png", &lifted));
  CheckDemoFrames(held, lifted);
}

} // namespace
