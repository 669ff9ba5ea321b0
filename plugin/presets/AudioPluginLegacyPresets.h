// The presets built into the instance's filter, offered as factory presets.
#pragma once

#include "core/containers/DynamicCollection.h"
#include "plugin/presets/Preset.h"
#include "plugin/presets/PresetOwner.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

// Legacy preset `index` of the owner's filter. Without an owner, or beyond
// the filter's list, it has an empty name and loads nothing.
class CAudioPluginLegacyPreset : public virtual IPreset {
 public:
  CAudioPluginLegacyPreset() = default;
  CAudioPluginLegacyPreset(IPresetOwner* owner, int index) : m_owner(owner), m_index(index) {}

  const char* GetName() const override;
  // Becomes the current preset, turns the bypass off and applies the values:
  // kind 0 sets every parameter; kind 1 gives each parameter whose value is
  // not 0 a random value in its range; other kinds set nothing. Parameters
  // beyond the preset's value list keep their values.
  void Load() const override;

 private:
  const DSP::ILegacyPreset* Find() const;

  IPresetOwner* m_owner = nullptr;
  int m_index = 0;
};

// One element per legacy preset of the owner's filter.
class CAudioPluginLegacyPresets
    : public CoreUtilities::TDynamicCollection<CAudioPluginLegacyPreset, IPreset, Containers::IConstVector<IPreset>> {
 public:
  explicit CAudioPluginLegacyPresets(IPresetOwner& owner);
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
