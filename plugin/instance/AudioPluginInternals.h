// The host-independent body of one plug-in instance: it owns the DSP filter
// and the editor, publishes the parameters with "Bypass" in front, keeps
// thread-safe copies of the filter's inputs and outputs and exchanges them
// with the audio thread, maps MIDI control changes, keeps the presets, the
// undo history and the plug-in model, and saves and restores the whole
// instance state as the "Preset" document.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/containers/DynamicCollection.h"
#include "core/containers/VectorMux.h"
#include "core/events/Command.h"
#include "core/events/MTEventProvider.h"
#include "core/objects/Value.h"
#include "core/serialization/Serializable.h"
#include "core/text/CharString.h"
#include "core/threads/CriticalSection.h"
#include "core/timers/TimerProvider.h"
#include "datamodel/factories/MTCaptureObjectFactory.h"
#include "dsp/descriptions/FilterProductInfo.h"
#include "dsp/descriptions/PackageInfo.h"
#include "dsp/filters/Filter.h"
#include "dsp/filters/FilterBypassManager.h"
#include "dsp/filters/FilterPropertiesVariations.h"
#include "dsp/filters/OutputDataSync.h"
#include "plugin/connections/PluginGUIConnections.h"
#include "plugin/exchange/AudioThreadExchange.h"
#include "plugin/midi/MIDIController.h"
#include "plugin/midi/MIDIMapping.h"
#include "plugin/model/AudioPluginModel.h"
#include "plugin/params/MTCaptureParam.h"
#include "plugin/presets/PresetsManagerBase.h"
#include "plugin/settings/AudioPluginDefaultSettings.h"
#include "plugin/settings/AudioPluginFilePaths.h"
#include "plugin/undo/IncrementalHistoryManager.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// What the host adapter learns from the product description and hands to a
// new instance.
struct CAudioPluginDescription {
  // Owned by the instance from construction on.
  DSP::IFilter* filter = nullptr;
  // Owned by the instance; null runs the instance without an editor.
  IPluginGUI* gui = nullptr;
  // In Hz.
  double defaultOutputRefreshRate = 50.0;
  // Copied when given.
  const DSP::IConstFilterProductInfo* productInfo = nullptr;
  // Names the data folders; must live as long as the process settings.
  const IPackageInfo* packageInfo = nullptr;
  // Handed to the editor unchanged; the second enables state saving.
  bool optionFlags[2] = {false, true};
  // Delivers the refresh ticks that announce the outputs the audio thread
  // published; not owned, must outlive the instance. Null uses the plug-in
  // model's message-loop thread.
  System::ITimerProvider* refreshTimer = nullptr;
  // Where the instance reports the data files it could not read (the global
  // settings, presets, model files; each file once per process); not owned,
  // must outlive the instance. Null reports nothing.
  Core::IMessageLog* messageLog = nullptr;
};

class CAudioPluginInternalsBase : public virtual Serialization::ISerializable {
 public:
  // The settings every instance of the process shares.
  class IStaticSettings {
   public:
    // Once per process: gives the default settings the parameter lists and
    // reads the global settings file.
    virtual void Load(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                      const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) = 0;
    virtual CAudioPluginDefaultSettings& GetDefaultSettings() = 0;
    virtual const IAudioPluginDataPath& GetDataPaths() const = 0;
    virtual ~IStaticSettings() {}
  };

