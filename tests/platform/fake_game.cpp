// The logging application object of the platform tests, and the program's factory for it.
#include "fake_game.h"

#include "platform_services.h"

#include <cstdio>

FakeSetup g_fakeSetup;
std::vector<std::string> g_fakeLog;
WindowSeen g_windowSeen;

namespace {

// Formats up to four ints into a 128-byte buffer, and snprintf cuts anything longer; arguments the
// format does not use are ignored, e.g. Text("init %d %d", 480, 281) gives "init 480 281".
std::string Text(const char* format, int a, int b = 0, int c = 0, int d = 0) {
  char buf[128];
  snprintf(buf, sizeof buf, format, a, b, c, d);
  return buf;
}

} // namespace

FakeGame::FakeGame() {
  // Read once at construction, so a test must set orientationMode before the program asks
  // CreateGameObject for the game.
  m_nIPhoneOrientation = g_fakeSetup.orientationMode;
  // Only with withSound is a LoggingSound made, so only then do window-state changes show as sound
  // entries in the log.
  if (g_fakeSetup.withSound) m_pSoundSystem = new LoggingSound();
}

// Tests expect "deleted" as the last entry, which shows that the program released the game object.
FakeGame::~FakeGame() { g_fakeLog.push_back("deleted"); }

bool FakeGame::Init(int w, int h) {
  g_fakeLog.push_back(Text("init %d %d", w, h));
  m_nScreenWidth = w;
  m_nScreenHeight = h;
  // The accelerometer starts only on request, so a test can show that readings never reach a game
  // that did not start it.
  if (g_fakeSetup.startAccelerometer) Accel_Init();
  // A false initResult drives the program down its start-up failure path after Init has been
  // logged.
  return g_fakeSetup.initResult;
}

bool FakeGame::RunGameCycle() {
  g_fakeLog.push_back("cycle");
  // Each cycle overwrites g_windowSeen, so after a run it holds what the last cycle saw of the
  // rotation, the window buffer and the EGL surface.
  bbutil_get_screen_rotation_angle(g_windowSeen.rotation);
  screen_get_window_property_iv(screen_win, SCREEN_PROPERTY_BUFFER_SIZE, g_windowSeen.buffer);
  eglQuerySurface(egl_disp, egl_surf, EGL_WIDTH, &g_windowSeen.surface[0]);
  eglQuerySurface(egl_disp, egl_surf, EGL_HEIGHT, &g_windowSeen.surface[1]);
  double x, y, z;
  if (Accel_GetValues(x, y, z)) {
    char buf[96];
    snprintf(buf, sizeof buf, "tilt %g %g %g", x, y, z);
    // Kept across cycles and across game objects, so a reading is logged only when it differs from
    // the one before and a steady tilt gives one entry.
    static std::string last;
    if (last != buf) g_fakeLog.push_back(last = buf);
  }
  return true;
}

int FakeGame::NotifyPointerEvent(int x, int y, int type) {
  g_fakeLog.push_back(Text("pointer %d %d %d", x, y, type));
  return 1;
}

int FakeGame::NotifyMultiTouchPointerEvent(int x, int y, int id, int type) {
  g_fakeLog.push_back(Text("multi %d %d id %d type %d", x, y, id, type));
  return 1;
}

int FakeGame::NotifyKeyEvent(GameKey key, int state) {
  g_fakeLog.push_back(Text("key %d %d", key, state));
  return 1;
}

bool FakeGame::OnGraffitiChar(int c) {
  g_fakeLog.push_back(Text("char %d", c));
  return true;
}

bool FakeGame::Pause() {
  g_fakeLog.push_back("pause");
  return true;
}

void FakeGame::OnInAppPurchaseResult(CommonString id, int result) {
  g_fakeLog.push_back("purchase " + std::string(id.c_str()) + " " + std::to_string(result));
}

void FakeGame::OnInAppPurchasesRestoreFinished() { g_fakeLog.push_back("restore finished"); }

// createNothing makes the factory answer null, which the start-up failure test uses to reach the
// program's null-game path.
CGameBase* CreateGameObject() { return g_fakeSetup.createNothing ? nullptr : new FakeGame(); }
