// Modal calls that serve the thread's queue while they wait, as the real
// menus, boxes and dialogs do, when the test driver asks for it, and that
// run the thread's timers on the virtual clock while the user takes time to
// answer.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>
#include <vector>

#include "testdriver/Clock.h"
#include "testdriver/ModalScript.h"

namespace {

using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalCall;
using Win32TestDriver::ModalKind;

constexpr UINT kNote = WM_APP;             // noted
constexpr UINT kPostAgain = WM_APP + 1;    // posts kNote in turn
constexpr UINT kShowBox = WM_APP + 2;      // shows a box of its own
constexpr UINT kDestroyOwner = WM_APP + 3;  // destroys the window

std::vector<UINT> g_handled;
// When each WM_TIMER was handled, on the stand-in's clock.
std::vector<uint64_t> g_timerTimes;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kNote:
      g_handled.push_back(message);
      return 0;
    case kPostAgain:
      g_handled.push_back(message);
      PostMessageA(window, kNote, 0, 0);
      return 0;
    case kShowBox:
      g_handled.push_back(message);
      MessageBoxA(nullptr, "inner", "Inner", MB_OK);
      return 0;
    case kDestroyOwner:
      DestroyWindow(window);
      return 0;
    case WM_TIMER:
      g_handled.push_back(message);
      g_timerTimes.push_back(Win32TestDriver::NowMilliseconds());
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

class ModalPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::ResetModalScript();
    g_handled.clear();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = kClass;
    RegisterClassA(&windowClass);
    owner = CreateWindowExA(0, kClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // Answers each call and notes what had been handled by then.
    Win32TestDriver::SetModalResponder([this](const ModalCall& call, ModalAnswer& answer) {
      handledWhenAnswered.push_back(g_handled);
      answer.kind = call.kind;
      answer.code = call.kind == ModalKind::MessageBox ? IDOK : -1;
      return true;
    });
  }
  void TearDown() override {
    Win32TestDriver::SetModalResponder(nullptr);
    Win32TestDriver::ResetModalScript();
    if (IsWindow(owner)) DestroyWindow(owner);
    UnregisterClassA(kClass, nullptr);
  }
  static void DrainQueue() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

  static constexpr const char* kClass = "ModalPumpOwner";
  HWND owner = nullptr;
  std::vector<std::vector<UINT>> handledWhenAnswered;
};

struct ModalCase {
  const char* name;
  ModalKind kind;
  std::function<void(HWND owner)> show;
};

const ModalCase kCases[] = {
    {"message box", ModalKind::MessageBox, [](HWND owner) { MessageBoxA(owner, "text", "Box", MB_OK); }},
    {"menu", ModalKind::PopupMenu,
     [](HWND owner) {
       HMENU menu = CreatePopupMenu();
       MENUITEMINFOA item{};
       item.cbSize = sizeof item;
       item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID;
       item.fType = MFT_STRING;
       item.dwTypeData = const_cast<LPSTR>("Item");
       item.wID = 7;
       InsertMenuItemA(menu, 0, TRUE, &item);
       TrackPopupMenu(menu, 0, 10, 10, 0, owner, nullptr);
       DestroyMenu(menu);
     }},
    {"file dialog", ModalKind::OpenFileDialog,
     [](HWND owner) {
       char file[MAX_PATH] = "";
       OPENFILENAMEA request{};
       request.lStructSize = sizeof request;
       request.hwndOwner = owner;
       request.lpstrFile = file;
       request.nMaxFile = MAX_PATH;
       GetOpenFileNameA(&request);
     }},
};

TEST_F(ModalPumpTest, OffTheQueueWaitsForTheCallersLoop) {
  for (const ModalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    handledWhenAnswered.clear();
    PostMessageA(owner, kNote, 0, 0);
    c.show(owner);
    ASSERT_EQ(handledWhenAnswered.size(), 1u);
    EXPECT_TRUE(handledWhenAnswered[0].empty());
    DrainQueue();
    EXPECT_EQ(g_handled, std::vector<UINT>{kNote});
    g_handled.clear();
  }
}

TEST_F(ModalPumpTest, OnTheQueueIsServedBeforeTheAnswerAndQuitStaysForTheCaller) {
  for (const ModalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::SetModalCallsPump(true);
    handledWhenAnswered.clear();
    g_handled.clear();
    PostMessageA(owner, kPostAgain, 0, 0);
    PostMessageA(owner, kShowBox, 0, 0);
    PostQuitMessage(3);
    c.show(owner);
    // What was posted, what that posted in turn, and the inner box first.
    ASSERT_EQ(handledWhenAnswered.size(), 2u);
    EXPECT_EQ(handledWhenAnswered[1], (std::vector<UINT>{kPostAgain, kShowBox, kNote}));
    // The record keeps the order in which the calls showed.
    const std::vector<ModalCall> calls = Win32TestDriver::GetModalCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].title, "Inner");
    EXPECT_EQ(calls[1].title, "Inner");
    EXPECT_TRUE(calls[0].answered && calls[1].answered);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);
    DrainQueue();
  }
}

