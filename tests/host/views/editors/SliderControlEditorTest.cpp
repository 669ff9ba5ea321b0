/*
 * Checks a slider that turns a 32-bit value into the place of a knob along its frame, and a drag
 * of that knob back into a value. Expected results are worked out by hand for one horizontal and
 * one vertical frame of equal length, so both share a knob of 15 and a travel of 85. Most tests
 * use a slider with no control behind it; one binds a control view to show how a new value reaches
 * the knob. Drawing is checked through the host driver's log of calls, which has to be cleared
 * just before the step under test.
 */
#include "host/views/editors/SliderControlEditor.h"

#include "host/library/controls/ControlValueMapping.h"
#include "host/views/controls/ControlView.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

using ::testing::ElementsAre;

namespace {

// R takes top, left, bottom, right, whereas At takes h before v, so At(55, 20) lies inside this
// frame.
const Rect kHorizontal = R(10, 10, 30, 110);  // 100 wide, 20 high
const Rect kVertical = R(0, 0, 100, 20);

class Sliders : public ViewFixture {
 protected:
  // An opened slider bound to no control, at the value.
  static std::unique_ptr<CSliderControlEditor> Slider(const Rect& frame, bool reversed = false, int32_t value = 0) {
    auto slider = std::make_unique<CSliderControlEditor>();
    slider->SetSize(frame);
    slider->SetEnabled(true);
    slider->SetReversed(reversed);
    // Set before Open, so the knob has to come up already in the place of this value. The default
    // of 0 is the middle of the range, not its low end.
    slider->SetValue(value);
    slider->Open();
    return slider;
  }
  // Reads the frame the knob view really has; GetKnobRect gives the place that belongs to the
  // value. Comparing the two shows whether the knob kept up.
  static Rect KnobOf(CSliderControlEditor& slider) {
    Rect knob;
    slider.GetKnob()->GetFrame(&knob);
    return knob;
  }
};

}  // namespace

// The offset runs from the left edge, or from the bottom edge of a vertical slider. At INT32_MAX
// the horizontal knob starts at 10 + 85 = 95; at INT32_MIN the vertical one has its top at 100 -
// 15 = 85.
TEST_F(Sliders, TheKnobStandsForTheValue) {
  struct Case {
    Rect frame;
    bool reversed;
    int32_t value;
    Rect knob;
  } cases[] = {
      // 100 by 20: a knob of 15, 85 pixels of travel.
      {kHorizontal, false, INT32_MAX, R(10, 95, 30, 110)},
      {kHorizontal, false, INT32_MIN, R(10, 10, 30, 25)},
      {kHorizontal, false, 0, R(10, 52, 30, 67)},  // 85 * 16384 / 32767 = 42
      {kHorizontal, true, INT32_MAX, R(10, 10, 30, 25)},
      // Vertical: the lowest value at the bottom, or at the top when reversed.
      {kVertical, false, INT32_MIN, R(85, 0, 100, 20)},
      {kVertical, false, INT32_MAX, R(0, 0, 15, 20)},
      {kVertical, true, INT32_MIN, R(0, 0, 15, 20)},
      {kVertical, false, 0x7FFF7FFF, R(0, 0, 15, 20)},  // at the top of the range without overflowing
  };
  for (const Case& c : cases) {
    auto slider = Slider(c.frame, c.reversed, c.value);
    Rect knob;
    slider->GetKnobRect(&knob);
    EXPECT_EQ(knob, c.knob) << Text(c.frame) << " " << c.reversed << " " << c.value;
    EXPECT_EQ(KnobOf(*slider), c.knob);  // made there
    Point centre;
    slider->GetValuePoint(&centre);
    // Whole-number halves: for value 0 the knob spans 52 to 67, so the centre is 119 / 2 = 59.
    EXPECT_EQ(centre.h, (c.knob.left + c.knob.right) / 2);
    EXPECT_EQ(centre.v, (c.knob.top + c.knob.bottom) / 2);
  }
}

