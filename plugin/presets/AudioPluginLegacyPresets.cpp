/*
 * Offers the filter's built-in presets as a list of small items, each holding the owner and an
 * index. An item looks its preset up again on each call, and Load writes the values into the
 * owner's input parameters. The owner must outlive the list, which keeps its address.
 */
#include "plugin/presets/AudioPluginLegacyPresets.h"

#include "core/system/Random.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

const DSP::ILegacyPreset* CAudioPluginLegacyPreset::Find() const {
  if (m_owner == nullptr) return nullptr;
  const DSP::ILegacyPresets& presets = m_owner->GetLegacyPresets();
  if (m_index < 0 || m_index >= presets.GetCount()) return nullptr;
  return presets.GetPreset(m_index);
}

const char* CAudioPluginLegacyPreset::GetName() const {
  const DSP::ILegacyPreset* preset = Find();
  const char* name = preset ? preset->GetName() : nullptr;
  return name ? name : "";
}

void CAudioPluginLegacyPreset::Load() const {
  const DSP::ILegacyPreset* preset = Find();
  if (preset == nullptr) return;
  m_owner->SetCurrentPreset(m_index);
  Containers::IVector<CInputCaptureParam>* params = m_owner->GetInputCaptureParams();
  if (params == nullptr || params->GetCount() == 0) return;
  if (CInputCaptureParam* bypass = params->GetAt(0)) bypass->SetValue(0.0);

  const Containers::IConstValueVector<double>& values = preset->GetValues();
  const int kind = preset->GetKind();
  if (kind != DSP::kLegacyPresetPlain && kind != DSP::kLegacyPresetNonZero) return;
  if (kind == DSP::kLegacyPresetNonZero) CoreUtilities::SeedRandomGenerator();
  const int count = params->GetCount();
  // Parameter 0 is the bypass and has no value in the preset, so parameter i takes value i - 1:
  // parameter 3 takes value 2.
  for (int i = 1; i < count && i - 1 < values.GetCount(); ++i) {
    CInputCaptureParam* param = params->GetAt(i);
    if (param == nullptr) continue;
    double value = values.GetValue(i - 1);
    if (kind == DSP::kLegacyPresetNonZero) {
      // Zero marks a parameter to leave alone; any other value only asks for a random one and is
      // itself unused.
      if (value == 0.0) continue;
      const DataModel::Objects::IConstParamInfo& info = param->GetInfo();
      value = CoreUtilities::RandomDouble(info.GetMin(), info.GetMax());
    }
    // Each value is written as a complete gesture of its own.
    param->Capture();
    param->SetValue(value);
    param->Release();
  }
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(IPresetOwner& owner) {
  const int count = owner.GetLegacyPresets().GetCount();
  SetCount(count);
  for (int i = 0; i < count; ++i) GetItem(i) = CAudioPluginLegacyPreset(&owner, i);
}

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
