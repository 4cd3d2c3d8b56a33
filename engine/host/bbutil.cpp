// The EGL and window layer: the window in the navigator's orientation, the GL ES 1 context and
// surface, surface rotation, the frame swap and tear-down.
#include "platform_services.h"

#include <standin/standin.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "terminal_log.h"

// The window and EGL handles shared by every function here; each starts at its empty value, and
// bbutil_terminate puts it back there, which is how the tear-down knows what was made.
screen_context_t screen_ctx = nullptr;
screen_window_t screen_win = nullptr;
screen_display_t screen_disp = nullptr;
EGLDisplay egl_disp = EGL_NO_DISPLAY;
EGLConfig egl_conf = nullptr;
EGLContext egl_ctx = EGL_NO_CONTEXT;
EGLSurface egl_surf = EGL_NO_SURFACE;
// Set to 1 only once bbutil_init_egl has got through every step; bbutil_terminate clears it.
int initialized = 0;

// Logs msg with the text for the calling thread's last EGL error.
void bbutil_egl_perror(const char* msg) {
  static const char* errors[] = {
      "function succeeded",
      "EGL is not initialized, or could not be initialized, for the specified display",
      "cannot access a requested resource",
      "failed to allocate resources for the requested operation",
      "an unrecognized attribute or attribute value was passed in an attribute list",
      "an EGLConfig argument does not name a valid EGLConfig",
      "an EGLContext argument does not name a valid EGLContext",
      "the current surface of the calling thread is no longer valid",
      "an EGLDisplay argument does not name a valid EGLDisplay",
      "arguments are inconsistent",
      "an EGLNativePixmapType argument does not refer to a valid native pixmap",
      "an EGLNativeWindowType argument does not refer to a valid native window",
      "one or more argument values are invalid",
      "an EGLSurface argument does not name a valid surface configured for rendering",
      "a power management event has occurred",
      "unknown error code",
  };
  // The error code minus 0x3000 indexes the table. A code past the table's end gives 15, "unknown
  // error code"; a code below 0x3000 wraps to a huge unsigned index, which is also clamped to 15.
  unsigned index = (unsigned)(eglGetError() - 0x3000);
  if (index > 15) index = 15;
  LogProblem("%s: %s", msg, errors[index]);
}

namespace {

// A failed screen call, with the system's reason, as perror says it.
void ScreenPerror(const char* call) { LogProblem("%s: %s", call, strerror(errno)); }

// Each failing EGL step of bbutil_init_egl returns through here: the reason is logged, whatever
// was made so far is torn down, and 1 becomes the init's failure status.
int EglFail(const char* call) {
  bbutil_egl_perror(call);
  bbutil_terminate();
  return 1;
}

// The screen counterpart of EglFail, which logs errno's text instead of an EGL error.
int ScreenFail(const char* call) {
  ScreenPerror(call);
  bbutil_terminate();
  return 1;
}

// Rebuilds the window surface for the window's current buffer size; the context survives.
bool RecreateSurface() {
  // Used at start-up and after a quarter-turn rotation; the new surface is made current at once,
  // so the existing context draws into it.
  egl_surf = standin::CreateEglSurface(egl_disp, egl_conf, screen_win);
  if (egl_surf == EGL_NO_SURFACE) {
    bbutil_egl_perror("eglCreateWindowSurface");
    return false;
  }
  if (eglMakeCurrent(egl_disp, egl_surf, egl_surf, egl_ctx) != EGL_TRUE) {
    bbutil_egl_perror("eglMakeCurrent");
    return false;
  }
  // The display's vertical sync paces the frames; where there is none, the stand-in's sleeping
  // cap does (AfterSwap).
  if (eglSwapInterval(egl_disp, 1) != EGL_TRUE) {
    bbutil_egl_perror("eglSwapInterval");
    return false;
  }
  return true;
}

} // namespace

