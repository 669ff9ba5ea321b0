// The tooltip control: the owned pop-up it makes of itself, its tools, the
// delays on the virtual clock (initial, reshow, autopop, restored defaults),
// what hides a tip, the text a tip shows and wraps, and its default font.
#include <commctrl.h>
#include <windows.h>

#include "testdriver/Clock.h"
#include "testdriver/Controls.h"
#include "testdriver/Input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Win32TestDriver::TooltipFacts;

// The class is registered, its windows are created and it is unregistered under this one value, so
// all of those calls have to pass the same handle.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x6500);
constexpr char kParentClass[] = "TooltipTestParent";

// Each test gets a fresh window tree: top_ at (100,100) on the screen, left_ and right_ as its
// children, and the tooltip created with left_ as its parent. Time moves through Advance and the
// pointer through MoveOver, so a delay can be checked to the millisecond.
class TooltipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetPointer();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.hInstance = kInstance;
    wc.lpszClassName = kParentClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    // The children cover the upper 100 px, x 0 to 100 and 150 to 250. The strip below them stays
    // free, and a test uses (120,150) there as a place without a tool.
    top_ = CreateWindowExA(0, kParentClass, "top", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                           kInstance, nullptr);
    left_ = CreateWindowExA(0, kParentClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top_, nullptr, kInstance,
                            nullptr);
    right_ = CreateWindowExA(0, kParentClass, "", WS_CHILD | WS_VISIBLE, 150, 0, 100, 100, top_, nullptr, kInstance,
                             nullptr);
    ASSERT_NE(right_, nullptr);
    // The parent is a child window on purpose, so that a test can see the ownership move up to
    // top_.
    tip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, left_, nullptr,
                           kInstance, nullptr);
    ASSERT_NE(tip_, nullptr);
  }
  void TearDown() override {
    // This takes both children and the owned tooltip along. Unregistering comes after it, because
    // a class that still has windows cannot be unregistered.
    DestroyWindow(top_);
    EXPECT_TRUE(UnregisterClassA(kParentClass, kInstance));
    Win32TestDriver::ResetPointer();
    Win32TestDriver::UseVirtualClock(false);
  }
  static void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  // The clock moves first and the queue is emptied after it, so a timer that falls due within the
  // step has been dispatched before the caller checks anything.
  static void Advance(uint32_t ms) {
    Win32TestDriver::AdvanceVirtualClock(ms);
    Pump();
  }
  // Builds the record for both adding and updating. With TTF_IDISHWND the uId is the window handle
  // itself, so the same tool window yields the same hwnd and uId pair, by which an update finds
  // the tool added earlier. The size argument changes only what cbSize claims; the memory behind
  // it is the full structure.
  static TTTOOLINFOA Record(HWND tool, const char* text, UINT size = sizeof(TTTOOLINFOA)) {
    TTTOOLINFOA info{};
    info.cbSize = size;
    info.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
    info.hwnd = tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<char*>(text);
    return info;
  }
  bool AddTool(HWND tool, const char* text, UINT size = sizeof(TTTOOLINFOA)) {
    TTTOOLINFOA info = Record(tool, text, size);
    return SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)) == TRUE;
  }
  void UpdateText(HWND tool, const char* text) {
    TTTOOLINFOA info = Record(tool, text);
    SendMessageA(tip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
  }
  // The pointer moves over the tool window and the move is relayed.
  void MoveOver(HWND tool, int x = 10, int y = 10) {
    POINT screen{x, y};
    ClientToScreen(tool, &screen);
    // The pointer has to be in place before the relay, because the relayed message carries no
    // position.
    Win32TestDriver::MovePointer(screen);
    Relay(tool, WM_MOUSEMOVE);
  }
  void Relay(HWND tool, UINT message) {
    // lParam and the point stay zero, so the control can learn the place of the pointer only from
    // the pointer itself.
    MSG relayed{tool, message, 0, 0, 0, POINT{0, 0}};
    SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
  // Only the low 16 bits of ms travel, so 32767 is the largest delay that stays positive when read
  // as a signed word.
  void SetDelay(WPARAM which, int ms) { SendMessageA(tip_, TTM_SETDELAYTIME, which, MAKELPARAM(ms, 0)); }
  int Delay(WPARAM which) const { return static_cast<int>(SendMessageA(tip_, TTM_GETDELAYTIME, which, 0)); }
  TooltipFacts Facts() const {
    TooltipFacts facts;
    EXPECT_TRUE(Win32TestDriver::ReadTooltip(tip_, facts));
    return facts;
  }
  // Shows the left tool's tip after the default initial delay.
  void ShowLeft() {
    MoveOver(left_);
    Advance(500);
    // Needs a tool on left_ and an unchanged initial delay. A failed ASSERT leaves this helper
    // only; the calling test goes on.
    ASSERT_TRUE(Facts().showing);
  }

  HWND top_ = nullptr;
  HWND left_ = nullptr;
  HWND right_ = nullptr;
  HWND tip_ = nullptr;
};

TEST_F(TooltipTest, IsAHiddenPopupOwnedByTheParentsTopLevelWindow) {
  EXPECT_EQ(GetWindow(tip_, GW_OWNER), top_);
  EXPECT_EQ(GetParent(tip_), top_);  // pop-ups answer their owner
  const LONG_PTR style = GetWindowLongPtrA(tip_, GWL_STYLE);
  // SetUp asked for neither WS_POPUP nor WS_CHILD, so the pop-up bit has to come from the control.
  EXPECT_EQ(style & (WS_POPUP | WS_CHILD | WS_VISIBLE), WS_POPUP);
  EXPECT_EQ(style & (TTS_ALWAYSTIP | TTS_NOPREFIX), TTS_ALWAYSTIP | TTS_NOPREFIX);
  EXPECT_FALSE(Facts().showing);

  // Asked for as a child it becomes the same pop-up; the balloon style stays.
  HWND child = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_CHILD | TTS_BALLOON, 0, 0, 0, 0, right_, nullptr,
                               kInstance, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetWindow(child, GW_OWNER), top_);
  // The control must not remain in the child list of the window it was created under.
  EXPECT_EQ(GetWindow(right_, GW_CHILD), nullptr);
  EXPECT_EQ(GetWindowLongPtrA(child, GWL_STYLE) & (WS_POPUP | WS_CHILD | TTS_BALLOON), WS_POPUP | TTS_BALLOON);
  TooltipFacts facts;
  EXPECT_FALSE(Win32TestDriver::ReadTooltip(top_, facts));
}

