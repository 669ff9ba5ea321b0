#include "plugin/instance/AudioPluginInternals.h"

#include <memory>

#include "core/threads/AutoLock.h"
#include "dsp/valuetext/EnumToText.h"
#include "plugin/instance/SampleRateDependentValue.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

using DataModel::Objects::CParamInfo;

namespace {

const char* const kDefaultSettingsName = "Default Settings";

// The value-changed events of every element of a list of input factories.
template <class Factories, class F>
void ForEachElement(Factories& factories, F f) {
  for (int i = 0; i < factories.GetCount(); ++i) f(factories.GetElement(i));
}

template <class Factories>
void ResetFactories(Factories& factories) {
  ForEachElement(factories,
                 [](typename Factories::Element& element) { element.SetValue(element.GetInfo().GetDefaultValue()); });
}

}  // namespace

CAudioPluginInternalsBase::CAudioPluginInternalsBase(const CAudioPluginDescription& description,
                                                     IStaticSettings& staticSettings)
    : m_filter(description.filter),
      m_gui(description.gui),
      m_inputParamsInfo(&m_bypassParams, &m_filter->GetInputParamsInfo()),
      m_outputParamsInfo(&m_filter->GetOutputParamsInfo()),
      m_midiController(m_filter->GetInputParamsInfo().GetCount() + 1, m_filter->GetOutputParamsInfo().GetCount()),
      m_lastMIDIOutputValues(m_filter->GetOutputParamsInfo().GetCount(), -1),
      m_history(this),
      m_staticSettings(staticSettings),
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
      m_refreshRateListener(this, &CAudioPluginInternalsBase::OnOutputRefreshRateChanged) {
  m_bypassParams.Add(
      CParamInfo(0, 0.0, 1.0, 0.0, "Bypass", "", "", new DataModel::Objects::CEnumToText("Off;On", 0), nullptr));
  m_optionFlags.reservedFlag = description.optionFlags[0];
  m_optionFlags.stateSavingEnabled = description.optionFlags[1];

  const IParamsInfo& privateInfos = m_filter->GetPrivateOutputParamsInfo();
  for (int i = 0; i < privateInfos.GetCount(); ++i) {
    std::unique_ptr<DataModel::Objects::CMTCaptureParam> param(new DataModel::Objects::CMTCaptureParam);
    if (const auto* info = privateInfos.GetAt(i)) param->GetParamInfo().CopyFrom(*info);
    param->SetValue(param->GetInfo().GetDefault());
    m_privateOutputParams.Add(std::move(param));
  }

  CAudioPluginDefaultSettings& defaults = m_staticSettings.GetDefaultSettings();
  defaults.GetInputCCSettingsChangedEvent().AddListener(m_inputCCSettingsListener);
  defaults.GetOutputCCSettingsChangedEvent().AddListener(m_outputCCSettingsListener);
  defaults.GetOutputRefreshRateChangedEvent().AddListener(m_refreshRateListener);

  if (description.productInfo != nullptr) m_productInfo = new DSP::CFilterProductInfo(*description.productInfo);
  m_filterProperties.SizeForFilter(*m_filter, 1);
  m_history.SetMaxCount(128);
  m_history.SetIncremental(true);

  defaults.SetDefaultOutputRefreshRate(description.defaultOutputRefreshRate);
  m_staticSettings.Load(m_inputParamsInfo, *m_outputParamsInfo);
  defaults.GetInputCCSettings(m_midiController.GetInputSettings());
  defaults.GetOutputCCSettings(m_midiController.GetOutputSettings());

  const double refreshRate = defaults.GetOutputRefreshRate();
  m_ownOutputSync.SetRefreshRate(refreshRate);
  if (DSP::IOutputDataSync* sync = m_filter->GetOutputDataSync()) sync->SetRefreshRate(refreshRate);
}

