// The scenes: level and screen backgrounds, the world's objects and the characters. Each world
// has its own palette and each tileset its own colour, so the places read apart at a glance.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <cairo.h>

#include "art_draw.h"

namespace samplepack {

namespace {

uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s)
    h = (h ^ c) * 16777619u;
  return h;
}

bool Has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

// Sky, far hills, near hills, ground and the world's block colour, per world palette.
struct Palette {
  Colour sky, far, near, ground, block;
};

const Palette kPalettes[] = {
    // 0 tutorial: a green meadow under a pale sky
    {{196, 232, 250, 255}, {150, 200, 140, 255}, {96, 170, 84, 255}, {120, 86, 52, 255}, {110, 190, 80, 255}},
    // 1 the first world: a warm doodled afternoon
    {{255, 226, 170, 255},
     {240, 180, 120, 255},
     {214, 140, 80, 255},
     {150, 96, 60, 255},
     {236, 150, 60, 255}},
    // 2 the industrial world: steel blue and smoke
    {{150, 176, 204, 255}, {110, 124, 150, 255}, {80, 92, 116, 255}, {60, 64, 76, 255}, {120, 140, 170, 255}},
    // 3 the clay world: terracotta under a pink dusk
    {{246, 196, 200, 255}, {200, 120, 110, 255}, {168, 84, 70, 255}, {110, 60, 46, 255}, {196, 96, 72, 255}},
    // 4 the bonus worlds: violet night
    {{70, 52, 120, 255}, {110, 80, 160, 255}, {140, 96, 190, 255}, {60, 40, 90, 255}, {170, 110, 220, 255}},
    // 5 level zero behind the menu: teal sea air
    {{178, 236, 230, 255},
     {110, 200, 190, 255},
     {60, 160, 150, 255},
     {40, 100, 96, 255},
     {60, 190, 170, 255}},
    // 6 common objects: neutral stone
    {{220, 220, 220, 255},
     {180, 180, 180, 255},
     {150, 150, 150, 255},
     {100, 100, 100, 255},
     {170, 170, 180, 255}},
    // 7 the mini-game: a pale evening over blue hills, its title written dark across the top
    {{226, 230, 250, 255},
     {170, 180, 230, 255},
     {130, 140, 210, 255},
     {60, 64, 120, 255},
     {90, 110, 200, 255}},
    // 8 the world map: a sea with islands
    {{96, 170, 220, 255},
     {236, 214, 150, 255},
     {110, 180, 90, 255},
     {60, 120, 180, 255},
     {110, 180, 90, 255}},
    // 9 the shop: a warm room
    {{236, 206, 160, 255},
     {200, 160, 110, 255},
     {170, 120, 80, 255},
     {140, 96, 64, 255},
     {200, 160, 110, 255}},
    // 10 the lists: a quiet study
    {{198, 192, 226, 255},
     {170, 160, 210, 255},
     {140, 126, 190, 255},
     {110, 96, 150, 255},
     {170, 160, 210, 255}},
};

// Rooms rather than landscapes: the shop and the lists.
bool Indoors(int world) { return world == 9 || world == 10; }

const Colour kCharacterColours[8] = {
    {255, 140, 30, 255},  // 0 Sprocklet: orange
    {220, 40, 50, 255},   // 1 Demon: red
    {50, 100, 230, 255},  // 2 Mr. Jario: blue
    {60, 190, 80, 255},   // 3 Slicker: green
    {250, 220, 40, 255},  // 4 Superstar: yellow
    {245, 245, 245, 255}, // 5 Stickman: white
    {190, 70, 210, 255},  // 6 Zombie Boy: purple
    {60, 220, 230, 255},  // 7 Possible Guy: cyan
};

const Colour kTilesets[7] = {
    {0, 0, 0, 0},        // none
    {90, 190, 70, 255},  // 1 green
    {70, 120, 230, 255}, // 2 blue
    {240, 150, 40, 255}, // 3 orange
    {160, 80, 200, 255}, // 4 purple
    {220, 70, 70, 255},  // 5 red
    {50, 190, 190, 255}, // 6 teal
};

// The colour turned round the colour wheel, its saturation and value kept.
Colour Turned(Colour c, float turn) {
  const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
  const float hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b)), d = hi - lo;
  float hue = 0;
  if (d > 0) {
    if (hi == r)
      hue = (g - b) / d / 6;
    else if (hi == g)
      hue = ((b - r) / d + 2) / 6;
    else
      hue = ((r - g) / d + 4) / 6;
  }
  return Hsv(hue + turn, hi > 0 ? d / hi : 0, hi, c.a);
}

// Worlds 11 and up are the bonus worlds one by one: the bonus palette turned a step further each.
Palette PaletteOf(int world) {
  const int n = (int)(sizeof(kPalettes) / sizeof(kPalettes[0]));
  if (world <= kBonusWorld) return kPalettes[world >= 0 && world < n ? world : 6];
  const Palette& b = kPalettes[4];
  const float turn = (world - kBonusWorld) * 0.15f;
  return {Turned(b.sky, turn), Turned(b.far, turn), Turned(b.near, turn), Turned(b.ground, turn),
          Turned(b.block, turn)};
}

// A hill line across the picture, y in picture pixels; whole waves, so the picture tiles sideways
// (wide screens draw a background three times side by side).
void Hills(Painter& p, double base, double amplitude, int waves, double phase, Colour fill, Colour edge) {
  const double w = p.width(), h = p.height();
  std::vector<Point> pts;
  pts.push_back({-2, (float)h});
  for (int k = 0; k <= 96; ++k) {
    const double x = w * k / 96;
    pts.push_back({(float)x, (float)(base + std::sin(x / w * waves * 2 * M_PI + phase) * amplitude)});
  }
  pts.push_back({(float)w + 2, (float)h});
  p.Polygon(pts);
  p.FillStroke(fill, edge, std::max(1.5, h * 0.004));
}

// A cloud, drawn again one picture width away where it crosses an edge.
void Cloud(Painter& p, double x, double y, double r) {
  const double w = p.width();
  for (double shift : {-w, 0.0, w}) {
    if (x + shift + 2 * r < 0 || x + shift - 2 * r > w) continue;
    for (const auto& c : {std::make_pair(-0.8, 0.2), std::make_pair(0.0, -0.2), std::make_pair(0.8, 0.2)}) {
      p.Circle(x + shift + c.first * r, y + c.second * r, r * 0.75);
      p.Fill(Colour{255, 255, 255, 230});
    }
  }
}

