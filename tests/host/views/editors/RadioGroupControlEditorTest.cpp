#include "host/views/editors/RadioGroupControlEditor.h"

#include "host/views/controls/ControlView.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A control view of a number of steps that logs every value set.
class SteppedControl : public CControlView {
 public:
  SteppedControl(int32_t steps, std::vector<std::string>& log) : log_(log) {
    numSteps_ = steps;
    value_ = StepToValue(0);
  }
  void SetValue(int32_t value) override {
    log_.push_back("step " + std::to_string(ValueToStep(value)));
    CControlView::SetValue(value);
  }

 private:
  std::vector<std::string>& log_;
};

class RadioGroups : public ViewFixture {
 protected:
  void TearDown() override {
    root_.reset();
    ViewFixture::TearDown();
  }
  // A group of four buttons "b0" to "b3" side by side (each 20 wide, from
  // h 10) on a control of the given steps, attached to the port.
  CRadioGroupControlEditor& Group(int32_t steps) {
    root_ = std::make_unique<HighlightingView>();
    root_->highlighted = false;
    root_->SetSize(R(0, 0, 100, 200));
    control_ = new SteppedControl(steps, log_);
    control_->SetId(Code("ctl1"));
    root_->AddSubView(control_, false);
    auto* group = new CRadioGroupControlEditor;
    group->SetControlId(Code("ctl1"));
    group->SetSize(R(10, 10, 30, 90));
    group->SetEnabled(true);
    root_->AddSubView(group, false);
    for (int i = 0; i < 4; ++i)
      group->AddSubView(new TestView(log_, "b" + std::to_string(i), R(10, 10 + 20 * i, 30, 30 + 20 * i)), false);
    root_->Open();
    root_->SetPort(port_);
    HostTestDriver::ClearDrawingCalls();
    log_.clear();
    return *group;
  }

  // What the buttons were told of their hilite.
  std::vector<std::string> Hilites() const {
    std::vector<std::string> lines;
    for (const std::string& line : log_)
      if (line.find("hilite") != std::string::npos) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<HighlightingView> root_;
  SteppedControl* control_ = nullptr;
};

}  // namespace

TEST_F(RadioGroups, TheCurrentStepsButtonIsHilited) {
  CRadioGroupControlEditor& group = Group(5);
  EXPECT_EQ(group.GetHilitedView(), group.GetSubViewAt(0));  // told the value as it joined

  control_->SetStep(1);
  log_.clear();
  control_->RefreshEditors();
  EXPECT_THAT(Hilites(), ElementsAre("b0: hilite off", "b1: hilite on"));
  Point centre;
  group.GetValuePoint(&centre);
  EXPECT_EQ(centre.h, 40);
  EXPECT_EQ(centre.v, 20);

  // The same step again changes nothing.
  log_.clear();
  group.InvalidateValue();
  EXPECT_THAT(Hilites(), IsEmpty());

  // A step beyond the buttons only un-hilites; the value point is the frame's.
  control_->SetStep(4);
  control_->RefreshEditors();
  EXPECT_THAT(Hilites(), ElementsAre("b1: hilite off"));
  EXPECT_EQ(group.GetHilitedView(), nullptr);
  group.GetValuePoint(&centre);
  EXPECT_EQ(centre.h, 50);
  EXPECT_EQ(centre.v, 20);
  control_->SetStep(3);
  log_.clear();
  control_->RefreshEditors();
  EXPECT_THAT(Hilites(), ElementsAre("b3: hilite on"));
}

