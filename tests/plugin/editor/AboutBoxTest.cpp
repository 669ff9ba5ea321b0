// The about box: the about skin in a modal tool window over the editor, or
// the information box with the product and skin lines.
#include <gtest/gtest.h>

#include "gui/services/WindowProperties.h"
#include "plugin/editor/dialogs/GUISkinAboutDialog.h"
#include "skin/model/ObjectLookup.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "tests/plugin/editor/support/MenuFixtures.h"

namespace EditorTest {
namespace {

using Pollux::AppEngine::CGUISkinAboutDialog;

class AboutBoxTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    table.SetProductInfo(&product);
    Win32TestDriver::SetNeverBlocking(true);
  }
  void TearDown() override {
    // A queued step holds references to the locals of its test, so one that never ran must not
    // survive into the next test.
    Win32TestDriver::ClearIdleScripts();
    MenuFixture::TearDown();
  }
  // Starts at the first window on the host's level and walks all its siblings. A window with no
  // dialog object behind it gives null from the cast and is passed over. Null at the end means
  // that no about dialog is up.
  CGUISkinAboutDialog* ShownAbout() const {
    for (HWND w = GetWindow(host, GW_HWNDFIRST); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
      if (auto* dialog = dynamic_cast<CGUISkinAboutDialog*>(Pollux::GUI::GetWindowForHandle(w))) return dialog;
    }
    return nullptr;
  }
  // Joins title and text with "|" so that one comparison covers both; "(none)" makes a box that
  // never appeared readable in a failure.
  std::string LastBoxText() const {
    const auto calls = Win32TestDriver::GetModalCalls();
    return calls.empty() ? "(none)" : calls.back().title + "|" + calls.back().text;
  }
};

TEST_F(AboutBoxTest, AboutSkinShowsInAModalToolWindowUntilEscape) {
  dataPaths.SetAboutFile(ScratchFile("about.xml",
                                     "<SKIN width='160' height='90'><STRING id='name' default='$SKIN_NAME$'/>"
                                     "<STRING id='author' default='$SKIN_AUTHOR$'/><STRING id='soft' "
                                     "default='$SOFTWARE_NAME$'/><EXPOSED_OBJECTS object_ids='name;author;soft'/>"
                                     "</SKIN>"));
  OpenEditor();
  // Filled by the step while the dialog is up and checked after it has closed, when the dialog can
  // no longer be asked.
  std::string title, name, author, software;
  LONG_PTR exStyle = 0;
  RECT client{};
  bool hostEnabled = true;
  // Has to be queued before the dialog opens: DisplayAbout returns only once the dialog is closed,
  // so the step runs inside its modal loop. A failed ASSERT in here leaves only the lambda, not
  // the test.
  Win32TestDriver::QueueIdleStep([&] {
    CGUISkinAboutDialog* about = ShownAbout();
    ASSERT_NE(nullptr, about);
    title = about->GetTitle().GetCString();
    exStyle = GetWindowLongPtrA(about->GetHandle(), GWL_EXSTYLE);
    GetClientRect(about->GetHandle(), &client);
    hostEnabled = IsWindowEnabled(host) != FALSE;
    auto& objects = about->GetSkinWindow().GetSkinUI().GetSkinModel().GetObjects();
    using Pollux::DataModel::IConstCaptureString;
    // The text is copied out, because the skin's objects go away with the dialog.
    if (auto* s = Pollux::AppEngine::GetObjectAs<IConstCaptureString>(objects, "name", false)) name = s->GetValue();
    if (auto* s = Pollux::AppEngine::GetObjectAs<IConstCaptureString>(objects, "author", false)) author = s->GetValue();
    if (auto* s = Pollux::AppEngine::GetObjectAs<IConstCaptureString>(objects, "soft", false)) software = s->GetValue();
    // The key goes to the focused window, so the dialog takes the focus first. Without the Escape
    // nothing in this test would end the modal loop.
    SetFocus(about->GetHandle());
    Win32TestDriver::TapKey(VK_ESCAPE);
  });
  Editor().DisplayAbout();
  EXPECT_EQ("About Tracewell", title);
  EXPECT_NE(0, exStyle & WS_EX_TOOLWINDOW);
  // The client area matches the skin's 160 by 90; the frame of the tool window comes on top of
  // that.
  EXPECT_EQ(160, client.right - client.left);
  EXPECT_EQ(90, client.bottom - client.top);
  EXPECT_FALSE(hostEnabled);
  // Disabled while the dialog was up, the host must accept input again afterwards.
  EXPECT_TRUE(IsWindowEnabled(host));
  // The document gives neither a name nor an author, so both constants fall back to their default
  // texts, while the software name comes from the product information.
  EXPECT_EQ("No Name", name);
  EXPECT_EQ("Unknown", author);
  EXPECT_EQ("Tracewell", software);
  EXPECT_EQ(nullptr, ShownAbout());
}

TEST_F(AboutBoxTest, WithoutAboutSkinTheInformationBoxShowsTheFacts) {
  OpenEditor();
  Editor().DisplayAbout();
  EXPECT_EQ("About Tracewell|Tracewell (v2.0.1)\nby Tessaly Audio (https://www.tessaly-audio.com)\n\n"
            "Skinning engine version: " + std::string(editor->GetSkinWindow().GetEngineVersion()) +
                "\n\nCopyright 2026 Tessaly Audio",
            LastBoxText());

  // Without product information the box uses a general name. The table is connected again because
  // the editor is to take up the change. Finding the text at position 0 checks the start only and
  // leaves the remaining lines open.
  table.SetProductInfo(nullptr);
  Connect();
  Editor().DisplayAbout();
  EXPECT_EQ(0u, LastBoxText().find("About This Plug-in|This Plug-in\n"));
}

TEST_F(AboutBoxTest, AFailingAboutSkinEndsWithTheBoxAndAnEnabledEditor) {
  // The elements are never closed, so the skin can't load. The user still gets the box, and the
  // host must not stay disabled by the dialog that failed.
  dataPaths.SetAboutFile(ScratchFile("about.xml", "<SKIN><COLUMN>"));
  OpenEditor();
  Editor().DisplayAbout();
  EXPECT_EQ(0u, LastBoxText().find("About Tracewell|Tracewell (v2.0.1)\n"));
  EXPECT_TRUE(IsWindowEnabled(host));
  EXPECT_EQ(nullptr, ShownAbout());
}

}  // namespace
}  // namespace EditorTest
