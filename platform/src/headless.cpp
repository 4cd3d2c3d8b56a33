// The headless host: no display; EGL on Mesa's surfaceless platform renders into a pbuffer of the
// display's size, frames run as fast as they can (or 60 a second when asked), and a headless run's
// frames are kept from running far ahead of the driver.
#include "internal.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>

namespace standin {
namespace detail {
namespace {

// A pbuffer's swap neither shows nor flushes anything, so the frames between two flushes build one
// scene in the driver, and each frame's opaque background drops what the frames before it drew
// there: only the last frame of a group is rasterised in full. Until it is drawn, a group holds
// about one and a half megabytes a frame of 1024 x 600 in the driver, and two groups are queued:
// 16 frames a group keeps that at about 50 MiB (32 took the menu past 300 MiB), fewer on larger
// displays.
const int kFramesPerGroup = 16;
const double kGroupPixels = kFramesPerGroup * 1024.0 * 600;

struct FrameGroups {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSyncKHR pending = EGL_NO_SYNC_KHR; // the fence that ended the group before
  int framesLeft = 0;
};

// Ends a group of frames now and then, flushing it to the driver and waiting until the group before
// it is drawn, so that the driver's memory stays flat.
void EndFrame() {
  static FrameGroups groups;
  static auto create = (PFNEGLCREATESYNCKHRPROC)eglGetProcAddress("eglCreateSyncKHR");
  static auto wait = (PFNEGLCLIENTWAITSYNCKHRPROC)eglGetProcAddress("eglClientWaitSyncKHR");
  static auto destroy = (PFNEGLDESTROYSYNCKHRPROC)eglGetProcAddress("eglDestroySyncKHR");
  EGLDisplay display = eglGetCurrentDisplay();
  EGLContext context = eglGetCurrentContext();
  if (display == EGL_NO_DISPLAY || context == EGL_NO_CONTEXT) return;
  // A fence of a context since gone is never waited on; it is let go while its display is current.
  if (context != groups.context) {
    if (groups.pending != EGL_NO_SYNC_KHR && groups.display == display && destroy)
      destroy(display, groups.pending);
    groups = FrameGroups{display, context, EGL_NO_SYNC_KHR, 0};
  }
  if (--groups.framesLeft > 0) return;
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  EGLint w = 0, h = 0;
  eglQuerySurface(display, surface, EGL_WIDTH, &w);
  eglQuerySurface(display, surface, EGL_HEIGHT, &h);
  const double frames = w > 0 && h > 0 ? kGroupPixels / ((double)w * h) : 1;
  groups.framesLeft = frames >= kFramesPerGroup ? kFramesPerGroup : frames > 1 ? (int)frames : 1;
  // The fence and a flush send this group to the rasteriser, which draws it while the game builds the next;
  // then the group before is waited for, so that no more than two are ever queued. A driver
  // without fences finishes every group.
  EGLSyncKHR fence =
      create && wait && destroy ? create(display, EGL_SYNC_FENCE_KHR, nullptr) : EGL_NO_SYNC_KHR;
  if (fence == EGL_NO_SYNC_KHR) {
    glFinish();
    return;
  }
  glFlush(); // a fence that never reaches the driver would be waited for forever
  if (groups.pending != EGL_NO_SYNC_KHR) {
    // Waited for in slices: a run asked to end (a frame of a huge display takes a second or more to
    // draw) stops waiting and goes on to its end, which draws nothing more.
    const EGLTimeKHR slice = 20000000; // 20 ms
    while (wait(display, groups.pending, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, slice) == EGL_TIMEOUT_EXPIRED_KHR &&
           !ExitRequested()) {
    }
    destroy(display, groups.pending);
  }
  groups.pending = fence;
}

class Headless : public Host {
public:
  bool Open(int*, int*) override { return true; }
  void Close() override {}
  bool CreateWindow(_screen_window*) override { return true; }
  void DestroyWindow(_screen_window*) override {}
  void ShowWindow(_screen_window*) override {}
  void ResizeWindow(_screen_window*) override {}
  EGLenum EglPlatform() const override { return EGL_PLATFORM_SURFACELESS_MESA; }
  // An exact 5-6-5 pbuffer like the tablet's screen (or 8-8-8 like a window, when asked).
  bool ChooseEglConfig(EGLDisplay display, EGLConfig* config) override {
    const bool deep = S().config.rgb888;
    return FindEglConfig(display, deep ? 8 : 5, deep ? 8 : 6, deep ? 8 : 5, 0, EGL_PBUFFER_BIT, config);
  }
  EGLSurface CreateEglSurface(EGLDisplay display, EGLConfig config, _screen_window* window) override {
    const EGLint attribs[] = {EGL_WIDTH, window->bufferSize[0], EGL_HEIGHT, window->bufferSize[1], EGL_NONE};
    return eglCreatePbufferSurface(display, config, attribs);
  }
  void Pump() override {}
  // Input comes only from the journal and the store: nothing else is waited for.
  bool WaitForInput(int) override { return false; }
  // A pbuffer's swap neither shows nor waits for anything: unwaited, the driver takes frames faster
  // than it draws them and holds every one it has not drawn yet, so memory grows without bound.
  void AfterSwap() override { EndFrame(); }
  bool Paced() const override { return S().config.paced; }
  void ShowMessage(const std::string& text) override { Say(stderr, "dialog: " + text); }
  void OpenUrl(const std::string& url) override { Say(stdout, "navigator_invoke: " + url); }
};

} // namespace

Host& HeadlessHost() {
  static Headless host;
  return host;
}

} // namespace detail
} // namespace standin
