/*
 * Ties the audio-thread exchange, the presets and the MIDI mapping to the internals that the
 * instance inherits. The constructor hands the exchange pointers to the inherited filter, locks
 * and elements, then builds the presets, which call back into the instance for state and names.
 * Connecting a GUI gives the exchange the host's parameters, and disconnecting takes them away
 * again. The MIDI methods look up a setting and a parameter's info by index and leave the
 * conversion to free functions of the same names.
 */
#include "plugin/exchange/AudioPluginInstance.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// The presets of the instance; the current name and its event are the
// internals' own (the state document reads and writes them).
class CAudioPluginInstance::Presets : public CPresetsManagerBase {
 public:
  explicit Presets(CAudioPluginInstance& owner) : m_owner(owner) {}
  // Separate from the constructor, so the instance calls it once the object is complete and held
  // in m_presets.
  void Build() { BuildFactoryPresets(); }

  const DSP::ILegacyPresets& GetLegacyPresets() const override { return m_owner.m_filter->GetLegacyPresets(); }
  Containers::IVector<CInputCaptureParam>* GetInputCaptureParams() override {
    return m_owner.m_connections.GetInputParams();
  }
  Core::IEventProvider& GetPresetChangedEvent() const override { return m_owner.GetPresetChangedEvent(); }

 protected:
  const IAudioPluginDataPath& GetDataPath() const override { return m_owner.GetStaticSettings().GetDataPaths(); }
  bool IsStateSavingEnabled() const override { return m_owner.m_optionFlags.stateSavingEnabled; }
  bool SerializeState(Serialization::CXmlDataObject& document) override { return m_owner.Serialize(document); }
  bool DeSerializeState(Serialization::CXmlDataObject& document) override { return m_owner.DeSerialize(document); }
  // This is the instance's own LoadDefaultPreset, not the manager's method of that name which
  // SetSampleRate calls.
  void ResetToDefaults() override { m_owner.LoadDefaultPreset(); }
  Core::CCharString ReadPresetName() const override {
    Core::CCharString name;
    m_owner.GetCurrentPresetName(name);
    return name;
  }
  // The internals notify their event with every new name.
  void StorePresetName(const char* name) override { m_owner.SetCurrentPresetName(name); }
  // Left empty because a notification here would reach listeners a second time for the same name.
  void NotifyPresetChanged() override {}

 private:
  CAudioPluginInstance& m_owner;
};

// Shows the private output parameters as the vector interface that the exchange expects. It owns
// nothing, so the parameters must outlive it.
class CAudioPluginInstance::PrivateParamsView : public Containers::IVector<DataModel::Objects::CMTCaptureParam> {
 public:
  explicit PrivateParamsView(PrivateOutputParams& params) : m_params(params) {}
  int GetCount() const override { return m_params.GetCount(); }
  const DataModel::Objects::CMTCaptureParam* GetAt(int index) const override { return Find(index); }
  DataModel::Objects::CMTCaptureParam* GetAt(int index) override { return Find(index); }

 private:
  // Serves both GetAt overloads, hence const with a non-const result. With 3 parameters, indexes 0
  // to 2 give a parameter, while -1 and 3 give null.
  DataModel::Objects::CMTCaptureParam* Find(int index) const {
    return index >= 0 && index < m_params.GetCount() ? &m_params.GetParam(index) : nullptr;
  }
  PrivateOutputParams& m_params;
};

CAudioPluginInstance::CAudioPluginInstance(const CAudioPluginDescription& description, IStaticSettings& staticSettings)
    : CAudioPluginInternalsBase(description, staticSettings),
      m_privateParamsView(new PrivateParamsView(m_privateOutputParams)) {
  // A local is enough, since the exchange keeps its own copy of these pointers. What they point to
  // must outlive the exchange.
  CAudioThreadExchangeParts parts;
  parts.filter = m_filter;
  parts.properties = &m_filterProperties;
  parts.inputLock = &m_inputLock;
  parts.outputLock = &m_outputLock;
  parts.inputStrings = &m_inputStrings;
  parts.inputCurves = &m_inputCurves;
  parts.inputSurfaces = &m_inputSurfaces;
  parts.inputCustomProperties = &m_inputCustomProperties;
  parts.outputStrings = &m_outputStrings;
  parts.outputCurves = &m_outputCurves;
  parts.outputSurfaces = &m_outputSurfaces;
  parts.outputCustomProperties = &m_outputCustomProperties;
  parts.privateOutputParams = m_privateParamsView.get();
  parts.ownOutputSync = &m_ownOutputSync;
  // The exchange's constructor already sizes the property sets and copies from the filter, so the
  // parts must be filled in before this.
  m_exchange.reset(new CAudioThreadExchange(parts));
  m_presets.reset(new Presets(*this));
  m_presets->Build();
}