// The blocks' surface: a plate with a lighter top edge, a darker bottom edge and a texture of its
// kind; flat inside, so its colour dominates.
void Block(Painter& p, Colour fill, const std::string& name, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const double r = std::min(w, h) * 0.12;
  p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, r);
  p.FillStroke(fill, Darker(fill, 0.45f), lw);
  const double band = std::min(h * 0.18, 14.0);
  p.RoundRect(lw * 2, lw * 2, w - 4 * lw, band, r * 0.6);
  p.Fill(Lighter(fill, 0.35f));
  const Colour line = Darker(fill, 0.78f);
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  if (Has(name, "brick") || Has(name, "wall") || Has(name, "tile")) {
    // Brick courses.
    const double course = std::max(12.0, std::min(h, 40.0) / 2);
    for (double y = band + course; y < h - lw * 2; y += course) {
      p.Line(lw * 2, y, w - lw * 2, y);
      const int row = (int)(y / course);
      for (double x = (row % 2 ? course : 0) + course; x < w - lw * 2; x += course * 2)
        p.Line(x, y - course, x, y);
    }
  } else if (Has(name, "bridge") || Has(name, "wood") || Has(name, "plank") || Has(name, "fence")) {
    for (double x = std::min(w, h) * 0.5; x < w - lw * 2; x += std::max(16.0, std::min(w, h) * 0.5))
      p.Line(x, band, x, h - lw * 2);
  } else {
    // Speckles: a stone or earth texture that differs a little between frames.
    uint32_t seed = Hash(name) + (uint32_t)frame * 977u;
    const int dots = (int)std::max(2.0, w * h / 900);
    for (int k = 0; k < dots; ++k) {
      seed = seed * 1664525u + 1013904223u;
      const double x = lw * 3 + (seed >> 8) % 1000 / 1000.0 * (w - lw * 6);
      seed = seed * 1664525u + 1013904223u;
      const double y = band + lw + (seed >> 8) % 1000 / 1000.0 * std::max(1.0, h - band - lw * 4);
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, std::max(1.0, std::min(w, h) * 0.03), 0, 2 * M_PI);
    }
    p.Fill(line);
    cairo_new_path(cr);
    return;
  }
  p.Stroke(line, std::max(1.0, lw * 0.6));
  cairo_new_path(cr);
}

void Spikes(Painter& p, Colour fill, bool down) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const int teeth = std::max(1, (int)std::lround(w / std::max(h * 0.9, 10.0)));
  const double base = h * 0.22;
  p.RoundRect(0, down ? 0 : h - base, w, base, 0);
  p.FillStroke(Darker(fill, 0.6f), kInk, lw * 0.6);
  for (int i = 0; i < teeth; ++i) {
    const double x0 = w * i / teeth, x1 = w * (i + 1) / teeth;
    p.Polygon({{(float)x0, (float)(down ? base : h - base)},
               {(float)((x0 + x1) / 2), (float)(down ? h - lw : lw)},
               {(float)x1, (float)(down ? base : h - base)}});
    p.FillStroke(Colour{225, 225, 235, 255}, kInk, lw * 0.7);
  }
}

void Saw(Painter& p, Colour fill, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const double r = std::min(w, h) / 2 - lw;
  p.Star(w / 2, h / 2, r, r * 0.8, 16, frame * 0.25);
  p.FillStroke(Colour{210, 214, 224, 255}, kInk, lw);
  p.Circle(w / 2, h / 2, r * 0.55);
  p.FillStroke(fill, Darker(fill, 0.5f), lw * 0.7);
  p.Circle(w / 2, h / 2, r * 0.14);
  p.Fill(kInk);
}

// A cogwheel of a machine, harmless: square teeth round a flat wheel with a hub and spokes, dull
// metal in the object's colour; nothing of a blade's bright edge or points.
void Gear(Painter& p, Colour fill, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const double r = std::min(w, h) / 2 - lw, cx = w / 2, cy = h / 2;
  const int teeth = 8;
  std::vector<Point> pts;
  for (int k = 0; k < teeth; ++k) {
    const double a = 2 * M_PI * k / teeth + frame * 0.2, half = M_PI / teeth * 0.55;
    for (double d : {-half, half}) {
      pts.push_back({(float)(cx + std::cos(a + d) * r * 0.78), (float)(cy + std::sin(a + d) * r * 0.78)});
      pts.push_back({(float)(cx + std::cos(a + d) * r), (float)(cy + std::sin(a + d) * r)});
    }
  }
  // The outline round the teeth: each tooth a square step out and back.
  std::vector<Point> outline;
  for (size_t k = 0; k < pts.size(); k += 4)
    outline.insert(outline.end(), {pts[k], pts[k + 1], pts[k + 3], pts[k + 2]});
  p.Polygon(outline);
  const Colour metal = Darker(fill, 0.75f);
  p.FillStroke(metal, kInk, lw);
  p.Circle(cx, cy, r * 0.78);
  p.FillStroke(metal, Darker(metal, 0.6f), lw * 0.6);
  for (int k = 0; k < 4; ++k) {
    const double a = M_PI / 2 * k + frame * 0.2;
    cairo_new_path(p.cr());
    p.Line(cx, cy, cx + std::cos(a) * r * 0.7, cy + std::sin(a) * r * 0.7);
    p.Stroke(Darker(metal, 0.6f), lw * 1.5);
  }
  p.Circle(cx, cy, r * 0.22);
  p.FillStroke(Lighter(metal, 0.2f), kInk, lw * 0.6);
}

// A drift of dust: soft grey puffs, no body, no eyes.
void Dust(Painter& p) {
  const double w = p.width(), h = p.height();
  for (int k = 0; k < 4; ++k) {
    p.Circle(w * (0.3 + 0.15 * (k % 3)), h * (0.35 + 0.12 * k), std::min(w, h) * (0.16 - 0.02 * k));
    p.Fill(Colour{200, 196, 186, (uint8_t)(150 - 20 * k)});
  }
}

void Liquid(Painter& p, const std::string& name, int frame) {
  const double w = p.width(), h = p.height();
  // Water and sand let a hero in them show through; lava burns him, and hides nothing either way.
  const Colour c = Has(name, "lava")   ? Colour{238, 90, 24, 255}
                   : Has(name, "sand") ? Colour{226, 196, 120, 150}
                                       : Colour{60, 140, 235, 120};
  const bool deep = Has(name, "deep");
  std::vector<Point> pts{{0, (float)h}};
  for (int k = 0; k <= 16; ++k) {
    const double x = w * k / 16;
    pts.push_back(
        {(float)x, (float)(deep ? 0 : h * 0.2 + std::sin(x / w * 2 * M_PI + frame * 0.7) * h * 0.08)});
  }
  pts.push_back({(float)w, (float)h});
  p.Polygon(pts);
  p.Fill(c);
  for (int k = 0; k < 3; ++k) {
    p.Circle(w * (0.2 + 0.3 * k) + std::sin(frame + k) * w * 0.05, h * (0.55 + 0.1 * ((frame + k) % 3)),
             w * 0.05 + 1);
    p.Fill(Lighter(c, 0.45f));
  }
}