int bbutil_init_egl(screen_context_t ctx) {
  int usage = SCREEN_USAGE_OPENGL_ES1 | SCREEN_USAGE_ROTATION;
  int format = SCREEN_FORMAT_RGBX8888;
  screen_ctx = ctx;

  // The stand-in names the EGL platform of its backend (surfaceless or X11).
  egl_disp = standin::GetEglDisplay();
  if (egl_disp == EGL_NO_DISPLAY) return EglFail("eglGetDisplay");
  if (eglInitialize(egl_disp, nullptr, nullptr) != EGL_TRUE) return EglFail("eglInitialize");
  if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) return EglFail("eglBindApi");
  // No EGL error is printed for this step, only the tear-down.
  if (!standin::ChooseEglConfig(egl_disp, &egl_conf)) {
    bbutil_terminate();
    return 1;
  }
  egl_ctx = eglCreateContext(egl_disp, egl_conf, EGL_NO_CONTEXT, nullptr);
  if (egl_ctx == EGL_NO_CONTEXT) return EglFail("eglCreateContext");

  // A failed create leaves screen_win cleared, so bbutil_terminate does not destroy a window that
  // was never made.
  if (screen_create_window(&screen_win, screen_ctx) != 0) {
    screen_win = nullptr;
    return ScreenFail("screen_create_window");
  }
  if (screen_create_window_group(screen_win, g_window_group_name) != 0)
    return ScreenFail("screen_create_window_group");
  if (screen_set_window_property_iv(screen_win, SCREEN_PROPERTY_FORMAT, &format) != 0)
    return ScreenFail("screen_set_window_property_iv(SCREEN_PROPERTY_FORMAT)");
  if (screen_set_window_property_iv(screen_win, SCREEN_PROPERTY_USAGE, &usage) != 0)
    return ScreenFail("screen_set_window_property_iv(SCREEN_PROPERTY_USAGE)");
  if (screen_get_window_property_pv(screen_win, SCREEN_PROPERTY_DISPLAY, (void**)&screen_disp) != 0)
    return ScreenFail("screen_get_window_property_pv");
  // g_screen_resolution receives the display's size here.
  if (screen_get_display_property_iv(screen_disp, SCREEN_PROPERTY_SIZE, g_screen_resolution) != 0)
    return ScreenFail("screen_get_display_property_iv");
  screen_display_mode_t mode = {};
  void* modeOut = &mode;
  if (screen_get_display_property_pv(screen_disp, SCREEN_PROPERTY_MODE, &modeOut) != 0)
    return ScreenFail("screen_get_display_property_pv");

  int size[2];
  if (screen_get_window_property_iv(screen_win, SCREEN_PROPERTY_BUFFER_SIZE, size) != 0)
    return ScreenFail("screen_get_window_property_iv");
  // buffer starts as the window's own buffer size and is turned on its side below when the
  // navigator's angle and the display mode's shape disagree.
  int buffer[2] = {size[0], size[1]};
  // A missing variable reads as 0, as atoi would give for an empty text.
  const char* env = getenv("ORIENTATION");
  int angle = env ? atoi(env) : 0;
  bool swap;
  // At 0 or 180 the buffer is swapped when its shape differs from the mode's: a 1024x600 mode with
  // a 600x1024 buffer gives 1024x600. At 90 or 270 it is swapped when the shapes match, so the
  // same mode with a 1024x600 buffer gives 600x1024. A square mode or square buffer never swaps.
  if (angle == 0 || angle == 180)
    swap = (mode.width > mode.height && size[0] < size[1]) || (mode.width < mode.height && size[0] > size[1]);
  else if (angle == 90 || angle == 270)
    swap = (mode.width > mode.height && size[0] > size[1]) || (mode.width < mode.height && size[0] < size[1]);
  else {
    // Any other angle, such as 45, ends start-up. Text that is no number reads as 0 and passes.
    LogProblem("Navigator returned an unexpected orientation angle.");
    bbutil_terminate();
    return 1;
  }
  if (swap) {
    buffer[0] = size[1];
    buffer[1] = size[0];
  }
  // Size and rotation are set before the buffers and the surface are made, because the surface
  // takes the window's buffer size at creation.
  if (screen_set_window_property_iv(screen_win, SCREEN_PROPERTY_BUFFER_SIZE, buffer) != 0)
    return ScreenFail("screen_set_window_property_iv");
  if (screen_set_window_property_iv(screen_win, SCREEN_PROPERTY_ROTATION, &angle) != 0)
    return ScreenFail("screen_set_window_property_iv");
  // Two buffers, so that one is shown while the other is drawn, for eglSwapBuffers.
  if (screen_create_window_buffers(screen_win, 2) != 0) return ScreenFail("screen_create_window_buffers");

  if (!RecreateSurface()) {
    bbutil_terminate();
    return 1;
  }
  initialized = 1;
  return 0;
}

