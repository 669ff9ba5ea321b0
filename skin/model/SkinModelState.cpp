/*
 * Saves the values of a skin model's persistent objects into a CState and puts them back. GetState
 * walks the persistent dictionary and fills one list per kind of object; SetState first sets the
 * collection counts, then the defaults, then the saved values, because each step builds on the
 * objects the one before has left. Serialize and DeSerialize pass a CState through a stream around
 * these two. An incremental load starts from the current state and skips the defaults, so whatever
 * the stream does not name stays as it is.
 */
#include "skin/model/SkinModelState.h"

#include <cmath>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/serialization/StdContainerSerializer.h"
#include "skin/model/ObjectLookup.h"

namespace Pollux {
namespace AppEngine {

using namespace DataModel;
using Serialization::TStdContainerDeSerializer;
using Serialization::TStdContainerSerializer;

namespace {

// Entries with equal names keep their order, and the restore depends on it: ApplyValues sets them
// one after the other, so the last is set last, while ApplyCollectionCounts takes only the first
// that names a collection.
template <class List>
void SortByName(List& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.GetName().IsLessThan(b.GetName()); });
}

template <class List>
bool WriteList(Serialization::IWriteDataStream& stream, const char* name, const List& list, const char* prefix) {
  return stream.WriteObject(name, TStdContainerSerializer<List>(list, prefix));
}

template <class List>
bool ReadList(Serialization::IReadDataStream& stream, const char* name, List& list, const char* prefix) {
  TStdContainerDeSerializer<List> reader(list, prefix);
  return stream.ReadObject(name, reader);
}

// The ids of a dictionary, copied: the walks below change objects, and a
// change may add or remove entries.
std::vector<std::string> CopyIds(const ISkinDynamicObjectsDictionary& dictionary) {
  std::vector<std::string> ids;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> it(dictionary.CreateIdIterator());
  for (it->Reset(); !it->IsDone(); it->Next()) ids.emplace_back(it->GetValue());
  return ids;
}

// The collection id of a count's name; false for a name without the suffix
// or without an id before it.
bool CollectionIdOf(const Core::CCharString& name, std::string& id) {
  const size_t suffix = std::strlen(CSkinModel::CState::kCountSuffix);
  const size_t length = static_cast<size_t>(name.GetLength());
  // ".count" has 6 characters, so "bank.count" with 10 gives the first 4, "bank"; ".count" alone
  // is refused because 6 <= 6.
  if (length <= suffix) return false;
  if (std::strcmp(name.GetCString() + length - suffix, CSkinModel::CState::kCountSuffix) != 0) return false;
  id.assign(name.GetCString(), length - suffix);
  return true;
}

// Applies each typed element of list whose name is a persistent object of
// kind I (null values skipped).
template <class I, class List, class Apply>
void ApplyValues(const ISkinDynamicObjectsDictionary& persistent, const List& list, Apply apply) {
  for (const auto& element : list) {
    if (I* object = GetObjectAs<I>(persistent, element.GetName().GetCString(), true)) apply(*object, element);
  }
}

}  // namespace

void CSkinModel::CState::Clear() {
  params.clear();
  curves.clear();
  surfaces.clear();
  strings.clear();
  properties.clear();
  collectionCounts.clear();
}

void CSkinModel::CState::Sort() {
  SortByName(params);
  SortByName(curves);
  SortByName(surfaces);
  SortByName(strings);
  SortByName(properties);
  SortByName(collectionCounts);
}

bool CSkinModel::CState::Serialize(Serialization::IWriteDataStream& stream) const {
  bool ok = stream.WriteInt("version", kVersion);
  // The call stands to the left of "&& ok", so a failed list does not keep the later ones from
  // being written, and one failure still makes the result false.
  ok = WriteList(stream, "params", params, "p") && ok;
  ok = WriteList(stream, "curves", curves, "c") && ok;
  ok = WriteList(stream, "surfaces", surfaces, "s") && ok;
  ok = WriteList(stream, "strings", strings, "s") && ok;
  ok = WriteList(stream, "collectionCounts", collectionCounts, "c") && ok;
  ok = WriteList(stream, "properties", properties, "p") && ok;
  return ok;
}

