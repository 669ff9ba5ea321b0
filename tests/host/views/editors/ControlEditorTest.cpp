/*
 * Checks how editors find the control view they edit, share it with other editors and let go of
 * it. A test builds a tree of views, gives them ids and opens the root, whose attach pass does the
 * binding; detaching the root undoes it. While bound, an editor reads and sets the value in the
 * control view, and while unbound it keeps a value of its own. Clicks on a process control are
 * checked through the shared log, where the order of touches, value changes and token servicing
 * can be read. Descriptions and the library's factories come last.
 */
#include "host/views/editors/ControlEditor.h"

#include "host/library/module/LibraryVersion.h"
#include "host/views/controls/ControlView.h"
#include "host/views/editors/SliderControlEditor.h"
#include "tests/host/views/support/TestEditors.h"
#include "tests/host/views/support/TouchLoggingProcess.h"
#include "tests/host/views/support/ViewFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

using ::testing::ElementsAre;

namespace {

// The helpers hand each new view to the parent, which owns it from then on. The pointers they
// return are for looking at the view and end with the tree.
class ControlEditors : public ViewFixture {
 protected:
  // A control view of the id, added to the parent.
  static CControlView* AddControl(CPlugInView& parent, OSType id, CControlView* view = new CControlView) {
    view->SetId(id);
    parent.AddSubView(view, false);
    return view;
  }
  // Without a log the editor adds no lines of its own, so a test can compare log_ with what other
  // objects wrote.
  static CountingEditor* AddEditor(CPlugInView& parent, OSType controlId, std::vector<std::string>* log = nullptr,
                                   const std::string& name = "") {
    auto* editor = new CountingEditor(controlId, log, name);
    editor->SetEnabled(true);
    parent.AddSubView(editor, false);
    return editor;
  }
  static std::vector<CPlugInView*> SubViews(CPlugInView& view) {
    std::vector<CPlugInView*> views;
    for (CPlugInView* sub = view.GetFirstSubView(); sub != nullptr; sub = sub->GetNextSibling()) views.push_back(sub);
    return views;
  }
};

// An editor whose tracking fails.
class FailingEditor : public CountingEditor {
 public:
  using CountingEditor::CountingEditor;
  // Stands for a failure in the middle of a click, after the touch has begun.
  void TrackMouse(EventRecord*, bool) override { throw CDAEError(DAEErrorCode::kCheckFailed); }
};

// An editor whose tracking does nothing, so that the click's own wait shows.
class StillEditor : public CountingEditor {
 public:
  using CountingEditor::CountingEditor;
  void TrackMouse(EventRecord*, bool) override {}
};

}  // namespace

// These three codes mean that no control is wanted. The editor then neither looks for a control
// view nor has one made, and answers the questions about steps, defaults and highlighting with
// fixed values.
TEST_F(ControlEditors, AnEditorBoundToNoControlEditsItsOwnValue) {
  for (OSType id : {Code("NONE"), Code("NoID"), Code("NoId")}) {
    CPlugInView root;
    AddControl(root, id);  // even a control view of that id binds nothing
    CountingEditor* editor = AddEditor(root, id);
    root.Open();
    EXPECT_EQ(editor->GetControlView(), nullptr);
    EXPECT_EQ(SubViews(root).size(), 2u);  // and none is made
    editor->SetValue(5);
    EXPECT_EQ(editor->GetValue(), 5);
    // Without a control there is a single step, number 0. Setting step 3 therefore leaves the
    // value at 5, and the conversions between step and value give 0 for whatever goes in.
    EXPECT_EQ(editor->GetNumSteps(), 1);
    EXPECT_EQ(editor->GetStep(), 0);
    editor->SetStep(3);
    EXPECT_EQ(editor->GetValue(), 5);
    EXPECT_EQ(editor->StepToValue(2), 0);
    EXPECT_EQ(editor->ValueToStep(INT32_MAX), 0);
    EXPECT_EQ(editor->GetDefaultValue(), 0);
    EXPECT_FALSE(editor->IsHighlighted());
    // Filled with other values first, to show that all three results are written. The index
    // further down is the opposite case: it keeps its 77, so a caller has to initialise it.
    int16_t colour = 9, code = 9;
    char name[256] = "x";
    editor->GetHighlightInfo(&colour, &code, name);
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(code, 0);
    EXPECT_STREQ(name, "");
    int32_t index = 77;
    editor->GetProcessControlIndex(&index);
    EXPECT_EQ(index, 77);  // nothing written
  }

  CountingEditor lone;
  lone.SetSize(R(10, 20, 31, 61));
  Point centre{0, 0};
  lone.GetValuePoint(&centre);
  // Halves are dropped: (10 + 31) / 2 gives 20 and (20 + 61) / 2 gives 40.
  EXPECT_EQ(centre.v, 20);
  EXPECT_EQ(centre.h, 40);
}

