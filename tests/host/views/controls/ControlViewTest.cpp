/*
 * Checks how control views take their settings from text descriptions, spread their steps over the
 * whole 32-bit range and keep their editors informed. An editor joins a control's list, is told of
 * the value at once and then answers for the control; either side may be destroyed first and
 * undoes the link. A process control view takes its value, steps and texts from the process while
 * bound, and falls back on its own fields when unbound. Editors and processes write to one shared
 * log, which shows the order of events.
 */
#include "host/views/controls/ControlView.h"

#include "HostRequests.h"
#include "host/views/descriptions/ViewKeywords.h"
#include "hostdriver/Engine.h"
#include "tests/host/library/support/TestGroups.h"
#include "tests/host/views/support/TestEditors.h"
#include "tests/host/views/support/TouchLoggingProcess.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>

using ::testing::ElementsAre;

namespace {

class ControlValueViews : public ViewFixture {
 protected:
  void TearDown() override {
    RecordingGroup group;
    // The callback is not held by a single group: a fresh group can clear what a test's own group
    // has set. Left in place, it would reach the next test.
    group.SetHostCallback(nullptr);
    HostTestDriver::ClearReceivedRequests();
    ViewFixture::TearDown();
  }
  // A control view of so many steps at the value, from a description.
  static std::unique_ptr<CControlView> Control(int32_t steps, int32_t value = INT32_MIN) {
    auto view =
        Describe("!ProcessControl(('pc01')(\"Mix\" " + std::to_string(steps) + " " + std::to_string(value) + "))");
    // The caller owns the view, and gets null when the description yields none.
    return std::unique_ptr<CControlView>(dynamic_cast<CControlView*>(view.release()));
  }
  std::vector<std::string> log_;
};

// A control view whose setter leaves a mark, to show the description's
// initial value goes through the class's own setter.
class MarkingControlView : public CControlView {
 public:
  // The added one makes the path visible: a described 40 must read 41.
  void SetValue(int32_t value) override { CControlView::SetValue(value + 1); }
};

}  // namespace

TEST_F(ControlValueViews, StepsSpreadOverTheWholeRangeWithTheMiddleOfAnOddCountAtZero) {
  // The steps divide the range evenly: step 1 of 4 is -2147483648 + 4294967295 / 3 = -715827883. A
  // step past the last gives the top value, but with a single step the result stays INT32_MIN.
  struct Case {
    int32_t steps;
    int32_t step;
    int32_t value;
  } toValue[] = {{1, 0, INT32_MIN}, {1, 1, INT32_MIN}, {1, 7, INT32_MIN}, {3, 0, INT32_MIN},
                 {3, 1, 0},         {3, 2, INT32_MAX}, {4, 0, INT32_MIN}, {4, 1, -715827883},
                 {4, 3, INT32_MAX}, {5, 2, 0},         {3, 9, INT32_MAX}};
  for (const Case& c : toValue) {
    auto control = Control(c.steps);
    EXPECT_EQ(control->StepToValue(c.step), c.value) << c.steps << " steps, step " << c.step;
  }
  // A value between two steps goes to one of them: 0 lies midway between steps 1 and 2 of four and
  // goes to the upper one. With one step the answer is 0.
  struct Back {
    int32_t steps;
    int32_t value;
    int32_t step;
  } toStep[] = {{1, INT32_MAX, 0}, {1, 0, 0}, {3, 0, 1},          {3, INT32_MAX, 2},
                {3, INT32_MIN, 0}, {4, 0, 2}, {4, -715827883, 1}, {2, 0, 1}};
  for (const Back& c : toStep) {
    auto control = Control(c.steps);
    EXPECT_EQ(control->ValueToStep(c.value), c.step) << c.steps << " steps, value " << c.value;
  }

  auto control = Control(3);
  control->SetStep(2);
  EXPECT_EQ(control->GetValue(), INT32_MAX);
  EXPECT_EQ(control->GetStep(), 2);
}

