// The desktop backend's input, in-process on a private Xvfb server: mouse, keys and window events
// become platform events and are recorded as a journal that parses back to the same events.
#include <gtest/gtest.h>

#include "temp_dir.h"

#include <SDL.h>
#include <bps/navigator.h>
#include <bps/screen.h>
#include <bps/sensor.h>
#include <standin/standin.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An Xvfb server on a free display number, made the DISPLAY while it lives. Other tests start
// servers at the same time, so a number that turns out taken is given up for the next one.
class Xvfb {
public:
  Xvfb() {
    for (int attempt = 0; attempt < 8 && !m_ok; ++attempt) {
      int number = 100 + (int)((getpid() * 13 + attempt * 37) % 800);
      std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
      if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
      std::string display = ":" + std::to_string(number);
      m_pid = fork();
      if (m_pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               (char*)nullptr);
        _exit(127);
      }
      for (int wait = 0; wait < 100 && m_pid > 0; ++wait) {
        if (access(socket.c_str(), F_OK) == 0) {
          m_ok = true;
          break;
        }
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_pid = -1; // lost the race for this number
        usleep(50000);
      }
      if (m_ok) {
        const char* old = getenv("DISPLAY");
        if (old) m_previous = old;
        setenv("DISPLAY", display.c_str(), 1);
      } else if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
      }
    }
  }
  ~Xvfb() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
    if (!m_ok) return;
    if (m_previous.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", m_previous.c_str(), 1);
  }
  bool ok() const { return m_ok; }

private:
  pid_t m_pid = -1;
  bool m_ok = false;
  std::string m_previous;
};

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e = {};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e = {};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

std::string KeyName(int symbol) {
  switch (symbol) {
  case 8:
    return "back";
  case KEYCODE_LEFT:
    return "left";
  case KEYCODE_RIGHT:
    return "right";
  case KEYCODE_UP:
    return "up";
  case KEYCODE_DOWN:
    return "down";
  case KEYCODE_RETURN:
    return "enter";
  default:
    return std::to_string(symbol);
  }
}

// Takes every pending event of this frame; answers them as journal-like text.
std::vector<std::string> Drain() {
  std::vector<std::string> out;
  for (;;) {
    bps_event_t* event = nullptr;
    EXPECT_EQ(bps_get_event(&event, 0), BPS_SUCCESS);
    if (!event) return out;
    int domain = bps_event_get_domain(event);
    if (domain == screen_get_domain()) {
      screen_event_t se = screen_event_get_event(event);
      int type = 0, pos[2] = {0, 0}, id = -1;
      screen_get_event_property_iv(se, SCREEN_PROPERTY_TYPE, &type);
      if (type == SCREEN_EVENT_KEYBOARD) {
        int sym = 0, flags = 0;
        screen_get_event_property_iv(se, SCREEN_PROPERTY_KEY_SYM, &sym);
        screen_get_event_property_iv(se, SCREEN_PROPERTY_KEY_FLAGS, &flags);
        out.push_back("key " + KeyName(sym) + (sym == 8 ? "" : (flags & KEY_DOWN) ? " down" : " up"));
        continue;
      }
      screen_get_event_property_iv(se, SCREEN_PROPERTY_SOURCE_POSITION, pos);
      screen_get_event_property_iv(se, SCREEN_PROPERTY_TOUCH_ID, &id);
      out.push_back("screen " + std::to_string(type) + " " + std::to_string(id) + " " +
                    std::to_string(pos[0]) + " " + std::to_string(pos[1]));
    } else if (domain == navigator_get_domain()) {
      out.push_back("navigator " + std::to_string(bps_event_get_code(event)) + " " +
                    std::to_string(navigator_event_get_window_state(event)));
    } else if (domain == sensor_get_domain()) {
      float x, y, z;
      sensor_event_get_xyz(event, &x, &y, &z);
      out.push_back("sensor " + std::to_string(x) + " " + std::to_string(y));
    }
  }
}

// Events pushed together, and what the platform makes of them.
struct Step {
  const char* what;
  std::vector<SDL_Event> events;
  std::vector<std::string> expected;
};