// Water that kills: dark and thick, lit sickly green at its top, bubbles rising in it and a row of
// fangs standing out of it, so that nobody takes it for the water a hero swims in.
void Acid(Painter& p, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const double surface = h * 0.34;
  std::vector<Point> pts{{(float)lw, (float)(h - lw)}};
  for (int k = 0; k <= 16; ++k) {
    const double x = lw + (w - 2 * lw) * k / 16;
    pts.push_back({(float)x, (float)(surface + std::sin(x / w * 4 * M_PI + frame * 0.7) * h * 0.03)});
  }
  pts.push_back({(float)(w - lw), (float)(h - lw)});
  p.Polygon(pts);
  p.Stroke(kInk, 2 * lw);
  p.FillGradient(Colour{96, 170, 30, 255}, Colour{22, 34, 16, 255}, surface, h);
  const Colour glow{180, 250, 60, 255};
  for (int k = 0; k < 3; ++k) {
    p.Circle(w * (0.25 + 0.25 * k) + std::sin(frame + k) * w * 0.04, h * (0.62 + 0.1 * ((frame + k) % 3)),
             w * 0.05 + 1);
    p.FillStroke(Colour{60, 110, 20, 255}, glow, lw * 0.4);
  }
  const int fangs = std::max(2, (int)std::lround(w / (h * 0.3)));
  for (int i = 0; i < fangs; ++i) {
    const double x0 = lw + (w - 2 * lw) * (i + 0.15) / fangs, x1 = lw + (w - 2 * lw) * (i + 0.85) / fangs;
    p.Polygon({{(float)x0, (float)(surface + h * 0.04)},
               {(float)((x0 + x1) / 2), (float)(surface - h * 0.26)},
               {(float)x1, (float)(surface + h * 0.04)}});
    p.FillStroke(Colour{236, 240, 224, 255}, kInk, lw * 0.6);
  }
}

void Plant(Painter& p, const std::string& name, Colour leaves, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  if (Has(name, "grass")) {
    // A tuft of round-tipped leaves: nothing pointed, so that nobody takes it for spikes.
    const int blades = std::max(3, (int)(w / 10));
    for (int i = 0; i < blades; ++i) {
      const double x = w * (i + 0.5) / blades, lean = std::sin(i * 1.7 + frame) * w * 0.03;
      const double tall = h * (0.7 + 0.25 * ((i * 5 + 2) % 3) / 2.0);
      p.Ellipse(x + lean, h - tall / 2, w / blades * 0.62, tall / 2);
      p.FillStroke(leaves, Darker(leaves, 0.5f), lw * 0.5);
    }
    return;
  }
  p.RoundRect(w * 0.42, h * 0.45, w * 0.16, h * 0.55 - lw, 2);
  p.FillStroke(Colour{130, 86, 44, 255}, kInk, lw * 0.6);
  if (Has(name, "elka")) {
    p.Polygon(
        {{(float)(w / 2), (float)lw}, {(float)(w - lw), (float)(h * 0.75)}, {(float)lw, (float)(h * 0.75)}});
  } else {
    p.Ellipse(w / 2, h * 0.36, w * 0.46, h * 0.33);
  }
  p.FillStroke(leaves, Darker(leaves, 0.5f), lw);
}

void Creature(Painter& p, Colour body, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const double flap = std::sin(frame * 1.3) * h * 0.15;
  for (int side : {-1, 1}) {
    p.Polygon({{(float)(w / 2 + side * w * 0.35), (float)(h * 0.5)},
               {(float)(w / 2 + side * w * 0.48), (float)(h * 0.3 + flap)},
               {(float)(w / 2 + side * w * 0.15), (float)(h * 0.45)}});
    p.FillStroke(Darker(body, 0.7f), kInk, lw * 0.5);
  }
  p.Ellipse(w / 2, h * 0.55, w * 0.36, h * 0.38);
  p.FillStroke(body, kInk, lw);
  for (int side : {-1, 1}) {
    const double ex = w / 2 + side * w * 0.12;
    p.Ellipse(ex, h * 0.45, w * 0.09, h * 0.11);
    p.FillStroke(kWhite, kInk, lw * 0.4);
    p.Ellipse(ex + w * 0.02, h * 0.47, w * 0.04, h * 0.05);
    p.Fill(kInk);
  }
}

void Sign(Painter& p, Colour fill) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.12);
  p.FillStroke(fill, Darker(fill, 0.45f), lw * 1.4);
  // Stripes in place of writing.
  for (int k = 1; k <= 3; ++k) {
    const double y = h * k / 4;
    p.RoundRect(w * 0.18, y - h * 0.04, w * 0.64 * (k == 2 ? 0.7 : 1), h * 0.08, h * 0.04);
    p.Fill(Lighter(fill, 0.5f));
  }
}

void Door(Painter& p, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  p.RoundRect(w * 0.1, lw, w * 0.8, h - 2 * lw, w * 0.12);
  p.FillStroke(Colour{110, 72, 44, 255}, kInk, lw);
  const double open = std::min(1.0, frame / 28.0);
  p.RoundRect(w * 0.2, h * 0.12, w * 0.6, h * 0.86 - lw, w * 0.06);
  p.Fill(Colour{24, 20, 30, 255});
  p.RoundRect(w * 0.2, h * 0.12, w * 0.6 * (1 - open) + 1, h * 0.86 - lw, w * 0.06);
  p.FillStroke(Colour{214, 160, 70, 255}, kInk, lw * 0.6);
  // A green arrow over the frame: the way out.
  Icon(p, "arrow-up", w * 0.35, h * 0.16, w * 0.3, w * 0.3, Colour{90, 220, 90, 255}, 0);
}

void Burst(Painter& p, Colour c, int frame) {
  Icon(p, frame % 2 ? "splash" : "puff", 0, 0, p.width(), p.height(), c, frame);
}

// A point of a polygon.
Point Pt(double x, double y) { return Point{(float)x, (float)y}; }

// The metal of machines: guns, turrets, belts and saucers.
const Colour kMetal{110, 118, 134, 255};

// A gun seen from the side, its turning housing at the middle and its barrel out to the left
// edge: the game turns the picture so that the barrel points where it fires. A launcher has a wide
// tube with the rocket's red tip in its mouth; a laser a thin barrel with a red lens; a firing
// frame a flash at the muzzle.
enum class Barrel { Gun, Launcher, Laser };
void Gun(Painter& p, Colour housing, Barrel kind, bool flash) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h), s = std::min(w, h);
  const double cx = w / 2, cy = h / 2;
  const double bore = s * (kind == Barrel::Launcher ? 0.46 : kind == Barrel::Laser ? 0.18 : 0.3);
  p.RoundRect(lw, cy - bore / 2, cx, bore, bore * 0.25);
  p.FillStroke(kMetal, kInk, lw);
  p.RoundRect(lw, cy - bore / 2 - s * 0.05, s * 0.14, bore + s * 0.1, s * 0.04);
  p.FillStroke(Darker(kMetal, 0.7f), kInk, lw * 0.8);
  if (kind == Barrel::Launcher) {
    p.Polygon({Pt(lw * 2, cy), Pt(s * 0.2, cy - bore * 0.32), Pt(s * 0.2, cy + bore * 0.32)});
    p.FillStroke(Colour{230, 50, 40, 255}, kInk, lw * 0.6);
  }
  if (kind == Barrel::Laser) {
    p.Circle(lw + s * 0.07, cy, bore * 0.45);
    p.FillStroke(Colour{255, 60, 60, 255}, kInk, lw * 0.6);
  }
  p.Circle(cx, cy, s * 0.32);
  p.FillStroke(housing, kInk, lw);
  p.Circle(cx, cy, s * 0.12);
  p.FillStroke(Darker(housing, 0.55f), kInk, lw * 0.6);
  if (flash) {
    p.Star(lw + s * 0.12, cy, s * 0.3, s * 0.12, 8);
    p.FillStroke(Colour{255, 224, 70, 255}, Colour{235, 120, 20, 255}, lw * 0.6);
  }
}

