// The desktop host: an SDL2 window on X11 whose handle EGL renders into; mouse or touch, window
// and keyboard events, and a controller become the platform's events; the alert is a message box
// and a URL opens in the desktop's browser.
#include "internal.h"

#include <EGL/eglext.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <bps/navigator.h>
#include <screen/screen.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace standin {
namespace detail {
namespace desktop {
namespace {

struct Desktop {
  _screen_window* window = nullptr;
  SDL_GameController* controller = nullptr;
  int windowState = NAVIGATOR_WINDOW_FULLSCREEN;
  bool mouseDown = false;
  bool exitProduced = false;
  SDL_FingerID fingers[10] = {};
  bool fingerUsed[10] = {};
  // The touches held by Space, the A button, Enter and the start button.
  struct HeldTouch {
    bool down = false;
    int x = 0, y = 0;
  } keyTouches[4];
  // The finger the arrow keys and the stick hold on the on-screen steering control.
  HeldTouch steer;
  float stick[2] = {0, 0};
  float lastTilt[2] = {0, 0};
  // The keys the game reads as held, each by the sources (a HeldBy bit each) that hold it now.
  unsigned held[5] = {};
};
Desktop d;

// The keys the game reads by their state, as the screen service names them.
enum HeldKey { kHeldLeft, kHeldRight, kHeldUp, kHeldDown, kHeldEnter };
const int kHeldKeySymbol[] = {KEYCODE_LEFT, KEYCODE_RIGHT, KEYCODE_UP, KEYCODE_DOWN, KEYCODE_RETURN};
// What holds a key: the keyboard's own key, the keypad's Enter, the controller's pad or button.
enum HeldBy : unsigned { kByKeyboard = 1, kByKeypad = 2, kByController = 4 };

constexpr float kKeyTilt = 0.5f;
constexpr int kKeyTouchId = 10;
enum KeyTouchSource { kSpace, kButtonA, kEnter, kButtonStart };
constexpr int kSteerTouchId = kKeyTouchId + 4;
constexpr float kStickDeadZone = 0.15f;

SDL_Window* Sdl(_screen_window* w) { return w ? static_cast<SDL_Window*>(w->sdlWindow) : nullptr; }

// Window coordinates to display pixels (the window may have been resized by the desktop), held to
// what a journal takes, so that a recording always replays.
void ToDisplay(float wx, float wy, int* x, int* y) {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(Sdl(d.window), &ww, &wh);
  float fx = wx * (float)d.window->bufferSize[0] / (float)(ww > 0 ? ww : 1);
  float fy = wy * (float)d.window->bufferSize[1] / (float)(wh > 0 ? wh : 1);
  const float bound = (float)kMaxTouchPosition;
  *x = (int)std::clamp(fx, -bound, bound);
  *y = (int)std::clamp(fy, -bound, bound);
}

void Touch(int type, int id, int x, int y) {
  JournalEvent e;
  e.kind = JournalEvent::Kind::Touch;
  e.touchType = type;
  e.touchId = id;
  e.x = x;
  e.y = y;
  Produce(e);
}

void Navigator(JournalEvent::Kind kind, int value = 0) {
  JournalEvent e;
  e.kind = kind;
  e.value = value;
  Produce(e);
}

// Closing the window also ends in SDL_QUIT: the navigator says exit once.
void Exit() {
  if (d.exitProduced) return;
  d.exitProduced = true;
  Navigator(JournalEvent::Kind::NavExit);
}

void WindowState(int state) {
  if (state == d.windowState) return;
  d.windowState = state;
  Navigator(JournalEvent::Kind::NavWindow, state);
}

bool Held(HeldKey key) { return d.held[key] != 0; }

void UpdateTilt() {
  float x =
      d.stick[0] != 0 ? -d.stick[0] : (Held(kHeldLeft) ? kKeyTilt : 0) - (Held(kHeldRight) ? kKeyTilt : 0);
  float y = d.stick[1] != 0 ? -d.stick[1] : (Held(kHeldUp) ? kKeyTilt : 0) - (Held(kHeldDown) ? kKeyTilt : 0);
  if (x == d.lastTilt[0] && y == d.lastTilt[1]) return;
  d.lastTilt[0] = x;
  d.lastTilt[1] = y;
  JournalEvent e;
  e.kind = JournalEvent::Kind::Tilt;
  e.tilt[0] = x;
  e.tilt[1] = y;
  e.tilt[2] = 0;
  Produce(e);
}

// A key that stands for a touch: pressed, it touches where the game answers, if it answers;
// released, it lifts that touch where it went down.
void KeyTouched(KeyTouchSource source, KeyTouch what, bool down) {
  Desktop::HeldTouch& t = d.keyTouches[source];
  if (down) {
    if (t.down || !S().keyTouch || !S().keyTouch(what, &t.x, &t.y)) return;
    t.x = std::clamp(t.x, -kMaxTouchPosition, kMaxTouchPosition);
    t.y = std::clamp(t.y, -kMaxTouchPosition, kMaxTouchPosition);
    t.down = true;
    Touch(SCREEN_EVENT_MTOUCH_TOUCH, kKeyTouchId + source, t.x, t.y);
  } else if (t.down) {
    t.down = false;
    Touch(SCREEN_EVENT_MTOUCH_RELEASE, kKeyTouchId + source, t.x, t.y);
  }
}

// How far the arrow keys or the stick push the steering control: -1 all the way left, 1 all the
// way right, 0 not at all (both arrows held cancel out, as they stand for one finger).
float SteerPush() {
  if (d.stick[0] != 0) return d.stick[0];
  return (Held(kHeldRight) ? 1.0f : 0.0f) - (Held(kHeldLeft) ? 1.0f : 0.0f);
}

// Where a finger holds the game's steering control pushed this far, in display pixels: on the line
// from the control's centre to its full push that way. False where the game steers otherwise now.
bool SteerPoint(float push, int* x, int* y) {
  int lx = 0, ly = 0, rx = 0, ry = 0;
  if (!S().keyTouch || !S().keyTouch(KeyTouch::Left, &lx, &ly) || !S().keyTouch(KeyTouch::Right, &rx, &ry))
    return false;
  const double cx = ((double)lx + rx) / 2, cy = ((double)ly + ry) / 2;
  const double a = std::min(std::fabs((double)push), 1.0);
  const double ex = push > 0 ? rx : lx, ey = push > 0 ? ry : ly;
  const double bound = kMaxTouchPosition;
  *x = (int)std::lround(std::clamp(cx + (ex - cx) * a, -bound, bound));
  *y = (int)std::lround(std::clamp(cy + (ey - cy) * a, -bound, bound));
  return true;
}

// The steering finger follows the keys and the stick: it touches down when they push and the game
// steers by touch, moves with the push (and, again, on a held key's repeat, as a finger resting on
// the control keeps it held after the hero's steering was let go), and lifts when they let go.
// Where the game no longer steers by touch (paused, the level over, another screen), a held finger
// stays where it is, and lifts off the screen, so that its release presses nothing shown there now.
void Steer(bool again) {
  Desktop::HeldTouch& t = d.steer;
  const float push = SteerPush();
  int x = 0, y = 0;
  if (push == 0) {
    if (!t.down) return;
    t.down = false;
    if (!SteerPoint(1, &x, &y)) t.x = t.y = -1;
    Touch(SCREEN_EVENT_MTOUCH_RELEASE, kSteerTouchId, t.x, t.y);
    return;
  }
  if (!SteerPoint(push, &x, &y)) return;
  const bool moved = x != t.x || y != t.y;
  t.x = x;
  t.y = y;
  if (!t.down) {
    t.down = true;
    Touch(SCREEN_EVENT_MTOUCH_TOUCH, kSteerTouchId, x, y);
  } else if (moved || again) {
    Touch(SCREEN_EVENT_MTOUCH_MOVE, kSteerTouchId, x, y);
  }
}

// A key the game reads by its state goes down when a first source holds it and up when the last lets
// go, so that the keyboard and a controller together never press it twice; the arrows also lean
// and steer as the scheme's own control.
void Hold(HeldKey key, HeldBy source, bool down) {
  unsigned& by = d.held[key];
  const bool was = by != 0;
  by = down ? by | source : by & ~(unsigned)source;
  if (was == (by != 0)) return;
  JournalEvent e;
  e.kind = JournalEvent::Kind::Key;
  e.value = kHeldKeySymbol[key];
  e.keyDown = by != 0;
  Produce(e);
  if (key == kHeldEnter) return;
  UpdateTilt();
  if (key == kHeldLeft || key == kHeldRight) Steer(false);
}

HeldKey PadKey(Uint8 button) {
  return button == SDL_CONTROLLER_BUTTON_DPAD_LEFT    ? kHeldLeft
         : button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? kHeldRight
         : button == SDL_CONTROLLER_BUTTON_DPAD_UP    ? kHeldUp
                                                      : kHeldDown;
}

int FingerSlot(SDL_FingerID id, bool claim) {
  for (int i = 0; i < 10; ++i)
    if (d.fingerUsed[i] && d.fingers[i] == id) return i;
  if (!claim) return -1;
  for (int i = 0; i < 10; ++i)
    if (!d.fingerUsed[i]) {
      d.fingerUsed[i] = true;
      d.fingers[i] = id;
      return i;
    }
  return -1;
}

bool AnyFinger() {
  for (bool used : d.fingerUsed)
    if (used) return true;
  return false;
}

void Handle(const SDL_Event& ev) {
  switch (ev.type) {
  case SDL_QUIT:
    Exit();
    break;
  case SDL_WINDOWEVENT:
    switch (ev.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Exit();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      WindowState(NAVIGATOR_WINDOW_INVISIBLE);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (d.windowState == NAVIGATOR_WINDOW_FULLSCREEN) WindowState(NAVIGATOR_WINDOW_THUMBNAIL);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      WindowState(NAVIGATOR_WINDOW_FULLSCREEN);
      break;
    }
    break;
  case SDL_KEYDOWN:
  case SDL_KEYUP: {
    bool down = ev.type == SDL_KEYDOWN;
    SDL_Keycode k = ev.key.keysym.sym;
    if (k == SDLK_ESCAPE && down && !ev.key.repeat) Navigator(JournalEvent::Kind::NavSwipeDown);
    if (k == SDLK_BACKSPACE && down && !ev.key.repeat) Navigator(JournalEvent::Kind::KeyBack);
    if (k == SDLK_SPACE) KeyTouched(kSpace, KeyTouch::Jump, down);
    if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && !ev.key.repeat)
      Hold(kHeldEnter, k == SDLK_RETURN ? kByKeyboard : kByKeypad, down);
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) KeyTouched(kEnter, KeyTouch::Tap, down);
    int index = k == SDLK_LEFT ? 0 : k == SDLK_RIGHT ? 1 : k == SDLK_UP ? 2 : k == SDLK_DOWN ? 3 : -1;
    // The arrows' indexes are the held keys' own; a repeat only holds the steering finger again.
    if (index >= 0 && !ev.key.repeat) Hold((HeldKey)index, kByKeyboard, down);
    if ((index == 0 || index == 1) && ev.key.repeat) Steer(true);
    break;
  }
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
  case SDL_MOUSEMOTION: {
    if (ev.button.which == SDL_TOUCH_MOUSEID || AnyFinger()) break;
    int x, y;
    if (ev.type == SDL_MOUSEMOTION) {
      if (!d.mouseDown) break;
      ToDisplay((float)ev.motion.x, (float)ev.motion.y, &x, &y);
      Touch(SCREEN_EVENT_MTOUCH_MOVE, 0, x, y);
      break;
    }
    if (ev.button.button != SDL_BUTTON_LEFT) break;
    bool down = ev.type == SDL_MOUSEBUTTONDOWN;
    if (down == d.mouseDown) break;
    d.mouseDown = down;
    ToDisplay((float)ev.button.x, (float)ev.button.y, &x, &y);
    Touch(down ? SCREEN_EVENT_MTOUCH_TOUCH : SCREEN_EVENT_MTOUCH_RELEASE, 0, x, y);
    break;
  }
  case SDL_FINGERDOWN:
  case SDL_FINGERMOTION:
  case SDL_FINGERUP: {
    if (d.mouseDown) break;
    int slot = FingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
    if (slot < 0) break;
    int ww = 1, wh = 1, x, y;
    SDL_GetWindowSize(Sdl(d.window), &ww, &wh);
    ToDisplay(ev.tfinger.x * (float)ww, ev.tfinger.y * (float)wh, &x, &y);
    int type = ev.type == SDL_FINGERDOWN ? SCREEN_EVENT_MTOUCH_TOUCH
               : ev.type == SDL_FINGERUP ? SCREEN_EVENT_MTOUCH_RELEASE
                                         : SCREEN_EVENT_MTOUCH_MOVE;
    if (ev.type == SDL_FINGERUP) d.fingerUsed[slot] = false;
    Touch(type, slot, x, y);
    break;
  }
  case SDL_CONTROLLERDEVICEADDED:
    if (!d.controller) d.controller = SDL_GameControllerOpen(ev.cdevice.which);
    break;
  case SDL_CONTROLLERDEVICEREMOVED:
    if (d.controller &&
        ev.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(d.controller))) {
      SDL_GameControllerClose(d.controller);
      d.controller = nullptr;
      d.stick[0] = d.stick[1] = 0;
      UpdateTilt();
      Steer(false);
      for (int key = kHeldLeft; key <= kHeldEnter; ++key)
        Hold((HeldKey)key, kByController, false);
    }
    break;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP: {
    bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
    switch (ev.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A:
      KeyTouched(kButtonA, KeyTouch::Jump, down);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      if (down) Navigator(JournalEvent::Kind::KeyBack);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      Hold(kHeldEnter, kByController, down);
      KeyTouched(kButtonStart, KeyTouch::Tap, down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      Hold(PadKey(ev.cbutton.button), kByController, down);
      break;
    }
    break;
  }
  case SDL_CONTROLLERAXISMOTION:
    if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
      float v = (float)ev.caxis.value / 32767.0f;
      if (v > -kStickDeadZone && v < kStickDeadZone) v = 0;
      d.stick[ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1] = v;
      UpdateTilt();
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Steer(false);
    }
    break;
  }
}

} // namespace

