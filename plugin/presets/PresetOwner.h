// What a preset needs of the instance it belongs to.
#pragma once

#include "core/containers/Vector.h"
#include "datamodel/capture/CaptureValue.h"
#include "dsp/descriptions/ParamInfo.h"
#include "dsp/filters/LegacyPresets.h"

namespace Pollux {
namespace Audio {
namespace Plugin {

using CInputCaptureParam = DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>;

class IPresetOwner {
 public:
  // Records the preset with this global number as the current one.
  virtual void SetCurrentPreset(int index) = 0;
  // Applies a preset file to the whole instance; false leaves it unchanged.
  virtual bool LoadPreset(const char* path) = 0;
  // Applies the file of the listed preset with this global number and
  // records that preset as the current one; false (the file cannot be read)
  // leaves the instance and its current preset unchanged.
  virtual bool LoadListedPreset(int index, const char* path) = 0;
  // The presets built into the instance's filter.
  virtual const DSP::ILegacyPresets& GetLegacyPresets() const = 0;
  // The instance's input parameters: element 0 is "Bypass", element i + 1
  // the filter's input parameter i. Null when there are none.
  virtual Containers::IVector<CInputCaptureParam>* GetInputCaptureParams() = 0;
  virtual ~IPresetOwner() {}
};

}  // namespace Plugin
}  // namespace Audio
}  // namespace Pollux
