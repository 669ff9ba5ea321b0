// A state that changes the skin, read while a command of the skin runs its
// own modal loop (a menu, a message box, a file dialog, a modal window): the
// loop serves the GUI thread's queue as on Windows, and the new skin waits
// until the command has returned, since it would delete the command's skin.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/serialization/MemDataObject.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "tests/plugin/editor/support/MenuFixtures.h"

namespace EditorTest {
namespace {

using Pollux::Serialization::CMemDataObject;
using Win32TestDriver::ModalKind;

class SkinReloadDuringCommandsTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    table.SetProductInfo(&product);
    Win32TestDriver::SetNeverBlocking(true);
    // Every modal call notes the skin shown while it waits, then gives in.
    Win32TestDriver::SetModalResponder([this](const Win32TestDriver::ModalCall& call,
                                              Win32TestDriver::ModalAnswer& answer) {
      NoteSkin();
      answer.kind = call.kind;
      answer.code = call.kind == ModalKind::MessageBox ? IDOK : -1;
      return true;
    });
  }
  void TearDown() override {
    Win32TestDriver::SetModalResponder(nullptr);
    Win32TestDriver::ClearIdleScripts();
    MenuFixture::TearDown();
  }
  // A state choosing a skin file, or the global skin for an empty one.
  static void SkinChoice(CMemDataObject& state, const std::string& skinFile) {
    state.WriteInt("version", 1);
    state.WriteBool("useDefault", skinFile.empty());
    if (!skinFile.empty()) state.WriteString("skinFile", skinFile.c_str());
  }
  int Width() const {
    Pollux::Core::C2DSize size;
    return editor->GetSize(size).width;
  }
  void NoteSkin() {
    widthsSeen.push_back(Width());
    windowsSeen.push_back(editor->GetSkinWindow().GetHandle());
  }

  std::vector<int> widthsSeen;
  std::vector<HWND> windowsSeen;
};

TEST_F(SkinReloadDuringCommandsTest, TheNewSkinWaitsUntilTheCommandsLoopHasReturned) {
  const std::string other = ScratchFile("other.xml", "<SKIN width='200' height='90'/>");
  const std::string about = ScratchFile("about.xml", "<SKIN width='160' height='90'/>");
  const struct {
    const char* name;
    std::function<void()> run;
  } commands[] = {
      {"menu", [this] { Editor().OpenMenu(); }},
      {"message box", [this] { Editor().DisplayAbout(); }},
      {"file dialog", [this] { editor->ChooseSkinDialog(); }},
      {"modal window",
       [&] {
         // The about skin's window runs the library's own loop, which serves
         // the queue in any case.
         dataPaths.SetAboutFile(about);
         Win32TestDriver::QueueIdleStep([this] {
           NoteSkin();
           Win32TestDriver::TapKey(VK_ESCAPE);
         });
         Editor().DisplayAbout();
         dataPaths.SetAboutFile("");
       }},
  };
  OpenEditor();
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    CMemDataObject global;
    SkinChoice(global, "");
    editor->DeSerialize(global);
    Pump();
    ASSERT_EQ(Width(), 120);
    const HWND shown = editor->GetSkinWindow().GetHandle();
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::SetModalCallsPump(true);
    widthsSeen.clear();
    windowsSeen.clear();

    CMemDataObject state;
    SkinChoice(state, other);
    editor->DeSerialize(state);
    command.run();
    EXPECT_EQ(widthsSeen, std::vector<int>{120}) << "the command's skin stays while its loop runs";
    EXPECT_EQ(windowsSeen, std::vector<HWND>{shown});
    EXPECT_EQ(Width(), 120) << "and until the queue is served again";
    Pump();
    EXPECT_EQ(Width(), 200);
    EXPECT_TRUE(SkinLoaded());
  }
}

}  // namespace
}  // namespace EditorTest
