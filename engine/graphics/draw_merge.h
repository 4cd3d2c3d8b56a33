// A pass over a frame's plan (draw_plan.h), run after the frame hold's (frame_hold.h): draws of the
// same state that other draws come between are put together into one, where what they are moved
// past does not touch a pixel they touch. A screen of buttons whose plates and labels come from two
// atlas pages in turn (plate, label, plate, label, ...) is drawn in two draws instead of one per
// picture; each draw saves the driver its own work for a draw (binning, state, vertices) on the
// main thread.
//
// How it keeps the picture exact. A draw is moved back to join an earlier one only past draws
// whose pixels it cannot share: the window box of its triangles' vertices, a pixel wider on every
// side than the rasteriser's snapping could move an edge, and cut to the scissor rectangle it is
// drawn in, meets none of theirs. Two draws that touch no pixel in common give the same pixels in
// either order, blended or not, since a fragment reads and writes only its own pixel. The draws
// joined have the same state in every field (blending and its factors, the texture environment and
// its colour, the texture and its version) and the same scissor rectangle or none, and their
// triangles go to GL in the order they were planned, from one vertex array (the list's, pointed at
// the first of them, the others' indices moved on by where their vertices lie): one draw of them
// rasterises and shades each triangle as its own draw did. Copies taken, brought up to date or
// drawn (the frame hold's) are never moved past. Nothing else of GL changes between the draws of a
// plan. Off under SPROCKLET_PLAIN_DRAW=1 (plain_draw.h), and with the frame hold, whose plan it
// works on.
#pragma once

#include <cstddef>
#include <vector>

#include "draw_list.h"
#include "draw_plan.h"

// How many draws were put into others.
struct DrawMergeCounts {
  u32 drawsJoined;
};
extern DrawMergeCounts g_DrawMergeCounts;

class DrawMerge {
public:
  DrawMerge();
  // Rewrites the plan of a frame recorded in `list` under `context` (which must be Plain2D), the
  // draws joined taking their indices from the plan's own index array.
  void Run(const DrawContext& context, const DrawList& list, DrawPlan& plan);

private:
  // A planned draw as the pass sees it: where it can touch pixels, and which vertices it reads.
  struct Item {
    int x0, y0, x1, y1;        // the pixels it can touch, a box of window pixels (none: x0 > x1)
    u32 lowVertex, highVertex; // of the list's arrays: its command's first, one past the highest read
  };
  // Draws to go as one, in the order they are planned.
  struct Group {
    u32 step;                  // the first draw's step
    u32 first, last;           // its members, a chain through m_Next (steps of the plan as it came)
    u32 lowVertex, highVertex; // of all its members
    u32 indices;
  };

  void Measure(const WindowMap& map, const DrawList& list, const PlanStep& s, Item& item) const;
  void Segment(const DrawList& list, DrawPlan& plan, size_t from, size_t to);
  bool Joins(const PlanStep& a, const PlanStep& b, const DrawList& list) const;

  int m_View[4] = {0, 0, 0, 0};  // the viewport's pixels: x0, y0, x1, y1
  std::vector<PlanStep> m_Steps; // the plan as it came
  std::vector<Item> m_Items;     // one a step
  std::vector<u32> m_Next;       // one a step: the next member of its group, or none
  std::vector<Group> m_Groups;
};
