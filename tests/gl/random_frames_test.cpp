// The drawing's speed-ups against plain drawing on random scenes: sequences of frames drawn through
// the application's frame cycle with the speed-ups (all of them, without the occlusion pass, and
// without drawing only where a frame changed) must give, frame by frame, the bytes that
// SPROCKLET_PLAIN_DRAW=1 gives. Each scene comes from a seed: covers whose edges lie a fraction of
// a pixel either side of the occlusion cells' borders, some within 1/64 of a pixel of a pixel
// centre on either side, pictures that move by fractions of a pixel, blink, turn, pulse, are
// tinted, added, wrap round, and are uploaded anew or told to wrap otherwise between frames and
// within them, over a first draw that hides the whole screen, half of it, lets it through or is not
// there; and pictures drawn twice with others between, alike or differing in one thing, a fraction
// of a pixel apart or over what comes between (for the merging of draws). On a 5-6-5 and an 8-8-8
// screen of sizes that are no multiple of a cell. A failure names the seed, the run and the frame;
// RANDOM_FRAMES_SEED=N runs that seed alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../graphics/bitmap_test_support.h"
#include "bitmap_hw.h"
#include "draw_merge.h"
#include "frame_hold.h"
#include "gl_renderer.h"
#include "gl_required.h"
#include "gl_scene.h"
#include "plain_draw.h"
#include "texture_data.h"
#include <standin/headless_gl.h>

