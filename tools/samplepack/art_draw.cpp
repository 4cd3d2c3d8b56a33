// The interface drawers: icons, buttons, panels and text plates. Flat fills with dark outlines, so
// each picture keeps one colour of its own over most of its area and reads at half size.
#include "art_draw.h"

#include "beams_look.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include <cairo.h>

namespace samplepack {

namespace {

// Colours that do not follow an icon's tint. kGold is used for the padlock, key, lightning bolt,
// medal star, door knob and ribbon stars. kSteel is used for metal parts: the shackle, the
// magnet's pole tips, the joystick stem and the rivet-free parts of the cart.
const Colour kGold{255, 204, 40, 255};
const Colour kSteel{150, 160, 176, 255};

// Keeps the red, green and blue of c and replaces only its alpha. For example, WithAlpha(kWhite,
// 180) gives the partly see-through white of the ring's inner circle.
Colour WithAlpha(Colour c, uint8_t a) { return Colour{c.r, c.g, c.b, a}; }

// Box is the area one icon may draw in, in picture coordinates. cx and cy give its centre and s
// its shorter side, so a shape scaled by s stays square and centred in a box that is not square.
// For example, a 100 x 60 box gives s = 60, and a shape of width 0.9 s spans 54 px in the middle
// of the 100.
struct Box {
  double x, y, w, h;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
  double s() const { return std::min(w, h); }
};

// Builds an arrow pointing right around the origin, after moving the origin to the box centre and
// rotating by angle. Because cairo's y axis points down, -π/2 makes the arrow point up and π makes
// it point left. Its points run from -0.42 s to 0.44 s, so the arrow stays inside the box.
void Arrow(Painter& p, const Box& b, double angle, Colour fill, double lw) {
  const double s = b.s();
  p.Save();
  p.Translate(b.cx(), b.cy());
  p.Rotate(angle);
  // Pointing right: a shaft and a head.
  p.Polygon({{(float)(-0.42 * s), (float)(-0.14 * s)},
             {(float)(0.02 * s), (float)(-0.14 * s)},
             {(float)(0.02 * s), (float)(-0.36 * s)},
             {(float)(0.44 * s), 0},
             {(float)(0.02 * s), (float)(0.36 * s)},
             {(float)(0.02 * s), (float)(0.14 * s)},
             {(float)(-0.42 * s), (float)(0.14 * s)}});
  p.FillStroke(fill, kInk, lw);
  // Restore undoes the translate and rotate made after Save; without it every later shape on this
  // painter would be drawn shifted and turned.
  p.Restore();
}

// Traces eight teeth as 32 points on one outline, four points per tooth, then draws a darker hub
// over the centre. turn rotates the whole outline, and the gear entry passes frame × 0.2 rad, so
// each frame turns the gear a little.
void Gear(Painter& p, const Box& b, Colour fill, double lw, double turn) {
  const double s = b.s(), outer = 0.47 * s, inner = 0.36 * s;
  std::vector<Point> pts;
  const int teeth = 8;
  for (int k = 0; k < teeth * 4; ++k) {
    const double a = turn + k * M_PI * 2 / (teeth * 4);
    // Points 1 and 2 of each group of four sit on the outer radius and points 0 and 3 on the inner
    // one, which gives flat-topped teeth. For example, k = 5 gives 5 % 4 = 1, on the outer radius;
    // k = 7 gives 3, on the inner one. The step between points is 2π/32 ≈ 0.196 rad.
    const double r = (k % 4 == 1 || k % 4 == 2) ? outer : inner;
    pts.push_back({(float)(b.cx() + std::cos(a) * r), (float)(b.cy() + std::sin(a) * r)});
  }
  p.Polygon(pts);
  p.FillStroke(fill, kInk, lw);
  p.Circle(b.cx(), b.cy(), 0.14 * s);
  p.FillStroke(Darker(fill, 0.5f), kInk, lw * 0.6);
}

// Draws the stem first so that the cap, drawn next, covers the stem's top edge. The stem's top is
// at cy - 0.02 s, which is above the cap's flat bottom at cy + 0.06 s. Three white spots go on
// last.
void Mushroom(Painter& p, const Box& b, Colour cap, double lw) {
  const double s = b.s(), cx = b.cx(), cy = b.cy();
  p.RoundRect(cx - 0.15 * s, cy - 0.02 * s, 0.3 * s, 0.46 * s, 0.1 * s);
  p.FillStroke(kCream, kInk, lw);
  cairo_t* cr = p.cr();
  // Clears any path left by the stem, so the cap's arc does not start with a line joined to it.
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy + 0.06 * s);
  // The arc is built in a scaled space to make a half ellipse. Cairo keeps the path in device
  // space, so restoring before the close and the stroke keeps the outline's width even rather than
  // scaled.
  cairo_scale(cr, 0.46 * s, 0.42 * s);
  // From angle π to 2π, going through 3π/2, which points up because y grows downward. This makes
  // the dome. The close path then joins its two ends in a straight line across the bottom.
  cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
  cairo_restore(cr);
  cairo_close_path(cr);
  p.FillStroke(cap, kInk, lw);
  for (const auto& d :
       {std::make_pair(-0.2, -0.12), std::make_pair(0.14, -0.22), std::make_pair(0.26, -0.04)}) {
    p.Circle(cx + d.first * s, cy + d.second * s, 0.065 * s);
    p.Fill(kWhite);
  }
}

// Traces the shield's outline from its top centre with four Bézier curves: the right shoulder, the
// right side down to the point at top + 0.9 s, then the same two mirrored back. With top = cy -
// 0.44 s, the point lands at cy + 0.46 s. A lighter triangle on the right half acts as a
// highlight.
void Shield(Painter& p, const Box& b, Colour fill, double lw) {
  const double s = b.s(), cx = b.cx(), top = b.cy() - 0.44 * s;
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  cairo_move_to(cr, cx, top);
  cairo_curve_to(cr, cx + 0.2 * s, top + 0.08 * s, cx + 0.38 * s, top + 0.08 * s, cx + 0.4 * s,
                 top + 0.06 * s);
  cairo_curve_to(cr, cx + 0.42 * s, top + 0.5 * s, cx + 0.2 * s, top + 0.76 * s, cx, top + 0.9 * s);
  cairo_curve_to(cr, cx - 0.2 * s, top + 0.76 * s, cx - 0.42 * s, top + 0.5 * s, cx - 0.4 * s,
                 top + 0.06 * s);
  cairo_curve_to(cr, cx - 0.38 * s, top + 0.08 * s, cx - 0.2 * s, top + 0.08 * s, cx, top);
  cairo_close_path(cr);
  p.FillStroke(fill, kInk, lw);
  p.Polygon({{(float)cx, (float)(top + 0.14 * s)},
             {(float)(cx + 0.26 * s), (float)(top + 0.2 * s)},
             {(float)cx, (float)(top + 0.74 * s)}});
  p.Fill(Lighter(fill, 0.35f));
}

// Draws a white face with four dots. k steps 0, 3, 6 and 9, giving angles 0, π/2, π and 3π/2, the
// quarter marks at radius 0.34 s.
void Clock(Painter& p, const Box& b, double lw, int frame) {
  const double s = b.s(), cx = b.cx(), cy = b.cy();
  p.Circle(cx, cy, 0.44 * s);
  p.FillStroke(kWhite, kInk, lw);
  for (int k = 0; k < 12; k += 3) {
    const double a = k * M_PI / 6;
    p.Circle(cx + std::cos(a) * 0.34 * s, cy + std::sin(a) * 0.34 * s, 0.035 * s);
    p.Fill(kInk);
  }
  cairo_t* cr = p.cr();
  cairo_new_path(cr);
  // The long hand starts straight up at -π/2 and moves 0.5 rad each frame. For example, frame 3
  // gives -π/2 + 1.5 ≈ -0.07 rad, almost pointing right. The short hand is fixed, pointing right.
  // Both hands form one path that is stroked once, at a width of at least 1.5.
  const double a = -M_PI / 2 + frame * 0.5;
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + std::cos(a) * 0.3 * s, cy + std::sin(a) * 0.3 * s);
  cairo_move_to(cr, cx, cy);
  cairo_line_to(cr, cx + 0.2 * s, cy);
  p.Stroke(kInk, std::max(1.5, 0.07 * s));
}

