// The settings every instance of the plug-in shares for the user: the skin
// file, the default MIDI control-change settings of the input and output
// parameters, and the refresh rate of the output data; kept in the file
// "global.pref".
#pragma once

#include <atomic>
#include <string>

#include "core/containers/DynamicCollection.h"
#include "core/containers/Vector.h"
#include "core/events/MTEventProvider.h"
#include "core/serialization/Serializable.h"
#include "core/text/CharString.h"
#include "core/threads/CriticalSection.h"
#include "dsp/descriptions/ParamInfo.h"
#include "plugin/midi/MIDICCSetting.h"
#include "plugin/settings/AudioPluginDataPath.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class IAudioPluginDefaultSettings {
 public:
  typedef Containers::IConstVector<IMIDICCSetting> IConstSettings;
  typedef Containers::IVector<IMIDICCSetting> ISettings;

  // Resets to the defaults, then reads the global settings file when there is
  // one; true when the file was read.
  virtual bool Load() = 0;
  // Writes the global settings file whole (or keeps the old one); true when
  // written.
  virtual bool Save() = 0;
  virtual void SetSkinFile(const char* path) = 0;
  // Copy the given settings in, up to the smaller count, and notify.
  virtual void SetInputCCSettings(const IConstSettings& settings) = 0;
  virtual void SetOutputCCSettings(const IConstSettings& settings) = 0;
  // Notifies when the rate changes.
  virtual void SetOutputRefreshRate(double hertz) = 0;
  virtual void GetSkinFile(Core::CCharString& path) const = 0;
  // Copy the settings into the caller's, up to the smaller count.
  virtual void GetInputCCSettings(ISettings& settings) const = 0;
  virtual void GetOutputCCSettings(ISettings& settings) const = 0;
  virtual double GetOutputRefreshRate() const = 0;
  virtual void GetDefaultSkinFile(Core::CCharString& path) const = 0;
  // Fill the caller's settings with the factory defaults.
  virtual void MakeDefaultInputCCSettings(ISettings& settings) const = 0;
  virtual void MakeDefaultOutputCCSettings(ISettings& settings) const = 0;
  virtual double GetDefaultOutputRefreshRate() const = 0;
  // Thread-safe events, raised on the thread that made the change.
  virtual Core::IEventProvider& GetInputCCSettingsChangedEvent() = 0;
  virtual Core::IEventProvider& GetOutputCCSettingsChangedEvent() = 0;
  virtual Core::IEventProvider& GetSkinFileChangedEvent() = 0;
  virtual Core::IEventProvider& GetOutputRefreshRateChangedEvent() = 0;
  virtual ~IAudioPluginDefaultSettings() {}
};

// One object per process. The settings and the skin path are guarded by
// their own locks (one held at a time), so any thread may copy them; the
// refresh rates are atomics.
//
// "global.pref" is an XML document, root "GlobalSettings", values as
// attributes: "version" (3), "skinFile" (relative to the data folder beside
// the library when it lies inside it), the children "inputCCSettings" and
// "outputCCSettings" (an "itemCount" and one control-change record per
// parameter, item0, item1, ...) and "outputRefreshRate" (from version 3 on).
// Reading is forgiving: a missing or malformed file leaves the defaults,
// fewer records than parameters leave the rest at their defaults, extra
// records are ignored, and a refresh rate that is not a positive finite
// number is refused. A file larger than CXmlDataObject::kMaxFileSize, a
// folder, a pipe or a device there is refused unread, and leaves the
// defaults too.
class CAudioPluginDefaultSettings : public IAudioPluginDefaultSettings, public virtual Serialization::ISerializable {
 public:
  typedef CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo,
                                            Containers::IConstVector<DataModel::Objects::IConstParamInfo>>
      ParamsInfo;

  static constexpr int kFileVersion = 3;

  // The data paths are not owned (null: no files, no default skin).
  explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath* dataPaths);
  ~CAudioPluginDefaultSettings() override;
  CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
  CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;

  // Takes copies of the parameter descriptions and gives every parameter
  // its default setting. Called once, before Load.
  void Initialize(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs);

  // No event.
  virtual void SetDefaultOutputRefreshRate(double hertz);

  bool Load() override;
  bool Save() override;
  // Whether the last Load found the global settings file there but could
  // not read it (the settings are then the defaults).
  bool IsFileDamaged() const { return m_fileDamaged; }
  // Why the last Load refused the file unread ("a pipe, not a regular file",
  // "file larger than 64 MiB", ...); empty when it was read or not there.
  const std::string& GetFileRefusal() const { return m_fileRefusal; }
  // Notifies the skin-file event when the path changes.
  void SetSkinFile(const char* path) override;
  void SetInputCCSettings(const IConstSettings& settings) override;
  void SetOutputCCSettings(const IConstSettings& settings) override;
  void SetOutputRefreshRate(double hertz) override;
  void GetSkinFile(Core::CCharString& path) const override;
  void GetInputCCSettings(ISettings& settings) const override;
  void GetOutputCCSettings(ISettings& settings) const override;
  double GetOutputRefreshRate() const override { return m_outputRefreshRate.load(); }
  void GetDefaultSkinFile(Core::CCharString& path) const override;
  // Inputs: with at most 128 parameters, channel 0 (any) and controller
  // number i; with more, channels 1 to 16 in turn, numbers 0 to 127 on each.
  // MIDI off, automation on, the parameter's range.
  void MakeDefaultInputCCSettings(ISettings& settings) const override;
  // Outputs: channel 1 number 1 onwards, number 0 of the next channel after
  // 127, channel 1 again after 16. MIDI and automation off, the parameter's
  // range.
  void MakeDefaultOutputCCSettings(ISettings& settings) const override;
  double GetDefaultOutputRefreshRate() const override { return m_defaultOutputRefreshRate.load(); }
  Core::IEventProvider& GetInputCCSettingsChangedEvent() override { return m_inputCCSettingsChanged; }
  Core::IEventProvider& GetOutputCCSettingsChangedEvent() override { return m_outputCCSettingsChanged; }
  Core::IEventProvider& GetSkinFileChangedEvent() override { return m_skinFileChanged; }
  Core::IEventProvider& GetOutputRefreshRateChangedEvent() override { return m_outputRefreshRateChanged; }

  // Raise none of the events; each changed setting raises its own.
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

 private:
  typedef CoreUtilities::TDynamicCollection<CInputMIDICCSetting, IMIDICCSetting> InputSettings;
  typedef CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> OutputSettings;

  InputSettings m_inputCCSettings;
  OutputSettings m_outputCCSettings;
  Core::CCharString m_skinFile;
  const IAudioPluginDataPath* m_dataPaths;
  mutable System::CMTEventProvider m_inputCCSettingsChanged;
  mutable System::CMTEventProvider m_outputCCSettingsChanged;
  mutable System::CMTEventProvider m_skinFileChanged;
  mutable System::CMTEventProvider m_outputRefreshRateChanged;
  ParamsInfo m_inputParamsInfo;
  ParamsInfo m_outputParamsInfo;
  mutable System::CCriticalSection m_inputCCLock;
  mutable System::CCriticalSection m_outputCCLock;
  mutable System::CCriticalSection m_skinFileLock;
  Core::CCharString m_dataFolder;
  bool m_fileDamaged = false;
  std::string m_fileRefusal;
  std::atomic<double> m_outputRefreshRate{50.0};
  std::atomic<double> m_defaultOutputRefreshRate{50.0};
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
