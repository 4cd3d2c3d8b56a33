// A pass over a frame's command list (draw_list.h) for screens where only a small part changes:
// when a frame's commands come as those of a frame the frame hold (frame_hold.h) copied whole, but
// for a few that reach (then or now) only a small box of the screen, the hold shows that copy outside
// the box and draws every command of the frame cut to the box by the scissor test. This pass finds
// the box; the frame hold, which runs it, plans the drawing and decides when to copy a frame whole
// or bring the copy up to date in the box.
//
// How it keeps the picture exact. Each command is compared through the hash of all that decides its
// pixels (its state with its texture's version, vertices and indices, with the frame's context:
// projection, viewport and the rest), and a command touches no pixel outside the box of its
// vertices in the window, widened by a pixel for the rasteriser's snapping; a command whose state
// and triangles are the same and some of whose vertices differ touches, of what differs, only the
// triangles that use those vertices. Outside the box the frame's commands are the copied frame's, in
// the same order, or touch nothing there; the first of them hides what the screen held (the frame
// hold copies only such frames), so every pixel there comes as it came in that frame, which the copy
// holds pixel for pixel. Inside the box every command is drawn, and the scissor test only drops
// fragments. Nothing is compared while the scissor test is on or the projection has perspective.
// Off under SPROCKLET_PLAIN_DRAW=1 (plain_draw.h) and with the frame hold.
#pragma once

#include <GLES/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw_list.h"
#include "quellar_types.h"

class ChangedArea {
public:
  // A frame begins to be told: its commands land in the context's viewport. False when the
  // speed-up is off or where they land cannot be known; the frame is then compared with nothing,
  // and none is compared with it.
  bool Start(bool on, const DrawContext& context);
  // The frame's next command as recorded: the hash of all that decides its pixels, the hash of its
  // state alone, its vertices (the list's layout: coordinates in 1/65536 of a unit, texture
  // coordinates, colours) and its triangles.
  struct Draw {
    uint64_t hash, state;
    const GLfixed *coords, *texCoords;
    const GLubyte* colours;
    u32 vertices;
    const GLushort* indexes;
    u32 count;
  };
  void Add(const Draw& d);
  // After the frame's draws: whether they are as many as the frame before's, and differ from them
  // only in `box`, the window pixels every differing draw reaches, then or now (w 0: none differ),
  // which is at most half the viewport. A draw that differs only in some of its vertices reaches
  // only the triangles that use them. `laterSame`: a draw that came as before follows the first
  // that did not, so that a copy of the frame's first draws alone would leave it to be drawn again.
  bool CompareWithLast(ScissorRect& box, bool& laterSame) const;
  // The same, against the frame that was held (Hold): the one the frame hold's copy holds.
  bool CompareWithHeld(ScissorRect& box) const;
  // The frame's draws are those the frame hold's copy now holds.
  void Hold();
  // The frame's draws become those the next frame is compared with (after the comparisons).
  void Keep();
  // Nothing to compare the next frame with: what was drawn came another way.
  void Forget() { m_LastValid = m_HeldValid = false; }

private:
  struct Box {
    int x0, y0, x1, y1; // window pixels, x1 and y1 past the last; x1 == x0 for none
  };
  // A frame's draws, their vertices and triangles kept as they came, and where they land.
  struct Frame {
    WindowMap map;
    GLint view[4] = {0, 0, 0, 0};
    std::vector<uint64_t> hashes, states;
    std::vector<u32> firstVertex, vertices, firstIndex, counts;
    std::vector<GLfixed> coords, texCoords;
    std::vector<GLubyte> colours;
    std::vector<GLushort> indexes;
    void Reserve();
    void Clear();
  };
  bool Compare(const Frame& before, ScissorRect& box, bool& laterSame) const;
  // Joins into `u` the pixels the vertices named reach (all of them with none named).
  void Reach(const Frame& f, size_t draw, const GLushort* named, u32 n, Box& u, bool& any) const;
  bool m_Valid = false, m_LastValid = false, m_HeldValid = false;
  Frame m_Now, m_Last, m_Held;
};