namespace {

// The same numbers from a seed with every standard library.
class Random {
public:
  explicit Random(uint64_t seed) : m_State(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (uint32_t)((z ^ (z >> 31)) >> 32);
  }
  int Int(int lo, int hi) { return lo + (int)(Next() % (uint32_t)(hi - lo + 1)); } // lo..hi
  double Real(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }
  bool Chance(double p) { return Next() / 4294967296.0 < p; }
  template <typename T, size_t N> T Pick(const T (&v)[N]) { return v[Next() % N]; }

private:
  uint64_t m_State;
};

const int kCell = 32;        // the occlusion pass's cells, from the viewport's bottom left
const int kPictureSize = 64; // every picture is its own 64 x 64 texture
const char kPictures[] = "wsnrbh";

// One picture's alpha at a texel: a window opaque in its middle, solid, no alpha map at all, rays
// that are mostly clear, a bar clear in its first column, a hole clear in its middle.
int AlphaOf(char picture, int x, int y) {
  switch (picture) {
  case 'w': {
    auto in = [&](int lo, int hi) { return x >= lo && x < hi && y >= lo && y < hi; };
    return in(8, 56) ? 255 : in(4, 60) ? 100 : 0;
  }
  case 'r': {
    const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
    if (dx * dx + dy * dy > 30 * 30) return 0;
    return (int)((std::atan2(dy, dx) + M_PI) / (M_PI / 4)) % 4 ? 0 : 180;
  }
  case 'b':
    return x == 0 ? 0 : 255;
  case 'h':
    return x >= 8 && x < 56 && y >= 8 && y < 56 ? 0 : 180;
  default:
    return 255;
  }
}

// A picture on the screen over the frames, drawn as one quad (or as its two triangles apart).
struct Actor {
  char picture = 0;                      // 0: untextured
  double cx = 0, cy = 0, w = 0, h = 0;   // centre and size at frame 0, pixels
  double angle = 0;                      // degrees
  double vx = 0, vy = 0, spin = 0;       // per frame
  double u0 = 0, u1 = 1, v0 = 0, v1 = 1; // texture coordinates, in pictures
  int blend = RENDERER_BLEND_NORMAL;
  int r = 255, g = 255, b = 255, a = 255;
  int alphaStep = 0;   // the vertex alpha pulses by this much a frame
  int blinkPeriod = 0; // shown only every other run of this many frames
  bool triangles = false;
};

// Something done to a picture's texture: uploaded anew ('u') or told to wrap or clamp ('w'),
// before frame `frame` begins (beforeActor -1) or within it, before that actor is drawn.
struct Event {
  int frame, beforeActor;
  char kind, picture;
  bool repeat;
};

struct Scene {
  int background; // 0 opaque, 1 blended at full alpha, 2 half the screen, 3 see-through, 4 none
  bool halfIsLeft;
  bool trueColour;
  int frames;
  std::vector<Actor> actors;
  std::vector<Event> events;
  std::string Describe() const;
};

std::string Scene::Describe() const {
  std::ostringstream o;
  o << "background " << background << (halfIsLeft ? " left" : " top") << ", "
    << (trueColour ? "8888" : "4444") << " textures";
  for (size_t i = 0; i < actors.size(); ++i) {
    const Actor& t = actors[i];
    o << "\n  actor " << i << ": '" << (t.picture ? t.picture : '-') << "' at (" << t.cx << ", " << t.cy
      << ") " << t.w << "x" << t.h << " turned " << t.angle << " moving (" << t.vx << ", " << t.vy
      << ") spin " << t.spin << " uv " << t.u0 << ".." << t.u1 << " blend " << t.blend << " rgba " << t.r
      << "," << t.g << "," << t.b << "," << t.a << " pulse " << t.alphaStep << " blink " << t.blinkPeriod
      << (t.triangles ? " triangles" : "");
  }
  for (const Event& e : events)
    o << "\n  frame " << e.frame << " before actor " << e.beforeActor << ": " << e.kind << " '" << e.picture
      << "'" << (e.kind == 'w' ? (e.repeat ? " repeat" : " clamp") : "");
  return o.str();
}

// A coordinate a fraction of a pixel from a cell's border; or within 1/64 of a pixel (the pass's
// margin for the rasteriser's snapping) of the centre of a pixel beside the border, either side of
// it, where the margin's sign and which range the pass asks decide whether that pixel is drawn.
double NearBorder(Random& rnd, double border) {
  const double offsets[] = {-0.95, -0.7, -0.55, -0.45, -0.3, -0.1, 0, 0.1, 0.3, 0.45, 0.55, 0.7, 0.95};
  const double byCentre[] = {-3.0 / 256, -1.0 / 256, 1.0 / 256, 3.0 / 256}; // positions are 24.8
  if (rnd.Chance(0.4)) return border + (rnd.Chance(0.5) ? -0.5 : 0.5) + rnd.Pick(byCentre);
  return border + rnd.Pick(offsets);
}

// Pictures drawn twice with others between, as a screen of buttons draws plates and labels in
// turn: the second of a pair is the first again, or differs in one thing (its tint, its blending,
// its alpha), beside it a fraction of a pixel to a few pixels away or over it, and what comes
// between lies over the second, over the gap or elsewhere. Drawn over the rest of the scene, from
// numbers of their own, so that the scene before them stays what the seed gave.
void AddTwins(uint64_t seed, int W, int H, Scene& s) {
  Random rnd(seed ^ 0x7157);
  const int pairs = rnd.Int(0, 3);
  for (int p = 0; p < pairs; ++p) {
    Actor a;
    a.picture = rnd.Chance(0.15) ? 0 : kPictures[rnd.Int(0, 5)];
    a.w = rnd.Real(6, W * 0.3);
    a.h = rnd.Real(6, H * 0.3);
    a.cx = rnd.Real(0, W);
    a.cy = rnd.Real(0, H);
    if (rnd.Chance(0.3)) a.angle = rnd.Real(0, 360);
    const int blends[] = {RENDERER_BLEND_NORMAL, RENDERER_BLEND_ADDITIVE, RENDERER_BLEND_TINTED,
                          RENDERER_BLEND_OPAQUE, RENDERER_BLEND_PREMULTIPLIED};
    a.blend = rnd.Pick(blends);
    a.r = rnd.Int(0, 255);
    a.g = rnd.Int(0, 255);
    a.b = rnd.Int(0, 255);
    a.a = rnd.Chance(0.5) ? 255 : rnd.Int(40, 255);
    if (rnd.Chance(0.2)) a.vx = rnd.Real(-2, 2);
    a.triangles = rnd.Chance(0.25);
    Actor twin = a;
    const double gaps[] = {-3, -0.6, -0.3, 0, 0.2, 0.45, 0.55, 1, 3};
    const double gap = rnd.Pick(gaps);
    if (rnd.Chance(0.5))
      twin.cx = a.cx + a.w + gap;
    else
      twin.cy = a.cy + a.h + gap;
    if (rnd.Chance(0.2)) {
      twin.cx = rnd.Real(0, W);
      twin.cy = rnd.Real(0, H);
    }
    switch (rnd.Int(0, 4)) {
    case 1: // another tint (the texture environment's colour under RENDERER_BLEND_TINTED)
      twin.r = (a.r + 128) % 256;
      break;
    case 2:
      twin.blend = rnd.Pick(blends);
      break;
    case 3:
      twin.a = 255 - a.a / 2;
      break;
    default:
      break;
    }
    s.actors.push_back(a);
    // Between the two: over the second, over the gap, or elsewhere.
    const int between = rnd.Int(1, 2);
    for (int k = 0; k < between; ++k) {
      Actor o;
      o.picture = rnd.Chance(0.2) ? 0 : kPictures[rnd.Int(0, 5)];
      o.blend = rnd.Pick(blends);
      o.a = rnd.Chance(0.5) ? 255 : rnd.Int(40, 255);
      o.g = rnd.Int(0, 255);
      o.w = rnd.Real(3, W * 0.2);
      o.h = rnd.Real(3, H * 0.2);
      const int where = rnd.Int(0, 2);
      o.cx = where == 0   ? twin.cx + rnd.Real(-twin.w, twin.w) / 2
             : where == 1 ? (a.cx + twin.cx) / 2
                          : rnd.Real(0, W);
      o.cy = where == 0   ? twin.cy + rnd.Real(-twin.h, twin.h) / 2
             : where == 1 ? (a.cy + twin.cy) / 2
                          : rnd.Real(0, H);
      if (where == 1 && rnd.Chance(0.5)) o.w = o.h = rnd.Real(1, 4);
      s.actors.push_back(o);
    }
    s.actors.push_back(twin);
  }
}

Scene MakeScene(uint64_t seed, int W, int H) {
  Random rnd(seed);
  Scene s;
  s.background = rnd.Int(0, 4);
  s.halfIsLeft = rnd.Chance(0.5);
  s.trueColour = rnd.Chance(0.5);
  s.frames = 24;
  const int across = W / kCell, down = H / kCell;
  const int count = rnd.Int(4, 9);
  // A quiet scene, as most screens are, has few things that change and small ones.
  const bool quiet = rnd.Chance(0.6);
  for (int i = 0; i < count; ++i) {
    Actor t;
    const int role = rnd.Int(0, 9);
    if (role < (quiet ? 6 : 3)) {
      // A cover that stands still, its edges on cells' borders give or take a fraction of a pixel
      // (cells lie from the bottom left: a border in y is H - 32 k).
      const int i0 = rnd.Int(0, across - 1), i1 = rnd.Int(i0 + 1, across + 1);
      const int j0 = rnd.Int(0, down - 1), j1 = rnd.Int(j0 + 1, down + 1);
      const double x0 = NearBorder(rnd, i0 * kCell), x1 = NearBorder(rnd, i1 * kCell);
      const double y1 = NearBorder(rnd, H - j0 * kCell), y0 = NearBorder(rnd, H - j1 * kCell);
      t.cx = (x0 + x1) / 2;
      t.cy = (y0 + y1) / 2;
      t.w = x1 - x0;
      t.h = y1 - y0;
      const char covers[] = {0, 's', 'n', 'w'};
      t.picture = rnd.Pick(covers);
      t.blend = rnd.Chance(0.5) ? RENDERER_BLEND_OPAQUE : RENDERER_BLEND_NORMAL;
      if (rnd.Chance(0.2)) t.blend = RENDERER_BLEND_PREMULTIPLIED;
      const int underOne[] = {250, 254};
      if (rnd.Chance(0.2)) t.a = rnd.Pick(underOne);
      if (rnd.Chance(0.2)) t.blinkPeriod = rnd.Int(3, 7);
      if (rnd.Chance(0.15)) t.angle = rnd.Real(-40, 40);
      if (t.picture && rnd.Chance(0.35)) {
        t.picture = 'b';
        t.u0 = -0.5;
        t.u1 = rnd.Real(0.8, 2);
      }
    } else {
      t.picture = kPictures[rnd.Int(0, 5)];
      if (rnd.Chance(0.15)) t.picture = 0;
      t.cx = rnd.Real(-10, W + 10);
      t.cy = rnd.Real(-10, H + 10);
      const double most = quiet ? 0.12 : rnd.Chance(0.3) ? 0.7 : 0.25;
      t.w = rnd.Real(4, W * most);
      t.h = rnd.Chance(0.5) ? t.w : rnd.Real(4, H * most);
      const int motion = rnd.Int(0, 4);
      if (motion == 1 || motion == 4) {
        const double speed = quiet ? 0.4 : 1;
        t.vx = rnd.Real(-4, 4) * speed;
        t.vy = rnd.Real(-3, 3) * speed;
      }
      if (motion == 2 || rnd.Chance(0.3)) t.angle = rnd.Real(0, 360);
      if (motion == 2) t.spin = rnd.Real(-9, 9);
      if (motion == 3) t.blinkPeriod = rnd.Int(2, 6);
      if (motion == 4) t.alphaStep = rnd.Int(-20, 20);
      const int blends[] = {RENDERER_BLEND_NORMAL, RENDERER_BLEND_NORMAL, RENDERER_BLEND_ADDITIVE,
                            RENDERER_BLEND_TINTED, RENDERER_BLEND_OPAQUE, RENDERER_BLEND_PREMULTIPLIED};
      t.blend = rnd.Pick(blends);
      if (rnd.Chance(0.5)) {
        t.r = rnd.Int(0, 255);
        t.g = rnd.Int(0, 255);
        t.b = rnd.Int(0, 255);
      }
      t.a = rnd.Chance(0.5) ? 255 : rnd.Int(0, 255);
      if (t.picture == 'b' || rnd.Chance(0.15)) {
        // Drawn wrapping round: more than one picture across, or a picture off by a texel.
        t.u0 = rnd.Chance(0.5) ? 1.0 / 64 : -0.5;
        t.u1 = t.u0 + rnd.Real(1, 2.5);
        t.v0 = rnd.Chance(0.5) ? 0 : -0.25;
        t.v1 = t.v0 + rnd.Real(1, 2);
      }
    }
    t.triangles = rnd.Chance(0.25);
    s.actors.push_back(t);
  }
  // Most screens draw what stands still first and what moves over it.
  if (quiet || rnd.Chance(0.5))
    std::stable_partition(s.actors.begin(), s.actors.end(), [](const Actor& t) {
      return !t.vx && !t.vy && !t.spin && !t.alphaStep && !t.blinkPeriod;
    });
  const int events = rnd.Int(1, 4);
  for (int k = 0; k < events; ++k) {
    Event e;
    e.frame = rnd.Int(2, s.frames - 2);
    e.beforeActor = rnd.Chance(0.6) ? -1 : rnd.Int(0, count - 1);
    e.kind = rnd.Chance(0.5) ? 'u' : 'w';
    e.picture = kPictures[rnd.Int(0, 5)];
    // Told to wrap otherwise, mostly a picture that some actor draws wrapping round.
    const Actor& t = s.actors[rnd.Int(0, count - 1)];
    if (e.kind == 'w' && t.picture && (t.u0 < 0 || t.u1 > 1) && rnd.Chance(0.8)) e.picture = t.picture;
    e.repeat = rnd.Chance(0.5);
    s.events.push_back(e);
  }
  AddTwins(seed, W, H, s);
  return s;
}

// The application whose element tree is one function: frames go through its frame cycle.
class FrameGame : public BitmapTestGame {
public:
  std::function<void()> draw;
  void Draw() override {
    if (draw) draw();
  }
};

// How a sequence is drawn: with every speed-up, without one of them, or plainly.
enum class Way { All, NoOcclusion, NoChangedArea, Plain };
const char* Name(Way r) {
  return r == Way::All             ? "all speed-ups"
         : r == Way::NoOcclusion   ? "without the occlusion pass"
         : r == Way::NoChangedArea ? "without drawing where frames changed"
                                   : "plain";
}

struct Size {
  int w, h;
  bool rgb888;
  friend void PrintTo(const Size& s, std::ostream* os) {
    *os << s.w << "x" << s.h << (s.rgb888 ? " 8-8-8" : " 5-6-5");
  }
};

class RandomFrames : public ::testing::TestWithParam<Size> {
protected:
  void TearDown() override {
    SetPlainDraw(false);
    SetSpeedUpOff(SpeedUp::Occlusion, false);
    SetSpeedUpOff(SpeedUp::ChangedArea, false);
  }

