/*
 * Runs MessageBoxA under a test driver that answers modal boxes in place of a user. A test queues
 * answers or installs a responder, shows its boxes, then checks the returned button code, the
 * recorded calls and the answers still queued. Queue, record and responder all outlive a single
 * test, so the fixture clears them around each one.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "testdriver/ModalScript.h"

namespace {

using Win32TestDriver::GetModalCalls;
using Win32TestDriver::ModalAnswer;
using Win32TestDriver::ModalCall;
using Win32TestDriver::ModalKind;

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { Win32TestDriver::ResetModalScript(); }
  // The responder goes as well as the script: one test installs a lambda that captures its locals
  // by reference, and a later box would call it after those locals are gone.
  void TearDown() override {
    Win32TestDriver::SetModalResponder(nullptr);
    Win32TestDriver::ResetModalScript();
  }
};

TEST_F(MessageBoxTest, AnswersComeFromTheScriptInOrderAndEveryBoxIsRecorded) {
  Win32TestDriver::ScriptMessageBoxAnswer(IDNO);
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  EXPECT_EQ(IDNO, MessageBoxA(nullptr, "Save changes?", "Editor", MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, nullptr, nullptr, MB_OK));
  // Each box takes one answer off the queue, so two boxes use up both.
  EXPECT_EQ(0u, Win32TestDriver::CountScriptedAnswers());

  const std::vector<ModalCall> calls = GetModalCalls();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ(ModalKind::MessageBox, calls[0].kind);
  EXPECT_EQ("Editor", calls[0].title);
  EXPECT_EQ("Save changes?", calls[0].text);
  EXPECT_EQ(unsigned(MB_YESNO | MB_ICONQUESTION), calls[0].flags);
  EXPECT_TRUE(calls[0].answered);
  EXPECT_EQ(IDNO, calls[0].code);
  EXPECT_EQ("Error", calls[1].title);  // the system's caption when none is given
  EXPECT_EQ("", calls[1].text);
}

TEST_F(MessageBoxTest, BoxWithoutFittingAnswerFailsAtOnce) {
  // Empty script.
  SetLastError(0);
  // With nothing queued the call returns 0, which is no button code, instead of waiting. The last
  // error was cleared first, so ERROR_CANCELLED must come from this call.
  EXPECT_EQ(0, MessageBoxA(nullptr, "text", "Title", MB_OK));
  EXPECT_EQ(DWORD(ERROR_CANCELLED), GetLastError());

  // A button the box does not have, and an answer meant for another title.
  Win32TestDriver::ScriptMessageBoxAnswer(IDYES);
  EXPECT_EQ(0, MessageBoxA(nullptr, "text", "Title", MB_OKCANCEL));
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK, "Other");
  EXPECT_EQ(0, MessageBoxA(nullptr, "text", "Title", MB_OK));
  Win32TestDriver::ScriptMessageBoxAnswer(IDCANCEL, "Title");
  // The two unsuitable answers queued earlier do not keep this one from being found.
  EXPECT_EQ(IDCANCEL, MessageBoxA(nullptr, "text", "Title", MB_OKCANCEL));

  const std::vector<ModalCall> calls = GetModalCalls();
  // Boxes that got no answer are recorded too, in call order.
  ASSERT_EQ(4u, calls.size());
  EXPECT_FALSE(calls[0].answered);
  EXPECT_FALSE(calls[1].answered);
  EXPECT_FALSE(calls[2].answered);
  EXPECT_TRUE(calls[3].answered);
}

TEST_F(MessageBoxTest, BadArgumentsFailWithoutARecord) {
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  EXPECT_EQ(0, MessageBoxA(reinterpret_cast<HWND>(0x7FFFFFF0), "t", "c", MB_OK));
  EXPECT_EQ(DWORD(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
  EXPECT_EQ(0, MessageBoxA(nullptr, "t", "c", 0x0F));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_TRUE(GetModalCalls().empty());
  // The queued IDOK is still there: a call refused for its arguments uses up no answer.
  EXPECT_EQ(1u, Win32TestDriver::CountScriptedAnswers());
}

TEST_F(MessageBoxTest, OwnerWindowIsRecorded) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "MessageBoxOwner";
  RegisterClassA(&windowClass);
  HWND owner = CreateWindowExA(0, "MessageBoxOwner", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, owner);
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  EXPECT_EQ(IDOK, MessageBoxA(owner, "t", "c", MB_OK));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(owner), GetModalCalls()[0].owner);
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  DestroyWindow(owner);
  UnregisterClassA("MessageBoxOwner", nullptr);
}

TEST_F(MessageBoxTest, ResponderAnswersWhatTheScriptLeavesOpen) {
  std::vector<std::string> asked;
  // Returning false leaves the box unanswered even though a code was filled in, so "Refused"
  // yields 0.
  Win32TestDriver::SetModalResponder([&](const ModalCall& call, ModalAnswer& answer) {
    asked.push_back(call.title);
    answer.kind = call.kind;
    answer.code = IDCANCEL;
    return call.title != "Refused";
  });
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  EXPECT_EQ(IDOK, MessageBoxA(nullptr, "t", "Scripted", MB_OKCANCEL));
  EXPECT_EQ(IDCANCEL, MessageBoxA(nullptr, "t", "Answered", MB_OKCANCEL));
  EXPECT_EQ(0, MessageBoxA(nullptr, "t", "Refused", MB_OKCANCEL));
  // "Scripted" is absent because a fitting queued answer is used without asking the responder.
  EXPECT_EQ((std::vector<std::string>{"Answered", "Refused"}), asked);
}

TEST_F(MessageBoxTest, BoxesOfSeveralThreadsShareOneScript) {
  // Two threads with 50 boxes each need exactly 100 answers. An answer lost or handed out twice
  // would show in the counts below or as an unanswered box.
  for (int i = 0; i < 100; ++i) Win32TestDriver::ScriptMessageBoxAnswer(IDOK);
  auto show = [] {
    for (int i = 0; i < 50; ++i) MessageBoxA(nullptr, "t", "c", MB_OK);
  };
  std::thread a(show), b(show);
  a.join();
  b.join();
  EXPECT_EQ(0u, Win32TestDriver::CountScriptedAnswers());
  const std::vector<ModalCall> calls = GetModalCalls();
  ASSERT_EQ(100u, calls.size());
  for (const ModalCall& call : calls) EXPECT_TRUE(call.answered);
}

}  // namespace
