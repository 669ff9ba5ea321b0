// What the editor publishes to a skin: its actions as far as the table
// offers what they need, one control-setup action per referenced parameter,
// the current preset's name and the preset-modified flag, the constants and
// attributes, and the custom action and widget types. Nothing is made for
// an id the skin does not refer to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datamodel/capture/CaptureParam.h"
#include "plugin/midi/MIDICCSetting.h"
#include "skin/actions/CustomActions.h"
#include "tests/plugin/editor/support/EditorFixtures.h"

namespace EditorTest {
namespace {

using Pollux::DataModel::Objects::IConstAction;

// Loads small skins that name ids and asks the editor for the object behind each id, where null
// means that nothing was published. The outcome depends on two things, the ids in the skin and the
// entries in the connection table, so tests change one of them and then go through Connect and
// Open again. Objects belong to the skin loaded at that moment, so they are looked up anew after
// each opening. ControlSetupTest adds parameters with MIDI settings and counts event listeners to
// see that closing leaves no subscription behind.
const char* const kActionIds[] = {"OpenMenu",   "OpenPresetsMenu", "DisplayAbout", "OpenManual",
                                  "OpenWebsite", "Undo",            "Redo",         "LoadPreset",
                                  "SavePreset", "SaveAsDefaultPreset", "NextPreset", "PreviousPreset",
                                  "ResetPresetMIDISettings"};

// ids is a list separated by semicolons; an entry may hold a * for any text, as in
// Show_*_ControlSetup.
std::string ExposeSkin(const std::string& ids) {
  return "<SKIN><EXPOSED_OBJECTS object_ids='" + ids + "'/></SKIN>";
}

class SkinObjectsTest : public EditorFixture {
 protected:
  std::vector<std::string> PresentActions() {
    std::vector<std::string> present;
    for (const char* id : kActionIds)
      if (Find<IConstAction>(id) != nullptr) present.push_back(id);
    return present;
  }
  // Reloads the connected editor's skin.
  void Reopen() {
    editor->Close();
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(editor->Open(host));
  }
};

TEST_F(SkinObjectsTest, ActionsArePublishedWhenReferencedAndTheirObjectsAreConnected) {
  std::string all;
  // Joins the ids with semicolons, with none before the first.
  for (const char* id : kActionIds) all += std::string(all.empty() ? "" : ";") + id;
  // These need neither a presets manager nor a history manager, so each case expects them; extra
  // holds what the connected manager adds.
  const std::vector<std::string> always = {"OpenMenu",   "OpenPresetsMenu", "DisplayAbout",
                                           "OpenManual", "OpenWebsite",     "ResetPresetMIDISettings"};
  struct Case {
    bool presets;
    bool history;
    std::vector<std::string> extra;
  };
  const Case cases[] = {
      {false, false, {}},
      {false, true, {"Undo", "Redo"}},
      {true, false, {"LoadPreset", "SavePreset", "SaveAsDefaultPreset", "NextPreset", "PreviousPreset"}},
  };
  // The skin names all the ids, so any difference between the cases comes from the table.
  WriteSkin(ExposeSkin(all));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "presets " << c.presets << ", history " << c.history);
    table.SetPresetsManager(c.presets ? &presets : nullptr);
    table.SetHistoryManager(c.history ? &history : nullptr);
    Connect();
    ASSERT_TRUE(editor->Open(host));
    std::vector<std::string> expected = always;
    expected.insert(expected.end(), c.extra.begin(), c.extra.end());
    std::vector<std::string> present = PresentActions();
    // The expected list is built group by group and the found one follows kActionIds, so both are
    // sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, expected);
  }
  // Only what the skin names.
  WriteSkin(ExposeSkin("Undo"));
  Connect();
  ASSERT_TRUE(editor->Open(host));
  // The last case above left the history manager out, so Undo is named by the skin but still not
  // published.
  EXPECT_EQ(PresentActions(), std::vector<std::string>{});
  table.SetHistoryManager(&history);
  Connect();
  ASSERT_TRUE(editor->Open(host));
  EXPECT_EQ(PresentActions(), std::vector<std::string>{"Undo"});
  // The skin gets the editor's own action object, not a second one made for it.
  EXPECT_EQ(Find<IConstAction>("Undo"), editor->GetUndoAction());
}

