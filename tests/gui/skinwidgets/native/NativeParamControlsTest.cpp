// The native controls bound to a parameter, driven through the stand-in's
// "Edit", "Button" and "ComboBox": typed entries (refused, clamped, focus
// gestures, live update), the check box's half-way rule and click, and the
// drop-down list's selection and its gestures (a choice, the item already
// selected, a cancel, no items, one item).
#include "gui/skinwidgets/native/ParamCheckBox.h"
#include "gui/skinwidgets/native/ParamDropDownList.h"
#include "gui/skinwidgets/native/ParamTextEditBox.h"

#include "tests/datamodel/support/ControlFakes.h"
#include "tests/gui/controls/ControlTestSupport.h"

#include <string>
#include <vector>

namespace {

using ControlTest::Lines;
using Pollux::DataModel::GUIWidgets::CGUISysParamCheckBox;
using Pollux::DataModel::GUIWidgets::CGUISysParamDropDownList;
using Pollux::DataModel::GUIWidgets::CGUISysParamTextEditBox;

// A parameter that logs, in order, its captures, releases and the values
// written to it (also a value equal to the one held).
class CLoggingParam : public Pollux::Testing::CCountingParam {
 public:
  CLoggingParam(int type, double min, double max, double value) : CCountingParam(type, min, max, value) {
    log.clear();
  }
  // The log entry comes before the base call, so anything that call sets off is logged after it.
  // The value logged is the one handed in, whatever the base class then makes of it.
  void SetValue(double value) override {
    log.push_back("set " + Format(value));
    CCountingParam::SetValue(value);
  }
  void Capture() override {
    log.push_back("capture");
    CCountingParam::Capture();
  }
  void Release() override {
    log.push_back("release");
    CCountingParam::Release();
  }
  // "%g" drops trailing zeros, so a write of 5.0 is logged as "set 5" and the expected logs are
  // written that way.
  static std::string Format(double value) {
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
  }
  Lines log;
};

class NativeParamControlsTest : public ControlTest::ControlFixture {
 protected:
  // Reads the text back from the window itself, so a test sees what the box displays and not what
  // the parameter holds. Text beyond 255 characters would be cut.
  static std::string Shown(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
  }
};

// A real parameter 0..10 at 5, shown as "{value}" with "%.1f".
class ParamTextEditBoxTest : public NativeParamControlsTest {
 protected:
  void SetUp() override {
    NativeParamControlsTest::SetUp();
    // Template and number format are in place before the window is created, so the first text it
    // shows is already formatted. The log is emptied last, so a test sees only the calls it causes
    // itself.
    box_.GetTextControl().GetFormatter().SetTextTemplate("{value}");
    ASSERT_TRUE(box_.GetTextControl().SetNumberFormat("%.1f"));
    box_.SetPosition(WidgetTest::C2DPoint(10, 10));
    ASSERT_TRUE(box_.Create(&panel_));
    param_.log.clear();
  }
  void Focus() {
    box_.SetFocus(true);
    PumpTranslated();
  }
  // Replaces the box's text as the user would: select all, type.
  static void Type(CGUISysParamTextEditBox& box, const char* text) {
    // Selecting from 0 to -1 covers the whole text, so the first character typed replaces it.
    // TypeText names no window, so the callers give the box the focus first.
    SendMessageA(box.GetHandle(), EM_SETSEL, 0, -1);
    Win32TestDriver::TypeText(text);
    PumpTranslated();
  }
  void Type(const char* text) { Type(box_, text); }