bool CSkinModel::CState::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  int version = 0;
  // A missing version counts as 0, which limits a full read to the four lists common to all
  // versions.
  if (!stream.ReadInt("version", version)) version = 0;
  bool ok = ReadList(stream, "params", params, "p");
  ok = ReadList(stream, "curves", curves, "c") && ok;
  ok = ReadList(stream, "surfaces", surfaces, "s") && ok;
  ok = ReadList(stream, "strings", strings, "s") && ok;
  // From a version 2 stream the counts are read but the properties are not. A list that is not
  // read keeps what it held before, and its absence does not count as a failure.
  if (version > 1 || incremental) ok = ReadList(stream, "collectionCounts", collectionCounts, "c") && ok;
  if (version > 2 || incremental) ok = ReadList(stream, "properties", properties, "p") && ok;
  // The stream may hold the elements in any order, so the order by name is restored here, also
  // after a failed read.
  Sort();
  return ok || incremental;
}

void CSkinModel::GetState(CState& state) const {
  state.Clear();
  const std::vector<std::string> ids = CopyIds(m_persistent);
  for (const std::string& id : ids) {
    // The count is saved under the id plus the suffix, the form CollectionIdOf takes apart again
    // on restore.
    if (IConstCollection* collection = GetObjectAs<IConstCollection>(m_persistent, id.c_str(), false))
      state.collectionCounts.emplace_back((id + CState::kCountSuffix).c_str(), collection->GetCount());
  }
  for (const std::string& id : ids) {
    const char* name = id.c_str();
    // A parameter holding no number has no value to save.
    ICaptureParam* param = GetObjectAs<ICaptureParam>(m_persistent, name, false);
    if (param != nullptr && !std::isnan(param->GetValue())) state.params.emplace_back(name, param->GetValue());
    // The kinds are tested independently, without else, so an object goes into the list of each
    // kind it has. Clone gives the state a value of its own, which later changes to the live curve
    // do not reach.
    if (ICaptureCurve* curve = GetObjectAs<ICaptureCurve>(m_persistent, name, false))
      state.curves.emplace_back(name, curve->GetValue().Clone());
    if (ICaptureSurface* surface = GetObjectAs<ICaptureSurface>(m_persistent, name, false))
      state.surfaces.emplace_back(name, surface->GetValue().Clone());
    if (ICaptureString* text = GetObjectAs<ICaptureString>(m_persistent, name, false))
      state.strings.emplace_back(name, Core::CCharString(text->GetValue()));
    if (ICaptureProperty* property = GetObjectAs<ICaptureProperty>(m_persistent, name, false))
      state.properties.emplace_back(name, property->GetValue().Clone());
  }
  state.Sort();
}

// Sets the saved counts of the persistent collections. Creating the items of
// one collection can create others (nested collections), so after a change
// the walk starts again, until a pass changes nothing. A name is applied once
// per pass, and the number of restarts is bounded, so that counts that
// contradict each other (one name saved twice, collections whose counts are
// linked) cannot keep the walk going.
void CSkinModel::ApplyCollectionCounts(const CState& state) {
  const std::vector<CState::CCount>& counts = state.collectionCounts;
  // Three saved counts allow at most 2 * 3 + 2 = 8 passes.
  const size_t maxPasses = 2 * counts.size() + 2;
  bool changed = true;
  for (size_t pass = 0; changed && pass < maxPasses; ++pass) {
    changed = false;
    std::unordered_set<std::string> applied;
    std::string id;
    for (const CState::CCount& element : counts) {
      // The first entry for an id wins within a pass. The set is made anew for each pass, so after
      // a restart every entry is looked at again.
      if (!CollectionIdOf(element.GetName(), id) || !applied.insert(id).second) continue;
      ICollection* collection = GetObjectAs<ICollection>(m_persistent, id.c_str(), false);
      if (collection == nullptr) continue;
      // A negative saved count is taken as 0.
      const int wanted = std::max(0, element.GetValue());
      const int before = collection->GetCount();
      if (before == wanted) continue;
      collection->SetCount(wanted);
      // Compared with the count before, not with the wanted one: a collection that refuses the new
      // count has changed nothing and causes no restart.
      if (collection->GetCount() != before) {
        changed = true;
        break;
      }
    }
  }
}

