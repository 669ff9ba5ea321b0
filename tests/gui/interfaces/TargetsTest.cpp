/*
 * Tests the classes that receive GUI events, using doubles that record what reaches them. A Feed
 * function wraps one native event in several typed ones and calls each handler of a target once.
 * Forwarding targets must repeat those calls on their delegate in the same order, while native
 * targets turn them into HandleMessage calls on the owning window's default processing. Because a
 * feed has only one native event, an owner records the same message number for different handlers.
 * The last test leaves the feeds and checks WantsKey against a table of dialog code flags.
 */
#include "gui/events/Win32Events.h"
#include "gui/events/Win32NativeEvent.h"
#include "gui/interfaces/ForwardingTargets.h"
#include "gui/interfaces/NativeTargets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Pollux::GUI;
using Seen = std::vector<std::string>;
using Pollux::GUI::Private::CEvent;

// Shared by the feeds and by RecordingWindowProc, which checks that a dialog code query goes to
// the window of the key event.
HWND const kWindow = reinterpret_cast<HWND>(0x1230);

// Writes the name of every handler that runs; the wheel answers true.
class RecordingMouse : public IMouseTarget {
 public:
  void OnLeftButtonDown(const IMouseEvent&) override { seen.push_back("LeftDown"); }
  void OnLeftButtonUp(const IMouseEvent&) override { seen.push_back("LeftUp"); }
  void OnLeftClick(const IMouseEvent&) override { seen.push_back("LeftClick"); }
  void OnLeftDoubleClick(const IMouseEvent&) override { seen.push_back("LeftDouble"); }
  void OnRightButtonDown(const IMouseEvent&) override { seen.push_back("RightDown"); }
  void OnRightButtonUp(const IMouseEvent&) override { seen.push_back("RightUp"); }
  void OnRightClick(const IMouseEvent&) override { seen.push_back("RightClick"); }
  void OnRightDoubleClick(const IMouseEvent&) override { seen.push_back("RightDouble"); }
  void OnMouseEnter(const IMouseEvent&) override { seen.push_back("Enter"); }
  void OnMouseMove(const IMouseEvent&) override { seen.push_back("Move"); }
  void OnMouseHover(const IMouseEvent&) override { seen.push_back("Hover"); }
  void OnMouseLeave(const IEvent&) override { seen.push_back("Leave"); }
  void OnMouseDrag(const IMouseEvent&) override { seen.push_back("Drag"); }
  // True is the opposite of what a mouse target answers without a delegate, so a true result can
  // only have come from here.
  bool OnMouseWheel(const IMouseWheelEvent&) override {
    seen.push_back("Wheel");
    return true;
  }
  Seen seen;
};

// Every mouse handler once, in slot order; the wheel's answer.
bool FeedMouse(IMouseTarget& target) {
  // The wheel event wraps a WM_MOUSEMOVE as well. Handlers are called directly, so no dispatch by
  // message number takes place.
  CWin32NativeEvent native(kWindow, WM_MOUSEMOVE, 0, 0);
  CWin32MouseEvent mouse(native);
  CWin32MouseWheelEvent wheel(native);
  CEvent plain(native);
  target.OnLeftButtonDown(mouse);
  target.OnLeftButtonUp(mouse);
  target.OnLeftClick(mouse);
  target.OnLeftDoubleClick(mouse);
  target.OnRightButtonDown(mouse);
  target.OnRightButtonUp(mouse);
  target.OnRightClick(mouse);
  target.OnRightDoubleClick(mouse);
  target.OnMouseEnter(mouse);
  target.OnMouseMove(mouse);
  target.OnMouseHover(mouse);
  target.OnMouseLeave(plain);
  target.OnMouseDrag(mouse);
  // The wheel goes last because its answer is the result of the feed; the list expected from the
  // recorder relies on this order.
  return target.OnMouseWheel(wheel);
}

TEST(ForwardingTargetsTest, AMouseTargetPassesEveryEventToItsDelegateAndIgnoresThemWithout) {
  // Without a delegate every handler has to return quietly instead of going through a null
  // pointer, and the wheel counts as not handled.
  CMouseTarget alone;
  EXPECT_FALSE(FeedMouse(alone));
  RecordingMouse delegate;
  CMouseTarget forwarding(&delegate);
  EXPECT_TRUE(FeedMouse(forwarding));
  // Comparing the whole list catches a handler that is skipped, called twice or forwarded to the
  // wrong slot.
  EXPECT_EQ(delegate.seen, (Seen{"LeftDown", "LeftUp", "LeftClick", "LeftDouble", "RightDown", "RightUp", "RightClick",
                                 "RightDouble", "Enter", "Move", "Hover", "Leave", "Drag", "Wheel"}));
}

