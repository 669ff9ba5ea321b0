/*
 * Wires one filter and its optional editor to the host, the shared settings and the audio thread.
 * The constructor makes the input and output stores from the filter's descriptions, then the
 * exchange that works on them, then the presets, and starts the refresh timer last. ConnectGUI
 * gives the host's parameters to the connections table and the exchange, while SetSampleRate
 * initialises the filter, applies the inputs and publishes the outputs. The input stores share one
 * lock, the output stores another, and the preset name has a third. The destructor stops the timer
 * before it takes anything apart.
 */
#include "plugin/instance/AudioPluginInternals.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/threads/AutoLock.h"
#include "core/threads/DispatchScope.h"
#include "dsp/valuetext/EnumToText.h"
#include "plugin/connections/PluginGUIDeletion.h"
#include "plugin/instance/SampleRateDependentValue.h"
#include "plugin/settings/DataFileReports.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

using DataModel::Objects::CParamInfo;

namespace {

// Names the state both at construction and after ResetToBuiltInDefaults, so the two read the same.
const char* const kDefaultSettingsName = "Default Settings";

// The value-changed events of every element of a list of input factories.
template <class Factories, class F>
void ForEachElement(Factories& factories, F f) {
  for (int i = 0; i < factories.GetCount(); ++i) f(factories.GetElement(i));
}

template <class Factories>
void ResetFactories(Factories& factories) {
  // Each element is set from its own description, so one template serves strings, curves, surfaces
  // and custom properties alike.
  ForEachElement(factories,
                 [](typename Factories::Element& element) { element.SetValue(element.GetInfo().GetDefaultValue()); });
}

}  // namespace

// The presets of the instance; the current name and its event are the
// internals' own (the state document reads and writes them).
class CAudioPluginInternalsBase::Presets : public CPresetsManagerBase {
 public:
  explicit Presets(CAudioPluginInternalsBase& owner) : m_owner(owner) {}
  // Kept apart from the constructor so that the owner can store the manager in m_presets before
  // the factory presets are built.
  void Build() { BuildFactoryPresets(); }

  // Goes through the owner's filter on each call, so it may be used only while the owner still has
  // one.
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
  // The built-in defaults, named after them.
  void ResetToDefaults() override { m_owner.ResetToBuiltInDefaults(); }
  // Returns a copy that the owner fills under its presets lock, so the caller needs no lock to use
  // it.
  Core::CCharString ReadPresetName() const override {
    Core::CCharString name;
    m_owner.GetCurrentPresetName(name);
    return name;
  }
  // The internals notify their event with every new name.
  void StorePresetName(const char* name) override { m_owner.SetCurrentPresetName(name); }
  // Left empty because SetCurrentPresetName already raises the event; notifying here as well would
  // announce one new name twice.
  void NotifyPresetChanged() override {}
  void ReportUnreadablePreset(const char* path, const char* reason) override {
    const std::string text = DamagedDataFileText(path, "preset", reason, "nothing was changed");
    ReportDamagedDataFile(m_owner.m_log, path, text.c_str());
  }

 private:
  CAudioPluginInternalsBase& m_owner;
};

// Shows the private outputs to the audio thread exchange as writable parameters, while the
// connections table gets the same objects from m_privateOutputParams. It owns nothing, so it must
// not outlive the collection it refers to.
class CAudioPluginInternalsBase::PrivateParamsView : public Containers::IVector<DataModel::Objects::CMTCaptureParam> {
 public:
  explicit PrivateParamsView(PrivateOutputParams& params) : m_params(params) {}
  int GetCount() const override { return m_params.GetCount(); }
  const DataModel::Objects::CMTCaptureParam* GetAt(int index) const override { return Find(index); }
  DataModel::Objects::CMTCaptureParam* GetAt(int index) override { return Find(index); }

 private:
  // The range check belongs here because GetParam indexes its vector unchecked; an index outside
  // the list gives null.
  DataModel::Objects::CMTCaptureParam* Find(int index) const {
    return index >= 0 && index < m_params.GetCount() ? &m_params.GetParam(index) : nullptr;
  }
  PrivateOutputParams& m_params;
};