bool Open() {
  d = Desktop();
  // EGL renders through the X11 platform, so SDL must use X11 as well.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const char* display = getenv("DISPLAY");
    std::string where = display && *display ? std::string("the display '") + display + "' does not open (" +
                                                  SDL_GetError() + ")"
                                            : std::string("DISPLAY is not set");
    // Said by the start-up's one line.
    SetFailure("no display for a window: " + where + "; --headless runs without one", false);
    return false;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER); // optional: the arrow keys steer as the stick does
  return true;
}

bool DesktopSize(int* width, int* height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
    SetFailure(std::string("the desktop's size is unknown (") + SDL_GetError() +
                   "), so --fullscreen has none",
               false);
    return false;
  }
  *width = mode.w;
  *height = mode.h;
  return true;
}

void Close() {
  if (d.controller) SDL_GameControllerClose(d.controller);
  d = Desktop();
  SDL_Quit();
}

bool CreateWindow(_screen_window* window) {
  SDL_Window* w = SDL_CreateWindow(
      "Sprocklet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window->bufferSize[0],
      window->bufferSize[1], SDL_WINDOW_HIDDEN | (S().config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!w) {
    Say(stderr, std::string("SDL_CreateWindow: ") + SDL_GetError());
    return false;
  }
  window->sdlWindow = w;
  d.window = window;
  return true;
}

void DestroyWindow(_screen_window* window) {
  if (Sdl(window)) SDL_DestroyWindow(Sdl(window));
  window->sdlWindow = nullptr;
  if (d.window == window) d.window = nullptr;
}

void ShowWindow(_screen_window* window) {
  if (!Sdl(window)) return;
  SDL_ShowWindow(Sdl(window));
  SDL_RaiseWindow(Sdl(window));
}

void ResizeWindow(_screen_window* window) {
  if (Sdl(window)) SDL_SetWindowSize(Sdl(window), window->bufferSize[0], window->bufferSize[1]);
}

unsigned long NativeWindow(_screen_window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Sdl(window) || !SDL_GetWindowWMInfo(Sdl(window), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return (unsigned long)info.info.x11.window;
}

void Pump() {
  if (!d.window) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev))
    Handle(ev);
  // A push held where the game did not steer by touch (a menu, the pause, the tilt scheme) takes
  // hold as soon as it does.
  if (!d.steer.down && SteerPush() != 0) Steer(false);
}

