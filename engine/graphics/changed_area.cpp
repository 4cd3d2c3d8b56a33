// Where a frame's draws differ from the frame before's (changed_area.h says how it stays exact).
#include "changed_area.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Room for a whole screen's commands, made once, as the list makes its own: a frame that needs more
// is compared with nothing.
const size_t kMostDraws = DrawList::kMostCommands, kMostVertices = DrawList::kMostVertices,
             kMostIndexes = DrawList::kMostIndices;
} // namespace

void ChangedArea::Frame::Reserve() {
  for (auto* v : {&hashes, &states})
    v->reserve(kMostDraws);
  for (auto* v : {&firstVertex, &vertices, &firstIndex, &counts})
    v->reserve(kMostDraws);
  coords.reserve(kMostVertices * kVertexCoords);
  texCoords.reserve(kMostVertices * kVertexTexCoords);
  colours.reserve(kMostVertices * kVertexColourBytes);
  indexes.reserve(kMostIndexes);
}

void ChangedArea::Frame::Clear() {
  for (auto* v : {&hashes, &states})
    v->clear();
  for (auto* v : {&firstVertex, &vertices, &firstIndex, &counts})
    v->clear();
  coords.clear();
  texCoords.clear();
  colours.clear();
  indexes.clear();
}

bool ChangedArea::Start(bool on, const DrawContext& context) {
  m_Valid = false;
  if (!on) return false;
  if (m_Now.hashes.capacity() < kMostDraws) {
    m_Now.Reserve();
    m_Last.Reserve();
    m_Held.Reserve();
  }
  m_Now.Clear();
  if (context.scissor) return false;
  memcpy(m_Now.view, context.viewport, sizeof m_Now.view);
  if (!context.Map(m_Now.map)) return false;
  m_Valid = true;
  return true;
}

void ChangedArea::Add(const Draw& d) {
  Frame& f = m_Now;
  if (!m_Valid || f.hashes.size() >= kMostDraws || f.coords.size() / 3 + d.vertices > kMostVertices ||
      f.indexes.size() + d.count > kMostIndexes) {
    m_Valid = false;
    return;
  }
  f.hashes.push_back(d.hash);
  f.states.push_back(d.state);
  f.firstVertex.push_back((u32)(f.coords.size() / 3));
  f.vertices.push_back(d.vertices);
  f.firstIndex.push_back((u32)f.indexes.size());
  f.counts.push_back(d.count);
  f.coords.insert(f.coords.end(), d.coords, d.coords + (size_t)d.vertices * kVertexCoords);
  f.texCoords.insert(f.texCoords.end(), d.texCoords, d.texCoords + (size_t)d.vertices * kVertexTexCoords);
  f.colours.insert(f.colours.end(), d.colours, d.colours + (size_t)d.vertices * kVertexColourBytes);
  f.indexes.insert(f.indexes.end(), d.indexes, d.indexes + d.count);
}

void ChangedArea::Reach(const Frame& f, size_t draw, const GLushort* named, u32 n, Box& u, bool& any) const {
  const GLfixed* c = &f.coords[(size_t)f.firstVertex[draw] * kVertexCoords];
  const u32 count = named ? n : f.vertices[draw];
  if (!count) return;
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (u32 i = 0; i < count; ++i) {
    const size_t v = named ? named[i] : i;
    if (v >= f.vertices[draw]) continue; // a triangle past the vertices draws nothing GL could know
    double wx, wy;
    f.map.Place(&c[v * kVertexCoords], wx, wy);
    x0 = std::min(x0, wx);
    x1 = std::max(x1, wx);
    y0 = std::min(y0, wy);
    y1 = std::max(y1, wy);
  }
  if (x1 < x0) return;
  // A pixel is drawn when its centre lies in a triangle; a pixel more on each side for snapping.
  const GLint* view = f.view;
  const Box whole{view[0], view[1], view[0] + view[2], view[1] + view[3]};
  Box b = whole;
  if (x0 > -1e6 && x1 < 1e6 && y0 > -1e6 && y1 < 1e6) {
    b = {(int)std::floor(x0) - 1, (int)std::floor(y0) - 1, (int)std::ceil(x1) + 1, (int)std::ceil(y1) + 1};
    b = {std::max(b.x0, whole.x0), std::max(b.y0, whole.y0), std::min(b.x1, whole.x1),
         std::min(b.y1, whole.y1)};
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
  }
  u = any ? Box{std::min(u.x0, b.x0), std::min(u.y0, b.y0), std::max(u.x1, b.x1), std::max(u.y1, b.y1)} : b;
  any = true;
}

