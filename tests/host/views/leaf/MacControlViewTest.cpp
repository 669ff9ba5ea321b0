/*
 * Checks that a control view owns a host control just as long as it is attached to a port.
 * Attaching makes the control, drawing shows it, and detaching or destroying the view disposes of
 * it. The tests read the recorded control calls for the order of events and the list of live
 * controls for the state that results. Views made from descriptions and a view made from a control
 * resource are both covered.
 */
#include "host/views/leaf/MacControlView.h"

#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

class ControlViews : public ViewFixture {
 protected:
  // The control calls since the last clear.
  static std::vector<std::string> ControlCalls() { return Calls("control"); }
};

}  // namespace

TEST_F(ControlViews, EachAttachMakesAControlThatIsShownAtItsFirstDrawAndDrawnAfterwards) {
  auto button = Describe("!Button(('bt01')(\"Play\" 0 1 1))", nullptr, R(10, 20, 30, 80));
  ASSERT_NE(button, nullptr);
  button->SetPort(port_);
  button->Update(nullptr);
  button->Update(nullptr);
  button->SetPort(nullptr);
  EXPECT_TRUE(HostTestDriver::LiveControls().empty());
  button->SetPort(port_);
  button->Update(nullptr);
  // Nothing was cleared before this, so the record holds both attachments. The first update gives
  // the show, the second the draw, and the detach gives the dispose. The new attachment makes
  // control 2, whose first update is a show again.
  EXPECT_THAT(ControlCalls(),
              ElementsAre("control 1 new 'Play' 10,20,30,80 kind 0", "control 1 show", "control 1 draw",
                          "control 1 dispose", "control 2 new 'Play' 10,20,30,80 kind 0", "control 2 show"));
  const auto controls = HostTestDriver::LiveControls();
  ASSERT_EQ(controls.size(), 1u);
  EXPECT_TRUE(controls[0].visible);  // made hidden, shown by the draw
  EXPECT_EQ(controls[0].value, 1);
  EXPECT_EQ(controls[0].maximum, 1);
  // The control carries the address of its view as its reference.
  EXPECT_EQ(controls[0].reference, reinterpret_cast<intptr_t>(button.get()));

  // Attached again without a detach: the old control does not stay behind.
  button->SetPort(port_);
  EXPECT_EQ(HostTestDriver::LiveControls().size(), 1u);
  button.reset();
  EXPECT_TRUE(HostTestDriver::LiveControls().empty());
}

TEST_F(ControlViews, TheKindComesFromTheClassAndTheControlMovesAndTracksWithTheView) {
  struct Case {
    std::string text;
    int16_t kind;
  } cases[] = {{"!Button(('bt01')(\"\" 0 1 0))", 0},
               {"!CheckBox(('cb01')(\"\" 0 1 0))", 1},
               {"!RadioButton(('rb01')(\"\" 0 1 0))", 2}};
  for (const Case& c : cases) {
    auto view = Describe(c.text, nullptr, R(10, 20, 30, 80));
    ASSERT_NE(view, nullptr) << c.text;
    view->SetPort(port_);
    // The view of the previous case died with its pass through the loop, so the one live control
    // is at index 0.
    EXPECT_EQ(HostTestDriver::LiveControls().at(0).kind, c.kind) << c.text;
  }

  auto box = Describe("!CheckBox(('cb01')(\"Loop\" 0 1 0))", nullptr, R(10, 20, 30, 80));
  box->SetPort(port_);
  HostTestDriver::ClearDrawingCalls();
  box->MoveBy(5, -4);
  EventRecord click = MouseEvent(30, 12);
  box->Click(&click);
  // The loop used up controls 1 to 3. Calls are recorded with the horizontal value first, while R
  // takes the top first: left 20 + 5 = 25 and top 10 - 4 = 6.
  EXPECT_THAT(ControlCalls(), ElementsAre("control 4 move 25,6", "control 4 track 30,12 part 11"));
  EXPECT_EQ(HostTestDriver::LiveControls().at(0).bounds, R(6, 25, 26, 85));

  // A control view of no kind cannot be attached.
  CMacControlView plain;
  EXPECT_EQ(Thrown([&] { plain.SetPort(port_); }), DAEErrorCode::kCheckFailed);
  EXPECT_EQ(plain.GetControl(), nullptr);
}

TEST_F(ControlViews, AResourceControlTakesItsSizeFromTheResourceAndKeepsItsPlace) {
  UseResources({ControlResource(300, R(0, 0, 18, 64), 1, "Mute")});
  CResControlView view;
  view.SetSize(R(40, 50, 41, 51));
  // A failed attachment leaves the view usable: the same view is attached below once its id is
  // valid.
  EXPECT_EQ(Thrown([&] { view.SetPort(port_); }), DAEErrorCode::kCheckFailed);  // no resource id
  view.SetControlResourceId(301);
  EXPECT_EQ(Thrown([&] { view.SetPort(port_); }), DAEErrorCode::kNullPointer);  // no such resource
  view.SetControlResourceId(300);
  HostTestDriver::ClearDrawingCalls();
  view.SetPort(port_);
  Rect frame;
  view.GetFrame(&frame);
  // The resource is 18 high and 64 wide, and the view's top left stays at 40, 50, so the bottom is
  // 40 + 18 = 58 and the right 50 + 64 = 114.
  EXPECT_EQ(frame, R(40, 50, 58, 114));
  // The control is made at the rectangle in the resource and only then moved to the view's place,
  // horizontal value first.
  EXPECT_THAT(ControlCalls(), ElementsAre("control 1 new 'Mute' 0,0,18,64 kind 1", "control 1 move 50,40"));
  EXPECT_EQ(view.GetMinimum(), 0);
  EXPECT_EQ(view.GetMaximum(), 0);
}
