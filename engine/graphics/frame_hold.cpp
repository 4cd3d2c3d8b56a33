// The frame hold's pass over a frame's commands (frame_hold.h says how the copy stays exact).
#include "frame_hold.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plain_draw.h"

FrameHoldCounts g_FrameHoldCounts = {};

namespace {

// Cuts a rectangle down to its part within another; false when nothing is left.
bool Intersect(ScissorRect& a, const ScissorRect& b) {
  const GLint x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const GLint x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return false;
  a = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

const ScissorRect kNoRect = {0, 0, 0, 0};

} // namespace

void FrameHold::MakeRoom() {
  if (m_Last.capacity() >= DrawList::kMostCommands) return;
  const size_t most = DrawList::kMostCommands;
  for (auto* v : {&m_Sig, &m_Last, &m_Recorded, &m_RecordedLast, &m_RecordedUpTo})
    v->reserve(most);
  m_SigAt.reserve(most);
  m_Judge.reserve(most);
  m_Kept.indices.reserve(DrawList::kMostIndices);
  m_Kept.draws.reserve(most);
  m_CopyHidden.reserve(Occlusion::kMostCells);
  m_Pieces.reserve(GLES_MAX_INDEXES / 3);
  m_Spans.reserve(GLES_MAX_INDEXES / 3);
}

u32 FrameHold::Count(size_t command) const {
  return m_Judged ? m_Judge[command].count : (*m_List)[command].indices;
}

// The frame's commands as recorded, each hashed with all it sends: a frame that came the same way as
// the last one judged is judged the same; one that came as a command of the frame before did stands
// still. Each command's m_RecordedUpTo is the hash of the commands up to it.
uint64_t FrameHold::HashAsRecorded() {
  m_Recorded.clear();
  m_RecordedUpTo.clear();
  m_Judge.clear();
  const DrawList& list = *m_List;
  uint64_t h = m_Start;
  for (size_t k = 0; k < list.Size(); ++k) {
    const DrawCommand& c = list[k];
    const uint64_t d = list.HashCommand(m_Start, k);
    m_Recorded.push_back(d);
    h = MixWord(h, d);
    m_RecordedUpTo.push_back(h);
    m_Judge.push_back(OcclusionDraw{
        list.Coords(c), list.TexCoords(c), list.Colours(c), m_List->IndexArray() + c.firstIndex, c.indices,
        c.state.blend != 0, c.state.src, c.state.dst, c.state.envMode, c.state.texture, false, d, 0, 0});
  }
  return h;
}

// The frame's commands told to the comparison with the frame before, each by its hash as recorded.
void FrameHold::TellChangedArea() {
  if (!m_Area.Start(SpeedUpOn(SpeedUp::ChangedArea), *m_Context)) return;
  const DrawList& list = *m_List;
  for (size_t k = 0; k < list.Size(); ++k) {
    const DrawCommand& c = list[k];
    m_Area.Add({m_Recorded[k], MixBytes(m_Start, &c.state, sizeof c.state), list.Coords(c), list.TexCoords(c),
                list.Colours(c), c.vertices, list.Indices(c), c.indices});
  }
}

// The occlusion pass over the frame's commands; it rewrites their kept indices in place. A frame that
// came as the last judged one takes that one's judgement.
bool FrameHold::JudgeFrame(uint64_t recorded) {
  // Only a command that stands still hides what lies under it: what depends on a moving one would
  // differ from frame to frame, and keep the frames from being copied.
  for (size_t k = 0; k < m_Judge.size(); ++k) {
    m_Judge[k].steady = std::binary_search(m_RecordedLast.begin(), m_RecordedLast.end(), m_Recorded[k]);
    recorded = MixWord(recorded, m_Judge[k].steady);
  }
  m_RecordedLast.swap(m_Recorded);
  std::sort(m_RecordedLast.begin(), m_RecordedLast.end());
  GLushort* indices = m_List->IndexArray();
  if (m_Kept.valid && m_Kept.hash == recorded && m_Kept.draws.size() == m_Judge.size() &&
      m_Occlusion.ReuseLast(*m_Context)) {
    memcpy(indices, m_Kept.indices.data(), sizeof(GLushort) * m_Kept.indices.size());
    for (size_t k = 0; k < m_Judge.size(); ++k) {
      m_Judge[k].count = m_Kept.draws[k].count;
      m_Judge[k].firstRun = m_Kept.draws[k].firstRun;
      m_Judge[k].runs = m_Kept.draws[k].runs;
    }
  } else {
    m_Kept.valid = m_Occlusion.Judge(*m_Context, m_Judge.data(), m_Judge.size());
    if (!m_Kept.valid) return false;
    g_FrameHoldCounts.drawsJudged += m_Occlusion.DrawsJudged();
    m_Kept.hash = recorded;
    m_Kept.indices.assign(indices, indices + m_List->IndexCount());
    m_Kept.draws.assign(m_Judge.begin(), m_Judge.end());
  }
  for (size_t k = 0; k < m_Judge.size(); ++k)
    g_FrameHoldCounts.trianglesLeftOut += ((*m_List)[k].indices - m_Judge[k].count) / 3;
  return true;
}

// The frame's drawn commands hashed in order, each with everything that decides its pixels: the
// state it is drawn with, its vertices in the order its kept triangles use them, and the pieces it
// is drawn in.
void FrameHold::HashFrame() {
  m_Sig.clear();
  m_SigAt.clear();
  const DrawList& list = *m_List;
  uint64_t h = MixWord(m_Start, m_Judged);
  for (size_t k = 0; k < list.Size(); ++k) {
    const DrawCommand& c = list[k];
    const u32 count = Count(k);
    if (!count) continue;
    h = MixBytes(h, &c.state, sizeof c.state);
    h = MixWord(h, count);
    const GLfixed *coords = list.Coords(c), *texCoords = list.TexCoords(c);
    const GLubyte* colours = list.Colours(c);
    if (count == c.indices) {
      // As recorded: every vertex in its place.
      h = MixBytes(h, coords, sizeof(GLfixed) * c.vertices * kVertexCoords);
      h = MixBytes(h, texCoords, sizeof(GLfixed) * c.vertices * kVertexTexCoords);
      h = MixBytes(h, colours, (size_t)c.vertices * kVertexColourBytes);
      h = MixBytes(h, list.Indices(c), sizeof(GLushort) * count);
    } else {
      const GLushort* ix = list.Indices(c);
      for (u32 i = 0; i < count; ++i) {
        const size_t v = ix[i];
        const GLfixed* p = &coords[v * kVertexCoords];
        const GLfixed* t = &texCoords[v * kVertexTexCoords];
        uint32_t rgba;
        memcpy(&rgba, &colours[v * kVertexColourBytes], 4);
        h = MixWord(h, (uint64_t)(uint32_t)p[0] << 32 | (uint32_t)p[1]);
        h = MixWord(h, (uint64_t)(uint32_t)p[2] << 32 | rgba);
        h = MixWord(h, (uint64_t)(uint32_t)t[0] << 32 | (uint32_t)t[1]);
      }
    }
    if (m_Judged) {
      const OcclusionDraw& d = m_Judge[k];
      for (u32 r = d.firstRun; r < d.firstRun + d.runs; ++r) {
        const OcclusionRun& run = m_Occlusion.Runs()[r];
        h = MixWord(h, (uint64_t)run.first << 32 | run.count);
        h = MixBytes(h, &m_Occlusion.Rects()[run.firstRect], sizeof(ScissorRect) * run.rects);
      }
    }
    m_Sig.push_back(h);
    m_SigAt.push_back((u32)k);
  }
}

// Whether every pixel centre of the viewport lies inside one of the command's triangles as GL keeps
// them (culled ones left out), by more than the rasteriser's snapping could move an edge. The two
// triangles of a quad, which share a side, are taken as the quad: a centre on that side is drawn by
// one of them.
bool FrameHold::CoversViewport(size_t command) {
  const DrawCommand& c = (*m_List)[command];
  if (c.state.blend) return false;
  WindowMap map;
  if (!m_Context->Map(map)) return false;
  const GLint* v = m_Context->viewport;
  const bool cull = m_Context->cull != 0;
  const GLenum cullMode = m_Context->cullMode, frontFace = m_Context->frontFace;
  std::vector<Piece>& pieces = m_Pieces;
  pieces.clear();
  struct Corner {
    double x, y;
    bool operator==(const Corner& o) const { return x == o.x && y == o.y; }
  };
  const GLfixed* coords = m_List->Coords(c);
  const GLushort* ix = m_List->Indices(c);
  auto corner = [&](u32 index) {
    Corner w;
    map.Place(&coords[(size_t)index * kVertexCoords], w.x, w.y);
    return w;
  };
  auto area = [](const Corner* t) {
    return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
  };
  Corner pending[3] = {};
  bool hasPending = false;
  for (u32 i = 0; i + 2 < c.indices; i += 3) {
    // A triangle GL may clip in depth covers only what it draws, which its corners do not say.
    for (int k = 0; k < 3; ++k)
      if (!map.InDepth(&coords[(size_t)ix[i + k] * kVertexCoords])) return false;
    Corner t[3] = {corner(ix[i]), corner(ix[i + 1]), corner(ix[i + 2])};
    const double a = area(t);
    if (a == 0) continue;
    const bool front = (a > 0) == (frontFace == GL_CCW);
    if (cull && (cullMode == GL_FRONT_AND_BACK || (cullMode == GL_FRONT) == front)) continue;
    if (a < 0) std::swap(t[1], t[2]);
    // The batcher's quads come as two triangles in a row that share a side: taken as one piece.
    if (hasPending) {
      bool joined = false;
      for (int k = 0; k < 3 && !joined; ++k)
        for (int j = 0; j < 3 && !joined; ++j)
          if (t[j] == pending[(k + 1) % 3] && t[(j + 1) % 3] == pending[k]) {
            const Corner& far = t[(j + 2) % 3];
            const Corner& p0 = pending[k];
            const Corner& p1 = pending[(k + 1) % 3];
            const Corner& p2 = pending[(k + 2) % 3];
            pieces.push_back({{p0.x, far.x, p1.x, p2.x}, {p0.y, far.y, p1.y, p2.y}, 4});
            joined = true;
          }
      if (joined) {
        hasPending = false;
        continue;
      }
      pieces.push_back(
          {{pending[0].x, pending[1].x, pending[2].x, 0}, {pending[0].y, pending[1].y, pending[2].y, 0}, 3});
    }
    memcpy(pending, t, sizeof t);
    hasPending = true;
  }
  if (hasPending)
    pieces.push_back(
        {{pending[0].x, pending[1].x, pending[2].x, 0}, {pending[0].y, pending[1].y, pending[2].y, 0}, 3});
  // A quad drawn as two triangles is convex only when its fourth corner keeps every turn one way.
  for (Piece& p : pieces) {
    if (p.n != 4) continue;
    for (int k = 0; k < 4; ++k) {
      const int j = (k + 1) % 4, l = (k + 2) % 4;
      const double turn = (p.x[j] - p.x[k]) * (p.y[l] - p.y[k]) - (p.y[j] - p.y[k]) * (p.x[l] - p.x[k]);
      if (!(turn > 0)) return false;
    }
  }
  // Along each row of centres, the open spans inside each piece by the margin, then whether they
  // leave no centre out.
  const double kMargin = 1.0 / 64;
  std::vector<std::pair<double, double>>& spans = m_Spans;
  for (int row = 0; row < v[3]; ++row) {
    const double cy = v[1] + row + 0.5;
    spans.clear();
    for (const Piece& p : pieces) {
      double lo = -1e300, hi = 1e300;
      for (int k = 0; k < p.n; ++k) {
        const int j = (k + 1) % p.n;
        // Inside: the centre lies left of the side k -> j by more than the margin.
        const double dx = p.x[j] - p.x[k], dy = p.y[j] - p.y[k], len = std::sqrt(dx * dx + dy * dy);
        // dx * (cy - yk) - dy * (cx - xk) > margin * len, linear in cx.
        const double A = -dy, B = dx * (cy - p.y[k]) + dy * p.x[k] - kMargin * len;
        if (A == 0) {
          if (!(B > 0)) lo = 1e300;
        } else if (A > 0) {
          lo = std::max(lo, -B / A);
        } else {
          hi = std::min(hi, -B / A);
        }
      }
      if (lo < hi) spans.push_back({lo, hi});
    }
    std::sort(spans.begin(), spans.end());
    double centre = v[0] + 0.5;
    const double last = v[0] + v[2] - 0.5;
    for (const auto& s : spans) {
      if (centre > last) break;
      if (!(s.first < centre)) return false;
      if (s.second > centre) centre = std::max(centre, std::ceil(s.second - 0.5) + 0.5);
    }
    if (centre <= last) return false;
  }
  return true;
}

// Whether a copy taken after the frame's first commands holds pixels that owe nothing to the screen
// before them: the first drawn command covers the viewport unblended.
bool FrameHold::Independent() {
  if (m_Sig.empty()) return false;
  if (!m_CoverKnown || m_CoverHash != m_Sig[0]) {
    m_CoverHash = m_Sig[0];
    m_CoverKnown = true;
    m_Covers = CoversViewport(m_SigAt[0]);
  }
  return m_Covers;
}

bool FrameHold::CopyFits() const {
  return m_Copy.made && m_Copy.rgb565 == m_Context->Rgb565() &&
         memcmp(m_Copy.view, m_Context->viewport, sizeof m_Copy.view) == 0;
}

void FrameHold::Step(PlanStep::Kind kind, bool cut, bool piece, u32 command, u32 first, u32 count,
                     const ScissorRect& rect) {
  m_Plan->steps.push_back(PlanStep{kind, cut, piece, false, command, first, count, rect});
}

// The commands [from, to) drawn as judged; within the changed box alone while one is being drawn.
void FrameHold::DrawCommands(size_t from, size_t to) {
  for (size_t k = from; k < to; ++k) {
    const u32 count = Count(k);
    if (!count) continue;
    if (m_Judged) {
      DrawRuns(k);
      continue;
    }
    Step(PlanStep::Draw, m_Cut, false, (u32)k, (*m_List)[k].firstIndex, count, m_Cut ? *m_Cut : kNoRect);
  }
}

// A judged command's runs: each whole, or once in each of its scissor rectangles.
void FrameHold::DrawRuns(size_t k) {
  const OcclusionDraw& d = m_Judge[k];
  const u32 first = (*m_List)[k].firstIndex;
  bool drawn = false;
  for (u32 r = d.firstRun; r < d.firstRun + d.runs; ++r) {
    const OcclusionRun& run = m_Occlusion.Runs()[r];
    if (!run.rects) {
      Step(PlanStep::Draw, m_Cut, drawn, (u32)k, first + run.first, run.count, m_Cut ? *m_Cut : kNoRect);
      drawn = true;
      continue;
    }
    for (u32 i = run.firstRect; i < run.firstRect + run.rects; ++i) {
      ScissorRect c = m_Occlusion.Rects()[i];
      if (m_Cut && !Intersect(c, *m_Cut)) continue;
      Step(PlanStep::Draw, true, drawn, (u32)k, first + run.first, run.count, c);
      drawn = true;
    }
  }
}

// Draws the copy over the viewport, pixel for pixel (in `rects` alone when there are any).
void FrameHold::DrawCopy(const ScissorRect* rects, u32 count) {
  if (!count) Step(PlanStep::DrawCopy, false, false, 0, 0, 0, kNoRect);
  for (u32 k = 0; k < count; ++k)
    Step(PlanStep::DrawCopy, true, k > 0, 0, 0, 0, rects[k]);
  ++g_FrameHoldCounts.copiesDrawn;
}

// The copy of the whole frame it holds, drawn outside the box where this frame's commands differ
// from that one's; then the whole frame inside the box alone.
void FrameHold::DrawChangedArea(const ScissorRect& box) {
  if (!box.w) {
    DrawCopy(nullptr, 0);
    return;
  }
  const GLint* v = m_Copy.view;
  const ScissorRect around[4] = {{v[0], v[1], v[2], box.y - v[1]},
                                 {v[0], box.y + box.h, v[2], v[1] + v[3] - box.y - box.h},
                                 {v[0], box.y, box.x - v[0], box.h},
                                 {box.x + box.w, box.y, v[0] + v[2] - box.x - box.w, box.h}};
  ScissorRect rects[4];
  u32 count = 0;
  for (const ScissorRect& r : around)
    if (r.w > 0 && r.h > 0) rects[count++] = r;
  if (count) DrawCopy(rects, count);
  m_Cut = &box;
  DrawCommands(0, m_List->Size());
  m_Cut = nullptr;
  ++g_FrameHoldCounts.changedAreas;
}

// Copies the viewport as the frame's first `batches` drawn commands left it.
void FrameHold::MakeCopy(size_t batches) {
  Step(PlanStep::TakeCopy, false, false, 0, 0, 0, kNoRect);
  m_Copy.made = true; // unless the back end finds otherwise (CopyMade)
  memcpy(m_Copy.view, m_Context->viewport, sizeof m_Copy.view);
  m_Copy.rgb565 = m_Context->Rgb565();
  NoteCopy(batches);
  ++g_FrameHoldCounts.copiesMade;
}

// Brings the copy of a whole frame up to date in a box of the window, as this whole frame leaves it.
void FrameHold::UpdateCopy(const ScissorRect& box) {
  Step(PlanStep::UpdateCopy, false, false, 0, 0, 0, box);
  NoteCopy(m_Sig.size());
}

// What the copy holds: the frame's first `batches` drawn commands.
void FrameHold::NoteCopy(size_t batches) {
  m_Copy.batches = batches;
  m_Copy.hash = m_Sig[batches - 1];
  m_Copy.draws = m_SigAt[batches - 1] + 1;
  m_Copy.heldKnown = m_Judged && m_Copy.draws <= m_RecordedUpTo.size();
  if (m_Copy.heldKnown) {
    m_Copy.heldHash = m_RecordedUpTo[m_Copy.draws - 1];
    m_Occlusion.HiddenFrom(m_Copy.draws, m_CopyHidden);
  }
}

void FrameHold::Plan(const DrawContext& context, DrawList& list, DrawPlan& plan) {
  MakeRoom();
  m_Context = &context;
  m_List = &list;
  m_Plan = &plan;
  plan.Clear();
  m_Start = MixWord(context.Hash(), m_Epoch);
  const size_t n = list.Size();
  m_Judged = false;
  const uint64_t recorded = HashAsRecorded();
  TellChangedArea();
  m_Judged = SpeedUpOn(SpeedUp::Occlusion) && JudgeFrame(recorded);
  HashFrame();
  const size_t batches = m_Sig.size();
  size_t from = 0, usedBatches = 0;
  // A judged frame stands on a copy only when it owes nothing to the screen before it.
  const bool owesNothing = m_Judged ? m_Occlusion.Independent() : Independent();
  // A copy of a whole frame serves a frame that differs from that one only in a small part of the
  // screen, a sixteenth at most: it is shown around that part. Where the part has grown past that
  // while the frame differs from the one before in no more, the copy is brought up to date there,
  // so that it holds this frame; where the frame changes more than that, it is drawn as it comes.
  const GLint* view = context.viewport;
  const double smallArea = (double)view[2] * view[3] / 16;
  auto area = [](const ScissorRect& r) { return (double)r.w * r.h; };
  ScissorRect sinceCopy{0, 0, 0, 0}, changed{0, 0, 0, 0};
  bool laterSame = false;
  const bool small =
      batches && owesNothing && m_Area.CompareWithLast(changed, laterSame) && area(changed) <= smallArea;
  if (batches && owesNothing && m_Copy.whole && CopyFits() && m_Area.CompareWithHeld(sinceCopy) &&
      (area(sinceCopy) <= smallArea || small)) {
    DrawChangedArea(sinceCopy);
    if (area(sinceCopy) > smallArea) {
      UpdateCopy(sinceCopy);
      m_Area.Hold();
    }
    m_Area.Keep();
    m_Last.swap(m_Sig);
    m_LastValid = true;
    return;
  }
  // The copy stands in for the frame's first commands when they come as they were copied: judged
  // the same, or as recorded, with every cell where the copy's frame left part of them out hidden
  // in this frame too (whatever the copy holds there is drawn over).
  size_t at = n;
  if (CopyFits() && (!m_Judged || owesNothing)) {
    if (m_Copy.batches <= batches && m_Sig[m_Copy.batches - 1] == m_Copy.hash) {
      at = m_SigAt[m_Copy.batches - 1];
      usedBatches = m_Copy.batches;
    } else if (m_Judged && m_Copy.heldKnown && m_Copy.draws <= m_RecordedUpTo.size() &&
               m_RecordedUpTo[m_Copy.draws - 1] == m_Copy.heldHash &&
               m_Occlusion.HidesAll(m_Copy.draws, m_CopyHidden)) {
      at = m_Copy.draws - 1;
      while (usedBatches < batches && m_SigAt[usedBatches] <= at)
        ++usedBatches;
    }
  }
  if (at < n) {
    if (m_Judged) m_Occlusion.PlaceCopy(at + 1);
    if (!m_Judged || !m_Occlusion.CopyHidden())
      DrawCopy(m_Judged ? &m_Occlusion.Rects()[m_Occlusion.CopyFirstRect()] : nullptr,
               m_Judged ? m_Occlusion.CopyRects() : 0);
    else
      ++g_FrameHoldCounts.copiesDrawn; // nothing of it is seen
    from = at + 1;
  }
  // The commands this frame starts with as the one before did: copied once there are two or more.
  // When the frame changed from the one before only in a small part, and something that came as
  // before follows what changed, the whole frame is copied instead, to serve the next frames.
  size_t common = 0;
  if (m_LastValid)
    while (common < batches && common < m_Last.size() && m_Sig[common] == m_Last[common])
      ++common;
  size_t copyOf = 0;
  if (common >= 2 && common > usedBatches && owesNothing) copyOf = common;
  if (small && laterSame && usedBatches < batches) copyOf = batches;
  if (copyOf) {
    const size_t last = m_SigAt[copyOf - 1];
    DrawCommands(from, last + 1);
    MakeCopy(copyOf);
    m_Copy.whole = copyOf == batches;
    if (m_Copy.whole) m_Area.Hold();
    from = last + 1;
  }
  DrawCommands(from, n);
  m_Area.Keep();
  m_Last.swap(m_Sig);
  m_LastValid = true;
}

void FrameHold::CopyMade(bool made) {
  if (made) return;
  m_Copy.made = false;
  m_Copy.whole = false;
}

void FrameHold::Forget() {
  m_LastValid = false;
  m_Copy.whole = false;
  m_Area.Forget();
}

void FrameHold::Broken() {
  Forget();
  ++m_Epoch;
}

void FrameHold::Reset() {
  Forget();
  m_Copy = Copy{};
  m_CoverKnown = false;
  m_Kept.valid = false;
}