// Members are initialised in the order of their declaration, so m_filter, declared first, can
// serve the initialisers that query it. The MIDI controller counts one input more than the filter,
// for "Bypass": a filter with 3 inputs and 2 outputs gives a controller with 4 and 2, and two last
// MIDI values of -1.
CAudioPluginInternalsBase::CAudioPluginInternalsBase(const CAudioPluginDescription& description,
                                                     IStaticSettings& staticSettings)
    : m_filter(description.filter),
      m_gui(description.gui),
      m_guiMade(Core::CDispatchScope::Now()),
      m_inputParamsInfo(&m_bypassParams, &m_filter->GetInputParamsInfo()),
      m_outputParamsInfo(&m_filter->GetOutputParamsInfo()),
      m_midiController(m_filter->GetInputParamsInfo().GetCount() + 1, m_filter->GetOutputParamsInfo().GetCount()),
      m_lastMIDIOutputValues(m_filter->GetOutputParamsInfo().GetCount(), -1),
      m_history(this),
      m_staticSettings(staticSettings),
      m_log(description.messageLog),
      m_currentPresetName(kDefaultSettingsName),
      m_inputStrings(m_filter->GetInputStringsInfo(), &m_inputLock),
      m_inputCurves(m_filter->GetInputCurvesInfo(), &m_inputLock),
      m_inputSurfaces(m_filter->GetInputSurfacesInfo(), &m_inputLock),
      m_inputCustomProperties(m_filter->GetInputCustomPropertiesInfo(), &m_inputLock),
      m_outputStrings(m_filter->GetOutputStringsInfo(), m_filter->GetOutputStringsValues(), &m_outputLock),
      m_outputCurves(m_filter->GetOutputCurvesInfo(), m_filter->GetOutputCurvesValues(), &m_outputLock),
      m_outputSurfaces(m_filter->GetOutputSurfacesInfo(), m_filter->GetOutputSurfacesValues(), &m_outputLock),
      m_outputCustomProperties(m_filter->GetOutputCustomPropertiesInfo(), m_filter->GetOutputCustomPropertiesValues(),
                               &m_outputLock),
      m_inputCCSettingsListener(this, &CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged),
      m_outputCCSettingsListener(this, &CAudioPluginInternalsBase::OnDefaultOutputCCSettingsChanged),
      m_refreshRateListener(this, &CAudioPluginInternalsBase::OnOutputRefreshRateChanged),
      m_privateParamsView(new PrivateParamsView(m_privateOutputParams)),
      m_refreshTimer(description.refreshTimer),
      m_refreshCommand(this, &CAudioPluginInternalsBase::NotifyOutputChanges) {
  // Fills the list that m_inputParamsInfo already refers to. "Bypass" thus takes index 0, and the
  // filter's input k is input k + 1 of the instance.
  m_bypassParams.Add(
      CParamInfo(0, 0.0, 1.0, 0.0, "Bypass", "", "", new DataModel::Objects::CEnumToText("Off;On", 0), nullptr));
  m_optionFlags.reservedFlag = description.optionFlags[0];
  m_optionFlags.stateSavingEnabled = description.optionFlags[1];

  const IParamsInfo& privateInfos = m_filter->GetPrivateOutputParamsInfo();
  // A parameter is added even when its description is null, so that index i stays the filter's
  // private output i.
  for (int i = 0; i < privateInfos.GetCount(); ++i) {
    std::unique_ptr<DataModel::Objects::CMTCaptureParam> param(new DataModel::Objects::CMTCaptureParam);
    if (const auto* info = privateInfos.GetAt(i)) param->GetParamInfo().CopyFrom(*info);
    param->SetValue(param->GetInfo().GetDefault());
    m_privateOutputParams.Add(std::move(param));
  }

  CAudioPluginDefaultSettings& defaults = m_staticSettings.GetDefaultSettings();
  // The defaults are shared by the process and outlive this instance, so the destructor has to
  // remove these three listeners again.
  defaults.GetInputCCSettingsChangedEvent().AddListener(m_inputCCSettingsListener);
  defaults.GetOutputCCSettingsChangedEvent().AddListener(m_outputCCSettingsListener);
  defaults.GetOutputRefreshRateChangedEvent().AddListener(m_refreshRateListener);

  if (description.productInfo != nullptr) m_productInfo = new DSP::CFilterProductInfo(*description.productInfo);
  m_filterProperties.SizeForFilter(*m_filter, 1);
  m_history.SetMaxCount(128);
  m_history.SetIncremental(true);

  defaults.SetDefaultOutputRefreshRate(description.defaultOutputRefreshRate);
  // With TAudioPluginConfig only the first instance of the process initialises the defaults and
  // reads the file; for later ones the call returns at once, and they use what was loaded then.
  m_staticSettings.Load(m_inputParamsInfo, *m_outputParamsInfo);
  if (defaults.IsFileDamaged()) {
    const char* path = m_staticSettings.GetDataPaths().GetGlobalSettingsPath();
    const std::string text = DamagedDataFileText(path, "global settings", defaults.GetFileRefusal().c_str(),
                                                 "the default settings are used");
    ReportDamagedDataFile(m_log, path, text.c_str());
  }
  // The instance starts with the global MIDI settings, in keeping with its two default flags,
  // which start as true.
  defaults.GetInputCCSettings(m_midiController.GetInputSettings());
  defaults.GetOutputCCSettings(m_midiController.GetOutputSettings());

  const double refreshRate = defaults.GetOutputRefreshRate();
  // The instance's own sync gets the rate in any case, as the filter may offer none.
  m_ownOutputSync.SetRefreshRate(refreshRate);
  if (DSP::IOutputDataSync* sync = m_filter->GetOutputDataSync()) sync->SetRefreshRate(refreshRate);

  // The parts point at members of this object. The exchange is declared after them, so it is
  // destroyed before them; keep that order when adding a part.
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
  m_exchange.reset(new CAudioThreadExchange(parts));
  // Presets reaches back into the owner for the filter, the data paths and the state, so it is
  // built once these are in place.
  m_presets.reset(new Presets(*this));
  m_presets->Build();

  // A tick runs NotifyOutputChanges, which uses m_exchange without a check, so the timer starts
  // only after the exchange is made.
  if (m_refreshTimer == nullptr) m_refreshTimer = &m_model.GetTimerProvider();
  StartRefreshTimer();
}

