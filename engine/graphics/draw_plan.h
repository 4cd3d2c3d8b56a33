// What the back end does to draw a frame, step by step, as the frame hold's pass (frame_hold.h)
// leaves it: the list's commands drawn whole, in runs of their triangles or cut to rectangles by the
// scissor test, and the copy of the screen taken, brought up to date or drawn in their place.
#pragma once

#include <vector>

#include "draw_list.h"

struct PlanStep {
  enum Kind : u8 {
    Draw,       // indices [firstIndex, firstIndex + count) of the list's index array, of `command`
    DrawCopy,   // the copy, pixel for pixel over the viewport it was taken of
    TakeCopy,   // the viewport as the steps before left it, into the copy
    UpdateCopy, // the copy brought up to date in `rect`, as the steps before left the screen there
  };
  Kind kind;
  bool cut;   // Draw, DrawCopy: only within `rect`, by the scissor test
  bool piece; // Draw, DrawCopy: one more piece of a command (or of the copy) drawn in pieces
  u32 command;
  u32 firstIndex, count;
  ScissorRect rect;
};

struct DrawPlan {
  std::vector<PlanStep> steps;
  // Room for a whole frame's: a step for each command, each run of its triangles and each piece the
  // occlusion pass cuts (occlusion.h makes room for as many), and the copy's.
  DrawPlan() { steps.reserve(DrawList::kMostCommands + 12288 + 8192 + 64); }
  void Clear() { steps.clear(); }
};
