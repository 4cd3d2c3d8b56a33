// The merge pass: draws of the same state put together across draws they share no pixel with.
#include "draw_merge.h"

#include <algorithm>
#include <cmath>

DrawMergeCounts g_DrawMergeCounts;

namespace {

const u32 kNone = ~0u;
// How many earlier draws and groups one is checked against before it is left where it is: a frame
// of thousands of small draws costs a bounded time a draw.
const u32 kMostLooks = 256;
// Pixels: more than snapping a corner to 1/256 of a pixel moves an edge (as the occlusion pass
// takes it).
const double kMargin = 1.0 / 64;

} // namespace

DrawMerge::DrawMerge() {
  const size_t most = DrawPlan().steps.capacity();
  m_Steps.reserve(most);
  m_Items.reserve(most);
  m_Next.reserve(most);
  m_Groups.reserve(most);
}

// Where a draw can touch pixels: those whose centres lie in the window box of the vertices its
// indices read, widened by more than snapping a corner to the rasteriser's grid moves an edge, and
// within the viewport and its scissor rectangle.
void DrawMerge::Measure(const WindowMap& map, const DrawList& list, const PlanStep& s, Item& item) const {
  const DrawCommand& c = list[s.command];
  const GLfixed* coords = list.Coords(c);
  const GLushort* ix = list.IndexArray() + s.firstIndex;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  u32 high = 0;
  for (u32 i = 0; i < s.count; ++i) {
    double wx, wy;
    map.Place(coords + (size_t)ix[i] * kVertexCoords, wx, wy);
    minX = std::min(minX, wx);
    minY = std::min(minY, wy);
    maxX = std::max(maxX, wx);
    maxY = std::max(maxY, wy);
    high = std::max(high, (u32)ix[i]);
  }
  item.lowVertex = c.firstVertex;
  item.highVertex = c.firstVertex + high + 1;
  item.x0 = m_View[0];
  item.y0 = m_View[1];
  item.x1 = m_View[2];
  item.y1 = m_View[3];
  if (s.cut) {
    item.x0 = std::max(item.x0, s.rect.x);
    item.y0 = std::max(item.y0, s.rect.y);
    item.x1 = std::min(item.x1, s.rect.x + s.rect.w - 1);
    item.y1 = std::min(item.y1, s.rect.y + s.rect.h - 1);
  }
  if (!s.count) {
    item.x0 = 1, item.x1 = 0;
    return;
  }
  item.x0 = std::max(item.x0, (int)std::ceil(std::max(minX - 0.5 - kMargin, -1e6)));
  item.y0 = std::max(item.y0, (int)std::ceil(std::max(minY - 0.5 - kMargin, -1e6)));
  item.x1 = std::min(item.x1, (int)std::floor(std::min(maxX - 0.5 + kMargin, 1e6)));
  item.y1 = std::min(item.y1, (int)std::floor(std::min(maxY - 0.5 + kMargin, 1e6)));
  if (item.x0 > item.x1 || item.y0 > item.y1) item.x0 = 1, item.x1 = 0; // touches nothing
}

bool DrawMerge::Joins(const PlanStep& a, const PlanStep& b, const DrawList& list) const {
  return SameCut(a, b) && list[a.command].state == list[b.command].state;
}

void DrawMerge::Run(const DrawContext& context, const DrawList& list, DrawPlan& plan) {
  WindowMap map;
  if (!context.Map(map)) return;
  const GLint* v = context.viewport;
  m_View[0] = v[0];
  m_View[1] = v[1];
  m_View[2] = v[0] + v[2] - 1;
  m_View[3] = v[1] + v[3] - 1;
  m_Steps.assign(plan.steps.begin(), plan.steps.end());
  m_Items.resize(m_Steps.size());
  m_Next.assign(m_Steps.size(), kNone);
  plan.steps.clear();
  // Draws are put together between the copy's steps, never across them.
  size_t from = 0;
  while (from < m_Steps.size()) {
    if (m_Steps[from].kind != PlanStep::Draw) {
      plan.steps.push_back(m_Steps[from++]);
      continue;
    }
    size_t to = from;
    while (to < m_Steps.size() && m_Steps[to].kind == PlanStep::Draw)
      ++to;
    for (size_t k = from; k < to; ++k)
      Measure(map, list, m_Steps[k], m_Items[k]);
    Segment(list, plan, from, to);
    from = to;
  }
}