// A cannon that takes the hero and fires him out: a wide barrel straight up from its housing (the
// game turns it to its aim).
void Cannon(Painter& p, Colour housing) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h), s = std::min(w, h);
  const double cx = w / 2, cy = h / 2, bore = s * 0.46;
  p.RoundRect(cx - bore / 2, lw, bore, cy, bore * 0.2);
  p.FillStroke(kMetal, kInk, lw);
  for (double y : {lw, lw + s * 0.16})
    p.RoundRect(cx - bore / 2 - s * 0.04, y, bore + s * 0.08, s * 0.08, s * 0.03);
  p.FillStroke(Darker(kMetal, 0.7f), kInk, lw * 0.8);
  p.Circle(cx, cy, s * 0.34);
  p.FillStroke(housing, kInk, lw);
  p.Star(cx, cy, s * 0.16, s * 0.08, 5);
  p.Fill(Colour{255, 220, 80, 255});
}

// What a gun or turret stands on.
void Pedestal(Painter& p, Colour fill) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  p.Polygon({Pt(w * 0.22, h * 0.35), Pt(w * 0.78, h * 0.35), Pt(w - lw, h - lw), Pt(lw, h - lw)});
  p.FillStroke(Darker(fill, 0.8f), kInk, lw);
  for (double x : {0.3, 0.5, 0.7}) {
    p.Circle(w * x, h * 0.75, std::min(w, h) * 0.05);
    p.Fill(Lighter(fill, 0.4f));
  }
}

// The beam of a laser: a red glow with a white core, along the picture.
void Beam(Painter& p) {
  const double w = p.width(), h = p.height();
  p.RoundRect(0, h * 0.2, w, h * 0.6, h * 0.3);
  p.Fill(Colour{255, 40, 40, 150});
  p.RoundRect(0, h * 0.38, w, h * 0.24, h * 0.12);
  p.Fill(Colour{255, 230, 230, 255});
}

// Shots, flying to the left (the game turns them along their way): a bullet, a rocket with a red
// nose and fins, a ball of fire with its tail.
void Shot(Painter& p, const std::string& name) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  if (Has(name, "fireball")) {
    p.Polygon({Pt(w * 0.35, h * 0.15), Pt(w - lw, h * 0.5), Pt(w * 0.35, h * 0.85)});
    p.Fill(Colour{255, 150, 30, 200});
    p.Circle(w * 0.36, h / 2, std::min(w, h) * 0.34);
    p.FillStroke(Colour{255, 120, 20, 255}, Colour{190, 40, 10, 255}, lw);
    p.Circle(w * 0.33, h / 2, std::min(w, h) * 0.17);
    p.Fill(Colour{255, 240, 120, 255});
    return;
  }
  if (Has(name, "bullet")) {
    p.RoundRect(lw, h * 0.22, w - 2 * lw, h * 0.56, h * 0.28);
    p.FillStroke(Colour{220, 170, 60, 255}, kInk, lw);
    p.RoundRect(w * 0.6, h * 0.22, w * 0.4 - lw, h * 0.56, h * 0.1);
    p.FillStroke(Colour{170, 110, 40, 255}, kInk, lw);
    return;
  }
  p.Polygon({Pt(w * 0.62, h * 0.5), Pt(w - lw, h * 0.1), Pt(w - lw, h * 0.9)});
  p.FillStroke(Colour{200, 40, 40, 255}, kInk, lw * 0.8);
  p.RoundRect(w * 0.2, h * 0.3, w * 0.62, h * 0.4, h * 0.1);
  p.FillStroke(Colour{225, 228, 235, 255}, kInk, lw);
  p.Polygon({Pt(lw, h * 0.5), Pt(w * 0.22, h * 0.28), Pt(w * 0.22, h * 0.72)});
  p.FillStroke(Colour{230, 50, 40, 255}, kInk, lw);
}

// A conveyor belt: dark rubber round its rollers, yellow chevrons that move on a frame further.
void Belt(Painter& p, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, h / 2);
  p.FillStroke(Colour{56, 58, 66, 255}, kInk, lw);
  const double r = h * 0.3;
  for (double x = h / 2; x < w; x += h * 1.4) {
    p.Circle(x, h / 2, r);
    p.FillStroke(kMetal, kInk, lw * 0.6);
  }
  const double step = h * 1.1, shift = step * (frame % 3) / 3.0;
  for (double x = h * 0.3 + shift; x + h * 0.35 < w - h * 0.2; x += step) {
    p.Polygon({Pt(x, h * 0.2), Pt(x + h * 0.35, h * 0.5), Pt(x, h * 0.8), Pt(x + h * 0.12, h * 0.5)});
    p.Fill(Colour{250, 200, 40, 255});
  }
}

// A balloon on its string; a popping one swells and bursts into shreds over its frames.
void Balloon(Painter& p, int frame, bool popping) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const Colour red{235, 60, 80, 255};
  if (popping && frame >= 3) {
    for (int k = 0; k < 6; ++k) {
      const double a = k * M_PI / 3 + frame * 0.3, d = std::min(w, h) * (0.12 + 0.05 * frame);
      const double x = w / 2 + std::cos(a) * d, y = h * 0.42 + std::sin(a) * d;
      p.Polygon({Pt(x, y), Pt(x + w * 0.08, y + h * 0.03), Pt(x + w * 0.02, y + h * 0.08)});
      p.FillStroke(red, kInk, lw * 0.5);
    }
    return;
  }
  const double swell = popping ? 1 + 0.08 * frame : 1;
  cairo_new_path(p.cr());
  p.Line(w / 2, h * 0.78, w / 2 + w * 0.06, h - lw);
  p.Stroke(kInk, std::max(1.0, lw * 0.6));
  p.Polygon({Pt(w / 2, h * 0.74), Pt(w * 0.44, h * 0.82), Pt(w * 0.56, h * 0.82)});
  p.FillStroke(red, kInk, lw * 0.5);
  p.Ellipse(w / 2, h * 0.42, std::min(w * 0.4, w * 0.36 * swell), std::min(h * 0.4, h * 0.34 * swell));
  p.FillStroke(red, kInk, lw);
  p.Ellipse(w * 0.4, h * 0.3, w * 0.08, h * 0.1);
  p.Fill(Colour{255, 220, 225, 230});
}

