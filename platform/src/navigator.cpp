// The navigator stand-in: its events come from the journal or the desktop window; an accepted
// orientation check is followed by the orientation event itself.
#include "internal.h"

#include <bps/navigator.h>

#include <cstdio>

using namespace standin;
using namespace standin::detail;

extern "C" {

int navigator_get_domain(void) { return kNavigatorDomain; }

// Flags are ignored. The flag set here decides whether an accepted orientation check queues its
// follow-up event.
int navigator_request_events(int /*flags*/) {
  S().navigatorEvents = true;
  return BPS_SUCCESS;
}

int navigator_rotation_lock(bool locked) {
  S().navigator.rotationLocked = locked;
  return BPS_SUCCESS;
}

// *err is always cleared. A null or empty url fails and is not recorded; otherwise the url is
// recorded and then handed to the host.
int navigator_invoke(const char* url, char** err) {
  if (err) *err = nullptr;
  if (!url || !*url) return BPS_FAILURE;
  State& s = S();
  s.navigator.invokedUrls.push_back(url);
  CurrentHost().OpenUrl(url);
  return BPS_SUCCESS;
}

// For a window event, the event's value holds the window state; a null event gives 0.
navigator_window_state_t navigator_event_get_window_state(bps_event_t* event) {
  return (navigator_window_state_t)(event ? event->value : 0);
}

int navigator_event_get_orientation_angle(bps_event_t* event) { return event ? event->value : 0; }

// Only a navigator orientation-check event is accepted. Every answer is counted; an accepted one
// queues NAVIGATOR_ORIENTATION carrying the same angle, but only once navigator events were
// requested.
int navigator_orientation_check_response(bps_event_t* event, bool will_rotate) {
  if (!event || event->domain != kNavigatorDomain || event->code != NAVIGATOR_ORIENTATION_CHECK)
    return BPS_FAILURE;
  State& s = S();
  s.navigator.checkResponses++;
  s.navigator.lastCheckAccepted = will_rotate;
  if (will_rotate && s.navigatorEvents) {
    bps_event_t e = MakeEvent(kNavigatorDomain, NAVIGATOR_ORIENTATION);
    e.value = event->value;
    Queue(std::move(e));
  }
  return BPS_SUCCESS;
}

int navigator_done_orientation(bps_event_t* event) {
  if (!event || event->code != NAVIGATOR_ORIENTATION) return BPS_FAILURE;
  S().navigator.doneOrientations++;
  return BPS_SUCCESS;
}

} // extern "C"
