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
  // A null host is refused before anything is created: the editor still has no window, and the
  // host window of the fixture has gained no child.
  EXPECT_FALSE(editor->Open(nullptr));
  EXPECT_EQ(editor->GetNativeWindow(), nullptr);
  EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr);
}

TEST_F(AudioPluginSkinGUITest, OpeningLoadsTheSkinInvisibleInTheHostWindowAtItsSize) {
  CCounter loads;
  // Added before the editor opens, so the first load is counted as well.
  editor->GetSkinWindow().GetSkinLoadedChangedEvent().AddListener(loads);
  ASSERT_TRUE(OpenWith(kSkin));
  HWND window = editor->GetNativeWindow();
  ASSERT_NE(window, nullptr);
  // Two levels of windows: the host holds the editor's window, which in turn holds the skin's
  // window. Moving the editor therefore means giving only the outer one a new parent.
  EXPECT_EQ(GetParent(window), host);
  EXPECT_EQ(GetParent(editor->GetSkinWindow().GetHandle()), window);
  EXPECT_TRUE(SkinLoaded());
  // Opening doesn't show anything; that is left to a later call of Show.
  EXPECT_FALSE(IsWindowVisible(window));
  Pollux::Core::C2DSize size;
  EXPECT_EQ(editor->GetSize(size), Pollux::Core::C2DSize(120, 80));
  EXPECT_EQ(editor->GetIsolationWidget().GetSize(), Pollux::Core::C2DSize(120, 80));

  // Moved to another window: the same windows, nothing loaded again.
  ASSERT_TRUE(editor->Open(otherHost));
  // The handle is the same and only the parent differs. The count stays at 1, so values set in the
  // skin aren't lost to a reload when the host moves the editor.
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
  // The counter is a local and the editor outlives it, so it has to be taken off the event before
  // the test returns.
  editor->GetSkinWindow().GetSkinLoadedChangedEvent().RemoveListener(loads);
}

TEST_F(AudioPluginSkinGUITest, ShowingHidingAndPlacing) {
  ASSERT_TRUE(OpenWith(kSkin));
  // IsWindowVisible is true only if the window's parents are visible too, so without this the
  // check after Show(true) would fail.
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

  // The rectangle holds edges, not a size: 210 - 10 gives a width of 200 and 170 - 20 a height of
  // 150. The skin window follows to that size, although the skin itself asked for 120 by 80.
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
  // Exactly one entry: connecting and opening both come before this check, and the failure must
  // not be reported by each of them.
  EXPECT_EQ(log.errors.size(), 1u);
}

// -------------------------------------------------------------- connections

TEST_F(AudioPluginSkinGUITest, UndoAndRedoFollowTheHistoryManagerOfEachTable) {
  // No history manager is in the table yet, so there are no actions at all, rather than disabled
  // ones.
  Connect();
  EXPECT_EQ(editor->GetUndoAction(), nullptr);
  EXPECT_EQ(editor->GetRedoAction(), nullptr);
  // Changing the table alone has no effect on the editor; the next Connect hands the new entry
  // over.
  table.SetHistoryManager(&history);
  Connect();
  ASSERT_NE(editor->GetUndoAction(), nullptr);
  ASSERT_NE(editor->GetRedoAction(), nullptr);
  EXPECT_STREQ(editor->GetUndoAction()->GetActionInfo().GetName(), "Undo");
  EXPECT_STREQ(editor->GetRedoAction()->GetActionInfo().GetName(), "Redo");
  editor->SetConnections(nullptr);
  EXPECT_EQ(editor->GetUndoAction(), nullptr);
  EXPECT_EQ(editor->GetRedoAction(), nullptr);
}

TEST_F(AudioPluginSkinGUITest, StateSavingSwitchesTheTwoSavingActions) {
  // Going back and forth twice shows that each connection sets the actions anew, so that neither
  // state sticks from the one before.
  for (const bool saving : {false, true, false, true}) {
    Pollux::Audio::Plugin::CPluginOptionFlags flags;
    flags.stateSavingEnabled = saving;
    table.SetOptionFlags(flags);
    Connect();
    EXPECT_EQ(editor->GetSavePresetAction().IsEnabled(), saving);
    EXPECT_EQ(editor->GetSaveAsDefaultPresetAction().IsEnabled(), saving);
  }
  EXPECT_STREQ(editor->GetSavePresetAction().GetActionInfo().GetName(), "Save As...");
  EXPECT_STREQ(editor->GetSaveAsDefaultPresetAction().GetActionInfo().GetName(), "Save As Default");
}