TEST_F(ControlValueViews, TheValueTextIsTheDecimalOfTheUpperSixteenBits) {
  CControlView control;
  // The lower sixteen bits are dropped, not rounded, so 0x0005FFFF is still 5. The maximum counts
  // characters: 32767 with a maximum of 3 is cut to 327.
  struct Case {
    int32_t value;
    int32_t maximum;
    std::string text;
  } cases[] = {{0x00050000, 255, "5"}, {static_cast<int32_t>(0xFFFF0000), 255, "-1"},
               {0x0005FFFF, 255, "5"}, {INT32_MIN, 255, "-32768"},
               {0x7FFF0000, 3, "327"}, {0, 255, "0"}};
  for (const Case& c : cases) {
    // The buffer starts as a counted string of nine letters, so a result that was appended, or
    // left the length byte alone, would show.
    unsigned char text[256] = {9, 'l', 'e', 'f', 't', 'o', 'v', 'e', 'r', 's'};
    control.GetValueString(c.value, text, c.maximum);
    EXPECT_EQ(TextOf(text), c.text) << c.value;
  }
  int32_t value = 7;
  // The base class takes no typed input: the text becomes 0, overwriting the 7, and even a digit
  // key is refused.
  control.ConvertTextToValue(&value, "12");
  EXPECT_EQ(value, 0);
  bool accepted = true;
  control.IsKeyAccepted('5', &accepted);
  EXPECT_FALSE(accepted);
}

TEST_F(ControlValueViews, AHighlightRedrawsTheEditorsOnlyWhenItChanges) {
  CControlView control;
  CountingEditor first, second;
  control.AddEditor(&first);
  control.AddEditor(&second);
  control.SetHighlighted(true);
  control.SetHighlighted(true);
  EXPECT_EQ(first.redraws, 1);
  EXPECT_EQ(second.redraws, 1);
  EXPECT_TRUE(first.IsHighlighted());  // the editors answer for their control

  control.SetHighlightInfo(2, 7, "Mix");
  control.SetHighlightInfo(2, 7, "Other name");  // only the name: no redraw
  EXPECT_EQ(first.redraws, 2);
  int16_t colour = 0, code = 0;
  char name[256] = "";
  first.GetHighlightInfo(&colour, &code, name);
  EXPECT_EQ(colour, 2);
  EXPECT_EQ(code, 7);
  // The new name is stored even though no redraw followed.
  EXPECT_STREQ(name, "Other name");
  control.SetHighlighted(false);
  EXPECT_EQ(first.redraws, 3);
}

TEST_F(ControlValueViews, ADescriptionGivesNameStepsInitialValueAndAnOptionalDefault) {
  auto control = Control(5, 1000);
  ASSERT_NE(control, nullptr);
  // Room for the length byte and 63 characters, the longest name the view keeps.
  unsigned char name[64] = {0};
  control->GetName(name);
  EXPECT_EQ(TextOf(name), "Mix");
  EXPECT_EQ(control->GetNumSteps(), 5);
  EXPECT_EQ(control->GetValue(), 1000);
  EXPECT_EQ(control->GetDefaultValue(), 0);
  EXPECT_EQ(control->GetId(), Code("pc01"));

  auto withDefault = Describe("!ScrollControl(('sc01')(\"" + std::string(70, 'n') + "\" 2 -5 77))");
  auto* scroll = dynamic_cast<CControlView*>(withDefault.get());
  ASSERT_NE(scroll, nullptr);
  scroll->GetName(name);
  EXPECT_EQ(TextOf(name), std::string(63, 'n'));  // at most 63 characters kept
  EXPECT_EQ(scroll->GetValue(), -5);
  EXPECT_EQ(scroll->GetDefaultValue(), 77);

  const std::vector<unsigned char> marking = Counted("MarkingControl");
  CCustomView::RegisterViewClass(marking.data(), &NewDescribedView<MarkingControlView>);
  auto marked = Describe("!MarkingControl(('mk01')(\"\" 2 40))");
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(static_cast<CControlView*>(marked.get())->GetValue(), 41);

  CControlView reader;
  // Read directly, a bad description throws: one element too many fails a check, a missing one is
  // a null pointer. Describe, used further down, gives no view and a false flag instead.
  EXPECT_EQ(DescriptionError(reader, "!ProcessControl(('pc01')(\"Mix\" 2 0 0 9))"), DAEErrorCode::kCheckFailed);
  EXPECT_EQ(DescriptionError(reader, "!ProcessControl(('pc01')(\"Mix\" 2))"), DAEErrorCode::kNullPointer);
  EXPECT_EQ(DescriptionError(reader, "!ProcessControl(('pc01'))"), DAEErrorCode::kNullPointer);

  // A fifth element, an element of the wrong kind, a missing one: no view.
  for (std::string settings : {"(\"Mix\" 2 0 0 9)", "(\"Mix\" 2 \"0\")", "(\"Mix\" 2)", "(3 2 0)"}) {
    bool described = true;
    EXPECT_EQ(Describe("!ProcessControl(('pc01')" + settings + ")", &described), nullptr) << settings;
    EXPECT_FALSE(described) << settings;
  }
}