// Unlike most shapes, the body, the highlight band and the keyhole use b.w and b.h separately, so
// the lock stretches with its box. The levelbox panel passes a box of 0.36 w by 0.3 h. The keyhole
// is a dot over a trapezoid that widens downward.
void Padlock(Painter& p, const Box& b, double lw) {
  p.RoundRect(b.x + lw, b.y + lw, b.w - 2 * lw, b.h - 2 * lw, b.s() * 0.18);
  p.FillStroke(kGold, kInk, lw);
  p.RoundRect(b.x + lw * 2.5, b.y + lw * 2.5, b.w - 5 * lw, b.h * 0.18, b.s() * 0.08);
  p.Fill(Lighter(kGold, 0.45f));
  const double cx = b.cx(), cy = b.cy(), s = b.s();
  p.Circle(cx, cy - 0.04 * s, 0.11 * s);
  p.Fill(kInk);
  p.Polygon({{(float)(cx - 0.06 * s), (float)cy},
             {(float)(cx + 0.06 * s), (float)cy},
             {(float)(cx + 0.09 * s), (float)(cy + 0.26 * s)},
             {(float)(cx - 0.09 * s), (float)(cy + 0.26 * s)}});
  p.Fill(kInk);
}

// Builds a U shape: two legs from base up to top, then a half circle across them. top is the arc's
// centre, b.y + 0.1 s + r, so the arc peaks at b.y + 0.1 s.
void Shackle(Painter& p, const Box& b, double lw) {
  const double s = b.s(), cx = b.cx(), r = 0.3 * s, base = b.y + b.h - 0.06 * s, top = b.y + 0.1 * s + r;
  cairo_t* cr = p.cr();
  auto path = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r, base);
    cairo_line_to(cr, cx - r, top);
    cairo_arc(cr, cx, top, r, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + r, base);
  };
  // Butt caps keep the leg ends flat at the base. The path is built afresh for each of the two
  // strokes: ink 2 lw wider, then steel, which leaves an ink rim of lw on each side. The cap is
  // set back to round afterward.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  path();
  p.Stroke(kInk, 0.2 * s + 2 * lw);
  path();
  p.Stroke(kSteel, 0.2 * s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
}

// Places one eye at each side, 0.24 w from the centre. Sizes come from w and h separately, so the
// eyes stretch with the box. Each pupil is shifted right by 0.07 w and down by 0.06 h from its
// eye's centre.
void Eyes(Painter& p, const Box& b, double lw) {
  for (int side : {-1, 1}) {
    const double ex = b.cx() + side * b.w * 0.24, ey = b.cy();
    p.Ellipse(ex, ey, b.w * 0.2, b.h * 0.42);
    p.FillStroke(kWhite, kInk, lw);
    p.Ellipse(ex + b.w * 0.07, ey + b.h * 0.06, b.w * 0.08, b.h * 0.2);
    p.Fill(kInk);
  }
}

// Draws in this order: the darker base ellipse at 80% of the height, the steel stem from 30% to
// 80%, then the ball at 28%. This way the ball covers the stem's top and the stem covers the
// base's middle. A light spot sits up and left on the ball.
void Joystick(Painter& p, const Box& b, Colour fill, double lw) {
  const double s = b.s(), cx = b.cx();
  p.Ellipse(cx, b.y + b.h * 0.8, 0.42 * s, 0.14 * s);
  p.FillStroke(Darker(fill, 0.7f), kInk, lw);
  p.RoundRect(cx - 0.06 * s, b.y + b.h * 0.3, 0.12 * s, b.h * 0.5, 0.05 * s);
  p.FillStroke(kSteel, kInk, lw);
  p.Circle(cx, b.y + b.h * 0.28, 0.2 * s);
  p.FillStroke(fill, kInk, lw);
  p.Circle(cx - 0.06 * s, b.y + b.h * 0.22, 0.06 * s);
  p.Fill(Lighter(fill, 0.6f));
}

// Draws two arcs, each with an arrowhead. Arc k runs from kπ + 0.3 to kπ + π - 0.5, so each covers
// π - 0.8 rad, with gaps between them. Each arc is stroked in ink 2 lw wider, then in white.
void Turn(Painter& p, const Box& b, double lw) {
  const double s = b.s(), cx = b.cx(), cy = b.cy(), r = 0.3 * s;
  cairo_t* cr = p.cr();
  for (int k = 0; k < 2; ++k) {
    const double a0 = k * M_PI + 0.3, a1 = k * M_PI + M_PI - 0.5;
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, r, a0, a1);
      p.Stroke(pass ? kWhite : kInk, pass ? 0.12 * s : 0.12 * s + 2 * lw);
    }
    // The head sits at the arc's end, a1. t = a1 + π/2 is the direction cairo_arc travels at that
    // point, so the first vertex is the tip ahead. The other two lie across the radius at ±0.15 s.
    const double hx = cx + std::cos(a1) * r, hy = cy + std::sin(a1) * r, t = a1 + M_PI / 2;
    p.Polygon({{(float)(hx + std::cos(t) * 0.16 * s), (float)(hy + std::sin(t) * 0.16 * s)},
               {(float)(hx + std::cos(a1) * 0.15 * s), (float)(hy + std::sin(a1) * 0.15 * s)},
               {(float)(hx - std::cos(a1) * 0.15 * s), (float)(hy - std::sin(a1) * 0.15 * s)}});
    p.FillStroke(kWhite, kInk, lw * 0.7);
  }
  cairo_new_path(cr);
}

// The beams (beams_look.h): over the whole picture, not the icon's box.
void Beams(Painter& p) {
  // Centres on the whole picture, not the icon box; r is beams::kReach times half the picture's
  // shorter side.
  const double cx = p.width() / 2, cy = p.height() / 2, r = beams::kReach * std::min(cx, cy);
  const beams::Rgba top = beams::WedgeAt(0), bottom = beams::WedgeAt(1);
  // Turns a 0..1 channel into a rounded byte. For example, 0.5 becomes lround(127.5) = 128.
  auto byte = [](double v) { return (uint8_t)std::lround(v * 255); };
  for (int k = 0; k < beams::kCount; ++k) {
    // Each wedge is a triangle from the centre spanning ±kHalfAngle around angle a. Every wedge
    // gets the same vertical gradient, from the top colour at cy - r to the bottom colour at cy +
    // r.
    const double a = k * 2 * beams::kPi / beams::kCount, d = beams::kHalfAngle;
    p.Polygon({{(float)cx, (float)cy},
               {(float)(cx + std::cos(a - d) * r), (float)(cy + std::sin(a - d) * r)},
               {(float)(cx + std::cos(a + d) * r), (float)(cy + std::sin(a + d) * r)}});
    p.FillGradient(Colour{byte(top.r), byte(top.g), byte(top.b), byte(top.a)},
                   Colour{byte(bottom.r), byte(bottom.g), byte(bottom.b), byte(bottom.a)}, cy - r, cy + r);
  }
  const beams::Rgba glow = beams::GlowAt(0);
  // A radial gradient of the glow colour, fully at GlowAt's alpha in the centre and fading to
  // alpha 0 at radius r. It is filled only inside the circle of r × kGlowEdge. The fill goes
  // straight through cairo so that the pattern is the source it uses.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, glow.r, glow.g, glow.b, glow.a);
  cairo_pattern_add_color_stop_rgba(g, 1, glow.r, glow.g, glow.b, 0);
  cairo_set_source(p.cr(), g);
  p.Circle(cx, cy, r * beams::kGlowEdge);
  cairo_set_source(p.cr(), g);
  cairo_fill(p.cr());
  // cairo_set_source holds its own reference to the pattern, so releasing this one after the fill
  // frees it once it is no longer used.
  cairo_pattern_destroy(g);
}

// A soft disc of radius half the shorter side: alpha 0.9 at the centre fading to 0 at the rim. The
// tint's own alpha is ignored. Its 0..255 channels are divided by 255 because cairo takes 0..1.
void Glow(Painter& p, const Box& b, Colour c) {
  const double r = b.s() / 2;
  cairo_pattern_t* g = cairo_pattern_create_radial(b.cx(), b.cy(), 0, b.cx(), b.cy(), r);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r / 255.0, c.g / 255.0, c.b / 255.0, 0);
  p.Circle(b.cx(), b.cy(), r);
  cairo_set_source(p.cr(), g);
  cairo_fill(p.cr());
  cairo_pattern_destroy(g);
}

