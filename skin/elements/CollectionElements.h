#pragma once

// COLLECTION and FOREACH in a skin: their start handlers make the collection
// and start recording the element's content; the content comes back at the
// end element and becomes the collection's item factory. A model section
// ends them itself; the UI builder ends its own collection elements with the
// item factories of its widget section through these two calls.

#include "skin/collections/CollectionItems.h"
#include "skin/factory/SkinModelFactory.h"

namespace Pollux {
namespace AppEngine {

// Hands itemFactory (owned from now on; may be null) to the COLLECTION
// (FOREACH) whose start was handled last and whose content was awaited;
// without one it is destroyed. Always true.
bool SetPendingCollectionItems(CSkinModelFactory& factory, ISkinCollectionItemFactory* itemFactory);
bool SetPendingForEachItems(CSkinModelFactory& factory, ISkinCollectionItemFactory* itemFactory);

// Whether a COLLECTION (FOREACH) start awaits its item factory: false after
// a start that failed to make one, and once it was handed one.
bool IsCollectionItemsAwaited(CSkinModelFactory& factory);
bool IsForEachItemsAwaited(CSkinModelFactory& factory);

// The start handlers, for the UI builder's collection elements.
bool BeginCollection(CSkinModelFactory& factory, const IConstNamedAttributes& attributes);
bool BeginForEach(CSkinModelFactory& factory, const IConstNamedAttributes& attributes);

}  // namespace AppEngine
}  // namespace Pollux
