/*
 * Makes several member filters look like one: the aggregate's input values are spread over the
 * members' own inputs, and chosen member outputs are collected into lists of the aggregate.
 * Building works on the member added last, so its mappings, constants and bypass switch belong
 * between its AddFilter and the next one. Initialize then prepares the members, their bypass
 * managers and the value sets that members share in turn. UpdateInputs goes through
 * BuildProperties member by member; UpdateOutputs and SyncOutputs come back through Gather, the
 * first for parameters, the second for strings, curves, surfaces and custom properties.
 */
#include "dsp/composite/AggregateFilter.h"

#include "core/text/CharString.h"
#include "dsp/filters/LegacyPresets.h"
#include "dsp/valuetext/EnumToText.h"

namespace Pollux {
namespace Audio {
namespace DSP {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstCurveInfo;
using DataModel::Objects::IConstCustomPropertyInfo;
using DataModel::Objects::IConstParamInfo;
using DataModel::Objects::IConstStringInfo;
using DataModel::Objects::IConstSurfaceInfo;
using DataModel::Objects::IDynamicPropertyValue;

namespace {

// Change vectors per group that the member variations hold without
// re-allocating: a ramp, and a second vector for filters that take two.
constexpr int kReservedChangeVectors = 2;

// Items are held by pointer, so an item stays at its address when the vector grows.
typedef std::vector<std::unique_ptr<CAggregateFilter::CFilterItem>> CMembers;

void SetFlag(Core::IDirty& flag, bool dirty) {
  if (dirty)
    flag.SetDirty();
  else
    flag.ClearDirty();
}

// The member's items of one group shared into target, all flagged or none.
template <class V>
void ShareItems(int group, const Containers::IConstValueVector<V>& own, CFilterProperties& target,
                Containers::IValueVector<V>& targetValues, bool flagged) {
  const int count = own.GetCount();
  // The target is refilled for one member after another, so its count may still be that of the
  // member before.
  if (target.GetCount(group) != count) target.SetCount(group, count);
  if (count == 0) return;
  Containers::IVector<Core::IDirty>& flags = target.GetChanges(group);
  for (int k = 0; k < count; ++k) {
    targetValues.SetValue(k, own.GetValue(k));
    SetFlag(*flags.GetAt(k), flagged);
  }
}

// Appends to view an entry showing element index of list, or a copy of
// description kept in own; false when index lies outside list.
template <class C, class I>
bool AddEntry(Containers::TConstVectorMapper<I>& view, TOwnedDescriptions<C, I>& own,
              const Containers::IConstVector<I>& list, int index, const I* description) {
  if (index < 0 || index >= list.GetCount()) return false;
  // The list address stored in the entry is what Repoint later goes by: &own marks a renamed copy,
  // another address marks a member's list. In the first case the index is the copy's place in own,
  // not the element's place in the member's list.
  if (description == nullptr)
    view.AddEntry(&list, index);
  else
    view.AddEntry(&own, own.Add(*description));
  return true;
}

// Keeps the three parts of an output list in step, so that position j means the same output in
// info, members and sources. The member's index is stored apart because a renamed entry's index in
// info refers to own. Example: output 2 of member 1, renamed and mapped first, gives members[0] =
// 1 and sources[0] = 2, while info entry 0 points at the copy in own. A rejected index leaves all
// three as they were.
template <class Entries, class C, class I>
bool AddOutputEntry(Entries& entries, TOwnedDescriptions<C, I>& own, const Containers::IConstVector<I>& list,
                    int member, int index, const I* description) {
  if (!AddEntry(entries.info, own, list, index, description)) return false;
  entries.members.push_back(member);
  entries.sources.push_back(index);
  return true;
}

// map(k, description) for every element k of list: as described when both
// parts are null, otherwise as a copy named prefix + name + suffix.
template <class C, class I, class Map>
void MapEach(const Containers::IConstVector<I>& list, const char* prefix, const char* suffix, Map map) {
  const int count = list.GetCount();
  for (int k = 0; k < count; ++k) {
    if (prefix == nullptr && suffix == nullptr) {
      // Null stands for "show the member's description itself", so later changes to that
      // description remain visible through the view.
      map(k, nullptr);
      continue;
    }
    const I* source = list.GetAt(k);
    // A missing description has no name to build on, so it is passed over and the element stays
    // unmapped; without prefix and suffix the element is still handed to map.
    if (source == nullptr) continue;
    // The copy lives for one turn of the loop. A map that wants to keep it must copy it, as
    // AddEntry does through own.Add. With prefix "A " and suffix " 1", "Gain" becomes "A Gain 1".
    C renamed;
    CopyDescription(renamed, *source);
    Core::CCharString name(prefix);
    name.Append(source->GetName(), false);
    name.Append(suffix, false);
    renamed.SetName(name.GetCString());
    map(k, &renamed);
  }
}

// Points every entry of a copied view at the copy's own list: the copy's
// own descriptions, or the same list of the copied member.
template <class I, class Own>
void Repoint(Containers::TConstVectorMapper<I>& view, const Own& sourceOwn, const Own& own,
             const CMembers& sourceMembers, const CMembers& members,
             const Containers::IConstVector<I>& (IFilter::*list)() const) {
  // Works by address: an entry whose source is the original's own list gets the copy's own list,
  // and any other source is looked up among the original's members and replaced by the list of the
  // member at the same position. This needs both member vectors in the same order and the clones
  // already made. The index carries over unchanged, since the copied lists keep their order. An
  // entry whose source matches no member, or whose clone has no filter, is given a null list.
  for (int e = 0; e < view.GetCount(); ++e) {
    const Containers::IConstVector<I>* source = view.GetEntry(e).source;
    const int index = view.GetEntry(e).index;
    const Containers::IConstVector<I>* target = nullptr;
    if (source == &sourceOwn) {
      target = &own;
    } else {
      for (std::size_t j = 0; j < sourceMembers.size() && j < members.size(); ++j) {
        const IFilter* filter = sourceMembers[j]->GetFilter();
        if (filter == nullptr || source != &(filter->*list)()) continue;
        const IFilter* copy = members[j]->GetFilter();
        target = copy != nullptr ? &(copy->*list)() : nullptr;
        break;
      }
    }
    view.SetEntry(e, target, index);
  }
}

// How the aggregate reads one kind of output from a member: its
// descriptions, its values (V), and its dirty flags (none for parameters).
template <class V, class I>
struct TOutputKind {
  const Containers::IConstVector<I>& (IFilter::*info)() const;
  const Containers::IConstValueVector<V>& (IFilter::*values)() const;
  IFilter::IDirtyFlags& (IFilter::*dirty)();
};

// These constants let Gather and MapOutput be written once for all output kinds. The two parameter
// kinds have no dirty accessor, so Gather moves no flags for them.
const TOutputKind<double, IConstParamInfo> kOutputParams = {&IFilter::GetOutputParamsInfo,
                                                            &IFilter::GetOutputParamsValues, nullptr};
const TOutputKind<double, IConstParamInfo> kPrivateOutputParams = {&IFilter::GetPrivateOutputParamsInfo,
                                                                   &IFilter::GetPrivateOutputParamsValues, nullptr};
const TOutputKind<const char*, IConstStringInfo> kOutputStrings = {
    &IFilter::GetOutputStringsInfo, &IFilter::GetOutputStringsValues, &IFilter::GetOutputStringsDirty};
const TOutputKind<const Math::IFunction&, IConstCurveInfo> kOutputCurves = {
    &IFilter::GetOutputCurvesInfo, &IFilter::GetOutputCurvesValues, &IFilter::GetOutputCurvesDirty};
const TOutputKind<const Math::IBinaryFunction&, IConstSurfaceInfo> kOutputSurfaces = {
    &IFilter::GetOutputSurfacesInfo, &IFilter::GetOutputSurfacesValues, &IFilter::GetOutputSurfacesDirty};
const TOutputKind<const IDynamicPropertyValue&, IConstCustomPropertyInfo> kOutputCustomProperties = {
    &IFilter::GetOutputCustomPropertiesInfo, &IFilter::GetOutputCustomPropertiesValues,
    &IFilter::GetOutputCustomPropertiesDirty};

void Store(CDynamicParamsValues& values, int j, double value) { values.SetValue(j, value); }
void Store(Containers::ValueVector<const char*>& values, int j, const char* value) { values.SetValue(j, value); }
// Curves, surfaces and custom properties are held by address, so the entry shows the member's own
// object and is valid no longer than that object. This is why a copied aggregate has to gather
// again from its clones.
template <class T>
void Store(Containers::TPointersValueVector<const T>& values, int j, const T& value) {
  values.SetPointer(j, &value);
}

double DefaultOf(const IConstParamInfo& description) { return description.GetDefault(); }
// The trailing return type keeps a reference where the getter returns one. Plain auto would drop
// it, and Store would then be given a temporary whose address is soon stale.
template <class I>
auto DefaultOf(const I& description) -> decltype(description.GetDefaultValue()) {
  return description.GetDefaultValue();
}

// Entries first..count - 1 of a group read from their members. A member
// without a value there leaves the entry as it is; on first reading
// (initial) the entry then takes the description's default, so that it
// always holds a value. With flags, a member's set dirty flag moves to the
// entry's.
template <class V, class I, class Entries, class Values>
void Gather(const CMembers& members, const Entries& entries, Values& values, IFilter::IDirtyFlags* flags,
            const TOutputKind<V, I>& kind, int first, bool initial) {
  const int count = entries.info.GetCount();
  for (int j = first; j < count; ++j) {
    IFilter* filter = members[std::size_t(entries.members[std::size_t(j)])]->GetFilter();
    if (filter == nullptr) continue;
    // The index into the member's list comes from sources, not from info, whose index may point
    // into the renamed copies.
    const int k = entries.sources[std::size_t(j)];
    const Containers::IConstValueVector<V>& memberValues = (filter->*kind.values)();
    if (k < memberValues.GetCount()) {
      Store(values, j, memberValues.GetValue(k));
    } else if (initial) {
      if (const I* description = (filter->*kind.info)().GetAt(k)) Store(values, j, DefaultOf(*description));
    }
    // Nothing is moved when the caller passes no flags; the member's flag then stays set for a
    // later gather.
    if (flags == nullptr || kind.dirty == nullptr) continue;
    Core::IDirty* memberFlag = (filter->*kind.dirty)().GetAt(k);
    if (memberFlag != nullptr && memberFlag->IsDirty()) {
      // Clearing the member's flag makes one change count once. The entry's flag is set here but
      // not cleared, so a change that nobody has picked up yet survives further gathers.
      flags->GetAt(j)->SetDirty();
      memberFlag->ClearDirty();
    }
  }
}

typedef CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> CFlags;
CFlags* const kNoFlags = nullptr;

// Room for one more entry's value.
void Grow(CDynamicParamsValues& values, int count) { values.SetCount(count); }
// The new slot starts as null, which is what remains if the member has neither a value nor a
// description for it.
void Grow(Containers::ValueVector<const char*>& values, int count) {
  values.SetCount(count);
  values.SetValue(count - 1, nullptr);
}
template <class T>
void Grow(Containers::TPointersValueVector<const T>& values, int count) {
  values.SetPointerCount(count);
}

// Exposes output index of the last member's list of a kind (see MapEach),
// its value read at once; with takeDirty, a set flag of the member moves to
// the new entry.
template <class V, class I, class C, class Entries, class Values>
void MapOutput(const CMembers& members, Entries& entries, TOwnedDescriptions<C, I>& own, Values& values,
               CFlags* flags, bool takeDirty, const TOutputKind<V, I>& kind, int index, const I* description) {
  // The order matters: the entry is added first, then the values and flags are grown to match, and
  // Gather runs last because it writes at the new position in both. With two outputs mapped
  // before, entry is 2, the lists grow to 3 and Gather reads from position 2 on, leaving the first
  // two alone. An index outside the member's list returns before anything has grown.
  IFilter* filter = members.empty() ? nullptr : members.back()->GetFilter();
  if (filter == nullptr ||
      !AddOutputEntry(entries, own, (filter->*kind.info)(), int(members.size()) - 1, index, description))
    return;
  const int entry = entries.info.GetCount() - 1;
  Grow(values, entry + 1);
  if (flags != nullptr) flags->SetCount(entry + 1);
  Gather(members, entries, values, takeDirty ? flags : nullptr, kind, entry, true);
}

// MapEach over the last member's list of a kind, when it has a filter.
template <class C, class I, class Map>
void MapAllOf(const CMembers& members, const Containers::IConstVector<I>& (IFilter::*list)() const,
              const char* prefix, const char* suffix, Map map) {
  const IFilter* filter = members.empty() ? nullptr : members.back()->GetFilter();
  if (filter != nullptr) MapEach<C>((filter->*list)(), prefix, suffix, map);
}

}  // namespace

// Members.

CAggregateFilter::CFilterItem::CFilterItem() {}

// The copy owns a clone of the filter, whether or not the source owned its own. Mappers and
// properties are copied rather than rebuilt through SetFilter, which would put the constants back
// to the parameter defaults. The copied bypass manager still refers to the source's filter until
// RebindBypassManager turns it to the clone.
CAggregateFilter::CFilterItem::CFilterItem(const CFilterItem& other)
    : m_bypassParamIndex(other.m_bypassParamIndex),
      m_mappers(other.m_mappers),
      m_properties(other.m_properties),
      m_hasItems(other.m_hasItems),
      m_forceChanges(other.m_forceChanges) {
  m_filter.Set(other.m_filter.Get() != nullptr ? other.m_filter->Clone() : nullptr, true);
  if (other.m_bypassManager != nullptr) {
    m_bypassManager.reset(new CFilterBypassManager(*other.m_bypassManager));
    RebindBypassManager();
  }
}

CAggregateFilter::CFilterItem& CAggregateFilter::CFilterItem::operator=(const CFilterItem& other) {
  if (this == &other) return *this;
  // All cloning happens in the local copy, so an exception there leaves this item unchanged.
  CFilterItem copy(other);
  m_bypassParamIndex = copy.m_bypassParamIndex;
  // The manager is replaced before the filter, so the old manager is gone while the filter it
  // points at still exists.
  m_bypassManager = std::move(copy.m_bypassManager);
  m_mappers.swap(copy.m_mappers);
  m_properties = copy.m_properties;
  m_hasItems = copy.m_hasItems;
  m_filter = std::move(copy.m_filter);
  m_forceChanges = copy.m_forceChanges;
  return *this;
}

CAggregateFilter::CFilterItem::~CFilterItem() {
  // The manager only points at the filter; it goes first.
  m_bypassManager.reset();
}

// Leaves a manager that has no filter yet alone, since CAggregateFilter::Initialize will give it
// one together with the real sample rate and block size. A manager bound to a different filter is
// initialized again with the rate and capacity it already had.
void CAggregateFilter::CFilterItem::RebindBypassManager() {
  // A manager copied from another item still points at that item's filter.
  if (m_bypassManager == nullptr || m_bypassManager->GetFilter() == nullptr) return;
  if (m_bypassManager->GetFilter() == m_filter.Get()) return;
  m_bypassManager->Initialize(m_filter.Get(), m_bypassManager->GetSampleRate(), m_bypassManager->GetBlockCapacity());
}

// Gives the item one mapper per input parameter of the filter, each holding that parameter's
// default as the value to use while the aggregate does not expose it. A filter with three inputs
// yields three mappers; a null filter yields none and empties the item's properties. The bypass
// manager is rebound right after the change, as it may still point at the filter just replaced.
void CAggregateFilter::CFilterItem::SetFilter(IFilter* filter, bool owned) {
  m_filter.Set(filter, owned);
  RebindBypassManager();
  const Containers::IConstVector<IConstParamInfo>* params = filter != nullptr ? &filter->GetInputParamsInfo() : nullptr;
  m_mappers.resize(std::size_t(params != nullptr ? params->GetCount() : 0));
  for (std::size_t j = 0; j < m_mappers.size(); ++j) {
    const IConstParamInfo* description = params->GetAt(int(j));
    m_mappers[j].constantValue = description != nullptr ? description->GetDefault() : 0.0;
  }
  if (filter != nullptr) {
    // Strings, curves, surfaces and custom properties are taken from the filter here, and
    // BuildProperties later hands out these same items.
    CopyFilterProperties(m_properties, *filter);
  } else {
    for (int group = 0; group < kFilterPropertiesGroupCount; ++group) m_properties.SetCount(group, 0);
  }
  // Remembers whether the filter takes anything besides parameters, so that BuildProperties can
  // skip the four item groups for the others.
  m_hasItems = false;
  for (int group = kStringsGroup; group < kFilterPropertiesGroupCount; ++group) {
    if (m_properties.GetCount(group) > 0) m_hasItems = true;
  }
}

// Turns the aggregate's input set into the one this member expects. The bypass switch is read from
// the aggregate's values directly and never reaches the filter unless it is also mapped: 0
// bypasses the member, 1 runs it. Target may hold another member's data on entry, so every group
// is resized or refilled. Besides filling target, the call changes the bypass manager's state and
// m_forceChanges.
void CAggregateFilter::CFilterItem::BuildProperties(const IConstFilterProperties& source, CFilterProperties& target) {
  const Containers::IConstValueVector<double>& values = source.GetParamsValues();
  const Containers::IConstVector<Core::IDirty>& changes = source.GetChanges(kParamsGroup);
  const int sourceCount = values.GetCount();
  const int changeCount = changes.GetCount();
  // NaN runs the member, as any value not below 0.5.
  if (m_bypassManager != nullptr && m_bypassParamIndex >= 0 && m_bypassParamIndex < sourceCount)
    m_bypassManager->SetBypass(values.GetValue(m_bypassParamIndex) < 0.5);

  const int count = int(m_mappers.size());
  if (target.GetCount(kParamsGroup) != count) target.SetCount(kParamsGroup, count);
  Containers::IValueVector<double>& targetValues = target.GetParamsValues();
  Containers::IVector<Core::IDirty>& targetChanges = target.GetChanges(kParamsGroup);
  // Mappers are ordered by the member's parameters and point back to the aggregate's. If mapper 2
  // has sourceIndex 5, a source of eight values puts its value 5 into target 2, while a source of
  // four values puts mapper 2's constant there.
  for (int j = 0; j < count; ++j) {
    const CFilterParamMapper& mapper = m_mappers[std::size_t(j)];
    const int i = mapper.sourceIndex;
    Core::IDirty& flag = *targetChanges.GetAt(j);
    // A source set too short for the mapping counts as unexposed.
    if (i >= 0 && i < sourceCount) {
      targetValues.SetValue(j, values.GetValue(i));
      // The change list may be shorter than the value list; a value beyond its end counts as
      // unchanged.
      const Core::IDirty* changed = i < changeCount ? changes.GetAt(i) : nullptr;
      SetFlag(flag, m_forceChanges || (changed != nullptr && changed->IsDirty()));
    } else {
      targetValues.SetValue(j, mapper.constantValue);
      SetFlag(flag, m_forceChanges);
    }
  }

  // These groups come from the item's own properties, not from the source, so the source's changes
  // have no bearing on them and they are flagged in a forced build alone.
  if (m_hasItems) {
    ShareItems(kStringsGroup, m_properties.GetStringsValues(), target, target.GetStringsValues(), m_forceChanges);
    ShareItems(kCurvesGroup, m_properties.GetCurvesValues(), target, target.GetCurvesValues(), m_forceChanges);
    ShareItems(kSurfacesGroup, m_properties.GetSurfacesValues(), target, target.GetSurfacesValues(), m_forceChanges);
    ShareItems(kCustomPropertiesGroup, m_properties.GetCustomPropertiesValues(), target,
               target.GetCustomPropertiesValues(), m_forceChanges);
  } else {
    // Only what another member left there goes.
    for (int group = kStringsGroup; group < kFilterPropertiesGroupCount; ++group) {
      if (target.GetCount(group) != 0) target.SetCount(group, 0);
    }
  }
  // One build uses up the request; later builds flag just what the source reports as changed.
  m_forceChanges = false;
}

// Fills the start and end sets through BuildProperties, then translates the parameter change
// vectors from the aggregate's order to the member's. The other groups get no change vectors.
void CAggregateFilter::CFilterItem::BuildVariations(const IConstFilterPropertiesVariations& source,
                                                    CFilterPropertiesVariations& target) {
  BuildProperties(source.GetStartProperties(), target.GetStart());
  BuildProperties(source.GetEndProperties(), target.GetEnd());

  const IConstFilterPropertiesVariations::IChangeList& changes = source.GetChanges(kParamsGroup);
  CFilterPropertiesVariations::CChangeList& list = target.GetChangeList(kParamsGroup);
  const int vectors = changes.GetCount();
  const int count = int(m_mappers.size());
  if (list.GetCount() != vectors) list.GetVector().SetSize(vectors, false);
  // Counts the vectors up to the last one with a nonzero step. With three vectors of which just
  // the second moves something, kept becomes 2: the still first vector stays because the position
  // of a vector carries meaning, and the third goes. If none moves, the list ends up empty. A NaN
  // step compares unequal to 0 and so counts as moving.
  int kept = 0;
  for (int v = 0; v < vectors; ++v) {
    CDynamicParamsValues& ramp = list.GetItem(v);
    ramp.SetCount(count);
    const Containers::IConstValueVector<double>* from = changes.GetAt(v);
    const int fromCount = from != nullptr ? from->GetCount() : 0;
    bool moving = false;
    for (int j = 0; j < count; ++j) {
      const int i = m_mappers[std::size_t(j)].sourceIndex;
      // A parameter that is not exposed, or that the source vector does not reach, stands still
      // with a step of 0.
      const double step = i >= 0 && i < fromCount ? from->GetValue(i) : 0.0;
      ramp.SetValue(j, step);
      if (step != 0.0) moving = true;
    }
    if (moving) kept = v + 1;
  }
  // Trailing vectors that move nothing are dropped.
  if (kept != vectors) list.GetVector().SetSize(kept, false);
  for (int group = kStringsGroup; group < kFilterPropertiesGroupCount; ++group) {
    CFilterPropertiesVariations::CChangeList& other = target.GetChangeList(group);
    if (other.GetCount() != 0) other.GetVector().SetSize(0, false);
  }
}

// A member with a bypass manager is run through the manager instead of directly, using the bypass
// state that BuildProperties set. The manager gets its filter in CAggregateFilter::Initialize, so
// that call has to come first. A member without a filter leaves the block alone.
void CAggregateFilter::CFilterItem::Process(const CProcessBlock& block) {
  IFilter* filter = m_filter.Get();
  if (filter == nullptr) return;
  if (m_bypassManager != nullptr)
    m_bypassManager->Process(block);
  else
    filter->Process(block);
}

bool CAggregateFilter::CFilterItem::ProcessSilentInput(const CProcessBlock& block) {
  IFilter* filter = m_filter.Get();
  // Without a filter the answer is false, and neither the manager nor the block is touched.
  if (filter == nullptr) return false;
  if (m_bypassManager != nullptr) return m_bypassManager->ProcessSilentInput(block);
  return filter->ProcessSilentInput(block);
}

// Construction and copies.

CAggregateFilter::CAggregateFilter(int memberCapacity)
    : m_memberCapacity(memberCapacity > 0 ? memberCapacity : 0),
      m_processInfo(0, 0, nullptr, nullptr),
      m_productInfo("", "", "", "", "", 7, "") {
  // The capacity is a hint: members beyond it can still be added, at the price of the vector
  // growing.
  m_members.reserve(std::size_t(m_memberCapacity));
}

// Copies the lists as they are first, then replaces what still refers to the source. The members
// have to be cloned before Repoint, which looks up their lists, and Repoint has to precede nothing
// but the gathers' use of matching entries. The value sets shared by the members are not copied;
// ReserveMemberValues sizes them anew at the end.
CAggregateFilter::CAggregateFilter(const CAggregateFilter& other)
    : IFilter(),
      m_memberCapacity(other.m_memberCapacity),
      m_ownParams(other.m_ownParams),
      m_ownStrings(other.m_ownStrings),
      m_ownCurves(other.m_ownCurves),
      m_ownSurfaces(other.m_ownSurfaces),
      m_ownCustomProperties(other.m_ownCustomProperties),
      m_processInfo(other.m_processInfo),
      m_productInfo(other.m_productInfo),
      m_bypassFadeTime(other.m_bypassFadeTime),
      m_inputParams(other.m_inputParams),
      m_outputParams(other.m_outputParams),
      m_outputParamsValues(other.m_outputParamsValues),
      m_privateOutputParams(other.m_privateOutputParams),
      m_privateOutputParamsValues(other.m_privateOutputParamsValues),
      m_outputStrings(other.m_outputStrings),
      m_outputStringsValues(other.m_outputStringsValues),
      m_outputCurves(other.m_outputCurves),
      m_outputCurvesValues(other.m_outputCurvesValues),
      m_outputSurfaces(other.m_outputSurfaces),
      m_outputSurfacesValues(other.m_outputSurfacesValues),
      m_outputCustomProperties(other.m_outputCustomProperties),
      m_outputCustomPropertiesValues(other.m_outputCustomPropertiesValues),
      m_outputStringsDirty(other.m_outputStringsDirty),
      m_outputCurvesDirty(other.m_outputCurvesDirty),
      m_outputSurfacesDirty(other.m_outputSurfacesDirty),
      m_outputCustomPropertiesDirty(other.m_outputCustomPropertiesDirty) {
  m_members.reserve(other.m_members.size() > std::size_t(m_memberCapacity) ? other.m_members.size()
                                                                             : std::size_t(m_memberCapacity));
  for (const auto& item : other.m_members) m_members.push_back(std::unique_ptr<CFilterItem>(new CFilterItem(*item)));
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group)
    m_reservedCounts[group] = other.m_reservedCounts[group];

