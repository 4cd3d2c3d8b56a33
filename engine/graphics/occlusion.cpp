// The occlusion pass over a frame's commands (occlusion.h says how it keeps the picture exact).
#include "occlusion.h"

#include <GLES/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "texture_alpha.h"

namespace {

const double kMargin = 1.0 / 64;     // pixels: more than snapping a corner to 1/256 moves an edge
const double kTexelSlack = 1.0 / 16; // texels: the rounding of interpolated texture coordinates
const u32 kMostPieces = 12;          // rectangles a polygon is drawn in
const double kScreenPerPiece = 64;   // a piece pays when it leaves out this share of the screen

using Corner = Occlusion::Corner;

double Cross(const Corner& a, const Corner& b, const Corner& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool SameVertex(const OcclusionDraw& d, GLushort a, GLushort b) {
  return a == b || (memcmp(&d.coords[a * kVertexCoords], &d.coords[b * kVertexCoords],
                           sizeof(GLfixed) * kVertexCoords) == 0 &&
                    memcmp(&d.texCoords[a * kVertexTexCoords], &d.texCoords[b * kVertexTexCoords],
                           sizeof(GLfixed) * kVertexTexCoords) == 0);
}

} // namespace

bool Occlusion::ReadState(const DrawContext& context) {
  if (!context.Plain2D() || !context.Map(m_Map)) return false;
  memcpy(m_View, context.viewport, sizeof m_View);
  m_Cull = context.cull != 0;
  m_CullBoth = context.cullMode == GL_FRONT_AND_BACK;
  m_CullFront = context.cullMode == GL_FRONT;
  m_FrontCCW = context.frontFace == GL_CCW;
  return true;
}

bool Occlusion::CellHidden(int i, int j) const {
  // A cell lies within one word of its rows (cells of 16 pixels from the viewport's edge).
  const int y0 = j * m_Cell, y1 = std::min(m_View[3], y0 + m_Cell), w = (i * m_Cell) >> 6;
  const uint64_t mask = (m_Cell == 64 ? ~0ull : (1ull << m_Cell) - 1) << ((i * m_Cell) & 63);
  for (int y = y0; y < y1; ++y)
    if ((m_Bits[(size_t)y * m_Words + w] & mask) != mask) return false;
  return true;
}

bool Occlusion::AllHidden(int cx0, int cy0, int cx1, int cy1) const {
  for (int j = cy0; j <= cy1; ++j)
    if (memchr(&m_Hidden[(size_t)j * m_Across + cx0], 0, (size_t)(cx1 - cx0 + 1))) return false;
  return true;
}

bool Occlusion::AnyHidden(int cx0, int cy0, int cx1, int cy1) const {
  for (int j = cy0; j <= cy1; ++j)
    if (memchr(&m_Hidden[(size_t)j * m_Across + cx0], 1, (size_t)(cx1 - cx0 + 1))) return true;
  return false;
}

// Rectangles, at most `most` and none overlapping another, that cover the cells m_Need marks (a box
// of bw x bh cells whose first is cell (cx0, cy0)), appended to m_Rects in window pixels. From the
// box drawn tight round the marked cells, the largest rectangle of unmarked cells is cut out again
// and again, the rest of its rectangle left as up to four tight ones, while a cut leaves out more
// than a piece costs.
void Occlusion::CoverCells(int cx0, int cy0, int bw, int bh, u32 most, u32& firstRect, u32& count) {
  // Marked cells summed over the box, to test any rectangle at once.
  std::vector<int>& sum = m_NeedSum;
  const int stride = bw + 1;
  sum.assign((size_t)stride * (bh + 1), 0);
  for (int j = 0; j < bh; ++j)
    for (int i = 0; i < bw; ++i)
      sum[(size_t)(j + 1) * stride + i + 1] = m_Need[(size_t)j * bw + i] + sum[(size_t)(j + 1) * stride + i] +
                                              sum[(size_t)j * stride + i + 1] - sum[(size_t)j * stride + i];
  auto marked = [&](const CellRect& r) {
    return sum[(size_t)(r.y + r.h) * stride + r.x + r.w] - sum[(size_t)r.y * stride + r.x + r.w] -
           sum[(size_t)(r.y + r.h) * stride + r.x] + sum[(size_t)r.y * stride + r.x];
  };
  auto tight = [&](CellRect r) {
    if (r.w <= 0 || r.h <= 0 || !marked(r)) return CellRect{0, 0, 0, 0};
    while (!marked({r.x, r.y, 1, r.h}))
      ++r.x, --r.w;
    while (!marked({r.x + r.w - 1, r.y, 1, r.h}))
      --r.w;
    while (!marked({r.x, r.y, r.w, 1}))
      ++r.y, --r.h;
    while (!marked({r.x, r.y + r.h - 1, r.w, 1}))
      --r.h;
    return r;
  };
  // The largest rectangle of unmarked cells within r: for each row, the runs of unmarked cells
  // above each column as a histogram, and its largest rectangle.
  auto largestHole = [&](const CellRect& r) {
    CellRect best{0, 0, 0, 0};
    std::vector<int>& height = m_Heights;
    std::vector<int>& stack = m_Stack;
    height.assign((size_t)r.w + 1, 0);
    for (int j = r.y; j < r.y + r.h; ++j) {
      for (int i = 0; i < r.w; ++i)
        height[i] = m_Need[(size_t)j * bw + r.x + i] ? 0 : height[i] + 1;
      stack.clear();
      for (int i = 0; i <= r.w; ++i) {
        const int hgt = i < r.w ? height[i] : 0;
        while (!stack.empty() && height[stack.back()] >= hgt) {
          const int top = height[stack.back()];
          stack.pop_back();
          const int left = stack.empty() ? 0 : stack.back() + 1;
          if ((long)top * (i - left) > (long)best.w * best.h) best = {r.x + left, j - top + 1, i - left, top};
        }
        stack.push_back(i);
      }
    }
    return best;
  };
  std::vector<CellRect>& rects = m_CellRects;
  std::vector<CellRect>& holes = m_Holes;
  rects.clear();
  holes.clear();
  const long least = (long)((double)m_View[2] * m_View[3] / kScreenPerPiece / ((double)m_Cell * m_Cell)) + 1;
  const CellRect all = tight({0, 0, bw, bh});
  if (all.w > 0) {
    rects.push_back(all);
    holes.push_back((long)all.w * all.h - marked(all) >= least ? largestHole(all) : CellRect{0, 0, 0, 0});
  }
  while (rects.size() + 3 <= most) {
    size_t pick = 0;
    for (size_t k = 1; k < rects.size(); ++k)
      if ((long)holes[k].w * holes[k].h > (long)holes[pick].w * holes[pick].h) pick = k;
    if (rects.empty() || (long)holes[pick].w * holes[pick].h < least) break;
    const CellRect r = rects[pick], H = holes[pick];
    const CellRect parts[4] = {{r.x, r.y, r.w, H.y - r.y},
                               {r.x, H.y + H.h, r.w, r.y + r.h - H.y - H.h},
                               {r.x, H.y, H.x - r.x, H.h},
                               {H.x + H.w, H.y, r.x + r.w - H.x - H.w, H.h}};
    rects.erase(rects.begin() + (long)pick);
    holes.erase(holes.begin() + (long)pick);
    for (const CellRect& part : parts) {
      const CellRect t = tight(part);
      if (t.w <= 0) continue;
      rects.push_back(t);
      holes.push_back((long)t.w * t.h - marked(t) >= least ? largestHole(t) : CellRect{0, 0, 0, 0});
    }
  }
  firstRect = (u32)m_Rects.size();
  count = 0;
  const GLint right = m_View[0] + m_View[2], top = m_View[1] + m_View[3];
  for (const CellRect& r : rects) {
    const GLint x = m_View[0] + (cx0 + r.x) * m_Cell, y = m_View[1] + (cy0 + r.y) * m_Cell;
    m_Rects.push_back({x, y, std::min(right, x + r.w * m_Cell) - x, std::min(top, y + r.h * m_Cell) - y});
    ++count;
  }
}

void Occlusion::JudgePolygon(const OcclusionDraw& d, Polygon& p) {
  // The pixels whose centres it could cover, within the viewport.
  double minX = p.c[0].x, maxX = minX, minY = p.c[0].y, maxY = minY;
  for (int k = 1; k < p.n; ++k) {
    minX = std::min(minX, p.c[k].x);
    maxX = std::max(maxX, p.c[k].x);
    minY = std::min(minY, p.c[k].y);
    maxY = std::max(maxY, p.c[k].y);
  }
  const int vx0 = m_View[0], vy0 = m_View[1], vx1 = vx0 + m_View[2] - 1, vy1 = vy0 + m_View[3] - 1;
  const int px0 = std::max(vx0, (int)std::ceil(std::max(minX - 0.5 - kMargin, -1e6)));
  const int px1 = std::min(vx1, (int)std::floor(std::min(maxX - 0.5 + kMargin, 1e6)));
  const int py0 = std::max(vy0, (int)std::ceil(std::max(minY - 0.5 - kMargin, -1e6)));
  const int py1 = std::min(vy1, (int)std::floor(std::min(maxY - 0.5 + kMargin, 1e6)));
  if (px0 > px1 || py0 > py1) {
    p.what = Polygon::Drop;
    return;
  }
  const int C = m_Cell;
  const int cx0 = (px0 - vx0) / C, cx1 = (px1 - vx0) / C, cy0 = (py0 - vy0) / C, cy1 = (py1 - vy0) / C;

  // What its fragments do to what lies under them.
  const bool overwrites = !d.blend;
  const bool hidesWhenOpaque =
      d.blend && d.dst == GL_ONE_MINUS_SRC_ALPHA && (d.src == GL_SRC_ALPHA || d.src == GL_ONE);
  const bool leavesWhenClear =
      d.blend && d.src == GL_SRC_ALPHA && (d.dst == GL_ONE_MINUS_SRC_ALPHA || d.dst == GL_ONE);
  // Where their alpha comes from: the vertex alpha, the texels' or both multiplied.
  const TextureAlpha* tex = d.texture ? TextureAlphaOf(d.texture) : nullptr;
  const bool envKnown =
      !d.texture || d.envMode == GL_MODULATE || d.envMode == GL_BLEND || d.envMode == GL_REPLACE;
  const bool texAlphaOne = tex && tex->noAlpha;
  const bool usesVertex = envKnown && (!d.texture || d.envMode != GL_REPLACE || texAlphaOne);
  const bool usesTexels = envKnown && d.texture && !texAlphaOne;
  const bool texels = usesTexels && tex && p.mapped;

  if (usesVertex && p.maxA == 0 && leavesWhenClear) { // clear all over
    p.what = Polygon::Drop;
    return;
  }
  // The texels the whole polygon could read.
  int tx0 = 0, ty0 = 0, tx1 = -1, ty1 = -1;
  auto footprint = [&](double u0, double u1, double v0, double v1) {
    const double e = kTexelSlack + p.slack;
    tx0 = (int)std::floor(std::max(u0 - 0.5 - e, -1e6));
    tx1 = (int)std::floor(std::min(u1 - 0.5 + e, 1e6)) + 1;
    ty0 = (int)std::floor(std::max(v0 - 0.5 - e, -1e6));
    ty1 = (int)std::floor(std::min(v1 - 0.5 + e, 1e6)) + 1;
    if (tex->repeats && (tx0 < 0 || ty0 < 0 || tx1 >= tex->width || ty1 >= tex->height)) return false;
    // Clamped to the edge: reads past it read the edge texels.
    tx0 = std::min(std::max(tx0, 0), tex->width - 1);
    tx1 = std::min(std::max(tx1, 0), tex->width - 1);
    ty0 = std::min(std::max(ty0, 0), tex->height - 1);
    ty1 = std::min(std::max(ty1, 0), tex->height - 1);
    return true;
  };
  const bool wholeKnown = texels && footprint(p.uMin, p.uMax, p.vMin, p.vMax);
  // Pieces pay only on a box that can leave out a share of the screen; a smaller one is only ever
  // left out whole, where every cell of its box is hidden.
  const double leastSaved = (double)m_View[2] * m_View[3] / kScreenPerPiece;
  const bool large = (double)(px1 - px0 + 1) * (py1 - py0 + 1) >= leastSaved;
  const bool couldBeClear = large && leavesWhenClear && wholeKnown && tex->AnyClear(tx0, ty0, tx1, ty1);
  const bool vertexOpaque = !usesVertex || p.minA == 255;
  // One smaller than a cell is not asked what it hides: little lies under it. One that GL may clip
  // in depth hides only what it draws, which its outline does not say.
  const bool couldHide =
      (px1 - px0 + 1) * (py1 - py0 + 1) >= C * C && d.steady && p.inDepth &&
      (overwrites || (hidesWhenOpaque && envKnown && vertexOpaque &&
                      (!usesTexels || (wholeKnown && tex->AnyOpaque(tx0, ty0, tx1, ty1)))));
  if (AllHidden(cx0, cy0, cx1, cy1)) {
    p.what = Polygon::Drop;
    return;
  }
  if (!couldHide && !(large && (couldBeClear || AnyHidden(cx0, cy0, cx1, cy1)))) {
    p.what = Polygon::Whole;
    return;
  }
  // The texels under each column and each row of cells, when the mapping keeps to the axes.
  const bool axial = texels && p.bu == 0 && p.av == 0;
  if (axial) {
    for (int i = cx0; i <= cx1; ++i) {
      const double a = p.au * (vx0 + i * C + 0.5) + p.cu,
                   b = p.au * (std::min(vx1, vx0 + i * C + C - 1) + 0.5) + p.cu;
      m_ColKnown[i - cx0] = footprint(std::min(a, b), std::max(a, b), p.vMin, p.vMin);
      m_ColT[2 * (i - cx0)] = tx0;
      m_ColT[2 * (i - cx0) + 1] = tx1;
    }
    for (int j = cy0; j <= cy1; ++j) {
      const double a = p.bv * (vy0 + j * C + 0.5) + p.cv,
                   b = p.bv * (std::min(vy1, vy0 + j * C + C - 1) + 0.5) + p.cv;
      m_RowKnown[j - cy0] = footprint(p.uMin, p.uMin, std::min(a, b), std::max(a, b));
      m_RowT[2 * (j - cy0)] = ty0;
      m_RowT[2 * (j - cy0) + 1] = ty1;
    }
  }

  // Its edges, inside to their left: E = A x + B y + C0 > 0.
  double A[kMostCorners], B[kMostCorners], C0[kMostCorners], L[kMostCorners];
  for (int k = 0; k < p.n; ++k) {
    const Corner &a = p.c[k], &b = p.c[(k + 1) % p.n];
    const double ex = b.x - a.x, ey = b.y - a.y;
    A[k] = -p.sign * ey;
    B[k] = p.sign * ex;
    C0[k] = p.sign * (ey * a.x - ex * a.y);
    L[k] = kMargin * std::sqrt(ex * ex + ey * ey);
  }
  // A rectangle on the axes covers the pixel centres of ix0..ix1, iy0..iy1.
  bool rect = p.n == 4;
  for (int k = 0; k < p.n && rect; ++k)
    rect = p.c[k].x == p.c[(k + 1) % p.n].x || p.c[k].y == p.c[(k + 1) % p.n].y;
  const int ix0 = (int)std::floor(std::max(minX + kMargin - 0.5, -1e6)) + 1;
  const int ix1 = (int)std::ceil(std::min(maxX - kMargin - 0.5, 1e6)) - 1;
  const int iy0 = (int)std::floor(std::max(minY + kMargin - 0.5, -1e6)) + 1;
  const int iy1 = (int)std::ceil(std::min(maxY - kMargin - 0.5, 1e6)) - 1;
  u32 needed = 0;
  bool hides = false;
  const int boxAcross = cx1 - cx0 + 1;
  // Whether any pixel centre of x0..x1, y0..y1 could be touched (within the margin outside the
  // polygon's edges), and whether all of them lie inside it by the margin.
  auto cover = [&](int x0, int y0, int x1, int y1, bool& full) {
    if (rect) {
      full = x0 >= ix0 && x1 <= ix1 && y0 >= iy0 && y1 <= iy1;
      return x1 >= px0 && x0 <= px1 && y1 >= py0 && y0 <= py1;
    }
    const double xlo = x0 + 0.5, xhi = x1 + 0.5, ylo = y0 + 0.5, yhi = y1 + 0.5;
    full = true;
    for (int k = 0; k < p.n; ++k) {
      const double hi = C0[k] + (A[k] > 0 ? A[k] * xhi : A[k] * xlo) + (B[k] > 0 ? B[k] * yhi : B[k] * ylo);
      if (hi < -L[k]) return false;
      const double lo = C0[k] + (A[k] > 0 ? A[k] * xlo : A[k] * xhi) + (B[k] > 0 ? B[k] * ylo : B[k] * yhi);
      if (!(lo > L[k])) full = false;
    }
    return true;
  };
  // The texels under the pixel centres of x0..x1, y0..y1 (into tx0..ty1); false when unknown.
  auto under = [&](int x0, int y0, int x1, int y1) {
    const double ulo = x0 + 0.5, uhi = x1 + 0.5, vlo = y0 + 0.5, vhi = y1 + 0.5;
    const double u0 = p.cu + std::min(p.au * ulo, p.au * uhi) + std::min(p.bu * vlo, p.bu * vhi);
    const double u1 = p.cu + std::max(p.au * ulo, p.au * uhi) + std::max(p.bu * vlo, p.bu * vhi);
    const double v0 = p.cv + std::min(p.av * ulo, p.av * uhi) + std::min(p.bv * vlo, p.bv * vhi);
    const double v1 = p.cv + std::max(p.av * ulo, p.av * uhi) + std::max(p.bv * vlo, p.bv * vhi);
    return footprint(u0, u1, v0, v1);
  };
  // Blocks of 4 x 4 cells first: one that is out, hidden, clear, or the same all over is settled at
  // once, and only the others cell by cell.
  const int kBlock = 4;
  for (int bj = cy0; bj <= cy1; bj += kBlock)
    for (int bi = cx0; bi <= cx1; bi += kBlock) {
      const int ei = std::min(cx1, bi + kBlock - 1), ej = std::min(cy1, bj + kBlock - 1);
      for (int j = bj; j <= ej; ++j)
        for (int i = bi; i <= ei; ++i)
          m_HideCells[(size_t)(j - cy0) * boxAcross + (i - cx0)] =
              m_Need[(size_t)(j - cy0) * boxAcross + (i - cx0)] = 0;
      if (AllHidden(bi, bj, ei, ej)) continue;
      const int bx0 = vx0 + bi * C, by0 = vy0 + bj * C;
      const int bx1 = std::min(vx1, vx0 + ei * C + C - 1), by1 = std::min(vy1, vy0 + ej * C + C - 1);
      bool blockFull = false;
      if (!cover(std::max(px0, bx0), std::max(py0, by0), std::min(px1, bx1), std::min(py1, by1), blockFull))
        continue;
      if (couldHide && blockFull)
        cover(bx0, by0, bx1, by1, blockFull);
      else
        blockFull = false;
      int settled = 0; // 1: every cell needed and none hiding; 2: every cell needed and hiding all of it
      if (!texels || !(couldBeClear || couldHide)) {
        settled = couldHide && blockFull ? 2 : couldHide ? 0 : 1;
      } else if (under(bx0, by0, bx1, by1)) {
        if (couldBeClear && tex->AllClear(tx0, ty0, tx1, ty1)) continue;
        const bool noClear = !couldBeClear || !tex->AnyClear(tx0, ty0, tx1, ty1);
        if (noClear && (!couldHide || !tex->AnyOpaque(tx0, ty0, tx1, ty1))) settled = 1;
        if (noClear && couldHide && blockFull && tex->AllOpaque(tx0, ty0, tx1, ty1)) settled = 2;
      }
      if (settled) {
        for (int j = bj; j <= ej; ++j)
          for (int i = bi; i <= ei; ++i) {
            if (m_Hidden[(size_t)j * m_Across + i]) continue;
            ++needed;
            m_Need[(size_t)(j - cy0) * boxAcross + (i - cx0)] = 1;
            if (settled == 2) m_HideCells[(size_t)(j - cy0) * boxAcross + (i - cx0)] = 2;
          }
        hides = hides || settled == 2;
        continue;
      }
      for (int j = bj; j <= ej; ++j) {
        const int cellY0 = vy0 + j * C, cellY1 = std::min(vy1, cellY0 + C - 1);
        for (int i = bi; i <= ei; ++i) {
          if (m_Hidden[(size_t)j * m_Across + i]) continue;
          const int cellX0 = vx0 + i * C, cellX1 = std::min(vx1, cellX0 + C - 1);
          bool full = false;
          if (!cover(std::max(px0, cellX0), std::max(py0, cellY0), std::min(px1, cellX1),
                     std::min(py1, cellY1), full))
            continue;
          if (couldHide && full)
            cover(cellX0, cellY0, cellX1, cellY1, full);
          else
            full = false;
          bool clear = false, opaque = !usesTexels;
          if (texels && (couldBeClear || couldHide)) {
            // The texels under all of the cell's pixel centres: where it hides, it hides the pixels it
            // covers there, whichever they are.
            const bool known =
                axial ? m_ColKnown[i - cx0] && m_RowKnown[j - cy0] : under(cellX0, cellY0, cellX1, cellY1);
            if (axial) {
              tx0 = m_ColT[2 * (i - cx0)];
              tx1 = m_ColT[2 * (i - cx0) + 1];
              ty0 = m_RowT[2 * (j - cy0)];
              ty1 = m_RowT[2 * (j - cy0) + 1];
            }
            clear = known && couldBeClear && tex->AllClear(tx0, ty0, tx1, ty1);
            opaque = known && !clear && couldHide && tex->AllOpaque(tx0, ty0, tx1, ty1);
          }
          if (clear) continue;
          ++needed;
          m_Need[(size_t)(j - cy0) * boxAcross + (i - cx0)] = 1;
          if (couldHide && (overwrites || opaque)) {
            m_HideCells[(size_t)(j - cy0) * boxAcross + (i - cx0)] = full ? 2 : 1;
            hides = true;
          }
        }
      }
    }
  // What it hides hides only what came before it. A cell whose every pixel centre it covers is
  // hidden at once; in a cell it covers in part, the pixel centres it covers are, row by row, and
  // the cell is hidden once all of its pixels are.
  if (hides) {
    for (int j = cy0; j <= cy1; ++j) {
      const int cellY0 = vy0 + j * C, cellY1 = std::min(vy1, cellY0 + C - 1);
      for (int i = cx0; i <= cx1; ++i) {
        const u8 h = m_HideCells[(size_t)(j - cy0) * boxAcross + (i - cx0)];
        if (!h) continue;
        const size_t cell = (size_t)j * m_Across + i;
        if (h == 1) {
          const int cellX0 = vx0 + i * C, cellX1 = std::min(vx1, cellX0 + C - 1);
          const int word = (cellX0 - vx0) >> 6;
          for (int y = std::max(py0, cellY0); y <= std::min(py1, cellY1); ++y) {
            int a, b;
            if (rect) {
              if (y < iy0 || y > iy1) continue;
              a = ix0;
              b = ix1;
            } else {
              const double yc = y + 0.5;
              double lo = -1e300, hi = 1e300;
              for (int k = 0; k < p.n; ++k) {
                const double rhs = L[k] - B[k] * yc - C0[k]; // inside: A x > rhs
                if (A[k] > 0)
                  lo = std::max(lo, rhs / A[k]);
                else if (A[k] < 0)
                  hi = std::min(hi, rhs / A[k]);
                else if (!(0 > rhs))
                  hi = -1e300;
              }
              if (!(lo < hi)) continue;
              a = (int)std::floor(std::max(lo - 0.5, -1e6)) + 1;
              b = (int)std::ceil(std::min(hi - 0.5, 1e6)) - 1;
            }
            a = std::max(a, cellX0);
            b = std::min(b, cellX1);
            if (a > b) continue;
            // A cell lies within one word of its row.
            const int bit = (a - vx0) & 63, n = b - a + 1;
            const u32 at = (u32)((size_t)(y - vy0) * m_Words + word);
            const uint64_t mask = (n == 64 ? ~0ull : ((1ull << n) - 1)) << bit;
            SetBits(at, mask);
            m_BitsSet.push_back({at, mask});
          }
          if (!CellHidden(i, j)) continue;
        }
        HideCell((u32)cell);
        m_HiddenBy[cell] = m_Draw;
        m_Cells.push_back((u32)cell);
      }
    }
  }
  if (!needed) {
    p.what = Polygon::Drop;
    return;
  }
  p.what = Polygon::Whole;
  // Pieces only where they can pay, and only as many as were made room for.
  if (!large || (double)(px1 - px0 + 1) * (py1 - py0 + 1) - (double)needed * C * C < leastSaved ||
      m_Rects.size() + kMostPieces > m_Rects.capacity())
    return;
  const size_t rectsBefore = m_Rects.size();
  u32 first = 0, count = 0;
  CoverCells(cx0, cy0, boxAcross, cy1 - cy0 + 1, kMostPieces, first, count);
  double covered = 0;
  for (u32 r = first; r < first + count; ++r)
    covered += (double)m_Rects[r].w * m_Rects[r].h;
  // Each piece is a draw of its own: it pays only when it leaves out a sixty-fourth of the screen.
  const double box = (double)(px1 - px0 + 1) * (py1 - py0 + 1);
  if (box - covered < count * leastSaved) {
    m_Rects.resize(rectsBefore);
    return;
  }
  p.what = Polygon::Pieces;
  p.firstRect = first;
  p.rects = count;
}

void Occlusion::JudgeDraw(OcclusionDraw& d) {
  // The draw's triangles, joined into convex fans that share one texel mapping.
  const TextureAlpha* tex = d.texture ? TextureAlphaOf(d.texture) : nullptr;
  const double tw = tex ? tex->width : 0, th = tex ? tex->height : 0;
  auto window = [&](GLushort i) {
    Corner c;
    m_Map.Place(&d.coords[i * kVertexCoords], c.x, c.y);
    return c;
  };
  auto inRange = [&](GLushort i) { return m_Map.InDepth(&d.coords[i * kVertexCoords]); };
  auto texel = [&](GLushort i) {
    return Corner{d.texCoords[i * kVertexTexCoords] / 65536.0 * tw,
                  d.texCoords[i * kVertexTexCoords + 1] / 65536.0 * th};
  };
  std::vector<Polygon>& polys = m_Polygons;
  polys.clear();
  const u32 tris = d.count / 3;
  for (u32 t = 0; t < tris; ++t) {
    const GLushort* ix = &d.indexes[t * 3];
    const Corner w[3] = {window(ix[0]), window(ix[1]), window(ix[2])};
    const bool inDepth = inRange(ix[0]) && inRange(ix[1]) && inRange(ix[2]);
    const double area = Cross(w[0], w[1], w[2]);
    const bool front = (area > 0) == m_FrontCCW;
    int a[3];
    for (int k = 0; k < 3; ++k)
      a[k] = d.colours[ix[k] * kVertexColourBytes + 3];
    if (area == 0 || (m_Cull && (m_CullBoth || m_CullFront == front))) {
      Polygon p{};
      p.firstTri = t;
      p.tris = 1;
      p.what = Polygon::Drop; // no fragments
      polys.push_back(p);
      continue;
    }
    const double sign = area > 0 ? 1 : -1;
    // Joined to the fan before when it goes on from that fan's first and last corners.
    if (!polys.empty()) {
      Polygon& q = polys.back();
      if (q.what == Polygon::Undecided && q.firstTri + q.tris == t && q.sign == sign && q.n < kMostCorners &&
          SameVertex(d, ix[0], q.firstIndex) && SameVertex(d, ix[1], q.lastIndex)) {
        const Corner& next = w[2];
        const bool convex = Cross(q.c[q.n - 2], q.c[q.n - 1], next) * sign > 0 &&
                            Cross(q.c[q.n - 1], next, q.c[0]) * sign > 0 &&
                            Cross(next, q.c[0], q.c[1]) * sign > 0;
        double stray = 0;
        if (q.mapped) {
          const Corner uv = texel(ix[2]);
          stray = std::max(std::fabs(q.au * next.x + q.bu * next.y + q.cu - uv.x),
                           std::fabs(q.av * next.x + q.bv * next.y + q.cv - uv.y));
        }
        if (convex && stray <= kTexelSlack) {
          q.c[q.n++] = next;
          q.lastIndex = ix[2];
          ++q.tris;
          q.slack = std::max(q.slack, stray);
          q.inDepth = q.inDepth && inDepth;
          q.minA = std::min(q.minA, std::min(a[0], std::min(a[1], a[2])));
          q.maxA = std::max(q.maxA, std::max(a[0], std::max(a[1], a[2])));
          if (q.mapped) {
            const Corner uv = texel(ix[2]);
            q.uMin = std::min(q.uMin, uv.x);
            q.uMax = std::max(q.uMax, uv.x);
            q.vMin = std::min(q.vMin, uv.y);
            q.vMax = std::max(q.vMax, uv.y);
          }
          continue;
        }
      }
    }
    Polygon p{};
    p.firstTri = t;
    p.tris = 1;
    p.n = 3;
    p.c[0] = w[0];
    p.c[1] = w[1];
    p.c[2] = w[2];
    p.firstIndex = ix[0];
    p.lastIndex = ix[2];
    p.sign = sign;
    p.inDepth = inDepth;
    p.minA = std::min(a[0], std::min(a[1], a[2]));
    p.maxA = std::max(a[0], std::max(a[1], a[2]));
    p.what = Polygon::Undecided;
    if (tex) {
      const Corner t0 = texel(ix[0]), t1 = texel(ix[1]), t2 = texel(ix[2]);
      const double x1 = w[1].x - w[0].x, y1 = w[1].y - w[0].y, x2 = w[2].x - w[0].x, y2 = w[2].y - w[0].y;
      const double u1 = t1.x - t0.x, u2 = t2.x - t0.x, v1 = t1.y - t0.y, v2 = t2.y - t0.y;
      p.au = (u1 * y2 - y1 * u2) / area;
      p.bu = (x1 * u2 - u1 * x2) / area;
      p.cu = t0.x - p.au * w[0].x - p.bu * w[0].y;
      p.av = (v1 * y2 - y1 * v2) / area;
      p.bv = (x1 * v2 - v1 * x2) / area;
      p.cv = t0.y - p.av * w[0].x - p.bv * w[0].y;
      p.mapped = std::isfinite(p.au + p.bu + p.cu + p.av + p.bv + p.cv);
      p.uMin = std::min(t0.x, std::min(t1.x, t2.x));
      p.uMax = std::max(t0.x, std::max(t1.x, t2.x));
      p.vMin = std::min(t0.y, std::min(t1.y, t2.y));
      p.vMax = std::max(t0.y, std::max(t1.y, t2.y));
    }
    polys.push_back(p);
  }
  for (size_t k = polys.size(); k-- > 0;)
    if (polys[k].what == Polygon::Undecided) JudgePolygon(d, polys[k]);
  // The kept triangles moved down in their order, and the runs they are drawn in.
  d.firstRun = (u32)m_Runs.size();
  d.runs = 0;
  u32 at = 0;
  for (const Polygon& p : polys) {
    if (p.what == Polygon::Drop) continue;
    const u32 n = p.tris * 3;
    if (at != p.firstTri * 3) memmove(&d.indexes[at], &d.indexes[p.firstTri * 3], sizeof(GLushort) * n);
    OcclusionRun* last = d.runs ? &m_Runs.back() : nullptr;
    if (p.what == Polygon::Whole && last && !last->rects && last->first + last->count == at) {
      last->count += n;
    } else {
      m_Runs.push_back(
          {at, n, p.what == Polygon::Pieces ? p.firstRect : 0, p.what == Polygon::Pieces ? p.rects : 0});
      ++d.runs;
    }
    at += n;
  }
  d.count = at;
}

void Occlusion::Replay(OcclusionDraw& d, const Record& r) {
  memcpy(d.indexes, &m_LastKept[r.firstKept], sizeof(GLushort) * r.count);
  d.count = r.count;
  d.firstRun = (u32)m_Runs.size();
  d.runs = r.runs;
  for (u32 i = r.firstRun; i < r.firstRun + r.runs; ++i) {
    OcclusionRun run = m_LastRuns[i];
    const u32 first = (u32)m_Rects.size();
    m_Rects.insert(m_Rects.end(), m_LastRects.begin() + run.firstRect,
                   m_LastRects.begin() + run.firstRect + run.rects);
    run.firstRect = first;
    m_Runs.push_back(run);
  }
  for (u32 i = r.firstCell; i < r.firstCell + r.cells; ++i) {
    const u32 cell = m_LastCells[i];
    HideCell(cell);
    m_HiddenBy[cell] = m_Draw;
    m_Cells.push_back(cell);
  }
  for (u32 i = r.firstBit; i < r.firstBit + r.bits; ++i) {
    SetBits(m_LastBitsSet[i].word, m_LastBitsSet[i].mask);
    m_BitsSet.push_back(m_LastBitsSet[i]);
  }
}

void Occlusion::SetBits(u32 word, uint64_t mask) {
  const uint64_t was = m_Bits[word], now = was | mask;
  if (now == was) return;
  m_Bits[word] = now;
  const uint64_t key = MixWord(0x6A09E667F3BCC909ull, word);
  m_Screen ^= MixWord(key, was) ^ MixWord(key, now);
}

void Occlusion::HideCell(u32 cell) {
  if (m_Hidden[cell]) return;
  m_Hidden[cell] = 1;
  m_Screen ^= MixWord(0xBB67AE8584CAA73Bull, cell);
}

const Occlusion::Record* Occlusion::JudgedAlike(const OcclusionDraw& d, uint64_t screen) const {
  auto at = std::lower_bound(m_LastOrdered.begin(), m_LastOrdered.end(), d.hash,
                             [](const Ordered& o, uint64_t hash) { return o.hash < hash; });
  for (; at != m_LastOrdered.end() && at->hash == d.hash; ++at) {
    const Record& r = m_LastRecords[at->draw];
    if (r.steady == d.steady && r.screen == screen) return &r;
  }
  return nullptr;
}

void Occlusion::Remember(const OcclusionDraw& d, Record& r) {
  r.count = d.count;
  r.firstKept = (u32)m_Kept.size();
  m_Kept.insert(m_Kept.end(), d.indexes, d.indexes + d.count);
  r.firstRun = d.firstRun;
  r.runs = d.runs;
  r.cells = (u32)m_Cells.size() - r.firstCell;
  r.bits = (u32)m_BitsSet.size() - r.firstBit;
}

bool Occlusion::Judge(const DrawContext& context, OcclusionDraw* draws, size_t count) {
  // What the last Judge left, kept while this one is made.
  m_LastRuns.swap(m_Runs);
  m_LastRects.swap(m_Rects);
  m_LastRecords.swap(m_Records);
  m_LastOrdered.swap(m_Ordered);
  m_LastKept.swap(m_Kept);
  m_LastCells.swap(m_Cells);
  m_LastBitsSet.swap(m_BitsSet);
  m_Runs.clear();
  m_Rects.clear();
  m_Records.clear();
  m_Ordered.clear();
  m_Kept.clear();
  m_Cells.clear();
  m_BitsSet.clear();
  m_CopyFirst = m_CopyCount = 0;
  m_CopyHidden = false;
  m_Independent = false;
  const WindowMap before = m_Map;
  GLint view[4];
  memcpy(view, m_View, sizeof view);
  const bool cull[4] = {m_Cull, m_CullFront, m_FrontCCW, m_CullBoth};
  const bool lastValid = m_LastValid;
  m_LastValid = false;
  if (!ReadState(context)) return false;
  const bool cullNow[4] = {m_Cull, m_CullFront, m_FrontCCW, m_CullBoth};
  const bool sameContext = lastValid && before == m_Map && !memcmp(view, m_View, sizeof view) &&
                           !memcmp(cull, cullNow, sizeof cull);
  const bool alike = sameContext && m_LastRecords.size() == count;
  if (!sameContext) m_LastOrdered.clear();
  m_Across = (m_View[2] + m_Cell - 1) / m_Cell;
  m_Down = (m_View[3] + m_Cell - 1) / m_Cell;
  if (m_Hidden.capacity() < (size_t)kMostCells) {
    m_Hidden.reserve(kMostCells);
    m_HiddenBy.reserve(kMostCells);
    m_Need.resize(kMostCells);
    m_NeedSum.reserve(kMostCells + 2 * 4096 + 1);
    m_Heights.reserve(4096);
    m_ColKnown.resize(4096);
    m_RowKnown.resize(4096);
    m_ColT.resize(2 * 4096);
    m_RowT.resize(2 * 4096);
    m_Stack.reserve(4096);
    m_CellRects.reserve(64);
    m_Holes.reserve(64);
    m_HideCells.reserve(kMostCells);
    m_HideCells.resize(kMostCells);
    m_Bits.reserve((size_t)64 * 4096);
    m_Polygons.reserve(GLES_MAX_INDEXES / 3);
    for (auto* v : {&m_Runs, &m_LastRuns})
      v->reserve(12288);
    for (auto* v : {&m_Rects, &m_LastRects})
      v->reserve(8192);
    for (auto* v : {&m_Records, &m_LastRecords})
      v->reserve(DrawList::kMostCommands);
    for (auto* v : {&m_Ordered, &m_LastOrdered})
      v->reserve(DrawList::kMostCommands);
    for (auto* v : {&m_Kept, &m_LastKept})
      v->reserve(DrawList::kMostIndices);
    for (auto* v : {&m_Cells, &m_LastCells})
      v->reserve(kMostCells);
    for (auto* v : {&m_BitsSet, &m_LastBitsSet})
      v->reserve(1 << 16);
  }
  m_Hidden.assign((size_t)m_Across * m_Down, 0);
  m_HiddenBy.assign(m_Hidden.size(), 0);
  // Pixels past the viewport's right edge count as hidden, so that the cells there can be.
  m_Words = (m_View[2] + 63) / 64;
  m_Bits.assign((size_t)m_Words * m_View[3], 0);
  if (m_View[2] & 63)
    for (int y = 0; y < m_View[3]; ++y)
      m_Bits[(size_t)y * m_Words + m_Words - 1] = ~0ull << (m_View[2] & 63);
  m_Records.resize(count);
  m_Screen = 0;
  m_DrawsJudged = 0;
  // Whether the screen is hidden as it was at the same point of the last frame judged.
  bool same = alike;
  for (size_t k = count; k-- > 0;) {
    m_Draw = (u32)k;
    OcclusionDraw& d = draws[k];
    Record& r = m_Records[k];
    r.hash = d.hash;
    r.steady = d.steady;
    r.screen = m_Screen;
    r.firstCell = (u32)m_Cells.size();
    r.firstBit = (u32)m_BitsSet.size();
    const Record* last = alike ? &m_LastRecords[k] : nullptr;
    if (same && last->hash == d.hash && last->steady == d.steady) {
      Replay(d, *last);
    } else {
      // Its pieces only while they fit the room made, as judging it would leave them.
      const Record* judged = JudgedAlike(d, m_Screen);
      u32 rects = 0;
      for (u32 i = 0; judged && i < judged->runs; ++i)
        rects += m_LastRuns[judged->firstRun + i].rects;
      if (judged && m_Rects.size() + rects + kMostPieces <= m_Rects.capacity()) {
        Replay(d, *judged);
      } else {
        JudgeDraw(d);
        ++m_DrawsJudged;
      }
      same = same && last->cells + last->bits == 0 && m_Cells.size() == r.firstCell &&
             m_BitsSet.size() == r.firstBit;
    }
    Remember(d, r);
    m_Ordered.push_back({d.hash, (u32)k});
  }
  std::sort(m_Ordered.begin(), m_Ordered.end(),
            [](const Ordered& a, const Ordered& b) { return a.hash < b.hash; });
  m_Independent = !memchr(m_Hidden.data(), 0, m_Hidden.size());
  m_JudgedRects = m_Rects.size();
  m_LastValid = true;
  return true;
}

bool Occlusion::ReuseLast(const DrawContext& context) {
  const WindowMap before = m_Map;
  GLint view[4];
  memcpy(view, m_View, sizeof view);
  const bool cull[4] = {m_Cull, m_CullFront, m_FrontCCW, m_CullBoth};
  if (!ReadState(context)) return false;
  const bool cullNow[4] = {m_Cull, m_CullFront, m_FrontCCW, m_CullBoth};
  if (!(before == m_Map) || memcmp(view, m_View, sizeof view) || memcmp(cull, cullNow, sizeof cull))
    return false;
  m_Rects.resize(m_JudgedRects);
  return true;
}

void Occlusion::HiddenFrom(size_t first, std::vector<u8>& cells) const {
  cells.resize(m_Hidden.size());
  for (size_t cell = 0; cell < m_Hidden.size(); ++cell)
    cells[cell] = m_Hidden[cell] && m_HiddenBy[cell] >= first;
}

bool Occlusion::HidesAll(size_t first, const std::vector<u8>& cells) const {
  if (cells.size() != m_Hidden.size()) return false;
  for (size_t cell = 0; cell < cells.size(); ++cell)
    if (cells[cell] && !(m_Hidden[cell] && m_HiddenBy[cell] >= first)) return false;
  return true;
}

void Occlusion::PlaceCopy(size_t first) {
  // Where nothing from `first` on hides the screen, in as few rectangles as pay.
  u32 unhidden = 0;
  for (size_t cell = 0; cell < m_Hidden.size(); ++cell) {
    m_Need[cell] = !(m_Hidden[cell] && m_HiddenBy[cell] >= first);
    unhidden += m_Need[cell];
  }
  m_CopyFirst = m_CopyCount = 0;
  m_CopyHidden = !unhidden;
  if (!unhidden || unhidden == (u32)(m_Across * m_Down) || m_Rects.size() + kMostPieces > m_Rects.capacity())
    return;
  CoverCells(0, 0, m_Across, m_Down, kMostPieces, m_CopyFirst, m_CopyCount);
  double covered = 0;
  for (u32 r = m_CopyFirst; r < m_CopyFirst + m_CopyCount; ++r)
    covered += (double)m_Rects[r].w * m_Rects[r].h;
  const double screen = (double)m_View[2] * m_View[3];
  if (screen - covered < m_CopyCount * screen / kScreenPerPiece) m_CopyCount = 0;
}