// The glint that moves over a balloon.
void Glint(Painter& p, int frame) {
  const double w = p.width(), h = p.height();
  p.Ellipse(w * (0.35 + 0.04 * (frame % 4)), h * 0.3, w * 0.1, h * 0.12);
  p.Fill(Colour{255, 255, 255, 200});
}

// A flying saucer: a metal disc under a glass dome, its lights changing from frame to frame; the
// waiting one has its dome open.
void Saucer(Painter& p, int frame, bool open) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  p.Ellipse(w / 2, h * 0.48, w * 0.2, h * 0.26);
  // Clear glass: the hero it carries shows through.
  p.FillStroke(open ? Colour{200, 240, 255, 90} : Colour{140, 220, 250, 110}, kInk, lw);
  p.Ellipse(w / 2, h * 0.64, w * 0.47, h * 0.17);
  p.FillStroke(kMetal, kInk, lw);
  for (int k = 0; k < 5; ++k) {
    p.Circle(w * (0.18 + 0.16 * k), h * 0.66, std::min(w, h) * 0.05);
    p.Fill((k + frame) % 2 ? Colour{255, 230, 60, 255} : Colour{255, 90, 60, 255});
  }
}

// A trap's two toothed jaws on their hinge: flat open at rest, rising to shut as the frames of its
// closing go on (frames 0-3), then opening again (4-6).
void Jaws(Painter& p, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const double shut[7] = {0, 0.33, 0.66, 1, 0.66, 0.33, 0.1};
  const double a = shut[std::min(std::max(frame, 0), 6)] * 1.25, hingeY = h * 0.82, length = w * 0.46;
  p.RoundRect(w * 0.1, hingeY - h * 0.05, w * 0.8, h * 0.18, h * 0.05);
  p.FillStroke(Darker(kMetal, 0.8f), kInk, lw);
  for (int side : {-1, 1}) {
    // Along the jaw from the hinge, and out of it to the side its teeth are on.
    const double dx = side * std::cos(a), dy = -std::sin(a);
    const double nx = side < 0 ? -dy : dy, ny = side < 0 ? dx : -dx;
    std::vector<Point> teeth{Pt(w / 2, hingeY)};
    const int n = 5;
    for (int k = 1; k <= 2 * n; ++k) {
      const double t = length * k / (2 * n), out = (k % 2) ? h * 0.32 : 0;
      teeth.push_back(Pt(w / 2 + dx * t + nx * out, hingeY + dy * t + ny * out));
    }
    p.Polygon(teeth);
    p.FillStroke(Colour{215, 220, 230, 255}, kInk, lw * 0.7);
    cairo_new_path(p.cr());
    p.Line(w / 2, hingeY, w / 2 + dx * length, hingeY + dy * length);
    p.Stroke(kInk, lw * 2.2);
  }
}

// A block that gives way under the hero: cracked, with a striped warning band and an arrow down.
void FallingBlock(Painter& p, Colour fill) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const Colour body = Darker(
      Colour{(uint8_t)((fill.r + 230) / 2), (uint8_t)((fill.g + 170) / 2), (uint8_t)((fill.b + 60) / 2), 255},
      0.95f);
  p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.1);
  p.FillStroke(body, kInk, lw);
  const double band = h * 0.22;
  cairo_save(p.cr());
  p.RoundRect(lw * 2, h - band - lw * 2, w - 4 * lw, band, 0);
  cairo_clip(p.cr());
  p.RoundRect(0, h - band - lw * 2, w, band, 0);
  p.Fill(Colour{250, 210, 40, 255});
  for (double x = -band; x < w; x += band * 1.4)
    p.Polygon({Pt(x, h), Pt(x + band * 0.7, h), Pt(x + band * 1.4, h - band * 2),
               Pt(x + band * 0.7, h - band * 2)});
  p.Fill(kInk);
  cairo_restore(p.cr());
  cairo_new_path(p.cr());
  p.Line(w * 0.2, lw * 2, w * 0.32, h * 0.35);
  p.Line(w * 0.32, h * 0.35, w * 0.26, h * 0.55);
  p.Line(w * 0.8, lw * 2, w * 0.7, h * 0.3);
  p.Stroke(Darker(body, 0.5f), std::max(1.0, lw * 0.8));
  const double s = std::min(w * 0.3, h * 0.45);
  Icon(p, "arrow-up", w / 2 - s / 2, h * 0.12 + s, s, -s, kWhite, 0);
}

// Ice: pale and glossy, its shine in white streaks.
void IceBlock(Painter& p) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.12);
  p.FillStroke(Colour{196, 238, 252, 255}, Colour{70, 150, 200, 255}, lw);
  for (double x = w * 0.15; x < w - h * 0.5; x += std::max(h * 0.9, w * 0.25)) {
    p.Polygon(
        {Pt(x, h * 0.75), Pt(x + h * 0.18, h * 0.75), Pt(x + h * 0.5, h * 0.2), Pt(x + h * 0.32, h * 0.2)});
    p.Fill(Colour{255, 255, 255, 220});
  }
}

// A chainsaw's bar with its running teeth, which move on a step each frame.
void Chainsaw(Painter& p, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const double top = h * 0.25, bottom = h * 0.75, tooth = h * 0.2;
  const double step = tooth * 1.4, shift = step * (frame % 5) / 5.0;
  std::vector<Point> edge;
  for (double x = h * 0.3 + shift; x < w - h * 0.3; x += step) {
    p.Polygon({Pt(x, top), Pt(x + tooth * 0.5, top - tooth), Pt(x + tooth, top)});
    p.Polygon({Pt(x, bottom), Pt(x + tooth * 0.5, bottom + tooth), Pt(x + tooth, bottom)});
  }
  p.FillStroke(Colour{225, 228, 236, 255}, kInk, lw * 0.6);
  p.RoundRect(lw, top, w - 2 * lw, bottom - top, (bottom - top) / 2);
  p.FillStroke(Colour{150, 156, 170, 255}, kInk, lw);
  p.RoundRect(w * 0.1, h * 0.44, w * 0.8, h * 0.12, h * 0.06);
  p.Fill(Colour{90, 96, 110, 255});
}

// A tilt zone's sign: a tablet tipped over, with arrows to each side.
void TiltSign(Painter& p, Colour fill) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.12);
  p.FillStroke(Lighter(fill, 0.5f), Darker(fill, 0.45f), lw * 1.4);
  p.Save();
  p.Translate(w / 2, h * 0.45);
  p.Rotate(-0.35);
  p.RoundRect(-w * 0.26, -h * 0.17, w * 0.52, h * 0.34, std::min(w, h) * 0.05);
  p.FillStroke(Colour{60, 64, 80, 255}, kInk, lw);
  p.Restore();
  const double s = std::min(w, h) * 0.22;
  Icon(p, "arrow-left", w * 0.08, h * 0.7, s, s * 0.8, Colour{60, 64, 80, 255}, 0);
  Icon(p, "arrow-right", w * 0.92 - s, h * 0.7, s, s * 0.8, Colour{60, 64, 80, 255}, 0);
}