TEST_F(Sliders, TheKnobIsADisabledPlateWithRidgesAcrossTheTravel) {
  for (const Rect& frame : {kHorizontal, kVertical}) {
    auto slider = Slider(frame);
    CCustomView* knob = slider->GetKnob();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->GetParent(), slider.get());
    EXPECT_EQ(knob->GetId(), Code("Knob"));
    EXPECT_FALSE(knob->IsEnabled());
    EXPECT_FALSE(knob->IsDraggable());
    EXPECT_TRUE(knob->HasPlate());
    EXPECT_EQ(knob->GetPlateColorSet(), 0);
  }
  // Clicks on the knob go to the slider.
  auto slider = Slider(kHorizontal);
  // At value 0 the knob covers h 52 to 67, so this point hits it; being disabled does not hide it
  // from the search.
  EXPECT_EQ(slider->FindViewAt(At(55, 20)), slider->GetKnob());
}

// A drag from value 0 counts from step 43 of 85, so ten pixels towards the high end give 53 and
// ten the other way 33. With modifier 0x0100 the range is 510 steps: the middle, 255, plus ten
// gives 265. Only movement along the travel counts, and the pointer may leave the frame, as the
// move to (45, 5) shows.
TEST_F(Sliders, DraggingTheKnobMovesTheValueWithThePointer) {
  struct Case {
    Rect frame;
    bool reversed;
    uint16_t modifiers;
    Point click, to;
    int32_t value;
  } cases[] = {
      {kHorizontal, false, 0, At(55, 20), At(65, 20), IntToControlValue(53, 0, 85)},
      {kHorizontal, false, 0x0100, At(55, 20), At(65, 20), IntToControlValue(265, 0, 510)},  // six times finer
      {kHorizontal, false, 0, At(55, 20), At(45, 5), IntToControlValue(33, 0, 85)},
      {kHorizontal, true, 0, At(55, 20), At(65, 20), IntToControlValue(33, 0, 85)},
      {kVertical, false, 0, At(10, 50), At(10, 40), IntToControlValue(53, 0, 85)},  // up is more
      {kVertical, true, 0, At(10, 50), At(10, 40), IntToControlValue(33, 0, 85)},
      {kHorizontal, false, 0, At(55, 20), At(500, 20), INT32_MAX},  // held at the end
  };
  for (const Case& c : cases) {
    auto slider = Slider(c.frame, c.reversed);
    EventRecord click = MouseEvent(c.click.h, c.click.v);
    click.modifiers = c.modifiers;
    HostTestDriver::SetMousePath({c.click, c.to});
    slider->Click(&click);
    EXPECT_EQ(slider->GetValue(), c.value) << Text(c.frame) << " to " << c.to.h << "," << c.to.v;
    Rect knob;
    slider->GetKnobRect(&knob);
    EXPECT_EQ(KnobOf(*slider), knob);  // the knob followed
    EXPECT_FALSE(slider->GetKnob()->IsHilited());
  }

  // Off the knob the value stays.
  auto slider = Slider(kHorizontal);
  // The knob starts at h 52, so a press at 20 misses it and the later move has nothing to drag.
  EventRecord click = MouseEvent(20, 20);
  HostTestDriver::SetMousePath({At(20, 20), At(90, 20)});
  slider->Click(&click);
  EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(Sliders, AClickThatIsNotTrackedStopsWhereTheSliderIsHidden) {
  CPlugInView parent;
  parent.SetSize(R(0, 0, 20, 60));  // shows the slider's (10, 10, 20, 60) only
  auto* slider = new CSliderControlEditor;
  slider->SetSize(kHorizontal);
  slider->SetEnabled(true);
  parent.AddSubView(slider, false);
  slider->Open();
  EventRecord click = MouseEvent(55, 15);
  click.message = CPlugInView::kSyntheticClickMarker;
  // The first point is three pixels on, so 43 + 3 = 46. The second is within the slider's own
  // frame but outside the part its parent shows, which ends the tracking before the third point
  // can count.
  HostTestDriver::SetMousePath({At(58, 15), At(65, 25), At(90, 15)});
  slider->Click(&click);
  EXPECT_EQ(slider->GetValue(), IntToControlValue(46, 0, 85));  // the first move only
}

TEST_F(Sliders, ANewValueOfTheControlMovesTheKnob) {
  auto slider = Slider(kHorizontal);
  // Declared after the slider, so it is destroyed first and its pointer to the editor does not
  // outlive the slider.
  CControlView control;
  control.AddEditor(slider.get());
  control.SetValue(INT32_MAX);
  slider->SetPort(port_);
  HostTestDriver::ClearDrawingCalls();
  control.RefreshEditors();
  EXPECT_EQ(KnobOf(*slider), R(10, 95, 30, 110));
  EXPECT_FALSE(Calls("paint").empty());  // drawn there

  control.SetValue(INT32_MIN);
  HostTestDriver::ClearDrawingCalls();
  // Unlike RefreshEditors this draws nothing at once: it moves the knob and invalidates both the
  // place it left and the place it takes.
  slider->InvalidateValue();
  EXPECT_EQ(KnobOf(*slider), R(10, 10, 30, 25));
  EXPECT_THAT(Calls("invalidate"), ElementsAre("invalidate 1 10,95,30,110", "invalidate 1 10,10,30,25"));
  EXPECT_TRUE(Calls("paint").empty());  // for later
  slider->SetPort(nullptr);
}

TEST_F(Sliders, TheGrooveIsATwoPixelStripDarkAtTheTopAndLeft) {
  auto slider = Slider(kHorizontal);
  slider->SetPort(port_);
  {
    ViewDrawingScope drawing(*slider, nullptr);
    // Cleared inside the scope, so the calls made while setting up the drawing stay out of the
    // comparison.
    HostTestDriver::ClearDrawingCalls();
    Rect area = kHorizontal;
    slider->DrawSelf(&area);
  }
  std::vector<std::string> calls = HostTestDriver::DrawingCalls();
  // A shorter log would be padded with empty strings and still fail the match.
  calls.resize(15);  // then the drawing ends
  EXPECT_THAT(calls, ElementsAre("pen normal", "fore 0000 0000 0000", "back 8888 8888 8888", "back pattern plain",
                                 "erase 10,9,30,111",  // grown along the travel
                                 "back FFFF FFFF FFFF", "fore 3333 3333 3333", "move 12,20", "line 12,20 12,19",
                                 "line 12,19 107,19", "fore 9999 9999 9999", "move 13,20", "line 13,20 107,20",
                                 "line 107,20 107,20", "fore 0000 0000 0000"));

  auto vertical = Slider(kVertical);
  vertical->SetPort(port_);
  {
    ViewDrawingScope drawing(*vertical, nullptr);
    HostTestDriver::ClearDrawingCalls();
    vertical->DrawSelf(nullptr);
  }
  // The vertical frame grows by one pixel at top and bottom, and a null area still erases all of
  // it.
  EXPECT_THAT(Calls("erase"), ElementsAre("erase -1,0,101,20"));
  EXPECT_THAT(Calls("line"), ElementsAre("line 9,97 9,2", "line 9,2 10,2", "line 10,97 10,97", "line 10,97 10,3"));

  // Hidden, it erases nothing.
  vertical->Hide();
  HostTestDriver::ClearDrawingCalls();
  Rect area = kVertical;
  // The port is still attached here, so the empty log is due to the hiding alone.
  vertical->EraseBackground(&area);
  EXPECT_TRUE(HostTestDriver::DrawingCalls().empty());
  slider->SetPort(nullptr);
  vertical->SetPort(nullptr);
}

TEST_F(Sliders, TheDescriptionMayReverseTheSlider) {
  struct Case {
    std::string settings;
    bool described;
    bool reversed;
  } cases[] = {{"()", true, false},          {"(reverse)", true, true}, {"(reverse reverse)", false, false},
               {"(cyclical)", false, false}, {"(6)", false, false},     {"", false, false}};
  for (const Case& c : cases) {
    bool described = false;
    auto view = Describe("!Slider(('sl01')('ctl1')" + c.settings + ")", &described);
    EXPECT_EQ(described, c.described) << c.settings;
    // A refused description leaves no slider to inspect. An empty list is accepted, while a
    // missing one or a repeated word is refused.
    if (!c.described) continue;
    auto* slider = dynamic_cast<CSliderControlEditor*>(view.get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->IsReversed(), c.reversed) << c.settings;
  }
}
