/*
 * Narrows another variations object to one range per group without copying its values. Attach
 * points the two views at the source's start and end sets and resets the ranges, so narrower
 * ranges have to be set after it. SetRange passes a range to both views and records it with a
 * stale mark; GetChanges acts on that mark, building the group's list from the source's current
 * one at the first request. Follow serves a further block with the same ranges by re-pointing the
 * views where needed and marking every list stale.
 */
#include "dsp/filters/FilterPropertiesVariationsAdapter.h"

#include <utility>

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

// Room for the change vectors of a block (a ramp and one more difference)
// taken up front, so that re-pointing the adapter per block allocates
// nothing.
const int kReservedChanges = 2;

// Whether every increment the adapter selects is 0; never reads past the
// source vector.
bool AllZero(const Containers::TConstValueVectorAdapter<double>& increments) {
  const Containers::IConstValueVector<double>* source = increments.GetSource();
  if (source == nullptr) return true;
  const int first = increments.GetStart();
  int last = first + increments.GetCount();
  // With start 4 and count 4 over a source of 6 values, last drops from 8 to 6 and only values 4
  // and 5 are read.
  if (last > source->GetCount()) last = source->GetCount();
  for (int i = first < 0 ? 0 : first; i < last; ++i) {
    if (source->GetValue(i) != 0.0) return false;
  }
  return true;
}

}  // namespace

CFilterPropertiesVariationsAdapter::CFilterPropertiesVariationsAdapter(const IConstFilterPropertiesVariations* source) {
  for (CChangeList& list : m_changes) {
    list.GetVector().SetSize(kReservedChanges, false);
    list.GetVector().SetSize(0, false);
  }
  Attach(source);
}

CFilterPropertiesVariationsAdapter::CFilterPropertiesVariationsAdapter(const CFilterPropertiesVariationsAdapter& other)
    : IConstFilterPropertiesVariations() {
  *this = other;
}

CFilterPropertiesVariationsAdapter& CFilterPropertiesVariationsAdapter::operator=(
    const CFilterPropertiesVariationsAdapter& other) {
  if (this == &other) return *this;
  m_source = other.m_source;
  // Copied by role, not by member: the other object's start view may be its m_second. The role
  // pointers are then set to this object's own views, since copied pointers would lead into the
  // other object.
  m_first = *other.m_start;
  m_second = *other.m_end;
  m_start = &m_first;
  m_end = &m_second;
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    m_changes[group] = other.m_changes[group];
    // A list still stale in the other object stays stale here, so it is built from the shared
    // source on first request.
    m_stale[group] = other.m_stale[group];
    m_offsets[group] = other.m_offsets[group];
    m_counts[group] = other.m_counts[group];
  }
  return *this;
}

const IConstFilterPropertiesVariations::IChangeList& CFilterPropertiesVariationsAdapter::GetChanges(int group) const {
  static const CChangeList s_none;
  if (group < 0 || group >= kFilterPropertiesGroupCount) return s_none;
  if (m_stale[group]) {
    FollowChanges(group);
    m_stale[group] = false;
  }
  return m_changes[group];
}

void CFilterPropertiesVariationsAdapter::SetRange(int group, int offset, int count) {
  if (group < 0 || group >= kFilterPropertiesGroupCount) return;
  m_start->SetRange(group, offset, count);
  m_end->SetRange(group, offset, count);
  m_offsets[group] = offset;
  m_counts[group] = count;
  m_stale[group] = true;
}

void CFilterPropertiesVariationsAdapter::FollowChanges(int group) const {
  const int offset = m_offsets[group], count = m_counts[group];
  auto& list = m_changes[group].GetVector();
  // An empty slice reports no change, whatever the source's list holds.
  if (count == 0) {
    if (list.size != 0) list.SetSize(0, false);
    return;
  }
  const IChangeList* sourceList = m_source != nullptr ? &m_source->GetChanges(group) : nullptr;
  const int entries = sourceList != nullptr ? sourceList->GetCount() : 0;
  if (list.size != entries) list.SetSize(entries, false);
  for (int v = 0; v < entries; ++v) {
    CChangeAdapter& adapter = list.data[v];
    // A null entry leaves the adapter without a source, which AllZero counts as unchanged.
    adapter.SetSource(sourceList->GetAt(v));
    adapter.SetRange(offset, count);
  }

  if (offset == 0 && count == -1) return;
  // Only trailing vectors are dropped, because a vector's position is its order of difference. For
  // a slice holding {0.1, 0} and {0, 0}, kept goes from 2 to 1; for {0, 0} and {0, 0.1} it stays
  // 2, so the second order keeps its place.
  int kept = entries;
  while (kept > 0 && AllZero(list.data[kept - 1])) --kept;
  if (kept != entries) list.SetSize(kept, false);
}

void CFilterPropertiesVariationsAdapter::SelectChannel(const IFilter& filter, int channel) {
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    const int count = GetInputCount(filter, group);
    // Channels lie one after another in the source: with 3 inputs in a group, channel 2 covers
    // values 6 to 8.
    SetRange(group, channel * count, count);
  }
}

void CFilterPropertiesVariationsAdapter::Attach(const IConstFilterPropertiesVariations* source) {
  m_source = source;
  m_start->Attach(source != nullptr ? &source->GetStartProperties() : nullptr);
  m_end->Attach(source != nullptr ? &source->GetEndProperties() : nullptr);
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) SetRange(group, 0, -1);
}

void CFilterPropertiesVariationsAdapter::Follow(const IConstFilterPropertiesVariations* source) {
  m_source = source;
  const IConstFilterProperties* start = source != nullptr ? &source->GetStartProperties() : nullptr;
  const IConstFilterProperties* end = source != nullptr ? &source->GetEndProperties() : nullptr;
  // After a block the source's sets trade roles: so do the views.
  if (start != nullptr && start == m_end->GetSource() && end == m_start->GetSource()) std::swap(m_start, m_end);
  // After a plain trade of roles the swap has already matched both views, so neither is
  // reattached. Swapping keeps the ranges right because SetRange gives both views the same ones.
  if (m_start->GetSource() != start) m_start->Reattach(start);
  if (m_end->GetSource() != end) m_end->Reattach(end);
  // Needed even for an unchanged source, whose lists may have been refilled for the new block.
  for (bool& stale : m_stale) stale = true;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
