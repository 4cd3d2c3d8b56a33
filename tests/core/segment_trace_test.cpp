// Segment crossings with horizontal and vertical segments, and the trace printer's output.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <ostream>
#include <string>

#include "segment_trace.h"

// A case runs LinesIntersectH or LinesIntersectV on the segment (x1,y1)-(x2,y2); hit is the
// expected return, and ix, iy are the expected point, checked only on a hit.
struct CrossCase {
  const char* name;
  bool vertical; // LinesIntersectV, else LinesIntersectH
  int x1, y1, x2, y2;
  int at, from, to; // height hy and hx1..hx2, or vx and vy1..vy2
  int hit, ix, iy;
};
std::ostream& operator<<(std::ostream& os, const CrossCase& c) { return os << c.name; }

class LinesIntersectTest : public ::testing::TestWithParam<CrossCase> {};

TEST_P(LinesIntersectTest, Crossing) {
  const CrossCase& c = GetParam();
  int ix = -999, iy = -999;
  // LinesIntersectH takes the range start before the height (from, at, to), while LinesIntersectV
  // takes the x first (at, from, to); ix and iy start at -999 so that an output left unset fails
  // the check.
  int hit = c.vertical ? LinesIntersectV(c.x1, c.y1, c.x2, c.y2, c.at, c.from, c.to, &ix, &iy)
                       : LinesIntersectH(c.x1, c.y1, c.x2, c.y2, c.from, c.at, c.to, &ix, &iy);
  ASSERT_EQ(hit, c.hit);
  if (hit) {
    EXPECT_EQ(ix, c.ix);
    EXPECT_EQ(iy, c.iy);
  }
}

// HDownSteep: (0,0)-(10,-40) meets y=-20 halfway along, at x=5, inside 0..10; HBesideSegment moves
// the range to 6..10 and misses. A collinear overlap reports the overlap's start, x=10 in
// HCollinearOverlap, and collinear segments that lie apart miss.
INSTANTIATE_TEST_SUITE_P(
    Segments, LinesIntersectTest,
    ::testing::Values(CrossCase{"HDownSteep", false, 0, 0, 10, -40, -20, 0, 10, 1, 5, -20},
                      CrossCase{"HReversed", false, 10, -40, 0, 0, -20, 0, 10, 1, 5, -20},
                      CrossCase{"HAboveRange", false, 0, 0, 10, -40, -50, 0, 10, 0, 0, 0},
                      CrossCase{"HBesideSegment", false, 0, 0, 10, -40, -20, 6, 10, 0, 0, 0},
                      CrossCase{"HVerticalSegment", false, 4, 0, 4, 30, 12, 0, 10, 1, 4, 12},
                      CrossCase{"HVerySteepUp", false, 0, 0, 2, 100, 50, -5, 5, 1, 1, 50},
                      // Slopes from 0 up to 16 are divided exactly.
                      CrossCase{"HShallowUp", false, 0, 0, 100, 10, 5, 0, 100, 1, 50, 5},
                      CrossCase{"HModerateUp", false, 0, 0, 10, 40, 20, 0, 10, 1, 5, 20},
                      CrossCase{"HShallowMissesHeight", false, 0, 0, 100, 10, 11, 0, 100, 0, 0, 0},
                      CrossCase{"HCollinearOverlap", false, 0, 7, 20, 7, 7, 10, 40, 1, 10, 7},
                      CrossCase{"HCollinearApart", false, 0, 7, 20, 7, 7, 30, 40, 0, 0, 0},
                      CrossCase{"HParallelOtherHeight", false, 0, 7, 20, 7, 8, 0, 40, 0, 0, 0},
                      CrossCase{"VDownSteep", true, 0, 0, 20, -60, 10, -40, 0, 1, 10, -30},
                      CrossCase{"VBeyondEnd", true, 0, 0, 20, -60, 25, -100, 0, 0, 0, 0},
                      CrossCase{"VBeforeStart", true, 0, 0, 20, -60, -1, -100, 100, 0, 0, 0},
                      CrossCase{"VBesideSegment", true, 0, 0, 20, -60, 10, -20, 0, 0, 0, 0},
                      CrossCase{"VShallowUp", true, 0, 0, 20, 60, 10, 0, 40, 1, 10, 30},
                      CrossCase{"VHorizontal", true, 0, 5, 30, 5, 12, 0, 10, 1, 12, 5},
                      CrossCase{"VCollinearOverlap", true, 5, 0, 5, 20, 5, 10, 30, 1, 5, 10},
                      CrossCase{"VParallelElsewhere", true, 5, 0, 5, 20, 6, 0, 30, 0, 0, 0},
                      // The diagonal across the whole int range, met three quarters along: the
                      // product of the two distances passes 64 bits.
                      CrossCase{"HFarDiagonal", false, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1 << 30, INT_MIN,
                                INT_MAX, 1, 1 << 30, 1 << 30},
                      CrossCase{"VFarDiagonal", true, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1 << 30, INT_MIN,
                                INT_MAX, 1, 1 << 30, 1 << 30}),
    [](const ::testing::TestParamInfo<CrossCase>& info) { return std::string(info.param.name); });

// The output pointers are optional: null pointers still give a hit of 1.
TEST(LinesIntersectTest, NullOutputsAreTolerated) {
  EXPECT_EQ(LinesIntersectH(0, 0, 10, -40, 0, -20, 10, nullptr, nullptr), 1);
  EXPECT_EQ(LinesIntersectV(0, 0, 20, -60, 10, -40, 0, nullptr, nullptr), 1);
}

// Captures stdout around one EngineLogTrace call; the fflush pushes any buffered output into the
// capture before it is read.
static std::string Trace(const char* tag, const char* format, const char* arg) {
  ::testing::internal::CaptureStdout();
  EngineLogTrace(tag, format, arg);
  fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

// Each trace starts with a newline, then the tag and a tab only when the tag is non-empty and
// non-null, then the formatted text; a 600-character argument comes out whole.
TEST(EngineLogTraceTest, LineEndFirstThenOptionalTagAndWholeMessage) {
  EXPECT_EQ(Trace("", "value %s", "7"), "\nvalue 7");
  EXPECT_EQ(Trace(nullptr, "value %s", "7"), "\nvalue 7");
  EXPECT_EQ(Trace("GAME", "loaded %s", "pack"), "\nGAME\tloaded pack");
  std::string big(600, 'm');
  EXPECT_EQ(Trace("T", "<%s>", big.c_str()), "\nT\t<" + big + ">");
}