CAudioPluginInternalsBase::~CAudioPluginInternalsBase() {
  // Waits for a tick running on the timer's thread.
  m_refreshTimer->RemoveTimer(&m_refreshCommand, false);
  // Has to come before DeleteGUI: the editor's deletion can be put off until its code has
  // returned, and by then it must no longer hold the connections table of this instance.
  DisconnectGUI();
  DeleteGUI();
  delete m_filter;
  m_filter = nullptr;
  delete m_productInfo;
  CAudioPluginDefaultSettings& defaults = m_staticSettings.GetDefaultSettings();
  defaults.GetInputCCSettingsChangedEvent().RemoveListener(m_inputCCSettingsListener);
  defaults.GetOutputCCSettingsChangedEvent().RemoveListener(m_outputCCSettingsListener);
  defaults.GetOutputRefreshRateChangedEvent().RemoveListener(m_refreshRateListener);
}

void CAudioPluginInternalsBase::ConnectGUI(IParams* inputParams, IConstParams* outputParams, Core::ICommand* listener) {
  // Makes a repeated call sound: the earlier listener is detached before the new one is attached,
  // so the input elements do not keep a listener that nobody would remove.
  DisconnectGUI();
  m_connections.SetProductInfo(GetProductInfo());
  m_connections.SetIOConfiguration(m_filter->GetProcessInfo());
  m_connections.SetInputParams(inputParams);
  m_connections.SetInputStrings(&m_inputStrings);
  m_connections.SetInputCurves(&m_inputCurves);
  m_connections.SetInputSurfaces(&m_inputSurfaces);
  m_connections.SetInputCustomProperties(&m_inputCustomProperties);
  m_connections.SetOutputParams(outputParams);
  m_connections.SetPrivateOutputParams(&m_privateOutputParams);
  m_connections.SetOutputStrings(&m_outputStrings);
  m_connections.SetOutputCurves(&m_outputCurves);
  m_connections.SetOutputSurfaces(&m_outputSurfaces);
  m_connections.SetOutputCustomProperties(&m_outputCustomProperties);
  m_connections.SetPluginModel(&m_model);
  m_connections.SetStateSerializable(this);
  m_connections.SetHistoryManager(&m_history);
  m_connections.SetMIDIController(&m_midiController);
  m_connections.SetDefaultSettings(&m_staticSettings.GetDefaultSettings());
  m_connections.SetMIDIInputDefaultFlag(&m_midiInputDefault);
  m_connections.SetMIDIOutputDefaultFlag(&m_midiOutputDefault);
  m_connections.SetPresetsManager(m_presets.get());
  m_connections.SetDataPaths(&m_staticSettings.GetDataPaths());
  m_connections.SetSampleRate(&m_sampleRate);
  m_connections.SetOptionFlags(m_optionFlags);

  m_model.SetMessageLog(m_log);
  // Handed out only after the table is filled, so the model and the editor find their entries when
  // they are given it.
  m_model.SetConnections(&m_connections);
  if (m_gui != nullptr) m_gui->SetConnections(&m_connections);

  m_exchange->SetInputParams(inputParams);

  // Remembered because DisconnectGUI must remove this very listener from the same elements.
  m_guiListener = listener;
  if (m_guiListener != nullptr) {
    auto attach = [this](auto& element) { element.GetValueChangedEvent().AddListener(*m_guiListener); };
    ForEachElement(m_inputStrings, attach);
    ForEachElement(m_inputCurves, attach);
    ForEachElement(m_inputSurfaces, attach);
    ForEachElement(m_inputCustomProperties, attach);
  }
}

