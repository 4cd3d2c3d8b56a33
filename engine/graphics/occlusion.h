// A pass over a frame's command list (draw_list.h) for frames where pictures lie over others: the
// frame's commands are judged from the last to the first, and what cannot change a pixel of the
// finished frame is left out. A triangle is left out where every pixel it could touch is later
// drawn over by something that hides what lay there; where its texels are all clear and its
// blending then leaves the screen as it was; or where it falls outside the screen. A large triangle
// that is needed in only part of its box is drawn in pieces, each cut by the scissor test to a
// rectangle of the part that is needed. With the hidden parts gone, a frame whose only change lies
// under something opaque comes the same way as the frame before, and the frame hold (frame_hold.h),
// which runs this pass, copies past it.
//
// How it keeps the picture exact. The screen is judged in square cells. A cell is hidden from a
// point of the frame on when a later command covers all of its pixel centres (by more than the
// rasteriser's snapping of a corner could move an edge), with corners GL does not clip in depth,
// and writes each of them whatever was under it: with blending off, or blending whose destination
// factor is one minus the source alpha at a source alpha of exactly 1. The alpha is 1 where the
// texture environment takes it from the vertex colour (modulate, blend, or replace on a texture
// without alpha) and every vertex has alpha 255, and where it takes it from the texture and every
// texel that filtering could read there has alpha 1: the texture's opaque cells (texture_alpha.h)
// are asked for the texels under the cell's pixel centres, widened by the linear filter's neighbour
// and a margin for the interpolation's rounding.
// Clear cells likewise give an alpha of exactly 0, and a blend of source alpha over (or onto) the
// destination then writes the destination back unchanged. A pixel's final value depends only on the
// commands from the last one that hid it, and those are all kept there, so the picture is the one
// the plain list gives. The scissor test only drops fragments: inside its rectangle the same
// triangles are rasterised and shaded as without it. Nothing is judged unless the frame's context
// lets only the drawing decide a fragment (DrawContext::Plain2D: no depth, stencil, alpha or
// scissor test, colour mask, logic op, multisampling, lighting, texture matrix or perspective).
// Off under SPROCKLET_PLAIN_DRAW=1 (plain_draw.h).
#pragma once

#include <GLES/gl.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "draw_list.h"
#include "quellar_types.h"

// One command as the frame hold gives it to be judged.
struct OcclusionDraw {
  // Its vertices (the list's layout) and triangles; the pass rewrites the indices in place to
  // those kept, in their order, and lowers count.
  const GLfixed* coords;
  const GLfixed* texCoords;
  const GLubyte* colours;
  GLushort* indexes;
  u32 count;
  // The state it is drawn with.
  bool blend;
  GLenum src, dst;
  GLint envMode;
  GLuint texture; // 0: texturing off
  // It came as it did in the frame before: only such a draw is let hide what lies under it, so
  // that what is left out does not change with something that moves.
  bool steady;
  // A hash of all of it as recorded, with the frame's context: a draw that comes with the hash and
  // the steadiness of the same draw of the last frame judged, over a screen hidden alike, is
  // judged alike, and takes that judgement.
  uint64_t hash;
  // Set by the pass: the runs its kept indices are drawn in, pieces [firstRun, firstRun + runs).
  u32 firstRun, runs;
};

// A run of a draw's kept indices, drawn whole (rects 0) or once in each of its scissor rectangles.
struct OcclusionRun {
  u32 first, count;
  u32 firstRect, rects;
};

class Occlusion {
public:
  // Judges a frame's draws, the last first. False when the frame's context lets nothing be judged;
  // the draws then stay as they are. Of the last frame judged in the same context, every draw is
  // remembered with what it left of itself and what it hid; going from the last draw, while the
  // screen is hidden as it was then at the same point, a draw that came the same is not judged
  // again but takes that, and a draw that hides nothing then or now leaves the screen hidden alike.
  // Elsewhere, a draw that came as one of that frame's did (anywhere in it, with the same
  // steadiness) over a screen hidden exactly as it was when that one was judged takes that one's
  // judgement too: what a draw leaves and hides follows from the draw and the hidden pixels alone.
  // So a frame that gained or lost a draw, or whose later draws moved without hiding anything,
  // judges again only what changed.
  bool Judge(const DrawContext& context, OcclusionDraw* draws, size_t count);
  // Whether the context is as the last Judge found it, and makes ready to use that Judge's runs
  // and rectangles again (for a frame whose draws are those judged then).
  bool ReuseLast(const DrawContext& context);
  // After Judge: a copy of the screen stands in for the draws before `first`; works out the
  // rectangles it must be drawn in, where nothing from `first` on hides the screen.
  void PlaceCopy(size_t first);

  // After Judge: the cells (a byte each, 1 for hidden) that draws from `first` on hide, so that
  // what comes before them is left out there; and whether all the cells marked in `cells` are so
  // hidden in this frame.
  void HiddenFrom(size_t first, std::vector<u8>& cells) const;
  bool HidesAll(size_t first, const std::vector<u8>& cells) const;
  static const int kMostCells = 1 << 16; // 4096 x 4096 pixels in cells of 16

