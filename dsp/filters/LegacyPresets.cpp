/*
 * Keeps an owned array of separately allocated presets. Each constructor hands Build a callable
 * that makes preset i, and Build counts the plain ones as it stores them. Destroy releases the
 * array for both the destructor and a failed build.
 */
#include "dsp/filters/LegacyPresets.h"

#include <utility>

namespace Pollux {
namespace Audio {
namespace DSP {

template <class Make>
void CLegacyPresets::Build(int count, Make make) {
  if (count <= 0) return;
  // The trailing () nulls every slot, so Destroy can run over the full count after a failure: with
  // count 3 and a throw at i = 1, it deletes one preset and two nulls.
  m_presets = new CLegacyPreset*[count]();
  m_count = count;
  try {
    for (int i = 0; i < count; ++i) {
      m_presets[i] = make(i);
      if (m_presets[i]->GetKind() == kLegacyPresetPlain) ++m_plainCount;
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the presets made so
    // far are freed here.
    Destroy();
    throw;
  }
}

CLegacyPresets::CLegacyPresets(int count, const CLegacyPresetRecord* records) {
  if (records == nullptr) return;
  Build(count, [records](int i) { return new CLegacyPreset(records[i]); });
}

CLegacyPresets::CLegacyPresets(const ILegacyPresets& source) {
  Build(source.GetCount(), [&source](int i) {
    const ILegacyPreset* preset = source.GetPreset(i);
    // A source that has no preset at an index it counts gets an empty one of
    // a kind that changes nothing.
    return preset != nullptr ? new CLegacyPreset(*preset) : new CLegacyPreset(-1, CParamsValues(), nullptr, nullptr);
  });
}

CLegacyPresets::CLegacyPresets(const CLegacyPresets& source) : ILegacyPresets() {
  Build(source.m_count, [&source](int i) { return new CLegacyPreset(*source.m_presets[i]); });
}

CLegacyPresets& CLegacyPresets::operator=(const CLegacyPresets& source) {
  if (this != &source) {
    // If this copy throws, the list is unchanged; after the swaps the local deletes the old
    // presets.
    CLegacyPresets copy(source);
    std::swap(m_presets, copy.m_presets);
    std::swap(m_count, copy.m_count);
    std::swap(m_plainCount, copy.m_plainCount);
  }
  return *this;
}

CLegacyPresets::~CLegacyPresets() { Destroy(); }

const ILegacyPreset* CLegacyPresets::GetPreset(int index) const {
  return index >= 0 && index < m_count ? m_presets[index] : nullptr;
}

void CLegacyPresets::Destroy() {
  for (int i = 0; i < m_count; ++i) delete m_presets[i];
  delete[] m_presets;
  m_presets = nullptr;
  m_count = 0;
  m_plainCount = 0;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