  // The scene's frames drawn one way on a fresh screen, each frame's bytes; empty without GL.
  std::vector<std::vector<uint8_t>> Draw(const Scene& s, Way run) {
    SetPlainDraw(run == Way::Plain);
    SetSpeedUpOff(SpeedUp::Occlusion, run == Way::NoOcclusion);
    SetSpeedUpOff(SpeedUp::ChangedArea, run == Way::NoChangedArea);
    const Size size = GetParam();
    HeadlessGL gl;
    FrameGame game;
    game.m_bTrueColorImages = s.trueColour;
    std::unique_ptr<CBitmapHW> screen(OpenGLScreen(gl, game, size.w, size.h, size.rgb888));
    std::vector<std::vector<uint8_t>> frames;
    if (!screen) return frames;
    std::vector<std::unique_ptr<CBitmapHW>> pictures;
    for (int k = 0; kPictures[k]; ++k)
      pictures.push_back(MakePicture(game, kPictures[k]));
    auto picture = [&](char c) { return pictures[strchr(kPictures, c) - kPictures].get(); };
    Renderer_SetTextureMapMode(RENDERER_TEXTURE_REPEAT, RENDERER_TEXTURE_REPEAT, picture('b'));
    int uploads = 0;
    auto apply = [&](const Event& e) {
      CBitmapHW* p = picture(e.picture);
      if (e.kind == 'w') {
        const Renderer_TextureMapMode m = e.repeat ? RENDERER_TEXTURE_REPEAT : RENDERER_TEXTURE_CLAMP;
        Renderer_SetTextureMapMode(m, m, p);
        return;
      }
      u16* px = (u16*)p->GetBits();
      ++uploads;
      for (int i = 0; i < kPictureSize * kPictureSize; ++i)
        px[i] = (u16)(px[i] ^ (0x1863 * uploads));
      p->m_bPixelsChanged = 1;
      EXPECT_EQ(1, p->HWUpdateTexture());
    };
    for (int f = 0; f < s.frames; ++f) {
      for (const Event& e : s.events)
        if (e.frame == f && e.beforeActor < 0) apply(e);
      game.draw = [&] {
        DrawBackground(s, size, f);
        for (size_t k = 0; k < s.actors.size(); ++k) {
          for (const Event& e : s.events)
            if (e.frame == f && e.beforeActor == (int)k) apply(e);
          const Actor& t = s.actors[k];
          DrawActor(t, t.picture ? picture(t.picture) : nullptr, f);
        }
      };
      game.DoDrawCycle();
      frames.push_back(gl.ReadRGBA());
    }
    game.draw = nullptr;
    CloseGLScreen(game);
    pictures.clear();
    screen.reset();
    GLES_ResetStateCache();
    return frames;
  }

