/*
 * Runs whole plug-in instances over a probe filter, with parameters that stand for the host's, and
 * checks that state survives threads, XML and preset files. One Settings object is shared by the
 * instances of a test, while each Running builds its own instance, parameters and connection.
 * State passes from one instance to the next either as the text from State() or as presets saved
 * under a scratch folder. For presets, the folders are set first, a short-lived writer saves the
 * files, and a new instance then reads them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/serialization/XmlDataObject.h"
#include "plugin/instance/AudioPluginInternals.h"
#include "plugin/params/MTCaptureParam.h"
#include "testdriver/Paths.h"
#include "tests/plugin/support/InstanceFixtures.h"

using namespace Pollux;
using namespace Pollux::Audio::Plugin;
using Pollux::Audio::MIDI::CMIDIEvent;
using Pollux::DataModel::Objects::CMTCaptureParam;

namespace {

// The base keeps the folder texts in members that only a derived class can reach. The tests call
// Set() before they build the first instance.
class PresetFolders : public CAudioPluginFilePathsBase {
 public:
  void Set(const std::string& factory, const std::string& user) {
    m_factoryPresetsFolder.SetText(factory.c_str());
    m_userPresetsFolder.SetText(user.c_str());
  }
};

// The paths are declared before the defaults because members are built in that order and the
// defaults take the address of the paths.
class Settings : public CAudioPluginInternalsBase::IStaticSettings {
 public:
  Settings() : m_defaults(&paths) {}
  void Load(const CAudioPluginInternalsBase::IParamsInfo& inputs,
            const CAudioPluginInternalsBase::IParamsInfo& outputs) override {
    // Several instances of one test call this on the same object; only the first call initialises
    // the defaults, and the parameter infos of later calls are ignored.
    if (m_loaded) return;
    m_defaults.Initialize(inputs, outputs);
    m_loaded = true;
  }
  CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_defaults; }
  const IAudioPluginDataPath& GetDataPaths() const override { return paths; }
  PresetFolders paths;

 private:
  bool m_loaded = false;
  CAudioPluginDefaultSettings m_defaults;
};

// The host's parameters, safe to change from any thread.
class HostParams : public CAudioPluginInternalsBase::IParams {
 public:
  // Parameter i copies info i and starts at its default, so indices here match those of the
  // instance's inputs.
  explicit HostParams(const CAudioPluginInternalsBase::IParamsInfo& infos) {
    for (int i = 0; i < infos.GetCount(); ++i) {
      m_params.emplace_back(new CMTCaptureParam);
      m_params.back()->GetParamInfo().CopyFrom(*infos.GetAt(i));
      m_params.back()->SetValue(infos.GetAt(i)->GetDefault());
    }
  }
  int GetCount() const override { return static_cast<int>(m_params.size()); }
  const IPluginGUIConnections::IParam* GetAt(int index) const override { return m_params[index].get(); }
  IPluginGUIConnections::IParam* GetAt(int index) override { return m_params[index].get(); }
  CMTCaptureParam& operator[](int index) { return *m_params[index]; }

 private:
  std::vector<std::unique_ptr<CMTCaptureParam>> m_params;
};

// An instance over the probe filter (parameters "Gain" and "Mode", a text, a
// curve and a surface), connected to host parameters and set to 48 kHz.
struct Running {
  // The order matters: the host parameters are made from the instance's own input infos, so the
  // instance must exist first, and they are connected before the sample rate is set.
  explicit Running(Settings& settings) {
    CAudioPluginDescription description;
    description.filter = Tests::NewProbeFilterWithInputs();
    instance = std::make_unique<CAudioPluginInternalsBase>(description, settings);
    params = std::make_unique<HostParams>(instance->GetInputParamsInfo());
    instance->ConnectGUI(params.get(), &noOutputs, nullptr);
    instance->SetSampleRate(48000.0, Audio::DSP::CFilterSetup());
  }
  // SaveText() hands over an array that is released here with delete[], after its text has been
  // copied. A null text gives an empty string.
  std::string State() {
    Serialization::CXmlDataObject document("Preset", 0);
    EXPECT_TRUE(instance->Serialize(document));
    char* text = nullptr;
    EXPECT_TRUE(document.SaveText(text));
    std::string result = text ? text : "";
    delete[] text;
    return result;
  }
  // The name is a temporary; the returned string copies its characters before it goes away.
  std::string PresetName() { return instance->GetPresets().GetCurrentPresetName().GetCString(); }

  Tests::CNoOutputParams noOutputs;
  std::unique_ptr<CAudioPluginInternalsBase> instance;
  std::unique_ptr<HostParams> params;
};

// The channel goes into the low four bits of the status byte, so it must be 0 to 15; number and
// value must be 0 to 127. Channel 0, number 7, value 100 gives the bytes B0 07 64.
CMIDIEvent ControlChange(int channel, int number, int value) {
  CMIDIEvent event;
  const unsigned char bytes[3] = {static_cast<unsigned char>(0xB0 | channel), static_cast<unsigned char>(number),
                                  static_cast<unsigned char>(value)};
  event.Assign(bytes, 3);
  return event;
}

}  // namespace

// One thread plays the audio callback with MIDI input while another edits a parameter and a text.
// The state left behind must then load into a second instance and serialise to the same text.
TEST(AudioPluginInstance, RunsAudioMIDIAndParameterThreadsThenRestoresItsStateExactly) {
  Settings settings;
  Running a(settings);
  // Item 1 belongs to the gain, which the audio thread moves by MIDI. The editor thread writes
  // parameter 2, so the two do not compete for one value.
  CMIDICCSetting& gainMIDI = a.instance->GetMIDIController().GetInputSettingItems().GetItem(1);
  gainMIDI.SetMIDIEnabled(true);
  gainMIDI.SetNumber(7);
  gainMIDI.SetMin(0.0);
  gainMIDI.SetMax(10.0);

  std::atomic<bool> stop{false};
  std::atomic<int> controlChanges{0};
  std::thread audio([&] {
    CMIDICCRecord record;
    // Runs until the editor is done, but for at least 200 blocks, which the count checked below
    // depends on. The remainder keeps the value a legal MIDI byte: block 130 sends 2.
    for (int block = 0; !stop.load() || block < 200; ++block) {
      if (a.instance->ApplyMIDIInput(ControlChange(0, 7, block % 128), record)) {
        a.instance->GetMIDIController().GetLastMessage().Set(record, true);
        ++controlChanges;
      }
      // The result may be null, and then there is nothing to flip. Otherwise the flip waits until
      // Process() has read the variations.
      const auto* variations = a.instance->PrepareBlockInputs(64);
      Audio::DSP::CProcessBlock processBlock;
      processBlock.sampleCount = 64;
      processBlock.variations = variations;
      a.instance->GetFilter().Process(processBlock);
      a.instance->AdvanceOutputDataSync(64);
      if (variations != nullptr) a.instance->FlipBlockInputs();
      if (a.instance->GetOutputDataSync().IsReady()) {
        a.instance->GetOutputDataSync().Reset();
        a.instance->GetFilter().UpdateOutputs();
        a.instance->PublishOutputs(false);
      } else if (a.instance->IsPublishPending()) {
        // A publish left pending by an earlier block is tried again here, without waiting for the
        // next output sync.
        a.instance->PublishOutputs(false);
      }
    }
  });
  std::thread editor([&] {
    for (int i = 0; i < 500; ++i) {
      (*a.params)[2].SetValue(i % 4);
      a.instance->GetInputStrings().GetAt(0)->SetValue(("title " + std::to_string(i)).c_str());
    }
    stop.store(true);
  });
  // Values are checked only after both threads have ended. The last edit was i = 499, which leaves
  // "title 499" and 499 % 4 = 3.
  editor.join();
  audio.join();

  EXPECT_GE(controlChanges.load(), 200);
  EXPECT_EQ(a.instance->GetMIDIController().GetLastMessage().GetNumber(), 7);
  EXPECT_EQ((*a.params)[2].GetValue(), 3.0);

  const std::string saved = a.State();
  EXPECT_NE(saved.find("title 499"), std::string::npos) << saved;
  Running b(settings);
  Serialization::CXmlDataObject document("Preset", 0);
  ASSERT_TRUE(document.LoadText(saved.c_str()));
  ASSERT_TRUE(b.instance->DeSerialize(document));
  // Compares the whole text, because the final gain depends on how many blocks ran and cannot be
  // written down as a number.
  EXPECT_EQ(b.State(), saved);
  EXPECT_EQ((*b.params)[2].GetValue(), 3.0);
}

TEST(AudioPluginInstance, StepsThroughFactoryAndUserPresetsOfAFolderTree) {
  Win32TestDriver::ScratchFolder scratch;
  const std::string root = scratch.LinuxPath();
  for (const char* folder : {"/Factory", "/Factory/Pads", "/User"}) mkdir((root + folder).c_str(), 0777);
  // The link leads from inside Pads back to Factory. A scan that followed it would meet the same
  // presets again, so the count of two below also covers this loop.
  ASSERT_EQ(symlink((root + "/Factory").c_str(), (root + "/Factory/Pads/Loop").c_str()), 0);
  const std::string factory = scratch.WindowsPath() + "\\Factory";
  const std::string user = scratch.WindowsPath() + "\\User";

  Settings settings;
  settings.paths.Set(factory, user);
  {
    Running writer(settings);
    struct Saved {
      std::string path;
      double gain;
    };
    // Each preset gets its own gain, so the value after a step shows which file was really loaded.
    for (const Saved& s : {Saved{factory + "\\Bright.preset", 2.0}, Saved{factory + "\\Pads\\Warm.preset", 4.0},
                           Saved{user + "\\Mine.preset", 6.0}}) {
      (*writer.params)[1].SetValue(s.gain);
      ASSERT_TRUE(writer.instance->GetPresets().SavePreset(s.path.c_str())) << s.path;
    }
  }

  Running r(settings);
  IPresetsManager& presets = r.instance->GetPresets();
  ASSERT_EQ(presets.GetFactoryPresets().GetCount(), 2);
  ASSERT_EQ(presets.GetUserPresets()->GetCount(), 1);
  struct Step {
    bool next;
    const char* name;
    double gain;
  };
  // Sub-folders come before a folder's own presets, and factory before user: Warm, Bright, Mine.
  // The fourth step wraps from Mine to Warm, and the fifth goes back over the same edge to Mine.
  const Step steps[] = {{true, "Warm", 4.0}, {true, "Bright", 2.0}, {true, "Mine", 6.0},
                        {true, "Warm", 4.0}, {false, "Mine", 6.0},  {false, "Bright", 2.0}};
  for (const Step& step : steps) {
    if (step.next)
      presets.LoadNextPreset();
    else
      presets.LoadPreviousPreset();
    EXPECT_EQ(r.PresetName(), step.name);
    EXPECT_EQ((*r.params)[1].GetValue(), step.gain) << step.name;
  }
  EXPECT_EQ(r.instance->GetConnections().GetPresetsManager(), &presets);
}

// The saved 5.0 has to replace the 9.0 set just before the rate change. The test creates neither
// preset folder itself, yet saving the default must succeed.
TEST(AudioPluginInstance, ASampleRateWithDefaultsRequestedLoadsTheSavedDefaultPreset) {
  Win32TestDriver::ScratchFolder scratch;
  Settings settings;
  settings.paths.Set(scratch.WindowsPath() + "\\Factory", scratch.WindowsPath() + "\\User");
  {
    Running writer(settings);
    (*writer.params)[1].SetValue(5.0);
    ASSERT_TRUE(writer.instance->GetPresets().SaveAsDefaultPreset());
  }
  Running r(settings);
  (*r.params)[1].SetValue(9.0);
  Audio::DSP::CFilterSetup setup;
  setup.applyDefaults = true;
  r.instance->SetSampleRate(44100.0, setup);
  EXPECT_EQ((*r.params)[1].GetValue(), 5.0);
}
