/*
 * Keeps five groups of input values beside five lists of change flags, so that flag i of a group
 * tells whether value i changed. SetCount and CopyFrom, the two ways a group changes length here,
 * resize the values and then the flags, which keeps both lists equally long. The free functions
 * take the counts and defaults from a filter's input descriptions. Items are shared through
 * reference counts, so a slot that is overwritten or emptied gives up only its own reference.
 */
#include "dsp/filters/FilterProperties.h"

#include "dsp/filters/Filter.h"

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

template <class X>
void SetItemCount(CFilterProperties::TItemValues<X>& values, int count) {
  // Dropped slots give their items back now rather than keeping them alive
  // in the storage beyond the count; the storage itself stays.
  for (int i = count; i < values.GetCount(); ++i) values.SetValue(i, nullptr);
  values.Resize(count, false);
}

// Flags below the old count keep their state. Those that appear are cleared, because the kept
// storage may still hold what they were before a shrink: going from 5 flags to 2 and then to 4
// clears flags 2 and 3.
void SetFlagCount(CFilterProperties::CFlags& flags, int count) {
  const int old = flags.GetCount();
  flags.GetVector().SetSize(count, false);
  for (int i = old; i < count; ++i) flags.GetItem(i).ClearDirty();
}

// Sizing first releases the target's surplus items; each remaining slot then shares the source's
// item, or becomes empty where the source's slot is null.
template <class X>
void CopyItems(CFilterProperties::TItemValues<X>& target,
               const Containers::IConstValueVector<Core::IRefCountItem<X>*>& source) {
  SetItemCount(target, source.GetCount());
  for (int i = 0; i < target.GetCount(); ++i) target.SetValue(i, source.GetValue(i));
}

template <class X>
void ReleaseItems(CFilterProperties::TItemValues<X>& values) {
  for (int i = 0; i < values.GetCount(); ++i) values.SetValue(i, nullptr);
}

}  // namespace

// A null entry counts as clear, since a list may answer null for an index it cannot resolve, as
// the adapter's flag list does past the end of its source.
bool HasAnyFlagSet(const Containers::IConstVector<Core::IDirty>& flags) {
  const int count = flags.GetCount();
  for (int i = 0; i < count; ++i) {
    const Core::IDirty* flag = flags.GetAt(i);
    if (flag != nullptr && flag->IsDirty()) return true;
  }
  return false;
}

CFilterProperties::CFilterProperties() {}

// The bases hold no data, so everything is taken over by CopyFrom, which works on members already
// constructed empty.
CFilterProperties::CFilterProperties(const CFilterProperties& source) : IConstFilterProperties(), IFilterProperties() {
  CopyFrom(source);
}

CFilterProperties& CFilterProperties::operator=(const CFilterProperties& source) {
  if (this != &source) CopyFrom(source);
  return *this;
}

CFilterProperties::~CFilterProperties() {}

const Containers::IConstVector<Core::IDirty>& CFilterProperties::GetChanges(int group) const {
  // Static, so the reference stays valid after the call.
  static const CFlags s_none;
  if (!IsGroup(group)) return s_none;
  return m_changes[group];
}

Containers::IVector<Core::IDirty>& CFilterProperties::GetChanges(int group) {
  // Empty, so there is nothing in it a caller could change.
  static CFlags s_none;
  if (!IsGroup(group)) return s_none;
  return m_changes[group];
}

int CFilterProperties::GetCount(int group) const {
  switch (group) {
    case kParamsGroup:
      return m_params.GetCount();
    case kStringsGroup:
      return m_strings.GetCount();
    case kCurvesGroup:
      return m_curves.GetCount();
    case kSurfacesGroup:
      return m_surfaces.GetCount();
    case kCustomPropertiesGroup:
      return m_customProperties.GetCount();
    default:
      return 0;
  }
}

// A number outside the groups is ignored and a negative count empties the group. Growing adds
// slots but loads no defaults; CopyFilterProperties does that.
void CFilterProperties::SetCount(int group, int count) {
  if (!IsGroup(group)) return;
  if (count < 0) count = 0;
  switch (group) {
    case kParamsGroup:
      m_params.SetCount(count);
      break;
    case kStringsGroup:
      SetItemCount(m_strings, count);
      break;
    case kCurvesGroup:
      SetItemCount(m_curves, count);
      break;
    case kSurfacesGroup:
      SetItemCount(m_surfaces, count);
      break;
    case kCustomPropertiesGroup:
      SetItemCount(m_customProperties, count);
      break;
  }
  SetFlagCount(m_changes[group], count);
}