// Draws the jaw first, then the round cranium over it, so the circle hides the jaw's top edge. Two
// ink eye sockets go on last.
void Skull(Painter& p, const Box& b, double lw) {
  const double s = b.s(), cx = b.cx(), cy = b.cy();
  p.RoundRect(cx - 0.2 * s, cy + 0.1 * s, 0.4 * s, 0.3 * s, 0.06 * s);
  p.FillStroke(kWhite, kInk, lw);
  p.Circle(cx, cy - 0.06 * s, 0.36 * s);
  p.FillStroke(kWhite, kInk, lw);
  for (int side : {-1, 1}) {
    p.Circle(cx + side * 0.14 * s, cy - 0.04 * s, 0.1 * s);
    p.Fill(kInk);
  }
}

// A rolled paper with lines of writing: the credits.
void Scroll(Painter& p, const Box& b, Colour c, double lw) {
  // x0 and x1 give the sheet's width of 0.68 s, and y0 and y1 the overall height of 0.8 s. roll is
  // half the height of each rolled end.
  const double s = b.s(), x0 = b.cx() - 0.34 * s, x1 = b.cx() + 0.34 * s, y0 = b.cy() - 0.4 * s,
               y1 = b.cy() + 0.4 * s, roll = 0.09 * s;
  p.RoundRect(x0, y0 + roll, x1 - x0, y1 - y0 - 2 * roll, 0);
  p.FillStroke(c, kInk, lw);
  for (double y : {y0 + roll, y1 - roll}) {
    // Each roll is a rounded rectangle with radius equal to half its height, so its ends are fully
    // round. It is 0.6 roll wider than the sheet on each side.
    p.RoundRect(x0 - roll * 0.6, y - roll, x1 - x0 + roll * 1.2, 2 * roll, roll);
    p.FillStroke(Darker(c, 0.85f), kInk, lw);
  }
  cairo_new_path(p.cr());
  for (int k = 0; k < 3; ++k) {
    // The three lines are spread evenly from y0 + 2.6 roll to y1 - 2.6 roll. For example, s = 100
    // gives roll = 9 and lines at cy - 16.6, cy and cy + 16.6. The last line stops 0.22 s short of
    // the right edge.
    const double y = y0 + roll * 2.6 + k * (y1 - y0 - roll * 5.2) / 2;
    p.Line(x0 + 0.1 * s, y, x1 - (k == 2 ? 0.22 : 0.1) * s, y);
  }
  p.Stroke(kInk, std::max(1.0, lw * 0.8));
  cairo_new_path(p.cr());
}

// A shopping cart: a basket on two wheels, its handle up to the left.
void Cart(Painter& p, const Box& b, Colour c, double lw) {
  const double s = b.s(), cx = b.cx(), cy = b.cy();
  p.Polygon({{(float)(cx - 0.32 * s), (float)(cy - 0.22 * s)},
             {(float)(cx + 0.44 * s), (float)(cy - 0.22 * s)},
             {(float)(cx + 0.3 * s), (float)(cy + 0.16 * s)},
             {(float)(cx - 0.2 * s), (float)(cy + 0.16 * s)}});
  p.FillStroke(c, kInk, lw);
  cairo_new_path(p.cr());
  // The handle runs from its top-left grip down to the basket's lower-left corner. It is stroked
  // in ink 2 lw wider, then in the tint, so it reads as an outlined bar.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(p.cr(), cx - 0.48 * s, cy - 0.38 * s);
    cairo_line_to(p.cr(), cx - 0.36 * s, cy - 0.38 * s);
    cairo_line_to(p.cr(), cx - 0.2 * s, cy + 0.16 * s);
    p.Stroke(pass ? c : kInk, 0.07 * s + (pass ? 0 : 2 * lw));
  }
  cairo_new_path(p.cr());
  for (double x : {cx - 0.14 * s, cx + 0.24 * s}) {
    p.Circle(x, cy + 0.32 * s, 0.09 * s);
    p.FillStroke(c, kInk, lw);
  }
}

// A cut gem: the secrets.
void Gem(Painter& p, const Box& b, Colour c, double lw) {
  const double s = b.s(), cx = b.cx(), cy = b.cy();
  const float top = (float)(cy - 0.3 * s), girdle = (float)(cy - 0.1 * s), tip = (float)(cy + 0.42 * s);
  // Five points give the outline: the two table corners at top, the two girdle corners, and the
  // tip. The facet lines added after it are stroked thinner, at 0.7 lw but never under 1.
  p.Polygon({{(float)(cx - 0.24 * s), top},
             {(float)(cx + 0.24 * s), top},
             {(float)(cx + 0.46 * s), girdle},
             {(float)cx, tip},
             {(float)(cx - 0.46 * s), girdle}});
  p.FillStroke(c, kInk, lw);
  cairo_new_path(p.cr());
  p.Line(cx - 0.46 * s, girdle, cx + 0.46 * s, girdle);
  p.Line(cx - 0.12 * s, girdle, cx, tip);
  p.Line(cx + 0.12 * s, girdle, cx, tip);
  p.Stroke(kInk, std::max(1.0, lw * 0.7));
  cairo_new_path(p.cr());
}

// A medal on its ribbon: the missions.
void Medal(Painter& p, const Box& b, Colour c, double lw) {
  const double s = b.s(), cx = b.cx(), cy = b.cy();
  // Two ribbon tails, mirrored and darker than the disc, cross near cy - 0.04 s. The disc, drawn
  // after them at cy + 0.18 s, covers their lower ends.
  p.Polygon({{(float)(cx - 0.3 * s), (float)(cy - 0.46 * s)},
             {(float)(cx - 0.08 * s), (float)(cy - 0.46 * s)},
             {(float)(cx + 0.04 * s), (float)(cy - 0.04 * s)},
             {(float)(cx - 0.14 * s), (float)(cy - 0.04 * s)}});
  p.FillStroke(Darker(c, 0.8f), kInk, lw);
  p.Polygon({{(float)(cx + 0.3 * s), (float)(cy - 0.46 * s)},
             {(float)(cx + 0.08 * s), (float)(cy - 0.46 * s)},
             {(float)(cx - 0.04 * s), (float)(cy - 0.04 * s)},
             {(float)(cx + 0.14 * s), (float)(cy - 0.04 * s)}});
  p.FillStroke(Darker(c, 0.8f), kInk, lw);
  p.Circle(cx, cy + 0.18 * s, 0.28 * s);
  p.FillStroke(c, kInk, lw);
  p.Star(cx, cy + 0.19 * s, 0.17 * s, 0.075 * s, 5);
  p.FillStroke(kGold, kInk, lw * 0.6);
}

// Two open chevrons pointing right, as a swipe hint draws them: strokes without a plate, so that
// nothing about them looks like a button.
void Chevrons(Painter& p, const Box& b, Colour c, double lw) {
  // s is capped at 0.75 of the height so that a wide box does not make the chevrons fat. The arms
  // reach 0.32 h up and down from the middle.
  const double s = std::min(b.w, b.h * 0.75), arm = b.h * 0.32;
  for (int k = 0; k < 2; ++k) {
    // For k = 0 the tip is at cx - 0.1 s, and for k = 1 at cx + 0.4 s. Each arm goes back 0.3 s
    // from its tip.
    const double tipX = b.cx() - s * 0.05 + (k - 0.5) * s * 0.5 + s * 0.2;
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(p.cr());
      cairo_move_to(p.cr(), tipX - s * 0.3, b.cy() - arm);
      cairo_line_to(p.cr(), tipX, b.cy());
      cairo_line_to(p.cr(), tipX - s * 0.3, b.cy() + arm);
      // The outline pass is ink at alpha 160 and only lw wider, so the rim is lw/2 on each side.
      // That is thinner and fainter than the 2 lw rims of the other stroked shapes.
      p.Stroke(pass ? c : WithAlpha(kInk, 160), s * 0.16 + (pass ? 0 : lw));
    }
  }
  cairo_new_path(p.cr());
}

