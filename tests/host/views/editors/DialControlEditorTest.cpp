#include "host/views/editors/DialControlEditor.h"

#include "host/views/controls/ControlView.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

using ::testing::ElementsAre;

namespace {

const Rect kFrame = R(0, 0, 100, 100);  // the needle runs on a face of radius 42 around (50, 50)

class Dials : public ViewFixture {
 protected:
  static std::unique_ptr<CDialControlEditor> Dial(bool cyclical = false, bool reversed = false) {
    auto dial = std::make_unique<CDialControlEditor>();
    dial->SetSize(kFrame);
    dial->SetEnabled(true);
    dial->SetCyclical(cyclical);
    dial->SetReversed(reversed);
    dial->Open();
    return dial;
  }
  // The angle of a point around the dial's centre, 0 at the top, clockwise.
  static int16_t AngleOf(Point point) {
    int16_t angle = -1;
    DigiExt::PointToAngle()(&kFrame, point, &angle);
    return angle;
  }
};

bool operator==(Point a, Point b) { return a.h == b.h && a.v == b.v; }

}  // namespace

TEST_F(Dials, TheNeedlePointsUpAtZeroAndSweepsToTheEnds) {
  struct Case {
    bool cyclical, reversed;
    int32_t value;
    Point inner, tip;
    int16_t angle;
  } cases[] = {
      {false, false, 0, At(50, 39), At(50, 8), 0},             // straight up
      {false, false, INT32_MAX, At(56, 58), At(74, 83), 144},  // 144 degrees clockwise
      {true, false, INT32_MAX, At(50, 60), At(50, 92), 180},   // a cyclical dial: all the way down
      {false, true, INT32_MAX, At(43, 58), At(25, 83), 217},   // reversed: anticlockwise
      {false, false, INT32_MIN, At(43, 58), At(25, 83), 217},
  };
  for (const Case& c : cases) {
    auto dial = Dial(c.cyclical, c.reversed);
    Point inner, tip;
    dial->ComputeNeedle(c.value, &inner, &tip);
    EXPECT_TRUE(inner == c.inner) << c.value << ": " << inner.h << "," << inner.v;
    EXPECT_TRUE(tip == c.tip) << c.value << ": " << tip.h << "," << tip.v;
    EXPECT_EQ(AngleOf(tip), c.angle);
    dial->SetValue(c.value);
    Point point;
    dial->GetValuePoint(&point);
    EXPECT_TRUE(point == c.tip);
  }
}

TEST_F(Dials, DraggingSetsTheValueOfThePointersAngle) {
  struct Case {
    bool cyclical, reversed;
    Point to;
    int32_t value;
  } cases[] = {
      {true, false, At(90, 50), 16384 * 65536 + 32768},   // a quarter turn
      {false, false, At(90, 50), 20388 * 65536 + 40776},  // 90 degrees of 144: 112 of 180
      {false, false, At(10, 50), -20388 * 65536},         // below the middle: no low bits
      {true, false, At(50, 90), 0x7FFFFFFE},              // half a turn: the top step
      {false, false, At(50, 90), 0x7FFFFFFE},             // past the sweep: held there
      {true, true, At(90, 50), -16384 * 65536},           // reversed
      {false, false, At(50, 10), 0},                      // straight up
  };
  for (const Case& c : cases) {
    auto dial = Dial(c.cyclical, c.reversed);
    EventRecord click = MouseEvent(50, 30);
    HostTestDriver::SetMousePath({c.to});
    dial->Click(&click);
    EXPECT_EQ(dial->GetValue(), c.value) << c.to.h << "," << c.to.v;
    EXPECT_FALSE(dial->IsHilited());
  }
}

TEST_F(Dials, APointerMoveWithinOneStepLeavesTheValue) {
  auto dial = Dial(true);
  const int32_t value = 16384 * 65536 + 5;  // a quarter turn, and a little
  dial->SetValue(value);
  EventRecord click = MouseEvent(50, 10);
  // Points at 90 degrees, one of them twice: the value stays as it was.
  HostTestDriver::SetMousePath({At(90, 50), At(70, 50), At(70, 50)});
  dial->Click(&click);
  EXPECT_EQ(dial->GetValue(), value);

  // A degree further is the next step.
  HostTestDriver::SetMousePath({At(90, 50), At(90, 51)});
  dial->Click(&click);
  EXPECT_EQ(AngleOf(At(90, 51)), 91);
  EXPECT_EQ(dial->GetValue(), 16566 * 65536 + 33132);
}

