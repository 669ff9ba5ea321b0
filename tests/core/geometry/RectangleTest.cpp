/*
 * Checks integer rectangle arithmetic, and the offsetting of segments and circles, against literal
 * expected values. Rectangles are half-open: the edges at x + width and y + height lie outside.
 * Contains and Intersection leave their arguments alone, while IntersectInPlace and Subtract
 * change their first argument and return a reference to it. PrintTo sits in the namespace of
 * C2DRectangle because gtest finds it there by argument-dependent lookup.
 */
#include "core/geometry/Rectangle2D.h"
#include "core/geometry/Shapes2D.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace Pollux {
namespace Core {
// Readable failure messages.
void PrintTo(const C2DRectangle& r, std::ostream* out) {
  *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace Core
}  // namespace Pollux

using Pollux::Core::C2DCircle;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DRectangle;
using Pollux::Core::C2DSegment;
using Pollux::Core::C2DSize;
using Pollux::Core::C2DVector;

TEST(Rectangle, ContainsItsLeftAndTopEdgesButNotItsRightAndBottomOnes) {
  const C2DRectangle r(3, 4, 5, 6);
  EXPECT_TRUE(C2DRectangle::Contains(C2DPoint(3, 4), r));
  // The right edge is 3 + 5 = 8 and the bottom edge 4 + 6 = 10, so (7, 9) is the last point
  // inside.
  EXPECT_TRUE(C2DRectangle::Contains(C2DPoint(7, 9), r));
  EXPECT_FALSE(C2DRectangle::Contains(C2DPoint(8, 4), r));
  EXPECT_FALSE(C2DRectangle::Contains(C2DPoint(3, 10), r));
  EXPECT_FALSE(C2DRectangle::Contains(C2DPoint(2, 4), r));
  // A zero or negative extent leaves no point inside, not even the rectangle's own origin.
  EXPECT_FALSE(C2DRectangle::Contains(C2DPoint(3, 4), C2DRectangle(3, 4, 0, 6)));
  EXPECT_FALSE(C2DRectangle::Contains(C2DPoint(3, 4), C2DRectangle(3, 4, 5, -1)));
}

// The result starts at the larger x and the larger y, and a negative extent becomes 0. In the
// first case x is 20 and the width min(10, 25) - 20 = -10 is stored as 0, while the height stays
// 5.
TEST(Rectangle, IntersectionKeepsThePositionOfDisjointRectangles) {
  struct Case {
    C2DRectangle a, b, expected;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {20, 5, 5, 5}, {20, 5, 0, 5}},
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {{0, 0, 10, 10}, {-5, 20, 30, 5}, {0, 20, 10, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(C2DRectangle::Intersection(c.a, c.b), c.expected);
    EXPECT_EQ(C2DRectangle::Intersection(c.b, c.a), c.expected);
    C2DRectangle inPlace = c.a;
    EXPECT_EQ(&C2DRectangle::IntersectInPlace(inPlace, c.b), &inPlace);
    EXPECT_EQ(inPlace, c.expected);
  }
}

TEST(Rectangle, EdgesNearTheIntegerLimitsDoNotOverflow) {
  // The right edge, INT_MAX + 5, does not fit an int, so edges have to be computed in a wider
  // type.
  const C2DRectangle nearEnd(INT_MAX - 5, 0, 10, 10);
  EXPECT_TRUE(C2DRectangle::Contains(C2DPoint(INT_MAX, 0), nearEnd));
  EXPECT_EQ(C2DRectangle::Intersection(nearEnd, C2DRectangle(0, 0, INT_MAX, 10)), C2DRectangle(INT_MAX - 5, 0, 5, 10));
  // The first rectangle ends at INT_MIN + INT_MAX = -1, so the overlap runs from -5 to -1 and is 4
  // wide.
  EXPECT_EQ(C2DRectangle::Intersection(C2DRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX), C2DRectangle(-5, -5, 10, 10)),
            C2DRectangle(-5, -5, 4, 4));

  C2DRectangle covered(INT_MAX - 5, 0, 10, 10);
  C2DRectangle::Subtract(covered, C2DRectangle(INT_MAX - 10, -5, INT_MAX, 10));
  EXPECT_EQ(covered, C2DRectangle(INT_MAX - 5, 5, 10, 5));
  // Nothing is left of this one, and its true bottom, INT_MAX + 5, cannot be stored: y stops at
  // INT_MAX with height 0.
  C2DRectangle pastTheEnd(0, INT_MAX - 5, 10, 10);
  C2DRectangle::Subtract(pastTheEnd, C2DRectangle(0, INT_MAX - 6, 10, INT_MAX));
  EXPECT_EQ(pastTheEnd, C2DRectangle(0, INT_MAX, 10, 0));

  // Both x results leave the int range: the new x would be below INT_MIN and the width -INT_MIN is
  // one above INT_MAX, so each is clamped to the nearest limit.
  C2DRectangle reversed(INT_MIN + 2, 0, INT_MIN, -3);
  reversed.Normalize();
  EXPECT_EQ(reversed, C2DRectangle(INT_MIN, -3, INT_MAX, 3));
  EXPECT_EQ(C2DRectangle(C2DPoint(INT_MIN, 0), C2DPoint(INT_MAX, 0)), C2DRectangle(INT_MIN, 0, INT_MAX, 1));
}

// A band goes only if b spans a fully in one direction and reaches over one of its edges in the
// other; otherwise the remainder would not be one rectangle and a stays as it is. With b covering
// everything, y moves to b's bottom, -1 + 12 = 11, and the height becomes 0.
TEST(Rectangle, SubtractRemovesOnlyAWholeBand) {
  struct Case {
    C2DRectangle b, expected;
  };
  const C2DRectangle a(0, 0, 10, 10);
  const Case cases[] = {
      {{-5, -5, 20, 8}, {0, 3, 10, 7}},    // the top band
      {{0, 6, 10, 10}, {0, 0, 10, 6}},     // the bottom band
      {{-1, -1, 4, 12}, {3, 0, 7, 10}},    // the left band
      {{7, 0, 3, 10}, {0, 0, 7, 10}},      // the right band
      {{2, 2, 3, 3}, {0, 0, 10, 10}},      // in the middle
      {{0, 3, 10, 4}, {0, 0, 10, 10}},     // across the middle
      {{-2, -2, 5, 5}, {0, 0, 10, 10}},    // a corner
      {{0, -20, 10, 5}, {0, 0, 10, 10}},   // spans it but lies above
      {{-1, -1, 12, 12}, {0, 11, 10, 0}},  // all of it
  };
  for (const Case& c : cases) {
    C2DRectangle r = a;
    EXPECT_EQ(&C2DRectangle::Subtract(r, c.b), &r);
    EXPECT_EQ(r, c.expected);
  }
}

TEST(Rectangle, CornersAreNotReorderedAndNormalizeHasNoCorrectionByOne) {
  EXPECT_EQ(C2DRectangle(C2DPoint(2, 3), C2DPoint(2, 3)), C2DRectangle(2, 3, 1, 1));
  // Corner points are both inclusive, so the width is 4 - 5 + 1 = 0; swapped corners are not put
  // in order.
  EXPECT_EQ(C2DRectangle(C2DPoint(5, 5), C2DPoint(4, 4)), C2DRectangle(5, 5, 0, 0));
  EXPECT_EQ(C2DRectangle(C2DPoint(1, 2), C2DSize(3, 4)), C2DRectangle(1, 2, 3, 4));

  // A negative extent moves the origin by its full size: 10 - 3 = 7 and 10 - 4 = 6, without the
  // extra 1 of the corner constructor.
  C2DRectangle r(10, 10, -3, -4);
  r.Normalize();
  EXPECT_EQ(r, C2DRectangle(7, 6, 3, 4));
  C2DRectangle empty(1, 2, 0, 0);
  empty.Normalize();
  EXPECT_EQ(empty, C2DRectangle(1, 2, 0, 0));
}

TEST(Rectangle, OffsetsMoveShapesAndKeepTheirSizes) {
  C2DRectangle r(1, 2, 3, 4);
  r += C2DVector(-5, 6);
  EXPECT_EQ(r, C2DRectangle(-4, 8, 3, 4));

  C2DSegment segment(C2DPoint(0, 0), C2DPoint(3, 4));
  segment += C2DVector(1, -1);
  EXPECT_EQ(segment.start, C2DPoint(1, -1));
  EXPECT_EQ(segment.end, C2DPoint(4, 3));

  C2DCircle circle(C2DPoint(10, 20), 5);
  circle += C2DVector(1, 1);
  EXPECT_EQ(circle.centre, C2DPoint(11, 21));
  // The box starts at centre minus radius, 11 - 5 = 6 and 21 - 5 = 16, and is twice the radius
  // wide.
  EXPECT_EQ(circle.GetBoundingRectangle(), C2DRectangle(6, 16, 10, 10));
}