  typedef IPluginGUIConnections::IParams IParams;
  typedef IPluginGUIConnections::IConstParams IConstParams;
  typedef Containers::IConstVector<DataModel::Objects::IConstParamInfo> IParamsInfo;
  typedef TMTRefCountCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo,
                                            DataModel::Objects::CStringInfo>
      InputStrings;
  typedef TMTRefCountCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                            DataModel::Objects::CCurveInfo>
      InputCurves;
  typedef TMTRefCountCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                            DataModel::Objects::CSurfaceInfo>
      InputSurfaces;
  typedef TMTRefCountCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&,
                                            DataModel::Objects::IConstCustomPropertyInfo,
                                            DataModel::Objects::CCustomPropertyInfo>
      InputCustomProperties;
  typedef TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo,
                                         DataModel::Objects::CStringInfo>
      OutputStrings;
  typedef TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                         DataModel::Objects::CCurveInfo>
      OutputCurves;
  typedef TConstMTCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                         DataModel::Objects::CSurfaceInfo>
      OutputSurfaces;
  typedef TConstMTCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&,
                                         DataModel::Objects::IConstCustomPropertyInfo,
                                         DataModel::Objects::CCustomPropertyInfo>
      OutputCustomProperties;
  // The filter's private outputs as thread-safe parameters.
  class PrivateOutputParams : public virtual IConstParams {
   public:
    int GetCount() const override { return static_cast<int>(m_params.size()); }
    const IPluginGUIConnections::IConstParam* GetAt(int index) const override { return Find(index); }
    IPluginGUIConnections::IConstParam* GetAt(int index) override { return Find(index); }
    DataModel::Objects::CMTCaptureParam& GetParam(int index) { return *m_params[index]; }
    void Add(std::unique_ptr<DataModel::Objects::CMTCaptureParam> param) { m_params.push_back(std::move(param)); }

   private:
    DataModel::Objects::CMTCaptureParam* Find(int index) const {
      return index >= 0 && index < GetCount() ? m_params[index].get() : nullptr;
    }
    std::vector<std::unique_ptr<DataModel::Objects::CMTCaptureParam>> m_params;
  };

  // Takes the filter and the editor of the description; staticSettings is
  // not owned and must outlive the instance.
  CAudioPluginInternalsBase(const CAudioPluginDescription& description, IStaticSettings& staticSettings);
  ~CAudioPluginInternalsBase() override;
  CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
  CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;

  // Fills the connections table (with this instance's presets manager),
  // hands it to the plug-in model and to the editor, lets the audio thread
  // and the MIDI mapping read inputParams, and appends listener (may be null) to the value-changed event of
  // every input string, curve, surface and custom property. inputParams are
  // the host's parameters in the instance's numbering ("Bypass" first);
  // both vectors must live until DisconnectGUI.
  void ConnectGUI(IParams* inputParams, IConstParams* outputParams, Core::ICommand* listener);
  // Detaches the listener, the editor and the plug-in model; the table keeps
  // its contents.
  void DisconnectGUI();
  // The editor goes (DeletePluginGUI: once no code of it can run, when it
  // goes inside a dispatch); the instance has none afterwards.
  void DeleteGUI();

  // Never null: the description's copy, else the filter's, else an empty one.
  const DSP::IConstFilterProductInfo* GetProductInfo() const;
  // Initialises the filter at rate, hands it every input and publishes its
  // outputs; setup.applyDefaults loads the default preset first.
  void SetSampleRate(double rate, const DSP::CFilterSetup& setup);
  // Every connected parameter, input string, curve, surface and custom
  // property to its description's default.
  void ResetToDefaults();

  // The whole state (the "Preset" document). Reading never fails: what is
  // missing falls back to defaults (or is left alone by a reader of changes).
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;
  // The host's chunk: nothing when state saving is off.
  bool SerializeChunk(Serialization::IWriteDataStream& stream) const;
  bool DeSerializeChunk(Serialization::IReadDataStream& stream);

