/*
 * Exercises a plug-in instance as a host would: build it from a description and shared settings,
 * connect parameters and an editor, set the sample rate, then save or load state. The tests look
 * at what the instance offers to the editor, which listener hears of changes, and when defaults
 * replace the current state. Others feed it broken, oversized or irregular data files and compare
 * the log entries and the values left in place. The last one passes the state of the real plug-in
 * through XML text into a second instance and expects the same text back.
 */
#include "plugin/instance/AudioPluginInternals.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/serialization/XmlDataObject.h"
#include "core/system/MemMessageLog.h"
#include "datamodel/capture/CaptureParam.h"
#include "dsp/scope/ScopePluginDescription.h"
#include "skin/model/ObjectLookup.h"
#include "testdriver/Paths.h"
#include "tests/plugin/support/CountingCommand.h"
#include "tests/plugin/support/InstanceFixtures.h"

using namespace Pollux;
using namespace Pollux::Audio::Plugin;
using Tests::CHostParams;

namespace {

// Writes the instance's state into an XML document and returns it as text. SaveText allocates the
// array, which is copied into the string before delete[] frees it. A failed serialization is
// recorded but does not stop the caller.
std::string Save(const CAudioPluginInternalsBase& instance) {
  Serialization::CXmlDataObject document("Preset", 0);
  EXPECT_TRUE(instance.SerializeChunk(document));
  char* text = nullptr;
  document.SaveText(text);
  std::string result(text);
  delete[] text;
  return result;
}

TEST(AudioPluginInternalsTest, PutsBypassInFrontOfTheFilterParameters) {
  Tests::CTestStaticSettings settings;
  CAudioPluginDescription description;
  // The probe filter adds no parameters here, so the list holds the bypass alone.
  description.filter = new TestSupport::CProbeFilter(1, 1);
  CAudioPluginInternalsBase instance(description, settings);
  ASSERT_EQ(instance.GetInputParamsInfo().GetCount(), 1);
  const DataModel::Objects::IConstParamInfo& bypass = *instance.GetInputParamsInfo().GetAt(0);
  EXPECT_STREQ(bypass.GetName(), "Bypass");
  EXPECT_EQ(bypass.GetMax(), 1.0);
  char* text = nullptr;
  // The converter allocates the text and the caller frees it with delete[].
  bypass.GetValueToText()->ValueToText(1.0, text);
  EXPECT_STREQ(text, "On");
  delete[] text;
  // One entry for the one parameter, so the bypass counts for MIDI control too.
  EXPECT_EQ(instance.GetMIDIController().GetInputSettings().GetCount(), 1);
  // The filter's own product info serves without one in the description.
  EXPECT_EQ(instance.GetProductInfo(), &instance.GetFilter().GetProductInfo());

  Audio::DSP::CFilterProductInfo product("Maker", "Named", "1.0", "", "", 0, "N");
  CAudioPluginDescription withProduct;
  withProduct.filter = new TestSupport::CProbeFilter(1, 1);
  withProduct.productInfo = &product;
  CAudioPluginInternalsBase named(withProduct, settings);
  EXPECT_STREQ(named.GetProductInfo()->GetName(), "Named");
  // The name matches but the address does not: the instance answers with an object of its own, not
  // with the caller's.
  EXPECT_NE(named.GetProductInfo(), &product);
}

TEST(AudioPluginInternalsTest, ConnectingFillsTheTableAndMovesTheListener) {
  Tests::CTestStaticSettings settings;
  CAudioPluginDescription description;
  description.filter = Tests::NewProbeFilterWithInputs();
  // The raw pointer stays with the test so that it can see which connections the editor was last
  // given.
  auto* gui = new Tests::CRecordingGUI(Pollux::Core::C2DSize(400, 300));
  description.gui = gui;
  // Comes out as reservedFlag in the table below. The state saving flag is on without being set
  // here.
  description.optionFlags[0] = true;
  CAudioPluginInternalsBase instance(description, settings);
  CHostParams params(instance.GetInputParamsInfo());
  Tests::CNoOutputParams outputs;
  Tests::CCountingCommand first, second;

  instance.ConnectGUI(&params, &outputs, &first);
  const IPluginGUIConnections& table = instance.GetConnections();
  // The editor gets the instance's own table, not a copy. The reference taken above therefore
  // stays good for the checks after later connects.
  EXPECT_EQ(gui->connections, &table);
  EXPECT_EQ(table.GetInputParams(), &params);
  EXPECT_EQ(table.GetPluginModel(), &instance.GetPluginModel());
  EXPECT_EQ(table.GetStateSerializable(), &instance);
  EXPECT_EQ(table.GetInputCurves()->GetCount(), 1);
  EXPECT_EQ(table.GetDataPaths(), &settings.GetDataPaths());
  EXPECT_TRUE(table.GetOptionFlags().reservedFlag);
  EXPECT_TRUE(table.GetOptionFlags().stateSavingEnabled);

  // Connecting again with another listener replaces the first one: the text change below reaches
  // the second alone.
  instance.ConnectGUI(&params, &outputs, &second);
  instance.GetInputStrings().GetElement(0).SetValue("changed");
  EXPECT_EQ(first.Count(), 0);
  EXPECT_EQ(second.Count(), 1);
  // A null listener removes the previous one. The curve change that follows is heard by nobody, so
  // the count stays at 1.
  instance.ConnectGUI(&params, &outputs, nullptr);
  instance.GetInputCurves().GetElement(0).SetValue(Math::CConstantFunction(0.75));
  EXPECT_EQ(second.Count(), 1);

  instance.DisconnectGUI();
  EXPECT_EQ(gui->connections, nullptr);
  // Disconnecting takes the table away from the editor but leaves its contents, so the parameters
  // are still found in it.
  EXPECT_EQ(table.GetInputParams(), &params);
}

TEST(AudioPluginInternalsTest, TheProcessSettingsAreMadeOnceFromTheFirstPackage) {
  Audio::Plugin::CPackageInfo first("Maker", "Product", "");
  Audio::Plugin::CPackageInfo second("Other", "Thing", "Extra");
  // Both calls give the same object although the packages differ. The second package has no
  // effect, and the object lives on between calls.
  EXPECT_EQ(&GetStaticSettings(&first), &GetStaticSettings(&second));
}

TEST(AudioPluginInternalsTest, ANewSampleRateWithDefaultsRequestedResetsTheState) {
  Tests::CTestStaticSettings settings;
  CAudioPluginDescription description;
  description.filter = Tests::NewProbeFilterWithInputs();
  CAudioPluginInternalsBase instance(description, settings);
  CHostParams params(instance.GetInputParamsInfo());
  Tests::CNoOutputParams outputs;
  instance.ConnectGUI(&params, &outputs, nullptr);
  // Index 1 is the filter's first parameter, behind the bypass. Its default is 1, so 5 shows
  // whether a reset took place.
  params[1].SetValue(5.0);
  instance.SetCurrentPresetName("Mine");

  Audio::DSP::CFilterSetup keep;
  // Without defaults the new rate is taken over and the host's value stays as it is.
  keep.applyDefaults = false;
  instance.SetSampleRate(48000.0, keep);
  EXPECT_EQ(instance.GetSampleRate().GetValue(), 48000.0);
  EXPECT_EQ(params[1].GetValue(), 5.0);

  // A setup left as constructed asks for defaults. The parameter goes back to 1 and the preset
  // name changes from the one set above.
  instance.SetSampleRate(44100.0, Audio::DSP::CFilterSetup());
  EXPECT_EQ(params[1].GetValue(), 1.0);
  Core::CCharString name;
  instance.GetCurrentPresetName(name);
  EXPECT_STREQ(name.GetCString(), "Default Settings");
}

// Damaged data files are named in the instance's log, each once however many
// instances read it; a missing one is no damage.
TEST(AudioPluginInternalsTest, DamagedDataFilesAreReportedOncePerFile) {
  // One folder under two names: the Linux path serves the file calls of the test, the Windows path
  // is what the settings are given.
  Win32TestDriver::ScratchFolder scratch;
  for (const char* name : {"global.pref", "Default.preset", "model.model"}) {
    // An unfinished tag, which no XML parser can accept as a document.
    std::ofstream(scratch.LinuxPath() + "/" + name) << "<Cut";
  }
  const std::string folder = scratch.WindowsPath() + "\\";
  // Settings and log live outside the lambda, so both runs share them while each run builds a
  // fresh instance.
  Tests::CTestStaticSettings settings;
  settings.Paths().SetGlobalSettingsFile(folder + "global.pref");
  settings.Paths().SetUserPresetsFolder(scratch.WindowsPath());
  settings.Paths().SetModelFile(folder + "model.model");
  CoreUtilities::CMemMessageLog log;
  Tests::CNoOutputParams outputs;
  // Walks one instance through the steps that read the three files, then destroys it. The filter
  // is made anew on each run because the description hands it to the instance.
  auto run = [&] {
    CAudioPluginDescription description;
    description.filter = Tests::NewProbeFilterWithInputs();
    description.messageLog = &log;
    CAudioPluginInternalsBase instance(description, settings);
    CHostParams params(instance.GetInputParamsInfo());
    instance.ConnectGUI(&params, &outputs, nullptr);
    instance.SetSampleRate(44100.0, Audio::DSP::CFilterSetup());  // loads the default preset
    instance.DisconnectGUI();
  };
  run();
  std::vector<std::string> errors;
  for (const auto& entry : log.GetEntries()) errors.push_back(entry.text.GetCString());
  ASSERT_EQ(errors.size(), 3u) << testing::PrintToString(errors);
  // Finds a message by its beginning: rfind with position 0 can match at the start alone. The
  // order of the messages does not matter, and the details after the opening bracket of the model
  // message are left open.
  const auto named = [&errors](const std::string& start) {
    return std::any_of(errors.begin(), errors.end(),
                       [&start](const std::string& error) { return error.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(named(folder + "global.pref: the global settings file could not be read"));
  EXPECT_TRUE(named(folder + "Default.preset: the preset file could not be read"));
  EXPECT_TRUE(named(folder + "model.model: the model file could not be read ("));
  // Reads the same damaged files with a new instance. The log must stay at three entries instead
  // of growing to six.
  run();
  EXPECT_EQ(log.GetEntries().size(), 3u) << "each file once";
}

// A settings or preset file past the documents' size bound, or a pipe, is
// refused unread and named in the log with why: the settings are the
// defaults, as with a damaged file, and a preset leaves the state and the
// preset name as they were. A normal file is read.
TEST(AudioPluginInternalsTest, DataFilesThatAreNotRegularOrTooLargeAreRefusedWithTheReason) {
  struct Case {
    const char* kind;
    const char* reason;  // null: read
  };
  // The reason text is compared word for word with the log, so it has to match what the loader
  // writes.
  for (const Case& c : {Case{"normal", nullptr}, Case{"large", "file larger than 64 MiB"},
                        Case{"pipe", "a pipe, not a regular file"}}) {
    SCOPED_TRACE(c.kind);
    Win32TestDriver::ScratchFolder scratch;
    const std::string folder = scratch.WindowsPath() + "\\";
    // Each file is written whole, then made into what the case refuses.
    const auto spoil = [&](const char* name) {
      const std::string file = scratch.LinuxPath() + "/" + name;
      if (std::string(c.kind) == "large") {
        // Sparse: the document, then zeros up to one byte past the bound.
        ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>(Serialization::CXmlDataObject::kMaxFileSize + 1)), 0);
      } else if (std::string(c.kind) == "pipe") {
        // The name has to be free first, since mkfifo fails on an existing path.
        ASSERT_EQ(unlink(file.c_str()), 0);
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
      }
    };
    // The rate of 25 in the file differs from the 40 in the description below, so the rate in
    // force tells whether the file was read. The file is written and spoiled before the instance
    // is built.
    std::ofstream(scratch.LinuxPath() + "/global.pref") << "<GlobalSettings version=\"3\" outputRefreshRate=\"25\"/>";
    spoil("global.pref");
    Tests::CTestStaticSettings settings;
    settings.Paths().SetGlobalSettingsFile(folder + "global.pref");
    CoreUtilities::CMemMessageLog log;
    CAudioPluginDescription description;
    description.filter = Tests::NewProbeFilterWithInputs();
    description.messageLog = &log;
    description.defaultOutputRefreshRate = 40.0;
    CAudioPluginInternalsBase instance(description, settings);
    CHostParams params(instance.GetInputParamsInfo());
    Tests::CNoOutputParams outputs;
    instance.ConnectGUI(&params, &outputs, nullptr);
    // The preset is saved with 7 and the parameter then moved to 5, and the name is set to one the
    // file does not carry. After the load, 7 and \"Shared\" mean it was read, 5 and \"Mine\" that
    // it was refused.
    params[1].SetValue(7.0);
    ASSERT_TRUE(instance.GetPresets().SavePreset((folder + "Shared.preset").c_str()));
    // Has to come after the save, which needs a normal file to write to.
    spoil("Shared.preset");
    params[1].SetValue(5.0);
    instance.SetCurrentPresetName("Mine");

    const bool loaded = instance.GetPresets().LoadPreset((folder + "Shared.preset").c_str());
    Core::CCharString name;
    instance.GetCurrentPresetName(name);
    std::vector<std::string> errors;
    for (const auto& entry : log.GetEntries()) errors.push_back(entry.text.GetCString());
    if (c.reason == nullptr) {
      EXPECT_TRUE(loaded);
      EXPECT_EQ(settings.GetDefaultSettings().GetOutputRefreshRate(), 25.0);
      EXPECT_EQ(params[1].GetValue(), 7.0);
      // The preset's name is taken from the file name without its extension.
      EXPECT_STREQ(name.GetCString(), "Shared");
      EXPECT_EQ(errors, std::vector<std::string>());
    } else {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(settings.GetDefaultSettings().GetOutputRefreshRate(), 40.0);
      EXPECT_EQ(params[1].GetValue(), 5.0);
      EXPECT_STREQ(name.GetCString(), "Mine");
      // The whole list is compared, so an extra message would fail too. The settings message comes
      // first because that file is read before the preset is loaded.
      EXPECT_EQ(errors, (std::vector<std::string>{folder + "global.pref: the global settings file could not be read (" +
                                                      c.reason + "); the default settings are used.",
                                                  folder + "Shared.preset: the preset file could not be read (" +
                                                      c.reason + "); nothing was changed."}));
    }
    instance.DisconnectGUI();
  }
}

// The plug-in itself at 44.1 kHz without an editor: its state survives a trip
// through a fresh instance unchanged, and its model file sees the constants.
TEST(AudioPluginInternalsTest, ThePluginsStateSurvivesAFreshInstance) {
  Win32TestDriver::ScratchFolder scratch;
  // The default of count is a constant the instance must fill in with its number of parameters.
  // Being persistent, count also belongs to the saved state. The exposed object makes one of the
  // filter's inputs reachable by name in the model.
  std::ofstream(scratch.LinuxPath() + "/model.model")
      << "<MODEL><PARAM id='count' max='100' default='$PLUGIN_INPUT_PARAMS_COUNT$' persistent='true'/>"
         "<PARAM id='name' max='1'/><EXPOSED_OBJECTS object_ids='dsp.input1'/></MODEL>";
  Tests::CTestStaticSettings settings;
  settings.Paths().SetModelFile(scratch.WindowsPath() + "\\model.model");

  // Builds source and target alike, each with its own filter but with shared settings, so both
  // load the same model file.
  auto makeInstance = [&settings]() {
    CAudioPluginDescription description;
    description.filter = CreatePluginDSP();
    description.productInfo = &GetPluginProductInfo();
    description.packageInfo = &GetPluginPackageInfo();
    GetPluginOptions(description.optionFlags);
    return std::unique_ptr<CAudioPluginInternalsBase>(new CAudioPluginInternalsBase(description, settings));
  };
  std::unique_ptr<CAudioPluginInternalsBase> source = makeInstance();
  source->GetFilter().Initialize(44100.0, Audio::DSP::CFilterSetup());
  CHostParams sourceParams(source->GetInputParamsInfo());
  Tests::CNoOutputParams outputs;
  source->ConnectGUI(&sourceParams, &outputs, nullptr);
  source->SetSampleRate(44100.0, Audio::DSP::CFilterSetup());

  AppEngine::ISkinModel* model = source->GetPluginModel().GetModel();
  ASSERT_NE(model, nullptr);
  auto* count = AppEngine::GetObjectAs<DataModel::ICaptureParam>(model->GetObjects(), "count", false);
  ASSERT_NE(count, nullptr);
  // Shows that the constant was replaced before the model read its defaults.
  EXPECT_EQ(count->GetValue(), source->GetInputParamsInfo().GetCount());
  EXPECT_NE(model->GetObjects().GetObject("dsp.input1"), nullptr);
  // Set by hand after loading, so the target can get it from the saved state but not from the
  // model file.
  count->SetValue(42.0);

  ASSERT_GE(sourceParams.GetCount(), 3);
  // Starts at 1 to leave the bypass alone. Each parameter goes to three eighths of its range, so
  // one from 0 to 10 gets 3.75, away from both ends.
  for (int i = 1; i < sourceParams.GetCount(); ++i) {
    const DataModel::Objects::IConstParamInfo& info = sourceParams[i].GetInfo();
    sourceParams[i].SetValue(info.GetMin() + (info.GetMax() - info.GetMin()) * 0.375);
  }
  const std::string text = Save(*source);

  std::unique_ptr<CAudioPluginInternalsBase> target = makeInstance();
  target->GetFilter().Initialize(44100.0, Audio::DSP::CFilterSetup());
  CHostParams targetParams(target->GetInputParamsInfo());
  target->ConnectGUI(&targetParams, &outputs, nullptr);
  // The target is fully set up before it loads anything, so the defaults applied here cannot
  // overwrite the loaded state.
  target->SetSampleRate(44100.0, Audio::DSP::CFilterSetup());
  Serialization::CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(document.LoadText(text.c_str()));
  EXPECT_TRUE(target->DeSerializeChunk(document));
  // Comparing the whole text also covers state that is not checked one by one below.
  EXPECT_EQ(Save(*target), text);
  // Starts at 0, so the bypass has to agree as well.
  for (int i = 0; i < sourceParams.GetCount(); ++i) EXPECT_EQ(targetParams[i].GetValue(), sourceParams[i].GetValue());
  auto* targetCount = AppEngine::GetObjectAs<DataModel::ICaptureParam>(
      target->GetPluginModel().GetModel()->GetObjects(), "count", false);
  EXPECT_EQ(targetCount->GetValue(), 42.0);
  // The host's parameters go first.
  target->DisconnectGUI();
  source->DisconnectGUI();
}

}  // namespace
