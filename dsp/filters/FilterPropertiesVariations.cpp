#include "dsp/filters/FilterPropertiesVariations.h"

#include <algorithm>

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

// Copies the end value of every flagged entry into the start set.
// A flag list's own storage, read without its interface.
typedef Core::TDynamicVector<Core::CDirty> CFlagItems;

// Resizes a vector within its room without asking its growth strategy.
template <class Vector>
inline void SetSizeWithin(Vector& vector, int count) {
  if (count <= vector.capacity)
    vector.size = count;
  else
    vector.SetSize(count, false);
}

template <class V>
void CopyFlaggedItems(Containers::IValueVector<V>& start, const Containers::IConstValueVector<V>& end,
                      const CFlagItems& flags) {
  int count = flags.size;
  if (end.GetCount() < count) count = end.GetCount();
  if (start.GetCount() < count) count = start.GetCount();
  for (int i = 0; i < count; ++i) {
    if (flags.data[i].IsDirty()) start.SetValue(i, end.GetValue(i));
  }
}

void ClearFlags(CFlagItems& flags) {
  for (int i = 0; i < flags.size; ++i) flags.data[i].ClearDirty();
}

// The first flagged entry of a list, or its count when none is.
int FirstFlagged(const CFlagItems& flags) {
  int i = 0;
  while (i < flags.size && !flags.data[i].IsDirty()) ++i;
  return i;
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
    const CFlagItems& flags = m_end->GetFlags(group).GetVector();
    const int count = flags.size;
    // A group without a flag set gets no vector; the usual change sets one
    // flag of one group, so the others cost a look at their flags.
    const int first = FirstFlagged(flags);
    if (first == count) {
      list.GetVector().size = 0;
      continue;
    }
    SetSizeWithin(list.GetVector(), 1);
    CDynamicParamsValues& ramp = list.GetItem(0);
    if (ramp.GetCount() != count) ramp.SetCount(count);
    double* increments = ramp.GetData();
    for (int i = 0; i < first; ++i) increments[i] = 0.0;
    if (group == kParamsGroup) {
      const CDynamicParamsValues& endValues = m_end->GetParams();
      const CDynamicParamsValues& startValues = m_start->GetParams();
      const double* end = endValues.GetData();
      const double* start = startValues.GetData();
      const int started = startValues.GetCount();
      for (int i = first; i < count; ++i) {
        if (!flags.data[i].IsDirty()) {
          increments[i] = 0.0;
          continue;
        }
        increments[i] = (end[i] - (i < started ? start[i] : end[i])) * r;
      }
    } else {
      for (int i = first; i < count; ++i) increments[i] = flags.data[i].IsDirty() ? r : 0.0;
    }
  }
}

void CFilterPropertiesVariations::Flip() {
  // Only the flagged entries are copied: a block's changes are a few values
  // among many.
  CFilterProperties& start = *m_start;
  CFilterProperties& end = *m_end;
  const CFlagItems& paramFlags = end.GetFlags(kParamsGroup).GetVector();
  CDynamicParamsValues& startParams = start.GetParams();
  const CDynamicParamsValues& endParams = end.GetParams();
  const int params = std::min(std::min(paramFlags.size, endParams.GetCount()), startParams.GetCount());
  double* startValues = startParams.GetData();
  const double* endValues = endParams.GetData();
  for (int i = FirstFlagged(paramFlags); i < params; ++i) {
    if (paramFlags.data[i].IsDirty()) startValues[i] = endValues[i];
  }
  // The other groups hold items, copied by reference, where any is flagged.
  if (FirstFlagged(end.GetFlags(kStringsGroup).GetVector()) < end.GetFlags(kStringsGroup).GetVector().size)
    CopyFlaggedItems<IStringItem*>(start.GetStringsValues(), end.GetStringsValues(),
                                   end.GetFlags(kStringsGroup).GetVector());
  if (FirstFlagged(end.GetFlags(kCurvesGroup).GetVector()) < end.GetFlags(kCurvesGroup).GetVector().size)
    CopyFlaggedItems<ICurveItem*>(start.GetCurvesValues(), end.GetCurvesValues(),
                                  end.GetFlags(kCurvesGroup).GetVector());
  if (FirstFlagged(end.GetFlags(kSurfacesGroup).GetVector()) < end.GetFlags(kSurfacesGroup).GetVector().size)
    CopyFlaggedItems<ISurfaceItem*>(start.GetSurfacesValues(), end.GetSurfacesValues(),
                                    end.GetFlags(kSurfacesGroup).GetVector());
  if (FirstFlagged(end.GetFlags(kCustomPropertiesGroup).GetVector()) <
      end.GetFlags(kCustomPropertiesGroup).GetVector().size)
    CopyFlaggedItems<ICustomPropertyItem*>(start.GetCustomPropertiesValues(), end.GetCustomPropertiesValues(),
                                           end.GetFlags(kCustomPropertiesGroup).GetVector());
  m_start = &end;
  m_end = &start;
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    ClearFlags(start.GetFlags(group).GetVector());
    ClearFlags(end.GetFlags(group).GetVector());
    m_changes[group].GetVector().size = 0;
  }
}

void CFilterPropertiesVariations::ReleaseValues() {
  m_first.ReleaseValues();
  m_second.ReleaseValues();
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