// Fire: a flickering flame, taller or shorter by frame.
// A wire hung between its picture's two ends, which the game lays on the object's two points: a wide
// picture's ends are its top corners and it sags between them; another's run corner to corner, down.
// A clamp holds each end. The game draws a picture laid between two points upside down (it does not
// turn its height over as it does a plain sprite's), so the wire is painted upside down, to hang.
void Cable(Painter& p, const std::string& name) {
  const double w = p.width(), h = p.height();
  const bool across = w > 1.5 * h;
  const double x0 = w * 0.04, y0 = across ? h * 0.25 : h * 0.1, x1 = w * 0.96, y1 = across ? y0 : h * 0.8;
  const double sag = (across ? h * 0.55 : h * 0.2) * (0.8 + 0.1 * (Hash(name) % 3));
  const double lw = std::max(2.5, std::min(w, h) * 0.1);
  auto up = [h](double y) { return h - y; };
  cairo_new_path(p.cr());
  cairo_move_to(p.cr(), x0, up(y0));
  cairo_curve_to(p.cr(), x0 + (x1 - x0) / 3, up(y0 + (y1 - y0) / 3 + sag), x0 + 2 * (x1 - x0) / 3,
                 up(y0 + 2 * (y1 - y0) / 3 + sag), x1, up(y1));
  p.Stroke(Colour{60, 55, 60, 255}, lw);
  for (const Point end : {Point{(float)x0, (float)up(y0)}, Point{(float)x1, (float)up(y1)}}) {
    p.Circle(end.x, end.y, lw * 1.3);
    p.FillStroke(Colour{190, 190, 200, 255}, kInk, 1.0);
  }
}

void Flame(Painter& p, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const double tip = h * (0.05 + 0.08 * (frame % 3));
  p.Polygon({Pt(w / 2, tip), Pt(w * 0.92, h * 0.7), Pt(w / 2, h - lw), Pt(w * 0.08, h * 0.7)});
  p.FillStroke(Colour{255, 110, 20, 255}, Colour{200, 40, 0, 255}, lw);
  p.Polygon({Pt(w / 2, tip + h * 0.3), Pt(w * 0.72, h * 0.75), Pt(w / 2, h * 0.92), Pt(w * 0.28, h * 0.75)});
  p.Fill(Colour{255, 230, 90, 255});
}

// Electricity: a bright ball with bolts flashing out of it, turned a little every frame.
void Spark(Painter& p, int frame) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h), r = std::min(w, h) / 2;
  p.Circle(w / 2, h / 2, r * 0.95);
  p.Fill(Colour{120, 200, 255, 90});
  for (int k = 0; k < 4; ++k) {
    const double a = k * M_PI / 2 + frame * 0.6;
    cairo_new_path(p.cr());
    double x = w / 2, y = h / 2;
    for (int j = 1; j <= 3; ++j) {
      const double d = r * 0.3 * j, b = a + (j % 2 ? 0.35 : -0.35);
      const double nx = w / 2 + std::cos(b) * d, ny = h / 2 + std::sin(b) * d;
      p.Line(x, y, nx, ny);
      x = nx;
      y = ny;
    }
    p.Stroke(Colour{240, 250, 255, 255}, std::max(1.5, lw));
  }
  p.Circle(w / 2, h / 2, r * 0.35);
  p.FillStroke(Colour{230, 248, 255, 255}, Colour{60, 140, 230, 255}, lw);
}

// A ball covered in spikes.
void SpikedBall(Painter& p, Colour fill) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h), r = std::min(w, h) / 2 - lw;
  p.Star(w / 2, h / 2, r, r * 0.72, 12);
  p.FillStroke(Colour{215, 218, 228, 255}, kInk, lw);
  p.Circle(w / 2, h / 2, r * 0.62);
  p.FillStroke(Darker(fill, 0.7f), kInk, lw);
}

// A block that comes and goes, in its gone frame: only its dashed outline.
void GhostBlock(Painter& p, Colour fill) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const double dashes[] = {lw * 3, lw * 2};
  cairo_set_dash(p.cr(), dashes, 2, 0);
  p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.12);
  p.Stroke(Darker(fill, 0.6f), lw);
  cairo_set_dash(p.cr(), nullptr, 0, 0);
}

} // namespace

Colour CharacterColour(int character) {
  return kCharacterColours[character >= 0 && character < 8 ? character : 0];
}

Colour WorldColour(int world, int shade) {
  const Palette p = PaletteOf(world);
  switch (shade) {
  case 1:
    return p.sky;
  case 2:
    return p.far;
  case 3:
    return p.near;
  case 4:
    return p.ground;
  default:
    return p.block;
  }
}

Colour TilesetColour(int tileset) { return kTilesets[tileset >= 0 && tileset < 7 ? tileset : 0]; }

