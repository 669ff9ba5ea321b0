/*
 * Checks how a plug-in instance's state is written to the XML preset document and read back,
 * including incomplete, outdated and unreadable documents. CInstance connects an instance to host
 * parameters and a recording editor, and its Change method moves the state off the defaults, so
 * that a reset and an untouched value can be told apart. SaveState and LoadState work on the
 * document object directly; the tests about code pages and parse failures use SavePluginStateText
 * and LoadPluginStateText instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/serialization/IncrementalMemDataObject.h"
#include "core/serialization/XmlDataObject.h"
#include "plugin/state/PluginStateText.h"
#include "tests/plugin/support/InstanceFixtures.h"

using namespace Pollux;
using namespace Pollux::Audio::Plugin;
using Tests::CHostParams;

namespace {

// Failures are reported with EXPECT because ASSERT cannot be used in a function that returns a
// value. SaveText hands over an array that the caller must release with delete[], and a null text
// becomes an empty string.
std::string SaveState(const CAudioPluginInternalsBase& instance, bool chunk = false) {
  Serialization::CXmlDataObject document("Preset", 0);
  if (chunk)
    EXPECT_TRUE(instance.SerializeChunk(document));
  else
    EXPECT_TRUE(instance.Serialize(document));
  char* text = nullptr;
  EXPECT_TRUE(document.SaveText(text));
  std::string result(text != nullptr ? text : "");
  delete[] text;
  return result;
}

// The ASSERT leaves only this helper, so a calling test runs on with its instance unchanged if the
// text does not parse. Reading goes through DeSerializeChunk even for text that Serialize wrote.
void LoadState(CAudioPluginInternalsBase& instance, const std::string& text) {
  Serialization::CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(document.LoadText(text.c_str()));
  EXPECT_TRUE(instance.DeSerializeChunk(document));
}

// An instance around the probe filter, connected without a listener.
struct CInstance {
  explicit CInstance(bool withGUI = true, bool stateSaving = true) {
    CAudioPluginDescription description;
    description.filter = Tests::NewProbeFilterWithInputs();
    if (withGUI) description.gui = gui = new Tests::CRecordingGUI(Pollux::Core::C2DSize(400, 300));
    // This flag decides whether SerializeChunk writes the state, which the test without state
    // saving relies on.
    description.optionFlags[1] = stateSaving;
    instance.reset(new CAudioPluginInternalsBase(description, settings));
    // The host parameters are copied from the instance's own descriptions, so the instance must
    // exist first, and they must exist before ConnectGUI receives them.
    params.reset(new CHostParams(instance->GetInputParamsInfo()));
    instance->ConnectGUI(params.get(), &outputs, nullptr);
  }
  // params and outputs are declared after instance and so are destroyed before it. Disconnecting
  // here ends the connection while both are still alive.
  ~CInstance() { instance->DisconnectGUI(); }
  // GetValue returns a new object that the caller owns. The curves in these tests are constant, so
  // evaluating at 0 is enough to identify them.
  double Curve() {
    std::unique_ptr<Math::IFunction> value(instance->GetInputCurves().GetElement(0).GetValue());
    return value->Evaluate(0.0);
  }
  std::string Title() {
    std::unique_ptr<char[]> text(instance->GetInputStrings().GetElement(0).GetValue());
    return text.get();
  }
  // A state different from the defaults everywhere.
  void Change() {
    (*params)[0].SetValue(1.0);
    (*params)[1].SetValue(7.25);
    (*params)[2].SetValue(2.0);
    // The ampersand has to be escaped in the document, where it appears as &amp;.
    instance->GetInputStrings().GetElement(0).SetValue("Left & right");
    // 0.125, like 7.25 above, is exact in binary, so the tests can compare for equality after the
    // trip through text.
    instance->GetInputCurves().GetElement(0).SetValue(Math::CConstantFunction(0.125));
    instance->SetCurrentPresetName("Bright");
    if (gui != nullptr) gui->zoom = 3;
  }

  // Declared ahead of instance, so that it is constructed before the instance that is built with
  // it and destroyed after it.
  Tests::CTestStaticSettings settings;
  Tests::CRecordingGUI* gui = nullptr;
  std::unique_ptr<CAudioPluginInternalsBase> instance;
  std::unique_ptr<CHostParams> params;
  Tests::CNoOutputParams outputs;
};

// The exact text expected after Change, including the order of attributes and elements, so any
// change to the written format shows up here.
const char* const kChangedState =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>"
    "<Preset version=\"3\" progName=\"Bright\" MIDIInputDefault=\"1\" MIDIOutputDefault=\"1\">"
    "<inputParams count=\"3\" p0=\"1\" p1=\"7.25\" p2=\"2\" />"
    "<inputStrings count=\"1\" s0=\"Left &amp; right\" />"
    "<inputCurves count=\"1\"><obj0 isNull=\"0\" type=\"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}\">"
    "<Y29udGVudHs3MkUyRTQ3NS01MjQ4LTQxY2ItQkJFMi05RTFGMUU0QkFGMzB9 value=\"0.125\" /></obj0></inputCurves>"
    "<inputSurfaces count=\"1\"><obj0 isNull=\"0\" type=\"{D21815E0-885C-4996-B493-90E08E953055}\">"
    "<Y29udGVudHtEMjE4MTVFMC04ODVDLTQ5OTYtQjQ5My05MEUwOEU5NTMwNTV9 value=\"0\" /></obj0></inputSurfaces>"
    "<inputCustomProperties /><model /><GUI zoom=\"3\" /></Preset>";

TEST(PluginStateDocumentTest, WritesTheWholeDocumentAndReadsItBackIdentically) {
  CInstance source;
  source.Change();
  const std::string text = SaveState(*source.instance);
  EXPECT_EQ(text, kChangedState);

  CInstance target;
  LoadState(*target.instance, text);
  // Comparing the whole text also covers parts without a check of their own, such as the surface
  // and the MIDI flags.
  EXPECT_EQ(SaveState(*target.instance), text);
  EXPECT_EQ((*target.params)[1].GetValue(), 7.25);
  EXPECT_EQ(target.Title(), "Left & right");
  EXPECT_EQ(target.Curve(), 0.125);
  EXPECT_EQ(target.gui->zoom, 3);
}

// The instance's texts are in the local code page (1252); the document holds
// them as UTF-8, and a document saved before, in UTF-8, reads the same.
TEST(PluginStateDocumentTest, TextsInTheLocalCodePageAreSavedAsUtf8AndLoadBack) {
  CInstance source;
  source.Change();
  // Byte 80 is the euro sign in code page 1252 and takes three bytes in UTF-8, E2 82 AC. Treating
  // the text as Latin-1 would give C2 80 instead.
  source.instance->GetInputStrings().GetElement(0).SetValue("Gr\xFC\xDF \x80");
  source.instance->SetCurrentPresetName("Caf\xE9");
  std::unique_ptr<char[]> text(SavePluginStateText(*source.instance));
  ASSERT_NE(text, nullptr);
  const std::string saved = text.get();
  EXPECT_NE(saved.find("progName=\"Caf\xC3\xA9\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("s0=\"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\""), std::string::npos) << saved;

  CInstance target;
  ASSERT_TRUE(LoadPluginStateText(*target.instance, saved.c_str()));
  EXPECT_EQ(target.Title(), "Gr\xFC\xDF \x80");
  Core::CCharString name;
  target.instance->GetCurrentPresetName(name);
  EXPECT_STREQ(name.GetCString(), "Caf\xE9");
}

TEST(PluginStateDocumentTest, AnEmptyCompleteDocumentResetsEverythingAndAnEmptyChangeSetNothing) {
  CInstance instance;
  instance.Change();
  // An incremental reader without items: a missing item means "unchanged" here, whereas in a
  // complete document it means "use the default".
  Serialization::CIncrementalMemDataObject changes(nullptr, true);
  EXPECT_TRUE(instance.instance->DeSerialize(changes));
  EXPECT_EQ((*instance.params)[1].GetValue(), 7.25);
  EXPECT_EQ(instance.Title(), "Left & right");
  EXPECT_EQ(instance.Curve(), 0.125);
  // The recording editor sets zoom to 1 when it is read without a value, so 3 shows that the empty
  // change set did not take it down that path.
  EXPECT_EQ(instance.gui->zoom, 3);
  Core::CCharString name;
  instance.instance->GetCurrentPresetName(name);
  EXPECT_STREQ(name.GetCString(), "Bright");

  // Calls recorded so far are dropped, so the comparison at the end covers this one load.
  instance.gui->calls.clear();
  LoadState(*instance.instance, "<Preset/>");
  EXPECT_EQ((*instance.params)[0].GetValue(), 0.0);
  EXPECT_EQ((*instance.params)[1].GetValue(), 1.0);
  EXPECT_EQ((*instance.params)[2].GetValue(), 0.0);
  EXPECT_EQ(instance.Title(), "none");
  EXPECT_EQ(instance.Curve(), 0.5);
  EXPECT_EQ(instance.gui->zoom, 1);
  instance.instance->GetCurrentPresetName(name);
  EXPECT_STREQ(name.GetCString(), "Default");
  EXPECT_TRUE(instance.instance->GetMIDIInputDefault().GetValue());
  // The editor's skin model is off while the state is read.
  const std::vector<std::string> expected = {"disable", "read", "enable"};
  EXPECT_EQ(instance.gui->calls, expected);
}

TEST(PluginStateDocumentTest, ReadsOutsideInputSafely) {
  struct Case {
    const char* document;
    double gain;
    double mode;
    double curve;
  };
  // p1 is Gain (0 to 10, default 1) and p2 is Mode (0 to 3, default 0), so 99 becomes 10, -4
  // becomes 0, and a missing p2 gives 0. The curve objects use the element name "content", which
  // is read as well as the longer name in kChangedState.
  const Case cases[] = {
      // Values outside the range are kept inside it; missing keys take defaults.
      {"<Preset version='3'><inputParams count='3' p1='99'/></Preset>", 10.0, 0.0, 0.5},
      {"<Preset version='3'><inputParams count='3' p1='-4' p2='2'/></Preset>", 0.0, 2.0, 0.5},
      // A value that is not a number counts as missing; unknown elements are skipped.
      {"<Preset version='3'><junk a='1'/><inputParams count='3' p1='nan' p2='1'/></Preset>", 1.0, 1.0, 0.5},
      // Before version 3 the input objects are not read.
      {"<Preset version='2'><inputParams count='3' p1='2'/><inputCurves count='1'><obj0 isNull='0' "
       "type='{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}'><content value='0.25'/></obj0></inputCurves></Preset>",
       2.0, 0.0, 0.5},
      {"<Preset version='3'><inputCurves count='1'><obj0 isNull='0' "
       "type='{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}'><content value='0.25'/></obj0></inputCurves></Preset>",
       1.0, 0.0, 0.25},
      // An object of an unknown class becomes the default.
      {"<Preset version='3'><inputCurves count='1'><obj0 isNull='0' type='{nothing}'/></inputCurves></Preset>", 1.0,
       0.0, 0.5},
  };
  for (const Case& c : cases) {
    CInstance instance;
    // Starting from 7.25, 2 and 0.125 makes a value that the load failed to reset differ from the
    // expected default.
    instance.Change();
    LoadState(*instance.instance, c.document);
    EXPECT_EQ((*instance.params)[1].GetValue(), c.gain) << c.document;
    EXPECT_EQ((*instance.params)[2].GetValue(), c.mode) << c.document;
    EXPECT_EQ(instance.Curve(), c.curve) << c.document;
  }
}

TEST(PluginStateDocumentTest, OwnMIDISettingsFallBackToTheGlobalOnes) {
  CInstance instance;
  CMIDIController& controller = instance.instance->GetMIDIController();
  // The copy is taken before the number is changed to 99, so finding it again after the load
  // proves that the setting was replaced and not merely left alone.
  const CMIDICCSetting global1(*controller.GetInputSettings().GetAt(1));
  controller.GetInputSettings().GetAt(1)->SetNumber(99);

  // The count says 3 but only setting0 is present; setting 1 therefore has to come from the global
  // settings.
  LoadState(*instance.instance,
            "<Preset version='3' MIDIInputDefault='0'><MIDIInputSettings settingCount='3'>"
            "<setting0 channel='5' version='3' number='20' midiEnabled='1' automationEnabled='1' curve='Linear' "
            "min='0' max='1' type='CC'/></MIDIInputSettings></Preset>");
  EXPECT_FALSE(instance.instance->GetMIDIInputDefault().GetValue());
  EXPECT_EQ(controller.GetInputSettings().GetAt(0)->GetChannel(), 5);
  EXPECT_EQ(controller.GetInputSettings().GetAt(0)->GetNumber(), 20);
  EXPECT_TRUE(controller.GetInputSettingItems().GetItem(1) == global1);

  // Written back with every setting.
  const std::string text = SaveState(*instance.instance);
  EXPECT_NE(text.find("MIDIInputDefault=\"0\""), std::string::npos);
  EXPECT_NE(text.find("<MIDIInputSettings settingCount=\"3\"><setting0 channel=\"5\""), std::string::npos);
  EXPECT_NE(text.find("<setting2 "), std::string::npos);
  // The document did not turn off the output default, so no output settings of its own are
  // written.
  EXPECT_EQ(text.find("MIDIOutputSettings"), std::string::npos);
}

TEST(PluginStateDocumentTest, WithoutStateSavingTheChunkIsEmptyAndLoadingItResets) {
  CInstance instance(true, false);
  instance.Change();
  const std::string chunk = SaveState(*instance.instance, true);
  EXPECT_EQ(chunk.find("inputParams"), std::string::npos);
  // The chunk still parses but holds no values, so it acts like an empty complete document and
  // Gain returns from 7.25 to 1.
  LoadState(*instance.instance, chunk);
  EXPECT_EQ((*instance.params)[1].GetValue(), 1.0);
  EXPECT_EQ(instance.Title(), "none");
}

TEST(PluginStateDocumentTest, WithoutAnEditorTheGUIPartIsEmptyAndSkipped) {
  CInstance source(false);
  source.Change();
  const std::string text = SaveState(*source.instance);
  EXPECT_NE(text.find("<GUI />"), std::string::npos);

  CInstance target(false);
  // The document carries zoom 3, yet without an editor it is skipped: saving again gives the same
  // text as the source that never had an editor.
  LoadState(*target.instance, kChangedState);
  EXPECT_EQ((*target.params)[1].GetValue(), 7.25);
  EXPECT_EQ(SaveState(*target.instance), text);
}

TEST(PluginStateDocumentTest, ATextThatDoesNotParseLeavesTheInstanceAsItWas) {
  CInstance instance;
  instance.Change();
  std::unique_ptr<char[]> before(SavePluginStateText(*instance.instance));
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(std::string(before.get()), kChangedState);
  // Covers an empty text, a cut-off element, plain words and a null pointer. The cast gives the
  // null the same type as the literals, which the braced list needs to deduce its element type.
  for (const char* text :
       {"", "<Preset version='3'><inputParams", "not a document", static_cast<const char*>(nullptr)}) {
    EXPECT_FALSE(LoadPluginStateText(*instance.instance, text));
    // Saving after each attempt shows a partly applied load at the text that caused it.
    std::unique_ptr<char[]> after(SavePluginStateText(*instance.instance));
    EXPECT_STREQ(after.get(), before.get());
  }
  // A valid document must still load after the failed attempts.
  EXPECT_TRUE(LoadPluginStateText(*instance.instance, "<Preset/>"));
  EXPECT_EQ(instance.Title(), "none");
}

}  // namespace
