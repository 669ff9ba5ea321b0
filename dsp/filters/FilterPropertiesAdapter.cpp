/*
 * Points a view of each group's values and flags at another property set, without copying
 * anything. What is viewed has two independent parts: the source, set by Attach or Reattach, and
 * the range, set by SetRange or SelectChannel. The source is not owned and must outlive its use
 * here.
 */
#include "dsp/filters/FilterPropertiesAdapter.h"

#include "dsp/filters/Filter.h"

namespace Pollux {
namespace Audio {
namespace DSP {

CFilterPropertiesAdapter::CFilterPropertiesAdapter(const IConstFilterProperties* source) { Attach(source); }

const Containers::IConstVector<Core::IDirty>& CFilterPropertiesAdapter::GetChanges(int group) const {
  static const CFlagsAdapter s_none;
  if (group < 0 || group >= kFilterPropertiesGroupCount) return s_none;
  return m_changes[group];
}

bool CFilterPropertiesAdapter::HasChanges(int group) const {
  return group >= 0 && group < kFilterPropertiesGroupCount && m_changes[group].AnySet();
}

// Values and flags get the same range, so flag i still belongs to value i. An unknown group
// returns before it could index m_changes.
void CFilterPropertiesAdapter::SetRange(int group, int offset, int count) {
  switch (group) {
    case kParamsGroup:
      m_params.SetRange(offset, count);
      break;
    case kStringsGroup:
      m_strings.SetRange(offset, count);
      break;
    case kCurvesGroup:
      m_curves.SetRange(offset, count);
      break;
    case kSurfacesGroup:
      m_surfaces.SetRange(offset, count);
      break;
    case kCustomPropertiesGroup:
      m_customProperties.SetRange(offset, count);
      break;
    default:
      return;
  }
  m_changes[group].SetRange(offset, count);
}

// With 3 parameters per filter, channel 2 shows source elements 6 to 8. The channel is not checked
// against the source's size.
void CFilterPropertiesAdapter::SelectChannel(const IFilter& filter, int channel) {
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    const int count = GetInputCount(filter, group);
    SetRange(group, channel * count, count);
  }
}

void CFilterPropertiesAdapter::Attach(const IConstFilterProperties* source) {
  // Forgetting the old source makes Reattach bind again even when the same one is passed.
  m_source = nullptr;
  Reattach(source);
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) SetRange(group, 0, -1);
}

void CFilterPropertiesAdapter::Reattach(const IConstFilterProperties* source) {
  // The same source is already bound, so there is nothing to do; null goes on and clears every
  // view.
  if (source == m_source && source != nullptr) return;
  m_source = source;
  m_params.SetSource(source != nullptr ? &source->GetParamsValues() : nullptr);
  m_strings.SetSource(source != nullptr ? &source->GetStringsValues() : nullptr);
  m_curves.SetSource(source != nullptr ? &source->GetCurvesValues() : nullptr);
  m_surfaces.SetSource(source != nullptr ? &source->GetSurfacesValues() : nullptr);
  m_customProperties.SetSource(source != nullptr ? &source->GetCustomPropertiesValues() : nullptr);
  // Null for any other kind of set, which also drops direct pointers into a previous source, so
  // reads go through the interface again.
  const auto* set = dynamic_cast<const CFilterProperties*>(source);
  m_params.SetValues(set != nullptr ? &set->GetParams() : nullptr);
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    m_changes[group].SetSource(source != nullptr ? &source->GetChanges(group) : nullptr);
    m_changes[group].SetFlags(set != nullptr ? &set->GetFlags(group) : nullptr);
  }
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
