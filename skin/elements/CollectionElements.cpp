// COLLECTION and FOREACH of a model section.
#include "skin/elements/CollectionElements.h"

#include <climits>
#include <memory>
#include <string>

#include "core/objects/DestroyAdapter.h"
#include "core/text/StringTokenizer.h"
#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/collections/SkinCollection.h"
#include "skin/collections/SkinModelCollectionItemFactory.h"
#include "skin/factory/ModelVocabulary.h"

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = ModelWords;
using DataModel::Objects::CParamInfo;

// The collection whose content is being recorded.
struct CPendingCollections {
  // At most one of the two is set, as each start handler that makes a collection clears the other.
  // Neither pointer owns its collection, which was handed to the model.
  CSkinCollection* collection = nullptr;
  CForEachSkinCollection* forEach = nullptr;
};

// The state belongs to the factory, not to this unit, so a collection inside an item's content,
// which is parsed with a factory of its own, does not disturb the one pending outside.
CPendingCollections& Pending(CSkinModelFactory& factory) { return factory.GetElementState<CPendingCollections>(); }

// The count companion's description: an integer from min to max.
CParamInfo CountInfo(int min, int max, int count) {
  // The count passed in becomes the description's default, next to its range.
  return CParamInfo(1, min, max, count, W::kCount, nullptr, nullptr, nullptr, nullptr);
}

// The item factory of the content recorded since the start element; null
// when nothing was recorded.
ISkinCollectionItemFactory* MakeModelItems(CSkinModelFactory& factory) {
  int value = 0;
  // The call needs a variable to write to, but value is not used here. A null result means there
  // is no content to build items from.
  IParsedTemplate* content = factory.GetParser().StopRecordingContent(value);
  if (content == nullptr) return nullptr;
  // Inside an item's content the outer model is the one that holds the outer collection. Passing
  // it on, and not the item's own model, makes items at every depth add their objects to the same
  // model, where they can be found by id.
  ISkinModel& parent = factory.GetOuterModel() != nullptr ? *factory.GetOuterModel() : factory.GetModel();
  return new CSkinModelCollectionItemFactory(parent, content, factory.GetParser());
}

bool EndCollection(CSkinModelFactory& factory) {
  ISkinCollectionItemFactory* items = MakeModelItems(factory);
  // An element without recorded content is no error: the collection stays without an item factory,
  // and only the pending mark is cleared.
  if (items == nullptr) {
    Pending(factory).collection = nullptr;
    return true;
  }
  return SetPendingCollectionItems(factory, items);
}

bool EndForEach(CSkinModelFactory& factory) {
  ISkinCollectionItemFactory* items = MakeModelItems(factory);
  if (items == nullptr) {
    Pending(factory).forEach = nullptr;
    return true;
  }
  return SetPendingForEachItems(factory, items);
}

using R = CModelElementRegistration;
constexpr EModelPass kParse = EModelPass::kParse;

const R s_registrations[] = {
    R(kParse, W::kCollection, &BeginCollection, &EndCollection),
    R(kParse, W::kForEach, &BeginForEach, &EndForEach),
};

}  // namespace

bool SetPendingCollectionItems(CSkinModelFactory& factory, ISkinCollectionItemFactory* itemFactory) {
  CPendingCollections& pending = Pending(factory);
  // When the start handler failed nothing is pending, and the item factory, owned by this call,
  // has no taker and is deleted.
  if (pending.collection != nullptr)
    pending.collection->SetItemFactory(itemFactory);
  else
    delete itemFactory;
  // Cleared so that a second call cannot replace the items of a collection already served; it
  // would delete its own factory instead.
  pending.collection = nullptr;
  return true;
}

bool SetPendingForEachItems(CSkinModelFactory& factory, ISkinCollectionItemFactory* itemFactory) {
  CPendingCollections& pending = Pending(factory);
  if (pending.forEach != nullptr)
    pending.forEach->SetItemFactory(itemFactory);
  else
    delete itemFactory;
  pending.forEach = nullptr;
  return true;
}

bool IsCollectionItemsAwaited(CSkinModelFactory& factory) { return Pending(factory).collection != nullptr; }

bool IsForEachItemsAwaited(CSkinModelFactory& factory) { return Pending(factory).forEach != nullptr; }