  const CMembers& from = other.m_members;
  // Input, output and private output parameters keep their renamed copies in one list, so all
  // three views are checked against m_ownParams.
  Repoint(m_inputParams, other.m_ownParams, m_ownParams, from, m_members, &IFilter::GetInputParamsInfo);
  Repoint(m_outputParams.info, other.m_ownParams, m_ownParams, from, m_members, &IFilter::GetOutputParamsInfo);
  Repoint(m_privateOutputParams.info, other.m_ownParams, m_ownParams, from, m_members,
          &IFilter::GetPrivateOutputParamsInfo);
  Repoint(m_outputStrings.info, other.m_ownStrings, m_ownStrings, from, m_members, &IFilter::GetOutputStringsInfo);
  Repoint(m_outputCurves.info, other.m_ownCurves, m_ownCurves, from, m_members, &IFilter::GetOutputCurvesInfo);
  Repoint(m_outputSurfaces.info, other.m_ownSurfaces, m_ownSurfaces, from, m_members,
          &IFilter::GetOutputSurfacesInfo);
  Repoint(m_outputCustomProperties.info, other.m_ownCustomProperties, m_ownCustomProperties, from, m_members,
          &IFilter::GetOutputCustomPropertiesInfo);

  // Texts and references still point into the source's members.
  Gather(m_members, m_outputStrings, m_outputStringsValues, nullptr, kOutputStrings, 0, true);
  // Reading with initial set matters here: where a clone has no value, the default from its own
  // description replaces the address copied from the source. No flags are passed, since pending
  // ones were copied with the aggregate and those set in a clone wait for its next SyncOutputs.
  // Parameter outputs need no such pass, being plain numbers.
  Gather(m_members, m_outputCurves, m_outputCurvesValues, nullptr, kOutputCurves, 0, true);
  Gather(m_members, m_outputSurfaces, m_outputSurfacesValues, nullptr, kOutputSurfaces, 0, true);
  Gather(m_members, m_outputCustomProperties, m_outputCustomPropertiesValues, nullptr, kOutputCustomProperties, 0,
         true);
  ReserveMemberValues();
}

CAggregateFilter::~CAggregateFilter() {}

void CAggregateFilter::SetProductInfo(const IConstFilterProductInfo& info) { m_productInfo.CopyFrom(info); }

// Building.

CAggregateFilter::CFilterItem* CAggregateFilter::LastMemberWithFilter() const {
  if (m_members.empty() || m_members.back()->GetFilter() == nullptr) return nullptr;
  return m_members.back().get();
}

void CAggregateFilter::AddFilter(IFilter* filter, bool owned) {
  // A null filter still takes a place in the list, so member positions match the order of the
  // AddFilter calls. The loops that run the members skip it, and mapping calls made for it do
  // nothing.
  m_members.push_back(std::unique_ptr<CFilterItem>(new CFilterItem()));
  m_members.back()->SetFilter(filter, owned);
  if (filter == nullptr) return;

  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    const int count = GetInputCount(*filter, group);
    if (count <= m_reservedCounts[group]) continue;
    // Holds the largest count per group over the members. Members with 3, 7 and 5 parameters leave
    // 7, enough for whichever of them is being served.
    m_reservedCounts[group] = count;
    m_memberProperties.SetCount(group, count);
  }