  // Declared before the box that is built on it, so it is constructed first and destroyed last.
  CLoggingParam param_{2, 0, 10, 5};
  CGUISysParamTextEditBox box_{param_};
};

TEST_F(ParamTextEditBoxTest, StartsWithTheFormattedValueAndWithoutLiveUpdate) {
  EXPECT_FALSE(box_.IsLiveTextUpdate());
  EXPECT_EQ(Shown(box_.GetHandle()), "5.0");
  EXPECT_EQ(&box_.GetTextControl().GetControlledParam(), &param_);
  // 2.25 lies exactly between 2.2 and 2.3, and "%.1f" is expected to give the even digit, 2.2. The
  // parameter itself keeps 2.25.
  param_.SetValue(2.25);  // a change from elsewhere
  EXPECT_EQ(Shown(box_.GetHandle()), "2.2");
}

TEST_F(ParamTextEditBoxTest, ReturnWritesTheEntryAndShowsWhatTheParameterHolds) {
  struct SCase {
    const char* typed;
    double value;
    const char* shown;
  } const cases[] = {
      {"abc", 5.0, "5.0"},   // refused: unchanged
      {"12", 10.0, "10.0"},  // clamped to the maximum
      {"-3", 0.0, "0.0"},    // and to the minimum
      {"7.25", 7.25, "7.2"},
  };
  Focus();
  // The cases share one parameter and run in order: "abc" has to come first, because its expected
  // 5.0 is the value from the fixture. The focus stays in the box throughout, so no write from
  // leaving it mixes with those of Return.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t writes = param_.written.size();
    Type(c.typed);
    EXPECT_EQ(param_.written.size(), writes);  // typing alone writes nothing
    Tap(VK_RETURN);
    EXPECT_DOUBLE_EQ(param_.GetValue(), c.value);
    EXPECT_EQ(Shown(box_.GetHandle()), c.shown);
    EXPECT_EQ(GetFocus(), box_.GetHandle());
  }
  // The refused entry wrote nothing.
  EXPECT_EQ(param_.written, (std::vector<double>{10.0, 0.0, 7.25}));
}

// The box writes on leaving even if nothing was typed: the text "5.0" is read back as 5 and set
// again between the capture taken on focus and the release. The log shows this repeated write
// because it also records equal values.
TEST_F(ParamTextEditBoxTest, FocusingAndLeavingWritesTheUnchangedTextOnceInsideOneGesture) {
  Focus();
  EXPECT_TRUE(param_.IsCaptured());
  SetFocus(panel_.GetHandle());
  PumpTranslated();
  EXPECT_EQ(param_.log, (Lines{"capture", "set 5", "release"}));
  EXPECT_FALSE(param_.IsCaptured());
}

TEST_F(ParamTextEditBoxTest, LiveUpdateWritesEveryKeystrokeInsideTheFocusGesture) {
  box_.SetLiveTextUpdate(true);
  Focus();
  // The keystroke sets 7, and the box then shows the parameter's own formatting, "7.0". The next
  // Type selects all of that first, so "3" replaces it and is not appended.
  Type("7");
  EXPECT_EQ(Shown(box_.GetHandle()), "7.0");
  Type("3");
  EXPECT_EQ(param_.log, (Lines{"capture", "set 7", "set 3"}));
  EXPECT_TRUE(param_.IsCaptured());
  param_.log.clear();
  // Return writes the entry once more, closes the gesture and opens a new one at once, because the
  // box still has the focus. The parameter therefore ends up captured again.
  Tap(VK_RETURN);
  EXPECT_EQ(param_.log, (Lines{"set 3", "release", "capture"}));
  EXPECT_TRUE(param_.IsCaptured());
}

TEST_F(ParamTextEditBoxTest, DestroyedWithTheFocusItReleasesTheParameterWithoutWriting) {
  // Declared outside the block so that it outlives the box, whose destructor still has to release
  // it. The log is not cleared after Create, so the expected two entries also show that building
  // the box neither captures nor writes.
  CLoggingParam param(2, 0, 10, 5);
  {
    CGUISysParamTextEditBox box(param);
    box.SetPosition(WidgetTest::C2DPoint(10, 50));
    ASSERT_TRUE(box.Create(&panel_));
    box.SetFocus(true);
    PumpTranslated();
    // Live update is off by default, so the 9 is only in the box's text and is lost when the box
    // is destroyed.
    Type(box, "9");
  }
  EXPECT_EQ(param.log, (Lines{"capture", "release"}));
  EXPECT_FALSE(param.IsCaptured());
}

TEST_F(ParamTextEditBoxTest, EditsTheParameterItIsConnectedTo) {
  CLoggingParam other(2, 0, 100, 40);
  box_.GetTextControl().Connect(&other);
  EXPECT_EQ(Shown(box_.GetHandle()), "40.0");
  Focus();
  // 55 fits the 0..100 range of the connected parameter but not the fixture's 0..10, so a clamp to
  // the wrong range would show up as 10.
  Type("55");
  Tap(VK_RETURN);
  EXPECT_DOUBLE_EQ(other.GetValue(), 55.0);
  EXPECT_DOUBLE_EQ(param_.GetValue(), 5.0);
  // The focus leaves before the box is connected back, so the gesture on the local parameter is
  // closed while that parameter is still connected.
  SetFocus(panel_.GetHandle());
  PumpTranslated();
  EXPECT_FALSE(other.IsCaptured());
  box_.GetTextControl().Connect(&param_);  // other goes first
}