// Two input and three output parameters with their MIDI settings.
class ControlSetupTest : public SkinObjectsTest {
 protected:
  void SetUp() override {
    SkinObjectsTest::SetUp();
    // Two inputs against three outputs, so that mixing up the two kinds changes the count.
    for (int i = 0; i < 2; ++i) {
      inputs.emplace_back(new Pollux::DataModel::Objects::CCaptureParam);
      inputParams.Add(inputs.back().get());
      controller.AddInput(new Pollux::Audio::Plugin::CInputMIDICCSetting);
    }
    for (int i = 0; i < 3; ++i) {
      outputs.emplace_back(new Pollux::DataModel::Objects::CCaptureParam);
      outputParams.Add(outputs.back().get());
      controller.AddOutput(new Pollux::Audio::Plugin::CMIDICCSetting);
    }
    table.SetInputParams(&inputParams);
    table.SetOutputParams(&outputParams);
    table.SetMIDIController(&controller);
    table.SetMIDIInputDefaultFlag(&inputDefault);
    table.SetMIDIOutputDefaultFlag(&outputDefault);
  }
  void TearDown() override {
    // The editor belongs to the base fixture and would outlive the parameters and lists declared
    // in this class, which its connections point to. It goes first.
    editor.reset();
    SkinObjectsTest::TearDown();
  }
  static int Subscribers(Pollux::Audio::Plugin::IMIDICCSetting* setting) {
    // The count is not part of the event's interface, hence the cast; as a reference cast it
    // throws if the event is of another type.
    return dynamic_cast<Pollux::Core::CEventProvider&>(setting->GetChangedEvent()).GetListenerCount();
  }
  std::vector<std::string> PresentSetups() {
    std::vector<std::string> present;
    // Tries the numbers 0 to 3 for both kinds, one more than there are outputs, so an action made
    // for a parameter that does not exist would show up.
    for (const char* kind : {"input", "output"})
      for (int i = 0; i < 4; ++i) {
        const std::string id = std::string("Show_dsp.") + kind + std::to_string(i) + "_ControlSetup";
        if (Find<IConstAction>(id.c_str()) != nullptr) present.push_back(id);
      }
    return present;
  }

  std::vector<std::unique_ptr<Pollux::DataModel::Objects::CCaptureParam>> inputs, outputs;
  Tests::TPointerVector<Pollux::Audio::Plugin::IPluginGUIConnections::IParam> inputParams;
  Tests::TPointerVector<Pollux::Audio::Plugin::IPluginGUIConnections::IConstParam> outputParams;
  Pollux::Core::TValue<bool> inputDefault{true}, outputDefault{true};
};

TEST_F(ControlSetupTest, OneActionPerReferencedParameterAndNoneForTheOthers) {
  ASSERT_TRUE(OpenWith(ExposeSkin("Show_dsp.input1_ControlSetup")));
  EXPECT_EQ(PresentSetups(), std::vector<std::string>{"Show_dsp.input1_ControlSetup"});
  EXPECT_EQ(editor->GetControlSetupActionCount(), 1u);
  EXPECT_EQ(Subscribers(controller.inputs.GetAt(1)), 2) << "one command: its two listeners";
  // Parameters the skin does not name cost nothing: no action and no listener on their settings.
  EXPECT_EQ(Subscribers(controller.inputs.GetAt(0)), 0);
  EXPECT_EQ(Subscribers(controller.outputs.GetAt(0)), 0);
  EXPECT_TRUE(Find<IConstAction>("Show_dsp.input1_ControlSetup")->IsEnabled());

  WriteSkin(ExposeSkin("Show_*_ControlSetup"));
  Connect();
  ASSERT_TRUE(editor->Open(host));
  EXPECT_EQ(PresentSetups(), (std::vector<std::string>{
                                 "Show_dsp.input0_ControlSetup", "Show_dsp.input1_ControlSetup",
                                 "Show_dsp.output0_ControlSetup", "Show_dsp.output1_ControlSetup",
                                 "Show_dsp.output2_ControlSetup"}));
  // Two inputs and three outputs, each matched by the pattern.
  EXPECT_EQ(editor->GetControlSetupActionCount(), 5u);

  // Closing deletes them and their subscriptions.
  editor->Close();
  EXPECT_EQ(editor->GetControlSetupActionCount(), 0u);
  // The setting outlives the editor's actions, so a listener left here would point to a deleted
  // object.
  EXPECT_EQ(Subscribers(controller.inputs.GetAt(1)), 0);
}

