/*
 * Checks ClipLine, which cuts a segment to a box by rewriting its four coordinate arguments and
 * returns whether any of it is left. The box follows as least x, greatest x, least y, greatest y,
 * edges included. Float segments run from a table; integer ones add truncation and the full int
 * range.
 */
#include "graphics/raster/LineClipping.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using Pollux::Graphics::ClipLine;

TEST(LineClipping, FloatSegmentsAreKeptCutOrRejected) {
  struct Case {
    float x0, y0, x1, y1;
    bool kept;
    float cx0, cy0, cx1, cy1;
  };
  // Box 0..9 both ways.
  const Case cases[] = {
      {1, 2, 8, 7, true, 1, 2, 8, 7},           // inside: unchanged
      {0, 9, 9, 0, true, 0, 9, 9, 0},           // on the edges counts as inside
      {-5, 5, 15, 5, true, 0, 5, 9, 5},         // crossing: cut at both edges
      {5, -10, 5, 20, true, 5, 0, 5, 9},
      {-2, -2, 12, 12, true, 0, 0, 9, 9},       // through two corners
      {-4, 2, 2, -4, false, 0, 0, 0, 0},        // misses the top left corner
      {10, 0, 20, 9, false, 0, 0, 0, 0},        // right of the box
      {-1e30f, 4, 1e30f, 4, true, 0, 4, 9, 4},  // far away, still finite
  };
  for (const Case& c : cases) {
    // ClipLine writes the cut ends into its arguments, so each case is clipped in copies and the
    // table keeps the input for the message.
    float x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    ASSERT_EQ(ClipLine(x0, y0, x1, y1, 0, 9, 0, 9), c.kept) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    // A rejected segment's coordinates are not compared, so the zeros in those rows are only
    // filler.
    if (!c.kept) continue;
    EXPECT_FLOAT_EQ(x0, c.cx0);
    EXPECT_FLOAT_EQ(y0, c.cy0);
    EXPECT_FLOAT_EQ(x1, c.cx1);
    EXPECT_FLOAT_EQ(y1, c.cy1);
  }
}

TEST(LineClipping, NaNInfinitiesAndEmptyBoxesAreRejected) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (const float bad : {nan, inf, -inf}) {
    float x0 = 1, y0 = bad, x1 = 5, y1 = 5;
    EXPECT_FALSE(ClipLine(x0, y0, x1, y1, 0, 9, 0, 9));
    x0 = 1, y0 = 1, x1 = 5, y1 = 5;
    // The segment itself is good here; the box's right edge alone must cause the rejection, even
    // at +infinity.
    EXPECT_FALSE(ClipLine(x0, y0, x1, y1, 0, bad, 0, 9));
  }
  float x0 = 1, y0 = 1, x1 = 2, y1 = 2;
  EXPECT_FALSE(ClipLine(x0, y0, x1, y1, 5, 4, 0, 9));
  int ix0 = 1, iy0 = 1, ix1 = 2, iy1 = 2;
  EXPECT_FALSE(ClipLine(ix0, iy0, ix1, iy1, 0, 9, 3, 2));
}

TEST(LineClipping, IntegerSegmentsTruncateTowardZeroWithoutOverflow) {
  int x0 = -10, y0 = 0, x1 = 10, y1 = 5;
  ASSERT_TRUE(ClipLine(x0, y0, x1, y1, 0, 9, 0, 9));
  EXPECT_EQ(x0, 0);
  EXPECT_EQ(y0, 2);  // 0 + 10 x 5 / 20 = 2.5, truncated
  EXPECT_EQ(x1, 9);
  EXPECT_EQ(y1, 4);  // 0 + 5 x 19 / 20 = 4.75
  // The widest segments: products beyond 64 bits.
  x0 = INT_MIN, y0 = INT_MAX, x1 = INT_MAX, y1 = INT_MIN;
  ASSERT_TRUE(ClipLine(x0, y0, x1, y1, -100, 100, -100, 100));
  // The ends sum to -1, so x + y = -1 all along the segment; the tolerance of 1 leaves room for
  // truncation.
  EXPECT_LE(std::abs(x0 + y0), 1);
  EXPECT_LE(std::abs(x1 + y1), 1);
  EXPECT_GE(x0, -100);
  EXPECT_LE(x1, 100);
  x0 = INT_MIN, y0 = INT_MIN, x1 = INT_MIN + 1, y1 = INT_MAX;
  // The y range spans the whole box, so only x, far to its left, can reject this one.
  EXPECT_FALSE(ClipLine(x0, y0, x1, y1, -100, 100, -100, 100));
}
