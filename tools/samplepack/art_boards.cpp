// The boards that teach: each shows in pictures what its lesson asks, true under every control
// scheme (a key and a finger, or a key and a tilted tablet), with at most a word on a key. The
// hero, the spikes, the saw and the walls are the pack's own pictures, drawn at the size they
// stand at on the board.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <cairo.h>

#include "art_draw.h"

namespace samplepack {

namespace {

const Colour kPath{48, 44, 70, 255};
const Colour kKey{236, 236, 242, 255};
const Colour kSkin{250, 206, 164, 255};

// The board's own picture size and line, and where its pictures go.
struct Board {
  Painter& p;
  double w, h, lw;
  Colour top, earth; // the world's ground: its top and its body
  Board(Painter& painter, Colour groundTop, Colour groundBody)
      : p(painter), w(painter.width()), h(painter.height()), lw(LineFor(painter.width(), painter.height())),
        top(groundTop), earth(groundBody) {}
  double X(double f) const { return w * f; }
  double Y(double f) const { return h * f; }
};

// A sign: a cream plate in a wooden frame, its wood the world's.
void Plate(Board& b, Colour wood) {
  b.p.RoundRect(b.lw, b.lw, b.w - 2 * b.lw, b.h - 2 * b.lw, std::min(b.w, b.h) * 0.08);
  b.p.FillStroke(wood, kInk, b.lw);
  const double m = b.lw * 2.6;
  b.p.RoundRect(m, m, b.w - 2 * m, b.h - 2 * m, std::min(b.w, b.h) * 0.05);
  b.p.FillStroke(kCream, Darker(wood, 0.6f), b.lw * 0.5);
}

// One of the pack's pictures drawn at (x, y, w, h) on the board: the hero, a hazard, a wall.
template <class Draw> void Picture(Board& b, double x, double y, double w, double h, bool mirror, Draw draw) {
  Painter part((int)std::lround(w), (int)std::lround(h), b.p.font());
  draw(part);
  b.p.Place(part, std::lround(x), std::lround(y), mirror);
}

// The hero in a pose (the characters' animation rows: 0 standing, 2 running, 8 against a wall on
// his left, 28 in the air), his feet at (cx, feet).
void Hero(Board& b, double cx, double feet, double size, int row, bool mirror = false, uint8_t alpha = 255) {
  Painter part((int)std::lround(size), (int)std::lround(size), b.p.font());
  Character(part, 0, row, row == 2 ? 2 : 0);
  if (alpha == 255) {
    b.p.Place(part, std::lround(cx - size / 2), std::lround(feet - size * 0.97), mirror);
    return;
  }
  // A ghost of him: where he ends up.
  cairo_push_group(b.p.cr());
  b.p.Place(part, std::lround(cx - size / 2), std::lround(feet - size * 0.97), mirror);
  cairo_pop_group_to_source(b.p.cr());
  cairo_paint_with_alpha(b.p.cr(), alpha / 255.0);
}

// Ground: earth under a strip of its top, from x0 to x1 with its top at y, down to bottom.
void Ground(Board& b, double x0, double x1, double y, double bottom) {
  b.p.RoundRect(x0, y, x1 - x0, bottom - y, b.lw);
  b.p.FillStroke(b.earth, kInk, b.lw * 0.6);
  b.p.RoundRect(x0, y, x1 - x0, std::min(bottom - y, b.h * 0.045), b.lw);
  b.p.FillStroke(b.top, kInk, b.lw * 0.6);
}

// A wall of the tutorial's bricks.
void Wall(Board& b, double x, double y, double w, double h) {
  Picture(b, x, y, w, h, false, [](Painter& part) { WorldObject(part, "wt_wall_50x80", 0, 0, 0); });
}

// The way the hero goes: a dashed curve through the control point, with a head at its end.
void Way(Board& b, double x0, double y0, double cx, double cy, double x1, double y1, Colour c = kPath,
         bool head = true) {
  cairo_t* cr = b.p.cr();
  const double dash[] = {b.lw * 1.6, b.lw * 1.1};
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  // The quadratic curve through (cx, cy) at its middle, as a cubic.
  const double qx = 2 * cx - (x0 + x1) / 2, qy = 2 * cy - (y0 + y1) / 2;
  cairo_curve_to(cr, x0 + 2.0 / 3 * (qx - x0), y0 + 2.0 / 3 * (qy - y0), x1 + 2.0 / 3 * (qx - x1),
                 y1 + 2.0 / 3 * (qy - y1), x1, y1);
  cairo_set_dash(cr, dash, 2, 0);
  b.p.Stroke(c, b.lw * 0.9);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_new_path(cr);
  if (!head) return;
  const double a = std::atan2(y1 - qy, x1 - qx), s = b.lw * 2.6;
  b.p.Polygon({{(float)(x1 + std::cos(a) * s * 0.6), (float)(y1 + std::sin(a) * s * 0.6)},
               {(float)(x1 + std::cos(a + 2.5) * s), (float)(y1 + std::sin(a + 2.5) * s)},
               {(float)(x1 + std::cos(a - 2.5) * s), (float)(y1 + std::sin(a - 2.5) * s)}});
  b.p.Fill(c);
  cairo_new_path(cr);
}

// A key of a keyboard (or the screen's arrow button): an arrow on it, or a word; a held key sits
// lower on its base.
void Key(Board& b, double cx, double cy, double w, double h, const std::string& what, bool held) {
  const double r = std::min(w, h) * 0.22, base = h * 0.14, sink = held ? base * 0.7 : 0;
  b.p.RoundRect(cx - w / 2, cy - h / 2 + base, w, h - base, r);
  b.p.FillStroke(Colour{150, 150, 164, 255}, kInk, b.lw * 0.7);
  b.p.RoundRect(cx - w / 2, cy - h / 2 + sink, w, h - base, r);
  b.p.FillStroke(held ? Darker(kKey, 0.88f) : kKey, kInk, b.lw * 0.7);
  const double face = h - base, fy = cy - h / 2 + sink + face / 2;
  if (what == "right")
    Icon(b.p, "arrow-right", cx - face * 0.45, fy - face * 0.45, face * 0.9, face * 0.9,
         Colour{70, 70, 84, 255}, 0);
  else
    b.p.Text(what, cx, fy, std::min(face * 0.5, w * 0.9 / std::max(1.0, b.p.TextWidth(what, 1))), kInk, kInk,
             0);
}

// A finger pointing down with its tip at (x, y): a fist over it, the nail at the tip.
void Finger(Board& b, double x, double y, double size) {
  const double fw = size * 0.28, len = size * 0.62;
  b.p.RoundRect(x - size * 0.34, y - size, size * 0.68, size * 0.46, size * 0.16);
  b.p.FillStroke(kSkin, kInk, b.lw * 0.6);
  b.p.RoundRect(x - fw / 2, y - len, fw, len, fw / 2);
  b.p.FillStroke(kSkin, kInk, b.lw * 0.6);
  b.p.RoundRect(x - fw * 0.3, y - fw * 0.75, fw * 0.6, fw * 0.55, fw * 0.2);
  b.p.Fill(Lighter(kSkin, 0.5f));
  cairo_new_path(b.p.cr());
}

// The marks of a tap around a point: short strokes out from it.
void Tap(Board& b, double x, double y, double size, Colour c = kPath) {
  cairo_new_path(b.p.cr());
  for (double a : {-2.6, -2.0, -1.1, -0.5}) {
    b.p.Line(x + std::cos(a) * size * 0.55, y - std::sin(a) * size * 0.55 - size * 0.05,
             x + std::cos(a) * size, y - std::sin(a) * size - size * 0.05);
  }
  b.p.Stroke(c, b.lw * 0.7);
  cairo_new_path(b.p.cr());
}

// How long a press lasts: a bar filled to the share of it held.
void PressBar(Board& b, double x, double y, double w, double share) {
  const double h = b.lw * 2.2;
  b.p.RoundRect(x, y, w, h, h / 2);
  b.p.FillStroke(kWhite, kInk, b.lw * 0.5);
  b.p.RoundRect(x, y, std::max(h, w * share), h, h / 2);
  b.p.Fill(kGreen);
  cairo_new_path(b.p.cr());
}

// The tablet turned to the right, as the tilt steering has it, with a turning arrow over it.
void Tilted(Board& b, double cx, double cy, double w, double h) {
  b.p.Save();
  b.p.Translate(cx, cy);
  b.p.Rotate(0.35);
  b.p.RoundRect(-w / 2, -h / 2, w, h, h * 0.2);
  b.p.FillStroke(Colour{70, 74, 90, 255}, kInk, b.lw * 0.6);
  b.p.RoundRect(-w / 2 + h * 0.16, -h / 2 + h * 0.14, w - h * 0.32, h * 0.72, h * 0.06);
  b.p.Fill(Colour{150, 206, 240, 255});
  b.p.Restore();
  cairo_t* cr = b.p.cr();
  cairo_new_path(cr);
  const double r = w * 0.62, a0 = -2.3, a1 = -1.0;
  cairo_arc(cr, cx, cy + h * 0.2, r, a0, a1);
  b.p.Stroke(kPath, b.lw * 0.8);
  cairo_new_path(cr);
  const double ex = cx + std::cos(a1) * r, ey = cy + h * 0.2 + std::sin(a1) * r, s = b.lw * 2.2;
  const double t = a1 + M_PI / 2; // the arc's way at its end
  b.p.Polygon({{(float)(ex + std::cos(t) * s), (float)(ey + std::sin(t) * s)},
               {(float)(ex + std::cos(t + 2.4) * s), (float)(ey + std::sin(t + 2.4) * s)},
               {(float)(ex + std::cos(t - 2.4) * s), (float)(ey + std::sin(t - 2.4) * s)}});
  b.p.Fill(kPath);
  cairo_new_path(cr);
}

// A red cross over what is wrong, a green tick on what is right.
void Wrong(Board& b, double cx, double cy, double size) {
  Icon(b.p, "x-mark", cx - size / 2, cy - size / 2, size, size, kRed, 0);
}
void Right(Board& b, double cx, double cy, double size) {
  Icon(b.p, "check", cx - size / 2, cy - size / 2, size, size, kGreen, 0);
}

// Motion lines behind a runner going right.
void Speed(Board& b, double x0, double x1, double y0, double y1) {
  cairo_new_path(b.p.cr());
  for (int k = 0; k < 3; ++k) {
    const double y = y0 + (y1 - y0) * (k + 0.5) / 3, in = (x1 - x0) * 0.25 * (k % 2);
    b.p.Line(x0 + in, y, x1, y);
  }
  b.p.Stroke(kPath, b.lw * 0.8);
  cairo_new_path(b.p.cr());
}

// Run: hold right (the key, or the tablet tilted right) and the hero runs.
void RunBoard(Board& b) {
  const double ground = b.Y(0.5), s = b.Y(0.34);
  Ground(b, b.X(0.07), b.X(0.93), ground, b.Y(0.56));
  Speed(b, b.X(0.12), b.X(0.3), ground - s * 0.75, ground - s * 0.2);
  Hero(b, b.X(0.42), ground, s, 2);
  Icon(b.p, "arrow-right", b.X(0.6), ground - s * 0.86, b.X(0.28), s * 0.72, kGreen, 0);
  const double keyY = b.Y(0.8), key = b.Y(0.2);
  Key(b, b.X(0.28), keyY, key * 1.15, key, "right", true);
  Finger(b, b.X(0.28), keyY - key * 0.3, key * 0.7);
  Tilted(b, b.X(0.7), keyY, key * 1.3, key * 0.8);
}

// Jump: a tap (or Space) and the hero jumps across a gap.
void JumpBoard(Board& b) {
  const double ground = b.Y(0.58), s = b.Y(0.28);
  Ground(b, b.X(0.07), b.X(0.36), ground, b.Y(0.66));
  Ground(b, b.X(0.64), b.X(0.93), ground, b.Y(0.66));
  Way(b, b.X(0.24), ground - b.Y(0.04), b.X(0.5), b.Y(0.16), b.X(0.76), ground - b.Y(0.03));
  Hero(b, b.X(0.5), b.Y(0.16) + s * 0.5, s, 28);
  const double keyY = b.Y(0.81), key = b.Y(0.2);
  Finger(b, b.X(0.27), keyY + key * 0.1, key * 0.95);
  Tap(b, b.X(0.27), keyY + key * 0.1, key * 0.55);
  Key(b, b.X(0.67), keyY, b.X(0.36), key, "Space", false);
}

// A higher jump: a short tap hops low, a long press (the bar filled) reaches the ledge.
void HighJumpBoard(Board& b) {
  const double floor = b.Y(0.6), ledge = b.Y(0.2), s = b.Y(0.17);
  Ground(b, b.X(0.06), b.X(0.7), floor, b.Y(0.65));
  Ground(b, b.X(0.7), b.X(0.94), ledge, b.Y(0.65));
  Way(b, b.X(0.16), floor - b.Y(0.02), b.X(0.33), b.Y(0.42), b.X(0.5), floor - b.Y(0.02));
  Way(b, b.X(0.16), floor - b.Y(0.03), b.X(0.48), b.Y(0.1), b.X(0.76), ledge - b.Y(0.02));
  Hero(b, b.X(0.16), floor, s, 0);
  Hero(b, b.X(0.84), ledge, s, 0, false, 150);
  const double fingerY = b.Y(0.8), size = b.Y(0.13);
  Finger(b, b.X(0.3), fingerY, size);
  Tap(b, b.X(0.3), fingerY, size * 0.7);
  PressBar(b, b.X(0.14), b.Y(0.85), b.X(0.32), 0.2);
  Finger(b, b.X(0.72), fingerY, size);
  PressBar(b, b.X(0.56), b.Y(0.85), b.X(0.32), 1);
}

// Cling: run against a wall and keep holding toward it; he slides down it slowly.
void ClingBoard(Board& b) {
  const double wallX = b.X(0.64), s = b.X(0.36);
  Wall(b, wallX, b.Y(0.07), b.X(0.28), b.Y(0.6));
  const double feet = b.Y(0.4);
  Hero(b, wallX - s * 0.3, feet, s, 8, true);
  // The slow slide: short marks under him.
  cairo_new_path(b.p.cr());
  for (int k = 0; k < 2; ++k) {
    const double y = feet + b.Y(0.04) + k * b.Y(0.05), x = wallX - s * 0.2;
    b.p.Line(x - b.lw * 1.6, y, x, y + b.lw * 1.6);
    b.p.Line(x, y + b.lw * 1.6, x + b.lw * 1.6, y);
  }
  b.p.Stroke(kPath, b.lw * 0.7);
  cairo_new_path(b.p.cr());
  Icon(b.p, "arrow-right", b.X(0.08), feet - s * 0.72, b.X(0.24), s * 0.45, kGreen, 0);
  Ground(b, b.X(0.07), b.X(0.93), b.Y(0.67), b.Y(0.71));
  const double keyY = b.Y(0.84), key = b.Y(0.15);
  Key(b, b.X(0.3), keyY, key * 1.15, key, "right", true);
  Finger(b, b.X(0.3), keyY - key * 0.3, key * 0.7);
  Tilted(b, b.X(0.72), keyY, key * 1.2, key * 0.75);
}

// Wall jump: up between two walls, a tap at each.
void WallJumpBoard(Board& b) {
  const double left = b.X(0.2), right = b.X(0.8), s = b.Y(0.13);
  Wall(b, b.X(0.06), b.Y(0.06), left - b.X(0.06), b.Y(0.84));
  Wall(b, right, b.Y(0.06), b.X(0.94) - right, b.Y(0.84));
  Ground(b, left, right, b.Y(0.86), b.Y(0.9));
  struct P {
    double x, y;
  } pts[] = {{b.X(0.5), b.Y(0.84)},
             {left + b.lw, b.Y(0.66)},
             {right - b.lw, b.Y(0.46)},
             {left + b.lw, b.Y(0.26)},
             {b.X(0.62), b.Y(0.12)}};
  for (int k = 0; k + 1 < 5; ++k) {
    const P& a = pts[k];
    const P& c = pts[k + 1];
    Way(b, a.x, a.y, (a.x + c.x) / 2, std::min(a.y, c.y) - b.Y(0.03), c.x, c.y, kPath, k == 3);
  }
  for (int k = 1; k <= 3; ++k) {
    const double x = pts[k].x + (k % 2 ? b.X(0.09) : -b.X(0.09));
    Finger(b, x, pts[k].y + b.Y(0.01), b.Y(0.09));
    Tap(b, x, pts[k].y + b.Y(0.01), b.Y(0.06));
  }
  Hero(b, b.X(0.5), b.Y(0.84), s, 0);
  Hero(b, b.X(0.62), b.Y(0.16), s, 28, false, 150);
}

// Let go: no longer holding toward the wall, he drops from it.
void LetGoBoard(Board& b) {
  const double wallX = b.X(0.64), s = b.X(0.36), floor = b.Y(0.84);
  Wall(b, wallX, b.Y(0.07), b.X(0.28), floor - b.Y(0.07));
  Ground(b, b.X(0.07), b.X(0.93), floor, b.Y(0.9));
  const double top = b.Y(0.34), x = wallX - s * 0.3;
  Hero(b, x, top, s, 8, true);
  Way(b, x, top + b.Y(0.02), x - b.X(0.02), (top + floor) / 2, x, floor - s * 0.95);
  Hero(b, x, floor, s, 0, false, 150);
  const double keyY = b.Y(0.52), key = b.Y(0.14);
  Key(b, b.X(0.2), keyY, key * 1.15, key, "right", false);
  Wrong(b, b.X(0.2), keyY, key * 1.3);
}

// What kills: spikes and a saw, each crossed out.
void HazardsBoard(Board& b) {
  const double floor = b.Y(0.74);
  Ground(b, b.X(0.06), b.X(0.94), floor, b.Y(0.84));
  const double sw = b.X(0.36), sh = b.Y(0.22);
  Picture(b, b.X(0.08), floor - sh, sw, sh, false,
          [](Painter& part) { WorldObject(part, "wt_spikes_20x20", 0, 0, 0); });
  const double saw = b.Y(0.5);
  Picture(b, b.X(0.7) - saw / 2, floor - saw - b.Y(0.04), saw, saw, false, [](Painter& part) {
    ObjectRole kills;
    kills.lethalCircle = true;
    WorldObject(part, "w2_circular_40x40_01", 0, 0, 0, kills);
  });
  const double mark = b.Y(0.36);
  Wrong(b, b.X(0.26), floor - sh - mark * 0.5, mark);
  Wrong(b, b.X(0.7) + saw * 0.42, floor - saw - b.Y(0.04) + mark * 0.3, mark);
}

// The laser turret at the foot of a pit aims its beam up: a low jump crosses the beam, a held
// higher one passes over its tip.
void LaserBoard(Board& b) {
  const double ground = b.Y(0.66), pit = b.Y(0.9);
  Ground(b, b.X(0.06), b.X(0.36), ground, pit);
  Ground(b, b.X(0.64), b.X(0.94), ground, pit);
  const double tx = b.X(0.5), ty = pit - b.Y(0.07), tip = b.Y(0.38);
  cairo_new_path(b.p.cr());
  b.p.Line(tx, ty, tx, tip);
  b.p.Stroke(Colour{255, 60, 60, 160}, b.lw * 2.4);
  b.p.Stroke(Colour{255, 220, 220, 255}, b.lw * 0.8);
  cairo_new_path(b.p.cr());
  b.p.Circle(tx, ty, b.Y(0.08));
  b.p.FillStroke(Colour{110, 100, 120, 255}, kInk, b.lw * 0.7);
  b.p.Circle(tx, ty - b.Y(0.04), b.Y(0.03));
  b.p.FillStroke(Colour{255, 60, 60, 255}, kInk, b.lw * 0.5);
  Way(b, b.X(0.28), ground - b.Y(0.03), tx, b.Y(0.44), b.X(0.7), ground - b.Y(0.02), kPath, false);
  Wrong(b, tx, b.Y(0.5), b.Y(0.2));
  Way(b, b.X(0.26), ground - b.Y(0.04), tx, b.Y(0.12), b.X(0.8), ground - b.Y(0.03));
  Right(b, b.X(0.86), b.Y(0.36), b.Y(0.2));
  Hero(b, b.X(0.18), ground, b.Y(0.22), 0);
  Finger(b, b.X(0.15), b.Y(0.3), b.Y(0.16));
  PressBar(b, b.X(0.06), b.Y(0.33), b.X(0.2), 1);
}

} // namespace

void TeachingBoard(Painter& p, Lesson lesson, Colour wood, Colour groundTop, Colour groundBody) {
  Board b(p, groundTop, groundBody);
  Plate(b, wood);
  switch (lesson) {
  case Lesson::Run:
    return RunBoard(b);
  case Lesson::Jump:
    return JumpBoard(b);
  case Lesson::HighJump:
    return HighJumpBoard(b);
  case Lesson::Cling:
    return ClingBoard(b);
  case Lesson::WallJump:
    return WallJumpBoard(b);
  case Lesson::LetGo:
    return LetGoBoard(b);
  case Lesson::Hazards:
    return HazardsBoard(b);
  case Lesson::LaserWay:
    return LaserBoard(b);
  }
}

} // namespace samplepack
