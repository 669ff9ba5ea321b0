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
  bool HasChanges(int group) const override;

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
  // A slice of the source's parameter values; over a CFilterProperties' own
  // values it reads them directly rather than through the vector's
  // interface, as filters read them on every block with changes.
  class CParamsAdapter : public Containers::TConstValueVectorAdapter<double> {
   public:
    void SetValues(const CDynamicParamsValues* values) { m_values = values; }
    double GetValue(int index) const override {
      if (m_values == nullptr) return TConstValueVectorAdapter::GetValue(index);
      return m_values->GetData()[m_start + index];
    }

   private:
    const CDynamicParamsValues* m_values = nullptr;
  };

  // A slice of the source's flags of one group; over a CFilterProperties'
  // own flag list it reads the flags directly rather than through the
  // list's interface, as filters look at them on every block with changes.
  class CFlagsAdapter : public Containers::TConstVectorAdapter<Core::IDirty> {
   public:
    void SetFlags(const CFilterProperties::CFlags* flags) { m_flags = flags; }
    // Whether a flag of the slice is set. The flags are looked at eight at
    // a time without a branch on each: a filter asks this of the start and
    // the end set of every block with changes, the one usually without a
    // flag and the other with one somewhere, and a branch per flag would be
    // mispredicted at whichever flag that is.
    bool AnySet() const {
      if (m_flags == nullptr) return HasAnyFlagSet(*this);
      const auto& flags = m_flags->GetVector();
      int end = m_count == -1 ? flags.size : m_start + m_count;
      if (end > flags.size) end = flags.size;
      for (int i = m_start < 0 ? 0 : m_start; i < end;) {
        const int stop = end - i > 8 ? i + 8 : end;
        bool any = false;
        for (; i < stop; ++i) any |= flags.data[i].IsDirty();
        if (any) return true;
      }
      return false;
    }
    const Core::IDirty* GetAt(int index) const override {
      if (m_flags == nullptr) return TConstVectorAdapter::GetAt(index);
      const unsigned i = unsigned(m_start + index);
      const auto& flags = m_flags->GetVector();
      return i < unsigned(flags.size) ? &flags.data[i] : nullptr;
    }

   private:
    const CFilterProperties::CFlags* m_flags = nullptr;
  };

  const IConstFilterProperties* m_source = nullptr;
  CParamsAdapter m_params;
  Containers::TConstValueVectorAdapter<IStringItem*> m_strings;
  Containers::TConstValueVectorAdapter<ICurveItem*> m_curves;
  Containers::TConstValueVectorAdapter<ISurfaceItem*> m_surfaces;
  Containers::TConstValueVectorAdapter<ICustomPropertyItem*> m_customProperties;
  CFlagsAdapter m_changes[kFilterPropertiesGroupCount];
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