TEST_F(RadioGroups, AClickSetsTheStepOfTheButtonUnderThePointer) {
  CRadioGroupControlEditor& group = Group(3);  // the fourth button has no step
  struct Case {
    int h;
    std::vector<std::string> steps;
  } cases[] = {
      {35, {"step 1"}},  // the second button
      {75, {}},          // the fourth: beyond the steps
      {15, {}},          // the hilited first button
      {95, {}},          // outside the group
  };
  for (const Case& c : cases) {
    log_.clear();
    HostTestDriver::SetMousePath({At(c.h, 20)});
    EventRecord click = MouseEvent(c.h, 20);
    group.TrackMouse(&click, false);
    EXPECT_EQ(Lines(log_, "step"), c.steps) << c.h;
  }

  // A click that is not tracked follows the pointer while the button is
  // down, and stops where it leaves the group.
  log_.clear();
  control_->SetStep(0);
  control_->RefreshEditors();
  log_.clear();
  HostTestDriver::SetMousePath({At(35, 20), At(55, 20), At(95, 20), At(35, 20)});
  EventRecord click = MouseEvent(35, 20);
  group.TrackMouse(&click, true);
  EXPECT_THAT(Lines(log_, "step"), ElementsAre("step 1", "step 2"));
}

TEST_F(RadioGroups, AnEnabledHighlightFramesTheGroupInTheHighlightsColour) {
  CRadioGroupControlEditor& group = Group(3);
  control_->SetHighlighted(true);
  group.Update(nullptr);
  EXPECT_THAT(Calls("frame"), IsEmpty());  // not enabled: never a frame

  group.SetHighlightEnabled(true);
  struct Case {
    int16_t code;
    const char* colour;
  } cases[] = {{0, "fore FFFF 0000 0000"}, {1, "fore 0000 0000 AAAA"}, {2, "fore 0000 DDDD 0000"},
               {3, "fore FFFF CCCC 0000"}, {4, "fore 0000 DDDD 0000"}, {-1, "fore 0000 DDDD 0000"}};
  for (const Case& c : cases) {
    control_->SetHighlightInfo(c.code, 0, "");
    HostTestDriver::ClearDrawingCalls();
    group.Update(nullptr);
    const auto calls = HostTestDriver::DrawingCalls();
    const auto frame = std::find(calls.begin(), calls.end(), "frame 10,10,30,90");
    ASSERT_NE(frame, calls.end()) << c.code;
    EXPECT_EQ(*(frame - 1), c.colour) << c.code;
    EXPECT_EQ(*(frame + 1), "fore 0000 0000 0000") << c.code;  // the port's colour back
  }

  // Losing the highlight invalidates the frame once.
  HostTestDriver::ClearDrawingCalls();
  control_->SetHighlighted(false);
  group.Update(nullptr);
  EXPECT_THAT(Calls("frame"), IsEmpty());
  EXPECT_THAT(Calls("invalidate"), ElementsAre("invalidate 1 10,10,30,90"));
}

TEST_F(RadioGroups, OnlyTheTextEnableHighlightEnablesTheFrame) {
  struct Case {
    const char* list;
    bool enabled;
    int32_t error;
  } cases[] = {
      {"(\"EnableHighlight\")", true, 0},
      {"(\"Buttons\" \"EnableHighlight\")", true, 0},
      {"(\"enableHighlight\")", false, 0},
      {"(\"EnableHighlights\")", false, 0},
      {"()", false, 0},
      {"(\"EnableHighlight\" 3)", true, DAEErrorCode::kCheckFailed},
      {"('EnHi')", false, DAEErrorCode::kCheckFailed},
      {"", false, DAEErrorCode::kNullPointer},
  };
  for (const Case& c : cases) {
    CRadioGroupControlEditor group;
    EXPECT_EQ(DescriptionError(group, std::string("!RadioGroup(('rg01')('ctl1')") + c.list + ")"), c.error) << c.list;
    if (c.error == 0) {
      EXPECT_EQ(group.IsHighlightEnabled(), c.enabled) << c.list;
    }
  }
  bool described = false;
  auto view = Describe("!RadioGroup(('rg01')('ctl1')(\"EnableHighlight\"))", &described);
  ASSERT_NE(dynamic_cast<CRadioGroupControlEditor*>(view.get()), nullptr);
  EXPECT_EQ(static_cast<CRadioGroupControlEditor*>(view.get())->GetControlId(), Code("ctl1"));
}