// Every persistent writable value that state does not name takes its
// description's default; collections and read-only values stay.
void CSkinModel::ResetUnnamedObjects(const CState& state) {
  std::unordered_set<std::string> names;
  auto collect = [&names](const auto& list) {
    for (const auto& element : list) names.insert(element.GetName().GetCString());
  };
  // A saved parameter that is no number counts as no value, as a missing one.
  for (const auto& element : state.params) {
    // A NaN entry leaves its name out of the set, so the parameter gets its default below;
    // SetState skips the same entry and the default stands.
    if (!std::isnan(element.GetValue())) names.insert(element.GetName().GetCString());
  }
  collect(state.curves);
  collect(state.surfaces);
  collect(state.strings);
  collect(state.properties);
  // These names go in with their suffix: "bank.count" keeps an object of exactly that name from
  // being reset, and says nothing about "bank".
  collect(state.collectionCounts);

  for (const std::string& id : CopyIds(m_persistent)) {
    if (names.count(id) != 0) continue;
    const char* name = id.c_str();
    if (ICaptureParam* param = GetObjectAs<ICaptureParam>(m_persistent, name, false))
      param->SetValue(param->GetInfo().GetDefault());
    if (ICaptureCurve* curve = GetObjectAs<ICaptureCurve>(m_persistent, name, false))
      curve->SetValue(curve->GetInfo().GetDefaultValue());
    if (ICaptureSurface* surface = GetObjectAs<ICaptureSurface>(m_persistent, name, false))
      surface->SetValue(surface->GetInfo().GetDefaultValue());
    if (ICaptureString* text = GetObjectAs<ICaptureString>(m_persistent, name, false))
      text->SetValue(text->GetInfo().GetDefaultValue());
    if (ICaptureProperty* property = GetObjectAs<ICaptureProperty>(m_persistent, name, false))
      property->SetValue(property->GetInfo().GetDefaultValue());
  }
}

void CSkinModel::SetState(const CState& state, bool incremental) {
  // The model stays disabled until all counts and values are in place, and is enabled again as the
  // last step.
  SetEnabled(false);
  // The loop runs over a copy, so a change to m_tracked during an UpdateValue call cannot
  // invalidate the iteration.
  const std::vector<IProxyValueUpdate*> tracked = m_tracked;
  for (IProxyValueUpdate* proxy : tracked) proxy->UpdateValue();

  // Counts come first because they create the items whose values follow; a value for an item that
  // does not exist yet would be passed over by ApplyValues.
  ApplyCollectionCounts(state);
  // Placed after the counts, so that newly created items get defaults too, and before the values,
  // which it would otherwise have to work around.
  if (!incremental) ResetUnnamedObjects(state);

  ApplyValues<ICaptureParam>(m_persistent, state.params, [](ICaptureParam& param, const CState::CParam& element) {
    if (!std::isnan(element.GetValue())) param.SetValue(element.GetValue());
  });
  ApplyValues<ICaptureCurve>(m_persistent, state.curves, [](ICaptureCurve& curve, const CState::CCurve& element) {
    // An element without a value leaves the object alone. Its name still counts as named in
    // ResetUnnamedObjects, so the object does not get the default either.
    if (element.GetValue() != nullptr) curve.SetValue(*element.GetValue());
  });
  ApplyValues<ICaptureSurface>(m_persistent, state.surfaces,
                               [](ICaptureSurface& surface, const CState::CSurface& element) {
                                 if (element.GetValue() != nullptr) surface.SetValue(*element.GetValue());
                               });
  ApplyValues<ICaptureString>(m_persistent, state.strings, [](ICaptureString& text, const CState::CString& element) {
    text.SetValue(element.GetValue().GetCString());
  });
  ApplyValues<ICaptureProperty>(m_persistent, state.properties,
                                [](ICaptureProperty& property, const CState::CProperty& element) {
                                  if (element.GetValue() != nullptr) property.SetValue(*element.GetValue());
                                });
  SetEnabled(true);
}

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const {
  CState state;
  GetState(state);
  return stream.WriteObject("state", state);
}

bool CSkinModel::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  CState state;
  // Keys an incremental reader lacks keep their current values.
  if (incremental) GetState(state);
  const bool read = stream.ReadObject("state", state);
  // After a failed full read the partly filled lists are dropped, so SetState gives every writable
  // value its default instead of a mixture; the caller still gets false.
  if (!read && !incremental) state.Clear();
  SetState(state, incremental);
  return read;
}

}  // namespace AppEngine
}  // namespace Pollux