TEST_F(ControlValueViews, EditorsJoinAtTheEndAndAreToldInTheOrderTheyJoined) {
  CControlView control;
  CountingEditor a(CPlugInView::kNoId, &log_, "a"), b(CPlugInView::kNoId, &log_, "b"),
      c(CPlugInView::kNoId, &log_, "c");
  for (CountingEditor* editor : {&a, &b, &c}) control.AddEditor(editor);
  EXPECT_EQ(a.GetControlView(), &control);
  // Joining tells only the new editor: three joins make three entries, not six.
  EXPECT_THAT(log_, ElementsAre("a: value changed", "b: value changed", "c: value changed"));

  log_.clear();
  control.RemoveEditor(&b);
  EXPECT_EQ(b.GetControlView(), nullptr);
  // Leaving also clears the editor's link to the next one, so b no longer points into the list.
  EXPECT_EQ(b.GetNextEditor(), nullptr);
  control.RemoveEditor(&b);       // no longer there
  control.RemoveEditor(nullptr);  // nothing
  control.AddEditor(nullptr);
  control.RefreshEditors();
  EXPECT_THAT(log_, ElementsAre("a: value changed", "c: value changed"));

  // An editor bound elsewhere is refused before it is linked.
  CControlView other;
  EXPECT_EQ(Thrown([&] { other.AddEditor(&a); }), DAEErrorCode::kCheckFailed);
  // Joining again is refused even on the same control, so an editor cannot be linked and told
  // twice.
  EXPECT_EQ(Thrown([&] { control.AddEditor(&a); }), DAEErrorCode::kCheckFailed);
  EXPECT_EQ(other.GetFirstEditor(), nullptr);
  log_.clear();
  control.RefreshEditors();
  EXPECT_THAT(log_, ElementsAre("a: value changed", "c: value changed"));

  // This only unbinds: the editors are locals of the test, and the control does not own them.
  control.RemoveAllEditors();
  EXPECT_EQ(control.GetFirstEditor(), nullptr);
  EXPECT_EQ(a.GetControlView(), nullptr);
  EXPECT_EQ(c.GetControlView(), nullptr);
}

TEST_F(ControlValueViews, EditorsAndControlViewsMayBeDeletedInEitherOrder) {
  auto control = std::make_unique<CControlView>();
  auto first = std::make_unique<CountingEditor>(), second = std::make_unique<CountingEditor>();
  control->AddEditor(first.get());
  control->AddEditor(second.get());
  first.reset();  // leaves the list
  EXPECT_EQ(control->GetFirstEditor(), second.get());
  control->RefreshEditors();
  // One notice came on joining and one from the refresh.
  EXPECT_EQ(second->valueChanges, 2);
  control.reset();  // unbinds the rest
  EXPECT_EQ(second->GetControlView(), nullptr);
  second->SetValue(12);  // its own value again
  EXPECT_EQ(second->GetValue(), 12);
}

