#include "dsp/filters/FilterPropertiesVariations.h"

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

template <class V>
void CopyFlaggedItems(Containers::IValueVector<V>& start, const Containers::IConstValueVector<V>& end,
                      const Containers::IConstVector<Core::IDirty>& flags) {
  int count = flags.GetCount();
  if (end.GetCount() < count) count = end.GetCount();
  if (start.GetCount() < count) count = start.GetCount();
  for (int i = 0; i < count; ++i) {
    const Core::IDirty* flag = flags.GetAt(i);
    if (flag != nullptr && flag->IsDirty()) start.SetValue(i, end.GetValue(i));
  }
}

}  // namespace

CFilterPropertiesVariations::CFilterPropertiesVariations() : m_start(&m_first), m_end(&m_second) {}

CFilterPropertiesVariations::CFilterPropertiesVariations(const CFilterPropertiesVariations& source)
    : IConstFilterPropertiesVariations(), m_start(&m_first), m_end(&m_second) {
  CopyFrom(source);
}

CFilterPropertiesVariations& CFilterPropertiesVariations::operator=(const CFilterPropertiesVariations& source) {
  if (this != &source) CopyFrom(source);
  return *this;
}

const IConstFilterPropertiesVariations::IChangeList& CFilterPropertiesVariations::GetChanges(int group) const {
  static const CChangeList s_none;
  if (group < 0 || group >= kFilterPropertiesGroupCount) return s_none;
  return m_changes[group];
}

CFilterPropertiesVariations::CChangeList& CFilterPropertiesVariations::GetChangeList(int group) {
  // Emptied on every request, so nothing written to it stays.
  static CChangeList s_none;
  if (group < 0 || group >= kFilterPropertiesGroupCount) {
    s_none.GetVector().SetSize(0, false);
    return s_none;
  }
  return m_changes[group];
}

void CFilterPropertiesVariations::SizeForFilter(const IFilter& filter, int changeCount) {
  DSP::SizeForFilter(m_first, filter);
  DSP::SizeForFilter(m_second, filter);
  if (changeCount < 0) changeCount = 0;
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    CChangeList& list = m_changes[group];
    list.GetVector().SetSize(changeCount, false);
    const int count = m_end->GetCount(group);
    for (int v = 0; v < changeCount; ++v) list.GetItem(v).SetCount(count);
    // Empty again; the vectors stay constructed in the storage with their
    // room, ready for PrepareRamps.
    list.GetVector().SetSize(0, false);
  }
}

void CFilterPropertiesVariations::CopyFrom(const IConstFilterPropertiesVariations& source) {
  if (&source == this) return;
  m_start->CopyFrom(source.GetStartProperties());
  m_end->CopyFrom(source.GetEndProperties());
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    const IChangeList& sourceList = source.GetChanges(group);
    CChangeList& list = m_changes[group];
    const int count = sourceList.GetCount();
    list.GetVector().SetSize(count, false);
    for (int v = 0; v < count; ++v) {
      const Containers::IConstValueVector<double>* changes = sourceList.GetAt(v);
      if (changes != nullptr)
        list.GetItem(v).CopyFrom(*changes);
      else
        list.GetItem(v).SetCount(0);
    }
  }
}

void CFilterPropertiesVariations::PrepareRamps(int n) {
  const double r = n != 0 ? 1.0 / n : 0.0;
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    CChangeList& list = m_changes[group];
    const Containers::IConstVector<Core::IDirty>& flags = m_end->GetChanges(group);
    const int count = flags.GetCount();
    list.GetVector().SetSize(1, false);
    CDynamicParamsValues& ramp = list.GetItem(0);
    ramp.SetCount(count);
    bool changed = false;
    for (int i = 0; i < count; ++i) {
      const Core::IDirty* flag = flags.GetAt(i);
      if (flag == nullptr || !flag->IsDirty()) {
        ramp.SetValue(i, 0.0);
        continue;
      }
      changed = true;
      if (group == kParamsGroup) {
        const double end = m_end->GetParamsValues().GetValue(i);
        const double start = i < m_start->GetCount(kParamsGroup) ? m_start->GetParamsValues().GetValue(i) : end;
        ramp.SetValue(i, (end - start) * r);
      } else {
        ramp.SetValue(i, r);
      }
    }
    if (!changed) list.GetVector().SetSize(0, false);
  }
}

void CFilterPropertiesVariations::Flip() {
  CopyFlaggedItems<double>(m_start->GetParamsValues(), m_end->GetParamsValues(), m_end->GetChanges(kParamsGroup));
  CopyFlaggedItems<IStringItem*>(m_start->GetStringsValues(), m_end->GetStringsValues(),
                                 m_end->GetChanges(kStringsGroup));
  CopyFlaggedItems<ICurveItem*>(m_start->GetCurvesValues(), m_end->GetCurvesValues(), m_end->GetChanges(kCurvesGroup));
  CopyFlaggedItems<ISurfaceItem*>(m_start->GetSurfacesValues(), m_end->GetSurfacesValues(),
                                  m_end->GetChanges(kSurfacesGroup));
  CopyFlaggedItems<ICustomPropertyItem*>(m_start->GetCustomPropertiesValues(), m_end->GetCustomPropertiesValues(),
                                         m_end->GetChanges(kCustomPropertiesGroup));
  CFilterProperties* formerStart = m_start;
  m_start = m_end;
  m_end = formerStart;
  m_start->ClearChanges();
  m_end->ClearChanges();
  for (CChangeList& list : m_changes) list.GetVector().SetSize(0, false);
}

void CFilterPropertiesVariations::ReleaseValues() {
  m_first.ReleaseValues();
  m_second.ReleaseValues();
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
