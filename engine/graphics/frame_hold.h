// A pass over a frame's command list (draw_list.h) for screens whose first layers stand still: when
// the frame is complete, its commands are compared with the frame before's. The part of them that
// came the same way twice is drawn once and copied (a texture of the colour buffer at its own
// depth); from then on, while a frame starts with the same commands, the copy is drawn in their
// place, pixel for pixel and without filtering, and only the rest is drawn. The pass runs the
// occlusion pass (occlusion.h) over the frame first, and compares where the frame changed
// (changed_area.h) to show a copy of a whole frame around the small part where a later one differs.
// It leaves what is to be done as a plan (draw_plan.h) for the back end (gl_backend.h), which tells
// it afterwards whether the copy it asked for came out.
//
// How it keeps the picture exact: the copy holds exactly the pixels those commands left (same
// depth, drawn back 1:1 with GL_NEAREST and blending off), and it is made only of commands whose
// pixels do not depend on what the screen held before them: the first among them covers the whole
// viewport with blending off, or the occlusion pass found every pixel of the viewport written by
// one that hides what was under it. Commands are compared through a hash of everything that
// decides their pixels: each one's full state with its texture's version (which changes with the
// texture's texels and parameters), its vertices and indices, and the frame's context (projection,
// viewport, culling, the tests and the colour buffer's depth). Where the occlusion pass left part of
// those commands out, under later ones that hide it, the copy also serves a frame whose commands
// came the same before the pass, as long as every cell where the pass left them out in the copied
// frame is hidden again: whatever the copy holds there is drawn over. A frame that something broke
// up (GL driven in its middle: a texture made or filled, a projection changed) is drawn as recorded
// and compared with nothing.
//
// Off under SPROCKLET_PLAIN_DRAW=1 (plain_draw.h), and wherever the screen turns.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "changed_area.h"
#include "draw_list.h"
#include "draw_plan.h"
#include "occlusion.h"

// How many frames drew the copy in place of their first commands, and how many copies were made;
// how many frames showed a copy of a whole frame around the part where they differ from it
// (changed_area.h); how many triangles the occlusion pass left out (occlusion.h), and how many
// draws it judged rather than took the judgement of a draw of the frame before.
struct FrameHoldCounts {
  u32 copiesDrawn, copiesMade;
  u32 changedAreas;
  u32 trianglesLeftOut;
  u32 drawsJudged;
};
extern FrameHoldCounts g_FrameHoldCounts;

class FrameHold {
public:
  // Plans the drawing of a whole frame recorded in `list` under `context` (which must be
  // Plain2D); the occlusion pass rewrites the list's indices on the way.
  void Plan(const DrawContext& context, DrawList& list, DrawPlan& plan);
  // The plan was carried out: whether the copy it took or brought up to date came out.
  void CopyMade(bool made);
  // What the screen shows came another way than through a planned frame: the next frame is not
  // compared with the one before it, nor drawn as that one's copy but where it changed.
  void Forget();
  // As Forget, for a frame that GL was driven in: what GL was made to do is not in the hashes, so
  // no frame after it is taken for one before it.
  void Broken();
  // A new GL context: the copy went with the old one.
  void Reset();

private:
  // The copy: the colour buffer as the frame's first `batches` drawn commands left it. Those are
  // the frame's first `draws` commands as judged (occlusion.h); where the judging left part of them
  // out it was in the cells m_CopyHidden, hidden by later commands of that frame, and everywhere
  // else the copy holds what those commands give drawn plainly.
  struct Copy {
    bool made = false;
    GLint view[4] = {0, 0, 0, 0};
    bool rgb565 = false;
    size_t batches = 0;
    uint64_t hash = 0;
    bool heldKnown = false; // made of a judged frame: draws, heldHash and m_CopyHidden are known
    size_t draws = 0;
    uint64_t heldHash = 0;
    bool whole = false; // holds all of a frame: the one the changed area holds
  };
  // What the last judged frame kept: its indices after judging and each draw's count and runs.
  struct Kept {
    bool valid = false;
    uint64_t hash = 0;
    std::vector<GLushort> indices;
    std::vector<OcclusionDraw> draws;
  };
  // A convex polygon of up to four corners in window pixels, counter-clockwise (y up).
  struct Piece {
    double x[4], y[4];
    int n;
  };

  void MakeRoom();
  uint64_t HashAsRecorded();
  void TellChangedArea();
  bool JudgeFrame(uint64_t recorded);
  void HashFrame();
  bool CoversViewport(size_t command);
  bool Independent();
  bool CopyFits() const;
  u32 Count(size_t command) const;
  void Step(PlanStep::Kind kind, bool cut, bool piece, u32 command, u32 first, u32 count,
            const ScissorRect& rect);
  void DrawCommands(size_t from, size_t to);
  void DrawRuns(size_t command);
  void DrawCopy(const ScissorRect* rects, u32 count);
  void DrawChangedArea(const ScissorRect& box);
  void MakeCopy(size_t batches);
  void UpdateCopy(const ScissorRect& box);
  void NoteCopy(size_t batches);

  // The frame being planned.
  const DrawContext* m_Context = nullptr;
  DrawList* m_List = nullptr;
  DrawPlan* m_Plan = nullptr;
  const ScissorRect* m_Cut = nullptr; // while the frame is drawn inside the box where it changed
  uint64_t m_Start = 0;               // the context's hash and the frames that were broken up
  u32 m_Epoch = 0;

  // The frame's drawn commands (batches), each by the hash of the frame up to it, and its place in
  // the list; and the hashes of the frame before. A command whose triangles are all left out is not
  // one: commands that change nothing on the screen do not make two frames differ.
  std::vector<uint64_t> m_Sig, m_Last;
  std::vector<u32> m_SigAt;
  bool m_LastValid = false;
  // Each command as recorded, hashed alone and with all before it; those of the frame before, sorted.
  std::vector<uint64_t> m_Recorded, m_RecordedLast, m_RecordedUpTo;

  Occlusion m_Occlusion;
  std::vector<OcclusionDraw> m_Judge; // the frame's commands, judged when m_Judged
  bool m_Judged = false;
  Kept m_Kept;
  ChangedArea m_Area;

  Copy m_Copy;
  std::vector<u8> m_CopyHidden; // a byte a cell
  // The first command of a run of frames, checked once for whether it covers the viewport unblended.
  uint64_t m_CoverHash = 0;
  bool m_CoverKnown = false, m_Covers = false;
  std::vector<Piece> m_Pieces;
  std::vector<std::pair<double, double>> m_Spans;
};
