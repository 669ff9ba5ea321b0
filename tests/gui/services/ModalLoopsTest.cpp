// The library's modal loops count as running while they wait, and work
// handed over meanwhile runs once the outermost has returned; their waiting
// is a nested loop to the thread's dispatches, so that a dispatch it serves
// releases, as it ends, what was made since the wait began.
#include "gui/services/ModalLoops.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/threads/DispatchScope.h"
#include "gui/dialogs/FileDialogs.h"
#include "gui/dialogs/MessageBoxes.h"
#include "gui/menus/Menus.h"
#include "gui/windows/FrameWindow.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/ModalScript.h"
#include "tests/gui/controls/ControlTestSupport.h"

namespace {

using Pollux::GUI::IsInModalLoop;
using Pollux::GUI::RunAfterModalLoops;

struct CNote : Pollux::Core::ICommand {
  CNote(std::vector<std::string>& notes, std::string text) : notes(notes), text(std::move(text)) {}
  void Execute() override { notes.push_back(text + (IsInModalLoop() ? " inside" : " outside")); }
  std::vector<std::string>& notes;
  std::string text;
};

// Whether a dispatch that begins now releases, as it ends, what was made
// just before it: what a nested loop waiting around it does.
bool ServedByANestedLoop() {
  struct CFlag {
    explicit CFlag(bool& released) : released(released) {}
    ~CFlag() { released = true; }
    bool& released;
  };
  bool released = false;
  Pollux::Core::TDeferredDeletion<CFlag> holder;
  const uint64_t made = Pollux::Core::CDispatchScope::Now();
  {
    const Pollux::Core::CDispatchScope served;
    holder.Delete(std::make_unique<CFlag>(released), made);
  }
  return released;
}

class ModalLoopsTest : public ControlTest::ControlFixture {
 protected:
  void SetUp() override {
    ControlTest::ControlFixture::SetUp();
    Win32TestDriver::ResetModalScript();
    // Each stand-in call notes whether a loop of the library runs around it.
    Win32TestDriver::SetModalResponder([this](const Win32TestDriver::ModalCall& call,
                                              Win32TestDriver::ModalAnswer& answer) {
      Note();
      answer.kind = call.kind;
      answer.code = call.kind == Win32TestDriver::ModalKind::MessageBox ? IDOK : -1;
      return true;
    });
  }
  void TearDown() override {
    Win32TestDriver::SetModalResponder(nullptr);
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::ClearIdleScripts();
    ControlTest::ControlFixture::TearDown();
  }
  // Whether a loop of the library runs around, and waits as a nested loop.
  void Note() {
    seenInside.push_back(IsInModalLoop());
    servedByNestedLoop.push_back(ServedByANestedLoop());
  }
  std::vector<bool> seenInside;
  std::vector<bool> servedByNestedLoop;
};

TEST_F(ModalLoopsTest, EveryLoopOfTheLibraryRunsInsideAScope) {
  const struct {
    const char* name;
    std::function<void()> run;
  } loops[] = {
      {"menu",
       [this] {
         Pollux::GUI::CPopupMenu menu;
         menu.AddTextItem("Item");
         menu.Track(panel_, Pollux::Core::C2DPoint(5, 5));
       }},
      {"message box", [] { Pollux::GUI::ShowErrorMessageBox(nullptr, "text", "Error"); }},
      {"file dialog",
       [] {
         char* path = nullptr;
         Pollux::GUI::Dialogs::CFileOpenDialog dialog;
         dialog.Run(nullptr, path);
       }},
      {"box of buttons",
       [this] {
         Win32TestDriver::QueueIdleStep([this] {
           Note();
           Win32TestDriver::TapKey(VK_ESCAPE);
         });
         Pollux::GUI::CButtonsMessageBoxRequest request;
         request.text = "Disk full";
         request.caption = "Error";
         Pollux::GUI::ShowButtonsMessageBox(request);
       }},
      {"modal window",
       [this] {
         Pollux::GUI::CFrameWindow window;
         ASSERT_TRUE(window.Create(nullptr));
         Win32TestDriver::QueueIdleStep([this, &window] {
           Note();
           window.Destroy();
         });
         window.RunModal(false);
       }},
  };
  for (const auto& loop : loops) {
    SCOPED_TRACE(loop.name);
    seenInside.clear();
    servedByNestedLoop.clear();
    {
      // The window procedure that opens it.
      const Pollux::Core::CDispatchScope opener;
      loop.run();
    }
    EXPECT_EQ(seenInside, std::vector<bool>{true});
    EXPECT_EQ(servedByNestedLoop, std::vector<bool>{true});
    EXPECT_FALSE(IsInModalLoop());
  }
  // Without one, the dispatch releases only what was made in it.
  const Pollux::Core::CDispatchScope opener;
  EXPECT_FALSE(ServedByANestedLoop());
}

TEST_F(ModalLoopsTest, WorkHandedOverRunsOnceTheOutermostLoopHasReturned) {
  std::vector<std::string> notes;
  RunAfterModalLoops(new CNote(notes, "none running"));
  {
    Pollux::GUI::CModalLoopScope outer;
    {
      Pollux::GUI::CModalLoopScope inner;
      RunAfterModalLoops(new CNote(notes, "first"));
    }
    RunAfterModalLoops(new CNote(notes, "second"));
    EXPECT_EQ(notes, std::vector<std::string>{"none running outside"});
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"none running outside", "first outside", "second outside"}));
}

}  // namespace
