// The control pages: the input and output variants, the curve list order,
// the "All Parameters" row, Learn in one row at a time, "Use global
// setting" switching the whole table, and a large table built with each
// control made once. Snapshots of both pages are written beside the test as
// settings_control_input.png and settings_control_output.png.
#include "plugin/editor/dialogs/MIDICCSettingsPane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "gui/skinwidgets/text/ParamTextControl.h"
#include "tests/plugin/editor/dialogs/support/SettingsDialogFixture.h"

namespace {

using Pollux::Audio::Plugin::CMIDICCSettingsPane;
using Pollux::Audio::Plugin::IMIDICCSetting;
using SettingsDialogTest::CentreOf;
using SettingsDialogTest::ChildrenOf;
using SettingsDialogTest::Contains;
using SettingsDialogTest::LabelsOf;
using SettingsDialogTest::Mode;
using Win32TestDriver::ClickButton;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalKind;
using Win32TestDriver::MouseButton;

void PumpTranslated() {
  MSG message;
  // Runs until the queue is empty, including the WM_CHAR messages that TranslateMessage adds on
  // the way, so text typed before the call has reached its box on return.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The range fields are light widgets without a window of their own, so ChildrenOf cannot find
// them. This walks the direct children of the content's root and keeps those of the right class,
// in child order. The pointers still belong to the page; just the iterator is owned here.
std::vector<Pollux::DataModel::GUIWidgets::CGUIParamTextControl*> RangeControls(CMIDICCSettingsPane& pane) {
  std::vector<Pollux::DataModel::GUIWidgets::CGUIParamTextControl*> found;
  Pollux::GUI::ILightWidget* root = pane.GetContent().GetRootLightWidget();
  std::unique_ptr<Pollux::Containers::I2WaysIterator<Pollux::GUI::ILightWidget>> it(root->CreateChildIterator());
  for (it->Reset(); !it->IsDone(); it->Next()) {
    if (auto* control = dynamic_cast<Pollux::DataModel::GUIWidgets::CGUIParamTextControl*>(it->GetCurrent()))
      found.push_back(control);
  }
  return found;
}

class MIDICCSettingsPaneTest : public SettingsDialogTest::Fixture {
 protected:
  // The page shown; tab 1 is the input page, tab 2 the output page.
  CMIDICCSettingsPane& OpenPage(Mode mode, bool output) {
    // Open comes first, since it provides the dialog that ShowTab and the pane getters use. The
    // output page needs at least one output setting, as the dialog has no third tab without one.
    Open(mode);
    ShowTab(output ? 2 : 1);
    return output ? dialog_->GetOutputPane() : dialog_->GetInputPane();
  }
  HWND Content(CMIDICCSettingsPane& pane) { return pane.GetContent().GetHandle(); }
  // The row's controls of a class, the "All Parameters" row being row 0.
  std::vector<HWND> RowControls(CMIDICCSettingsPane& pane, const char* className, int row) {
    // Controls with the same vertical centre form a row, and the map's key order puts the rows
    // from top to bottom. Rows are counted within one class, so a row without a control of that
    // class would shift the numbers after it.
    std::map<long, std::vector<HWND>> rows;
    for (HWND control : ChildrenOf(Content(pane), className)) rows[CentreOf(control).y].push_back(control);
    std::vector<std::vector<HWND>> ordered;
    for (auto& entry : rows) {
      // Sorted by position, so callers can index by column whatever the order of creation: in a
      // parameter's row, edit 0 is the channel and edit 1 the controller number.
      std::sort(entry.second.begin(), entry.second.end(),
                [](HWND a, HWND b) { return CentreOf(a).x < CentreOf(b).x; });
      ordered.push_back(entry.second);
    }
    // A row past the end gives an empty list, so callers assert the size before they index.
    return row < static_cast<int>(ordered.size()) ? ordered[row] : std::vector<HWND>();
  }
  void TypeInto(HWND box, const char* text) {
    ClickButton(MouseButton::Left, CentreOf(box));
    WidgetTest::Pump();
    // Selects the old text so that the new text replaces it; Return then applies it.
    SendMessageA(box, EM_SETSEL, 0, -1);
    Win32TestDriver::TypeText(text);
    Win32TestDriver::TapKey(VK_RETURN);
    PumpTranslated();
  }
  // Picks an item of a drop-down list; the list's items, one a line.
  std::string Pick(HWND list, int item) {
    // The answer must be scripted before the click, because the open list is a modal call that
    // takes it while the click is served. The recorded call also holds the item selected before
    // the pick.
    Win32TestDriver::ScriptModalAnswer(ModalAnswer{ModalKind::DropDownList, item, "", ""});
    ClickButton(MouseButton::Left, CentreOf(list));
    WidgetTest::Pump();
    return Win32TestDriver::GetModalCalls().back().text;
  }
};

TEST_F(MIDICCSettingsPaneTest, TheInputAndOutputPagesDifferInColumnsChannelsAndCurveOrder) {
  struct Case {
    bool output;
    int columns;
    const char* channelRange;
    int channelLow;
    const char* firstCurve;
    const char* snapshot;
  };
  for (const Case& c : {Case{false, 11, "(0-16)", 0, "Fast 5", "settings_control_input.png"},
                        Case{true, 12, "(1-16)", 1, "Slow 5", "settings_control_output.png"}}) {
    SCOPED_TRACE(c.output);
    IMIDICCSetting& setting = *(c.output ? outputSettings_ : inputSettings_)->GetAt(0);
    // Set before the page opens: the list must open on curve 9, and channel 5 lies inside both
    // ranges, so the limit checked below comes from typing.
    setting.SetChannel(5);
    setting.SetCurve(9);
    CMIDICCSettingsPane& pane = OpenPage(Mode::Global, c.output);
    // The output page's extra column is "Autom.", which makes 12 against 11.
    EXPECT_EQ(pane.GetColumnCount(), c.columns);
    // The fixture starts with two input parameters and one output parameter.
    EXPECT_EQ(pane.GetRowCount(), c.output ? 1 : 2);
    const std::vector<std::string> labels = LabelsOf(pane.GetContent());
    EXPECT_TRUE(Contains(labels, c.channelRange));
    EXPECT_EQ(Contains(labels, "Autom."), c.output);
    EXPECT_TRUE(Contains(labels, "All Parameters "));
    EXPECT_FALSE(Contains(labels, "Use global setting"));
    EXPECT_EQ(pane.GetAllRowsParam("automation") != nullptr, c.output);
    EXPECT_EQ(pane.GetHLineStep(), 5);
    EXPECT_EQ(pane.GetVLineStep(), 20);
    EXPECT_TRUE(pane.HasVScrollBar());

    // The channel cannot go below the page's lowest channel.
    const std::vector<HWND> edits = RowControls(pane, "Edit", 1);
    ASSERT_EQ(edits.size(), 2u);
    TypeInto(edits[0], "-3");
    // Typing -3 gives 0 on the input page and 1 on the output page.
    EXPECT_EQ(setting.GetChannel(), c.channelLow);
    TypeInto(edits[1], "200");
    // 127 is the highest MIDI controller number, so 200 is cut to it.
    EXPECT_EQ(setting.GetNumber(), 127);

    // Item i is code i whichever name it shows; "Linear" stays item 6.
    const std::vector<HWND> lists = RowControls(pane, "ComboBox", 1);
    ASSERT_EQ(lists.size(), 1u);
    const std::string items = Pick(lists[0], 0);
    EXPECT_EQ(items.substr(0, items.find('\n')), c.firstCurve);
    // The selection is the one from before the pick, so it shows the 9 set above, while the
    // setting already holds the picked 0.
    EXPECT_EQ(Win32TestDriver::GetModalCalls().back().selection, 9);
    EXPECT_EQ(setting.GetCurve(), 0);
    Pick(lists[0], 6);
    // The line breaks on both sides make this match a whole item and not part of a longer name.
    EXPECT_NE(items.find("\nLinear\n"), std::string::npos);
    EXPECT_EQ(setting.GetCurve(), 6);

    // The range fields: 70 wide, the unit only where the parameter has one.
    const auto ranges = RangeControls(pane);
    // Two range fields a row: two for the single output, four for the two inputs.
    ASSERT_EQ(ranges.size(), c.output ? 2u : 4u);
    EXPECT_EQ(ranges[0]->GetTextDrawer().GetSize().width, 70);
    EXPECT_EQ(std::string(ranges[0]->GetTextViewer().GetValue()).find("dB") != std::string::npos, !c.output);

    EXPECT_TRUE(Win32TestDriver::WriteWindowPng(dialog_->GetHandle(), c.snapshot));
  }
}

TEST_F(MIDICCSettingsPaneTest, TheAllParametersRowSetsAColumnOfEveryRowAndOpeningSetsNothing) {
  MakeParams(3, 1);
  for (int i = 0; i < 3; ++i) {
    // Gives the rows different values (curves 8, 9, 10 and channels 2, 3, 4), so a value written
    // from the "All Parameters" row on opening would show up as a change.
    inputSettings_->GetAt(i)->SetCurve(i + 8);
    inputSettings_->GetAt(i)->SetChannel(i + 2);
  }
  CMIDICCSettingsPane& pane = OpenPage(Mode::Global, false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(inputSettings_->GetAt(i)->GetCurve(), i + 8);
    EXPECT_EQ(inputSettings_->GetAt(i)->GetChannel(), i + 2);
  }
  const std::vector<HWND> lists = RowControls(pane, "ComboBox", 0);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(Pick(lists[0], 3).substr(0, 6), "Fast 5");
  EXPECT_EQ(SendMessageA(lists[0], CB_GETCURSEL, 0, 0), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(inputSettings_->GetAt(i)->GetCurve(), 3);

  const std::vector<HWND> edits = RowControls(pane, "Edit", 0);
  // The "All Parameters" row has a channel box but no controller number box, hence one edit where
  // a parameter's row has two.
  ASSERT_EQ(edits.size(), 1u);
  TypeInto(edits[0], "11");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(inputSettings_->GetAt(i)->GetChannel(), 11);

  // A single row leaves the "All Parameters" control alone.
  inputSettings_->GetAt(1)->SetCurve(12);
  // The link runs one way: the row's new curve 12 changes neither the "All Parameters" value nor
  // the other rows.
  EXPECT_EQ(pane.GetAllRowsParam("curve")->GetValue(), 3);
  EXPECT_EQ(inputSettings_->GetAt(0)->GetCurve(), 3);
}

TEST_F(MIDICCSettingsPaneTest, LearnIsOnInOneRowAtATimeAndTakesTheLastMessageAtOnce) {
  MakeParams(3, 1);
  // Received before the page exists, so Learn can take it over without waiting for another
  // message.
  Receive(4, 21);
  CMIDICCSettingsPane& pane = OpenPage(Mode::Global, false);
  IMIDICCSetting& first = *inputSettings_->GetAt(0);
  IMIDICCSetting& second = *inputSettings_->GetAt(1);
  ASSERT_NE(pane.GetLearnParam(1), nullptr);
  // Opening the page does not apply that message; Learn has to be switched on first.
  EXPECT_EQ(first.GetNumber(), 0);

  // RowControls counts the "All Parameters" row as 0, while GetLearnParam and the settings start
  // at the first parameter. So row 1 here is index 0 there.
  const std::vector<HWND> row1 = RowControls(pane, "Button", 1);
  const std::vector<HWND> row2 = RowControls(pane, "Button", 2);
  ASSERT_EQ(row1.size(), 2u);
  ASSERT_EQ(row2.size(), 2u);
  EXPECT_EQ(SettingsDialogTest::TextOf(row1[1]), "Learn");
  // A push-like check box looks like a button but keeps a check state, which BM_GETCHECK reads
  // below.
  EXPECT_NE(GetWindowLongPtrA(row1[1], GWL_STYLE) & BS_PUSHLIKE, 0);
  ClickButton(MouseButton::Left, CentreOf(row1[1]));
  WidgetTest::Pump();
  EXPECT_EQ(first.GetChannel(), 4);
  EXPECT_EQ(first.GetNumber(), 21);

  ClickButton(MouseButton::Left, CentreOf(row2[1]));
  WidgetTest::Pump();
  // Switching on the second row's Learn switches the first one off, in the parameter as well as in
  // its button.
  EXPECT_EQ(pane.GetLearnParam(0)->GetValue(), 0);
  EXPECT_EQ(pane.GetLearnParam(1)->GetValue(), 1);
  EXPECT_EQ(SendMessageA(row1[1], BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // The second row takes the same last message, 4 and 21, without a new one arriving.
  EXPECT_EQ(second.GetChannel(), 4);
  EXPECT_EQ(second.GetNumber(), 21);

  Receive(9, 64);
  // No Pump in between: the learning row takes the message within Receive. The first row, no
  // longer learning, keeps channel 4.
  EXPECT_EQ(second.GetChannel(), 9);
  EXPECT_EQ(second.GetNumber(), 64);
  EXPECT_EQ(first.GetChannel(), 4);

  // Closed while learning: nothing follows the messages any more.
  dialog_.reset();
  WidgetTest::Pump();
  Receive(2, 7);
  EXPECT_EQ(second.GetChannel(), 9);
  EXPECT_EQ(second.GetNumber(), 64);
}

TEST_F(MIDICCSettingsPaneTest, UseGlobalSettingDisablesEveryControlButItself) {
  for (bool output : {false, true}) {
    SCOPED_TRACE(output);
    Pollux::Core::TValue<bool>& useGlobal = output ? outputUsesGlobal_ : inputUsesGlobal_;
    // Set before opening, so the table has to come up disabled without a change being reported.
    useGlobal.SetValue(true);
    CMIDICCSettingsPane& pane = OpenPage(Mode::Preset, output);
    EXPECT_TRUE(Contains(LabelsOf(pane.GetContent()), "Use global setting"));
    const std::vector<HWND> controls = ChildrenOf(Content(pane));
    // Makes sure that the loop in check has table controls to look at and cannot pass on an empty
    // list.
    ASSERT_GT(controls.size(), 5u);
    // The switch comes first, above the table.
    HWND useGlobalBox = controls[0];
    EXPECT_EQ(SendMessageA(useGlobalBox, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The switch itself must stay enabled in both states, or the user could not turn the table on
    // again. The range fields have no windows, so they are asked through IsEnabled().
    auto check = [&](bool tableEnabled) {
      EXPECT_TRUE(IsWindowEnabled(useGlobalBox));
      for (size_t i = 1; i < controls.size(); ++i)
        EXPECT_EQ(IsWindowEnabled(controls[i]) != FALSE, tableEnabled) << i;
      for (auto* range : RangeControls(pane)) EXPECT_EQ(range->IsEnabled(), tableEnabled);
    };
    check(false);
    ClickButton(MouseButton::Left, CentreOf(useGlobalBox));
    WidgetTest::Pump();
    EXPECT_FALSE(useGlobal.GetValue());
    check(true);
    // Set from code this time, without a Pump: the table must follow the value and not just the
    // click.
    useGlobal.SetValue(true);
    check(false);
  }
}

TEST_F(MIDICCSettingsPaneTest, ALargeTableMakesEachControlOnce) {
  MakeParams(64, 1);
  CMIDICCSettingsPane& pane = OpenPage(Mode::Global, false);
  EXPECT_EQ(pane.GetRowCount(), 64);
  // Per row: MIDI and Learn, channel and controller, the curve list; the
  // "All Parameters" row has MIDI, channel and the list.
  const std::vector<HWND> buttons = ChildrenOf(Content(pane), "Button");
  const std::vector<HWND> edits = ChildrenOf(Content(pane), "Edit");
  const std::vector<HWND> lists = ChildrenOf(Content(pane), "ComboBox");
  // 64 rows with two buttons each and one in the "All Parameters" row make 129. The edits come to
  // the same number, the lists to 65.
  EXPECT_EQ(buttons.size(), 64u * 2 + 1);
  EXPECT_EQ(edits.size(), 64u * 2 + 1);
  EXPECT_EQ(lists.size(), 64u + 1);
  // The content has no child windows besides these 323, so a control made twice or left over would
  // show here.
  EXPECT_EQ(ChildrenOf(Content(pane)).size(), buttons.size() + edits.size() + lists.size());
  EXPECT_EQ(RangeControls(pane).size(), 128u);
  // Laid out: the rows are apart and the content is as large as the table.
  EXPECT_GT(SettingsDialogTest::ScreenRectOf(lists.back()).top, SettingsDialogTest::ScreenRectOf(lists[1]).top);
  // 64 * 20 is 1280, so the content must allow more than 20 a row on average.
  EXPECT_GT(pane.GetContent().GetSize().height, 64 * 20);
  EXPECT_EQ(pane.GetContentSize(), pane.GetContent().GetSize());
  // Showing the page again makes nothing new.
  ShowTab(0);
  ShowTab(1);
  // Compares the handles and not just their number, since rebuilt controls would have new ones.
  EXPECT_EQ(ChildrenOf(Content(pane), "Button"), buttons);
}

}  // namespace
