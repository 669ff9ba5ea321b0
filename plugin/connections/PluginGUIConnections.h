// The one table through which an editor and the plug-in model reach a plug-in
// instance: its descriptions, observable values, model, undo history, MIDI
// mapping, settings, presets, data paths and option flags.
#pragma once

#include "core/containers/Vector.h"
#include "core/objects/Value.h"
#include "core/serialization/Serializable.h"
#include "datamodel/capture/CaptureValue.h"
#include "datamodel/factories/CaptureObjectFactory.h"
#include "datamodel/midi/MIDIController.h"
#include "dsp/descriptions/ParamInfo.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "dsp/descriptions/ProductInfo.h"
#include "plugin/settings/AudioPluginDataPath.h"
#include "plugin/settings/AudioPluginDefaultSettings.h"
#include "core/serialization/HistoryManager.h"
#include "core/events/EventProvider.h"
#include "core/geometry/Geometry2D.h"

#include <windows.h>

namespace Pollux {
namespace AppEngine {
class ICustomActionFactory;
class ICustomWidgetFactory;
}  // namespace AppEngine

namespace Audio {
namespace Plugin {

class IAudioPluginModel;
class IPresetsManager;

// The plug-in's option flags.
struct CPluginOptionFlags {
  // Carried from the product description; nothing acts on it.
  bool reservedFlag = false;
  // The host state chunk is written, and presets may be saved.
  bool stateSavingEnabled = true;
};

// Every pointer may be null: users test what they use. The table refers to
// objects of the plug-in instance, which outlive it.
class IPluginGUIConnections {
 public:
  typedef DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo> IParam;
  typedef DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo> IConstParam;
  typedef Containers::IVector<IParam> IParams;
  typedef Containers::IVector<IConstParam> IConstParams;
  typedef Containers::IVector<DataModel::IStringFactory> IStringFactories;
  typedef Containers::IVector<DataModel::ICurveFactory> ICurveFactories;
  typedef Containers::IVector<DataModel::ISurfaceFactory> ISurfaceFactories;
  typedef Containers::IVector<DataModel::IPropertyFactory> IPropertyFactories;
  typedef Containers::IVector<DataModel::IConstStringFactory> IConstStringFactories;
  typedef Containers::IVector<DataModel::IConstCurveFactory> IConstCurveFactories;
  typedef Containers::IVector<DataModel::IConstSurfaceFactory> IConstSurfaceFactories;
  typedef Containers::IVector<DataModel::IConstPropertyFactory> IConstPropertyFactories;

  virtual const DataModel::Objects::IConstProductInfo* GetProductInfo() const = 0;
  virtual const DSP::IProcessInfo* GetIOConfiguration() const = 0;
  // The host's writable input parameters.
  virtual IParams* GetInputParams() const = 0;
  virtual IStringFactories* GetInputStrings() const = 0;
  virtual ICurveFactories* GetInputCurves() const = 0;
  virtual ISurfaceFactories* GetInputSurfaces() const = 0;
  virtual IPropertyFactories* GetInputCustomProperties() const = 0;
  virtual IConstParams* GetOutputParams() const = 0;
  // The thread-safe parameters of the filter's private outputs.
  virtual IConstParams* GetPrivateOutputParams() const = 0;
  virtual IConstStringFactories* GetOutputStrings() const = 0;
  virtual IConstCurveFactories* GetOutputCurves() const = 0;
  virtual IConstSurfaceFactories* GetOutputSurfaces() const = 0;
  virtual IConstPropertyFactories* GetOutputCustomProperties() const = 0;
  virtual IAudioPluginModel* GetPluginModel() const = 0;
  // The whole plug-in state.
  virtual Serialization::ISerializable* GetStateSerializable() const = 0;
  virtual Serialization::IHistoryManager* GetHistoryManager() const = 0;
  virtual IMIDIController* GetMIDIController() const = 0;
  virtual IAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
  // Whether the input (output) parameters follow the global MIDI settings.
  virtual Core::TIValue<bool>* GetMIDIInputDefaultFlag() const = 0;
  virtual Core::TIValue<bool>* GetMIDIOutputDefaultFlag() const = 0;
  virtual IPresetsManager* GetPresetsManager() const = 0;
  virtual const IAudioPluginDataPath* GetDataPaths() const = 0;
  // In Hz.
  virtual const Core::TIConstValue<double>* GetSampleRate() const = 0;
  virtual CPluginOptionFlags GetOptionFlags() const = 0;
  virtual ~IPluginGUIConnections() {}
};

// The table as stored values. The plug-in instance fills its own table entry
// by entry; every receiver keeps a copy made with Assign. Owns nothing.
class CGUIConnections : public virtual IPluginGUIConnections {
 public:
  // Every entry null, the option flags at their defaults.
  CGUIConnections() = default;
  CGUIConnections(const CGUIConnections&) = delete;
  CGUIConnections& operator=(const CGUIConnections&) = delete;

