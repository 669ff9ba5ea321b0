// A preset stored as a ".preset" file holding the instance's state document.
#pragma once

#include "core/text/CharString.h"
#include "plugin/presets/Preset.h"
#include "plugin/presets/PresetOwner.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

class CXMLPresetFile : public virtual IPreset {
 public:
  CXMLPresetFile() = default;

  // The preset's global number and file path; its name is the file's title.
  void Set(int index, const char* path);
  void SetOwner(IPresetOwner* owner) { m_owner = owner; }

  const char* GetName() const override { return m_name.GetCString(); }
  // The owner loads the file, and the preset becomes the current one when
  // the file can be read. Nothing without an owner.
  void Load() const override;

  const char* GetPath() const { return m_path.GetCString(); }
  int GetIndex() const { return m_index; }

 private:
  Core::CCharString m_path;
  Core::CCharString m_name;
  int m_index = -1;
  IPresetOwner* m_owner = nullptr;
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