TEST_F(TooltipTest, CountsToolsOfEveryDocumentedRecordSize) {
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 0);
  EXPECT_FALSE(AddTool(left_, "x", 48));  // the 32-bit record's size
  EXPECT_TRUE(AddTool(left_, "one", TTTOOLINFOA_V1_SIZE));
  // A null text is taken and kept as an empty string, not refused.
  EXPECT_TRUE(AddTool(right_, nullptr, TTTOOLINFOA_V2_SIZE));
  EXPECT_TRUE(AddTool(top_, "three"));
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 3);
  // The texts come in the order of adding, and the refused record has left no entry.
  EXPECT_EQ(Facts().toolTexts, (std::vector<std::string>{"one", "", "three"}));
}

TEST_F(TooltipTest, ShowsTheToolsTextOnceThePointerRestedForTheInitialDelay) {
  ASSERT_TRUE(AddTool(left_, "No text"));
  MoveOver(left_);
  // One short of the 500 ms default. The second move comes at 499 ms and the tip still appears at
  // 500, so a move within the tool does not restart the wait.
  Advance(499);
  EXPECT_FALSE(Facts().showing);
  EXPECT_FALSE(IsWindowVisible(tip_));
  MoveOver(left_, 20, 20);  // moving on over the same tool keeps the delay
  Advance(1);
  TooltipFacts facts = Facts();
  EXPECT_TRUE(facts.showing);
  EXPECT_EQ(facts.text, "No text");
  EXPECT_TRUE(IsWindowVisible(tip_));
  RECT place{};
  GetWindowRect(tip_, &place);
  // The tip goes by the latest pointer place, not by (10,10) where the wait began. Client (20,20)
  // of left_ is (120,120) on the screen, so the left edge must be 120 and the top somewhere below
  // 120.
  POINT pointer{20, 20};
  ClientToScreen(left_, &pointer);
  EXPECT_EQ(place.left, pointer.x);
  EXPECT_GT(place.top, pointer.y);

  // The text follows updates while it shows.
  UpdateText(left_, "Gain 3 dB");
  EXPECT_EQ(Facts().text, "Gain 3 dB");

  // Autopop after 5 s; the same tool does not show again until the pointer
  // has been elsewhere.
  Advance(4999);
  // The clock has not moved since the tip appeared, so this is 4999 ms of showing and the next
  // step makes the full 5000.
  EXPECT_TRUE(Facts().showing);
  Advance(1);
  EXPECT_FALSE(Facts().showing);
  MoveOver(left_);
  // 600 ms is longer than both the initial and the reshow delay, so neither can explain why the
  // tip stays away.
  Advance(600);
  EXPECT_FALSE(Facts().showing);
  MoveOver(top_, 120, 150);  // no tool there
  MoveOver(left_);
  Advance(500);
  EXPECT_TRUE(Facts().showing);
}

