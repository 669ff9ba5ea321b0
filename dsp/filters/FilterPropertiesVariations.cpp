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

// Whether any entry of a list is flagged, looked at eight at a time without
// a branch on each (which would be mispredicted at the flagged one).
bool AnyFlagged(const CFlagItems& flags) {
  for (int i = 0; i < flags.size;) {
    const int stop = flags.size - i > 8 ? i + 8 : flags.size;
    bool any = false;
    for (; i < stop; ++i) any |= flags.data[i].IsDirty();
    if (any) return true;
  }
  return false;
}

// Whether none of a set's groups of items (every group but the parameters)
// has an entry, as for most filters: then one look covers them all.
bool ItemGroupsEmpty(const CFilterProperties& set) {
  return (set.GetFlags(kStringsGroup).GetVector().size | set.GetFlags(kCurvesGroup).GetVector().size |
          set.GetFlags(kSurfacesGroup).GetVector().size | set.GetFlags(kCustomPropertiesGroup).GetVector().size) == 0;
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
  // The parameters: one pass over their flags, which the usual change sets
  // one of.
  {
    CChangeList& list = m_changes[kParamsGroup];
    const CFlagItems& flags = m_end->GetFlags(kParamsGroup).GetVector();
    const int count = flags.size;
    if (!AnyFlagged(flags)) {
      list.GetVector().size = 0;
    } else {
      SetSizeWithin(list.GetVector(), 1);
      CDynamicParamsValues& ramp = list.GetItem(0);
      if (ramp.GetCount() != count) ramp.SetCount(count);
      double* increments = ramp.GetData();
      const CDynamicParamsValues& startValues = m_start->GetParams();
      const double* end = m_end->GetParams().GetData();
      const double* start = startValues.GetData();
      const int started = startValues.GetCount();
      for (int i = 0; i < count; ++i)
        increments[i] = flags.data[i].IsDirty() ? (end[i] - (i < started ? start[i] : end[i])) * r : 0.0;
    }
  }
  // The other groups: none has an entry for most filters; otherwise, out of
  // the way of the usual block, a ramp of r per flagged entry where any is.
  if (ItemGroupsEmpty(*m_end)) {
    for (int group = 0; group < kFilterPropertiesGroupCount; ++group)
      if (group != kParamsGroup) m_changes[group].GetVector().size = 0;
    return;
  }
  PrepareItemRamps(r);
}

void CFilterPropertiesVariations::PrepareItemRamps(double r) {
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    if (group == kParamsGroup) continue;
    CChangeList& list = m_changes[group];
    const CFlagItems& flags = m_end->GetFlags(group).GetVector();
    const int count = flags.size;
    if (FirstFlagged(flags) == count) {
      list.GetVector().size = 0;
      continue;
    }
    SetSizeWithin(list.GetVector(), 1);
    CDynamicParamsValues& ramp = list.GetItem(0);
    if (ramp.GetCount() != count) ramp.SetCount(count);
    double* increments = ramp.GetData();
    for (int i = 0; i < count; ++i) increments[i] = flags.data[i].IsDirty() ? r : 0.0;
  }
}

void CFilterPropertiesVariations::Flip() {
  // Only the flagged entries are copied, in the same pass that clears their
  // flags: a block's changes are a few values among many.
  CFilterProperties& start = *m_start;
  CFilterProperties& end = *m_end;
  {
    CFlagItems& paramFlags = end.GetFlags(kParamsGroup).GetVector();
    CDynamicParamsValues& startParams = start.GetParams();
    const CDynamicParamsValues& endParams = end.GetParams();
    const int params = std::min(endParams.GetCount(), startParams.GetCount());
    double* startValues = startParams.GetData();
    const double* endValues = endParams.GetData();
    // Without a branch on each flag, which would be mispredicted at the
    // flagged one: an unflagged start value is written back as it is.
    const int flagged = std::min(paramFlags.size, params);
    for (int i = 0; i < flagged; ++i) {
      startValues[i] = paramFlags.data[i].IsDirty() ? endValues[i] : startValues[i];
      paramFlags.data[i].ClearDirty();
    }
    for (int i = flagged; i < paramFlags.size; ++i) paramFlags.data[i].ClearDirty();
  }
  // The other groups hold items, copied by reference where any is flagged,
  // out of the way of the usual block.
  if (!ItemGroupsEmpty(end)) FlipItems(start, end);
  // The start set's flags are normally all clear already (the owner writes
  // the end set); a set one is cleared all the same.
  const int startGroups = ItemGroupsEmpty(start) ? kParamsGroup + 1 : kFilterPropertiesGroupCount;
  for (int group = 0; group < startGroups; ++group) {
    CFlagItems& flags = start.GetFlags(group).GetVector();
    for (int i = FirstFlagged(flags); i < flags.size; ++i) flags.data[i].ClearDirty();
  }
  for (CChangeList& list : m_changes) list.GetVector().size = 0;
  m_start = &end;
  m_end = &start;
}

void CFilterPropertiesVariations::FlipItems(CFilterProperties& start, CFilterProperties& end) {
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    if (group == kParamsGroup) continue;
    CFlagItems& flags = end.GetFlags(group).GetVector();
    if (FirstFlagged(flags) == flags.size) continue;
    switch (group) {
      case kStringsGroup:
        CopyFlaggedItems<IStringItem*>(start.GetStringsValues(), end.GetStringsValues(), flags);
        break;
      case kCurvesGroup:
        CopyFlaggedItems<ICurveItem*>(start.GetCurvesValues(), end.GetCurvesValues(), flags);
        break;
      case kSurfacesGroup:
        CopyFlaggedItems<ISurfaceItem*>(start.GetSurfacesValues(), end.GetSurfacesValues(), flags);
        break;
      default:
        CopyFlaggedItems<ICustomPropertyItem*>(start.GetCustomPropertiesValues(), end.GetCustomPropertiesValues(),
                                               flags);
        break;
    }
    ClearFlags(flags);
  }
}

void CFilterPropertiesVariations::ReleaseValues() {
  m_first.ReleaseValues();
  m_second.ReleaseValues();
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
