// The scratch pad in a window, driven by injected pointer, wheel and key
// input: drags in x and y with and without Shift, the wheel and the keys,
// resets, how the gestures frame their writes, and the pixel ranges.
#include "gui/skinwidgets/pads/ParamScratchPad.h"
#include "tests/gui/skinwidgets/pads/support/PadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Pollux::DataModel::GUIWidgets::CParamScratchPad;
using PadTest::C2DPoint;
using PadTest::C2DSize;
using PadTest::CRecordingParam;
using PadTest::EntriesOf;
using PadTest::Journal;
using PadTest::Strings;

class ScratchPadTest : public PadTest::PadFixture {
 protected:
  // A 100 x 100 pad on x, y and z, all real 0..1 at 0 unless given.
  void ShowScratchPad() {
    // A test that needs other start or default values creates the parameter before calling this;
    // only those still null are made here.
    if (!x) x = &Param("x");
    if (!y) y = &Param("y");
    if (!z) z = &Param("z");
    pad = new CParamScratchPad(*x, *y, *z);
    ShowPad(pad, C2DSize(100, 100));
  }
  // Looks for a release of the named parameter anywhere in the journal since it was last cleared,
  // so it can tell that a gesture is still open.
  static bool Released(const std::string& name) {
    const Strings entries = EntriesOf(name);
    return std::find(entries.begin(), entries.end(), "release") != entries.end();
  }

  CRecordingParam* x = nullptr;
  CRecordingParam* y = nullptr;
  CRecordingParam* z = nullptr;
  CParamScratchPad* pad = nullptr;
};

