// Shared state of the platform stand-in's services (one process, one main thread).
#pragma once

#include "standin/standin.h"

#include <bps/bps.h>
#include <screen/screen.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct _screen_event {
  int type = 0;
  int position[2] = {0, 0};
  int touchId = 0;
  int keySym = 0;
  int keyFlags = 0;
};

struct bps_event_t {
  int domain = 0;
  unsigned code = 0;
  _screen_event screen;
  int value = 0; // window state or orientation angle
  float xyz[3] = {0, 0, 0};
  // payment answers
  int response = 0;
  unsigned requestId = 0;
  std::vector<std::pair<std::string, int>> items; // SKU, item state
  int errorId = 0;
  std::string errorText;
  bool hasErrorText = false;
};

struct _screen_display {
  int size[2] = {0, 0};
};

struct _screen_window {
  int bufferSize[2] = {0, 0};
  int sourceSize[2] = {0, 0};
  int rotation = 0;
  int format = 0;
  int usage = 0;
  int buffers = 0;
  std::string group;
  void* sdlWindow = nullptr;
};

struct _screen_context {
  bool eventsRequested = false;
};

namespace standin {
namespace detail {

enum Domain { kScreenDomain = 1, kNavigatorDomain, kSensorDomain, kDialogDomain, kPaymentDomain };

struct PendingAnswer {
  int dueFrame = 0;
  bps_event_t event;
  std::string boughtSku; // remembered when the answer is delivered
};

struct StoreRule {
  JournalEvent::Outcome outcome = JournalEvent::Outcome::Success;
  int delayFrames = 30;
  int errorId = 0;
  std::string errorText;
};

struct State {
  Config config;
  bool bpsUp = false;
  int frame = 0;
  bool cyclePending = false;
  bool exitPosted = false;
  bool requestedExitDelivered = false;
  // When a paced run's next frame may begin.
  std::chrono::steady_clock::time_point nextFrameAt;
  size_t nextJournal = 0;
  std::deque<bps_event_t> queue;
  bps_event_t current;

  _screen_context* context = nullptr;
  _screen_display display;
  bool backendOpen = false;

  bool navigatorEvents = false;
  NavigatorLog navigator;

  bool dialogEvents = false;

  bool sensorEvents = false;
  bool skipDuplicates = false;
  unsigned sensorRate = 0;
  float tilt[3] = {0, 0, 0};

  bool paymentEvents = false;
  bool localConnection = false;
  unsigned nextRequestId = 1;
  StoreRule purchaseRule;
  StoreRule restoreRule;
  std::vector<PendingAnswer> answers;

  std::string recorded;
  bool recordingFull = false; // at the most a journal may hold: later input is not recorded
  bool recordingWritten = false;
  std::string failure;

  KeyTouchAnswer keyTouch = nullptr;
};

State& S();

bps_event_t MakeEvent(int domain, unsigned code);
void Queue(bps_event_t event);
// Turns an input event into platform events (or a store rule), now.
void Deliver(const JournalEvent& event);
// An event produced by the desktop: delivered and, when recording, written to the journal.
void Produce(JournalEvent event);
// One line of the stand-in on the terminal, as the program's own lines are: "sprocklet: " first, one
// write, flushed. A line the terminal cannot take (a closed pipe) is dropped.
void Say(FILE* stream, const std::string& text);
// Keeps the run's first hard failure; says it on stderr unless its caller says it otherwise.
void SetFailure(const std::string& message, bool say = true);

// Simulated store.
void StoreDeliverDue();
void StoreApplyRule(const JournalEvent& event);

// The PCM output, after frame `frame` was presented: a WAV file clocked by frames takes that frame's
// sound (waiting a little for the mixer when the run is ahead of it).
void AdvanceAudioClock(int frame);

// What differs between the stand-in's two hosts, each in a file of its own: a desktop window (SDL2,
// EGL on X11: desktop.cpp) and a headless run (EGL without a display: headless.cpp). The services
// call the host of the configured backend.
class Host {
public:
  virtual ~Host() = default;
  // With the screen context: the host's display (its size, which full screen takes from the desktop)
  // comes up, or false with the reason kept (SetFailure); and goes down.
  virtual bool Open(int* displayWidth, int* displayHeight) = 0;
  virtual void Close() = 0;
  virtual bool CreateWindow(_screen_window* window) = 0;
  virtual void DestroyWindow(_screen_window* window) = 0;
  virtual void ShowWindow(_screen_window* window) = 0;
  virtual void ResizeWindow(_screen_window* window) = 0;
  // EGL: the platform of the display, the configuration and the surface of a window.
  virtual EGLenum EglPlatform() const = 0;
  virtual bool ChooseEglConfig(EGLDisplay display, EGLConfig* config) = 0;
  virtual EGLSurface CreateEglSurface(EGLDisplay display, EGLConfig config, _screen_window* window) = 0;
  // The event loop: input of the host itself taken in; a wait for it (false: the host has none to
  // wait for); a frame presented; whether frames keep 60 a second.
  virtual void Pump() = 0;
  virtual bool WaitForInput(int ms) = 0;
  virtual void AfterSwap() = 0;
  virtual bool Paced() const = 0;
  // The alert dialog's text and a URL to open.
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void OpenUrl(const std::string& url) = 0;
};

Host& DesktopHost();
Host& HeadlessHost();
Host& CurrentHost();

} // namespace detail
} // namespace standin