TEST_F(Dials, TheNeedleIsRedrawnWhenTheValueMovesIt) {
  auto dial = Dial();
  CControlView control;
  control.SetValue(0);
  control.AddEditor(dial.get());
  Point inner, tip;
  dial->GetNeedle(&inner, &tip);
  EXPECT_TRUE(tip == At(50, 8));

  dial->SetPort(port_);
  HostTestDriver::ClearDrawingCalls();
  control.RefreshEditors();  // the same needle: nothing drawn
  EXPECT_TRUE(HostTestDriver::DrawingCalls().empty());
  control.SetValue(INT32_MAX);
  control.RefreshEditors();
  EXPECT_THAT(Calls("line"), ElementsAre("line 50,39 50,8", "line 56,58 74,83"));  // the old one erased
  EXPECT_THAT(Calls("fore"),
              ElementsAre("fore AAAA AAAA AAAA", "fore 0000 0000 0000", "fore 0000 0000 2222", "fore 0000 0000 0000"));

  // Invalidated for later: the needle kept is the value's, so the redraw shows it.
  control.SetValue(0);
  HostTestDriver::ClearDrawingCalls();
  dial->InvalidateValue();
  dial->GetNeedle(&inner, &tip);
  EXPECT_TRUE(tip == At(50, 8));
  EXPECT_THAT(Calls("invalidate"), ElementsAre("invalidate 1 0,0,100,100"));
  HostTestDriver::ClearDrawingCalls();
  dial->Update(nullptr);
  EXPECT_THAT(Calls("line"), ElementsAre("line 50,39 50,8"));
  EXPECT_THAT(Calls("erase oval"), ElementsAre("erase oval 4,4,96,96"));
  EXPECT_THAT(Calls("frame oval"), ElementsAre("frame oval 4,4,96,96"));
  EXPECT_THAT(Calls("pen size"), ElementsAre("pen size 2,2", "pen size 1,1"));

  // The needle moves with the dial.
  dial->SetPort(nullptr);
  dial->OffsetBy(5, 7);
  dial->GetNeedle(&inner, &tip);
  EXPECT_TRUE(tip == At(55, 15));
  EXPECT_TRUE(inner == At(55, 46));
}

TEST_F(Dials, TheNeedlesColourFollowsTheHighlightAndThePlate) {
  struct Case {
    int16_t plateSet;
    bool highlighted, hilited;
    int16_t code;
    RGBColor colour;
  } cases[] = {
      {0, false, false, 0, {0, 0, 0x2222}},          // the view's own
      {1, false, false, 0, {0, 0x6666, 0xFFFF}},     // azure
      {4, false, false, 0, {0, 0, 0xAAAA}},          // dark blue
      {0, true, true, 2, {0x3333, 0x6666, 0x3333}},  // green's inner dark edge
      {0, true, true, 0, {0xFFFF, 0x3333, 0x3333}},  // red's
      {0, true, true, 7, {0, 0x6666, 0xFFFF}},       // no colour: the hilited view's
      {4, true, false, 2, {0, 0, 0xAAAA}},           // highlighted but not hilited: by the plate
  };
  for (const Case& c : cases) {
    auto dial = Dial();
    CControlView control;
    control.AddEditor(dial.get());
    control.SetHighlighted(c.highlighted);
    control.SetHighlightInfo(c.code, 0, "");
    dial->SetPlate(false, c.plateSet, 0);
    if (c.hilited) dial->SetHilite(true);
    RGBColor colour{1, 1, 1};
    dial->GetForeColor(&colour);
    EXPECT_TRUE(colour == c.colour) << c.plateSet << " " << c.code;
  }
}

TEST_F(Dials, ReverseAndCyclicalComeFromTheDescription) {
  struct Case {
    std::string settings;
    bool described, reversed, cyclical;
  } cases[] = {
      {"()", true, false, false},      {"(reverse)", true, true, false}, {"(cyclical reverse)", true, true, true},
      {"(left)", false, false, false}, {"(7)", false, false, false},     {"(\"cyclical\")", false, false, false}};
  for (const Case& c : cases) {
    bool described = false;
    auto view = Describe("!Dial(('dl01')('ctl1')" + c.settings + ")", &described);
    EXPECT_EQ(described, c.described) << c.settings;
    if (!c.described) continue;
    auto* dial = dynamic_cast<CDialControlEditor*>(view.get());
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial->IsReversed(), c.reversed) << c.settings;
    EXPECT_EQ(dial->IsCyclical(), c.cyclical) << c.settings;
    EXPECT_TRUE(dial->IsAngular());
  }
}