TEST_F(ScratchPadTest, DragsMoveXRightAndYUpOverTheirPixelRanges) {
  ShowScratchPad();
  struct Case {
    const char* what;
    C2DPoint to;
    double x, y;
  };
  // The travel is divided by the pixel range of 40, not by the pad's size of 100: 20 px give 20 /
  // 40 = 0.5. Window y grows downwards, so going from 50 to 10 raises y by the full range.
  const Case cases[] = {
      {"40 px right", {50, 50}, 1.0, 0.0},
      {"40 px up", {10, 10}, 0.0, 1.0},
      {"20 px right and up", {30, 30}, 0.5, 0.5},
      {"10 px left and down stays at 0", {0, 60}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x->SetValue(0.0);
    y->SetValue(0.0);
    // Cleared after the start values are set, so the first and last entries belong to the drag.
    Journal().clear();
    Drag(C2DPoint(10, 50), c.to);
    EXPECT_DOUBLE_EQ(x->GetValue(), c.x);
    EXPECT_DOUBLE_EQ(y->GetValue(), c.y);
    // One gesture frames each axis.
    for (const char* axis : {"x", "y"}) {
      const Strings entries = EntriesOf(axis);
      // Capture, at least one write and release. This holds for the axis that does not move too: a
      // purely horizontal drag still leaves an entry between the capture and the release of y.
      ASSERT_GE(entries.size(), 3u) << axis;
      EXPECT_EQ(entries.front(), "capture") << axis;
      EXPECT_EQ(entries.back(), "release") << axis;
      EXPECT_EQ(std::count(entries.begin(), entries.end(), "capture"), 1) << axis;
    }
    EXPECT_TRUE(EntriesOf("z").empty());
    EXPECT_FALSE(pad->GetMouseControl().IsDragging());
  }
}

TEST_F(ScratchPadTest, ShiftSlowsTheDragToATenthAndChangesSpeedMidDragWithoutAJump) {
  ShowScratchPad();
  Win32TestDriver::AdvanceVirtualClock(600);
  Hold(VK_SHIFT, true);
  Press(10, 50);
  // 40 px over a range of 40 would be the whole range; a tenth of that is 0.1 on both axes.
  MoveTo(50, 10);
  EXPECT_DOUBLE_EQ(x->GetValue(), 0.1);
  EXPECT_DOUBLE_EQ(y->GetValue(), 0.1);
  // Shift released: the next 20 px go at full speed from where the axes are.
  Hold(VK_SHIFT, false);
  // 20 / 40 = 0.5 is added to the 0.1 reached so far. Were the whole 60 px from the press taken at
  // full speed, x would jump to its maximum.
  MoveTo(70, 10);
  EXPECT_NEAR(x->GetValue(), 0.6, 1e-12);
  EXPECT_DOUBLE_EQ(y->GetValue(), 0.1);
  // And pressed again: a tenth from there.
  Hold(VK_SHIFT, true);
  // The same 20 px now count for a tenth, 0.05, which gives 0.65. The comparison allows a tiny
  // error because the value is a sum of floating-point steps.
  MoveTo(90, 10);
  EXPECT_NEAR(x->GetValue(), 0.65, 1e-12);
  Hold(VK_SHIFT, false);
  Release(90, 10);
}

TEST_F(ScratchPadTest, ResetClickAndRightClickResetTheThreeAxesInOneCaptureEachWithoutADrag) {
  // Each axis has a different default, and none equals the 0.5 it is set to, so a skipped axis or
  // swapped defaults would show.
  x = &Param("x", 0, 1, 0.5, 0.25);
  y = &Param("y", 0, 1, 0.5, 0.75);
  z = &Param("z", 0, 1, 0.5, 1.0);
  ShowScratchPad();
  struct Case {
    const char* what;
    int resetKey;      // -1: the default (Alt)
    int virtualKey;    // held during a left click; 0: a right click
  };
  const Case cases[] = {
      {"Alt-click", -1, VK_MENU},
      {"right click", -1, 0},
      {"Control-click with Control as the reset key", 2, VK_CONTROL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The key set here stays in effect after its case. That case has to be last: the Alt drag
    // after the loop relies on Control still being the reset key.
    if (c.resetKey >= 0) pad->GetMouseControl().SetResetModifierKey(c.resetKey);
    for (CRecordingParam* param : {x, y, z}) param->SetValue(0.5);
    Journal().clear();
    if (c.virtualKey) {
      Hold(c.virtualKey, true);
      Click(30, 30);
      Hold(c.virtualKey, false);
    } else {
      RightClick(30, 30);
    }
    EXPECT_EQ(EntriesOf("x"), (Strings{"capture", "=0.25", "release"}));
    EXPECT_EQ(EntriesOf("y"), (Strings{"capture", "=0.75", "release"}));
    EXPECT_EQ(EntriesOf("z"), (Strings{"capture", "=1", "release"}));
    EXPECT_FALSE(pad->GetMouseControl().IsDragging());
  }
  // With another reset key, Alt starts a drag.
  Journal().clear();
  Win32TestDriver::AdvanceVirtualClock(600);
  Hold(VK_MENU, true);
  Press(30, 30);
  EXPECT_TRUE(pad->GetMouseControl().IsDragging());
  Release(30, 30);
  Hold(VK_MENU, false);
}

TEST_F(ScratchPadTest, TheWheelMovesZByADetentOrAPixelRangeStep) {
  z = &Param("z");
  ShowScratchPad();
  pad->SetFocus(true);
  struct Case {
    const char* what;
    int positions;  // -1: none
    bool shift;
    int notches;
    double from, to;
  };
  // A continuous axis moves 1 / 40 = 0.025 a notch and a tenth of that with Shift. Eleven
  // positions have ten steps between them, so a notch moves 0.1; a single position has no step at
  // all.
  const Case cases[] = {
      {"continuous", -1, false, 1, 0.5, 0.525},
      {"continuous, down", -1, false, -2, 0.5, 0.45},
      {"continuous with Shift", -1, true, 1, 0.5, 0.5025},
      {"11 positions", 11, false, 1, 0.5, 0.6},
      {"one position does not move", 1, false, 1, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count stays on the control from one case to the next, so it is set every time, also to
    // go back to continuous.
    pad->GetZControl().SetPositionsCount(c.positions);
    z->SetValue(c.from);
    Journal().clear();
    Hold(VK_SHIFT, c.shift);
    Wheel(c.notches);
    Hold(VK_SHIFT, false);
    EXPECT_NEAR(z->GetValue(), c.to, 1e-12);
    // A notch is a gesture of its own.
    const Strings entries = EntriesOf("z");
    // Two entries are enough here, since the case with one position may capture and release
    // without a write between.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries.front(), "capture");
    EXPECT_EQ(entries.back(), "release");
    EXPECT_FALSE(pad->GetZControl().IsFineMode());
  }
  EXPECT_TRUE(EntriesOf("x").empty());
}

TEST_F(ScratchPadTest, KeysStepTheAxes) {
  x = &Param("x", 0, 1, 0.5);
  y = &Param("y", 0, 1, 0.5);
  z = &Param("z", 0, 1, 0.5);
  ShowScratchPad();
  pad->SetFocus(true);
  struct Case {
    const char* what;
    int key;            // a virtual key, or 0 for the text
    const char* text;
    bool zReversed;
    double x, y, z;
  };
  // An arrow key or a sign moves 1 / 40 = 0.025, and a page key five times that, 0.125. The
  // reversed cases expect the same results as the plain ones: reversal must not change the
  // direction of the keys.
  const Case cases[] = {
      {"Up raises y", VK_UP, nullptr, false, 0.5, 0.525, 0.5},
      {"Down lowers y", VK_DOWN, nullptr, false, 0.5, 0.475, 0.5},
      {"Right raises x", VK_RIGHT, nullptr, false, 0.525, 0.5, 0.5},
      {"Left lowers x", VK_LEFT, nullptr, false, 0.475, 0.5, 0.5},
      {"Page Up moves y by five steps", VK_PRIOR, nullptr, false, 0.5, 0.625, 0.5},
      {"Page Down too", VK_NEXT, nullptr, false, 0.5, 0.375, 0.5},
      {"+ raises z", 0, "+", false, 0.5, 0.5, 0.525},
      {"- lowers z", 0, "-", false, 0.5, 0.5, 0.475},
      {"+ raises z also when it is shown reversed", 0, "+", true, 0.5, 0.5, 0.525},
      {"- lowers it reversed", 0, "-", true, 0.5, 0.5, 0.475},
      {"other keys do nothing", 'Q', nullptr, false, 0.5, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (CRecordingParam* param : {x, y, z}) param->SetValue(0.5);
    pad->GetZControl().SetReverse(c.zReversed);
    Journal().clear();
    if (c.key) {
      Key(c.key);
    } else {
      Type(c.text);
    }
    EXPECT_NEAR(x->GetValue(), c.x, 1e-12);
    EXPECT_NEAR(y->GetValue(), c.y, 1e-12);
    EXPECT_NEAR(z->GetValue(), c.z, 1e-12);
    // Each step is framed, and nothing stays captured once the key is up.
    for (const char* axis : {"x", "y", "z"}) {
      const Strings entries = EntriesOf(axis);
      // An axis the key does not touch has no entries at all; for 'Q' that may be all three.
      if (entries.empty()) continue;
      EXPECT_EQ(entries.front(), "capture") << axis;
      EXPECT_EQ(entries.back(), "release") << axis;
    }
  }
  // Shift steps a continuous axis by a tenth.
  y->SetValue(0.5);
  Hold(VK_SHIFT, true);
  Key(VK_UP);
  Hold(VK_SHIFT, false);
  EXPECT_NEAR(y->GetValue(), 0.5025, 1e-12);
}

TEST_F(ScratchPadTest, AKeyHeldKeepsItsStepCapturedUntilItGoesUp) {
  ShowScratchPad();
  pad->SetFocus(true);
  // Press and release are sent apart, unlike with Key, so the state in between can be checked.
  // Three steps of 0.025 give 0.075, and none of them may release the axis.
  Run([] { Win32TestDriver::PressKey(VK_UP, 3); });
  EXPECT_NEAR(y->GetValue(), 0.075, 1e-12);
  EXPECT_EQ(EntriesOf("y").front(), "capture");
  EXPECT_FALSE(Released("y"));
  Run([] { Win32TestDriver::ReleaseKey(VK_UP); });
  EXPECT_EQ(EntriesOf("y").back(), "release");
}

TEST_F(ScratchPadTest, DResetsTheThreeAxesInOneCaptureEach) {
  x = &Param("x", 0, 1, 0.5, 0.25);
  y = &Param("y", 0, 1, 0.5, 0.75);
  z = &Param("z", 0, 1, 0.5, 1.0);
  ShowScratchPad();
  pad->SetFocus(true);
  // Both cases of the letter must reset, and the values go back to 0.5 in between so that the
  // second reset has something to change.
  for (const char* letter : {"d", "D"}) {
    SCOPED_TRACE(letter);
    for (CRecordingParam* param : {x, y, z}) param->SetValue(0.5);
    Journal().clear();
    Type(letter);
    EXPECT_EQ(EntriesOf("x"), (Strings{"capture", "=0.25", "release"}));
    EXPECT_EQ(EntriesOf("y"), (Strings{"capture", "=0.75", "release"}));
    EXPECT_EQ(EntriesOf("z"), (Strings{"capture", "=1", "release"}));
  }
}

TEST_F(ScratchPadTest, KeysDuringADragLeaveTheDragsCaptureToTheButton) {
  ShowScratchPad();
  Win32TestDriver::AdvanceVirtualClock(600);
  Press(10, 50);
  MoveTo(20, 50);
  // The keys below reach the pad only if the press gave it the focus, so the test stops here if it
  // did not.
  ASSERT_TRUE(pad->HasFocus());
  Type("+");
  // On its own, a key going up ends the capture of its axis. Here the drag already holds x, so
  // neither this key nor the reset may release it; the counts at the end allow one capture and one
  // release for the whole sequence.
  Key(VK_RIGHT);
  Type("d");
  EXPECT_FALSE(Released("x"));
  EXPECT_FALSE(Released("y"));
  // z was stepped and reset in gestures of its own.
  EXPECT_EQ(EntriesOf("z"), (Strings{"capture", "=0.025", "release", "capture", "=0", "release"}));
  // The drag goes on from where the keys left x, still framed.
  MoveTo(30, 50);
  EXPECT_FALSE(Released("x"));
  Release(30, 50);
  for (const char* axis : {"x", "y"}) {
    const Strings entries = EntriesOf(axis);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "capture"), 1) << axis;
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "release"), 1) << axis;
    EXPECT_EQ(entries.back(), "release") << axis;
  }
}