void CAudioPluginInternalsBase::DeleteGUI() {
  // Code of the editor may still run when it goes inside one of its calls:
  // it then goes once that code has returned.
  IPluginGUI* gui = m_gui;
  // Cleared before the deletion, so whatever runs during it finds no editor through GetGUI, and a
  // later DeleteGUI does not pass the same pointer again.
  m_gui = nullptr;
  DeletePluginGUI(gui, m_guiMade);
}

void CAudioPluginInternalsBase::DisconnectGUI() {
  // The exchange lets go of the host's parameters first, since the caller may destroy them once
  // this method has returned.
  m_exchange->SetInputParams(nullptr);
  if (m_guiListener != nullptr) {
    auto detach = [this](auto& element) { element.GetValueChangedEvent().RemoveListener(*m_guiListener); };
    ForEachElement(m_inputStrings, detach);
    ForEachElement(m_inputCurves, detach);
    ForEachElement(m_inputSurfaces, detach);
    ForEachElement(m_inputCustomProperties, detach);
    // With the listener forgotten, a second call skips the detaching; the destructor relies on
    // this when the adapter has disconnected already.
    m_guiListener = nullptr;
  }
  if (m_gui != nullptr) m_gui->SetConnections(nullptr);
  m_model.SetConnections(nullptr);
}

const DSP::IConstFilterProductInfo* CAudioPluginInternalsBase::GetProductInfo() const {
  if (m_productInfo != nullptr) return m_productInfo;
  return &m_filter->GetProductInfo();
}