  // After Judge: every pixel of the viewport is written, somewhere in the frame, by a draw that
  // hides what was under it, so the frame owes nothing to what the screen held before it.
  bool Independent() const { return m_Independent; }
  // The runs and rectangles of the draws; the rectangles the copy is drawn in (none: all of it).
  const std::vector<OcclusionRun>& Runs() const { return m_Runs; }
  const std::vector<ScissorRect>& Rects() const { return m_Rects; }
  u32 CopyFirstRect() const { return m_CopyFirst; }
  u32 CopyRects() const { return m_CopyCount; }
  // Nothing of the copy is seen: later draws hide all of the screen.
  bool CopyHidden() const { return m_CopyHidden; }
  // After Judge: how many draws it judged, rather than taking a judgement of the frame before.
  u32 DrawsJudged() const { return m_DrawsJudged; }

  struct Corner {
    double x, y;
  };

private:
  static const int kMostCorners = 8;
  // A convex run of a draw's triangles, fanned from its first corner, with one mapping of window
  // pixels to texels.
  struct Polygon {
    u32 firstTri, tris;
    int n; // corners; 0 for a triangle that draws nothing
    Corner c[kMostCorners];
    GLushort firstIndex, lastIndex; // the fan's first corner and its last
    double sign;                    // 1 when the corners turn counter-clockwise in the window
    int minA, maxA;                 // vertex alphas
    bool inDepth;                   // no corner lies outside GL's depth range, so none is clipped
    bool mapped;                    // texels are known: u = au x + bu y + cu, v likewise
    double au, bu, cu, av, bv, cv, slack;
    double uMin, uMax, vMin, vMax; // texels at the corners
    enum What : u8 { Undecided, Drop, Whole, Pieces } what;
    u32 firstRect, rects;
  };
  // A draw as the last Judge left it: the indices it kept, its runs, the cells it hid and the bits
  // of hidden pixels it set.
  struct Record {
    uint64_t hash;
    bool steady;
    uint64_t screen; // the print of the hidden pixels and cells it was judged over (m_Screen)
    u32 count, firstKept;
    u32 firstRun, runs;
    u32 firstCell, cells;
    u32 firstBit, bits;
  };
  struct BitSet {
    u32 word;
    uint64_t mask;
  };
  // Of the last Judge's draws sorted by hash: the draw that came as `d` and was judged over a
  // screen of the print `screen`, or null.
  struct Ordered {
    uint64_t hash;
    u32 draw;
  };
  const Record* JudgedAlike(const OcclusionDraw& d, uint64_t screen) const;
  // The hidden pixels and cells changed, with the print of the screen kept.
  void SetBits(u32 word, uint64_t mask);
  void HideCell(u32 cell);
  bool ReadState(const DrawContext& context);
  void Replay(OcclusionDraw& d, const Record& r);
  void Remember(const OcclusionDraw& d, Record& r);
  void JudgeDraw(OcclusionDraw& d);
  void JudgePolygon(const OcclusionDraw& d, Polygon& p);
  void CoverCells(int cx0, int cy0, int bw, int bh, u32 most, u32& firstRect, u32& count);
  bool AnyHidden(int cx0, int cy0, int cx1, int cy1) const;
  bool AllHidden(int cx0, int cy0, int cx1, int cy1) const;
  bool CellHidden(int i, int j) const;

  WindowMap m_Map; // where the draws land in the window
  GLint m_View[4] = {0, 0, 0, 0};
  bool m_Cull = false, m_CullFront = false, m_FrontCCW = true, m_CullBoth = false;
  // The pixels hidden from the draw being judged on, a bit each, rows of m_Words words from the
  // viewport's bottom left; the cells all of whose pixels are; the cells of a polygon's box that it
  // needs to draw, and those where it hides the pixels it covers.
  int m_Words = 0;
  std::vector<uint64_t> m_Bits;
  int m_Cell = 32, m_Across = 0, m_Down = 0;
  std::vector<u8> m_Hidden;
  std::vector<u32> m_HiddenBy; // of a hidden cell, the draw from which on it is hidden
  u32 m_Draw = 0;              // the draw being judged
  std::vector<u8> m_Need, m_HideCells;
  // The texels under each column and row of cells of a polygon's box, when its mapping keeps to
  // the axes.
  std::vector<u8> m_ColKnown, m_RowKnown;
  std::vector<int> m_ColT, m_RowT;
  std::vector<Polygon> m_Polygons;
  std::vector<OcclusionRun> m_Runs;
  std::vector<ScissorRect> m_Rects;
  // Scratch of CoverCells.
  struct CellRect {
    int x, y, w, h;
  };
  std::vector<int> m_NeedSum, m_Heights, m_Stack;
  std::vector<CellRect> m_CellRects, m_Holes;
  // The draws of this Judge and of the one before, and what they kept and hid.
  std::vector<Record> m_Records, m_LastRecords;
  std::vector<Ordered> m_Ordered, m_LastOrdered;
  // A print of the hidden pixels and cells (m_Bits, m_Hidden) as they stand: a hash of each word
  // and cell that differs from the screen the frame starts with, combined so that it depends on
  // what is hidden and not on the order it was hidden in.
  uint64_t m_Screen = 0;
  std::vector<GLushort> m_Kept, m_LastKept;
  std::vector<u32> m_Cells, m_LastCells;
  std::vector<BitSet> m_BitsSet, m_LastBitsSet;
  std::vector<OcclusionRun> m_LastRuns;
  std::vector<ScissorRect> m_LastRects;
  bool m_LastValid = false;
  u32 m_CopyFirst = 0, m_CopyCount = 0;
  size_t m_JudgedRects = 0; // the rectangles of the draws, those of the copy after them
  bool m_CopyHidden = false, m_Independent = false;
  u32 m_DrawsJudged = 0;
};
