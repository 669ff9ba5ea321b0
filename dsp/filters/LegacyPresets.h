// The list of presets compiled into a filter.
#pragma once

#include "dsp/filters/LegacyPreset.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class ILegacyPresets {
 public:
  virtual ~ILegacyPresets() {}

  virtual int GetCount() const = 0;
  // Number of presets of kind 0.
  virtual int GetPlainCount() const = 0;
  // Null outside 0 .. count - 1.
  virtual const ILegacyPreset* GetPreset(int index) const = 0;
};

class CLegacyPresets : public virtual ILegacyPresets {
 public:
  // One preset per record, in order; empty when records is null or count is
  // not above 0.
  CLegacyPresets(int count, const CLegacyPresetRecord* records);
  // A copy of every preset of source, in order.
  explicit CLegacyPresets(const ILegacyPresets& source);
  CLegacyPresets(const CLegacyPresets& source);
  CLegacyPresets& operator=(const CLegacyPresets& source);
  ~CLegacyPresets() override;

  int GetCount() const override { return m_count; }
  int GetPlainCount() const override { return m_plainCount; }
  const ILegacyPreset* GetPreset(int index) const override;

 private:
  template <class Make>
  void Build(int count, Make make);
  void Destroy();

  CLegacyPreset** m_presets = nullptr;
  int m_count = 0;
  int m_plainCount = 0;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
