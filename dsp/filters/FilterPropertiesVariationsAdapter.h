// A slice of another variations object, shown without copying: both property
// sets and the change lists narrowed to the same range per group (see
// CFilterPropertiesAdapter). A slice in which nothing changed reports no
// change vector, even when other slices of the source changed.
//
// The change lists show the source's lists as they are when first asked for
// after the ranges were last set, so for every block whose variations it
// passes on the owner sets the ranges again (Attach, SetRange or
// SelectChannel) or, when they stay as they are, has the adapter follow the
// block's variations (Follow). Pointing a list at its slice waits until a
// filter asks for it: a filter that never looks at the per-sample changes
// (most apply only the start and end values) costs the block nothing for
// them. Like the filter it serves, an adapter is used on one thread at a
// time.
#pragma once

#include "core/containers/DynamicCollection.h"
#include "core/containers/VectorAdapter.h"
#include "dsp/filters/FilterPropertiesAdapter.h"
#include "dsp/filters/FilterPropertiesVariations.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class CFilterPropertiesVariationsAdapter : public virtual IConstFilterPropertiesVariations {
 public:
  // Every group covers the whole source (not owned; may be null until
  // Attach).
  explicit CFilterPropertiesVariationsAdapter(const IConstFilterPropertiesVariations* source = nullptr);
  CFilterPropertiesVariationsAdapter(const CFilterPropertiesVariationsAdapter& other);
  CFilterPropertiesVariationsAdapter& operator=(const CFilterPropertiesVariationsAdapter& other);

  const IConstFilterProperties& GetStartProperties() const override { return *m_start; }
  const IConstFilterProperties& GetEndProperties() const override { return *m_end; }
  const IChangeList& GetChanges(int group) const override;

  void SetRange(int group, int offset, int count);
  void SelectChannel(const IFilter& filter, int channel);
  void Attach(const IConstFilterPropertiesVariations* source);
  // Follows a source (the one before or another) as it is now, every group
  // keeping its range: its start and end sets (which trade roles after each
  // block) and its change lists. What Attach and SetRange of the same ranges
  // would give, without setting the ranges again.
  void Follow(const IConstFilterPropertiesVariations* source);
  const IConstFilterPropertiesVariations* GetSource() const { return m_source; }

 private:
  // Change list `group` over the source's, with the group's range.
  void FollowChanges(int group) const;

  typedef Containers::TConstValueVectorAdapter<double> CChangeAdapter;
  typedef CoreUtilities::TDynamicCollection<CChangeAdapter, Containers::IConstValueVector<double>, IChangeList>
      CChangeList;

  const IConstFilterPropertiesVariations* m_source = nullptr;
  // The views of the start and end sets: m_first and m_second, in either
  // role, so that a source whose sets traded roles is followed by trading
  // the views.
  CFilterPropertiesAdapter m_first;
  CFilterPropertiesAdapter m_second;
  CFilterPropertiesAdapter* m_start = &m_first;
  CFilterPropertiesAdapter* m_end = &m_second;
  // Each group's change list, and whether it is still to be pointed at the
  // source's (done when it is asked for).
  mutable CChangeList m_changes[kFilterPropertiesGroupCount];
  mutable bool m_stale[kFilterPropertiesGroupCount] = {};
  // Each group's range: offset and count (-1: up to the end).
  int m_offsets[kFilterPropertiesGroupCount] = {};
  int m_counts[kFilterPropertiesGroupCount] = {-1, -1, -1, -1, -1};
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
