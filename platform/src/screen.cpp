// The screen service stand-in: one display of the configured size, windows whose integer
// properties the EGL glue reads and writes, and touch events.
#include "internal.h"

#include <bps/screen.h>

#include <cerrno>

using namespace standin;
using namespace standin::detail;

namespace {

// Sets errno and returns -1, the convention every entry point below follows, so callers read errno
// for the reason.
int Fail(int err) {
  errno = err;
  return -1;
}

} // namespace

extern "C" {

// screen_event_get_event compares a bps event's domain against this number.
int screen_get_domain(void) { return kScreenDomain; }

// Only one context can exist at a time. A second create fails with EBUSY until
// screen_destroy_context clears s.context. The flags are ignored.
int screen_create_context(screen_context_t* context, int /*flags*/) {
  State& s = S();
  if (!context) return Fail(EINVAL);
  if (s.context) return Fail(EBUSY);
  // The configured display size must be positive before the host is opened.
  if (s.config.displayWidth <= 0 || s.config.displayHeight <= 0) return Fail(EINVAL);
  s.display.size[0] = s.config.displayWidth;
  s.display.size[1] = s.config.displayHeight;
  // The host gets pointers to the display size, so it may change the size that later windows
  // inherit. On failure no context is made and errno is ENODEV.
  if (!CurrentHost().Open(&s.display.size[0], &s.display.size[1])) return Fail(ENODEV);
  // Records that destroying the context must close the host.
  s.backendOpen = true;
  s.context = new _screen_context();
  *context = s.context;
  return 0;
}

int screen_destroy_context(screen_context_t context) {
  State& s = S();
  // Only the live context is accepted. A stale or foreign handle fails with EINVAL and leaves the
  // host open.
  if (!context || context != s.context) return Fail(EINVAL);
  delete s.context;
  s.context = nullptr;
  if (s.backendOpen) CurrentHost().Close();
  s.backendOpen = false;
  return 0;
}

// Only the live context can toggle its eventsRequested flag.
int screen_request_events(screen_context_t context) {
  if (!context || context != S().context) return Fail(EINVAL);
  context->eventsRequested = true;
  return 0;
}

int screen_stop_events(screen_context_t context) {
  if (!context || context != S().context) return Fail(EINVAL);
  context->eventsRequested = false;
  return 0;
}

// A new window starts with buffer and source size equal to the display size, as the host left it.
// If the host refuses the window, it is freed and *window is left untouched.
int screen_create_window(screen_window_t* window, screen_context_t context) {
  State& s = S();
  if (!window || !context || context != s.context) return Fail(EINVAL);
  auto* w = new _screen_window();
  w->bufferSize[0] = w->sourceSize[0] = s.display.size[0];
  w->bufferSize[1] = w->sourceSize[1] = s.display.size[1];
  if (!CurrentHost().CreateWindow(w)) {
    delete w;
    return Fail(ENODEV);
  }
  *window = w;
  return 0;
}

// There is no check that the window belongs to the live context. The host is told before the
// object is deleted.
int screen_destroy_window(screen_window_t window) {
  if (!window) return Fail(EINVAL);
  CurrentHost().DestroyWindow(window);
  delete window;
  return 0;
}

int screen_create_window_group(screen_window_t window, const char* group_name) {
  // A null or empty group name is rejected with EINVAL.
  if (!window || !group_name || !*group_name) return Fail(EINVAL);
  window->group = group_name;
  return 0;
}

// At least one buffer is required. Setting the buffers is what shows the window on the host.
int screen_create_window_buffers(screen_window_t window, int count) {
  if (!window || count < 1) return Fail(EINVAL);
  window->buffers = count;
  CurrentHost().ShowWindow(window);
  return 0;
}

int screen_set_window_property_iv(screen_window_t window, int property, const int* values) {
  if (!window || !values) return Fail(EINVAL);
  // Each property is validated before it is stored, and an unknown one fails with EINVAL without
  // touching the window.
  switch (property) {
  case SCREEN_PROPERTY_BUFFER_SIZE:
    if (values[0] <= 0 || values[1] <= 0) return Fail(EINVAL);
    window->bufferSize[0] = values[0];
    window->bufferSize[1] = values[1];
    // Only the buffer size is passed on to the host; the source size is only stored.
    CurrentHost().ResizeWindow(window);
    return 0;
  case SCREEN_PROPERTY_SOURCE_SIZE:
    if (values[0] <= 0 || values[1] <= 0) return Fail(EINVAL);
    window->sourceSize[0] = values[0];
    window->sourceSize[1] = values[1];
    return 0;
  case SCREEN_PROPERTY_ROTATION:
    // Only quarter turns are accepted.
    if (values[0] != 0 && values[0] != 90 && values[0] != 180 && values[0] != 270) return Fail(EINVAL);
    window->rotation = values[0];
    return 0;
  // Format and usage are stored unchecked.
  case SCREEN_PROPERTY_FORMAT:
    window->format = values[0];
    return 0;
  case SCREEN_PROPERTY_USAGE:
    window->usage = values[0];
    return 0;
  default:
    return Fail(EINVAL);
  }
}

int screen_get_window_property_iv(screen_window_t window, int property, int* values) {
  if (!window || !values) return Fail(EINVAL);
  // The sizes write two ints and every other property one, so values must hold two ints for the
  // sizes.
  switch (property) {
  case SCREEN_PROPERTY_BUFFER_SIZE:
    values[0] = window->bufferSize[0];
    values[1] = window->bufferSize[1];
    return 0;
  case SCREEN_PROPERTY_SOURCE_SIZE:
    values[0] = window->sourceSize[0];
    values[1] = window->sourceSize[1];
    return 0;
  case SCREEN_PROPERTY_ROTATION:
    values[0] = window->rotation;
    return 0;
  case SCREEN_PROPERTY_FORMAT:
    values[0] = window->format;
    return 0;
  case SCREEN_PROPERTY_USAGE:
    values[0] = window->usage;
    return 0;
  default:
    return Fail(EINVAL);
  }
}

int screen_get_window_property_pv(screen_window_t window, int property, void** values) {
  // Every window reports the same single display, held in the shared state.
  if (!window || !values || property != SCREEN_PROPERTY_DISPLAY) return Fail(EINVAL);
  values[0] = &S().display;
  return 0;
}

int screen_get_display_property_iv(screen_display_t display, int property, int* values) {
  if (!display || !values || property != SCREEN_PROPERTY_SIZE) return Fail(EINVAL);
  values[0] = display->size[0];
  values[1] = display->size[1];
  return 0;
}

// SCREEN_PROPERTY_MODE: values[0] points at a screen_display_mode_t to fill.
int screen_get_display_property_pv(screen_display_t display, int property, void** values) {
  // values[0] must already point at the caller's mode struct.
  if (!display || !values || !values[0] || property != SCREEN_PROPERTY_MODE) return Fail(EINVAL);
  auto* mode = static_cast<screen_display_mode_t*>(values[0]);
  mode->width = display->size[0];
  mode->height = display->size[1];
  // The refresh rate is fixed, whatever the display size.
  mode->refresh = 60;
  return 0;
}

int screen_get_event_property_iv(screen_event_t event, int property, int* values) {
  if (!event || !values) return Fail(EINVAL);
  switch (property) {
  case SCREEN_PROPERTY_TYPE:
    values[0] = event->type;
    return 0;
  case SCREEN_PROPERTY_SOURCE_POSITION:
    values[0] = event->position[0];
    values[1] = event->position[1];
    return 0;
  case SCREEN_PROPERTY_TOUCH_ID:
    values[0] = event->touchId;
    return 0;
  case SCREEN_PROPERTY_KEY_SYM:
    values[0] = event->keySym;
    return 0;
  case SCREEN_PROPERTY_KEY_FLAGS:
    values[0] = event->keyFlags;
    return 0;
  default:
    return Fail(EINVAL);
  }
}

// Returns a pointer into the bps event itself, valid only while that event lives. Events from
// other domains give nullptr.
screen_event_t screen_event_get_event(bps_event_t* event) {
  if (!event || event->domain != kScreenDomain) return nullptr;
  return &event->screen;
}

} // extern "C"
