// The event loop stand-in: the queue, the frame count, and delivery of journal input by frame.
#include "internal.h"

#include <bps/navigator.h>
#include <bps/sensor.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

namespace standin {
namespace detail {
namespace {

volatile std::sig_atomic_t g_exitRequested = 0;

} // namespace

State& S() {
  static State* state = new State();
  return *state;
}

bps_event_t MakeEvent(int domain, unsigned code) {
  bps_event_t e;
  e.domain = domain;
  e.code = code;
  return e;
}

void Queue(bps_event_t event) { S().queue.push_back(std::move(event)); }

Host& CurrentHost() { return S().config.backend == Backend::Desktop ? DesktopHost() : HeadlessHost(); }

void Say(FILE* stream, const std::string& text) {
  std::string line = "sprocklet: " + text + "\n";
  fwrite(line.data(), 1, line.size(), stream);
  fflush(stream);
}

void SetFailure(const std::string& message, bool say) {
  if (say) Say(stderr, message);
  if (S().failure.empty()) S().failure = message;
}

void Deliver(const JournalEvent& in) {
  State& s = S();
  using K = JournalEvent::Kind;
  switch (in.kind) {
  case K::Touch: {
    if (!s.context || !s.context->eventsRequested) return;
    bps_event_t e = MakeEvent(kScreenDomain, 0);
    e.screen.type = in.touchType;
    e.screen.position[0] = in.x;
    e.screen.position[1] = in.y;
    e.screen.touchId = in.touchId;
    Queue(std::move(e));
    return;
  }
  case K::KeyBack:
  case K::Key: {
    if (!s.context || !s.context->eventsRequested) return;
    bps_event_t e = MakeEvent(kScreenDomain, 0);
    e.screen.type = SCREEN_EVENT_KEYBOARD;
    e.screen.keySym = in.kind == K::KeyBack ? 8 : in.value;
    e.screen.keyFlags = in.kind == K::Key && in.keyDown ? KEY_DOWN : 0;
    Queue(std::move(e));
    return;
  }
  case K::Tilt: {
    bool same = in.tilt[0] == s.tilt[0] && in.tilt[1] == s.tilt[1] && in.tilt[2] == s.tilt[2];
    for (int i = 0; i < 3; ++i)
      s.tilt[i] = in.tilt[i];
    if (!s.sensorEvents || (same && s.skipDuplicates)) return;
    bps_event_t e = MakeEvent(kSensorDomain, SENSOR_ACCELEROMETER_READING);
    for (int i = 0; i < 3; ++i)
      e.xyz[i] = in.tilt[i];
    Queue(std::move(e));
    return;
  }
  case K::NavExit:
  case K::NavWindow:
  case K::NavSwipeDown:
  case K::NavOrientation: {
    if (!s.navigatorEvents) return;
    unsigned code = in.kind == K::NavExit        ? NAVIGATOR_EXIT
                    : in.kind == K::NavWindow    ? NAVIGATOR_WINDOW_STATE
                    : in.kind == K::NavSwipeDown ? NAVIGATOR_SWIPE_DOWN
                                                 : NAVIGATOR_ORIENTATION_CHECK;
    bps_event_t e = MakeEvent(kNavigatorDomain, code);
    e.value = in.value;
    Queue(std::move(e));
    return;
  }
  case K::StorePurchase:
  case K::StoreRestore:
    StoreApplyRule(in);
    return;
  }
}

namespace {

const char kRecordingHeader[] = "# recorded session\n";

// The recording is kept by the main thread, and written by the host's watcher when that thread is
// held: never while the one is in the middle of changing it.
std::mutex g_recording;

// Keeps an input for the recording, within what a journal may hold, so that the recording always
// loads again: past that only the run's end is kept (room is left for it), and one line says so.
void Record(const JournalEvent& event) {
  State& s = S();
  const std::string line = FormatJournalEvent(event) + "\n";
  const size_t kRoomForTheEnd = 32;
  size_t most = kJournalMostBytes - (sizeof kRecordingHeader - 1);
  if (event.kind != JournalEvent::Kind::NavExit) most -= kRoomForTheEnd;
  {
    std::lock_guard<std::mutex> hold(g_recording);
    if (s.recorded.size() + line.size() <= most) {
      s.recorded += line;
      return;
    }
    if (s.recordingFull) return;
    s.recordingFull = true;
  }
  Say(stderr, "the recording " + s.config.recordPath + " is full (" + std::to_string(kJournalMostBytes) +
                  " bytes, the most a journal may hold): the input from frame " +
                  std::to_string(event.frame) + " on is not recorded");
}

void WriteRecordingHeld() {
  State& s = S();
  if (s.config.recordPath.empty() || s.recordingWritten) return;
  s.recordingWritten = true;
  std::string error;
  if (!WriteFileAtomically(s.config.recordPath, kRecordingHeader + s.recorded, &error)) SetFailure(error);
}

// Delivers an input of this frame and keeps it for the recording.
void Feed(JournalEvent event) {
  State& s = S();
  event.frame = s.frame;
  if (!s.config.recordPath.empty()) Record(event);
  Deliver(event);
}

void FeedExit() {
  JournalEvent exit;
  exit.kind = JournalEvent::Kind::NavExit;
  Feed(exit);
}

} // namespace

void Produce(JournalEvent event) { Feed(std::move(event)); }

namespace {

void BeginFrame() {
  State& s = S();
  ++s.frame;
  if (s.config.exitAfterFrames >= 0 && s.frame >= s.config.exitAfterFrames && !s.exitPosted) {
    s.exitPosted = true;
    FeedExit();
  }
}

// Gathers everything due at the current frame into the queue.
void Gather() {
  State& s = S();
  CurrentHost().Pump();
  const std::vector<JournalEvent>& journal = s.config.journal;
  while (s.nextJournal < journal.size() && journal[s.nextJournal].frame <= s.frame)
    Feed(journal[s.nextJournal++]);
  // Held until the game listens to the navigator, so that an early signal is not lost.
  if (g_exitRequested && !s.requestedExitDelivered && s.navigatorEvents) {
    s.requestedExitDelivered = true;
    FeedExit();
  }
  StoreDeliverDue();
}

bool MoreInputLater() {
  State& s = S();
  return s.nextJournal < s.config.journal.size() || !s.answers.empty() ||
         (s.config.exitAfterFrames >= 0 && !s.exitPosted);
}

} // namespace
} // namespace detail

using namespace detail;

void Configure(const Config& config) {
  State& s = S();
  s.~State();
  new (&s) State();
  s.config = config;
}

const Config& CurrentConfig() { return S().config; }
int CurrentFrame() { return S().frame; }

bool FixedRandomSeed(unsigned* seed) {
  if (!S().config.hasSeed) return false;
  if (seed) *seed = S().config.seed;
  return true;
}
const std::string& Failure() { return S().failure; }
const NavigatorLog& Navigator() { return S().navigator; }

void Post(const JournalEvent& event) { Deliver(event); }

void RequestExit() { g_exitRequested = 1; }
bool ExitRequested() { return g_exitRequested != 0; }

void WriteRecording() {
  std::lock_guard<std::mutex> hold(g_recording);
  WriteRecordingHeld();
}

bool WriteRecordingOfAnEnd() {
  State& s = S();
  if (s.config.recordPath.empty()) return true;
  std::unique_lock<std::mutex> hold(g_recording, std::try_to_lock);
  if (!hold.owns_lock()) return false;
  if (!s.recordingWritten) {
    JournalEvent exit;
    exit.kind = JournalEvent::Kind::NavExit;
    exit.frame = s.frame;
    hold.unlock();
    Record(exit);
    hold.lock();
  }
  WriteRecordingHeld();
  return s.failure.empty();
}

void SetKeyTouchAnswer(KeyTouchAnswer answer) { S().keyTouch = answer; }

void AfterSwap() {
  State& s = S();
  CurrentHost().AfterSwap();
  AdvanceAudioClock(s.frame);
  if (!CurrentHost().Paced()) return;
  using Clock = std::chrono::steady_clock;
  const Clock::duration period = std::chrono::microseconds(16667), slack = std::chrono::milliseconds(2);
  const Clock::time_point now = Clock::now();
  // The first frame, or one that came late, counts from now instead of hurrying to catch up.
  if (s.nextFrameAt == Clock::time_point() || now >= s.nextFrameAt + period) {
    s.nextFrameAt = now;
    return;
  }
  s.nextFrameAt += period;
  if (s.nextFrameAt - now > slack)
    std::this_thread::sleep_until(s.nextFrameAt);
  else if (s.nextFrameAt > now)
    s.nextFrameAt = now; // a swap that waited for the display keeps its pace: no drifting ahead of it
}

} // namespace standin