class ParamCheckBoxTest : public NativeParamControlsTest {
 protected:
  void Make(CGUISysParamCheckBox& box) {
    box.SetSize(WidgetTest::C2DSize(80, 20));
    box.SetPosition(WidgetTest::C2DPoint(10, 10));
    // A failed ASSERT returns from this helper only; the calling test would go on with a box that
    // has no window.
    ASSERT_TRUE(box.Create(&panel_));
  }
};

TEST_F(ParamCheckBoxTest, IsCheckedAboveOneHalf) {
  CLoggingParam param(2, 0, 1, 0.5);
  CGUISysParamCheckBox box(param);
  Make(box);
  const struct {
    double value;
    bool checked;
  } cases[] = {{0.5, false}, {0.51, true}, {0.0, false}, {1.0, true}, {0.49, false}};
  // The threshold is strict: exactly 0.5 is unchecked and 0.51 is checked. The values cross the
  // half in both directions, so a state that only ever switched on would be caught.
  for (const auto& c : cases) {
    param.SetValue(c.value);
    EXPECT_EQ(box.IsChecked(), c.checked) << c.value;
  }
  param.log.clear();
  // Redrawing only reads the parameter: no capture and no write may come from it.
  box.Invalidate();
  EXPECT_TRUE(param.log.empty());
}

TEST_F(ParamCheckBoxTest, AClickSetsABooleanParameterToTheNewStateInsideOneGesture) {
  CLoggingParam param(0, 0, 1, 0);
  CGUISysParamCheckBox box(param);
  Make(box);
  EXPECT_FALSE(box.IsChecked());
  param.log.clear();
  // The point (15, 15) lies inside the box, which covers x 10 to 90 and y 10 to 30 of the panel.
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, At(15, 15));
  PumpTranslated();
  EXPECT_TRUE(box.IsChecked());
  // Within the gesture the value already held is written first and the new state second. The call
  // to Click below follows the same order from the other side: 1, then 0.
  EXPECT_EQ(param.log, (Lines{"capture", "set 0", "set 1", "release"}));
  param.log.clear();
  box.Click();
  EXPECT_FALSE(box.IsChecked());
  EXPECT_EQ(param.log, (Lines{"capture", "set 1", "set 0", "release"}));
  EXPECT_DOUBLE_EQ(param.GetValue(), 0.0);
}

TEST_F(ParamCheckBoxTest, AParameterWithMorePositionsJumpsToAnEndOfItsRange) {
  CLoggingParam param(2, -10, 10, -2);
  CGUISysParamCheckBox box(param);
  Make(box);
  // -2 in the range -10..10 is the position 0.4, so the box starts unchecked and the click goes to
  // the maximum. The second click starts from a checked box and goes to the minimum; the original
  // -2 does not come back.
  box.Click();
  EXPECT_DOUBLE_EQ(param.GetValue(), 10.0);
  EXPECT_TRUE(box.IsChecked());
  box.Click();
  EXPECT_DOUBLE_EQ(param.GetValue(), -10.0);
}

// The list answers from the script: an index, or -1 for a cancel.
class ParamDropDownListTest : public NativeParamControlsTest {
 protected:
  void Make(CGUISysParamDropDownList& list, int items) {
    list.SetSize(WidgetTest::C2DSize(100, 24));
    list.SetPosition(WidgetTest::C2DPoint(10, 10));
    ASSERT_TRUE(list.Create(&panel_));
    list.ReserveItems(items, 16);
    for (int i = 0; i < items; ++i) list.AddItem(("item " + std::to_string(i)).c_str());
    list.Invalidate();
  }
  void Choose(long long answer) {
    // The answer is queued before the click because the list takes it once it opens. The count of
    // zero at the end proves that the list did open and use it; without that check, a test
    // expecting no change could pass on a click that missed.
    Win32TestDriver::ScriptModalAnswer(
        Win32TestDriver::ModalAnswer{Win32TestDriver::ModalKind::DropDownList, answer, "", ""});
    Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, At(20, 20));
    PumpTranslated();
    EXPECT_EQ(Win32TestDriver::CountScriptedAnswers(), 0u);
  }
  // The list's own notification, as the panel reflects it.
  void Notify(CGUISysParamDropDownList& list, WORD code) {
    // Builds the message a combo box sends its parent: control id in the low word, notification
    // code in the high word, window handle in the LPARAM. This lets a test deliver codes that the
    // list would not send by itself.
    SendMessageA(panel_.GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list.GetHandle()), code),
                 reinterpret_cast<LPARAM>(list.GetHandle()));
  }
  // Three values: 0, 1, 2.
  CLoggingParam param_{1, 0, 2, 0};
};

