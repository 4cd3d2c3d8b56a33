// EGL of the current host (its display, configuration and surfaces), the search for an exact
// configuration, and the screenshots taken before a frame is presented.
#include "internal.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cstring>

namespace standin {
using namespace detail;

namespace {

// A failed query leaves 0, so a configuration that cannot be read fails the size and bit tests
// below.
EGLint Attrib(EGLDisplay display, EGLConfig config, EGLint name) {
  EGLint v = 0;
  eglGetConfigAttrib(display, config, name, &v);
  return v;
}

// True only when every requested bit is set: value 0x5 with bits 0x4 passes, with bits 0x6 fails.
bool HasBits(EGLint value, EGLint bits) { return (value & bits) == bits; }

} // namespace

EGLDisplay GetEglDisplay() {
  auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
  // Without the platform-display extension there is no display at all.
  if (!getPlatformDisplay) return EGL_NO_DISPLAY;
  return getPlatformDisplay(CurrentHost().EglPlatform(), EGL_DEFAULT_DISPLAY, nullptr);
}

// Takes the first configuration in EGL's order that renders OpenGL ES, supports every bit of
// surfaceType, and has exactly the asked channel sizes. For 5-6-5-0, an 8-8-8-0 configuration is
// skipped however capable it is.
bool FindEglConfig(EGLDisplay display, int red, int green, int blue, int alpha, EGLint surfaceType,
                   EGLConfig* config) {
  EGLint count = 0;
  // The first call only counts the configurations; the second fills the vector.
  if (!eglGetConfigs(display, nullptr, 0, &count) || count <= 0) return false;
  std::vector<EGLConfig> all((size_t)count);
  if (!eglGetConfigs(display, all.data(), count, &count)) return false;
  for (EGLConfig c : all) {
    if (!HasBits(Attrib(display, c, EGL_RENDERABLE_TYPE), EGL_OPENGL_ES_BIT)) continue;
    if (!HasBits(Attrib(display, c, EGL_SURFACE_TYPE), surfaceType)) continue;
    if (Attrib(display, c, EGL_RED_SIZE) == red && Attrib(display, c, EGL_GREEN_SIZE) == green &&
        Attrib(display, c, EGL_BLUE_SIZE) == blue && Attrib(display, c, EGL_ALPHA_SIZE) == alpha) {
      *config = c;
      return true;
    }
  }
  return false;
}

bool ChooseEglConfig(EGLDisplay display, EGLConfig* config) {
  return CurrentHost().ChooseEglConfig(display, config);
}

EGLSurface CreateEglSurface(EGLDisplay display, EGLConfig config, screen_window_t window) {
  // A null window gets no surface, and the host is not asked.
  return window ? CurrentHost().CreateEglSurface(display, config, window) : EGL_NO_SURFACE;
}

// Each configured shot whose frame is the current one reads back the current draw surface. Several
// shots may share a frame. A failing shot keeps its failure (the run's first one wins) and the
// rest still run.
void BeforeSwap() {
  State& s = S();
  for (const Shot& shot : s.config.shots) {
    if (shot.frame != s.frame) continue;
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    EGLint w = 0, h = 0;
    if (surface == EGL_NO_SURFACE || !eglQuerySurface(display, surface, EGL_WIDTH, &w) ||
        !eglQuerySurface(display, surface, EGL_HEIGHT, &h) || w <= 0 || h <= 0) {
      SetFailure("screenshot " + shot.path + ": no GL surface to read");
      continue;
    }
    std::vector<unsigned char> rgba((size_t)w * (size_t)h * 4);
    // With alignment 1 the rows are packed with no padding, matching the w*h*4 buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up; the picture's first row is the top one.
    std::vector<unsigned char> rgb((size_t)w * (size_t)h * 3);
    for (int y = 0; y < h; ++y) {
      // Output row y takes GL row h-1-y: with h = 600, row 0 reads GL row 599. Copying 3 of each 4
      // bytes drops alpha.
      const unsigned char* src = &rgba[(size_t)(h - 1 - y) * (size_t)w * 4];
      unsigned char* dst = &rgb[(size_t)y * (size_t)w * 3];
      for (int x = 0; x < w; ++x)
        memcpy(dst + x * 3, src + x * 4, 3);
    }
    std::string error;
    if (!WritePng(shot.path, w, h, rgb, &error)) SetFailure(error);
  }
}

} // namespace standin