// Makes the collection, registers it and its count companion, and leaves two things for later: the
// item factory, which comes at the end element, and the count, which is set by a queued command.
bool BeginCollection(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  // Recording starts before the id is checked, so that the content of a failing element is
  // recorded too and not taken for elements of this model.
  factory.GetParser().StartRecordingContent(0);
  const char* id = attributes.GetAttribute(W::kId);
  if (id == nullptr) {
    factory.Log(0, "Cannot create collection, id field is empty.");
    return false;
  }
  auto* collection = new CSkinCollection(id);
  collection->SetItemBounds(factory.GetBounds());
  CPendingCollections& pending = Pending(factory);
  pending.collection = collection;
  pending.forEach = nullptr;
  if (const char* itemName = attributes.GetAttribute(W::kItemName)) collection->SetItemIdAttributeName(itemName);
  ISkinModel& model = factory.GetModel();
  // A collection under an id already taken (the model reports it) makes no
  // items: they would carry the other collection's item ids, and bind to its
  // items' objects, which go whenever that collection shrinks.
  bool taken = false;
  // An empty id is allowed, unlike a missing one: the model then owns the collection without
  // listing it under a name.
  if (id[0] != '\0')
    taken = !model.AddCollection(id, collection, 1);
  else
    model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<CSkinCollection>(collection));

  const int min = GetIntAttribute(attributes, W::kMinCount, 0);
  const int max = GetIntAttribute(attributes, W::kMaxCount, INT_MAX);
  // Bounds of 0 and 0 turn whatever count is asked for into 0, both in the Clamp below and when
  // the queued command runs.
  if (taken)
    collection->SetCountBounds(0, 0);
  else
    collection->SetCountBounds(min, max);
  // With a minimum of 2 and a maximum of 8, a count of 12 becomes 8, and a missing count, read as
  // 0, becomes 2.
  const int count = collection->Clamp(GetIntAttribute(attributes, W::kCount, 0));

  bool result = true;
  const std::string countId = std::string(id) + "." + W::kCount;
  const int mask = factory.GetExposure().GetParamMask(countId.c_str());
  // The companion is made only if something uses its id. It reads and writes the collection's
  // count directly, so setting the parameter resizes the collection.
  if (mask != 0) {
    auto* companion = DataModel::MakeCaptureValueWrapper(
        collection, CountInfo(collection->GetMinCount(), collection->GetMaxCount(), count), &CSkinCollection::GetCount,
        &CSkinCollection::SetCount, nullptr, nullptr, &collection->GetCountChangedEvent());
    // A refused companion makes the element fail, but the steps below still run, so the collection
    // itself gets its count.
    result = model.AddDisconnectableParam(countId.c_str(), companion, mask, 1);
  }
  factory.RecordPersistentAndExposed(attributes, id);
  // The count is not set here because the item factory is still missing; it arrives at the end
  // element, and items are built by it.
  factory.AddCollectionCountCommand(new Core::TArgCommandWrapper<Core::TArgCommand<CSkinCollection, int>>(
      Core::TArgCommand<CSkinCollection, int>(collection, &CSkinCollection::SetCount), count));
  return result;
}

// Works like BeginCollection, but the count comes from the sources: there are no bounds to read,
// no count command is queued, and the collection is registered as a const one.
bool BeginForEach(CSkinModelFactory& factory, const IConstNamedAttributes& attributes) {
  factory.GetParser().StartRecordingContent(0);
  const char* sources = attributes.GetAttribute(W::kCollectionId);
  if (sources == nullptr) {
    factory.Log(0, "Cannot create \"foreach\" collection, collection_id field is empty.");
    return false;
  }
  const char* id = attributes.GetAttribute(W::kId);
  auto* forEach = new CForEachSkinCollection(id);
  forEach->SetItemBounds(factory.GetBounds());
  CPendingCollections& pending = Pending(factory);
  pending.forEach = forEach;
  pending.collection = nullptr;
  if (const char* itemName = attributes.GetAttribute(W::kItemName)) forEach->SetItemIdAttributeName(itemName);
  ISkinModel& model = factory.GetModel();
  // A missing id and an empty one are treated alike. The flag also guards the string built below,
  // which must not start from a null pointer.
  const bool named = id != nullptr && id[0] != '\0';
  // Under an id already taken it follows nothing, as a collection makes no
  // items then.
  bool taken = false;
  if (named)
    taken = !model.AddConstCollection(id, forEach, 1);
  else
    model.AddDisconnectable(forEach, 1);

  bool result = true;
  const std::string countId = std::string(named ? id : "") + "." + W::kCount;
  const int mask = factory.GetExposure().GetParamMask(countId.c_str());
  if (mask != 0) {
    // Only a getter and the change event are passed, so the count can be watched but not set from
    // the skin.
    auto* companion =
        DataModel::MakeConstCaptureValueWrapper(forEach, CountInfo(0, INT_MAX, forEach->GetCount()),
                                                &CForEachSkinCollection::GetCount, &forEach->GetCountChangedEvent());
    result = model.AddDisconnectableConstParam(countId.c_str(), companion, mask, 1);
  }

  // Leaving before the sources are connected is what keeps a FOREACH under a taken id empty. Its
  // id is not freed, and the result still tells whether the count companion was accepted.
  if (taken) return result;
  Core::CCharString list(sources);
  Core::CStringTokenizer pieces(&list, ';');
  // The list is split at semicolons, so "a;b" queues two commands, one for a and one for b. They
  // run before the link phase and not here, as a source may be declared further down.
  for (pieces.GetFirstToken(); !pieces.IsTokenizerDone(); pieces.GetNextToken()) {
    // A source that leaves (a collection of an item that goes) leaves the
    // FOREACH with no items.
    factory.AddPreLinkCommand(new TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>(
        factory.GetObjects(), forEach, &CForEachSkinCollection::AddSourceCollection,
        pieces.GetTokenString().GetCString(), factory.MakeBindingEnd([forEach] { forEach->LoseSources(); })));
  }
  return result;
}

}  // namespace AppEngine
}  // namespace Pollux