// Each step's events, drained as one frame: the expected lines in their order, or in any.
void ExpectSteps(const std::vector<Step>& steps, bool anyOrder) {
  for (const Step& step : steps) {
    for (const SDL_Event& e : step.events)
      Push(e);
    std::vector<std::string> got = Drain(), expected = step.expected;
    if (anyOrder) {
      std::sort(got.begin(), got.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(got, expected) << step.what;
  }
}

// The lines of `all` that are in `wanted`, in order: the window manager may add focus events.
std::vector<std::string> Only(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
  std::vector<std::string> out;
  for (const std::string& s : all)
    for (const std::string& w : wanted)
      if (s == w) out.push_back(s);
  return out;
}

// A desktop backend with its window open on a private Xvfb server, every service listened to.
class DesktopInputTest : public ::testing::Test {
protected:
  // Stops the test (skipped without Xvfb) unless Running() afterwards.
  void Open(standin::Config config) {
    if (system("command -v Xvfb >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb is missing (scripts/install-deps.sh installs xvfb): desktop input not run";
    server = std::make_unique<Xvfb>();
    ASSERT_TRUE(server->ok());
    config.backend = standin::Backend::Desktop;
    standin::Configure(config);
    ASSERT_EQ(screen_create_context(&ctx, 0), 0);
    bps_initialize();
    screen_request_events(ctx);
    navigator_request_events(0);
    sensor_request_events(SENSOR_TYPE_ACCELEROMETER);
    ASSERT_EQ(screen_create_window(&window, ctx), 0);
    ASSERT_EQ(screen_create_window_buffers(window, 2), 0);
    // Let the server's own events for the new window (exposure, focus, pointer) pass first.
    for (int i = 0; i < 5; ++i) {
      SDL_Delay(20);
      Drain();
    }
  }
  bool Running() const { return !IsSkipped() && !HasFatalFailure(); }
  void Close() {
    if (window) screen_destroy_window(window);
    window = nullptr;
    if (ctx) {
      bps_shutdown();
      screen_destroy_context(ctx);
    }
    ctx = nullptr;
  }
  void TearDown() override { Close(); }

  std::unique_ptr<Xvfb> server;
  screen_context_t ctx = nullptr;
  screen_window_t window = nullptr;
};

TEST_F(DesktopInputTest, MouseKeysAndWindowBecomePlatformEventsAndARecordedJournal) {
  ScopedTempDir dir;
  ASSERT_TRUE(dir.ok());
  standin::Config config;
  config.recordPath = dir.path() + "/rec.txt";
  Open(config);
  if (!Running()) return;

  int first = standin::CurrentFrame() + 1; // the next poll begins the next frame
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
  std::vector<std::string> frame1 = Drain();
  Push(Mouse(SDL_MOUSEMOTION, 200, 60));
  Push(Mouse(SDL_MOUSEBUTTONUP, 200, 60));
  Push(Key(SDL_KEYDOWN, SDLK_LEFT));
  std::vector<std::string> frame2 = Drain();
  Push(Key(SDL_KEYUP, SDLK_LEFT));
  Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  Push(Window(SDL_WINDOWEVENT_MINIMIZED));
  Push(Window(SDL_WINDOWEVENT_RESTORED));
  Push(Window(SDL_WINDOWEVENT_CLOSE));
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  Push(quit);
  std::vector<std::string> frame3 = Drain();

  EXPECT_EQ(frame1, std::vector<std::string>{"screen 100 0 100 50"});
  EXPECT_EQ(frame2, (std::vector<std::string>{"screen 101 0 200 60", "screen 102 0 200 60", "key left down",
                                              "sensor 0.500000 0.000000"}));
  std::vector<std::string> wanted = {"key left up",   "sensor 0.000000 0.000000",
                                     "navigator 4 0", "navigator 3 2",
                                     "navigator 3 0", "navigator 2 0"};
  EXPECT_EQ(Only(frame3, wanted), wanted);
  EXPECT_EQ(std::count(frame3.begin(), frame3.end(), "navigator 2 0"), 1); // one exit for close and quit
  Close();                                                                 // writes the recording

  std::vector<standin::JournalEvent> recorded;
  std::string error;
  ASSERT_TRUE(standin::LoadJournal(config.recordPath, &recorded, &error)) << error;
  std::vector<std::string> lines;
  for (const standin::JournalEvent& e : recorded)
    lines.push_back(standin::FormatJournalEvent(e));
  // Frame numbers count from the frame in which the mouse went down.
  auto at = [&](int frame, const char* event) { return std::to_string(first + frame) + " " + event; };
  std::vector<std::string> expected = {at(0, "touch down 0 100 50"),
                                       at(1, "touch move 0 200 60"),
                                       at(1, "touch up 0 200 60"),
                                       at(1, "key left down"),
                                       at(1, "tilt 0.5 0 0"),
                                       at(2, "key left up"),
                                       at(2, "tilt 0 0 0"),
                                       at(2, "nav swipedown"),
                                       at(2, "nav window 2"),
                                       at(2, "nav window 0"),
                                       at(2, "nav exit")};
  EXPECT_EQ(Only(lines, expected), expected);
}

// Full screen, the display is the desktop's size (the Xvfb screen's), and the window covers it.
TEST_F(DesktopInputTest, FullScreenTakesTheDesktopsSize) {
  standin::Config config;
  config.fullscreen = true;
  Open(config);
  if (!Running()) return;
  screen_display_t display = nullptr;
  ASSERT_EQ(screen_get_window_property_pv(window, SCREEN_PROPERTY_DISPLAY, (void**)&display), 0);
  int size[2] = {0, 0}, buffer[2] = {0, 0};
  ASSERT_EQ(screen_get_display_property_iv(display, SCREEN_PROPERTY_SIZE, size), 0);
  ASSERT_EQ(screen_get_window_property_iv(window, SCREEN_PROPERTY_BUFFER_SIZE, buffer), 0);
  EXPECT_EQ(size[0], 1280);
  EXPECT_EQ(size[1], 800);
  EXPECT_EQ(buffer[0], 1280);
  EXPECT_EQ(buffer[1], 800);
  SDL_Window* shown = nullptr;
  for (Uint32 id = 1; id < 100 && !shown; ++id)
    shown = SDL_GetWindowFromID(id);
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(SDL_GetWindowFlags(shown) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

// Where the host says the key's touch lands; nowhere while `expected` is false.
bool g_jumpExpected = true, g_tapExpected = true;
bool Answer(standin::KeyTouch what, int* x, int* y) {
  if (what == standin::KeyTouch::Left || what == standin::KeyTouch::Right) return false;
  if (what == standin::KeyTouch::Jump) {
    *x = 700;
    *y = 400;
    return g_jumpExpected;
  }
  *x = 512;
  *y = 2147483647; // held to what a journal takes
  return g_tapExpected;
}

SDL_Event Button(Uint32 type, Uint8 button) {
  SDL_Event e = {};
  e.type = type;
  e.cbutton.button = button;
  return e;
}

// Space and the A button press the jump, Enter and the start button the tap, each as a finger of its
// own that lifts where it went down; a key pressed while the game expects no such touch does nothing,
// its release too, and a held key's repeats add nothing.
TEST_F(DesktopInputTest, KeysAndButtonsTouchWhereTheGameExpectsTheJumpOrTheTap) {
  Open(standin::Config());
  if (!Running()) return;
  standin::SetKeyTouchAnswer(Answer);
  auto screen = [](const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (const std::string& s : all)
      if (s.rfind("screen ", 0) == 0) out.push_back(s);
    return out;
  };

  g_jumpExpected = g_tapExpected = true;
  Push(Key(SDL_KEYDOWN, SDLK_SPACE));
  SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_SPACE);
  repeat.key.repeat = 1;
  Push(repeat);
  Push(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  Push(Key(SDL_KEYDOWN, SDLK_RETURN));
  Push(Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
  EXPECT_EQ(screen(Drain()),
            (std::vector<std::string>{"screen 100 10 700 400", "screen 100 11 700 400",
                                      "screen 100 12 512 65536", "screen 100 13 512 65536"}));
  g_jumpExpected = g_tapExpected = false; // the release lifts the touch all the same
  Push(Key(SDL_KEYUP, SDLK_SPACE));
  Push(Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  Push(Key(SDL_KEYUP, SDLK_RETURN));
  Push(Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START));
  EXPECT_EQ(screen(Drain()),
            (std::vector<std::string>{"screen 102 10 700 400", "screen 102 11 700 400",
                                      "screen 102 12 512 65536", "screen 102 13 512 65536"}));
  Push(Key(SDL_KEYDOWN, SDLK_SPACE));
  Push(Key(SDL_KEYUP, SDLK_SPACE));
  Push(Key(SDL_KEYDOWN, SDLK_RETURN));
  Push(Key(SDL_KEYUP, SDLK_RETURN));
  EXPECT_EQ(screen(Drain()), std::vector<std::string>{}) << "no touch where none is expected";

  standin::SetKeyTouchAnswer(nullptr);
}

// The steering control's full push either way, as the host answers it while `g_steers`.
bool g_steers = true;
bool SteerAnswer(standin::KeyTouch what, int* x, int* y) {
  if (what != standin::KeyTouch::Left && what != standin::KeyTouch::Right) return false;
  *x = what == standin::KeyTouch::Left ? 100 : 300;
  *y = 500;
  return g_steers;
}

SDL_Event Axis(Uint8 axis, float value) {
  SDL_Event e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = (Sint16)(value * 32767);
  return e;
}

// The arrow keys and the stick hold one finger (id 14) on the game's steering control, where the
// game says the control lies, and lean the accelerometer as well; both arrows at once are no push.
// A held key's repeat presses again where it holds; a push the game does not take yet takes hold
// once it does; a finger let go where the game no longer steers by touch lifts off the screen.
TEST_F(DesktopInputTest, ArrowKeysAndTheStickHoldTheSteeringControlWhereTheGameHasIt) {
  Open(standin::Config());
  if (!Running()) return;
  standin::SetKeyTouchAnswer(SteerAnswer);
  g_steers = true;
  SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_RIGHT);
  repeat.key.repeat = 1;
  ExpectSteps(
      {
          {"right pressed",
           {Key(SDL_KEYDOWN, SDLK_RIGHT)},
           {"key right down", "screen 100 14 300 500", "sensor -0.500000 0.000000"}},
          {"right repeats", {repeat}, {"screen 101 14 300 500"}},
          {"left as well: no push",
           {Key(SDL_KEYDOWN, SDLK_LEFT)},
           {"key left down", "sensor 0.000000 0.000000", "screen 102 14 300 500"}},
          {"right let go: left",
           {Key(SDL_KEYUP, SDLK_RIGHT)},
           {"key right up", "sensor 0.500000 0.000000", "screen 100 14 100 500"}},
          {"left let go",
           {Key(SDL_KEYUP, SDLK_LEFT)},
           {"key left up", "sensor 0.000000 0.000000", "screen 102 14 100 500"}},
          {"stick half right",
           {Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.5f)},
           {"sensor -0.499985 0.000000", "screen 100 14 250 500"}},
          {"stick all the way",
           {Axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f)},
           {"sensor -1.000000 0.000000", "screen 101 14 300 500"}},
          {"the stick over the keys", {Key(SDL_KEYDOWN, SDLK_LEFT)}, {"key left down"}},
          {"stick in its dead zone: the key",
           {Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f)},
           {"sensor 0.500000 0.000000", "screen 101 14 100 500"}},
          {"key let go",
           {Key(SDL_KEYUP, SDLK_LEFT)},
           {"key left up", "sensor 0.000000 0.000000", "screen 102 14 100 500"}},
      },
      true);

  // Pressed where the game steers otherwise: only the lean, until the game takes the finger.
  g_steers = false;
  Push(Key(SDL_KEYDOWN, SDLK_RIGHT));
  EXPECT_EQ(Drain(), (std::vector<std::string>{"key right down", "sensor -0.500000 0.000000"}));
  EXPECT_EQ(Drain(), std::vector<std::string>{}) << "still not taken";
  g_steers = true;
  EXPECT_EQ(Drain(), std::vector<std::string>{"screen 100 14 300 500"});
  // Let go where the game steers otherwise again: off the screen.
  g_steers = false;
  Push(Key(SDL_KEYUP, SDLK_RIGHT));
  std::vector<std::string> got = Drain();
  EXPECT_NE(std::find(got.begin(), got.end(), "screen 102 14 -1 -1"), got.end())
      << ::testing::PrintToString(got);

  standin::SetKeyTouchAnswer(nullptr);
}

// The arrows and Enter, the controller's pad and its start button hold the keys the game reads by
// their state: a key goes down with the first thing that holds it and up with the last, never twice,
// and a key's repeats add nothing. The pad leans and steers as the arrows do; B is the back key.
TEST_F(DesktopInputTest, TheArrowsEnterAndThePadHoldEachKeyOnceWhateverHoldsIt) {
  Open(standin::Config());
  if (!Running()) return;
  SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_UP);
  repeat.key.repeat = 1;
  ExpectSteps(
      {
          {"Return", {Key(SDL_KEYDOWN, SDLK_RETURN)}, {"key enter down"}},
          {"the keypad's Enter and Start as well",
           {Key(SDL_KEYDOWN, SDLK_KP_ENTER), Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START)},
           {}},
          {"Return and Start let go",
           {Key(SDL_KEYUP, SDLK_RETURN), Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START)},
           {}},
          {"the keypad's Enter let go", {Key(SDL_KEYUP, SDLK_KP_ENTER)}, {"key enter up"}},
          {"the pad left",
           {Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
           {"key left down", "sensor 0.500000 0.000000"}},
          {"the arrow as well", {Key(SDL_KEYDOWN, SDLK_LEFT)}, {}},
          {"the pad let go", {Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT)}, {}},
          {"the arrow let go", {Key(SDL_KEYUP, SDLK_LEFT)}, {"key left up", "sensor 0.000000 0.000000"}},
          {"up, and its repeat",
           {Key(SDL_KEYDOWN, SDLK_UP), repeat},
           {"key up down", "sensor 0.000000 0.500000"}},
          {"the pad down and up let go",
           {Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN), Key(SDL_KEYUP, SDLK_UP)},
           {"key down down", "sensor 0.000000 0.000000", "key up up", "sensor 0.000000 -0.500000"}},
          {"the pad right and down let go",
           {Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
            Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_DOWN),
            Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
           {"key right down", "sensor -0.500000 -0.500000", "key down up", "sensor -0.500000 0.000000",
            "key right up", "sensor 0.000000 0.000000"}},
          {"B", {Button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)}, {"key back"}},
          {"B let go", {Button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)}, {}},
      },
      false);
}

} // namespace
