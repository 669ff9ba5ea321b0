// The editor as the host adapter and the plug-in instance see it: opening in
// the host's window and moving to another, closing, showing, placing and
// sizing; connecting, reconnecting and disconnecting; the preset name and
// the preset-modified flag; the skin-model switch and the posted work that
// goes stale with its windows.
#include "plugin/editor/AudioPluginSkinGUI.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/serialization/MemDataObject.h"
#include "dsp/scope/ScopePluginDescription.h"
#include "tests/plugin/editor/support/EditorFixtures.h"

namespace EditorTest {
namespace {

// A skin of a given size with a persistent, notifying parameter.
constexpr char kSkin[] =
    "<SKIN width='120' height='80'><PARAM id='gain' max='10'/><PERSISTENT_PARAMS param_ids='gain'/></SKIN>";

class AudioPluginSkinGUITest : public EditorFixture {};

// ---------------------------------------------------------------- lifecycle

TEST_F(AudioPluginSkinGUITest, ANewEditorHasNoWindowAndNoText) {
  EXPECT_EQ(editor->GetNativeWindow(), nullptr);
  EXPECT_STREQ(editor->GetText(), "");
  EXPECT_FALSE(editor->Open(nullptr));
  EXPECT_EQ(editor->GetNativeWindow(), nullptr);
  EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr);
}

TEST_F(AudioPluginSkinGUITest, OpeningLoadsTheSkinInvisibleInTheHostWindowAtItsSize) {
  CCounter loads;
  editor->GetSkinWindow().GetSkinLoadedChangedEvent().AddListener(loads);
  ASSERT_TRUE(OpenWith(kSkin));
  HWND window = editor->GetNativeWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), host);
  EXPECT_EQ(GetParent(editor->GetSkinWindow().GetHandle()), window);
  EXPECT_TRUE(SkinLoaded());
  EXPECT_FALSE(IsWindowVisible(window));
  Pollux::Core::C2DSize size;
  EXPECT_EQ(editor->GetSize(size), Pollux::Core::C2DSize(120, 80));
  EXPECT_EQ(editor->GetIsolationWidget().GetSize(), Pollux::Core::C2DSize(120, 80));

  // Moved to another window: the same windows, nothing loaded again.
  ASSERT_TRUE(editor->Open(otherHost));
  EXPECT_EQ(editor->GetNativeWindow(), window);
  EXPECT_EQ(GetParent(window), otherHost);
  EXPECT_EQ(loads.count, 1);

  // Closed, then opened again: the same skin again.
  editor->Close();
  EXPECT_EQ(editor->GetNativeWindow(), nullptr);
  EXPECT_FALSE(SkinLoaded());
  ASSERT_TRUE(editor->Open(host));
  EXPECT_TRUE(SkinLoaded());
  EXPECT_EQ(loads.count, 3) << "loaded, unloaded, loaded";
  editor->GetSkinWindow().GetSkinLoadedChangedEvent().RemoveListener(loads);
}

TEST_F(AudioPluginSkinGUITest, ShowingHidingAndPlacing) {
  ASSERT_TRUE(OpenWith(kSkin));
  ShowWindow(host, SW_SHOW);
  HWND window = editor->GetNativeWindow();
  editor->Show(true);
  Pump();
  EXPECT_TRUE(IsWindowVisible(window));
  // Visible already: the widget is not touched.
  CCounter visibility;
  editor->GetIsolationWidget().GetVisibilityChangedEvent().AddListener(visibility);
  editor->Show(true);
  EXPECT_EQ(visibility.count, 0);
  editor->Show(false);
  Pump();
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(visibility.count, 1);
  editor->GetIsolationWidget().GetVisibilityChangedEvent().RemoveListener(visibility);

  editor->SetRect(RECT{10, 20, 210, 170});
  EXPECT_EQ(editor->GetIsolationWidget().GetPositionInParent(), Pollux::Core::C2DPoint(10, 20));
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 150);
  EXPECT_EQ(editor->GetSkinWindow().GetSize(), Pollux::Core::C2DSize(200, 150));
  editor->Invalidate();
}

TEST_F(AudioPluginSkinGUITest, ASkinThatDoesNotLoadStillOpensTheEditorAndIsLoggedOnce) {
  WriteSkin("<SKIN><COLUMN>");
  Connect();
  ASSERT_TRUE(editor->Open(host));
  EXPECT_NE(editor->GetNativeWindow(), nullptr);
  EXPECT_FALSE(SkinLoaded());
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(AudioPluginSkinGUITest, CreatePluginGUIMakesAnEditor) {
  std::unique_ptr<Pollux::Audio::Plugin::IPluginGUI> gui(CreatePluginGUI());
  ASSERT_NE(gui, nullptr);
  EXPECT_NE(dynamic_cast<CAudioPluginSkinGUI*>(gui.get()), nullptr);
  EXPECT_EQ(gui->GetNativeWindow(), nullptr);
}

}  // namespace
}  // namespace EditorTest
