// The input values in force at the start and at the end of an audio block,
// and per group the per-sample changes between them.
//
// The owner writes pending changes into the end set (new value, flag set);
// the start set keeps the values in force at the start of the block. Before
// a block with changes PrepareRamps fills the change lists; the variations
// go with the block; after it Flip makes both sets hold the end values and
// swaps their roles, so the next changes accumulate in the other set.
#pragma once

#include "core/containers/DynamicCollection.h"
#include "core/containers/Vector.h"
#include "core/system/CompilerHints.h"
#include "dsp/filters/DynamicParamsValues.h"
#include "dsp/filters/FilterProperties.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class IConstFilterPropertiesVariations {
 public:
  typedef Containers::IConstVector<Containers::IConstValueVector<double>> IChangeList;

  virtual ~IConstFilterPropertiesVariations() {}

  virtual const IConstFilterProperties& GetStartProperties() const = 0;
  virtual const IConstFilterProperties& GetEndProperties() const = 0;
  // The changes of a group (EFilterPropertiesGroup): no vector when nothing
  // of the group changed in the block; otherwise vectors of per-sample
  // increments, one entry per value of the group. An empty list for a
  // number outside 0 to 4.
  virtual const IChangeList& GetChanges(int group) const = 0;
};

class CFilterPropertiesVariations : public virtual IConstFilterPropertiesVariations {
 public:
  typedef CoreUtilities::TDynamicCollection<CDynamicParamsValues, Containers::IConstValueVector<double>, IChangeList>
      CChangeList;

  CFilterPropertiesVariations();
  CFilterPropertiesVariations(const CFilterPropertiesVariations& source);
  CFilterPropertiesVariations& operator=(const CFilterPropertiesVariations& source);

  const IConstFilterProperties& GetStartProperties() const override { return *m_start; }
  const IConstFilterProperties& GetEndProperties() const override { return *m_end; }
  const IChangeList& GetChanges(int group) const override;
  // A group's change list, for an owner that writes the changes itself; an
  // empty list for a number outside 0 to 4.
  CChangeList& GetChangeList(int group);

  // The sets in their current roles, for the owner to write.
  CFilterProperties& GetStart() { return *m_start; }
  CFilterProperties& GetEnd() { return *m_end; }

  // Sizes both sets for the filter and reserves room for changeCount change
  // vectors per group, so that PrepareRamps and Flip allocate nothing.
  void SizeForFilter(const IFilter& filter, int changeCount);
  void CopyFrom(const IConstFilterPropertiesVariations& source);
  // Fills the change lists for a block of n samples, with r = 1 / n (0 when
  // n is 0): parameter i changes by (end - start) * r per sample when its
  // end flag is set, by 0 otherwise; an entry of another group is r when its
  // end flag is set, 0 otherwise. A group without a set flag gets no vector.
  void PrepareRamps(int n);
  // Copies every flagged end value into the start set, swaps the roles,
  // clears every flag and empties the change lists.
  void Flip();
  void ReleaseValues();

 private:
  // The groups other than the parameters, for a filter that has such
  // inputs: kept out of the usual block's code.
  POLLUX_NOINLINE void PrepareItemRamps(double r);
  POLLUX_NOINLINE static void FlipItems(CFilterProperties& start, CFilterProperties& end);

  CFilterProperties m_first;
  CFilterProperties m_second;
  CFilterProperties* m_start;
  CFilterProperties* m_end;
  CChangeList m_changes[kFilterPropertiesGroupCount];
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