// The top-left corner of a window on the screen.
POINT TopLeft(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  return POINT{place.left, place.top};
}

// Gives null when there is no dialog, so the assertion on the handle fails cleanly before anything
// is read through a null pointer.
HWND Handle(Pollux::GUI::CWindow* window) { return window ? window->GetHandle() : nullptr; }

TEST_F(ScratchPadTest, EOpensTheDialogOfZAtThePadsCentreAndASecondOneReplacesIt) {
  ShowScratchPad();
  // Resized after it was shown, so the expected centre (50, 25) has to come from the current size;
  // the original 100 x 100 would put it at (50, 50).
  pad->SetSize(C2DSize(101, 51));
  pad->SetFocus(true);
  Key('E');
  HWND first = Handle(pad->GetKeyboardControl().GetFineEditDialog());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_EQ(GetWindow(first, GW_OWNER), window->GetHandle());
  const POINT centre = At(50, 25);
  EXPECT_EQ(TopLeft(first).x, centre.x);
  EXPECT_EQ(TopLeft(first).y, centre.y);
  // The dialog edits z: its gesture holds z while it is open.
  EXPECT_TRUE(z->IsCaptured());

  // The dialog goes with the focus; a click brings the focus back to the
  // pad, where "e" opens a new dialog.
  Click(50, 25);
  Type("e");
  // The handle is fetched anew, because the first dialog went when it lost the focus and its
  // handle must not be used any more.
  HWND second = Handle(pad->GetKeyboardControl().GetFineEditDialog());
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(IsWindowVisible(second));
  EXPECT_EQ(TopLeft(second).x, centre.x);
  EXPECT_TRUE(z->IsCaptured());
}