  static std::unique_ptr<CBitmapHW> MakePicture(CGameBase& game, char c) {
    auto bm = std::make_unique<CBitmapHW>(&game);
    EXPECT_TRUE(bm->Create(kPictureSize, kPictureSize));
    u16* px = (u16*)bm->GetBits();
    for (int y = 0; y < kPictureSize; ++y)
      for (int x = 0; x < kPictureSize; ++x) {
        px[y * kPictureSize + x] = (u16)(((x / 2) & 31) << 11 | ((y + c) & 63) << 5 | ((x ^ y) & 31));
        bm->GetAlphaBits()[y * kPictureSize + x] = (u8)AlphaOf(c, x, y);
      }
    if (c == 'n') bm->DestroyAlpha();
    EXPECT_EQ(1, bm->HWUpdateTexture());
    EXPECT_TRUE(bm->GetHWResource() && bm->GetHWResource()->m_nTileCount == 1);
    return bm;
  }

  static void DrawBackground(const Scene& s, const Size& size, int f) {
    switch (s.background) {
    case 0:
      Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
      GLES_RenderFilledQuad(0, 0, size.w, size.h, 40, 80, 120, 255);
      break;
    case 1:
      Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
      GLES_RenderFilledQuad(0, 0, size.w, size.h, 90, 40, 30, 255);
      break;
    case 2:
      Renderer_SetBlendMode(RENDERER_BLEND_OPAQUE);
      if (s.halfIsLeft)
        GLES_RenderFilledQuad(0, 0, size.w / 2, size.h, 40, 120, 80, 255);
      else
        GLES_RenderFilledQuad(0, 0, size.w, size.h / 2, 40, 120, 80, 255);
      break;
    case 3:
      Renderer_SetBlendMode(RENDERER_BLEND_NORMAL);
      GLES_RenderFilledQuad(0, 0, size.w, size.h, 30, 30, 90, 60 + (f % 3) * 20);
      break;
    default:
      break;
    }
  }