class RecordingKeyboard : public IKeyboardTarget {
 public:
  void OnKeyDown(const IKeyEvent&) override { seen.push_back("Down"); }
  void OnKeyUp(const IKeyEvent&) override { seen.push_back("Up"); }
  void OnHotKey(const IHotKeyEvent&) override { seen.push_back("HotKey"); }
  bool WantsKey(const IKeyEvent&) override {
    seen.push_back("Wants");
    return true;
  }
  void OnFocusIn(const IEvent&) override { seen.push_back("In"); }
  void OnFocusOut(const IEvent&) override { seen.push_back("Out"); }
  Seen seen;
};

bool FeedKeyboard(IKeyboardTarget& target) {
  // VK_RETURN matters for the native target: its dialog code query has to carry this key on.
  CWin32NativeEvent native(kWindow, WM_KEYDOWN, VK_RETURN, 0);
  CWin32KeyEvent key(native);
  CWin32HotKeyEvent hotKey(native);
  CEvent plain(native);
  target.OnKeyDown(key);
  target.OnKeyUp(key);
  target.OnHotKey(hotKey);
  target.OnFocusIn(plain);
  target.OnFocusOut(plain);
  // Asked last, though the interface of the recorder has it between the hot key and the focus
  // handlers, because its answer is returned.
  return target.WantsKey(key);
}

TEST(ForwardingTargetsTest, AKeyboardTargetPassesEveryEventOnAndWantsNoKeyWithoutTarget) {
  CKeyboardTarget alone;
  EXPECT_FALSE(FeedKeyboard(alone));
  RecordingKeyboard target;
  CKeyboardTarget forwarding(&target);
  EXPECT_TRUE(FeedKeyboard(forwarding));
  EXPECT_EQ(target.seen, (Seen{"Down", "Up", "HotKey", "In", "Out", "Wants"}));
}

class RecordingEvents : public virtual IWidgetEventsTarget {
 public:
  void OnSize(const ISizeEvent&) override { seen.push_back("Size"); }
  void OnMove(const IPositionEvent&) override { seen.push_back("Move"); }
  void OnEnable(const IEnableEvent&) override { seen.push_back("Enable"); }
  void OnWidgetEvent(const IEvent&) override { seen.push_back("Widget"); }
  bool OnCreate(const IWindowCreateEvent&) override {
    seen.push_back("Create");
    return answer;
  }
  void OnDestroy(const IEvent&) override { seen.push_back("Destroy"); }
  void OnWindowEvent(const IEvent&) override { seen.push_back("Window"); }
  Seen seen;
  // Tests change this between feeds, so both a refusal and a consent are seen to pass through the
  // forwarding target.
  bool answer = false;
};

// Every events operation once; OnCreate's answer.
bool FeedEvents(IWidgetEventsTarget& target) {
  // lParam 0 means that the open event has no creation data behind it. The handlers here never ask
  // for its rectangle.
  CWin32NativeEvent native(kWindow, WM_SIZE, 0, 0);
  CWin32SizeEvent size(native);
  CWin32PositionEvent position(native);
  CWin32EnableEvent enable(native);
  CWin32OpenEvent open(native);
  CEvent plain(native);
  target.OnSize(size);
  target.OnMove(position);
  target.OnEnable(enable);
  target.OnWidgetEvent(plain);
  target.OnDestroy(plain);
  target.OnWindowEvent(plain);
  return target.OnCreate(open);
}

TEST(ForwardingTargetsTest, AWidgetEventsTargetPassesEveryOperationAndOnCreatesAnswerThrough) {
  RecordingEvents target;
  CWidgetEventsTarget forwarding(&target);
  EXPECT_FALSE(FeedEvents(forwarding));  // the target refuses the creation
  target.answer = true;
  EXPECT_TRUE(FeedEvents(forwarding));
  // The recorder is not cleared between the two feeds of seven calls, hence 14. The names are
  // compared for the first feed only.
  EXPECT_EQ(target.seen.size(), 14u);
  EXPECT_EQ((Seen(target.seen.begin(), target.seen.begin() + 7)),
            (Seen{"Size", "Move", "Enable", "Widget", "Destroy", "Window", "Create"}));
}

// A window's default processing that writes the messages it gets and answers
// WM_GETDLGCODE with a set of flags.
class RecordingWindowProc : public IWindowProc {
 public:
  // Records each message, and plays the window's part in a dialog code query: the key arrives in
  // wParam, lParam is 0, and the flags go back as the event's result, since the method itself
  // returns nothing. The checks sit here so that they run on every query, whichever test caused
  // it.
  void HandleMessage(INativeEvent& event) override {
    messages.push_back(event.GetMessage());
    if (event.GetMessage() == WM_GETDLGCODE) {
      EXPECT_EQ(event.GetWindowHandle(), kWindow);
      EXPECT_EQ(event.GetLParam(), 0);
      wParams.push_back(event.GetWParam());
      event.SetResult(flags);
    }
  }
  std::vector<UINT> messages;
  std::vector<WPARAM> wParams;
  LRESULT flags = 0;
};