// The order matters: the rate is stored, the default preset loaded if asked for, the
// rate-dependent properties adapted, and only then is the filter initialised and given its inputs.
// Adapting the properties earlier would miss the values that the preset brings.
void CAudioPluginInternalsBase::SetSampleRate(double rate, const DSP::CFilterSetup& setup) {
  m_sampleRate.SetValue(rate);
  m_ownOutputSync.SetSampleRate(rate);
  if (setup.applyDefaults) LoadDefaultPreset();

  {
    // Held from reading each property to writing it back, so no other holder of this lock can set
    // a value in between that the write would then overwrite.
    Core::CAutoLock lock(m_inputLock);
    ForEachElement(m_inputCustomProperties, [rate](InputCustomProperties::Element& element) {
      std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(element.GetValue());
      // Only a copy that ApplySampleRate reports as changed is written back; the other properties
      // are not set again.
      if (copy != nullptr && ApplySampleRate(*copy, rate)) element.SetValue(*copy);
    });
  }

  DSP::CFilterSetup filterSetup = setup;
  // The defaults were loaded above through the presets manager, so the filter is not asked to
  // apply defaults over them.
  filterSetup.applyDefaults = false;
  m_filter->Initialize(rate, filterSetup);
  m_exchange->LookUpOutputDataSync();
  m_bypassManager.Initialize(m_filter, rate, setup.maxBlockSize);
  m_bypassManager.SetFadeTime(10.0);

  // Inputs go in first, then the filter recomputes its outputs, then these are published by force,
  // so that what the editor shows belongs to the current inputs and rate.
  m_exchange->ApplyAllInputs();
  m_filter->UpdateOutputs();
  PublishOutputs(true);
  // MIDI values are never negative, so -1 stands for no value sent yet and matches none that
  // follows.
  for (int& value : m_lastMIDIOutputValues) value = -1;
}

void CAudioPluginInternalsBase::ResetToDefaults() {
  // Without a host vector in the table only the input objects below are reset. The vector includes
  // "Bypass", so that is reset too.
  if (IParams* params = m_connections.GetInputParams()) {
    for (int i = 0; i < params->GetCount(); ++i) {
      if (auto* param = params->GetAt(i)) param->SetValue(param->GetInfo().GetDefault());
    }
  }
  ResetInputObjectsToDefaults();
}

void CAudioPluginInternalsBase::ResetInputObjectsToDefaults() {
  ResetFactories(m_inputStrings);
  ResetFactories(m_inputCurves);
  ResetFactories(m_inputSurfaces);
  ResetFactories(m_inputCustomProperties);
}

void CAudioPluginInternalsBase::ResetToBuiltInDefaults() {
  ResetToDefaults();
  // Named after the values are set, so a listener to the preset event finds the defaults already
  // in place.
  SetCurrentPresetName(kDefaultSettingsName);
}

IPresetsManager* CAudioPluginInternalsBase::GetPresetsManager() { return m_presets.get(); }

void CAudioPluginInternalsBase::LoadDefaultPreset() { m_presets->LoadDefaultPreset(); }

bool CAudioPluginInternalsBase::PublishOutputs(bool force) {
  const bool published = m_exchange->PublishOutputs(force);
  // A skipped publication sets the flag and the next successful one clears it, whichever caller
  // made it.
  m_publishPending = !published;
  return published;
}

bool CAudioPluginInternalsBase::ApplyMIDIInput(const MIDI::IConstMIDIEvent& event, CMIDICCRecord& record) {
  const CMIDIController& controller = m_midiController;
  // The Plugin qualifier is needed here and in the MIDI methods below: inside the class the member
  // of the same name hides the free function.
  return Plugin::ApplyMIDIInput(controller.GetInputSettings(), m_connections.GetInputParams(), event, record);
}

bool CAudioPluginInternalsBase::MakeMIDIOutputMessage(int index, MIDI::CMIDIEvent& event) {
  const CMIDIController& controller = m_midiController;
  const IMIDICCSetting* setting = controller.GetOutputSettings().GetAt(index);
  const DataModel::Objects::IConstParamInfo* info = m_filter->GetOutputParamsInfo().GetAt(index);
  // The index counts the filter's outputs, with no place for "Bypass". The size check keeps the
  // access to m_lastMIDIOutputValues below within the vector.
  if (setting == nullptr || info == nullptr || index >= static_cast<int>(m_lastMIDIOutputValues.size())) return false;
  const double value = m_filter->GetOutputParamsValues().GetValue(index);
  return Plugin::MakeMIDIOutputMessage(*setting, *info, value, m_lastMIDIOutputValues[index], event);
}

