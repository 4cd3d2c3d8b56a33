// Clipping a convex polygon by one straight edge at a time, for any kind of corner: the textures cut
// a triangle at their tile edges, the fill count cuts it at the screen's.
#pragma once

// Keeps the part of the convex polygon in[0 .. n) on the kept side of one edge and writes it to out,
// answering its corner count; the polygon gains at most one corner, and out takes no more than room.
// kept(p) tells a corner on the kept side; cross(a, b) makes the corner where the side from a to b
// crosses the edge, a and b on its two sides. The corners keep the polygon's order, beginning where
// the side into in[0] crosses the edge or at in[0] itself. Whether a corner on the edge is kept is
// kept's to say: one that is not comes back as the crossing of both its sides, a sliver of no area.
template <typename V, typename Kept, typename Cross>
int ClipPolygonEdge(const V* in, int n, V* out, int room, Kept kept, Cross cross) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const V& a = in[i == 0 ? n - 1 : i - 1];
    const V& b = in[i];
    const bool keptA = kept(a), keptB = kept(b);
    if (keptA != keptB && m < room) out[m++] = cross(a, b);
    if (keptB && m < room) out[m++] = b;
  }
  return m;
}