TEST_F(ControlValueViews, ABoundProcessControlViewAnswersFromTheProcessAndAnUnboundOneFromItself) {
  TouchLoggingProcess process(log_);
  auto described = Describe("!ProcessControl(('ctl3')(\"Own\" 9 1234 55))");
  auto* view = static_cast<CProcessControlView*>(described.get());
  CountingEditor editor;
  view->AddEditor(&editor);
  const int32_t processValue = process.HostValue(3);
  // If the process held 1234 too, the checks below could not tell which source answered.
  ASSERT_NE(processValue, 1234);

  view->SetProcessControl(&process, 3, false);
  EXPECT_EQ(editor.valueChanges, 1);  // not told without refresh
  EXPECT_TRUE(log_.empty());          // the value taken is not sent back
  EXPECT_EQ(view->GetValue(), processValue);
  EXPECT_EQ(view->GetNumSteps(), 5);  // the control's 0 to 4
  int32_t expectedValue = 0;
  process.GetControlDefaultValue(3, &expectedValue);
  EXPECT_EQ(view->GetDefaultValue(), expectedValue);
  unsigned char text[256] = {0}, expectedText[256] = {0};
  view->GetValueString(INT32_MAX, text, 255);
  process.GetControlValueText(3, INT32_MAX, expectedText, 255);
  EXPECT_EQ(TextOf(text), TextOf(expectedText));
  int32_t converted = 1;
  view->ConvertTextToValue(&converted, "4");
  process.ConvertControlText(3, &expectedValue, "4");
  EXPECT_EQ(converted, expectedValue);

  view->SetValue(INT32_MAX);  // kept and sent
  EXPECT_THAT(log_, ElementsAre("set 3 to 2147483647"));
  EXPECT_EQ(process.HostValue(3), INT32_MAX);

  view->SetProcessControl(nullptr, 0, true);
  // The set and the unbinding with refresh add one notice between them.
  EXPECT_EQ(editor.valueChanges, 2);
  EXPECT_EQ(view->GetValue(), INT32_MAX);  // its own field, kept from the set
  // The described 9 steps, default of 55 and plain decimal text were only covered by the process
  // and now come back.
  EXPECT_EQ(view->GetNumSteps(), 9);
  EXPECT_EQ(view->GetDefaultValue(), 55);
  view->GetValueString(INT32_MAX, text, 255);
  EXPECT_EQ(TextOf(text), "32767");
  view->ConvertTextToValue(&converted, "4");
  EXPECT_EQ(converted, 0);
  view->SetValue(3);
  EXPECT_EQ(log_.size(), 1u);  // nothing sent while unbound
}

TEST_F(ControlValueViews, IdleServicesTheProcessTokensThenAsksTheHostToIdle) {
  TouchLoggingProcess process(log_);
  CProcessControlView view;
  view.Idle(nullptr);  // no callback, no process: nothing
  EXPECT_TRUE(HostTestDriver::ReceivedRequests().empty());
  EXPECT_TRUE(log_.empty());

  RecordingGroup group;
  group.SetHostCallback(HostTestDriver::HostCallback());
  // Drops whatever the setup may have caused, so that only requests made by Idle are counted.
  HostTestDriver::ClearReceivedRequests();
  view.SetProcessControl(&process, 1, false);
  view.Idle(nullptr);
  EXPECT_THAT(log_, ElementsAre("service tokens"));
  auto requests = HostTestDriver::ReceivedRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].code, HostRequest::kControlViewIdle);
  // Pins the number itself, so a renumbered constant fails too.
  EXPECT_EQ(requests[0].code, 16);
  EXPECT_TRUE(requests[0].componentWasNull);
  EXPECT_TRUE(requests[0].block.empty());

  // The tokens come first: a process that sees a request already made fails.
  log_.clear();
  HostTestDriver::ClearReceivedRequests();
  struct OrderCheck : TouchLoggingProcess {
    using TouchLoggingProcess::TouchLoggingProcess;
    // Notes how many requests exist when the tokens are serviced: 0 if the order holds, 1 if the
    // host was asked first.
    int32_t ServiceTokens() override {
      requestsBefore = HostTestDriver::ReceivedRequests().size();
      return TouchLoggingProcess::ServiceTokens();
    }
    // Starts at a value the check rejects, so an override that never runs fails as well.
    size_t requestsBefore = 99;
  } ordered(log_);
  view.SetProcessControl(&ordered, 1, false);
  view.Idle(nullptr);
  EXPECT_EQ(ordered.requestsBefore, 0u);
  EXPECT_EQ(HostTestDriver::ReceivedRequests().size(), 1u);

  // The local "ordered" is declared after the view and so destroyed before it; unbinding here
  // keeps the view from holding a dead process.
  view.SetProcessControl(nullptr, 0, false);  // unbound: the host still idles
  log_.clear();
  view.Idle(nullptr);
  EXPECT_TRUE(log_.empty());
  // Two requests since the last clear: one made while bound to "ordered", one unbound.
  EXPECT_EQ(HostTestDriver::ReceivedRequests().size(), 2u);
}
