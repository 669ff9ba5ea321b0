// A filter's input values, one per input of each of the five kinds
// (parameters, strings, curves, surfaces, custom properties, numbered 0 to
// 4), each with a change flag. Entry i of a group's values and flag i of the
// same group belong together. Strings, curves, surfaces and custom
// properties are held as shared reference-counted items, so copying a set
// shares them instead of copying them; an empty slot reads as null.
#pragma once

#include "core/objects/Dirty.h"
#include "core/containers/DynamicCollection.h"
#include "core/objects/RefCountItem.h"
#include "core/containers/ValueVector.h"
#include "core/containers/Vector.h"
#include "dsp/filters/DynamicParamsValues.h"
#include "dsp/filters/DynamicPropertyValue.h"
#include "math/functions/FunctionInterfaces.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class IFilter;

enum EFilterPropertiesGroup {
  kParamsGroup = 0,
  kStringsGroup = 1,
  kCurvesGroup = 2,
  kSurfacesGroup = 3,
  kCustomPropertiesGroup = 4,
  kFilterPropertiesGroupCount = 5
};

typedef Core::IRefCountItem<const char*> IStringItem;
typedef Core::IRefCountItem<const Math::IFunction&> ICurveItem;
typedef Core::IRefCountItem<const Math::IBinaryFunction&> ISurfaceItem;
typedef Core::IRefCountItem<const DataModel::Objects::IDynamicPropertyValue&> ICustomPropertyItem;

// The items that a property set shares: a copy of a text, or an owned object.
typedef Core::RefCountItem<const char*, Core::CCharString> CStringItem;
typedef Core::RefCountItem<const Math::IFunction&, Core::OwnedPtr<Math::IFunction>> CCurveItem;
typedef Core::RefCountItem<const Math::IBinaryFunction&, Core::OwnedPtr<Math::IBinaryFunction>> CSurfaceItem;
typedef Core::RefCountItem<const DataModel::Objects::IDynamicPropertyValue&,
                           Core::OwnedPtr<DataModel::Objects::IDynamicPropertyValue>>
    CCustomPropertyItem;

class IConstFilterProperties {
 public:
  virtual ~IConstFilterProperties() {}

  virtual const Containers::IConstValueVector<double>& GetParamsValues() const = 0;
  virtual const Containers::IConstValueVector<IStringItem*>& GetStringsValues() const = 0;
  virtual const Containers::IConstValueVector<ICurveItem*>& GetCurvesValues() const = 0;
  virtual const Containers::IConstValueVector<ISurfaceItem*>& GetSurfacesValues() const = 0;
  virtual const Containers::IConstValueVector<ICustomPropertyItem*>& GetCustomPropertiesValues() const = 0;
  // The flags of a group (EFilterPropertiesGroup), one per value; an empty
  // list for a number outside 0 to 4.
  virtual const Containers::IConstVector<Core::IDirty>& GetChanges(int group) const = 0;
  // Whether any flag of the group is set (false for a number outside 0 to
  // 4): what a filter asks of every set it is given. Sets that hold their
  // flags themselves answer without going through the list.
  virtual bool HasChanges(int group) const;
};

class IFilterProperties : public virtual IConstFilterProperties {
 public:
  using IConstFilterProperties::GetChanges;
  using IConstFilterProperties::GetCurvesValues;
  using IConstFilterProperties::GetCustomPropertiesValues;
  using IConstFilterProperties::GetParamsValues;
  using IConstFilterProperties::GetStringsValues;
  using IConstFilterProperties::GetSurfacesValues;

  virtual Containers::IValueVector<double>& GetParamsValues() = 0;
  virtual Containers::IValueVector<IStringItem*>& GetStringsValues() = 0;
  virtual Containers::IValueVector<ICurveItem*>& GetCurvesValues() = 0;
  virtual Containers::IValueVector<ISurfaceItem*>& GetSurfacesValues() = 0;
  virtual Containers::IValueVector<ICustomPropertyItem*>& GetCustomPropertiesValues() = 0;
  virtual Containers::IVector<Core::IDirty>& GetChanges(int group) = 0;
};