TEST_F(TooltipTest, DelaysAreSetOneByOneAndMinusOneRestoresTheDefault) {
  TooltipFacts facts = Facts();
  // Other tests count on these three numbers: ShowLeft waits 500, the reshow test 99 + 1 and the
  // autopop check 4999 + 1.
  EXPECT_EQ(facts.initialDelay, 500);
  EXPECT_EQ(facts.reshowDelay, 100);
  EXPECT_EQ(facts.autopopDelay, 5000);

  SetDelay(TTDT_INITIAL, 250);
  SetDelay(TTDT_RESHOW, 40);
  SetDelay(TTDT_AUTOPOP, 32767);
  EXPECT_EQ(Delay(TTDT_INITIAL), 250);
  EXPECT_EQ(Delay(TTDT_RESHOW), 40);
  EXPECT_EQ(Delay(TTDT_AUTOPOP), 32767);

  ASSERT_TRUE(AddTool(left_, "tip"));
  MoveOver(left_);
  Advance(249);
  EXPECT_FALSE(Facts().showing);
  Advance(1);
  EXPECT_TRUE(Facts().showing);
  // Together with the next step this makes 32767 ms, the autopop time set above.
  Advance(32766);
  EXPECT_TRUE(Facts().showing);
  Advance(1);
  EXPECT_FALSE(Facts().showing);

  SetDelay(TTDT_INITIAL, -1);  // 0xFFFF in the low word
  SetDelay(TTDT_RESHOW, -1);
  SetDelay(TTDT_AUTOPOP, -1);
  facts = Facts();
  EXPECT_EQ(facts.initialDelay, 500);
  EXPECT_EQ(facts.reshowDelay, 100);
  EXPECT_EQ(facts.autopopDelay, 5000);
  // Zero is a delay of its own and must not be mistaken for a request for the default.
  SetDelay(TTDT_INITIAL, 0);
  EXPECT_EQ(Delay(TTDT_INITIAL), 0);
}

TEST_F(TooltipTest, MovingFromAShownTipToAnotherToolTakesTheReshowDelay) {
  ASSERT_TRUE(AddTool(left_, "left"));
  ASSERT_TRUE(AddTool(right_, "right"));
  ShowLeft();
  // The move hides the left tip at once and starts the 100 ms wait instead of the 500 ms one:
  // still nothing at 99, the right tool's text at 100.
  MoveOver(right_);
  EXPECT_FALSE(Facts().showing);
  Advance(99);
  EXPECT_FALSE(Facts().showing);
  Advance(1);
  EXPECT_EQ(Facts().text, "right");
}

TEST_F(TooltipTest, DeactivatingOrARelayedPressHidesTheTip) {
  ASSERT_TRUE(AddTool(left_, "tip"));
  ShowLeft();
  SendMessageA(tip_, TTM_ACTIVATE, FALSE, 0);
  EXPECT_FALSE(Facts().showing);
  EXPECT_FALSE(Facts().active);
  // An inactive control ignores the pointer.
  MoveOver(left_);
  // Twice the initial delay, so a wait started by the ignored move would have ended by now.
  Advance(1000);
  EXPECT_FALSE(Facts().showing);
  SendMessageA(tip_, TTM_ACTIVATE, TRUE, 0);
  ShowLeft();

  // Unlike after autopop, the tip may come back over the same tool without the pointer leaving it
  // first; each ShowLeft in the loop relies on that.
  for (UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    Relay(left_, press);
    EXPECT_FALSE(Facts().showing) << press;
    ShowLeft();
  }
  // A press during the delay stops it.
  Relay(left_, WM_LBUTTONDOWN);
  MoveOver(left_);
  // 300 of the 500 ms have passed when the press comes. Were the wait still running, the tip would
  // appear 200 ms into the next step.
  Advance(300);
  Relay(left_, WM_LBUTTONDOWN);
  Advance(1000);
  EXPECT_FALSE(Facts().showing);
}

