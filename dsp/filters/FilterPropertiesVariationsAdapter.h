// A slice of another variations object, shown without copying: both property
// sets and the change lists narrowed to the same range per group (see
// CFilterPropertiesAdapter). A slice in which nothing changed reports no
// change vector, even when other slices of the source changed.
//
// The change lists follow the source's lists as they were when the range
// was last set, so the owner sets the ranges again (Attach, SetRange or
// SelectChannel) for every block whose variations it passes on.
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
  CFilterPropertiesVariationsAdapter(const CFilterPropertiesVariationsAdapter& other) = default;
  CFilterPropertiesVariationsAdapter& operator=(const CFilterPropertiesVariationsAdapter& other) = default;

  const IConstFilterProperties& GetStartProperties() const override { return m_start; }
  const IConstFilterProperties& GetEndProperties() const override { return m_end; }
  const IChangeList& GetChanges(int group) const override;

  void SetRange(int group, int offset, int count);
  void SelectChannel(const IFilter& filter, int channel);
  void Attach(const IConstFilterPropertiesVariations* source);
  const IConstFilterPropertiesVariations* GetSource() const { return m_source; }

 private:
  typedef Containers::TConstValueVectorAdapter<double> CChangeAdapter;
  typedef CoreUtilities::TDynamicCollection<CChangeAdapter, Containers::IConstValueVector<double>, IChangeList>
      CChangeList;

  const IConstFilterPropertiesVariations* m_source = nullptr;
  CFilterPropertiesAdapter m_start;
  CFilterPropertiesAdapter m_end;
  CChangeList m_changes[kFilterPropertiesGroupCount];
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