TEST_F(ParamDropDownListTest, SelectsTheItemOfThePosition) {
  CGUISysParamDropDownList list(param_);
  Make(list, 3);
  for (int value : {0, 1, 2, 0}) {
    param_.SetValue(value);
    EXPECT_EQ(list.GetSelection(), value);
  }
  // Five items over the three positions: the position rounded half up.
  list.AddItem("item 3");
  list.AddItem("item 4");
  // The loop above ended at 0, so this is a real change. Value 1 of 0..2 is the position 0.5, and
  // half of the four steps between five items is item 2.
  param_.SetValue(1);
  EXPECT_EQ(list.GetSelection(), 2);
}

TEST_F(ParamDropDownListTest, AChoiceSetsItsPositionInsideOneGesture) {
  CGUISysParamDropDownList list(param_);
  Make(list, 3);
  param_.log.clear();
  // Item 1 of three lies at 1 / 2 = 0.5 of the range, which is the value 1 in 0..2; item 2 lies at
  // 1.0, the value 2.
  Choose(1);
  EXPECT_EQ(param_.log, (Lines{"capture", "set 1", "release"}));
  EXPECT_DOUBLE_EQ(list.GetControl().GetPosition(), 0.5);
  EXPECT_EQ(list.GetSelection(), 1);
  param_.log.clear();
  Choose(2);
  EXPECT_EQ(param_.log, (Lines{"capture", "set 2", "release"}));
}

TEST_F(ParamDropDownListTest, TheItemAlreadySelectedCapturesAndReleasesOnceAndChangesNothing) {
  CGUISysParamDropDownList list(param_);
  Make(list, 3);
  param_.SetValue(1);
  param_.log.clear();
  // Picking the current item still opens and closes a gesture, but with no write inside it.
  Choose(1);
  EXPECT_EQ(param_.log, (Lines{"capture", "release"}));
  EXPECT_FALSE(param_.IsCaptured());
  EXPECT_DOUBLE_EQ(param_.GetValue(), 1.0);
}

TEST_F(ParamDropDownListTest, ACancelChangesNothingAndLeavesTheParameterReleased) {
  CGUISysParamDropDownList list(param_);
  Make(list, 3);
  param_.log.clear();
  Choose(-1);
  // Unlike a repeated choice, a cancel does not even capture.
  EXPECT_EQ(param_.log, Lines{});
  EXPECT_FALSE(param_.IsCaptured());
  EXPECT_FALSE(list.GetControl().IsCaptured());
  EXPECT_EQ(list.GetSelection(), 0);
}

TEST_F(ParamDropDownListTest, AListWithoutItemsNeverWrites) {
  CGUISysParamDropDownList list(param_);
  Make(list, 0);
  param_.SetValue(2);
  EXPECT_EQ(list.GetSelection(), -1);
  param_.log.clear();
  Choose(-1);
  // The codes of an accepted choice, sent by hand. With no item selected there is no position to
  // write, so the gesture stays empty and the value keeps its 2.
  Notify(list, CBN_SELENDOK);
  Notify(list, CBN_SELCHANGE);
  Notify(list, CBN_CLOSEUP);
  EXPECT_EQ(param_.log, (Lines{"capture", "release"}));
  EXPECT_DOUBLE_EQ(param_.GetValue(), 2.0);
}

TEST_F(ParamDropDownListTest, AOneItemListWritesTheStartOfTheRange) {
  CGUISysParamDropDownList list(param_);
  Make(list, 1);
  // The only item is selected even though the parameter stands at the end of its range. With a
  // single item there are no steps to divide the range by, so choosing it is expected to write the
  // start, 0.
  param_.SetValue(2);
  EXPECT_EQ(list.GetSelection(), 0);
  // The item is selected already: the list itself reports no change.
  param_.log.clear();
  Notify(list, CBN_SELENDOK);
  Notify(list, CBN_SELCHANGE);
  Notify(list, CBN_CLOSEUP);
  EXPECT_EQ(param_.log, (Lines{"capture", "set 0", "release"}));
  EXPECT_DOUBLE_EQ(param_.GetValue(), 0.0);
}

}  // namespace
