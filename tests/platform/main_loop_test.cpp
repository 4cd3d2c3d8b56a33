// The platform main loop and its handlers, driven through the headless stand-in with a logging
// application object: touch scaling and routing, event order, orientation, window states,
// start-up failures.
#include <gtest/gtest.h>

#include "fake_game.h"
#include "platform_main.h"
#include "platform_services.h"

#include <standin/standin.h>

#include <EGL/egl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

// Stands in for EGL's own while set, so that a test can see the set-up meet its failure.
static bool g_failSwapInterval = false;

// Defined in the test binary, this definition is the one the platform code reaches; dlsym with
// RTLD_NEXT finds the library's real function and, failing that, the call answers EGL_FALSE.
extern "C" EGLBoolean eglSwapInterval(EGLDisplay display, EGLint interval) {
  if (g_failSwapInterval) return EGL_FALSE;
  using Real = EGLBoolean (*)(EGLDisplay, EGLint);
  // Looked up once, on the first call.
  static Real real = (Real)dlsym(RTLD_NEXT, "eglSwapInterval");
  return real ? real(display, interval) : EGL_FALSE;
}

namespace {

class MainLoopTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_fakeSetup = FakeSetup();
    g_fakeLog.clear();
    g_windowSeen = WindowSeen();
    // The ORIENTATION variable is read by the platform's start-up, so it is unset before and after
    // each test to keep one parameter from reaching the next test.
    unsetenv("ORIENTATION");
  }
  void TearDown() override { unsetenv("ORIENTATION"); }

  // Runs the whole program life over a journal; answers PlatformMain's status.
  int Run(const std::string& journal, int frames = 8, int width = 1024, int height = 600) {
    standin::Config config;
    config.backend = standin::Backend::Headless;
    config.displayWidth = width;
    config.displayHeight = height;
    config.exitAfterFrames = frames;
    int line = 0;
    std::string error;
    // A journal that does not parse fails the test, but the run still goes ahead with whatever
    // events were parsed.
    EXPECT_TRUE(standin::ParseJournal(journal, &config.journal, &line, &error)) << error;
    // PlatformMain takes its display, its frame limit and its journal from this configuration, so
    // Configure must come first.
    standin::Configure(config);
    return PlatformMain();
  }

  // Drops every entry equal to what and keeps the rest in order, usually to strip the "cycle"
  // entries.
  std::vector<std::string> Without(const std::string& what) {
    std::vector<std::string> out;
    for (const std::string& s : g_fakeLog)
      if (s != what) out.push_back(s);
    return out;
  }

  bool Logged(const std::string& what) {
    return std::find(g_fakeLog.begin(), g_fakeLog.end(), what) != g_fakeLog.end();
  }
};

TEST_F(MainLoopTest, TouchesAreScaledToTheLogicalScreenAndRoutedByTouchId) {
  // The scale is 480/1024 = 0.46875 and positions are cut down: 1023 gives 479.5, so 479, 599
  // gives 280.8, so 280, and 100, 50 give 46, 23; id 0 goes to NotifyPointerEvent and other ids to
  // the multi-touch call.
  ASSERT_EQ(Run("1 touch down 0 1023 599\n"
                "1 touch down 2 1023 599\n"
                "2 touch move 1 100 50\n"
                "3 touch up 0 0 0\n"),
            0);
  EXPECT_FLOAT_EQ(g_PixelScale, 480.0f / 1024.0f);
  std::vector<std::string> events = Without("cycle");
  // Height 600 gives 281.25, so the logical screen is 480x281; pointer types are 1 for down, 2 for
  // up and 3 for move.
  std::vector<std::string> expected = {"init 480 281",
                                       "pointer 479 280 1",
                                       "multi 479 280 id 2 type 1",
                                       "multi 46 23 id 1 type 3",
                                       "pointer 0 0 2",
                                       "deleted"};
  EXPECT_EQ(events, expected);
}

// All four events of frame 2 come in journal order, the swipedown's pause included, before frame
// 2's cycle: 10, 20 and 30 scale to 4, 9 and 14.
TEST_F(MainLoopTest, EveryPendingEventIsHandledBeforeTheNextCycle) {
  ASSERT_EQ(Run("2 touch down 0 10 10\n2 touch move 0 20 20\n2 nav swipedown\n2 touch up 0 30 30\n"), 0);
  // init, then frames 0 and 1 run with nothing pending, then all four events, then the cycle.
  ASSERT_GE(g_fakeLog.size(), 8u);
  std::vector<std::string> head(g_fakeLog.begin(), g_fakeLog.begin() + 8);
  std::vector<std::string> expected = {"init 480 281",  "cycle", "cycle",           "pointer 4 4 1",
                                       "pointer 9 9 3", "pause", "pointer 14 14 2", "cycle"};
  EXPECT_EQ(head, expected);
}

