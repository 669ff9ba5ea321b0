// The mouse coordinates pad: where the pointer is over it becomes x and y,
// with or without a button held, and nothing outside it.
#include "gui/skinwidgets/pads/ParamMouseCoordinates.h"
#include "tests/gui/skinwidgets/pads/support/PadTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Pollux::DataModel::GUIWidgets::CGUIParamMouseCoordinates;
using PadTest::C2DPoint;
using PadTest::C2DSize;
using PadTest::CRecordingParam;
using PadTest::EntriesOf;
using PadTest::Journal;

class MouseCoordinatesPadTest : public PadTest::PadFixture {
 protected:
  void ShowCoordinatesPad(const C2DSize& size) {
    // Both axes start at 0.25, which is neither end of the range, so an axis that was never
    // written can be told from one set to 0 or 1. The journal is emptied after showing, so it
    // holds only what the moves cause.
    x = &Param("x", 0, 1, 0.25);
    y = &Param("y", 0, 1, 0.25);
    pad = new CGUIParamMouseCoordinates(*x, *y);
    ShowPad(pad, size);
    Journal().clear();
  }

  CRecordingParam* x = nullptr;
  CRecordingParam* y = nullptr;
  CGUIParamMouseCoordinates* pad = nullptr;
};

TEST_F(MouseCoordinatesPadTest, ThePointerPlaceBecomesXFromTheLeftAndYFromTheBottom) {
  ShowCoordinatesPad(C2DSize(101, 51));
  struct Case {
    C2DPoint at;
    double x, y;
  };
  // The last pixel counts as the end of the range, so the divisors are 100 and 50, one less than
  // the size. For (25, 40), x is 25 / 100 = 0.25 and y is (50 - 40) / 50 = 0.2.
  const Case cases[] = {
      {{50, 25}, 0.5, 0.5},
      {{100, 0}, 1.0, 1.0},
      {{0, 50}, 0.0, 0.0},
      {{25, 40}, 0.25, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    MoveTo(c.at.x, c.at.y);
    EXPECT_DOUBLE_EQ(x->GetValue(), c.x);
    EXPECT_DOUBLE_EQ(y->GetValue(), c.y);
  }
  // No gesture frames the writes.
  for (const std::string& entry : Journal()) EXPECT_EQ(entry.find("capture"), std::string::npos) << entry;
}

TEST_F(MouseCoordinatesPadTest, APadOnePixelWideNeverWritesX) {
  ShowCoordinatesPad(C2DSize(1, 51));
  // A width of 1 leaves a divisor of 0 for x, so that axis is skipped and keeps its 0.25, while y
  // still reads the top row as 1.
  MoveTo(0, 0);
  EXPECT_TRUE(EntriesOf("x").empty());
  EXPECT_DOUBLE_EQ(x->GetValue(), 0.25);
  EXPECT_DOUBLE_EQ(y->GetValue(), 1.0);
}

TEST_F(MouseCoordinatesPadTest, MovesWithAButtonHeldWriteAndMovesOutsideDoNot) {
  ShowCoordinatesPad(C2DSize(101, 51));
  Win32TestDriver::AdvanceVirtualClock(600);
  Press(10, 10);
  MoveTo(20, 0);
  EXPECT_DOUBLE_EQ(x->GetValue(), 0.2);
  EXPECT_DOUBLE_EQ(y->GetValue(), 1.0);
  // Held, the pad still gets the moves outside it, and writes nothing.
  Journal().clear();
  // Each point is the first pixel beyond one edge: the pad covers x 0 to 100 and y 0 to 50. The
  // release outside must not write either.
  for (const C2DPoint& outside : {C2DPoint(101, 10), C2DPoint(-1, 10), C2DPoint(10, 51), C2DPoint(10, -1)}) {
    MoveTo(outside.x, outside.y);
  }
  Release(10, -1);
  EXPECT_TRUE(Journal().empty());
  EXPECT_DOUBLE_EQ(x->GetValue(), 0.2);
}

}  // namespace