  // Takes every entry of the source; null resets the table to the defaults.
  void Assign(const IPluginGUIConnections* source);

  const DataModel::Objects::IConstProductInfo* GetProductInfo() const override { return m_productInfo; }
  const DSP::IProcessInfo* GetIOConfiguration() const override { return m_ioConfiguration; }
  IParams* GetInputParams() const override { return m_inputParams; }
  IStringFactories* GetInputStrings() const override { return m_inputStrings; }
  ICurveFactories* GetInputCurves() const override { return m_inputCurves; }
  ISurfaceFactories* GetInputSurfaces() const override { return m_inputSurfaces; }
  IPropertyFactories* GetInputCustomProperties() const override { return m_inputCustomProperties; }
  IConstParams* GetOutputParams() const override { return m_outputParams; }
  IConstParams* GetPrivateOutputParams() const override { return m_privateOutputParams; }
  IConstStringFactories* GetOutputStrings() const override { return m_outputStrings; }
  IConstCurveFactories* GetOutputCurves() const override { return m_outputCurves; }
  IConstSurfaceFactories* GetOutputSurfaces() const override { return m_outputSurfaces; }
  IConstPropertyFactories* GetOutputCustomProperties() const override { return m_outputCustomProperties; }
  IAudioPluginModel* GetPluginModel() const override { return m_pluginModel; }
  Serialization::ISerializable* GetStateSerializable() const override { return m_stateSerializable; }
  Serialization::IHistoryManager* GetHistoryManager() const override { return m_historyManager; }
  IMIDIController* GetMIDIController() const override { return m_midiController; }
  IAudioPluginDefaultSettings* GetDefaultSettings() const override { return m_defaultSettings; }
  Core::TIValue<bool>* GetMIDIInputDefaultFlag() const override { return m_midiInputDefaultFlag; }
  Core::TIValue<bool>* GetMIDIOutputDefaultFlag() const override { return m_midiOutputDefaultFlag; }
  IPresetsManager* GetPresetsManager() const override { return m_presetsManager; }
  const IAudioPluginDataPath* GetDataPaths() const override { return m_dataPaths; }
  const Core::TIConstValue<double>* GetSampleRate() const override { return m_sampleRate; }
  CPluginOptionFlags GetOptionFlags() const override { return m_optionFlags; }

  void SetProductInfo(const DataModel::Objects::IConstProductInfo* info) { m_productInfo = info; }
  void SetIOConfiguration(const DSP::IProcessInfo* configuration) { m_ioConfiguration = configuration; }
  void SetInputParams(IParams* params) { m_inputParams = params; }
  void SetInputStrings(IStringFactories* factories) { m_inputStrings = factories; }
  void SetInputCurves(ICurveFactories* factories) { m_inputCurves = factories; }
  void SetInputSurfaces(ISurfaceFactories* factories) { m_inputSurfaces = factories; }
  void SetInputCustomProperties(IPropertyFactories* factories) { m_inputCustomProperties = factories; }
  void SetOutputParams(IConstParams* params) { m_outputParams = params; }
  void SetPrivateOutputParams(IConstParams* params) { m_privateOutputParams = params; }
  void SetOutputStrings(IConstStringFactories* factories) { m_outputStrings = factories; }
  void SetOutputCurves(IConstCurveFactories* factories) { m_outputCurves = factories; }
  void SetOutputSurfaces(IConstSurfaceFactories* factories) { m_outputSurfaces = factories; }
  void SetOutputCustomProperties(IConstPropertyFactories* factories) { m_outputCustomProperties = factories; }
  void SetPluginModel(IAudioPluginModel* model) { m_pluginModel = model; }
  void SetStateSerializable(Serialization::ISerializable* state) { m_stateSerializable = state; }
  void SetHistoryManager(Serialization::IHistoryManager* history) { m_historyManager = history; }
  void SetMIDIController(IMIDIController* controller) { m_midiController = controller; }
  void SetDefaultSettings(IAudioPluginDefaultSettings* settings) { m_defaultSettings = settings; }
  void SetMIDIInputDefaultFlag(Core::TIValue<bool>* flag) { m_midiInputDefaultFlag = flag; }
  void SetMIDIOutputDefaultFlag(Core::TIValue<bool>* flag) { m_midiOutputDefaultFlag = flag; }
  void SetDataPaths(const IAudioPluginDataPath* paths) { m_dataPaths = paths; }
  void SetPresetsManager(IPresetsManager* presets) { m_presetsManager = presets; }
  void SetSampleRate(const Core::TIConstValue<double>* sampleRate) { m_sampleRate = sampleRate; }
  void SetOptionFlags(const CPluginOptionFlags& flags) { m_optionFlags = flags; }