TEST_F(ControlSetupTest, NoControlSetupWithoutMIDIController) {
  // Takes out only the controller; the parameters stay connected, so their presence alone is not
  // enough for an action.
  table.SetMIDIController(nullptr);
  ASSERT_TRUE(OpenWith(ExposeSkin("Show_*_ControlSetup")));
  EXPECT_EQ(PresentSetups(), std::vector<std::string>{});
}

// ------------------------------------------------------------ preset objects

TEST_F(SkinObjectsTest, ThePresetNameShowsNoNameUntilTheManagerTellsOne) {
  // No presets manager is connected yet, so the object exists but has only its default to show.
  ASSERT_TRUE(OpenWith(ExposeSkin("current_preset.name")));
  auto* name = Find<Pollux::DataModel::IConstCaptureString>("current_preset.name");
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->GetValue(), "No Name");
  EXPECT_STREQ(name->GetInfo().GetName(), "Preset Name");
  EXPECT_STREQ(name->GetInfo().GetDefaultValue(), "No Name");

  presets.name = "Bright";
  table.SetPresetsManager(&presets);
  Connect();
  ASSERT_TRUE(editor->Open(host));
  // The pointer from the first opening belongs to the skin loaded then and must not be used after
  // the new Open.
  name = Find<Pollux::DataModel::IConstCaptureString>("current_preset.name");
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->GetValue(), "Bright");
  CCounter changed;
  name->GetValueChangedEvent().AddListener(changed);
  presets.name = "Dark";
  presets.changed.Notify();
  Advance(60);
  EXPECT_STREQ(name->GetValue(), "Dark");
  // One notification from the manager reaches the skin as one change of the value.
  EXPECT_EQ(changed.count, 1);
  // The listener is a local, so it must leave the event before the test ends.
  name->GetValueChangedEvent().RemoveListener(changed);
}

TEST_F(SkinObjectsTest, ThePresetModifiedFlagFollowsGesturesAndHasNoCompanions) {
  ASSERT_TRUE(OpenWith("<SKIN><PARAM id='gain' max='10'/><PERSISTENT_PARAMS param_ids='gain'/>"
                       "<EXPOSED_OBJECTS object_ids='current_preset.modified;current_preset.modified.info'/>"
                       "</SKIN>"));
  auto* modified = Find<Pollux::DataModel::IConstCaptureParam>("current_preset.modified");
  ASSERT_NE(modified, nullptr);
  EXPECT_EQ(modified->GetValue(), 0);
  EXPECT_STREQ(modified->GetInfo().GetName(), "Preset Modified");
  EXPECT_EQ(modified->GetInfo().GetType(), 0);
  // The skin asks for the info object by its id, yet none is published: the info can be reached
  // only through the parameter itself.
  EXPECT_EQ(Find<const Pollux::DataModel::Objects::IConstParamInfo>("current_preset.modified.info"), nullptr);

  Pollux::AppEngine::ISkinUI& ui = editor->GetSkinWindow().GetSkinUI();
  // Capture and Release frame the change as one gesture, and the flag is checked once the gesture
  // has ended.
  ui.Capture();
  Find<Pollux::DataModel::ICaptureParam>("gain")->SetValue(3);
  ui.Release();
  EXPECT_EQ(modified->GetValue(), 1);
  editor->ClearPresetModified();
  EXPECT_EQ(modified->GetValue(), 0);
}

// ------------------------------------------------- constants and attributes

