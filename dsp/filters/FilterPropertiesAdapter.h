// A slice of another property set, shown without copying: per group, element
// i of the adapter is element offset + i of the source. A wrapper that
// stacks the inputs of several identical inner filters in one set (all
// inputs of inner filter 0, then those of filter 1, ...) hands inner filter
// k its slice with SelectChannel.
#pragma once

#include "core/containers/VectorAdapter.h"
#include "dsp/filters/FilterProperties.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class CFilterPropertiesAdapter : public virtual IConstFilterProperties {
 public:
  // Every group covers the whole source (which is not owned; may be null
  // until Attach).
  explicit CFilterPropertiesAdapter(const IConstFilterProperties* source = nullptr);
  CFilterPropertiesAdapter(const CFilterPropertiesAdapter& other) = default;
  CFilterPropertiesAdapter& operator=(const CFilterPropertiesAdapter& other) = default;

  const Containers::IConstValueVector<double>& GetParamsValues() const override { return m_params; }
  const Containers::IConstValueVector<IStringItem*>& GetStringsValues() const override { return m_strings; }
  const Containers::IConstValueVector<ICurveItem*>& GetCurvesValues() const override { return m_curves; }
  const Containers::IConstValueVector<ISurfaceItem*>& GetSurfacesValues() const override { return m_surfaces; }
  const Containers::IConstValueVector<ICustomPropertyItem*>& GetCustomPropertiesValues() const override {
    return m_customProperties;
  }
  const Containers::IConstVector<Core::IDirty>& GetChanges(int group) const override;

  // Shows count values of the group from offset on (count -1: up to the
  // end).
  void SetRange(int group, int offset, int count);
  // Shows inner filter k's slice: for each group with n = the filter's
  // number of input descriptions of that kind, the range (k * n, n).
  void SelectChannel(const IFilter& filter, int channel);
  // Re-targets every group at a new source, whole range.
  void Attach(const IConstFilterProperties* source);
  // Re-targets every group at a new source, each keeping its range.
  void Reattach(const IConstFilterProperties* source);
  const IConstFilterProperties* GetSource() const { return m_source; }

 private:
  typedef Containers::TConstVectorAdapter<Core::IDirty> CFlagsAdapter;

  const IConstFilterProperties* m_source = nullptr;
  Containers::TConstValueVectorAdapter<double> m_params;
  Containers::TConstValueVectorAdapter<IStringItem*> m_strings;
  Containers::TConstValueVectorAdapter<ICurveItem*> m_curves;
  Containers::TConstValueVectorAdapter<ISurfaceItem*> m_surfaces;
  Containers::TConstValueVectorAdapter<ICustomPropertyItem*> m_customProperties;
  CFlagsAdapter m_changes[kFilterPropertiesGroupCount];
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