TEST_F(ScratchPadTest, ADoubleClickOpensTheDialogOfZAtThePointer) {
  ShowScratchPad();
  // The second click follows at the same point with no clock advance in between, so it arrives as
  // a double click. The dialog then belongs to the mouse control, not to the keyboard control as
  // with "e".
  Click(30, 40);
  Run([&] { Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, At(30, 40)); });
  HWND dialog = Handle(pad->GetMouseControl().GetFineEditDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  const POINT at = At(30, 40);
  EXPECT_EQ(TopLeft(dialog).x, at.x);
  EXPECT_EQ(TopLeft(dialog).y, at.y);
}

TEST_F(ScratchPadTest, WithoutTheZDialogNeitherADoubleClickNorEOpensOneWhileTheWheelStillActs) {
  ShowScratchPad();
  pad->SetZEditDialogEnabled(false);
  Click(30, 40);
  Run([&] { Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, At(30, 40)); });
  // The clicks before have given the pad the focus, so the key, the wheel and the "+" all reach
  // it.
  Key('E');
  EXPECT_EQ(pad->GetMouseControl().GetFineEditDialog(), nullptr);
  EXPECT_EQ(pad->GetKeyboardControl().GetFineEditDialog(), nullptr);
  Wheel(1);
  Type("+");
  // One notch and one "+" each add 1 / 40 = 0.025 to a z that starts at 0.
  EXPECT_DOUBLE_EQ(z->GetValue(), 0.05);
}

