// What the back end does to draw a frame, step by step, as the frame hold's pass (frame_hold.h)
// leaves it: the list's commands drawn whole, in runs of their triangles or cut to rectangles by the
// scissor test, and the copy of the screen taken, brought up to date or drawn in their place; and
// draws of several commands that the merge pass (draw_merge.h) put together.
#pragma once

#include <vector>

#include "draw_list.h"

struct PlanStep {
  enum Kind : u8 {
    Draw,       // indices [firstIndex, firstIndex + count) of the list's index array, of `command`
                // (of the plan's, when `joined`)
    DrawCopy,   // the copy, pixel for pixel over the viewport it was taken of
    TakeCopy,   // the viewport as the steps before left it, into the copy
    UpdateCopy, // the copy brought up to date in `rect`, as the steps before left the screen there
  };
  Kind kind;
  bool cut;   // Draw, DrawCopy: only within `rect`, by the scissor test
  bool piece; // Draw, DrawCopy: one more piece of a command (or of the copy) drawn in pieces
  // Draw: triangles of several commands of the same state, their indices in the plan's own array,
  // counted from the first vertex of `command` (the one of them whose vertices come first).
  bool joined;
  u32 command;
  u32 firstIndex, count;
  ScissorRect rect;
};

// Whether two steps are drawn under the same scissor rectangle, or both without one.
inline bool SameCut(const PlanStep& a, const PlanStep& b) {
  if (a.cut != b.cut) return false;
  return !a.cut ||
         (a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w && a.rect.h == b.rect.h);
}

struct DrawPlan {
  static const size_t kMostJoinedIndices = DrawList::kMostIndices;

  std::vector<PlanStep> steps;
  std::vector<GLushort> indices; // of the joined draws
  // Room for a whole frame's: a step for each command, each run of its triangles and each piece the
  // occlusion pass cuts (occlusion.h makes room for as many), and the copy's; the joined draws' indices
  // up to kMostJoinedIndices.
  DrawPlan() {
    steps.reserve(DrawList::kMostCommands + 12288 + 8192 + 64);
    indices.reserve(kMostJoinedIndices);
  }
  void Clear() {
    steps.clear();
    indices.clear();
  }
};