// What stands on the horizon behind a world's hills, so that its places read apart beyond their
// colours: the tutorial's round trees, the first world's mesas, the second world's factories with
// their chimneys, the third world's clay towers, the bonus worlds' crystals; nothing
// crosses the picture's sides, which wide screens set side by side.
void Landmarks(Painter& p, int world, int variant, const Palette& pal) {
  const double w = p.width(), h = p.height(), lw = std::max(1.5, h * 0.004);
  const Colour shade = Darker(pal.far, 0.88f), edge = Darker(pal.far, 0.7f);
  uint32_t seed = 2654435761u * (uint32_t)(variant + 1) + (uint32_t)world * 40503u;
  auto next = [&seed](double low, double high) {
    seed = seed * 1664525u + 1013904223u;
    return low + (high - low) * ((seed >> 8) % 1000) / 1000.0;
  };
  const double ground = h * 0.62;
  switch (world) {
  case 0: // round trees
    for (int k = 0; k < 7; ++k) {
      const double x = w * (0.08 + 0.13 * k + next(-0.03, 0.03)), r = h * next(0.035, 0.06);
      p.RoundRect(x - r * 0.15, ground - r * 1.4, r * 0.3, r * 1.6, 2);
      p.FillStroke(Darker(pal.ground, 0.9f), edge, lw);
      p.Circle(x, ground - r * 1.6, r);
      p.FillStroke(shade, edge, lw);
    }
    return;
  case 1: // flat-topped mesas
    for (int k = 0; k < 3; ++k) {
      const double x = w * (0.12 + 0.3 * k + next(0, 0.08)), top = ground - h * next(0.1, 0.18),
                   wide = w * next(0.1, 0.16);
      p.Polygon({Pt(x, ground + h * 0.05), Pt(x + wide * 0.15, top), Pt(x + wide * 0.85, top),
                 Pt(x + wide, ground + h * 0.05)});
      p.FillStroke(shade, edge, lw);
    }
    return;
  case 2: // factories and chimneys
    for (int k = 0; k < 4; ++k) {
      const double x = w * (0.06 + 0.23 * k + next(0, 0.05)), wide = w * next(0.08, 0.13),
                   top = ground - h * next(0.06, 0.1);
      const double chimney = x + wide * next(0.15, 0.7), stack = top - h * next(0.08, 0.14);
      p.RoundRect(chimney, stack, wide * 0.14, ground - stack, 0);
      p.FillStroke(shade, edge, lw);
      std::vector<Point> roof{Pt(x, ground + h * 0.05), Pt(x, top)};
      for (int t = 0; t < 3; ++t) { // a saw-tooth roof
        roof.push_back(Pt(x + wide * (t + 1) / 3.0, top - h * 0.025));
        roof.push_back(Pt(x + wide * (t + 1) / 3.0, top));
      }
      roof.push_back(Pt(x + wide, ground + h * 0.05));
      p.Polygon(roof);
      p.FillStroke(shade, edge, lw);
      for (int puff = 0; puff < 3; ++puff) {
        p.Circle(chimney + wide * 0.07 + puff * h * 0.02, stack - h * (0.02 + 0.03 * puff),
                 h * (0.012 + 0.006 * puff));
        p.Fill(Colour{235, 238, 245, 200});
      }
    }
    return;
  case 3: // clay towers, round at the top
    for (int k = 0; k < 5; ++k) {
      const double x = w * (0.08 + 0.19 * k + next(0, 0.05)), wide = w * next(0.03, 0.05),
                   top = ground - h * next(0.1, 0.2);
      p.RoundRect(x, top, wide, ground - top + h * 0.05, wide / 2);
      p.FillStroke(shade, edge, lw);
    }
    return;
  default:
    if (world != 4 && world <= kBonusWorld) return;
    // The bonus worlds' night: crystals rising from behind the hills.
    for (int k = 0; k < 5; ++k) {
      const double x = w * (0.08 + 0.19 * k + next(0, 0.05)), wide = w * next(0.02, 0.035),
                   top = ground - h * next(0.12, 0.22);
      p.Polygon({Pt(x - wide, ground + h * 0.05), Pt(x - wide, top + h * 0.04), Pt(x, top),
                 Pt(x + wide, top + h * 0.04), Pt(x + wide, ground + h * 0.05)});
      p.FillStroke(shade, edge, lw);
      p.Polygon({Pt(x - wide * 0.5, ground), Pt(x - wide * 0.5, top + h * 0.05), Pt(x, top + h * 0.02)});
      p.Fill(Lighter(pal.far, 0.25f));
    }
    return;
  }
}

void Background(Painter& p, int world, int variant) {
  const Palette pal = PaletteOf(world);
  const double w = p.width(), h = p.height();
  p.RoundRect(0, 0, w, h, 0);
  p.Fill(pal.sky);
  if (world == 8) {
    // The map: open sea, islands in the upper corners, the carousel's pictures over the plain water.
    for (double x : {w * 0.08, w * 0.92}) {
      p.Ellipse(x, h * 0.12, w * 0.14, h * 0.1);
      p.FillStroke(pal.far, Darker(pal.far, 0.7f), 2);
      p.Ellipse(x, h * 0.1, w * 0.09, h * 0.06);
      p.Fill(pal.near);
    }
    return;
  }
  if (Indoors(world)) {
    // A wall and a skirting board.
    p.RoundRect(0, h * 0.9, w, h * 0.1, 0);
    p.Fill(pal.near);
    p.RoundRect(0, h * 0.9, w, h * 0.015, 0);
    p.Fill(pal.ground);
    return;
  }
  const bool night = world == 4 || world > kBonusWorld;
  // A sun or moon, and a few clouds or stars.
  const double sx = w * (0.2 + 0.6 * ((variant * 37) % 10) / 10.0);
  p.Circle(sx, h * 0.2, h * 0.08);
  p.Fill(night ? Colour{240, 240, 220, 255} : Colour{255, 244, 170, 255});
  for (int k = 0; k < 4; ++k) {
    const double t = k * 0.27 + variant * 0.13, x = w * (t - std::floor(t)), y = h * (0.1 + 0.08 * (k % 2));
    if (night) {
      p.Star(std::max(w * 0.02, std::min(w * 0.98, x)), y + h * 0.1, h * 0.015, h * 0.006, 4);
      p.Fill(Colour{255, 255, 230, 255});
    } else {
      Cloud(p, x, y + h * 0.05, h * 0.04);
    }
  }
  const double phase = variant * 0.9;
  Landmarks(p, world, variant, pal);
  Hills(p, h * 0.6, h * 0.07, 2, phase, pal.far, Darker(pal.far, 0.8f));
  Hills(p, h * 0.74, h * 0.05, 3, phase + 1.3, pal.near, Darker(pal.near, 0.8f));
  p.RoundRect(-2, h * 0.88, w + 4, h * 0.12, 0);
  p.Fill(pal.ground);
}

void WorldObject(Painter& p, const std::string& name, int world, int tileset, int frame,
                 const ObjectRole& role) {
  const Palette pal = PaletteOf(world);
  Colour fill = tileset > 0 ? TilesetColour(tileset) : pal.block;
  // The world's objects vary a little around its colour, so neighbours stay apart.
  if (tileset == 0) {
    const uint32_t h = Hash(name);
    fill = Lighter(Darker(fill, 0.85f + (h % 7) * 0.03f), (h >> 4) % 3 * 0.08f);
  }
  switch (ShapeOf(name, role)) {
  case Shape::Beam:
    return Beam(p);
  case Shape::Gun:
    return Gun(p, fill,
               role.laser            ? Barrel::Laser
               : Has(name, "rocket") ? Barrel::Launcher
                                     : Barrel::Gun,
               Has(name, "fire"));
  case Shape::Cannon:
    return Cannon(p, fill);
  case Shape::Shot:
    return Shot(p, name);
  case Shape::Belt:
    return Belt(p, frame);
  case Shape::Balloon:
    return Balloon(p, frame, Has(name, "blow"));
  case Shape::Saucer:
    return Saucer(p, frame, Has(name, "open"));
  case Shape::Jaws:
    return Jaws(p, Has(name, "open") ? 3 + frame : frame);
  case Shape::FallingBlock:
    return FallingBlock(p, fill);
  case Shape::Ice:
    return IceBlock(p);
  case Shape::Chainsaw:
    return Chainsaw(p, frame);
  case Shape::Dust:
    return Dust(p);
  case Shape::TiltSign:
    return TiltSign(p, fill);
  case Shape::Flame:
    return Flame(p, frame);
  case Shape::Spark:
    return Spark(p, frame);
  case Shape::SpikedBall:
    return SpikedBall(p, fill);
  case Shape::Pedestal:
    return Pedestal(p, fill);
  case Shape::Glint:
    return Glint(p, frame);
  case Shape::GhostBlock:
    return GhostBlock(p, fill);
  case Shape::Liquid:
  case Shape::Lava:
    return Liquid(p, name, frame);
  case Shape::Acid:
    return Acid(p, frame);
  case Shape::Door:
    return Door(p, frame);
  case Shape::Glow:
    return Icon(p, "glow", 0, 0, p.width(), p.height(), Colour{255, 220, 120, 255}, frame);
  case Shape::Mushroom:
    return Icon(p, "mushroom", 0, 0, p.width(), p.height(), Colour{220, 40, 40, 255}, frame);
  case Shape::Spikes:
    return Spikes(p, fill, false);
  case Shape::Saw:
    return Saw(p, fill, frame);
  case Shape::Gear:
    return Gear(p, fill, frame);
  case Shape::Effect:
    return Burst(p, Lighter(fill, 0.3f), frame);
  case Shape::Plant:
    return Plant(p, name, world == 3 ? Colour{200, 170, 60, 255} : Colour{80, 180, 70, 255}, frame);
  case Shape::Creature:
    return Creature(p, Lighter(fill, 0.15f), frame);
  case Shape::Sign:
    return Sign(p, Lighter(fill, 0.2f));
  case Shape::Bubble:
    return Icon(p, "ring", 0, 0, p.width(), p.height(), Colour{150, 210, 255, 255}, frame);
  case Shape::Portal:
    return Icon(p, "ring", 0, 0, p.width(), p.height(),
                Has(name, "red") ? Colour{240, 80, 80, 255} : Colour{80, 220, 120, 255}, frame);
  case Shape::Cable:
    return Cable(p, name);
  case Shape::Block:
    return Block(p, fill, name, frame);
  }
}