// A tick of two strokes through three points (fractions of the box), in the colour over an ink
// outline; 'width' is the stroke's share of the box's size.
void InkedTick(Painter& p, const Box& b, Colour c, double lw, const std::array<double, 6>& at, double width) {
  // at holds three x,y pairs. For example, the check entry's (0.2, 0.52) → (0.42, 0.74) → (0.8,
  // 0.26) goes down to the corner and then up to the right. The stroke width is width × s, with
  // the ink pass 2 lw wider.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(p.cr());
    cairo_move_to(p.cr(), b.x + b.w * at[0], b.y + b.h * at[1]);
    cairo_line_to(p.cr(), b.x + b.w * at[2], b.y + b.h * at[3]);
    cairo_line_to(p.cr(), b.x + b.w * at[4], b.y + b.h * at[5]);
    p.Stroke(pass ? c : kInk, b.s() * width + (pass ? 0 : 2 * lw));
  }
  cairo_new_path(p.cr());
}

// Maps each shape name to its drawer, which takes the painter, the box, the tint, the line width
// and the frame. The map is a function-local static, built on the first call and returned by
// reference, so every lookup shares one table. Drawers that ignore the tint or the frame leave
// that parameter unnamed. Only the star, gear, clock, sparkle, splash, puff, leaf, paper and
// spinner change with the frame.
std::map<std::string, std::function<void(Painter&, const Box&, Colour, double, int)>>& Shapes() {
  static std::map<std::string, std::function<void(Painter&, const Box&, Colour, double, int)>> shapes = {
      {"star",
       [](Painter& p, const Box& b, Colour c, double lw, int f) {
         // The outer radius 0.48 s - lw keeps the outline inside the box. The centre is nudged
         // down 0.04 s, and the last argument turns the star by 0.2 rad per frame.
         p.Star(b.cx(), b.cy() + b.s() * 0.04, b.s() * 0.48 - lw, b.s() * 0.21, 5, f * 0.2);
         p.FillStroke(c, kInk, lw);
       }},
      {"mushroom", [](Painter& p, const Box& b, Colour c, double lw, int) { Mushroom(p, b, c, lw); }},
      {"padlock", [](Painter& p, const Box& b, Colour, double lw, int) { Padlock(p, b, lw); }},
      {"shackle", [](Painter& p, const Box& b, Colour, double lw, int) { Shackle(p, b, lw); }},
      {"cross",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         // s is the arm's half-length and t its half-thickness, 0.38 s. The twelve points go
         // around the cross's outline. For example, b.s() = 100 and lw = 4 give s = 42 and t ≈ 16.
         const double s = b.s() * 0.46 - lw, t = s * 0.38;
         const float x = (float)b.cx(), y = (float)b.cy();
         p.Polygon({{x - (float)t, y - (float)s}, {x + (float)t, y - (float)s}, {x + (float)t, y - (float)t},
                    {x + (float)s, y - (float)t}, {x + (float)s, y + (float)t}, {x + (float)t, y + (float)t},
                    {x + (float)t, y + (float)s}, {x - (float)t, y + (float)s}, {x - (float)t, y + (float)t},
                    {x - (float)s, y + (float)t}, {x - (float)s, y - (float)t}, {x - (float)t, y - (float)t}});
         p.FillStroke(c, kInk, lw);
       }},
      {"pause",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.48 - lw);
         p.FillStroke(c, kInk, lw);
         for (int side : {-1, 1}) {
           // Each bar is 0.14 s wide, centred at ±0.13 s from the middle, and 0.44 s tall.
           p.RoundRect(b.cx() + side * b.s() * 0.13 - b.s() * 0.07, b.cy() - b.s() * 0.22, b.s() * 0.14,
                       b.s() * 0.44, b.s() * 0.03);
           p.FillStroke(kWhite, kInk, lw * 0.6);
         }
       }},
      {"arrow-left", [](Painter& p, const Box& b, Colour c, double lw, int) { Arrow(p, b, M_PI, c, lw); }},
      {"arrow-right", [](Painter& p, const Box& b, Colour c, double lw, int) { Arrow(p, b, 0, c, lw); }},
      {"arrow-up", [](Painter& p, const Box& b, Colour c, double lw, int) { Arrow(p, b, -M_PI / 2, c, lw); }},
      {"close",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.46 - lw);
         p.FillStroke(c, kInk, lw);
         // d is half the span of each stroke of the X. Both passes use 0.1 s, and the ink one adds
         // 2 lw, so white lies over an ink rim.
         const double d = b.s() * 0.18;
         for (int pass = 0; pass < 2; ++pass) {
           cairo_new_path(p.cr());
           p.Line(b.cx() - d, b.cy() - d, b.cx() + d, b.cy() + d);
           p.Line(b.cx() + d, b.cy() - d, b.cx() - d, b.cy() + d);
           p.Stroke(pass ? kWhite : kInk, b.s() * (pass ? 0.1 : 0.1) + (pass ? 0 : 2 * lw));
         }
         cairo_new_path(p.cr());
       }},
      {"check",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         InkedTick(p, b, c, lw, {0.2, 0.52, 0.42, 0.74, 0.8, 0.26}, 0.14);
       }},
      {"x-mark",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         const double d = b.s() * 0.26;
         for (int pass = 0; pass < 2; ++pass) {
           cairo_new_path(p.cr());
           p.Line(b.cx() - d, b.cy() - d, b.cx() + d, b.cy() + d);
           p.Line(b.cx() + d, b.cy() - d, b.cx() - d, b.cy() + d);
           p.Stroke(pass ? c : kInk, b.s() * 0.13 + (pass ? 0 : 2 * lw));
         }
         cairo_new_path(p.cr());
       }},
      {"radio",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.RoundRect(b.x + b.w * 0.1, b.y + b.h * 0.1, b.w * 0.8, b.h * 0.8, b.s() * 0.18);
         // The only shape with a white fill and an outline taken from the tint, darkened, at 1.5
         // lw.
         p.FillStroke(kWhite, Darker(c, 0.5f), lw * 1.5);
       }},
      {"knob",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.46 - lw);
         p.FillStroke(c, kInk, lw);
         // The light spot, up and to the left, gives the knob its shine.
         p.Circle(b.cx() - b.s() * 0.12, b.cy() - b.s() * 0.12, b.s() * 0.12);
         p.Fill(Lighter(c, 0.6f));
       }},
      {"dot",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.4);
         p.FillStroke(c, kInk, lw);
       }},
      {"gear", [](Painter& p, const Box& b, Colour c, double lw, int f) { Gear(p, b, c, lw, f * 0.2); }},
      {"eyes", [](Painter& p, const Box& b, Colour, double lw, int) { Eyes(p, b, lw); }},
      {"clock", [](Painter& p, const Box& b, Colour, double lw, int f) { Clock(p, b, lw, f); }},
      {"shield", [](Painter& p, const Box& b, Colour c, double lw, int) { Shield(p, b, c, lw); }},
      {"joystick", [](Painter& p, const Box& b, Colour c, double lw, int) { Joystick(p, b, c, lw); }},
      {"ring",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.46 - lw);
         // The tint is made see-through at alpha 110. The inner circle is only stroked, in white
         // at alpha 180.
         p.FillStroke(WithAlpha(c, 110), kInk, lw);
         p.Circle(b.cx(), b.cy(), b.s() * 0.2);
         p.Stroke(WithAlpha(kWhite, 180), lw);
       }},
      {"lightning",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.46 - lw);
         p.FillStroke(c, kInk, lw);
         const double s = b.s(), x = b.cx(), y = b.cy();
         // Six points form a zigzag bolt from the top right to the bottom left. It is drawn in
         // gold over the tinted disc.
         p.Polygon({{(float)(x + 0.08 * s), (float)(y - 0.36 * s)}, {(float)(x - 0.2 * s), (float)(y + 0.04 * s)},
                    {(float)(x - 0.01 * s), (float)(y + 0.04 * s)}, {(float)(x - 0.1 * s), (float)(y + 0.36 * s)},
                    {(float)(x + 0.2 * s), (float)(y - 0.06 * s)}, {(float)(x + 0.01 * s), (float)(y - 0.06 * s)}});
         p.FillStroke(kGold, kInk, lw * 0.7);
       }},
      {"magnet",
       [](Painter& p, const Box& b, Colour, double lw, int) {
         const double s = b.s(), cx = b.cx(), cy = b.cy() - 0.05 * s, r = 0.26 * s;
         cairo_t* cr = p.cr();
         for (int pass = 0; pass < 2; ++pass) {
           cairo_new_path(cr);
           cairo_move_to(cr, cx - r, cy - 0.3 * s);
           cairo_line_to(cr, cx - r, cy);
           // cairo_arc_negative from π to 0 runs through π/2, which is downward in cairo's y-down
           // space. So the U's bend is at the bottom and the poles point up.
           cairo_arc_negative(cr, cx, cy, r, M_PI, 0);
           cairo_line_to(cr, cx + r, cy - 0.3 * s);
           cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
           p.Stroke(pass ? kRed : kInk, 0.18 * s + (pass ? 0 : 2 * lw));
         }
         for (int side : {-1, 1}) {
           // The pole tips sit at ±r, covering the open ends of the U from cy - 0.42 s to cy - 0.3
           // s.
           p.RoundRect(cx + side * r - 0.09 * s, cy - 0.42 * s, 0.18 * s, 0.12 * s, 0);
           p.FillStroke(kSteel, kInk, lw * 0.6);
         }
         cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
         cairo_new_path(cr);
       }},
      {"key",
       [](Painter& p, const Box& b, Colour, double lw, int) {
         const double s = b.s(), cx = b.cx(), cy = b.cy();
         // Draws the shaft, one tooth below its right end, then the bow at cx - 0.2 s, which
         // covers the shaft's left end, and finally an ink hole.
         p.RoundRect(cx - 0.1 * s, cy - 0.05 * s, 0.5 * s, 0.1 * s, 0.02 * s);
         p.FillStroke(kGold, kInk, lw);
         p.RoundRect(cx + 0.22 * s, cy, 0.08 * s, 0.14 * s, 0.01 * s);
         p.FillStroke(kGold, kInk, lw);
         p.Circle(cx - 0.2 * s, cy, 0.18 * s);
         p.FillStroke(kGold, kInk, lw);
         p.Circle(cx - 0.2 * s, cy, 0.07 * s);
         p.Fill(kInk);
       }},
      {"skull", [](Painter& p, const Box& b, Colour, double lw, int) { Skull(p, b, lw); }},
      {"turn", [](Painter& p, const Box& b, Colour, double lw, int) { Turn(p, b, lw); }},
      {"sparkle",
       [](Painter& p, const Box& b, Colour c, double lw, int f) {
         // grow pulses between 0.7 and 1.0. For example, frame 0 gives 0.7 and frame 2 gives 0.7 +
         // 0.3 sin 1.8 ≈ 0.99. The four-point star also turns 0.3 rad per frame.
         const double grow = 0.7 + 0.3 * std::sin(f * 0.9);
         p.Star(b.cx(), b.cy(), b.s() * 0.48 * grow, b.s() * 0.12 * grow, 4, f * 0.3);
         p.FillStroke(c, WithAlpha(Darker(c, 0.6f), 200), lw * 0.5);
       }},
      {"splash",
       [](Painter& p, const Box& b, Colour c, double lw, int f) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.28);
         p.FillStroke(c, Darker(c, 0.6f), lw);
         for (int k = 0; k < 7; ++k) {
           // Seven droplets start k × 0.9 rad apart and all turn by one rad per frame. The
           // distance from the centre cycles 0.36, 0.42 and 0.48 s with k % 3, and the size
           // alternates 0.05 and 0.07 s with k % 2.
           const double a = k * 0.9 + f, r = b.s() * (0.36 + 0.06 * (k % 3));
           p.Circle(b.cx() + std::cos(a) * r, b.cy() + std::sin(a) * r, b.s() * (0.05 + 0.02 * (k % 2)));
           p.FillStroke(c, Darker(c, 0.6f), lw * 0.6);
         }
       }},
      {"puff",
       [](Painter& p, const Box& b, Colour c, double lw, int f) {
         // Growth rises by 0.05 per frame from 0.5, and alpha drops from 220 by 18 per frame to a
         // floor of 40. For example, frame 5 gives alpha 130 and frame 10 gives 40. The circles'
         // radius stops growing at frame 10, when grow reaches 1, but their spread keeps widening.
         const double grow = 0.5 + 0.05 * f;
         const uint8_t a = (uint8_t)std::max(40, 220 - 18 * f);
         for (int k = 0; k < 3; ++k) {
           const double ang = k * 2.1 + f * 0.3;
           p.Circle(b.cx() + std::cos(ang) * b.s() * 0.14 * grow, b.cy() + std::sin(ang) * b.s() * 0.1 * grow,
                    b.s() * 0.26 * std::min(grow, 1.0));
           p.FillStroke(WithAlpha(c, a), WithAlpha(Darker(c, 0.7f), a), lw * 0.5);
         }
       }},
      {"drop",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         cairo_t* cr = p.cr();
         cairo_new_path(cr);
         // Two mirrored curves run from the top point at 5% of the height to the bottom middle at
         // 95%, forming a teardrop that uses b.w and b.h separately.
         cairo_move_to(cr, b.cx(), b.y + b.h * 0.05);
         cairo_curve_to(cr, b.cx() + b.w * 0.45, b.y + b.h * 0.55, b.cx() + b.w * 0.4, b.y + b.h * 0.95, b.cx(),
                        b.y + b.h * 0.95);
         cairo_curve_to(cr, b.cx() - b.w * 0.4, b.y + b.h * 0.95, b.cx() - b.w * 0.45, b.y + b.h * 0.55, b.cx(),
                        b.y + b.h * 0.05);
         cairo_close_path(cr);
         p.FillStroke(c, Darker(c, 0.6f), lw * 0.6);
       }},
      {"leaf",
       [](Painter& p, const Box& b, Colour c, double lw, int f) {
         p.Save();
         p.Translate(b.cx(), b.cy());
         // The leaf turns 0.7 rad each frame. The vein is drawn in the same rotated space, so it
         // stays along the leaf's long axis.
         p.Rotate(0.6 + f * 0.7);
         p.Ellipse(0, 0, b.s() * 0.44, b.s() * 0.2);
         p.FillStroke(c, Darker(c, 0.5f), lw * 0.6);
         cairo_new_path(p.cr());
         p.Line(-b.s() * 0.4, 0, b.s() * 0.4, 0);
         p.Stroke(Darker(c, 0.5f), lw * 0.6);
         p.Restore();
       }},
      {"paper",
       [](Painter& p, const Box& b, Colour c, double lw, int f) {
         p.Save();
         p.Translate(b.cx(), b.cy());
         p.Rotate(0.4 + f * 0.9);
         // Corner radius 1 gives a sheet with barely rounded corners. It turns 0.9 rad per frame.
         p.RoundRect(-b.s() * 0.3, -b.s() * 0.22, b.s() * 0.6, b.s() * 0.44, 1);
         p.FillStroke(c, Darker(c, 0.6f), lw * 0.6);
         p.Restore();
       }},
      {"stick",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         cairo_new_path(p.cr());
         p.Line(b.x + b.w * 0.15, b.y + b.h * 0.8, b.x + b.w * 0.85, b.y + b.h * 0.2);
         // The ink stroke is lw wider than the colour stroke laid on the same line after it, so
         // the rim is lw/2 on each side.
         p.Stroke(kInk, b.s() * 0.16 + lw);
         p.Stroke(c, b.s() * 0.16);
         cairo_new_path(p.cr());
       }},
      {"ball",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.4);
         p.FillStroke(c, Darker(c, 0.6f), lw);
       }},
      {"beams", [](Painter& p, const Box&, Colour, double, int) { Beams(p); }},
      {"streak",
       [](Painter& p, const Box& b, Colour c, double, int) {
         // Ignores the line width and draws no outline. The gradient runs from white at alpha 230
         // at the box's top to the tint at alpha 120 at its bottom.
         p.Ellipse(b.cx(), b.cy(), b.w * 0.48, b.h * 0.4);
         p.FillGradient(WithAlpha(kWhite, 230), WithAlpha(c, 120), b.y, b.y + b.h);
       }},
      {"rosette",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         // Fourteen points with an inner radius of 0.38 s, close to the outer one, give a
         // scalloped edge rather than a star.
         p.Star(b.cx(), b.cy(), b.s() * 0.48 - lw, b.s() * 0.38, 14);
         p.FillStroke(c, kInk, lw);
         p.Circle(b.cx(), b.cy(), b.s() * 0.28);
         p.FillStroke(Lighter(c, 0.35f), Darker(c, 0.5f), lw * 0.6);
       }},
      {"spinner",
       [](Painter& p, const Box& b, Colour c, double lw, int f) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.48);
         p.FillStroke(Darker(c, 0.5f), kInk, lw);
         for (int k = 0; k < 8; ++k) {
           const double a = k * M_PI / 4;
           // Two neighbouring dots of the eight are lit, moving two places per frame, so the cycle
           // repeats every four frames. For example, frame 1 lights dots 2 and 3, frame 4 lights 0
           // and 1, and frame 5 lights 10 % 8 = 2 and 3.
           const bool lit = (k == f * 2 % 8) || (k == (f * 2 + 1) % 8);
           p.Circle(b.cx() + std::cos(a) * b.s() * 0.34, b.cy() + std::sin(a) * b.s() * 0.34, b.s() * 0.09);
           p.FillStroke(lit ? kWhite : c, kInk, lw * 0.6);
         }
       }},
      {"glow", [](Painter& p, const Box& b, Colour c, double, int) { Glow(p, b, c); }},
      {"door",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         // The door uses b.w and b.h separately, so it stays tall in a tall box. The gold knob
         // sits at 68% of the width, just below the middle.
         p.RoundRect(b.x + b.w * 0.2, b.y + b.h * 0.08, b.w * 0.6, b.h * 0.86, b.w * 0.1);
         p.FillStroke(c, kInk, lw);
         p.Circle(b.x + b.w * 0.68, b.cy() + b.h * 0.06, b.s() * 0.05);
         p.Fill(kGold);
       }},
      {"spikes",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         for (int k = 0; k < 3; ++k) {
           // Three triangles each take a third of the width. Their bases are at 90% of the height
           // and their tips at 10%.
           const double x0 = b.x + b.w * k / 3, x1 = b.x + b.w * (k + 1) / 3;
           p.Polygon({{(float)x0, (float)(b.y + b.h * 0.9)},
                      {(float)((x0 + x1) / 2), (float)(b.y + b.h * 0.1)},
                      {(float)x1, (float)(b.y + b.h * 0.9)}});
           p.FillStroke(c, kInk, lw);
         }
       }},
      {"globe",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.44);
         p.FillStroke(c, kInk, lw);
         // The meridian ellipse and the equator are only stroked, in a darker tint, so the fill
         // shows between them.
         p.Ellipse(b.cx(), b.cy(), b.s() * 0.18, b.s() * 0.44);
         p.Stroke(Darker(c, 0.5f), lw * 0.7);
         cairo_new_path(p.cr());
         p.Line(b.cx() - b.s() * 0.44, b.cy(), b.cx() + b.s() * 0.44, b.cy());
         p.Stroke(Darker(c, 0.5f), lw * 0.7);
         cairo_new_path(p.cr());
       }},
      {"badge",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.46 - lw);
         p.FillStroke(c, kWhite, lw);
       }},
      {"question",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         const double size = b.s() * 1.05;
         // The glyph is 1.05 s tall, slightly larger than the box. Its outline is at least lw and
         // grows to 8% of the size.
         p.Text("?", b.cx(), b.cy(), size, c, kInk, std::max(lw, size * 0.08));
       }},
      {"scroll", [](Painter& p, const Box& b, Colour c, double lw, int) { Scroll(p, b, c, lw); }},
      {"cart", [](Painter& p, const Box& b, Colour c, double lw, int) { Cart(p, b, c, lw); }},
      {"gem", [](Painter& p, const Box& b, Colour c, double lw, int) { Gem(p, b, c, lw); }},
      {"grid",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         // Two by two cells of 0.38 s with a gap of 0.1 s, 0.86 s in all, centred on the box. k %
         // 2 picks the column and k / 2 the row.
         const double s = b.s(), cell = s * 0.38, gap = s * 0.1, x0 = b.cx() - cell - gap / 2,
                      y0 = b.cy() - cell - gap / 2;
         for (int k = 0; k < 4; ++k) {
           p.RoundRect(x0 + (k % 2) * (cell + gap), y0 + (k / 2) * (cell + gap), cell, cell, cell * 0.22);
           p.FillStroke(c, kInk, lw);
         }
       }},
      {"play",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         const double s = b.s();
         p.RoundRect(b.cx() - 0.46 * s, b.cy() - 0.34 * s, 0.92 * s, 0.68 * s, 0.12 * s);
         p.FillStroke(c, kInk, lw);
         p.Polygon({{(float)(b.cx() - 0.14 * s), (float)(b.cy() - 0.2 * s)},
                    {(float)(b.cx() + 0.22 * s), (float)b.cy()},
                    {(float)(b.cx() - 0.14 * s), (float)(b.cy() + 0.2 * s)}});
         // The triangle is filled and outlined in ink, so it reads as a solid play sign on the
         // tinted screen.
         p.FillStroke(kInk, kInk, lw * 0.5);
       }},
      {"medal", [](Painter& p, const Box& b, Colour c, double lw, int) { Medal(p, b, c, lw); }},
      {"plus",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.48 - lw);
         p.FillStroke(c, kInk, lw);
         // arm is the plus's half-length and t its half-thickness. The white plus has no outline
         // of its own.
         const double arm = b.s() * 0.28, t = b.s() * 0.09;
         const float x = (float)b.cx(), y = (float)b.cy();
         p.Polygon({{x - (float)t, y - (float)arm}, {x + (float)t, y - (float)arm}, {x + (float)t, y - (float)t},
                    {x + (float)arm, y - (float)t}, {x + (float)arm, y + (float)t}, {x + (float)t, y + (float)t},
                    {x + (float)t, y + (float)arm}, {x - (float)t, y + (float)arm}, {x - (float)t, y + (float)t},
                    {x - (float)arm, y + (float)t}, {x - (float)arm, y - (float)t}, {x - (float)t, y - (float)t}});
         p.Fill(kWhite);
       }},
      {"chevrons", [](Painter& p, const Box& b, Colour c, double lw, int) { Chevrons(p, b, c, lw); }},
      {"tick",
       [](Painter& p, const Box& b, Colour c, double lw, int) {
         p.Circle(b.cx(), b.cy(), b.s() * 0.3);
         // A white disc at alpha 220 behind the tick keeps it readable over any background.
         p.Fill(WithAlpha(kWhite, 220));
         InkedTick(p, b, c, lw, {0.18, 0.5, 0.42, 0.76, 0.86, 0.2}, 0.16);
       }},
  };
  return shapes;
}

} // namespace

