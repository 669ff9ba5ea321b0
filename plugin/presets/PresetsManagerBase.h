// The presets side of a plug-in instance. The instance derives from it,
// supplies its state, data folders, filter presets and input parameters, and
// calls BuildFactoryPresets once at the end of its construction.
#pragma once

#include <memory>

#include "core/containers/DynamicCollection.h"
#include "core/events/MTEventProvider.h"
#include "core/serialization/XmlDataObject.h"
#include "core/threads/CriticalSection.h"
#include "plugin/presets/PresetOwner.h"
#include "plugin/presets/PresetsManager.h"
#include "plugin/presets/XMLPresetFile.h"
#include "plugin/settings/AudioPluginDataPath.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

using CPresetFiles = CoreUtilities::TDynamicCollection<CXMLPresetFile, IPreset, Containers::IConstVector<IPreset>>;
using CPresetFolder = Containers::Folder<int, int>;

// Folders nested deeper than this below a presets folder are not scanned.
constexpr int kMaxPresetFolderDepth = 16;

// Lists the ".preset" files of the folder tree at path (symbolic links and
// junctions are not followed): sub-folders first, depth first, each becoming
// a sub-folder of node; then the files directly in the folder. Each file is
// appended to files with number base + its position and the owner, and its
// position is added to node's items.
void ScanPresetsFolder(const char* path, CPresetFolder& node, CPresetFiles& files, IPresetOwner* owner, int base);

class CPresetsManagerBase : public virtual IPresetsManager, public virtual IPresetOwner {
 public:
  CPresetsManagerBase();
  ~CPresetsManagerBase() override;

  const Containers::IConstVector<IPreset>& GetFactoryPresets() const override { return *m_factoryPresets; }
  const Containers::IFolder<int>& GetFactoryPresetsFolder() const override { return m_factoryPresetsFolder; }
  std::shared_ptr<const Containers::IConstVector<IPreset>> GetUserPresets() const override;
  std::shared_ptr<const Containers::IFolder<int>> GetUserPresetsFolder() const override;
  void RefreshPresets() override;
  Core::CCharString GetCurrentPresetName() const override;
  void LoadPreviousPreset() override { StepPreset(-1); }
  void LoadNextPreset() override { StepPreset(+1); }
  Core::IEventProvider& GetPresetChangedEvent() const override { return m_presetChangedEvent; }
  bool SavePreset(const char* path) override;
  bool LoadPreset(const char* path) override;
  bool SaveAsDefaultPreset() override;
  bool LoadDefaultPreset() override;
  void ResetDefaultPreset() override;

  // Records the current preset by global number (its name too when the number
  // names a preset), then notifies the preset-changed event.
  void SetCurrentPreset(int index) override;
  // Reads the file first: only a preset that can be read becomes the
  // current one (by SetCurrentPreset) before it is applied.
  bool LoadListedPreset(int index, const char* path) override;
  int GetCurrentPresetIndex() const;
  // For the state loader ("progName"); notifies when the name changes.
  void SetCurrentPresetName(const char* name);
  // Re-entrant on one thread; never held across a call that waits for
  // another thread.
  System::CCriticalSection& GetPresetsLock() const { return m_presetsLock; }

 protected:
  // Builds the factory set (the filter's legacy presets, else the factory
  // presets folder) and scans the user presets.
  void BuildFactoryPresets();

  virtual const IAudioPluginDataPath& GetDataPath() const = 0;
  virtual bool IsStateSavingEnabled() const = 0;
  // Write the whole state into, or read it from, a "Preset" document.
  virtual bool SerializeState(Serialization::CXmlDataObject& document) = 0;
  virtual bool DeSerializeState(Serialization::CXmlDataObject& document) = 0;
  virtual void ResetToDefaults() = 0;

  // Where the current preset's name lives and who hears of its changes: by
  // default this object (under its presets lock); an instance that keeps the
  // name itself overrides all three.
  virtual Core::CCharString ReadPresetName() const;
  virtual void StorePresetName(const char* name);
  virtual void NotifyPresetChanged() { m_presetChangedEvent.Notify(); }
  // A preset file that is there but could not be read; nothing by default.
  // reason: why the file was refused unread ("a pipe, not a regular file",
  // "file larger than 64 MiB", ...), or empty when it was read but holds no
  // preset.
  virtual void ReportUnreadablePreset(const char* /*path*/, const char* /*reason*/) {}

 private:
  struct UserSet;

  void StepPreset(int step);
  // Loads the preset file at path into document; false, after reporting a
  // file that is there, when it cannot be read or holds no preset.
  bool ReadPresetFile(const char* path, Serialization::CXmlDataObject& document);
  Core::CCharString GetDefaultPresetPath() const;

  std::unique_ptr<Containers::IConstVector<IPreset>> m_factoryPresets;
  CPresetFolder m_factoryPresetsFolder{"Factory Presets"};
  std::shared_ptr<const UserSet> m_userSet;
  // Points into the factory set or into the user set it shares.
  std::shared_ptr<const IPreset> m_defaultPreset;
  int m_currentPresetIndex = -1;
  Core::CCharString m_currentPresetName{"Default Settings"};
  mutable System::CMTEventProvider m_presetChangedEvent;
  mutable System::CCriticalSection m_presetsLock;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