TEST_F(ControlEditors, EditorsOfOneIdShareOneControlViewAndHearOfItInTheOrderTheyAttached) {
  CPlugInView root;
  CControlView* control = AddControl(root, Code("ctl1"));
  auto* holder = new TestView(log_, "holder", R(0, 0, 100, 100));
  root.AddSubView(holder, false);
  CountingEditor* first = AddEditor(*holder, Code("ctl1"), &log_, "first");
  CountingEditor* second = AddEditor(*holder, Code("ctl1"), &log_, "second");
  CountingEditor* elsewhere = AddEditor(root, Code("hold"));  // the id of a view of another kind
  // Early enough although the editor was added before, because ids are looked up when the root
  // opens. The view that has this id is no control view, so the editor stays unbound and no new
  // control view is made.
  holder->SetId(Code("hold"));
  root.Open();
  EXPECT_EQ(first->GetControlView(), control);
  EXPECT_EQ(second->GetControlView(), control);
  EXPECT_EQ(elsewhere->GetControlView(), nullptr);
  // Each editor is told of the value once as it is bound.
  EXPECT_THAT(log_, ElementsAre("first: value changed", "second: value changed"));

  log_.clear();
  first->SetValue(1234);
  // Seen at once, before the refresh, because both editors read the one control view.
  EXPECT_EQ(second->GetValue(), 1234);
  control->RefreshEditors();
  // Setting the value and refreshing together send one notice to each editor, not two.
  EXPECT_THAT(log_, ElementsAre("first: value changed", "second: value changed"));

  // A second binding is refused; a release is not.
  CControlView other;
  EXPECT_EQ(Thrown([&] { first->BindControl(&other); }), DAEErrorCode::kCheckFailed);
  // Attaching again without a detach in between counts as a second binding, even to the same
  // control.
  EXPECT_EQ(Thrown([&] { first->Attach(); }), DAEErrorCode::kCheckFailed);
  EXPECT_EQ(first->GetControlView(), control);

  root.Detach();
  EXPECT_EQ(first->GetControlView(), nullptr);
  EXPECT_EQ(control->GetFirstEditor(), nullptr);
}

// The editor sits in the holder, but the new view goes to the root, where editors elsewhere in the
// tree can find it too.
TEST_F(ControlEditors, AnIdNoViewHasGetsANewProcessControlViewUnderTheTopmostView) {
  CPlugInView root;
  auto* holder = new TestView(log_, "holder", R(0, 0, 100, 100));
  root.AddSubView(holder, false);
  CountingEditor* editor = AddEditor(*holder, Code("new1"));
  root.AddSubView(new TestView(log_, "other", R(0, 0, 10, 10)), false);
  root.Open();
  const auto views = SubViews(root);
  ASSERT_EQ(views.size(), 3u);
  auto* made = dynamic_cast<CProcessControlView*>(views[2]);  // after the first sub-view's last sibling
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetId(), Code("new1"));
  EXPECT_EQ(editor->GetControlView(), made);

  // A topmost view without sub-views gets none.
  CPlugInView lone;
  // The new view is appended to the siblings of the first sub-view. With no sub-view to start from
  // the result is null, and the tree is left as it was.
  EXPECT_EQ(CControlEditor::FindOrCreateControlView(&lone, Code("new2")), nullptr);
  EXPECT_EQ(lone.GetFirstSubView(), nullptr);
  EXPECT_EQ(CControlEditor::FindOrCreateControlView(nullptr, Code("new2")), nullptr);
}