  // The instance's input parameter descriptions: "Bypass", then the filter's.
  const IParamsInfo& GetInputParamsInfo() const { return m_inputParamsInfo; }
  const IParamsInfo& GetOutputParamsInfo() const { return *m_outputParamsInfo; }
  const IPluginGUIConnections& GetConnections() const { return m_connections; }
  CAudioPluginModel& GetPluginModel() { return m_model; }
  CMIDIController& GetMIDIController() { return m_midiController; }
  DSP::IFilter& GetFilter() { return *m_filter; }
  DSP::CFilterBypassManager& GetBypassManager() { return m_bypassManager; }
  IPluginGUI* GetGUI() const { return m_gui; }
  Serialization::CIncrementalHistoryManager& GetHistory() { return m_history; }
  Core::TValue<bool, System::CMTEventProvider>& GetMIDIInputDefault() { return m_midiInputDefault; }
  Core::TValue<bool, System::CMTEventProvider>& GetMIDIOutputDefault() { return m_midiOutputDefault; }
  const Core::TIConstValue<double>& GetSampleRate() const { return m_sampleRate; }
  InputStrings& GetInputStrings() { return m_inputStrings; }
  InputCurves& GetInputCurves() { return m_inputCurves; }
  InputSurfaces& GetInputSurfaces() { return m_inputSurfaces; }
  InputCustomProperties& GetInputCustomProperties() { return m_inputCustomProperties; }
  PrivateOutputParams& GetPrivateOutputParams() { return m_privateOutputParams; }
  IStaticSettings& GetStaticSettings() const { return m_staticSettings; }
  // The name of the current preset, under the presets lock.
  void GetCurrentPresetName(Core::CCharString& name) const;
  void SetCurrentPresetName(const char* name);
  Core::IEventProvider& GetPresetChangedEvent() { return m_presetChangedEvent; }

  // The presets manager the connections hand out; never null.
  IPresetsManager* GetPresetsManager();
  IPresetsManager& GetPresets() { return *GetPresetsManager(); }
  // The default preset as the presets manager defines it: the default
  // preset file when there is one, else the built-in defaults.
  void LoadDefaultPreset();

  // Audio thread, around each block (see CAudioThreadExchange).
  const DSP::IConstFilterProperties* UpdateInputs() { return m_exchange->UpdateInputs(); }
  const DSP::IConstFilterPropertiesVariations* PrepareBlockInputs(int sampleCount) {
    return m_exchange->PrepareBlockInputs(sampleCount);
  }
  void FlipBlockInputs() { m_exchange->FlipBlockInputs(); }
  // Records a skipped publication as pending; IsPublishPending tells the
  // adapter to retry after the next block. Without force the value-changed
  // events wait for the next refresh tick.
  bool PublishOutputs(bool force);
  bool IsPublishPending() const { return m_publishPending; }
  bool AreInputsApplied() const { return m_exchange->AreInputsApplied(); }
  // Raises the output elements' events held back by the audio thread; the
  // refresh timer runs it.
  void NotifyOutputChanges() { m_exchange->NotifyOutputChanges(); }
  DSP::IOutputDataSync& GetOutputDataSync() { return m_exchange->GetOutputDataSync(); }
  DSP::IOutputDataSync& AdvanceOutputDataSync(int sampleCount) {
    return m_exchange->AdvanceOutputDataSync(sampleCount);
  }

  // One incoming MIDI event: true when it was a control change and the host's
  // parameters are connected (record then holds it).
  bool ApplyMIDIInput(const MIDI::IConstMIDIEvent& event, CMIDICCRecord& record);
  // The control change for output parameter index, when one is to be sent.
  bool MakeMIDIOutputMessage(int index, MIDI::CMIDIEvent& event);
  double MIDIValueToParamValue(int inputIndex, int value) const;
  int ParamValueToMIDIValue(int outputIndex, double value) const;

 protected:
  // Every input string, curve, surface and custom property to its default.
  void ResetInputObjectsToDefaults();
  // ResetToDefaults, naming the state after the built-in defaults.
  void ResetToBuiltInDefaults();

  // The global MIDI settings changed: taken over while the instance follows
  // them.
  void OnDefaultInputCCSettingsChanged();
  void OnDefaultOutputCCSettingsChanged();
  void OnOutputRefreshRateChanged();
  // Registers the refresh timer at the global output refresh rate.
  void StartRefreshTimer();

