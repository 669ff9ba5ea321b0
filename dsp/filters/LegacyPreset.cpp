/*
 * Builds, copies and frees a preset that owns its two texts and its values. Every constructor
 * takes its texts through CopyOwnedText, because the destructor deletes both arrays and no two
 * presets may share one. The setters and the assignment go through ReplaceOwnedText, which keeps
 * that ownership.
 */
#include "dsp/filters/LegacyPreset.h"

#include "dsp/descriptions/OwnedText.h"

namespace Pollux {
namespace Audio {
namespace DSP {

using DataModel::CopyOwnedText;
using DataModel::ReplaceOwnedText;

CLegacyPreset::CLegacyPreset(int kind, const Containers::IConstValueVector<double>& values, const char* name,
                             const char* text)
    : m_kind(kind), m_name(CopyOwnedText(name)), m_text(CopyOwnedText(text)), m_values(values) {}

// A record whose values pointer is null gives a preset without values, whatever its valueCount
// says: 5 becomes 0.
CLegacyPreset::CLegacyPreset(const CLegacyPresetRecord& record)
    : m_kind(record.kind),
      m_name(CopyOwnedText(record.name)),
      m_text(CopyOwnedText(record.text)),
      m_values(record.values != nullptr ? record.valueCount : 0, record.values) {}

CLegacyPreset::CLegacyPreset(const ILegacyPreset& source)
    : m_kind(source.GetKind()),
      m_name(CopyOwnedText(source.GetName())),
      m_text(CopyOwnedText(source.GetText())),
      m_values(source.GetValues()) {}

CLegacyPreset::CLegacyPreset(const CLegacyPreset& source)
    : ILegacyPreset(),
      m_kind(source.m_kind),
      m_name(CopyOwnedText(source.m_name)),
      m_text(CopyOwnedText(source.m_text)),
      m_values(source.m_values) {}

CLegacyPreset& CLegacyPreset::operator=(const CLegacyPreset& source) {
  if (this != &source) {
    // The values go first: should copying them throw, the name, text and kind are still the old
    // ones.
    m_values = source.m_values;
    ReplaceOwnedText(m_name, source.m_name);
    ReplaceOwnedText(m_text, source.m_text);
    m_kind = source.m_kind;
  }
  return *this;
}

CLegacyPreset::~CLegacyPreset() {
  delete[] m_name;
  delete[] m_text;
}

void CLegacyPreset::SetName(const char* name) { ReplaceOwnedText(m_name, name); }

void CLegacyPreset::SetText(const char* text) { ReplaceOwnedText(m_text, text); }

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