TEST_F(MainLoopTest, NoEventsMeansOneCyclePerFrameUntilTheExit) {
  // Five frames give six cycles: frames 0 to 4, then the one after the pass that delivered the
  // exit.
  ASSERT_EQ(Run("", 5), 0);
  // Frames 0 to 4, then the cycle after the pass that delivered the exit.
  EXPECT_EQ(std::count(g_fakeLog.begin(), g_fakeLog.end(), "cycle"), 6);
  EXPECT_EQ(g_fakeLog.back(), "deleted");
}

// The navigator angle to offer, whether the game should accept it, and the rotation and buffer
// size the last cycle should see.
struct OrientationCase {
  int gameMode; // 0 portrait, 1 landscape
  int angle;
  bool accepted;
  int rotation;
  int width, height;
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
  *os << (c.gameMode == 0 ? "portrait game, angle " : "landscape game, angle ") << c.angle;
}

class OrientationCheck : public MainLoopTest, public ::testing::WithParamInterface<OrientationCase> {};

// A landscape game accepts only 180 and a portrait game only 90 here; a refused angle leaves
// rotation 0 and a 1024x600 buffer, and an accepted 90 swaps the buffer to 600x1024.
TEST_P(OrientationCheck, AcceptsOnlyAnglesOfTheGamesOrientation) {
  const OrientationCase& c = GetParam();
  g_fakeSetup.orientationMode = c.gameMode;
  ASSERT_EQ(Run("1 nav orientation " + std::to_string(c.angle) + "\n"), 0);
  // The one orientation request gets exactly one answer, and it is confirmed as done only when
  // accepted.
  EXPECT_EQ(standin::Navigator().checkResponses, 1);
  EXPECT_EQ(standin::Navigator().lastCheckAccepted, c.accepted);
  EXPECT_EQ(standin::Navigator().doneOrientations, c.accepted ? 1 : 0);
  EXPECT_EQ(g_windowSeen.rotation, c.rotation);
  EXPECT_EQ(g_windowSeen.buffer[0], c.width);
  EXPECT_EQ(g_windowSeen.buffer[1], c.height);
  EXPECT_EQ(g_windowSeen.surface[0], c.width);
  EXPECT_EQ(g_windowSeen.surface[1], c.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrientationCheck,
                         ::testing::Values(OrientationCase{1, 90, false, 0, 1024, 600},
                                           OrientationCase{1, 270, false, 0, 1024, 600},
                                           OrientationCase{1, 180, true, 180, 1024, 600},
                                           OrientationCase{0, 90, true, 90, 600, 1024},
                                           OrientationCase{0, 180, false, 0, 1024, 600}));

// Window states 1 and 2 pause the game and its sound, state 0 resumes only the sound, and a
// swipedown pauses the game with no sound entry, which gives the expected sequence of ten entries.
TEST_F(MainLoopTest, WindowStatesPauseTheGameAndSoundAndForegroundResumesOnlyTheSound) {
  ASSERT_EQ(Run("1 nav window 1\n2 nav window 0\n3 nav window 2\n4 nav window 0\n5 nav swipedown\n6 nav "
                "swipedown\n"),
            0);
  std::vector<std::string> events = Without("cycle");
  std::vector<std::string> expected = {"init 480 281", "pause",        "sound paused",  "sound resumed",
                                       "pause",        "sound paused", "sound resumed", "pause",
                                       "pause",        "deleted"};
  EXPECT_EQ(events, expected);
}

// The keys a journal holds reach the game by their state as the game's key codes (the arrows 1-4,
// Enter 5); the back key stays the typed character the game answers itself.
TEST_F(MainLoopTest, HeldKeysReachTheGameAsKeyCodesAndBackAsACharacter) {
  ASSERT_EQ(Run("1 key left down\n1 key right down\n1 key up down\n1 key down down\n1 key enter down\n"
                "2 key left up\n2 key right up\n2 key up up\n2 key down up\n2 key enter up\n3 key back\n"),
            0);
  // Each held key gives a NotifyKeyEvent with state 1 for down and 0 for up; back gives
  // OnGraffitiChar(8) and no key event.
  std::vector<std::string> expected = {"init 480 281", "key 1 1", "key 2 1", "key 3 1", "key 4 1",
                                       "key 5 1",      "key 1 0", "key 2 0", "key 3 0", "key 4 0",
                                       "key 5 0",      "char 8",  "deleted"};
  EXPECT_EQ(Without("cycle"), expected);
}

TEST_F(MainLoopTest, WindowStatesWithoutASoundSystemOnlyPause) {
  // With no sound system, window state 2 logs only the pause and state 0 logs nothing at all.
  g_fakeSetup.withSound = false;
  ASSERT_EQ(Run("1 nav window 2\n2 nav window 0\n"), 0);
  std::vector<std::string> expected = {"init 480 281", "pause", "deleted"};
  EXPECT_EQ(Without("cycle"), expected);
}

// The variable's value, the expected status, and the rotation and buffer size expected when
// start-up succeeds.
struct EnvCase {
  const char* value; // null: unset
  int status;
  int rotation, width, height;
};

void PrintTo(const EnvCase& c, std::ostream* os) { *os << "ORIENTATION=" << (c.value ? c.value : "(unset)"); }

class OrientationVariable : public MainLoopTest, public ::testing::WithParamInterface<EnvCase> {};

// 180 keeps the 1024x600 buffer, 90 and 270 swap it to 600x1024, and "up" starts as unset does,
// but 45 ends start-up with status 1 before any cycle and leaves g_pGame null.
TEST_P(OrientationVariable, DecidesTheBufferOrEndsStartUp) {
  const EnvCase& c = GetParam();
  if (c.value) setenv("ORIENTATION", c.value, 1);
  // stderr is captured so the failing case can check both of its messages.
  testing::internal::CaptureStderr();
  int status = Run("", 2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, c.status);
  if (c.status == 0) {
    EXPECT_EQ(g_windowSeen.rotation, c.rotation);
    EXPECT_EQ(g_windowSeen.buffer[0], c.width);
    EXPECT_EQ(g_windowSeen.buffer[1], c.height);
  } else {
    EXPECT_NE(err.find("Navigator returned an unexpected orientation angle.\n"), std::string::npos) << err;
    EXPECT_NE(err.find("bbutil_init_egl failed\n"), std::string::npos) << err;
    EXPECT_FALSE(Logged("cycle"));
    EXPECT_EQ(g_pGame, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OrientationVariable,
                         ::testing::Values(EnvCase{nullptr, 0, 0, 1024, 600}, EnvCase{"0", 0, 0, 1024, 600},
                                           EnvCase{"180", 0, 180, 1024, 600}, EnvCase{"90", 0, 90, 600, 1024},
                                           EnvCase{"270", 0, 270, 600, 1024}, EnvCase{"45", 1, 0, 0, 0},
                                           EnvCase{"up", 0, 0, 1024, 600}));

// An Init that fails still leads to the game's deletion, and g_pGame and initialized are both left
// at zero.
TEST_F(MainLoopTest, StartUpFailuresEndWithANonZeroStatusAndReleaseTheGame) {
  g_fakeSetup.initResult = false;
  EXPECT_NE(Run("", 3), 0);
  std::vector<std::string> expected = {"init 480 281", "deleted"};
  EXPECT_EQ(g_fakeLog, expected);
  EXPECT_EQ(g_pGame, nullptr);
  EXPECT_EQ(initialized, 0);

  // SetUp runs once per test, so each later run in this test resets the setup and the log itself.
  g_fakeSetup = FakeSetup();
  g_fakeSetup.createNothing = true;
  g_fakeLog.clear();
  EXPECT_NE(Run("", 3), 0);
  EXPECT_TRUE(g_fakeLog.empty());

  // A display without a size is refused before anything divides by it.
  g_fakeSetup = FakeSetup();
  // A display width of 0 must fail start-up before any cycle runs.
  EXPECT_NE(Run("", 3, 0, 600), 0);
  EXPECT_FALSE(Logged("cycle"));
}

// Every set-up call is tested: a swap interval that cannot be set ends start-up under its name.
TEST_F(MainLoopTest, ASwapIntervalThatCannotBeSetEndsStartUp) {
  // Set only around this run and cleared right after it, so later tests reach the real
  // eglSwapInterval.
  g_failSwapInterval = true;
  testing::internal::CaptureStderr();
  int status = Run("", 3);
  std::string err = testing::internal::GetCapturedStderr();
  g_failSwapInterval = false;
  EXPECT_NE(status, 0);
  EXPECT_NE(err.find("eglSwapInterval: "), std::string::npos) << err;
  EXPECT_NE(err.find("bbutil_init_egl failed"), std::string::npos) << err;
  EXPECT_FALSE(Logged("cycle"));
  EXPECT_EQ(initialized, 0);
}

TEST_F(MainLoopTest, AccelerometerReadingsReachTheGameOnlyOnceStarted) {
  // Without startAccelerometer the journal's tilt never reaches the game.
  ASSERT_EQ(Run("1 tilt 0.5 -0.25 1\n", 4), 0);
  EXPECT_FALSE(Logged("tilt 0.5 -0.25 1"));

  g_fakeLog.clear();
  g_fakeSetup.startAccelerometer = true;
  // Once started, the game first reads zeros and then each journal tilt from its frame on; the
  // unchanged readings in between are not logged again.
  ASSERT_EQ(Run("1 tilt 0.5 -0.25 1\n3 tilt 0 0 1\n", 5), 0);
  std::vector<std::string> tilts;
  for (const std::string& s : g_fakeLog)
    if (s.rfind("tilt", 0) == 0) tilts.push_back(s);
  std::vector<std::string> expected = {"tilt 0 0 0", "tilt 0.5 -0.25 1", "tilt 0 0 1"};
  EXPECT_EQ(tilts, expected);
  // Once closed, the accelerometer answers false, so no values can be read.
  Accel_Close();
  double x, y, z;
  EXPECT_FALSE(Accel_GetValues(x, y, z));
}

} // namespace