 private:
  const DataModel::Objects::IConstProductInfo* m_productInfo = nullptr;
  const DSP::IProcessInfo* m_ioConfiguration = nullptr;
  IParams* m_inputParams = nullptr;
  IStringFactories* m_inputStrings = nullptr;
  ICurveFactories* m_inputCurves = nullptr;
  ISurfaceFactories* m_inputSurfaces = nullptr;
  IPropertyFactories* m_inputCustomProperties = nullptr;
  IConstParams* m_outputParams = nullptr;
  IConstParams* m_privateOutputParams = nullptr;
  IConstStringFactories* m_outputStrings = nullptr;
  IConstCurveFactories* m_outputCurves = nullptr;
  IConstSurfaceFactories* m_outputSurfaces = nullptr;
  IConstPropertyFactories* m_outputCustomProperties = nullptr;
  IAudioPluginModel* m_pluginModel = nullptr;
  Serialization::ISerializable* m_stateSerializable = nullptr;
  Serialization::IHistoryManager* m_historyManager = nullptr;
  IMIDIController* m_midiController = nullptr;
  IAudioPluginDefaultSettings* m_defaultSettings = nullptr;
  Core::TIValue<bool>* m_midiInputDefaultFlag = nullptr;
  Core::TIValue<bool>* m_midiOutputDefaultFlag = nullptr;
  const IAudioPluginDataPath* m_dataPaths = nullptr;
  IPresetsManager* m_presetsManager = nullptr;
  const Core::TIConstValue<double>* m_sampleRate = nullptr;
  CPluginOptionFlags m_optionFlags;
};

// The plug-in's editor. The plug-in instance connects it (null when
// disconnected), switches its skin model off around a whole-state read and
// keeps its part of the plug-in state (reading from an empty stream resets
// it); the host adapter opens it inside its own window, places, shows and
// hides it, and follows its size. The window operations run on the thread of
// the host's window; SetConnections too. Serialize, DeSerialize,
// DisableSkinModel and EnableSkinModel may come from any thread.
class IPluginGUI : public virtual Serialization::ISerializable {
 public:
  virtual void SetConnections(const IPluginGUIConnections* connections) = 0;
  // Opens the editor as a child of the parent window (again inside a new
  // parent when it is open already). False for a null parent.
  virtual bool Open(HWND parent) = 0;
  virtual void Close() = 0;
  virtual void Show(bool visible) = 0;
  // In the parent's client coordinates.
  virtual void SetRect(const RECT& rect) = 0;
  // Repaints the whole editor.
  virtual void Invalidate() = 0;
  // Fills size with the editor's size and returns it.
  virtual Core::C2DSize& GetSize(Core::C2DSize& size) const = 0;
  virtual const char* GetText() const = 0;
  // The editor's own child window of the parent; null while closed.
  virtual HWND GetNativeWindow() const = 0;
  // Notified after the editor changed its size.
  virtual Core::IEventProvider& GetResizeEvent() = 0;
  // Notified when the editor's part of the plug-in state changed.
  virtual Core::IEventProvider& GetStateChangedEvent() = 0;
  // 0 to 1.
  virtual double GetOpacity() = 0;
  virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
  virtual void DisableSkinModel() = 0;
  virtual void EnableSkinModel() = 0;
  ~IPluginGUI() override {}
};

// What plug-in code that extends its editor adds to the skin language:
// action and widget types, and texts every later skin sees as constants.
class ICustomPluginGUI : public virtual IPluginGUI {
 public:
  // False (an owned factory is then destroyed) when the type is taken or a
  // text or the factory is missing.
  virtual bool AddCustomActionFactory(const char* type, AppEngine::ICustomActionFactory* factory, bool owned) = 0;
  virtual bool AddCustomWidgetFactory(const char* type, AppEngine::ICustomWidgetFactory* factory, bool owned) = 0;
  // Replaces an earlier text of the same name; reaches the skins loaded
  // after the call.
  virtual void SetAttribute(const char* name, const char* text) = 0;
  ~ICustomPluginGUI() override {}
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