// The thread's message filters (WH_MSGFILTER, newest first, each passing on
// with CallNextHookEx) see every message a modal call serves before it is
// dispatched, and one that answers nonzero keeps it from its window.
std::vector<std::string> g_filtered;

LRESULT CALLBACK NewerFilter(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  g_filtered.push_back("newer " + std::to_string(message->message - kNote));
  if (message->message == kPostAgain) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK OlderFilter(int code, WPARAM wParam, LPARAM lParam) {
  g_filtered.push_back("older " + std::to_string(reinterpret_cast<const MSG*>(lParam)->message - kNote));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(ModalPumpTest, TheThreadsMessageFiltersSeeWhatACallServesFirst) {
  EXPECT_EQ(SetWindowsHookExA(WH_MSGFILTER, &OlderFilter, nullptr, GetCurrentThreadId() + 1), nullptr);
  HHOOK older = SetWindowsHookExA(WH_MSGFILTER, &OlderFilter, nullptr, GetCurrentThreadId());
  HHOOK newer = SetWindowsHookExA(WH_MSGFILTER, &NewerFilter, nullptr, GetCurrentThreadId());
  ASSERT_NE(older, nullptr);
  ASSERT_NE(newer, nullptr);
  for (const ModalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::SetModalCallsPump(true);
    g_handled.clear();
    g_filtered.clear();
    PostMessageA(owner, kNote, 0, 0);
    PostMessageA(owner, kPostAgain, 0, 0);
    c.show(owner);
    EXPECT_EQ(g_filtered, (std::vector<std::string>{"newer 0", "older 0", "newer 1"}));
    EXPECT_EQ(g_handled, std::vector<UINT>{kNote}) << "the message a filter took is not dispatched";
  }
  EXPECT_TRUE(UnhookWindowsHookEx(newer));
  EXPECT_FALSE(UnhookWindowsHookEx(newer));
  MSG message{owner, kNote, 0, 0, 0, POINT{0, 0}};
  g_filtered.clear();
  EXPECT_FALSE(CallMsgFilterA(&message, MSGF_DIALOGBOX));
  EXPECT_EQ(g_filtered, std::vector<std::string>{"older 0"});
  EXPECT_TRUE(UnhookWindowsHookEx(older));
}

TEST_F(ModalPumpTest, ACallWhoseOwnerWentWhileItWaitedFails) {
  for (const ModalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::SetModalCallsPump(true);
    handledWhenAnswered.clear();
    if (!IsWindow(owner))
      owner = CreateWindowExA(0, kClass, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    PostMessageA(owner, kDestroyOwner, 0, 0);
    c.show(owner);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_TRUE(handledWhenAnswered.empty()) << "no answer is asked for";
    const std::vector<ModalCall> calls = Win32TestDriver::GetModalCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].answered);
  }
  Win32TestDriver::ResetModalScript();
}

// The user takes 350 ms to answer: the call takes its answer as it shows,
// serves its queue, then runs the thread's timer at each moment it falls due
// as the virtual clock moves through the wait (a box shown meanwhile takes
// the next answer), and answers once the wait is over.
TEST_F(ModalPumpTest, AnAnswerTheUserTakesTimeToGiveRunsTheTimersAsTheClockMoves) {
  Win32TestDriver::UseVirtualClock(true);
  for (const ModalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Win32TestDriver::ResetModalScript();
    g_handled.clear();
    g_timerTimes.clear();
    const uint64_t start = Win32TestDriver::NowMilliseconds();
    SetTimer(owner, 1, 100, nullptr);
    PostMessageA(owner, kShowBox, 0, 0);
    PostQuitMessage(0);
    Win32TestDriver::ScriptModalAnswer(ModalAnswer{c.kind, c.kind == ModalKind::MessageBox ? IDOK : -1, "", ""}, 350);
    Win32TestDriver::ScriptMessageBoxAnswer(IDOK, "Inner");
    c.show(owner);
    KillTimer(owner, 1);
    EXPECT_EQ(Win32TestDriver::NowMilliseconds(), start + 350);
    EXPECT_EQ(g_timerTimes, (std::vector<uint64_t>{start + 100, start + 200, start + 300}));
    EXPECT_EQ(g_handled, (std::vector<UINT>{kShowBox, WM_TIMER, WM_TIMER, WM_TIMER}));
    const std::vector<ModalCall> calls = Win32TestDriver::GetModalCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].title, "Inner");
    EXPECT_TRUE(calls[0].answered && calls[1].answered);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    DrainQueue();
  }
  Win32TestDriver::UseVirtualClock(false);
}

// Only the virtual clock can stand for the user's time: under the real one
// the call takes the answer and fails at once.
TEST_F(ModalPumpTest, UnderTheRealClockAnAnswerThatTakesTimeFailsTheCall) {
  for (const ModalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::ScriptModalAnswer(ModalAnswer{c.kind, c.kind == ModalKind::MessageBox ? IDOK : -1, "", ""}, 350);
    c.show(owner);
    EXPECT_EQ(Win32TestDriver::CountScriptedAnswers(), 0u);
    const std::vector<ModalCall> calls = Win32TestDriver::GetModalCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].answered);
  }
}

}  // namespace