// Whether any flag of the list is set.
bool HasAnyFlagSet(const Containers::IConstVector<Core::IDirty>& flags);

class CFilterProperties : public virtual IFilterProperties {
 public:
  template <class X>
  using TItemValues = Containers::ValueVector<Core::IRefCountItem<X>*, Core::RefCountItemPtr<X>>;
  typedef CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> CFlags;

  // Every group empty.
  CFilterProperties();
  // Shares the source's items and copies its values and flags.
  CFilterProperties(const CFilterProperties& source);
  CFilterProperties& operator=(const CFilterProperties& source);
  ~CFilterProperties() override;

  const Containers::IConstValueVector<double>& GetParamsValues() const override { return m_params; }
  const Containers::IConstValueVector<IStringItem*>& GetStringsValues() const override { return m_strings; }
  const Containers::IConstValueVector<ICurveItem*>& GetCurvesValues() const override { return m_curves; }
  const Containers::IConstValueVector<ISurfaceItem*>& GetSurfacesValues() const override { return m_surfaces; }
  const Containers::IConstValueVector<ICustomPropertyItem*>& GetCustomPropertiesValues() const override {
    return m_customProperties;
  }
  const Containers::IConstVector<Core::IDirty>& GetChanges(int group) const override;

  Containers::IValueVector<double>& GetParamsValues() override { return m_params; }
  Containers::IValueVector<IStringItem*>& GetStringsValues() override { return m_strings; }
  Containers::IValueVector<ICurveItem*>& GetCurvesValues() override { return m_curves; }
  Containers::IValueVector<ISurfaceItem*>& GetSurfacesValues() override { return m_surfaces; }
  Containers::IValueVector<ICustomPropertyItem*>& GetCustomPropertiesValues() override { return m_customProperties; }
  Containers::IVector<Core::IDirty>& GetChanges(int group) override;

  // The concrete parameter values and flag lists, for the owner's per-block
  // work (no range test on the group).
  CDynamicParamsValues& GetParams() { return m_params; }
  const CDynamicParamsValues& GetParams() const { return m_params; }
  CFlags& GetFlags(int group) { return m_changes[group]; }
  const CFlags& GetFlags(int group) const { return m_changes[group]; }

  int GetCount(int group) const;
  // Resizes a group's values and flags to count. Values and flags keep their
  // storage when they shrink, so a set sized once resizes later without
  // allocating. Dropped slots release their items; flags that appear start
  // clear.
  void SetCount(int group, int count);

  // Takes the source's counts, parameter values, items (shared, by
  // reference) and flags.
  void CopyFrom(const IConstFilterProperties& source);
  // Releases every held item and empties its slot.
  void ReleaseValues();
  // Clears every flag of every group.
  void ClearChanges();
  bool HasChanges(int group) const override;
  bool HasAnyChanges() const;

 private:
  static bool IsGroup(int group) { return group >= 0 && group < kFilterPropertiesGroupCount; }

  CDynamicParamsValues m_params;
  TItemValues<const char*> m_strings;
  TItemValues<const Math::IFunction&> m_curves;
  TItemValues<const Math::IBinaryFunction&> m_surfaces;
  TItemValues<const DataModel::Objects::IDynamicPropertyValue&> m_customProperties;
  CFlags m_changes[kFilterPropertiesGroupCount];
};

// The number of input descriptions of a group's kind that the filter has.
int GetInputCount(const IFilter& filter, int group);

// Sizes every group of set to the filter's number of input descriptions of
// that kind (storage kept as SetCount says).
void SizeForFilter(CFilterProperties& set, const IFilter& filter);
// Fills set with the filter's default input values, every flag set. Strings
// become new items holding a copy of the default text; curves, surfaces and
// custom properties new items owning a clone of the default value. The set
// holds the only reference to each new item.
void CopyFilterProperties(CFilterProperties& set, const IFilter& filter);

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