void WaitForInput(int ms) { SDL_WaitEventTimeout(nullptr, ms); }

void ShowMessage(const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Sprocklet", text.c_str(), Sdl(d.window));
}

void OpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) Say(stderr, std::string("navigator_invoke: ") + SDL_GetError());
}

class SdlHost : public Host {
public:
  bool Open(int* displayWidth, int* displayHeight) override {
    if (!desktop::Open()) return false;
    if (S().config.fullscreen && !DesktopSize(displayWidth, displayHeight)) {
      desktop::Close();
      return false;
    }
    return true;
  }
  void Close() override { desktop::Close(); }
  bool CreateWindow(_screen_window* window) override { return desktop::CreateWindow(window); }
  void DestroyWindow(_screen_window* window) override { desktop::DestroyWindow(window); }
  void ShowWindow(_screen_window* window) override { desktop::ShowWindow(window); }
  void ResizeWindow(_screen_window* window) override {
    if (window->buffers > 0) desktop::ResizeWindow(window);
  }
  EGLenum EglPlatform() const override { return EGL_PLATFORM_X11_KHR; }
  // The window has the screen's default 24-bit visual, which only an 8-8-8 configuration matches.
  bool ChooseEglConfig(EGLDisplay display, EGLConfig* config) override {
    return FindEglConfig(display, 8, 8, 8, 0, EGL_WINDOW_BIT, config);
  }
  EGLSurface CreateEglSurface(EGLDisplay display, EGLConfig config, _screen_window* window) override {
    return eglCreateWindowSurface(display, config, (EGLNativeWindowType)NativeWindow(window), nullptr);
  }
  void Pump() override {
    if (S().backendOpen) desktop::Pump();
  }
  bool WaitForInput(int ms) override {
    if (!S().backendOpen) return false;
    desktop::WaitForInput(ms);
    return true;
  }
  void AfterSwap() override {}
  // The game's clock counts frames: a window keeps the device's 60 a second.
  bool Paced() const override { return true; }
  void ShowMessage(const std::string& text) override {
    if (S().backendOpen)
      desktop::ShowMessage(text);
    else
      Say(stderr, "dialog: " + text);
  }
  void OpenUrl(const std::string& url) override { desktop::OpenUrl(url); }
};

} // namespace desktop

Host& DesktopHost() {
  static desktop::SdlHost host;
  return host;
}

} // namespace detail
} // namespace standin
