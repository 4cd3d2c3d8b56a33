// The polygon clipper the textures and the fill count share: what one edge keeps of a convex
// polygon, in which order, where a corner lies on the edge, and that it writes no more than room.
#include <gtest/gtest.h>

#include <vector>

#include "polygon_clip.h"

namespace {

struct P {
  double x, y;
};

P Towards(const P& a, const P& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// The part where x >= at (closed), or x < at (open, as a tile's upper edge).
std::vector<P> KeepRight(const std::vector<P>& in, double at) {
  std::vector<P> out(in.size() + 1);
  int n = ClipPolygonEdge(
      in.data(), (int)in.size(), out.data(), (int)out.size(), [at](const P& p) { return p.x >= at; },
      [at](const P& a, const P& b) { return Towards(a, b, (at - a.x) / (b.x - a.x)); });
  out.resize(n);
  return out;
}
std::vector<P> KeepLeftOpen(const std::vector<P>& in, double at) {
  std::vector<P> out(in.size() + 1);
  int n = ClipPolygonEdge(
      in.data(), (int)in.size(), out.data(), (int)out.size(), [at](const P& p) { return p.x < at; },
      [at](const P& a, const P& b) { return Towards(a, b, (at - a.x) / (b.x - a.x)); });
  out.resize(n);
  return out;
}

void ExpectCorners(const std::vector<P>& got, const std::vector<P>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << "corner " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << "corner " << i;
  }
}

} // namespace

TEST(PolygonClip, KeepsAllNoneOrTheCutPartInThePolygonsOrder) {
  const std::vector<P> tri = {{-1, 0}, {1, 0}, {1, 2}};
  ExpectCorners(KeepRight(tri, -5), tri); // wholly kept, as it was
  ExpectCorners(KeepRight(tri, 5), {});   // wholly cut
  ExpectCorners(KeepRight({}, 0), {});    // nothing in, nothing out
  // Cut at x = 0: a quad, beginning where the side into the first corner crosses the edge.
  ExpectCorners(KeepRight(tri, 0), {{0, 1}, {0, 0}, {1, 0}, {1, 2}});
}

// A corner on a closed edge is kept as it is; on an open one it is cut, and both its sides' crossings
// come back at its place: a sliver of no area, which the textures pass over.
TEST(PolygonClip, ACornerOnTheEdgeIsKeptOnAClosedEdgeAndCutOnAnOpenOne) {
  const std::vector<P> tri = {{0, 0}, {1, 0}, {0, 1}};
  ExpectCorners(KeepRight(tri, 0), tri);
  ExpectCorners(KeepLeftOpen(tri, 1), {{0, 0}, {1, 0}, {1, 0}, {0, 1}});
}

// A triangle over three corners of a box comes out with seven corners, one on each of the seven
// edges it is cut by.
TEST(PolygonClip, ATriangleCutByTheFourSidesOfABoxHasSevenCorners) {
  struct Side {
    double nx, ny, at; // keeps nx * x + ny * y >= at
  };
  const Side box[] = {{1, 0, 0}, {-1, 0, -8}, {0, 1, 0}, {0, -1, -8}};
  std::vector<P> poly = {{4, -2}, {10, 4}, {-2, 10}};
  for (const Side& s : box) {
    auto along = [s](const P& p) { return s.nx * p.x + s.ny * p.y - s.at; };
    std::vector<P> out(poly.size() + 1);
    int n = ClipPolygonEdge(
        poly.data(), (int)poly.size(), out.data(), (int)out.size(), [&](const P& p) { return along(p) >= 0; },
        [&](const P& a, const P& b) { return Towards(a, b, along(a) / (along(a) - along(b))); });
    out.resize(n);
    poly = out;
  }
  ExpectCorners(poly, {{0, 8}, {0, 6}, {3, 0}, {6, 0}, {8, 2}, {8, 5}, {2, 8}});
}

// The output holds no more corners than its room, whatever the cut would make.
TEST(PolygonClip, WritesNoMoreThanItsRoom) {
  const std::vector<P> tri = {{-1, 0}, {1, 0}, {1, 2}};
  P out[5] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}};
  int n = ClipPolygonEdge(
      tri.data(), 3, out, 3, [](const P& p) { return p.x >= 0; },
      [](const P& a, const P& b) { return Towards(a, b, -a.x / (b.x - a.x)); });
  EXPECT_EQ(n, 3);
  EXPECT_EQ(out[3].x, 7);
  EXPECT_EQ(out[4].x, 7);
}