  static int Fixed8(double v) { return (int)std::lround(v * 256); }

  static void DrawActor(const Actor& t, CBitmapHW* picture, int f) {
    if (t.blinkPeriod && (f / t.blinkPeriod) % 2) return;
    int alpha = t.a + t.alphaStep * f;
    alpha = ((alpha % 512) + 512) % 512;
    if (alpha > 255) alpha = 511 - alpha;
    Renderer_SetBlendMode(t.blend);
    if (t.blend == RENDERER_BLEND_TINTED)
      GLES_SetTextEnvironmentColor(t.r << 8, t.g << 8, t.b << 8, alpha << 8);
    GLES_SelectTexture(picture ? picture->GetHWResource()->m_pTiles[0].name : 0, g_GLES.prefer_GL_NEAREST);
    const double cx = t.cx + t.vx * f, cy = t.cy + t.vy * f, turn = (t.angle + t.spin * f) * M_PI / 180;
    const double cs = std::cos(turn), sn = std::sin(turn), hw = t.w / 2, hh = t.h / 2;
    const double corner[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const double uv[4][2] = {{t.u0, t.v0}, {t.u1, t.v0}, {t.u1, t.v1}, {t.u0, t.v1}};
    int xy[8], st[8];
    unsigned char rgba[16];
    for (int k = 0; k < 4; ++k) {
      xy[k * 2] = Fixed8(cx + corner[k][0] * cs - corner[k][1] * sn);
      xy[k * 2 + 1] = Fixed8(cy + corner[k][0] * sn + corner[k][1] * cs);
      st[k * 2] = (int)std::lround(uv[k][0] * 65536);
      st[k * 2 + 1] = (int)std::lround(uv[k][1] * 65536);
      rgba[k * 4] = (unsigned char)t.r;
      rgba[k * 4 + 1] = (unsigned char)t.g;
      rgba[k * 4 + 2] = (unsigned char)t.b;
      rgba[k * 4 + 3] = (unsigned char)alpha;
    }
    if (!t.triangles) {
      GLES_RenderQUAD(xy, st, rgba);
      return;
    }
    // As the triangle blit sends them: each triangle with vertices of its own.
    static const int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const int* tri : kTriangles) {
      int xyz[9], tuv[6];
      unsigned char c[12];
      for (int k = 0; k < 3; ++k) {
        xyz[k * 3] = xy[tri[k] * 2];
        xyz[k * 3 + 1] = xy[tri[k] * 2 + 1];
        xyz[k * 3 + 2] = 0;
        tuv[k * 2] = st[tri[k] * 2];
        tuv[k * 2 + 1] = st[tri[k] * 2 + 1];
        memcpy(c + k * 4, rgba + tri[k] * 4, 4);
      }
      GLES_RenderTRIANGLE_3D(xyz, tuv, c);
    }
  }
};

TEST_P(RandomFrames, SpeedUpsGiveThePlainBytes) {
  const Size size = GetParam();
  uint64_t first = 1, last = 12;
  if (const char* only = getenv("RANDOM_FRAMES_SEED")) first = last = strtoull(only, nullptr, 10);
  // The scenes must reach the speed-ups, or passing would say nothing: copies drawn and triangles
  // left out, over the seeds, with all of them on.
  u32 copies = 0, leftOut = 0, joined = 0;
  for (uint64_t seed = first; seed <= last; ++seed) {
    const Scene scene = MakeScene(seed * 1000 + (uint64_t)size.w * 3 + size.rgb888, size.w, size.h);
    const auto plain = Draw(scene, Way::Plain);
    if (plain.empty()) {
      HeadlessGL probe;
      if (!probe.Open(size.w, size.h, size.rgb888)) SKIP_OR_FAIL_WITHOUT_GL(probe);
      FAIL() << "no screen";
    }
    for (Way run : {Way::All, Way::NoOcclusion, Way::NoChangedArea}) {
      const FrameHoldCounts before = g_FrameHoldCounts;
      const u32 joinedBefore = g_DrawMergeCounts.drawsJoined;
      const auto fast = Draw(scene, run);
      if (run == Way::All) {
        copies += g_FrameHoldCounts.copiesDrawn - before.copiesDrawn;
        leftOut += g_FrameHoldCounts.trianglesLeftOut - before.trianglesLeftOut;
        joined += g_DrawMergeCounts.drawsJoined - joinedBefore;
      }
      ASSERT_EQ(fast.size(), plain.size());
      for (size_t f = 0; f < fast.size(); ++f) {
        size_t differ = 0;
        for (size_t b = 0; b < fast[f].size(); ++b)
          differ += fast[f][b] != plain[f][b];
        if (differ) {
          ADD_FAILURE() << "seed " << seed << ", " << Name(run) << ": frame " << f
                        << " differs from plain drawing in " << differ << " bytes; the scene:\n"
                        << scene.Describe();
          break;
        }
      }
    }
  }
  if (first != last) {
    EXPECT_GT(copies, 0u) << "no scene drew a copy of its standing layers";
    EXPECT_GT(leftOut, 0u) << "no scene had triangles left out";
    EXPECT_GT(joined, 0u) << "no scene had draws put together";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, RandomFrames,
                         ::testing::Values(Size{141, 93, false}, Size{141, 93, true}, Size{203, 117, false},
                                           Size{203, 117, true}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) +
                                  (info.param.rgb888 ? "_rgb888" : "_rgb565");
                         });

} // namespace