  DSP::IFilter* m_filter;
  IPluginGUI* m_gui;
  // The moment the editor came, for its deletion (PluginGUIDeletion.h).
  uint64_t m_guiMade;
  DSP::CFilterBypassManager m_bypassManager;
  CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_bypassParams;
  Containers::TConstVectorMux<DataModel::Objects::IConstParamInfo> m_inputParamsInfo;
  const IParamsInfo* m_outputParamsInfo;
  CGUIConnections m_connections;
  CAudioPluginModel m_model;
  DSP::CFilterProductInfo* m_productInfo = nullptr;
  CMIDIController m_midiController;
  Core::TValue<bool, System::CMTEventProvider> m_midiInputDefault{true};
  Core::TValue<bool, System::CMTEventProvider> m_midiOutputDefault{true};
  Core::TValue<double, System::CMTEventProvider> m_sampleRate{0.0};
  std::vector<int> m_lastMIDIOutputValues;
  Serialization::CIncrementalHistoryManager m_history;
  IStaticSettings& m_staticSettings;
  Core::IMessageLog* m_log;
  DSP::CFilterPropertiesVariations m_filterProperties;
  bool m_publishPending = false;
  Core::CCharString m_currentPresetName;
  int m_currentPresetIndex = -1;
  mutable System::CCriticalSection m_inputLock;
  mutable System::CCriticalSection m_outputLock;
  mutable System::CCriticalSection m_presetsLock;
  System::CMTEventProvider m_presetChangedEvent;
  InputStrings m_inputStrings;
  InputCurves m_inputCurves;
  InputSurfaces m_inputSurfaces;
  InputCustomProperties m_inputCustomProperties;
  PrivateOutputParams m_privateOutputParams;
  OutputStrings m_outputStrings;
  OutputCurves m_outputCurves;
  OutputSurfaces m_outputSurfaces;
  OutputCustomProperties m_outputCustomProperties;
  Core::TCommand<CAudioPluginInternalsBase> m_inputCCSettingsListener;
  Core::TCommand<CAudioPluginInternalsBase> m_outputCCSettingsListener;
  Core::TCommand<CAudioPluginInternalsBase> m_refreshRateListener;
  DSP::COutputDataSync m_ownOutputSync;
  CPluginOptionFlags m_optionFlags;
  Core::ICommand* m_guiListener = nullptr;

 private:
  class Presets;
  class PrivateParamsView;

  std::unique_ptr<PrivateParamsView> m_privateParamsView;
  std::unique_ptr<CAudioThreadExchange> m_exchange;
  std::unique_ptr<Presets> m_presets;
  System::ITimerProvider* m_refreshTimer = nullptr;
  Core::TCommand<CAudioPluginInternalsBase> m_refreshCommand;
};

// The settings of the process: the data paths named after the first
// package info, and the default settings bound to them.
template <class TPaths>
class TAudioPluginConfig : public CAudioPluginInternalsBase::IStaticSettings {
 public:
  explicit TAudioPluginConfig(const IPackageInfo* package) : m_paths(package), m_defaultSettings(&m_paths) {}
  void Load(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
            const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) override {
    if (m_loaded) return;
    m_defaultSettings.Initialize(inputs, outputs);
    m_defaultSettings.Load();
    m_loaded = true;
  }
  CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_defaultSettings; }
  const IAudioPluginDataPath& GetDataPaths() const override { return m_paths; }

 private:
  bool m_loaded = false;
  TPaths m_paths;
  CAudioPluginDefaultSettings m_defaultSettings;
};

// The process's settings, made on the first call from its package info
// (later package infos are ignored) and destroyed at exit.
CAudioPluginInternalsBase::IStaticSettings& GetStaticSettings(const IPackageInfo* package);

// The instance the host adapter makes: the base over the process settings.
class CAudioPluginInternals : public CAudioPluginInternalsBase {
 public:
  explicit CAudioPluginInternals(const CAudioPluginDescription& description)
      : CAudioPluginInternalsBase(description, Plugin::GetStaticSettings(description.packageInfo)) {}
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