bool ChangedArea::CompareWithLast(ScissorRect& box, bool& laterSame) const {
  box = {0, 0, 0, 0};
  laterSame = false;
  return m_LastValid && Compare(m_Last, box, laterSame);
}

bool ChangedArea::CompareWithHeld(ScissorRect& box) const {
  box = {0, 0, 0, 0};
  bool laterSame = false;
  return m_HeldValid && Compare(m_Held, box, laterSame);
}

void ChangedArea::Hold() {
  m_HeldValid = m_Valid;
  if (!m_Valid) return;
  m_Held = m_Now; // into the room made for it: nothing is allocated
}

bool ChangedArea::Compare(const Frame& last, ScissorRect& box, bool& laterSame) const {
  const Frame& now = m_Now;
  // Boxes from frames drawn into other viewports are not of one window.
  if (!m_Valid || now.hashes.size() != last.hashes.size() ||
      memcmp(now.view, last.view, sizeof now.view) != 0)
    return false;
  Box u{0, 0, 0, 0};
  bool any = false, changed = false;
  const long most = (long)now.view[2] * now.view[3] / 2;
  for (size_t k = 0; k < now.hashes.size(); ++k) {
    if (now.hashes[k] == last.hashes[k]) {
      laterSame = laterSame || changed;
      continue;
    }
    changed = true;
    const u32 nv = now.vertices[k], count = now.counts[k];
    const GLushort* ix = &now.indexes[now.firstIndex[k]];
    if (now.states[k] != last.states[k] || nv != last.vertices[k] || count != last.counts[k] ||
        memcmp(ix, &last.indexes[last.firstIndex[k]], sizeof(GLushort) * count) != 0) {
      // Drawn another way: all it reached then and all it reaches now.
      Reach(now, k, nullptr, 0, u, any);
      Reach(last, k, nullptr, 0, u, any);
    } else {
      // The same triangles of the same vertices, some of which moved or changed: those triangles.
      const size_t a = now.firstVertex[k], b = last.firstVertex[k];
      auto differs = [&](GLushort v) {
        return v < nv &&
               (memcmp(&now.coords[(a + v) * kVertexCoords], &last.coords[(b + v) * kVertexCoords],
                       sizeof(GLfixed) * kVertexCoords) ||
                memcmp(&now.texCoords[(a + v) * kVertexTexCoords],
                       &last.texCoords[(b + v) * kVertexTexCoords], sizeof(GLfixed) * kVertexTexCoords) ||
                memcmp(&now.colours[(a + v) * kVertexColourBytes],
                       &last.colours[(b + v) * kVertexColourBytes], kVertexColourBytes));
      };
      for (u32 t = 0; t + 3 <= count; t += 3)
        if (differs(ix[t]) || differs(ix[t + 1]) || differs(ix[t + 2])) {
          Reach(now, k, ix + t, 3, u, any);
          Reach(last, k, ix + t, 3, u, any);
        }
    }
    if (any && (long)(u.x1 - u.x0) * (u.y1 - u.y0) > most) return false;
  }
  if (any) box = {u.x0, u.y0, u.x1 - u.x0, u.y1 - u.y0};
  return true;
}

void ChangedArea::Keep() {
  m_LastValid = m_Valid;
  if (m_Valid) std::swap(m_Now, m_Last);
}