TEST(NativeTargetsTest, TheEventsHandlerPassesEventsToTheOwnerButCreationAndTheWindowEvent) {
  RecordingWindowProc owner;
  CNativeWidgetEventsHandler handler(owner);
  // The recorder sets no result for these messages, so the true comes from the handler itself,
  // which allows the creation without asking the owner.
  EXPECT_TRUE(FeedEvents(handler));
  // Size, move, enable, the widget event and destroy reach the default processing.
  EXPECT_EQ(owner.messages, (std::vector<UINT>(5, WM_SIZE)));
}

TEST(NativeTargetsTest, TheKeyboardTargetPassesKeysAndFocusToTheOwner) {
  RecordingWindowProc owner;
  CNativeKeyboardTarget target(owner);
  FeedKeyboard(target);
  // The five key and focus handlers hand over the native event as it is, so even the hot key and
  // focus calls show up as WM_KEYDOWN. Only WantsKey makes a message of its own.
  EXPECT_EQ(owner.messages, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN,
                                                WM_GETDLGCODE}));
  // One query was sent, with the key of the event in wParam.
  EXPECT_EQ(owner.wParams, (std::vector<WPARAM>{VK_RETURN}));
}

TEST(NativeTargetsTest, WantsKeyFollowsTheDialogCodes) {
  struct Case {
    // Part of the case because wParam is ambiguous alone: 'a' is 0x61, which is also the code of
    // VK_NUMPAD1.
    UINT message;
    WPARAM key;
    LRESULT flags;
    bool wanted;
  };
  // DLGC_WANTALLKEYS wins over the edit control rules: Return is refused with DLGC_HASSETSEL alone
  // and wanted once both are set. Otherwise an edit control takes what is not Return, Escape or
  // Tab, and takes Tab only with DLGC_WANTTAB. For other controls each group of keys needs its own
  // flag. Space is wanted by any of the button kinds but Return only by the default button, and no
  // combination of the narrower flags wins Escape.
  const Case cases[] = {
      // Edit controls (DLGC_HASSETSEL).
      {WM_KEYDOWN, VK_RETURN, DLGC_HASSETSEL, false},
      {WM_KEYDOWN, VK_ESCAPE, DLGC_HASSETSEL, false},
      {WM_KEYDOWN, VK_TAB, DLGC_HASSETSEL, false},
      {WM_KEYDOWN, VK_TAB, DLGC_HASSETSEL | DLGC_WANTTAB, true},
      {WM_KEYDOWN, VK_LEFT, DLGC_HASSETSEL, true},
      {WM_CHAR, 'a', DLGC_HASSETSEL, true},
      // Everything else.
      {WM_KEYDOWN, VK_TAB, 0, false},
      {WM_KEYDOWN, VK_TAB, DLGC_WANTTAB, true},
      {WM_KEYDOWN, VK_SPACE, 0, false},
      {WM_KEYDOWN, VK_SPACE, DLGC_BUTTON, true},
      {WM_KEYDOWN, VK_SPACE, DLGC_DEFPUSHBUTTON, true},
      {WM_KEYDOWN, VK_SPACE, DLGC_UNDEFPUSHBUTTON, true},
      {WM_KEYDOWN, VK_SPACE, DLGC_RADIOBUTTON, true},
      {WM_KEYDOWN, VK_RETURN, DLGC_BUTTON, false},
      {WM_KEYDOWN, VK_RETURN, DLGC_DEFPUSHBUTTON, true},
      {WM_CHAR, 'a', 0, false},
      {WM_CHAR, 'a', DLGC_WANTCHARS, true},
      {WM_KEYDOWN, VK_UP, 0, false},
      {WM_KEYDOWN, VK_RIGHT, DLGC_WANTARROWS, true},
      {WM_KEYDOWN, VK_ESCAPE, DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_WANTTAB, false},
      {WM_KEYDOWN, VK_ESCAPE, DLGC_WANTALLKEYS, true},
      {WM_KEYDOWN, VK_RETURN, DLGC_WANTALLKEYS | DLGC_HASSETSEL, true},
      {WM_KEYDOWN, VK_DELETE, DLGC_WANTALLKEYS, true},
  };
  for (const Case& c : cases) {
    // A new owner for each case keeps its list of queries down to the one made below.
    RecordingWindowProc owner;
    owner.flags = c.flags;
    CNativeKeyboardTarget target(owner);
    // The nonzero lParam proves that the query does not reuse the key event's own: the owner
    // expects 0 there.
    CWin32NativeEvent native(kWindow, c.message, c.key, 0x1C0001);
    CWin32KeyEvent key(native);
    EXPECT_EQ(target.WantsKey(key), c.wanted) << "message " << c.message << " key " << c.key << " flags " << c.flags;
    // The owner is asked exactly once in every case, for characters as well as for keys.
    EXPECT_EQ(owner.wParams, (std::vector<WPARAM>{c.key}));
  }
}

}  // namespace