// Reads the source only through its interface, so a slice shown by an adapter can be copied like a
// full set. The values go first because the flag loop sizes each list by GetCount, which reads the
// new value counts.
void CFilterProperties::CopyFrom(const IConstFilterProperties& source) {
  if (&source == this) return;
  m_params.CopyFrom(source.GetParamsValues());
  CopyItems(m_strings, source.GetStringsValues());
  CopyItems(m_curves, source.GetCurvesValues());
  CopyItems(m_surfaces, source.GetSurfacesValues());
  CopyItems(m_customProperties, source.GetCustomPropertiesValues());
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    CFlags& flags = m_changes[group];
    SetFlagCount(flags, GetCount(group));
    const Containers::IConstVector<Core::IDirty>& sourceFlags = source.GetChanges(group);
    const int sourceCount = sourceFlags.GetCount();
    for (int i = 0; i < flags.GetCount(); ++i) {
      // A source with fewer flags than values leaves the rest clear: with 4 values and 2 flags,
      // flags 2 and 3 end up clear.
      const Core::IDirty* sourceFlag = i < sourceCount ? sourceFlags.GetAt(i) : nullptr;
      // Both cases are written, as SetFlagCount leaves the old state in flags that existed before.
      if (sourceFlag != nullptr && sourceFlag->IsDirty())
        flags.GetItem(i).SetDirty();
      else
        flags.GetItem(i).ClearDirty();
    }
  }
}

// Counts, parameter values and flags stay as they are; only the item slots become null.
void CFilterProperties::ReleaseValues() {
  ReleaseItems(m_strings);
  ReleaseItems(m_curves);
  ReleaseItems(m_surfaces);
  ReleaseItems(m_customProperties);
}

void CFilterProperties::ClearChanges() {
  for (CFlags& flags : m_changes) {
    for (int i = 0; i < flags.GetCount(); ++i) flags.GetItem(i).ClearDirty();
  }
}

// The fallback for sets that don't override it: it fetches the list through the virtual GetChanges
// and tests it flag by flag.
bool IConstFilterProperties::HasChanges(int group) const {
  return group >= 0 && group < kFilterPropertiesGroupCount && HasAnyFlagSet(GetChanges(group));
}

bool CFilterProperties::HasChanges(int group) const {
  if (!IsGroup(group)) return false;
  // Reads the stored flags directly, avoiding a GetAt call for each one.
  const auto& flags = m_changes[group].GetVector();
  for (int i = 0; i < flags.size; ++i) {
    if (flags.data[i].IsDirty()) return true;
  }
  return false;
}

bool CFilterProperties::HasAnyChanges() const {
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    if (HasAnyFlagSet(m_changes[group])) return true;
  }
  return false;
}

int GetInputCount(const IFilter& filter, int group) {
  switch (group) {
    case kParamsGroup:
      return filter.GetInputParamsInfo().GetCount();
    case kStringsGroup:
      return filter.GetInputStringsInfo().GetCount();
    case kCurvesGroup:
      return filter.GetInputCurvesInfo().GetCount();
    case kSurfacesGroup:
      return filter.GetInputSurfacesInfo().GetCount();
    case kCustomPropertiesGroup:
      return filter.GetInputCustomPropertiesInfo().GetCount();
    default:
      return 0;
  }
}

// Changes only the counts: values and flags in slots that remain are kept.
void SizeForFilter(CFilterProperties& set, const IFilter& filter) {
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) set.SetCount(group, GetInputCount(filter, group));
}

namespace {

// Stores a new item in slot i; the set keeps the only reference.
template <class V, class Item>
void StoreNewItem(Containers::IValueVector<V>& values, int i, Item* item) {
  // The slot must take its reference before the creator's is released; the other way round the
  // item would be destroyed before it was stored.
  values.SetValue(i, item);
  item->Release();
}

}  // namespace

void CopyFilterProperties(CFilterProperties& set, const IFilter& filter) {
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    // Sizing comes first so that slot i and flag i exist for each input description read below.
    set.SetCount(group, GetInputCount(filter, group));
    const int count = set.GetCount(group);
    for (int i = 0; i < count; ++i) {
      switch (group) {
        case kParamsGroup:
          set.GetParamsValues().SetValue(i, filter.GetInputParamsInfo().GetAt(i)->GetDefault());
          break;
        case kStringsGroup:
          StoreNewItem(set.GetStringsValues(), i,
                       new CStringItem(filter.GetInputStringsInfo().GetAt(i)->GetDefaultValue()));
          break;
        case kCurvesGroup:
          // The item owns a clone, so its lifetime doesn't depend on the filter's own default
          // curve.
          StoreNewItem(set.GetCurvesValues(), i,
                       new CCurveItem(filter.GetInputCurvesInfo().GetAt(i)->GetDefaultValue().Clone()));
          break;
        case kSurfacesGroup:
          StoreNewItem(set.GetSurfacesValues(), i,
                       new CSurfaceItem(filter.GetInputSurfacesInfo().GetAt(i)->GetDefaultValue().Clone()));
          break;
        case kCustomPropertiesGroup:
          StoreNewItem(
              set.GetCustomPropertiesValues(), i,
              new CCustomPropertyItem(filter.GetInputCustomPropertiesInfo().GetAt(i)->GetDefaultValue().Clone()));
          break;
      }
      // SetCount leaves new flags clear and old ones unchanged, so each is set here to make a
      // filter see every default as a change.
      set.GetChanges(group).GetAt(i)->SetDirty();
    }
  }
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