void Character(Painter& p, int character, int row, int frame) {
  const double w = p.width(), h = p.height();
  const double lw = std::max(1.5, w * 0.035);
  const Colour body = CharacterColour(character);
  const Colour limb = Darker(body, 0.55f);
  if (row == 14 && frame >= 13) { // debris
    p.Polygon({{(float)(w * 0.3), (float)(h * 0.3)},
               {(float)(w * 0.75), (float)(h * 0.4)},
               {(float)(w * 0.55), (float)(h * 0.75)}});
    p.FillStroke(body, kInk, lw);
    return;
  }
  if (row == 14) { // bursting
    Icon(p, "splash", 0, 0, w, h, body, frame);
    return;
  }
  const double phase = frame * 0.8;
  const double squash = (row == 5 || row == 6 || row == 25) ? 0.1 * std::sin(frame * 0.6 + 0.5) : 0;
  const bool air = row >= 27;
  const bool wall = row >= 7 && row <= 9;
  const double shrink = row == 20 ? std::max(0.3, 1 - frame / 20.0) : 1;
  const double cx = w * (0.5 + (wall ? -0.08 : 0)), hipY = h * (0.72 + squash);
  // Legs: swinging while running, tucked in the air, straight when standing.
  const double swing = (row >= 1 && row <= 3) ? std::sin(phase) * 0.45 : (air ? 0.6 : 0.1);
  const double leg = h * 0.24 * shrink * (air ? 0.75 : 1);
  for (int side : {-1, 1}) {
    const double a = M_PI / 2 + side * swing;
    cairo_new_path(p.cr());
    p.Line(cx + side * w * 0.08, hipY, cx + side * w * 0.08 + std::cos(a) * leg, hipY + std::sin(a) * leg);
    p.Stroke(kInk, w * 0.12 + lw);
    p.Stroke(limb, w * 0.12);
  }
  // A round body-head, the big eyes in its upper half.
  const double headY = h * (0.42 + squash) + (row == 0 ? std::sin(phase) * h * 0.015 : 0);
  const double rx = w * 0.34 * shrink, ry = h * 0.32 * shrink;
  // Arms: up in the air, against a wall, swinging otherwise.
  for (int side : {-1, 1}) {
    const double a =
        air ? -M_PI / 2 + side * 0.7 : (wall ? M_PI : M_PI / 2 + std::sin(phase + M_PI) * 0.5 + side * 0.4);
    const double sx = cx + side * rx * 0.85, sy = headY + ry * 0.3;
    cairo_new_path(p.cr());
    p.Line(sx, sy, sx + std::cos(a) * w * 0.18 * (wall ? 1 : side), sy + std::sin(a) * h * 0.18);
    p.Stroke(kInk, w * 0.09 + lw);
    p.Stroke(limb, w * 0.09);
  }
  p.Ellipse(cx, headY, rx, ry);
  p.FillStroke(body, kInk, lw);
  // A belly patch, lighter, so the colour still dominates but the figure has a front.
  p.Ellipse(cx + w * 0.04, headY + ry * 0.45, rx * 0.5, ry * 0.35);
  p.Fill(Lighter(body, 0.35f));
  const bool blink = row == 0 && frame % 5 == 4;
  const double eye = (row == 11 ? 0.12 : 0.1) * w * shrink;
  for (int side : {-1, 1}) {
    const double ex = cx + side * rx * 0.42 + w * 0.03, ey = headY - ry * 0.25;
    if (blink) {
      cairo_new_path(p.cr());
      p.Line(ex - eye, ey, ex + eye, ey);
      p.Stroke(kInk, std::max(1.0, lw * 0.8));
    } else {
      p.Ellipse(ex, ey, eye, eye * 1.25);
      p.FillStroke(kWhite, kInk, std::max(1.0, lw * 0.6));
      p.Ellipse(ex + eye * 0.35, ey, eye * 0.45, eye * 0.6);
      p.Fill(kInk);
    }
  }
  if (row >= 21 && row <= 25) // holding a mushroom overhead
    Icon(p, "mushroom", cx - w * 0.15, 0, w * 0.3, h * 0.3, Colour{220, 40, 40, 255}, 0);
  if (row == 26) { // the shield's bubble
    p.Circle(w / 2, h / 2, std::min(w, h) / 2 - lw);
    p.FillStroke(Colour{150, 210, 255, 80}, Colour{80, 160, 255, 220}, lw);
  }
  if (row == 15) // struck by lightning
    Icon(p, "lightning", w * 0.5, 0, w * 0.5, h * 0.5, Colour{60, 60, 80, 255}, 0);
  if (row == 16) // burning
    for (int k = 0; k < 3; ++k) {
      const double fx = w * (0.3 + 0.2 * k), fh = h * (0.3 + 0.1 * ((frame + k) % 3));
      p.Polygon({{(float)(fx - w * 0.1), (float)h},
                 {(float)fx, (float)(h - fh)},
                 {(float)(fx + w * 0.1), (float)h}});
      p.FillStroke(Colour{255, 120, 20, 220}, Colour{200, 40, 0, 255}, lw * 0.5);
    }
}

void Portrait(Painter& p, int character, bool locked) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  if (!locked) {
    Character(p, character, 0, 0);
    return;
  }
  // A dark silhouette with a padlock: this one is still to be won.
  p.Ellipse(w / 2, h * 0.46, w * 0.34, h * 0.32);
  p.FillStroke(Colour{60, 60, 72, 255}, kInk, lw);
  Icon(p, "padlock", w * 0.34, h * 0.52, w * 0.32, h * 0.3, Colour{255, 204, 40, 255}, 0);
}

} // namespace samplepack