TEST_F(AudioPluginSkinGUITest, EveryConnectionTakesTheGlobalSkinFile) {
  const std::string first = WriteSkin("<SKIN/>", "first.xml");
  Connect();
  EXPECT_EQ(editor->GetSkinFile(), first);
  const std::string second = WriteSkin("<SKIN/>", "second.xml");
  Connect();
  EXPECT_EQ(editor->GetSkinFile(), second);
  // Without default settings the file stays.
  table.SetDefaultSettings(nullptr);
  Connect();
  // With no settings to ask, the editor keeps the last file it was given and doesn't fall back to
  // an empty name.
  EXPECT_EQ(editor->GetSkinFile(), second);
}

TEST_F(AudioPluginSkinGUITest, ReconnectingLeavesNothingOnThePreviousTablesObjects) {
  table.SetPluginModel(&model);
  table.SetPresetsManager(&presets);
  table.SetMIDIController(&controller);
  table.SetHistoryManager(&history);
  Connect();
  // The second connection uses the very same objects. If the first one's listeners weren't
  // removed, the counts below would double, for example 4 instead of 2 on the model.
  Connect();
  EXPECT_EQ(model.Listeners(), 2);
  EXPECT_EQ(presets.changed.GetListenerCount(), 1);
  EXPECT_EQ(history.undoChanged.GetListenerCount(), 1);
  EXPECT_EQ(controller.message.changed.GetListenerCount(), 1);
  EXPECT_TRUE(editor->Open(host));
  editor->SetConnections(nullptr);
  // Disconnecting also closes an open editor, since its windows would otherwise outlive the
  // objects they show.
  EXPECT_EQ(editor->GetNativeWindow(), nullptr);
  EXPECT_EQ(model.Listeners(), 0);
  EXPECT_EQ(presets.changed.GetListenerCount(), 0);
  // Counts can't be negative, so a sum of 0 proves that both events are free of listeners.
  EXPECT_EQ(history.undoChanged.GetListenerCount() + history.redoChanged.GetListenerCount(), 0);
  EXPECT_EQ(controller.message.changed.GetListenerCount() + controller.message.received.GetListenerCount(), 0);
}

// ------------------------------------------------ preset name and the gesture