TEST_F(ControlEditors, AClickOnAProcessControlIsFramedByOneTouchOnEveryWayOut) {
  // Declared before the root, so it is destroyed after the views, one of which keeps a pointer to
  // it.
  TouchLoggingProcess process(log_);
  int32_t defaultValue = 0;
  // Asked from the process, so that the expected line follows whatever default it has.
  process.GetControlDefaultValue(3, &defaultValue);
  const std::string setDefault = "set 3 to " + std::to_string(defaultValue);

  CPlugInView root;
  auto* control = static_cast<CProcessControlView*>(AddControl(root, Code("ctl3"), new CProcessControlView));
  control->SetProcessControl(&process, 3, false);
  CountingEditor* editor = AddEditor(root, Code("ctl3"));
  auto* failing = new FailingEditor(Code("ctl3"));
  failing->SetEnabled(true);
  root.AddSubView(failing, false);
  auto* still = new StillEditor(Code("ctl3"));
  still->SetEnabled(true);
  root.AddSubView(still, false);
  root.Open();
  int32_t index = 0;
  editor->GetProcessControlIndex(&index);
  EXPECT_EQ(index, 3);

  // The default value, while the host runs until the button goes up.
  EventRecord click = MouseEvent(5, 5);
  click.modifiers = CControlEditor::kDefaultValueModifier;
  // The button counts as held for two polls, which is why two lines of token servicing are
  // expected before the touch ends.
  HostTestDriver::HoldMouseButton(2);
  editor->Click(&click);
  EXPECT_THAT(log_, ElementsAre("begin touch 3", setDefault, "service tokens", "service tokens", "end touch 3"));

  // Not a mouse-down: no touch.
  log_.clear();
  // The default value is still set, but there is neither a touch around it nor a wait for the
  // button.
  click.what = 0;
  editor->Click(&click);
  EXPECT_THAT(log_, ElementsAre(setDefault));

  // A tracked click; the tokens are serviced until the button goes up.
  log_.clear();
  EventRecord plain = MouseEvent(5, 5);
  HostTestDriver::HoldMouseButton(2);
  still->Click(&plain);
  EXPECT_THAT(log_, ElementsAre("begin touch 3", "service tokens", "service tokens", "end touch 3"));

  // An error while tracking still ends the touch.
  log_.clear();
  // The error leaves before the wait for the button, so there is no token servicing between the
  // two lines, and it still reaches the caller.
  EXPECT_EQ(Thrown([&] { failing->Click(&plain); }), DAEErrorCode::kCheckFailed);
  EXPECT_THAT(log_, ElementsAre("begin touch 3", "end touch 3"));

  // Unbound: nothing to touch.
  log_.clear();
  root.Detach();
  // A mouse-down again, so that the empty log is due to the missing control and not to the kind of
  // event.
  click.what = 1;
  editor->Click(&click);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(editor->GetValue(), 0);  // its own value, the default of no control
}

TEST_F(ControlEditors, TheDescriptionNamesTheControlByItsCodeAlone) {
  bool described = false;
  auto slider = Describe("!Slider(('sl01')('ctl1')())", &described);
  ASSERT_TRUE(described);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(static_cast<CControlEditor*>(slider.get())->GetControlId(), Code("ctl1"));
  EXPECT_EQ(slider->GetId(), Code("sl01"));

  // A plain editor reads just the lists for the view and for the control, so these texts need no
  // third list for the slider.
  CControlEditor reader;
  // The two errors tell the cases apart: a wrong kind of element or one too many fails a check,
  // while a missing code or a missing list is a null pointer.
  EXPECT_EQ(DescriptionError(reader, "!Slider(('sl01')(5))"), DAEErrorCode::kCheckFailed);
  EXPECT_EQ(DescriptionError(reader, "!Slider(('sl01')('ctl1' 'ctl2'))"), DAEErrorCode::kCheckFailed);
  EXPECT_EQ(DescriptionError(reader, "!Slider(('sl01')())"), DAEErrorCode::kNullPointer);
  EXPECT_EQ(DescriptionError(reader, "!Slider(('sl01'))"), DAEErrorCode::kNullPointer);

  // A number for the code, a second code, no code, no list: the reader deletes
  // the half-made view (the fixture checks every pattern share came back).
  for (const std::string& text :
       {std::string("!Slider(('sl01')(5)())"), std::string("!Slider(('sl01')('ctl1' 'ctl2')())"),
        std::string("!Slider(('sl01')()())"), std::string("!Slider(('sl01'))")}) {
    // Set to true in each round, so that a call that left it alone would be noticed.
    described = true;
    EXPECT_EQ(Describe(text, &described), nullptr) << text;
    EXPECT_FALSE(described) << text;
  }
}

// The caller owns what a factory returns. Comparing typeid instead of casting makes sure that it
// is exactly this class and not one derived from it.
TEST_F(ControlEditors, TheLibrarysFactoriesMakeDefaultViews) {
  std::unique_ptr<CControlView> control(CreateControlView());
  std::unique_ptr<CControlEditor> editor(CreateControlEditor());
  std::unique_ptr<CSliderControlEditor> slider(CreateSliderControlEditor());
  // References, so that typeid evaluates no call.
  const CControlView& controlView = *control;
  const CControlEditor& editorView = *editor;
  const CSliderControlEditor& sliderView = *slider;
  EXPECT_EQ(typeid(controlView), typeid(CControlView));
  EXPECT_EQ(typeid(editorView), typeid(CControlEditor));
  EXPECT_EQ(typeid(sliderView), typeid(CSliderControlEditor));
  // A control view nobody has set starts at the lowest value and not at 0, and a new editor starts
  // with the code for no control.
  EXPECT_EQ(control->GetValue(), INT32_MIN);
  EXPECT_EQ(control->GetNumSteps(), 1);
  EXPECT_EQ(editor->GetControlId(), Code("NONE"));
  EXPECT_FALSE(slider->IsReversed());
}