// Outline width: 4.5% of the shorter side, held between 1.5 and 6. For example, 64 × 64 gives
// 2.88, a 20 px side gives 0.9, raised to 1.5, and a 200 px side gives 9, lowered to 6.
double LineFor(double w, double h) { return std::max(1.5, std::min(6.0, std::min(w, h) * 0.045)); }

void Icon(Painter& p, const std::string& shape, double x, double y, double w, double h, Colour tint,
          int frame) {
  const double lw = LineFor(w, h);
  // The box is inset by lw on every side so outlines drawn at its edge stay inside the rectangle
  // the caller asked for.
  const Box b{x + lw, y + lw, w - 2 * lw, h - 2 * lw};
  auto found = Shapes().find(shape);
  if (found != Shapes().end()) {
    // A new path after the drawer makes sure no leftover path carries into the caller's next
    // drawing.
    found->second(p, b, tint, lw, frame);
    cairo_new_path(p.cr());
    return;
  }
  // A name not in the table still draws something: a plain tinted circle with an ink outline.
  p.Circle(b.cx(), b.cy(), b.s() * 0.45);
  p.FillStroke(tint, kInk, lw);
  cairo_new_path(p.cr());
}

void Button(Painter& p, const std::string& word, const std::string& icon, Colour fill, bool pressed,
            bool round, Within within, Beyond beyond) {
  // For example, 200 × 80 gives lw = 3.6, margin m = 4.32 and a corner radius of 0.24 × 80 = 19.2.
  // Round buttons use half the shorter side, so their ends are semicircles.
  const double w = p.width(), h = p.height(), lw = LineFor(w, h), m = lw * 1.2;
  const double sink = pressed ? h * 0.05 : 0;
  const Colour face = pressed ? Darker(fill, 0.72f) : fill;
  const double r = round ? std::min(w, h) / 2 : std::min(w, h) * 0.24;
  // The plate's box; on a side it runs beyond, it reaches past the picture's edge by its rounding.
  const double out = r + 2 * lw;
  // For a side it runs beyond, the plate starts out = r + 2 lw past the picture's edge, so its
  // rounded corner and outline on that side lie out of sight. The bottom also leaves h × 0.05 free
  // for the shadow.
  const double px0 = beyond.left ? -out : m, px1 = beyond.right ? w + out : w - m;
  const double py0 = beyond.top ? -out : m, py1 = beyond.bottom ? h + out : h - m - h * 0.05;
  // A shadow under the plate that the pressed plate sinks onto.
  p.RoundRect(px0, py0 + h * 0.05, px1 - px0, py1 - py0, r);
  // The shadow is offset down by h × 0.05, the same as sink. So in the 200 × 80 example, a pressed
  // plate at 8.32..75.68 covers the shadow exactly.
  p.Fill(Darker(fill, 0.4f));
  p.RoundRect(px0, py0 + sink, px1 - px0, py1 - py0, r);
  p.FillStroke(face, kInk, lw);
  if (!pressed) {
    const double top = std::max(py0, m);
    p.RoundRect(px0 + lw * 1.5, top + lw * 1.5, px1 - px0 - 3 * lw, (h - 2 * m) * 0.3, r * 0.7);
    // Unpressed: a faint white band over the top 30% of the inner height, no lower than the top
    // margin.
    p.Fill(Colour{255, 255, 255, 70});
  } else {
    // A bright ring inside the pressed plate.
    p.RoundRect(px0 + lw * 1.6, py0 + sink + lw * 1.6, px1 - px0 - 3.2 * lw, py1 - py0 - 3.2 * lw,
                std::max(0.0, r - lw * 1.6));
    p.Stroke(Colour{255, 240, 120, 255}, lw);
  }
  // The content box: the plate's face, cut to the part in sight.
  const double faceTop = std::max(py0, m) + sink, faceBottom = std::min(py1, h - m - h * 0.05) + sink;
  // within gives fractions of the picture that further limit the content. For example, within.x =
  // 0.5 and within.w = 0.5 on a 200 px width keep x from 100 to 195.68.
  const double x0 = std::max(std::max(px0, m), w * within.x),
               x1 = std::min(std::min(px1, w - m), w * (within.x + within.w));
  const double y0 = std::max(faceTop, h * within.y), y1 = std::min(faceBottom, h * (within.y + within.h));
  const double cw = x1 - x0, ch = y1 - y0, cx = (x0 + x1) / 2;
  double textY = (y0 + y1) / 2, textH = ch * 0.62;
  if (!icon.empty()) {
    const bool iconOnly = word.empty();
    // With a word, the icon takes at most half the content height, placed near the top, and the
    // text moves to 76% of the height with 36% of it. Alone, the icon is 78% of the height,
    // centred, and white.
    const double iconSize = std::min(cw * 0.8, iconOnly ? ch * 0.78 : ch * 0.5);
    const double iy = iconOnly ? y0 + (ch - iconSize) / 2 : y0 + ch * 0.06;
    Icon(p, icon, cx - iconSize / 2, iy, iconSize, iconSize, iconOnly ? kWhite : Lighter(fill, 0.5f), 0);
    textY = y0 + ch * 0.76;
    textH = ch * 0.36;
  }
  if (word.empty()) return;
  // The text width limit is 86% of the content width on round buttons and 88% otherwise. Only a
  // positive size from FitText is drawn, with an outline of 13% of the size but at least 1.
  const double size = p.FitText(word, cw * (round ? 0.86 : 0.88), textH, ch * 0.46, 6);
  if (size > 0) p.Lines(word, cx, textY, size, kWhite, kInk, std::max(1.0, size * 0.13));
}