CAudioPluginInternalsBase::~CAudioPluginInternalsBase() {
  DisconnectGUI();
  delete m_gui;
  m_gui = nullptr;
  delete m_filter;
  m_filter = nullptr;
  delete m_productInfo;
  CAudioPluginDefaultSettings& defaults = m_staticSettings.GetDefaultSettings();
  defaults.GetInputCCSettingsChangedEvent().RemoveListener(m_inputCCSettingsListener);
  defaults.GetOutputCCSettingsChangedEvent().RemoveListener(m_outputCCSettingsListener);
  defaults.GetOutputRefreshRateChangedEvent().RemoveListener(m_refreshRateListener);
}

void CAudioPluginInternalsBase::ConnectGUI(IParams* inputParams, IConstParams* outputParams, Core::ICommand* listener) {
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
  m_connections.SetPresetsManager(GetPresetsManager());
  m_connections.SetDataPaths(&m_staticSettings.GetDataPaths());
  m_connections.SetSampleRate(&m_sampleRate);
  m_connections.SetOptionFlags(m_optionFlags);

  m_model.SetConnections(&m_connections);
  if (m_gui != nullptr) m_gui->SetConnections(&m_connections);

  m_guiListener = listener;
  if (m_guiListener != nullptr) {
    auto attach = [this](auto& element) { element.GetValueChangedEvent().AddListener(*m_guiListener); };
    ForEachElement(m_inputStrings, attach);
    ForEachElement(m_inputCurves, attach);
    ForEachElement(m_inputSurfaces, attach);
    ForEachElement(m_inputCustomProperties, attach);
  }
}

void CAudioPluginInternalsBase::DisconnectGUI() {
  if (m_guiListener != nullptr) {
    auto detach = [this](auto& element) { element.GetValueChangedEvent().RemoveListener(*m_guiListener); };
    ForEachElement(m_inputStrings, detach);
    ForEachElement(m_inputCurves, detach);
    ForEachElement(m_inputSurfaces, detach);
    ForEachElement(m_inputCustomProperties, detach);
    m_guiListener = nullptr;
  }
  if (m_gui != nullptr) m_gui->SetConnections(nullptr);
  m_model.SetConnections(nullptr);
}

const DSP::IConstFilterProductInfo* CAudioPluginInternalsBase::GetProductInfo() const {
  if (m_productInfo != nullptr) return m_productInfo;
  return &m_filter->GetProductInfo();
}

void CAudioPluginInternalsBase::SetSampleRate(double rate, const DSP::CFilterSetup& setup) {
  m_sampleRate.SetValue(rate);
  m_ownOutputSync.SetSampleRate(rate);
  if (setup.applyDefaults) LoadDefaultPreset();

  {
    Core::CAutoLock lock(m_inputLock);
    ForEachElement(m_inputCustomProperties, [rate](InputCustomProperties::Element& element) {
      std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(element.GetValue());
      if (copy != nullptr && ApplySampleRate(*copy, rate)) element.SetValue(*copy);
    });
  }

  DSP::CFilterSetup filterSetup = setup;
  filterSetup.applyDefaults = false;
  m_filter->Initialize(rate, filterSetup);
  m_bypassManager.Initialize(m_filter, rate, setup.maxBlockSize);
  m_bypassManager.SetFadeTime(10.0);

  m_inputsApplied = false;
  m_filter->UpdateOutputs();
  for (int& value : m_lastMIDIOutputValues) value = -1;
}

void CAudioPluginInternalsBase::ResetToDefaults() {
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

void CAudioPluginInternalsBase::LoadDefaultPreset() {
  ResetToDefaults();
  SetCurrentPresetName(kDefaultSettingsName);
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
  m_presetChangedEvent.Notify();
}

void CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged() {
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
}

CAudioPluginInternalsBase::IStaticSettings& GetStaticSettings(const IPackageInfo* package) {
  static TAudioPluginConfig<CAudioPluginDllFilePaths> settings(package);
  return settings;
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