TEST_F(TooltipTest, PopupShowsTheTipOfTheToolUnderThePointerAtOnce) {
  ASSERT_TRUE(AddTool(left_, "tip"));
  SendMessageA(tip_, TTM_POPUP, 0, 0);  // no tool under the pointer yet
  EXPECT_FALSE(Facts().showing);
  MoveOver(left_);
  // No time passes between the move and this message, so the tip cannot come from the initial
  // delay.
  SendMessageA(tip_, TTM_POPUP, 0, 0);
  EXPECT_TRUE(Facts().showing);
}

TEST_F(TooltipTest, WrapsAtTheMaximumWidth) {
  const char* text = "a rather long tip text that needs several lines";
  ASSERT_TRUE(AddTool(left_, text));
  // The message answers the previous width, and -1 means that no limit was set.
  EXPECT_EQ(SendMessageA(tip_, TTM_SETMAXTIPWIDTH, 0, 4096), -1);
  ShowLeft();
  RECT oneLine{};
  GetWindowRect(tip_, &oneLine);
  // The tip is showing and nothing is pumped before the next measurement, so the new width has to
  // take effect within this call.
  EXPECT_EQ(SendMessageA(tip_, TTM_SETMAXTIPWIDTH, 0, 60), 4096);
  RECT wrapped{};
  GetWindowRect(tip_, &wrapped);
  // The limit holds for the text; the window around it may be up to 6 px wider.
  EXPECT_LE(wrapped.right - wrapped.left, 60 + 6);
  // Asks for more than two lines. If 6 px of the height are border and a line is 16, one line
  // gives 22 and two give 38, which is 2 * 22 - 6; only a third line exceeds that.
  EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (oneLine.bottom - oneLine.top) - 6);
  EXPECT_EQ(Facts().maxWidth, 60);
}

TEST_F(TooltipTest, ColoursStartAsTheInfoColours) {
  TooltipFacts facts = Facts();
  EXPECT_EQ(facts.background, GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(facts.textColor, GetSysColor(COLOR_INFOTEXT));
  SendMessageA(tip_, TTM_SETTIPBKCOLOR, RGB(1, 2, 3), 0);
  SendMessageA(tip_, TTM_SETTIPTEXTCOLOR, RGB(4, 5, 6), 0);
  facts = Facts();
  EXPECT_EQ(facts.background, RGB(1, 2, 3));
  EXPECT_EQ(facts.textColor, RGB(4, 5, 6));
}

TEST_F(TooltipTest, AnswersItsOwnStatusFontUntilOneIsSet) {
  const auto own = reinterpret_cast<HFONT>(SendMessageA(tip_, WM_GETFONT, 0, 0));
  ASSERT_NE(own, nullptr);
  // Asking again must give the same handle, not a new font for each question.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(tip_, WM_GETFONT, 0, 0)), own);
  LOGFONTA description{};
  // GetObjectA returns the number of bytes written, so the full size proves a live font and 0,
  // further down, a deleted one.
  ASSERT_EQ(GetObjectA(own, sizeof(description), &description), static_cast<int>(sizeof(description)));
  EXPECT_STREQ(description.lfFaceName, "Segoe UI");
  EXPECT_EQ(description.lfHeight, -12);

  LOGFONTA arial{};
  arial.lfHeight = -15;
  std::strcpy(arial.lfFaceName, "Arial");
  HFONT set = CreateFontIndirectA(&arial);
  SendMessageA(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(set), FALSE);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(tip_, WM_GETFONT, 0, 0)), set);
  EXPECT_EQ(Facts().font, set);
  // The control's own font lives as long as the control.
  EXPECT_EQ(GetObjectA(own, sizeof(description), &description), static_cast<int>(sizeof(description)));
  // TearDown destroys only top_, so ending the control early does no harm there.
  DestroyWindow(tip_);
  EXPECT_EQ(GetObjectA(own, sizeof(description), &description), 0);
  // The font that was set still belongs to the test, which deletes it once the control that used
  // it is gone.
  DeleteObject(set);
}

}  // namespace