using namespace standin;
using namespace standin::detail;

extern "C" {

int bps_initialize(void) {
  S().bpsUp = true;
  return BPS_SUCCESS;
}

void bps_shutdown(void) {
  State& s = S();
  if (!s.bpsUp) return;
  s.bpsUp = false;
  WriteRecording();
}

int bps_get_event(bps_event_t** event, int timeout_ms) {
  if (!event) return BPS_FAILURE;
  *event = nullptr;
  State& s = S();
  if (!s.bpsUp) return BPS_FAILURE;
  for (;;) {
    if (s.cyclePending) {
      s.cyclePending = false;
      BeginFrame();
    }
    Gather();
    if (!s.queue.empty()) {
      s.current = std::move(s.queue.front());
      s.queue.pop_front();
      *event = &s.current;
      return BPS_SUCCESS;
    }
    // Nothing pending: the caller runs a game cycle now, which ends this frame.
    s.cyclePending = true;
    if (timeout_ms == 0) return BPS_SUCCESS;
    if (!CurrentHost().WaitForInput(timeout_ms < 0 ? 50 : timeout_ms) && !MoreInputLater())
      return BPS_SUCCESS; // a wait for nothing would never end
    if (timeout_ms > 0) timeout_ms = 0;
  }
}

int bps_event_get_domain(bps_event_t* event) { return event ? event->domain : -1; }
unsigned bps_event_get_code(bps_event_t* event) { return event ? event->code : 0; }

} // extern "C"