// The index is in the instance's numbering, so 0 is "Bypass" and 1 the filter's first input.
// Without a setting or a description the result is 0.0, which a caller cannot tell from a real
// value.
double CAudioPluginInternalsBase::MIDIValueToParamValue(int inputIndex, int value) const {
  const CMIDIController& controller = m_midiController;
  const IMIDICCSetting* setting = controller.GetInputSettings().GetAt(inputIndex);
  const DataModel::Objects::IConstParamInfo* info = m_inputParamsInfo.GetAt(inputIndex);
  return setting && info ? Plugin::MIDIValueToParamValue(*setting, *info, value) : 0.0;
}

// Here the index is the filter's own, and a missing setting or description gives -1, which is no
// MIDI value.
int CAudioPluginInternalsBase::ParamValueToMIDIValue(int outputIndex, double value) const {
  const CMIDIController& controller = m_midiController;
  const IMIDICCSetting* setting = controller.GetOutputSettings().GetAt(outputIndex);
  const DataModel::Objects::IConstParamInfo* info = m_filter->GetOutputParamsInfo().GetAt(outputIndex);
  return setting && info ? Plugin::ParamValueToMIDIValue(*setting, *info, value) : -1;
}

void CAudioPluginInternalsBase::GetCurrentPresetName(Core::CCharString& name) const {
  Core::CAutoLock lock(m_presetsLock);
  name.SetText(m_currentPresetName.GetCString());
}

void CAudioPluginInternalsBase::SetCurrentPresetName(const char* name) {
  {
    Core::CAutoLock lock(m_presetsLock);
    m_currentPresetName.SetText(name);
  }
  // Raised after the lock is released, so a listener may read the name, or wait for a thread that
  // does, without a deadlock.
  m_presetChangedEvent.Notify();
}

void CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged() {
  // An instance that no longer follows the global settings keeps its own mapping; the output side
  // below works the same way.
  if (m_midiInputDefault.GetValue())
    m_staticSettings.GetDefaultSettings().GetInputCCSettings(m_midiController.GetInputSettings());
}

void CAudioPluginInternalsBase::OnDefaultOutputCCSettingsChanged() {
  if (m_midiOutputDefault.GetValue())
    m_staticSettings.GetDefaultSettings().GetOutputCCSettings(m_midiController.GetOutputSettings());
}

void CAudioPluginInternalsBase::OnOutputRefreshRateChanged() {
  const double rate = m_staticSettings.GetDefaultSettings().GetOutputRefreshRate();
  m_ownOutputSync.SetRefreshRate(rate);
  if (DSP::IOutputDataSync* sync = m_filter->GetOutputDataSync()) sync->SetRefreshRate(rate);
  // A provider may keep a second registration of the same command beside the
  // first, and removing it later would then leave one behind.
  m_refreshTimer->RemoveTimer(&m_refreshCommand, false);
  StartRefreshTimer();
}

void CAudioPluginInternalsBase::StartRefreshTimer() {
  const double rate = m_staticSettings.GetDefaultSettings().GetOutputRefreshRate();
  // Rounds the period to the nearest millisecond: 50 Hz gives 20, and 60 Hz gives 16.67 and so 17.
  // At 3000 Hz the rounding yields 0, which is raised to 1, and a rate of zero or below, which has
  // no period, ticks once a second.
  const int ms = rate > 0.0 ? std::max(1, static_cast<int>(1000.0 / rate + 0.5)) : 1000;
  m_refreshTimer->AddTimer(ms, &m_refreshCommand);
}

CAudioPluginInternalsBase::IStaticSettings& GetStaticSettings(const IPackageInfo* package) {
  // A local static is initialised once even when several threads make the first call together, so
  // all instances get the same object.
  static TAudioPluginConfig<CAudioPluginDllFilePaths> settings(package);
  return settings;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