// Takes the host's parameters from the exchange while it still exists.
CAudioPluginInstance::~CAudioPluginInstance() { DisconnectGUI(); }

void CAudioPluginInstance::ConnectGUI(IParams* inputParams, IConstParams* outputParams, Core::ICommand* listener) {
  CAudioPluginInternalsBase::ConnectGUI(inputParams, outputParams, listener);
  m_connections.SetPresetsManager(m_presets.get());
  // Done last: from here on, blocks may read the host's parameters, so the base has connected them
  // first.
  m_exchange->SetInputParams(inputParams);
}

void CAudioPluginInstance::DisconnectGUI() {
  // The reverse order of ConnectGUI: the exchange lets go of the parameters before the base
  // disconnects them.
  m_exchange->SetInputParams(nullptr);
  CAudioPluginInternalsBase::DisconnectGUI();
}

void CAudioPluginInstance::SetSampleRate(double rate, const DSP::CFilterSetup& setup) {
  CAudioPluginInternalsBase::SetSampleRate(rate, setup);
  if (setup.applyDefaults) m_presets->LoadDefaultPreset();
  // Must follow the defaults, so that the values handed to the filter include them. It flips the
  // property sets and so must run outside a block.
  m_exchange->ApplyAllInputs();
}

IPresetsManager& CAudioPluginInstance::GetPresets() { return *m_presets; }

bool CAudioPluginInstance::PublishOutputs(bool force) {
  const bool published = m_exchange->PublishOutputs(force);
  // False means the output lock was busy, so the flag stays set for a later try. A forced call
  // waits for the lock and thus clears it.
  m_publishPending = !published;
  return published;
}

bool CAudioPluginInstance::ApplyMIDIInput(const MIDI::IConstMIDIEvent& event, CMIDICCRecord& record) {
  const CMIDIController& controller = m_midiController;
  // The Plugin:: prefix is needed: inside the class, the member of the same name hides the free
  // function.
  return Plugin::ApplyMIDIInput(controller.GetInputSettings(), m_connections.GetInputParams(), event, record);
}

bool CAudioPluginInstance::MakeMIDIOutputMessage(int index, MIDI::CMIDIEvent& event) {
  const CMIDIController& controller = m_midiController;
  const IMIDICCSetting* setting = controller.GetOutputSettings().GetAt(index);
  const DataModel::Objects::IConstParamInfo* info = m_filter->GetOutputParamsInfo().GetAt(index);
  // The size test guards the unchecked vector access below: with 4 remembered values, index 4
  // gives false and no message.
  if (setting == nullptr || info == nullptr || index >= static_cast<int>(m_lastMIDIOutputValues.size())) return false;
  const double value = m_filter->GetOutputParamsValues().GetValue(index);
  return Plugin::MakeMIDIOutputMessage(*setting, *info, value, m_lastMIDIOutputValues[index], event);
}

double CAudioPluginInstance::MIDIValueToParamValue(int inputIndex, int value) const {
  const CMIDIController& controller = m_midiController;
  const IMIDICCSetting* setting = controller.GetInputSettings().GetAt(inputIndex);
  const DataModel::Objects::IConstParamInfo* info = m_inputParamsInfo.GetAt(inputIndex);
  // The 0.0 for a missing setting or info cannot be told from a converted value of 0.
  return setting && info ? Plugin::MIDIValueToParamValue(*setting, *info, value) : 0.0;
}

int CAudioPluginInstance::ParamValueToMIDIValue(int outputIndex, double value) const {
  const CMIDIController& controller = m_midiController;
  const IMIDICCSetting* setting = controller.GetOutputSettings().GetAt(outputIndex);
  const DataModel::Objects::IConstParamInfo* info = m_filter->GetOutputParamsInfo().GetAt(outputIndex);
  // -1 lies outside the MIDI data range, which starts at 0, so callers can recognise a missing
  // setting or info.
  return setting && info ? Plugin::ParamValueToMIDIValue(*setting, *info, value) : -1;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
