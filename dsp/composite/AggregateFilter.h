// A filter made of member filters, presented as one. Its input parameters
// are assembled from the members' (each exposed as the member describes it,
// under a new name, or held at a constant), its outputs of every kind the
// same way; a member may have an on/off switch among the inputs, which takes
// it out of the signal path through a bypass manager. The aggregate hands
// each member its share of the input values and of every block's parameter
// ramps, and gathers the members' outputs.
//
// How members are connected (audio processing, latency, tail length) and
// cloning are the subclass's: see CFilterChain.
//
// Building happens once, in the owner's constructor, before Initialize: add
// a member, then the switch and mapping operations that act on the member
// added last, then the next member. The order of these calls fixes the order
// of the aggregate's parameters and outputs; nothing is ever removed. Members
// keep their place however many are added; the capacity given at
// construction only saves re-allocations of the member list.
//
// After Initialize, distributing input values, building a member's ramps,
// processing and the output operations allocate nothing.
#pragma once

#include <memory>
#include <vector>

#include "core/containers/DynamicCollection.h"
#include "core/containers/PointersValueVector.h"
#include "core/containers/ValueVector.h"
#include "core/containers/VectorMapper.h"
#include "core/objects/Ownership.h"
#include "dsp/composite/OwnedDescriptions.h"
#include "dsp/descriptions/FilterProductInfo.h"
#include "dsp/descriptions/ProcessInfo.h"
#include "dsp/filters/DynamicParamsValues.h"
#include "dsp/filters/Filter.h"
#include "dsp/filters/FilterBypassManager.h"
#include "dsp/filters/FilterProperties.h"
#include "dsp/filters/FilterPropertiesVariations.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class CAggregateFilter : public virtual IFilter {
 public:
  // Where a member's input parameter takes its value from.
  class CFilterParamMapper {
   public:
    CFilterParamMapper() = default;

    // Index among the aggregate's input parameters; -1 when the member
    // parameter is not exposed and holds the constant value.
    int sourceIndex = -1;
    double constantValue = 0.0;
  };

  // One member: its filter, how its parameters are fed, and its switch.
  class CFilterItem {
   public:
    CFilterItem();
    // The copy holds, owned, a clone of the source's filter, and a copy of
    // its bypass manager bound to that clone.
    CFilterItem(const CFilterItem& other);
    CFilterItem& operator=(const CFilterItem& other);
    ~CFilterItem();

    // Takes the filter (destroyed with the item when owned). The mappers
    // follow its input parameters, new ones unexposed, every constant at the
    // parameter's default; the item's own input values become the filter's
    // defaults.
    void SetFilter(IFilter* filter, bool owned);
    IFilter* GetFilter() const { return m_filter.Get(); }
    // The switch's index among the aggregate's inputs, -1 without one.
    int GetBypassParamIndex() const { return m_bypassParamIndex; }
    CFilterBypassManager* GetBypassManager() const { return m_bypassManager.get(); }
    int GetParamMapperCount() const { return int(m_mappers.size()); }
    const CFilterParamMapper& GetParamMapper(int index) const { return m_mappers[std::size_t(index)]; }

    // The member's input values from the aggregate's source values, into
    // target: the switch sets the bypass (below 0.5 bypasses); exposed
    // parameters take the source's value and change flag, the others their
    // constant; strings, curves, surfaces and custom properties are the
    // member's own. The first time, every value is flagged.
    void BuildProperties(const IConstFilterProperties& source, CFilterProperties& target);
    // The member's share of a block's variations, into target: both sets
    // through BuildProperties; one parameter change vector per source vector,
    // unexposed parameters not moving, trailing vectors without any change
    // dropped; no changes of the other groups.
    void BuildVariations(const IConstFilterPropertiesVariations& source, CFilterPropertiesVariations& target);
    // Runs the member on the block, through its bypass manager when it has
    // one; nothing (false) without a filter.
    void Process(const CProcessBlock& block);
    bool ProcessSilentInput(const CProcessBlock& block);

   private:
    friend class CAggregateFilter;

    // Points a manager that was bound to the previous filter at the current
    // one, with the same rate and block capacity.
    void RebindBypassManager();

    int m_bypassParamIndex = -1;
    std::unique_ptr<CFilterBypassManager> m_bypassManager;
    std::vector<CFilterParamMapper> m_mappers;
    CFilterProperties m_properties;
    // Whether the member has strings, curves, surfaces or custom properties.
    bool m_hasItems = false;
    Core::TOwnership<IFilter> m_filter;
    bool m_forceChanges = true;
  };

  // Room for memberCapacity members before the member list re-allocates.
  explicit CAggregateFilter(int memberCapacity);
  // Every member cloned, every description, list and value copied; the
  // copy's lists refer to its own members and descriptions.
  CAggregateFilter(const CAggregateFilter& other);
  CAggregateFilter& operator=(const CAggregateFilter&) = delete;
  ~CAggregateFilter() override;

  // The product description becomes a copy of info.
  virtual void SetProductInfo(const IConstFilterProductInfo& info);

  // Building.
  void AddFilter(IFilter* filter, bool owned);
  // A new "Off;On" switch parameter for the last member: its index, or -1
  // without a member or when the member has a switch already.
  int AddBypassParam(const char* name, bool onByDefault);
  // Makes the existing input parameter index the last member's switch,
  // unless the member has one; several members may share a switch.
  void SetBypassParam(int index);
  // The constant of the last member's unexposed parameter index.
  void SetParamValue(int memberParamIndex, double value);
  // Passed to every bypass manager.
  void SetBypassFadeTime(double milliseconds);
  double GetBypassFadeTime() const { return m_bypassFadeTime; }

  // Each single operation exposes description index of the last member's
  // list of its kind, as the member describes it (null) or as a copy of
  // description; an index outside the list does nothing. Each MapAll
  // operation exposes all of the list: as described when prefix and suffix
  // are both null, otherwise as copies named prefix + name + suffix.
  void MapInputParam(int index, const DataModel::Objects::IConstParamInfo* description = nullptr);
  void MapAllInputParams(const char* prefix = nullptr, const char* suffix = nullptr);
  void MapOutputParam(int index, const DataModel::Objects::IConstParamInfo* description = nullptr);
  void MapAllOutputParams(const char* prefix = nullptr, const char* suffix = nullptr);
  void MapPrivateOutputParam(int index, const DataModel::Objects::IConstParamInfo* description = nullptr);
  void MapAllPrivateOutputParams(const char* prefix = nullptr, const char* suffix = nullptr);
  void MapOutputString(int index, const DataModel::Objects::IConstStringInfo* description = nullptr);
  void MapAllOutputStrings(const char* prefix = nullptr, const char* suffix = nullptr);
  void MapOutputCurve(int index, const DataModel::Objects::IConstCurveInfo* description = nullptr);
  void MapAllOutputCurves(const char* prefix = nullptr, const char* suffix = nullptr);
  void MapOutputSurface(int index, const DataModel::Objects::IConstSurfaceInfo* description = nullptr);
  void MapAllOutputSurfaces(const char* prefix = nullptr, const char* suffix = nullptr);
  void MapOutputCustomProperty(int index, const DataModel::Objects::IConstCustomPropertyInfo* description = nullptr);
  void MapAllOutputCustomProperties(const char* prefix = nullptr, const char* suffix = nullptr);

  // IFilter.
  const IConstFilterProductInfo& GetProductInfo() const override { return m_productInfo; }
  // Each member, then its bypass manager (bound to it, with the fade time).
  void Initialize(double sampleRate, const CFilterSetup& setup) override;
  void Uninitialize() override;

  const IParamsInfo& GetInputParamsInfo() const override { return m_inputParams; }
  const IStringsInfo& GetInputStringsInfo() const override { return m_inputStrings; }
  const ICurvesInfo& GetInputCurvesInfo() const override { return m_inputCurves; }
  const ISurfacesInfo& GetInputSurfacesInfo() const override { return m_inputSurfaces; }
  const ICustomPropertiesInfo& GetInputCustomPropertiesInfo() const override { return m_inputCustomProperties; }
  void UpdateInputs(const IConstFilterProperties& properties) override;

  const IProcessInfo* GetProcessInfo() const override { return &m_processInfo; }
  // The default configuration of GetProcessInfo.
  const IIOConfiguration* GetCurrentIOConfiguration() const override { return GetProcessInfo(); }

  void Reset() override;

  IOutputDataSync* GetOutputDataSync() override { return nullptr; }
  // Members' outputs, then the output parameters gathered.
  void UpdateOutputs() override;
  // Members' sync, then strings, curves, surfaces and custom properties
  // gathered with their dirty flags (a member's flag moves to the
  // aggregate's).
  void SyncOutputs() override;

  const IParamsInfo& GetOutputParamsInfo() const override { return m_outputParams.info; }
  const IParamsValues& GetOutputParamsValues() const override { return m_outputParamsValues; }
  const IParamsInfo& GetPrivateOutputParamsInfo() const override { return m_privateOutputParams.info; }
  const IParamsValues& GetPrivateOutputParamsValues() const override { return m_privateOutputParamsValues; }
  const IStringsInfo& GetOutputStringsInfo() const override { return m_outputStrings.info; }
  const IStringsValues& GetOutputStringsValues() const override { return m_outputStringsValues; }
  IDirtyFlags& GetOutputStringsDirty() override { return m_outputStringsDirty; }
  const ICurvesInfo& GetOutputCurvesInfo() const override { return m_outputCurves.info; }
  const ICurvesValues& GetOutputCurvesValues() const override { return m_outputCurvesValues; }
  IDirtyFlags& GetOutputCurvesDirty() override { return m_outputCurvesDirty; }
  const ISurfacesInfo& GetOutputSurfacesInfo() const override { return m_outputSurfaces.info; }
  const ISurfacesValues& GetOutputSurfacesValues() const override { return m_outputSurfacesValues; }
  IDirtyFlags& GetOutputSurfacesDirty() override { return m_outputSurfacesDirty; }
  const ICustomPropertiesInfo& GetOutputCustomPropertiesInfo() const override {
    return m_outputCustomProperties.info;
  }
  const ICustomPropertiesValues& GetOutputCustomPropertiesValues() const override {
    return m_outputCustomPropertiesValues;
  }
  IDirtyFlags& GetOutputCustomPropertiesDirty() override { return m_outputCustomPropertiesDirty; }

  // One empty list shared by every aggregate.
  const ILegacyPresets& GetLegacyPresets() const override;

 protected:
  int GetMemberCount() const { return int(m_members.size()); }
  CFilterItem& GetMember(int index) { return *m_members[std::size_t(index)]; }
  const CFilterItem& GetMember(int index) const { return *m_members[std::size_t(index)]; }
  // The variations object into which a member's share of a block's
  // variations is built (CFilterItem::BuildVariations); release its values
  // after the member ran.
  CFilterPropertiesVariations& GetMemberVariations() { return m_memberVariations; }

 private:
  typedef CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> CDirtyFlags;

  // One group of outputs: the description each entry shows, the member it
  // comes from and its index in that member's list.
  template <class I>
  struct TOutputEntries {
    Containers::TConstVectorMapper<I> info;
    std::vector<int> members;
    std::vector<int> sources;
  };

  // The last member when it has a filter, otherwise null.
  CFilterItem* LastMemberWithFilter() const;
  // Sizes the shared property set and variations for the largest member.
  void ReserveMemberValues();

  std::vector<std::unique_ptr<CFilterItem>> m_members;
  int m_memberCapacity;
  CFilterProperties m_memberProperties;
  CFilterPropertiesVariations m_memberVariations;
  // Per group, the largest member's count of input values.
  int m_reservedCounts[kFilterPropertiesGroupCount] = {};

  TOwnedDescriptions<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_ownParams;
  TOwnedDescriptions<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> m_ownStrings;
  TOwnedDescriptions<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> m_ownCurves;
  TOwnedDescriptions<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> m_ownSurfaces;
  TOwnedDescriptions<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>
      m_ownCustomProperties;

  CProcessInfo m_processInfo;
  CFilterProductInfo m_productInfo;
  double m_bypassFadeTime = 10.0;

  Containers::TConstVectorMapper<DataModel::Objects::IConstParamInfo> m_inputParams;
  Containers::TConstVectorMapper<DataModel::Objects::IConstStringInfo> m_inputStrings;
  Containers::TConstVectorMapper<DataModel::Objects::IConstCurveInfo> m_inputCurves;
  Containers::TConstVectorMapper<DataModel::Objects::IConstSurfaceInfo> m_inputSurfaces;
  Containers::TConstVectorMapper<DataModel::Objects::IConstCustomPropertyInfo> m_inputCustomProperties;

  TOutputEntries<DataModel::Objects::IConstParamInfo> m_outputParams;
  CDynamicParamsValues m_outputParamsValues;
  TOutputEntries<DataModel::Objects::IConstParamInfo> m_privateOutputParams;
  CDynamicParamsValues m_privateOutputParamsValues;
  TOutputEntries<DataModel::Objects::IConstStringInfo> m_outputStrings;
  Containers::ValueVector<const char*> m_outputStringsValues;
  TOutputEntries<DataModel::Objects::IConstCurveInfo> m_outputCurves;
  Containers::TPointersValueVector<const Math::IFunction> m_outputCurvesValues;
  TOutputEntries<DataModel::Objects::IConstSurfaceInfo> m_outputSurfaces;
  Containers::TPointersValueVector<const Math::IBinaryFunction> m_outputSurfacesValues;
  TOutputEntries<DataModel::Objects::IConstCustomPropertyInfo> m_outputCustomProperties;
  Containers::TPointersValueVector<const DataModel::Objects::IDynamicPropertyValue> m_outputCustomPropertiesValues;

  CDirtyFlags m_outputStringsDirty;
  CDirtyFlags m_outputCurvesDirty;
  CDirtyFlags m_outputSurfacesDirty;
  CDirtyFlags m_outputCustomPropertiesDirty;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