  // The aggregate's channels are those of its widest member.
  const IProcessInfo* info = filter->GetProcessInfo();
  if (info == nullptr) return;
  CIOConfiguration::CInputs& inputs = m_processInfo.GetInputList();
  // The loop starts at the channels already known, so an earlier member's descriptions stay and a
  // wider member adds just the rest. With one input from the first member and two from the second,
  // input 0 is described by the first and input 1 by the second.
  for (int i = inputs.GetCount(); i < info->GetInputs().GetCount(); ++i) {
    inputs.SetCount(i + 1);
    if (const IInputInfo* input = info->GetInputs().GetAt(i)) inputs.GetItem(i).CopyFrom(*input);
  }
  CIOConfiguration::COutputs& outputs = m_processInfo.GetOutputList();
  for (int i = outputs.GetCount(); i < info->GetOutputs().GetCount(); ++i) {
    outputs.SetCount(i + 1);
    if (const IOutputInfo* output = info->GetOutputs().GetAt(i)) outputs.GetItem(i).CopyFrom(*output);
  }
}

// Adds an on/off parameter to the aggregate and makes it the switch of the last member. On means
// that the member runs, as BuildProperties bypasses below 0.5; onByDefault therefore starts it
// running. Returns the parameter's index in the aggregate, or -1 when there is no member or it
// already has a switch. No mapper refers to this parameter.
int CAggregateFilter::AddBypassParam(const char* name, bool onByDefault) {
  if (m_members.empty()) return -1;
  CFilterItem& item = *m_members.back();
  if (item.m_bypassParamIndex >= 0) return -1;
  const int index = m_inputParams.GetCount();
  item.m_bypassParamIndex = index;
  if (item.m_bypassManager == nullptr) item.m_bypassManager.reset(new CFilterBypassManager());
  const int own = m_ownParams.Add(std::unique_ptr<CParamInfo>(
      new CParamInfo(DataModel::Objects::kParamTypeBoolean, 0.0, 1.0, onByDefault ? 1.0 : 0.0, name, "", "",
                     new DataModel::Objects::CEnumToText("Off;On", 0), nullptr)));
  m_inputParams.AddEntry(&m_ownParams, own);
  return index;
}

// Uses a parameter the aggregate already has, so that several members can share one switch. It
// must have been mapped or added before, or the index is refused; a member that has a switch keeps
// it.
void CAggregateFilter::SetBypassParam(int index) {
  if (m_members.empty() || index < 0 || index >= m_inputParams.GetCount()) return;
  CFilterItem& item = *m_members.back();
  if (item.m_bypassParamIndex >= 0) return;
  item.m_bypassParamIndex = index;
  if (item.m_bypassManager == nullptr) item.m_bypassManager.reset(new CFilterBypassManager());
}

void CAggregateFilter::SetParamValue(int memberParamIndex, double value) {
  if (m_members.empty()) return;
  CFilterItem& item = *m_members.back();
  if (memberParamIndex < 0 || memberParamIndex >= item.GetParamMapperCount()) return;
  // Has an effect while the parameter is unexposed or the source set is too short for it;
  // otherwise BuildProperties takes the aggregate's value.
  item.m_mappers[std::size_t(memberParamIndex)].constantValue = value;
}

void CAggregateFilter::SetBypassFadeTime(double milliseconds) {
  if (milliseconds == m_bypassFadeTime) return;
  // The time is kept as well as passed on, because Initialize applies it again, also to managers
  // created after this call.
  m_bypassFadeTime = milliseconds;
  for (const auto& item : m_members) {
    if (item->m_bypassManager != nullptr) item->m_bypassManager->SetFadeTime(milliseconds);
  }
}

// Appends the parameter to the aggregate's list and links the member's mapper to it. If the
// aggregate has four parameters, mapping member parameter 1 sets mapper 1's sourceIndex to 4, and
// BuildProperties then reads value 4 into the member's parameter 1. A negative index passes the
// first check but is refused by AddEntry, before the mapper is touched. Mapping the same parameter
// twice adds two entries, and the mapper follows the later one.
void CAggregateFilter::MapInputParam(int index, const IConstParamInfo* description) {
  CFilterItem* item = LastMemberWithFilter();
  if (item == nullptr || index >= item->GetParamMapperCount()) return;
  const int aggregateIndex = m_inputParams.GetCount();
  if (!AddEntry(m_inputParams, m_ownParams, item->GetFilter()->GetInputParamsInfo(), index, description)) return;
  item->m_mappers[std::size_t(index)].sourceIndex = aggregateIndex;
}

void CAggregateFilter::MapAllInputParams(const char* prefix, const char* suffix) {
  // The concrete class is named because renamed copies are built as objects of it.
  MapAllOf<CParamInfo>(m_members, &IFilter::GetInputParamsInfo, prefix, suffix,
                       [this](int k, const IConstParamInfo* description) { MapInputParam(k, description); });
}

void CAggregateFilter::MapOutputParam(int index, const IConstParamInfo* description) {
  MapOutput(m_members, m_outputParams, m_ownParams, m_outputParamsValues, kNoFlags, false, kOutputParams, index,
            description);
}

void CAggregateFilter::MapAllOutputParams(const char* prefix, const char* suffix) {
  MapAllOf<CParamInfo>(m_members, kOutputParams.info, prefix, suffix,
                       [this](int k, const IConstParamInfo* description) { MapOutputParam(k, description); });
}

void CAggregateFilter::MapPrivateOutputParam(int index, const IConstParamInfo* description) {
  // Private outputs have a list and values of their own, but their renamed copies go into the same
  // m_ownParams as those of the public parameters.
  MapOutput(m_members, m_privateOutputParams, m_ownParams, m_privateOutputParamsValues, kNoFlags, false,
            kPrivateOutputParams, index, description);
}

void CAggregateFilter::MapAllPrivateOutputParams(const char* prefix, const char* suffix) {
  MapAllOf<CParamInfo>(m_members, kPrivateOutputParams.info, prefix, suffix,
                       [this](int k, const IConstParamInfo* description) { MapPrivateOutputParam(k, description); });
}

void CAggregateFilter::MapOutputString(int index, const IConstStringInfo* description) {
  // The member's dirty flag is not taken here, so a string already flagged there is reported by
  // the next SyncOutputs.
  MapOutput(m_members, m_outputStrings, m_ownStrings, m_outputStringsValues, &m_outputStringsDirty, false,
            kOutputStrings, index, description);
}

void CAggregateFilter::MapAllOutputStrings(const char* prefix, const char* suffix) {
  MapAllOf<DataModel::Objects::CStringInfo>(
      m_members, kOutputStrings.info, prefix, suffix,
      [this](int k, const IConstStringInfo* description) { MapOutputString(k, description); });
}

void CAggregateFilter::MapOutputCurve(int index, const IConstCurveInfo* description) {
  // Unlike for strings, a flag already set in the member moves to the new entry at once; surfaces
  // and custom properties are handled the same way.
  MapOutput(m_members, m_outputCurves, m_ownCurves, m_outputCurvesValues, &m_outputCurvesDirty, true, kOutputCurves,
            index, description);
}

void CAggregateFilter::MapAllOutputCurves(const char* prefix, const char* suffix) {
  MapAllOf<DataModel::Objects::CCurveInfo>(
      m_members, kOutputCurves.info, prefix, suffix,
      [this](int k, const IConstCurveInfo* description) { MapOutputCurve(k, description); });
}

void CAggregateFilter::MapOutputSurface(int index, const IConstSurfaceInfo* description) {
  MapOutput(m_members, m_outputSurfaces, m_ownSurfaces, m_outputSurfacesValues, &m_outputSurfacesDirty, true,
            kOutputSurfaces, index, description);
}

void CAggregateFilter::MapAllOutputSurfaces(const char* prefix, const char* suffix) {
  MapAllOf<DataModel::Objects::CSurfaceInfo>(
      m_members, kOutputSurfaces.info, prefix, suffix,
      [this](int k, const IConstSurfaceInfo* description) { MapOutputSurface(k, description); });
}

void CAggregateFilter::MapOutputCustomProperty(int index, const IConstCustomPropertyInfo* description) {
  MapOutput(m_members, m_outputCustomProperties, m_ownCustomProperties, m_outputCustomPropertiesValues,
            &m_outputCustomPropertiesDirty, true, kOutputCustomProperties, index, description);
}

void CAggregateFilter::MapAllOutputCustomProperties(const char* prefix, const char* suffix) {
  MapAllOf<DataModel::Objects::CCustomPropertyInfo>(
      m_members, kOutputCustomProperties.info, prefix, suffix,
      [this](int k, const IConstCustomPropertyInfo* description) { MapOutputCustomProperty(k, description); });
}

// Running.

void CAggregateFilter::ReserveMemberValues() {
  // Sizes the shared sets for the most demanding member in every group, so that they have room for
  // whichever member is served.
  for (int group = 0; group < kFilterPropertiesGroupCount; ++group) {
    const int count = m_reservedCounts[group];
    m_memberProperties.SetCount(group, count);
    m_memberVariations.GetStart().SetCount(group, count);
    m_memberVariations.GetEnd().SetCount(group, count);
  }
  CFilterPropertiesVariations::CChangeList& ramps = m_memberVariations.GetChangeList(kParamsGroup);
  // The list is opened to its full capacity, or to two vectors if it has less, so that the loop
  // below can reach every vector and give it room for the largest parameter count. It is then left
  // empty, and BuildVariations sets the number it needs.
  if (ramps.GetVector().GetCapacity() < kReservedChangeVectors)
    ramps.GetVector().SetSize(kReservedChangeVectors, false);
  else
    ramps.GetVector().SetSize(ramps.GetVector().GetCapacity(), false);
  for (int v = 0; v < ramps.GetCount(); ++v) ramps.GetItem(v).SetCount(m_reservedCounts[kParamsGroup]);
  ramps.GetVector().SetSize(0, false);
}

void CAggregateFilter::Initialize(double sampleRate, const CFilterSetup& setup) {
  for (const auto& item : m_members) {
    IFilter* filter = item->GetFilter();
    if (filter == nullptr) continue;
    // The filter comes before its manager, which is given the filter together with the same rate
    // and block size. The fade time follows the manager's own initialization.
    filter->Initialize(sampleRate, setup);
    if (item->m_bypassManager == nullptr) continue;
    item->m_bypassManager->Initialize(filter, sampleRate, setup.maxBlockSize);
    item->m_bypassManager->SetFadeTime(m_bypassFadeTime);
  }
  // Repeated here because members may have been added since the sets were last sized; AddFilter
  // does not enlarge the variations.
  ReserveMemberValues();
}

void CAggregateFilter::Uninitialize() {
  for (const auto& item : m_members) {
    if (IFilter* filter = item->GetFilter()) filter->Uninitialize();
  }
}

// One property set serves the members in turn: it is built, handed over and released before the
// next member is looked at. A member must therefore take what it needs during its UpdateInputs
// call, as the set is refilled afterwards. Building also brings the member's bypass state up to
// date.
void CAggregateFilter::UpdateInputs(const IConstFilterProperties& properties) {
  for (const auto& item : m_members) {
    IFilter* filter = item->GetFilter();
    if (filter == nullptr) continue;
    item->BuildProperties(properties, m_memberProperties);
    filter->UpdateInputs(m_memberProperties);
    // No member keeps another's strings, curves, surfaces or properties alive.
    m_memberProperties.ReleaseValues();
  }
}

void CAggregateFilter::Reset() {
  for (const auto& item : m_members) {
    if (IFilter* filter = item->GetFilter()) filter->Reset();
    // The fade is reset even for a member that has no filter.
    if (item->m_bypassManager != nullptr) item->m_bypassManager->ResetFade();
  }
}

void CAggregateFilter::UpdateOutputs() {
  for (const auto& item : m_members) {
    if (IFilter* filter = item->GetFilter()) filter->UpdateOutputs();
  }
  // Gathering starts after the last member has updated, and initial is false, so an output without
  // a current value keeps the one it had.
  Gather(m_members, m_outputParams, m_outputParamsValues, nullptr, kOutputParams, 0, false);
  Gather(m_members, m_privateOutputParams, m_privateOutputParamsValues, nullptr, kPrivateOutputParams, 0, false);
}

void CAggregateFilter::SyncOutputs() {
  for (const auto& item : m_members) {
    if (IFilter* filter = item->GetFilter()) filter->SyncOutputs();
  }
  // The aggregate's flags are passed, so changes move from the members to its own entries; this
  // also picks up string flags left in place when the outputs were mapped.
  Gather(m_members, m_outputStrings, m_outputStringsValues, &m_outputStringsDirty, kOutputStrings, 0, false);
  Gather(m_members, m_outputCurves, m_outputCurvesValues, &m_outputCurvesDirty, kOutputCurves, 0, false);
  Gather(m_members, m_outputSurfaces, m_outputSurfacesValues, &m_outputSurfacesDirty, kOutputSurfaces, 0, false);
  Gather(m_members, m_outputCustomProperties, m_outputCustomPropertiesValues, &m_outputCustomPropertiesDirty,
         kOutputCustomProperties, 0, false);
}

const ILegacyPresets& CAggregateFilter::GetLegacyPresets() const {
  // The empty list is returned by reference, so it has to outlive the call; one static instance
  // serves all aggregates.
  static const CLegacyPresets s_none(0, nullptr);
  return s_none;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