TEST_F(ScratchPadTest, PixelRangesReadFortyUntilSetAndNoneAtOrBelowZeroStopsTheAxis) {
  ShowScratchPad();
  EXPECT_EQ(pad->GetXPixelRange(), 40);
  EXPECT_EQ(pad->GetYPixelRange(), 40);
  EXPECT_EQ(pad->GetZPixelRange(), 40);
  pad->SetXPixelRange(80);
  // 40 px over the new range of 80 is half the travel, 0.5.
  Drag(C2DPoint(10, 50), C2DPoint(50, 50));
  EXPECT_DOUBLE_EQ(x->GetValue(), 0.5);

  struct Case {
    int range;
  };
  // Ranges of zero or less are kept and read back as given, but x does not move by them. The same
  // drag raises y by 20 / 40 = 0.5, which shows that the drag itself took place and that only the
  // one axis stands still.
  for (const Case& c : {Case{-40}, Case{0}}) {
    SCOPED_TRACE(c.range);
    pad->SetXPixelRange(c.range);
    EXPECT_EQ(pad->GetXPixelRange(), c.range);
    x->SetValue(0.5);
    y->SetValue(0.0);
    Drag(C2DPoint(10, 50), C2DPoint(50, 30));
    EXPECT_DOUBLE_EQ(x->GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(y->GetValue(), 0.5);
    // The key steps that come from the range stop too.
    pad->SetFocus(true);
    Key(VK_RIGHT);
    EXPECT_DOUBLE_EQ(x->GetValue(), 0.5);
  }
  // A z range sets the wheel's step.
  pad->SetZPixelRange(10);
  Wheel(1);
  EXPECT_DOUBLE_EQ(z->GetValue(), 0.1);
}

}  // namespace