// Undoes bbutil_init_egl: the thread's binding is dropped before the surface and context are
// destroyed, and the window goes after the surface drawn into it. Each handle is checked first, so
// a partial init is undone only as far as it got.
void bbutil_terminate() {
  if (egl_disp != EGL_NO_DISPLAY) {
    eglMakeCurrent(egl_disp, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (egl_surf != EGL_NO_SURFACE) {
      eglDestroySurface(egl_disp, egl_surf);
      egl_surf = EGL_NO_SURFACE;
    }
    if (egl_ctx != EGL_NO_CONTEXT) {
      eglDestroyContext(egl_disp, egl_ctx);
      egl_ctx = EGL_NO_CONTEXT;
    }
    if (screen_win) {
      screen_destroy_window(screen_win);
      screen_win = nullptr;
    }
    eglTerminate(egl_disp);
    egl_disp = EGL_NO_DISPLAY;
  }
  // Runs even with no display, so a second call only releases the thread and clears the flag.
  eglReleaseThread();
  initialized = 0;
}

// Returns 0 on success, or 1 on an invalid angle or a failed call, which is logged.
int bbutil_rotate_screen_surface(int angle) {
  if (angle != 0 && angle != 90 && angle != 180 && angle != 270) {
    LogProblem("Invalid angle");
    return 1;
  }
  int rotation = 0, size[2];
  if (screen_get_window_property_iv(screen_win, SCREEN_PROPERTY_ROTATION, &rotation) != 0 ||
      screen_get_window_property_iv(screen_win, SCREEN_PROPERTY_BUFFER_SIZE, size) != 0) {
    ScreenPerror("screen_get_window_property_iv");
    return 1;
  }
  // A quarter turn (0 to 90, or 270 to 0) turns the buffer on its side: 1024x600 becomes 600x1024.
  // A half turn, such as 0 to 180, keeps the size and only sets the rotation below.
  int delta = angle - rotation;
  if (delta == 90 || delta == -90 || delta == 270 || delta == -270) {
    // The surface is unbound and destroyed before the sizes change, then RecreateSurface rebuilds
    // it for the new buffer size.
    if (eglMakeCurrent(egl_disp, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) != EGL_TRUE) {
      bbutil_egl_perror("eglMakeCurrent");
      return 1;
    }
    if (eglDestroySurface(egl_disp, egl_surf) != EGL_TRUE) {
      bbutil_egl_perror("eglDestroySurface");
      return 1;
    }
    egl_surf = EGL_NO_SURFACE;
    int swapped[2] = {size[1], size[0]};
    if (screen_set_window_property_iv(screen_win, SCREEN_PROPERTY_SOURCE_SIZE, swapped) != 0 ||
        screen_set_window_property_iv(screen_win, SCREEN_PROPERTY_BUFFER_SIZE, swapped) != 0) {
      ScreenPerror("screen_set_window_property_iv");
      return 1;
    }
    if (!RecreateSurface()) return 1;
  }
  // Set for every valid angle, including one equal to the current rotation.
  if (screen_set_window_property_iv(screen_win, SCREEN_PROPERTY_ROTATION, &angle) != 0) {
    ScreenPerror("screen_set_window_property_iv");
    return 1;
  }
  return 0;
}

// angle is left unchanged when the property cannot be read.
bool bbutil_get_screen_rotation_angle(int& angle) {
  int rotation = 0;
  if (screen_get_window_property_iv(screen_win, SCREEN_PROPERTY_ROTATION, &rotation) != 0) {
    ScreenPerror("screen_get_window_property_iv");
    return false;
  }
  angle = rotation;
  return true;
}

// A failed swap is logged, not returned, and AfterSwap still runs, so its pacing holds for that
// frame too.
void bbutil_swap() {
  standin::BeforeSwap();
  if (eglSwapBuffers(egl_disp, egl_surf) != EGL_TRUE) bbutil_egl_perror("eglSwapBuffers");
  standin::AfterSwap();
}