TEST_F(AudioPluginSkinGUITest, ThePresetNameIsReadOncePerTickAndNotifiedWhenItChanged) {
  table.SetPresetsManager(&presets);
  ASSERT_TRUE(OpenWith(kSkin));
  EXPECT_STREQ(editor->GetCurrentPresetName(), "Init");
  CCounter changed;
  editor->GetPresetNameChangedEvent().AddListener(changed);
  struct Case {
    const char* name;
    int notices;
    int reads;
    int changes;
  };
  // Starting from "Init", three notices for "Bright" lead to one read and one change. The same
  // name announced again is read but not reported. "Dark" without a notice goes unseen, and the
  // single notice in the last row then brings it in.
  const Case cases[] = {{"Bright", 3, 1, 1}, {"Bright", 3, 1, 0}, {"Dark", 0, 0, 0}, {"Dark", 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    presets.name = c.name;
    presets.nameReads = 0;
    changed.count = 0;
    // The presets manager announces from any thread.
    std::thread([&] {
      // The thread is joined before the checks go on, so all notices are in before the timer moves
      // and the counts don't depend on timing.
      for (int i = 0; i < c.notices; ++i) presets.changed.Notify();
    }).join();
    EXPECT_EQ(presets.nameReads, 0) << "read at the tick only";
    // Time moves only here. However many notices came in, they share one read of the name.
    Advance(60);
    EXPECT_EQ(presets.nameReads, c.reads);
    EXPECT_EQ(changed.count, c.changes);
  }
  EXPECT_STREQ(editor->GetCurrentPresetName(), "Dark");
  editor->GetPresetNameChangedEvent().RemoveListener(changed);
}

TEST_F(AudioPluginSkinGUITest, APersistentChangeInAGestureMarksThePresetModified) {
  ASSERT_TRUE(OpenWith(kSkin));
  CCounter stateChanged;
  editor->GetStateChangedEvent().AddListener(stateChanged);
  auto* gain = Find<Pollux::DataModel::ICaptureParam>("gain");
  ASSERT_NE(gain, nullptr);

  // Without a gesture (a skin formula, a timer): the state changed only.
  gain->SetValue(3);
  // The state change is counted after the queue has run. A change that no user made must not flag
  // the preset, or a skin that animates its own parameters would mark it as edited.
  Pump();
  EXPECT_EQ(stateChanged.count, 1);
  EXPECT_FALSE(editor->IsPresetModified());

  Pollux::AppEngine::ISkinUI& ui = editor->GetSkinWindow().GetSkinUI();
  // Capture opens the gesture and Release ends it. Only a persistent change between the two counts
  // as an edit by the user.
  ui.Capture();
  gain->SetValue(4);
  Pump();
  EXPECT_EQ(stateChanged.count, 2);
  EXPECT_TRUE(editor->IsPresetModified());
  ui.Release();
  // Takes the mark away, so that the last check can't pass on the earlier gesture.
  editor->ClearPresetModified();

  // A gesture that ends with a change marks it too.
  ui.Capture();
  gain->SetValue(5);
  // The queue isn't pumped between the change and the release, so the mark has to be set by the
  // time Release returns. Waiting for the queue would find the gesture already over.
  ui.Release();
  EXPECT_TRUE(editor->IsPresetModified());
  editor->GetStateChangedEvent().RemoveListener(stateChanged);
}

// ---------------------------------------------------- size and posted work

TEST_F(AudioPluginSkinGUITest, ASkinSizeChangeResizesAtOnceAndTellsTheHostOnceFromTheQueue) {
  ASSERT_TRUE(OpenWith(kSkin));
  // Runs whatever the opening posted, so the counter added next sees only the changes made by this
  // test.
  Pump();
  CCounter resized;
  editor->GetResizeEvent().AddListener(resized);
  editor->GetSkinWindow().SetSize(Pollux::Core::C2DSize(150, 90));
  // Two changes before the queue runs: the widget has the last size at once, while the host gets a
  // single notice. It reads the size when told, so the 150 by 90 in between is of no interest to
  // it.
  editor->GetSkinWindow().SetSize(Pollux::Core::C2DSize(160, 100));
  EXPECT_EQ(editor->GetIsolationWidget().GetSize(), Pollux::Core::C2DSize(160, 100));
  EXPECT_EQ(resized.count, 0) << "not from inside the change";
  Pump();
  EXPECT_EQ(resized.count, 1);

  // Posted, then closed: nothing.
  editor->GetSkinWindow().SetSize(Pollux::Core::C2DSize(170, 100));
  // The notice for 170 by 100 is still in the queue when the windows go, and must not arrive
  // afterwards. A size set while the editor is closed isn't announced either.
  editor->Close();
  Pump();
  editor->GetSkinWindow().SetSize(Pollux::Core::C2DSize(180, 100));
  Pump();
  EXPECT_EQ(resized.count, 1);
  editor->GetResizeEvent().RemoveListener(resized);
}

TEST_F(AudioPluginSkinGUITest, TheSkinModelSwitchWaitsForTheGUIThreadWhileOpen) {
  // Closed: at once.
  editor->DisableSkinModel();
  EXPECT_FALSE(Model().IsEnabled());
  editor->EnableSkinModel();
  EXPECT_TRUE(Model().IsEnabled());

  ASSERT_TRUE(OpenWith(kSkin));
  Pump();
  // The call has returned by the time of the join, yet the model is still enabled: the switch is
  // only posted and takes effect when the GUI thread pumps its queue.
  std::thread([this] { editor->DisableSkinModel(); }).join();
  EXPECT_TRUE(Model().IsEnabled());
  Pump();
  EXPECT_FALSE(Model().IsEnabled());
  std::thread([this] { editor->EnableSkinModel(); }).join();
  Pump();
  EXPECT_TRUE(Model().IsEnabled());

  // Posted, then torn down: the new skin is not touched.
  editor->DisableSkinModel();
  // Connecting again closes the windows the request was posted for. If it still ran, it would
  // disable the skin that has just been opened and that nobody asked to switch off.
  Connect();
  EXPECT_TRUE(editor->Open(host));
  Pump();
  EXPECT_TRUE(Model().IsEnabled());
}

TEST_F(AudioPluginSkinGUITest, HistoryStepsPostedForWindowsThatWentDoNothing) {
  table.SetHistoryManager(&history);
  editor->ScheduleHistoryStep();
  EXPECT_EQ(history.steps, 0) << "closed: nothing to post to";
  ASSERT_TRUE(OpenWith(kSkin));
  EXPECT_EQ(history.updates, 1) << "the opened state is the current step";
  // Nothing happens inside the call. The step is taken from the queue, which the two checks around
  // Pump show: 0 before, 1 after.
  editor->ScheduleHistoryStep();
  EXPECT_EQ(history.steps, 0);
  Pump();
  EXPECT_EQ(history.steps, 1);

  editor->ScheduleHistoryStep();
  // The posted step belongs to the windows closed here. The editor opens again at once, and the
  // new windows must not pick it up.
  editor->Close();
  EXPECT_TRUE(editor->Open(host));
  Pump();
  editor->ScheduleHistoryStep();
  std::thread([this] { editor->ScheduleHistoryStep(); }).join();
  // Two more steps are pending, one from each thread, when the editor is destroyed. Pumping
  // afterwards must not reach the dead object, and the count stays at the 1 from before.
  editor.reset();
  Pump();
  EXPECT_EQ(history.steps, 1);
}

TEST_F(AudioPluginSkinGUITest, TheStateIsWrittenAndReadFromAnotherThread) {
  ASSERT_TRUE(OpenWith(kSkin));
  Pump();
  auto* gain = Find<Pollux::DataModel::ICaptureParam>("gain");
  ASSERT_NE(gain, nullptr);
  gain->SetValue(7);
  Pollux::Serialization::CMemDataObject state;
  bool written = false;
  // The GUI thread is blocked in join while this runs, so writing the state must not wait for it;
  // otherwise neither thread could go on.
  std::thread([&] { written = editor->Serialize(state); }).join();
  EXPECT_TRUE(written);
  // Moves the value away from the saved 7, so that the restored one can be told apart from a value
  // that never changed.
  gain->SetValue(2);
  bool read = false;
  std::thread([&] { read = editor->DeSerialize(state); }).join();
  EXPECT_TRUE(read);
  // Reading has returned true, but the value is still 2: the skin's objects are changed only once
  // the queue runs on their own thread.
  EXPECT_EQ(gain->GetValue(), 2) << "applied on the GUI thread";
  Pump();
  EXPECT_EQ(gain->GetValue(), 7);

  // A state without the editor's part: the skin's values are back to their
  // defaults, open or not.
  Pollux::Serialization::CMemDataObject empty;
  // A state with nothing in it is accepted, not treated as an error, and sets the parameter to its
  // default of 0 instead of keeping 7.
  EXPECT_TRUE(editor->DeSerialize(empty));
  Pump();
  EXPECT_EQ(gain->GetValue(), 0);
  gain->SetValue(7);
  // The same for a closed editor: the value is 7 when the windows go, the empty state is read
  // while no skin is loaded, and the reopened skin must start at 0.
  EXPECT_TRUE(editor->Serialize(state));
  editor->Close();
  EXPECT_TRUE(editor->DeSerialize(empty));
  ASSERT_TRUE(editor->Open(host));
  // Looked up again, because the earlier pointer belonged to the skin that was unloaded by Close.
  EXPECT_EQ(Find<Pollux::DataModel::ICaptureParam>("gain")->GetValue(), 0);
}

TEST_F(AudioPluginSkinGUITest, CreatePluginGUIMakesAnEditor) {
  // The caller owns the new editor, so the unique_ptr deletes it through the interface.
  std::unique_ptr<Pollux::Audio::Plugin::IPluginGUI> gui(CreatePluginGUI());
  ASSERT_NE(gui, nullptr);
  EXPECT_NE(dynamic_cast<CAudioPluginSkinGUI*>(gui.get()), nullptr);
  EXPECT_EQ(gui->GetNativeWindow(), nullptr);
}

}  // namespace
}  // namespace EditorTest