// Picks a drawing by style name; any name not matched below falls through to the default plate.
// variant changes the drawing only for barpiece, bar, topstrip, shutter, levelbox and frame.
void Panel(Painter& p, const std::string& style, Colour fill, int variant) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  const Colour edge = Darker(fill, 0.55f);
  if (style == "none") return; // nothing in sight: what it stood for is drawn elsewhere
  if (style == "stamp") {      // a word stamped on, tilted, in an outline without a fill
    p.Save();
    p.Translate(w / 2, h / 2);
    p.Rotate(-0.12);
    // The outline and the word are drawn around the origin, which is at the picture's centre and
    // turned -0.12 rad. The word is in the fill colour with a white rim at alpha 200.
    p.RoundRect(-w * 0.4, -h * 0.3, w * 0.8, h * 0.6, h * 0.1);
    p.Stroke(fill, lw * 1.5);
    const double size = p.FitText("SOLD", w * 0.66, h * 0.44, h * 0.4, 6);
    if (size > 0) p.Text("SOLD", 0, 0, size, fill, WithAlpha(kWhite, 200), size * 0.08);
    p.Restore();
    return;
  }
  if (style == "ribbon") { // a banner with forked ends, a decoration under a name
    // notch is how far each forked end cuts in, 0.3 h, meeting at mid height. The back band is
    // drawn darker, then the centre plate over its middle 68%.
    const double notch = h * 0.3, y0 = h * 0.12, y1 = h * 0.88;
    p.Polygon({{(float)lw, (float)y0},
               {(float)(w - lw), (float)y0},
               {(float)(w - lw - notch), (float)(h / 2)},
               {(float)(w - lw), (float)y1},
               {(float)lw, (float)y1},
               {(float)(lw + notch), (float)(h / 2)}});
    p.FillStroke(Darker(fill, 0.8f), edge, lw);
    p.RoundRect(w * 0.16, lw, w * 0.68, h - 2 * lw, h * 0.2);
    p.FillStroke(fill, edge, lw);
    for (int side : {-1, 1})
      Icon(p, "star", w / 2 + side * w * 0.2 - h * 0.22, h * 0.28, h * 0.44, h * 0.44, kGold, 0);
    return;
  }
  if (style == "plain") {
    p.RoundRect(0, 0, w, h, 0);
    p.Fill(fill);
    return;
  }
  if (style == "stretch") { // stretched sideways: a plain column with a top and bottom edge
    p.RoundRect(0, 0, w, h, 0);
    p.Fill(fill);
    p.RoundRect(0, 0, w, lw * 2, 0);
    p.Fill(edge);
    p.RoundRect(0, h - lw * 2, w, lw * 2, 0);
    p.Fill(edge);
    return;
  }
  if (style == "barpiece") { // a piece that lengthens a bar: its face and edges, no ends; the
    // variant is how many pixels lower than the picture's top its face starts. Its line is the
    // bar's, a bar as tall as its face and wider than tall, so its edges and lit band run on from
    // the bar's at the same heights.
    const double top = variant, line = LineFor(h - top, h - top);
    // The face runs line past both sides, so only its top and bottom edges show. For example, h =
    // 100 with variant 20 gives a face 80 tall and line = 3.6. That is what LineFor gives a bar 80
    // tall and at least 80 wide, so the edges and the band at top + 2 line meet the bar's.
    p.RoundRect(-line, top + line, w + 2 * line, h - top - 2 * line, 0);
    p.FillStroke(fill, edge, line);
    p.RoundRect(-line, top + line * 2, w + 2 * line, (h - top) * 0.16, 0);
    p.Fill(Lighter(fill, 0.4f));
    return;
  }
  if (style == "bar") { // a bar across the screen: flat face, lighter top edge, dark outline, and
    // square ends, so the pieces that lengthen it on a wide screen join it without a notch; with
    // variant 1 the ends are open, face and edges running on past both sides of the picture, for a
    // bar whose screen sets its ends against the screen's edges or continues them with pieces
    const double x0 = variant == 1 ? -lw : lw, x1 = variant == 1 ? w + lw : w - lw;
    p.RoundRect(x0, lw, x1 - x0, h - 2 * lw, 0);
    p.FillStroke(fill, edge, lw);
    p.RoundRect(x0, lw * 2, x1 - x0, h * 0.16, 0);
    p.Fill(Lighter(fill, 0.4f));
    return;
  }
  if (style == "topstrip") { // the world map's top: a strip hanging from the screen's top edge
    // under the page dots, open at its left end, where on a wide screen the pieces (variant 1)
    // carry it on to the screen's left edge. The panel is drawn 240 px left of the right edge on a
    // wide screen and in the middle of the others, the dots from 46 px left of the middle: so its
    // right end, rounded, stands 70 px right of the panel's centre, past the dots at every width
    // and clear of the balance's counter 44 px from the right edge.
    const double bottom = h * 0.6, right = variant == 0 ? w / 2 + 2 * 70 : w + lw, r = bottom * 0.5;
    cairo_t* cr = p.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, -lw, -lw);
    if (variant == 0) {
      cairo_line_to(cr, right, -lw);
      cairo_arc(cr, right - r, bottom - r, r, 0, M_PI / 2);
    } else {
      cairo_line_to(cr, right, -lw);
      cairo_line_to(cr, right, bottom);
    }
    cairo_line_to(cr, -lw, bottom);
    cairo_close_path(cr);
    p.FillStroke(fill, edge, lw);
    return;
  }
  if (style == "shutter") { // a jaw: a plate with a row of teeth along its inner edge
    // The jaw of a 480 x 240 screen area sits in the middle of the picture, its teeth where the
    // level end's script expects them; its plate runs on to the picture's outer edge, so a screen
    // higher than 320 stays covered.
    const bool top = variant == 0;
    // The toothed area is at most 960 × 480, centred by ox and oy. Twelve teeth span it, each 14%
    // of its height; body is the plate's depth above the teeth.
    const double w0 = std::min(w, 960.0), h0 = std::min(h, 480.0), ox = (w - w0) / 2, oy = (h - h0) / 2;
    const double teeth = 12, period = w0 / teeth, tooth = h0 * 0.14, body = h0 - tooth;
    // Variant 0 is the upper jaw: its plate edge is at y = 0 and its teeth point down to oy + h0.
    // Any other variant mirrors this from the picture's bottom, with teeth pointing up to oy.
    const double yOuter = top ? 0 : h, yEdge = top ? oy + body : oy + tooth, yTip = top ? oy + h0 : oy;
    // Moves the first tooth left so a tooth boundary falls on ox and the row reaches past x = 0.
    // For example, w = 1200 gives w0 = 960, ox = 120, period = 80 and first = 120 - 80 × ceil(1.5)
    // = -40.
    const double first = ox - period * std::ceil(ox / period);
    std::vector<Point> pts;
    pts.push_back({0, (float)yOuter});
    pts.push_back({0, (float)yEdge});
    for (double x0 = first; x0 < w; x0 += period) {
      pts.push_back({(float)(x0 + period / 2), (float)yTip});
      pts.push_back({(float)(x0 + period), (float)yEdge});
    }
    pts.push_back({(float)w, (float)yEdge});
    pts.push_back({(float)w, (float)yOuter});
    p.Polygon(pts);
    p.Fill(fill);
    // Only the teeth are outlined: three jaws side by side make one on a wide screen.
    cairo_new_path(p.cr());
    // Strokes from the second point to the next-to-last, which is the teeth row from x = 0 to x =
    // w. The outer and side edges of the plate are left without a line.
    for (size_t k = 1; k + 1 < pts.size(); ++k)
      k == 1 ? cairo_move_to(p.cr(), pts[k].x, pts[k].y) : cairo_line_to(p.cr(), pts[k].x, pts[k].y);
    p.Stroke(edge, lw * 1.5);
    cairo_new_path(p.cr());
    // Rivets along the plate.
    for (int k = 0; k < 8; ++k) {
      // Eight rivets spread evenly over the toothed area's width, 12% of the body depth in from
      // its outer side.
      p.Circle(ox + w0 * (k + 0.5) / 8, top ? oy + body * 0.12 : oy + h0 - body * 0.12, lw * 1.6);
      p.FillStroke(Lighter(fill, 0.3f), edge, lw * 0.5);
    }
    return;
  }
  if (style == "grass") {
    p.RoundRect(0, h * 0.45, w, h * 0.55, 0);
    p.Fill(Colour{70, 150, 60, 255});
    for (int k = 0; k < 60; ++k) {
      // Blade tips follow (k × 7) % 5. For example, k = 0, 1, 2, 3 give 0, 2, 4, 1, so the tips
      // sit at 0.05, 0.15, 0.25 and 0.10 of h. Each blade is w/35 wide at its base at half the
      // height.
      const double x = w * (k + 0.5) / 60, top = h * (0.05 + 0.25 * ((k * 7) % 5) / 5.0);
      p.Polygon({{(float)(x - w / 70), (float)(h * 0.5)},
                 {(float)x, (float)top},
                 {(float)(x + w / 70), (float)(h * 0.5)}});
      p.FillStroke(Colour{90, 180, 70, 255}, Colour{40, 100, 40, 255}, 1);
    }
    return;
  }
  if (style == "hint") { // a speech-bubble plate for dark text
    // A corner radius of 0.3 h gives a pill-like plate for short bubbles.
    p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, h * 0.3);
    p.FillStroke(fill, edge, lw);
    return;
  }
  if (style == "levelbox") { // 0 locked, 1 completed, 2 perfect, 3 open
    p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, w * 0.2);
    p.FillStroke(fill, kInk, lw);
    // A faint white band across the top quarter. Only variant 0 adds a padlock; the other variants
    // draw just the plate.
    p.RoundRect(lw * 3, lw * 3, w - 6 * lw, h * 0.24, w * 0.12);
    p.Fill(Colour{255, 255, 255, 60});
    if (variant == 0) {
      p.Save();
      Icon(p, "padlock", w * 0.32, h * 0.36, w * 0.36, h * 0.3, kGold, 0);
      p.Restore();
    }
    return;
  }
  if (style == "frame") { // the picker's frame; 1 locked
    p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, w * 0.14);
    p.FillStroke(fill, edge, lw * 1.4);
    p.RoundRect(w * 0.08, h * 0.06, w * 0.84, h * 0.5, w * 0.1);
    // A nonzero variant darkens the window area; zero lightens it.
    p.Fill(variant ? Darker(fill, 0.8f) : Lighter(fill, 0.5f));
    return;
  }
  if (style == "tab") { // a tab at the screen's left edge
    // The plate starts a whole width left of the picture, so its left side and corners are hidden.
    // Only the right end, rounded, shows.
    p.RoundRect(-w, lw, 2 * w - lw, h - 2 * lw, w * 0.4);
    p.FillStroke(fill, edge, lw);
    return;
  }
  if (style == "round") {
    p.Circle(w / 2, h / 2, std::min(w, h) / 2 - lw);
    p.FillStroke(fill, edge, lw);
    return;
  }
  if (style == "pod") { // a rounded pod with two lighter bands, plain where text lies
    // The corner radius of 35% of the shorter side makes the ends nearly round. The white band
    // covers the top 22%.
    p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.35);
    p.FillStroke(fill, edge, lw * 1.2);
    p.RoundRect(lw * 3, lw * 3, w - 6 * lw, h * 0.22, std::min(w, h) * 0.2);
    p.Fill(Colour{255, 255, 255, 70});
    return;
  }
  // "plate": the default, a rounded plate with a soft top highlight.
  p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, std::min(std::min(w, h) * 0.18, 40.0));
  p.FillStroke(fill, edge, lw * 1.2);
  p.RoundRect(lw * 3, lw * 3, w - 6 * lw, std::min(h * 0.12, 30.0), std::min(std::min(w, h) * 0.1, 20.0));
  p.Fill(Colour{255, 255, 255, 60});
}

void TextPlate(Painter& p, const std::string& text, Colour fill, bool round) {
  const double w = p.width(), h = p.height(), lw = LineFor(w, h);
  // A tint with alpha 0 draws no plate, only the text.
  if (fill.a > 0) {
    if (round)
      p.Ellipse(w / 2, h / 2, w / 2 - lw, h / 2 - lw);
    else
      p.RoundRect(lw, lw, w - 2 * lw, h - 2 * lw, std::min(w, h) * 0.3);
    p.FillStroke(fill, Darker(fill, 0.5f), lw);
  }
  // The text may use 70% of the width on an ellipse, which narrows toward its ends, and 86% on a
  // rectangle. Its outline is 10% of the size but at least 1.
  const double size = p.FitText(text, w * (round ? 0.7 : 0.86), h * 0.74, h * 0.6, 6);
  if (size > 0) p.Lines(text, w / 2, h / 2, size, kWhite, kInk, std::max(1.0, size * 0.1));
}

} // namespace samplepack