// The draws [from, to) of the plan as it came, each joined to the latest group before it that has
// its state and that it can be moved back to, past the groups after that one; the groups then
// written to the plan in their order.
void DrawMerge::Segment(const DrawList& list, DrawPlan& plan, size_t from, size_t to) {
  m_Groups.clear();
  size_t joinedIndices = plan.indices.size();
  for (size_t k = from; k < to; ++k) {
    const PlanStep& s = m_Steps[k];
    const Item& item = m_Items[k];
    const bool touches = item.x0 <= item.x1;
    u32 into = kNone, looks = 0;
    for (size_t g = m_Groups.size(); g-- > 0 && looks < kMostLooks;) {
      Group& group = m_Groups[g];
      if (Joins(m_Steps[group.step], s, list)) {
        const u32 low = std::min(group.lowVertex, item.lowVertex);
        const u32 high = std::max(group.highVertex, item.highVertex);
        const size_t more = s.count + (group.first == group.last ? group.indices : 0);
        if (high - low <= 65536 && joinedIndices + more <= DrawPlan::kMostJoinedIndices) {
          into = (u32)g;
          break;
        }
      }
      ++looks;
      if (!touches) continue;
      bool meets = false;
      for (u32 m = group.first; m != kNone && !meets; m = m_Next[m]) {
        const Item& o = m_Items[m];
        ++looks;
        meets = o.x0 <= o.x1 && o.x0 <= item.x1 && item.x0 <= o.x1 && o.y0 <= item.y1 && item.y0 <= o.y1;
      }
      // Met, or not looked at whole: nothing before it is reached.
      if (meets || looks >= kMostLooks) break;
    }
    if (into == kNone) {
      m_Groups.push_back(Group{(u32)k, (u32)k, (u32)k, item.lowVertex, item.highVertex, s.count});
      continue;
    }
    Group& group = m_Groups[into];
    if (group.first == group.last) joinedIndices += group.indices; // its first member's are copied too
    joinedIndices += s.count;
    m_Next[group.last] = (u32)k;
    group.last = (u32)k;
    group.lowVertex = std::min(group.lowVertex, item.lowVertex);
    group.highVertex = std::max(group.highVertex, item.highVertex);
    group.indices += s.count;
  }

  for (const Group& group : m_Groups) {
    if (group.first == group.last) {
      plan.steps.push_back(m_Steps[group.first]);
      continue;
    }
    // The member whose vertices come first gives the arrays' start.
    u32 base = group.first;
    bool pieces = true;
    for (u32 m = group.first; m != kNone; m = m_Next[m]) {
      if (m_Items[m].lowVertex < m_Items[base].lowVertex) base = m;
      pieces = pieces && m_Steps[m].piece;
    }
    PlanStep joined = m_Steps[group.first];
    joined.command = m_Steps[base].command;
    joined.firstIndex = (u32)plan.indices.size();
    joined.count = group.indices;
    joined.piece = pieces;
    joined.joined = true;
    const u32 start = m_Items[base].lowVertex;
    for (u32 m = group.first; m != kNone; m = m_Next[m]) {
      const PlanStep& s = m_Steps[m];
      const GLushort* ix = list.IndexArray() + s.firstIndex;
      const u32 shift = m_Items[m].lowVertex - start;
      for (u32 i = 0; i < s.count; ++i)
        plan.indices.push_back((GLushort)(ix[i] + shift));
      if (m != group.first) ++g_DrawMergeCounts.drawsJoined;
    }
    plan.steps.push_back(joined);
  }
}