TEST_F(SkinObjectsTest, AttributesReachTheSkinsLoadedAfterThem) {
  // The constants are used as default values, so a parameter's first value shows what its constant
  // held when the skin was loaded.
  const char* skin =
      "<SKIN><PARAM id='probe' max='100' default='$PROBE$'/><PARAM id='inputs' max='100' "
      "default='$PLUGIN_INPUT_PARAMS_COUNT$'/><EXPOSED_OBJECTS object_ids='probe;inputs'/></SKIN>";
  Tests::TPointerVector<Pollux::Audio::Plugin::IPluginGUIConnections::IParam> params;
  Pollux::DataModel::Objects::CCaptureParam param;
  params.Add(&param);
  // The same parameter twice is enough, as only the length of the list matters: the constant
  // becomes 2.
  params.Add(&param);
  table.SetInputParams(&params);
  editor->SetAttribute("PROBE", "5");
  // The second call replaces the first, so the skin starts at 7 and not at 5.
  editor->SetAttribute("PROBE", "7");
  ASSERT_TRUE(OpenWith(skin));
  EXPECT_EQ(Find<Pollux::DataModel::ICaptureParam>("probe")->GetValue(), 7);
  EXPECT_EQ(Find<Pollux::DataModel::ICaptureParam>("inputs")->GetValue(), 2);

  editor->SetAttribute("PROBE", "9");
  EXPECT_EQ(Find<Pollux::DataModel::ICaptureParam>("probe")->GetValue(), 7) << "the shown skin keeps its constants";
  // A constant is put in while the skin is loaded, so the 9 needs a new load to show.
  Reopen();
  EXPECT_EQ(Find<Pollux::DataModel::ICaptureParam>("probe")->GetValue(), 9);
  // An attribute of a constant's name wins.
  editor->SetAttribute("PLUGIN_INPUT_PARAMS_COUNT", "4");
  Reopen();
  EXPECT_EQ(Find<Pollux::DataModel::ICaptureParam>("inputs")->GetValue(), 4);
  // params and param are locals of this test, so the editor has to let go of them before they are
  // destroyed.
  editor->SetConnections(nullptr);
}

TEST_F(SkinObjectsTest, AMissingSkinFileLoadsNothingAndRegistersNothing) {
  WriteSkin(ExposeSkin("OpenMenu;current_preset.name"));
  // Points the settings away from the file just written, which does name both ids; that nothing is
  // published is due to the missing file alone.
  settings->SetSkinFile((scratch.WindowsPath() + "\\missing.xml").c_str());
  Connect();
  // Loads without Open, so no window is made, as the last check confirms.
  EXPECT_FALSE(editor->LoadSkin());
  EXPECT_EQ(Find<IConstAction>("OpenMenu"), nullptr);
  EXPECT_EQ(Find<Pollux::DataModel::IConstCaptureString>("current_preset.name"), nullptr);
  EXPECT_FALSE(editor->GetSkinWindow().IsCreated());
}

// ------------------------------------------------------------ custom types

// An action type that counts what it made.
struct CCountingActionFactory : Pollux::AppEngine::ICustomActionFactory {
  Pollux::AppEngine::ICustomAction* CreateAction(const Pollux::Containers::IConstNamedAttributes&) override {
    ++made;
    // Null is a permitted answer here: the call is counted and the skin gets no action.
    return nullptr;
  }
  Pollux::Core::IMessageLog* SetMessageLog(Pollux::Core::IMessageLog* log) override { return log; }
  int made = 0;
};

struct CCountingWidgetFactory : Pollux::AppEngine::ICustomWidgetFactory {
  Pollux::AppEngine::ICustomWidget* CreateWidget(const Pollux::Containers::IConstNamedAttributes&) override {
    ++made;
    return nullptr;
  }
  Pollux::Core::IMessageLog* SetMessageLog(Pollux::Core::IMessageLog* log) override { return log; }
  int made = 0;
};

TEST_F(SkinObjectsTest, CustomActionAndWidgetTypesServeTheNextSkin) {
  CCountingActionFactory actions;
  CCountingWidgetFactory widgets;
  EXPECT_TRUE(editor->AddCustomActionFactory("COUNTING", &actions, false));
  // The type name is the key, so a second registration under it is refused even with the same
  // factory.
  EXPECT_FALSE(editor->AddCustomActionFactory("COUNTING", &actions, false)) << "the type is taken";
  EXPECT_TRUE(editor->AddCustomWidgetFactory("COUNTER_WIDGET", &widgets, false));
  // Loaded only after both registrations, since a skin's types are looked up while it is being
  // built.
  OpenWith("<SKIN><ACTION id='count' type='COUNTING'/><EXPOSED_OBJECTS object_ids='count'/>"
           "<COUNTER_WIDGET/></SKIN>");
  // Checks that each factory was asked, not how often.
  EXPECT_GT(actions.made, 0);
  EXPECT_GT(widgets.made, 0);
}

}  // namespace
}  // namespace EditorTest
