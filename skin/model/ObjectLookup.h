#pragma once

// Typed lookup of model objects: the object registered under an id, seen as
// the interface of a wanted kind, or null. On request a failed lookup writes
// an error to the dictionary's message log, naming the id and the kind.
// A read-only kind also finds writable objects (they carry both entries).

#include "skin/model/DynamicObjectsDictionary.h"
#include "skin/model/ModelInterfaceIds.h"

namespace Pollux {
namespace AppEngine {

// The words that name a kind in the lookup errors; interfaces without them
// cannot be looked up.
template <class I>
struct TObjectKindWords;

#define POLLUX_OBJECT_KIND_WORDS(Interface, words) \
  template <>                                      \
  struct TObjectKindWords<Interface> {             \
    static const char* Get() { return words; }     \
  }

POLLUX_OBJECT_KIND_WORDS(const DataModel::Objects::IConstParamInfo, "parameter info");
POLLUX_OBJECT_KIND_WORDS(DataModel::ICaptureParam, "parameter");
POLLUX_OBJECT_KIND_WORDS(DataModel::ICaptureCurve, "curve");
POLLUX_OBJECT_KIND_WORDS(DataModel::ICaptureSurface, "surface");
POLLUX_OBJECT_KIND_WORDS(DataModel::ICaptureString, "string");
POLLUX_OBJECT_KIND_WORDS(DataModel::ICollection, "collection");
POLLUX_OBJECT_KIND_WORDS(DataModel::ICaptureProperty, "custom property");
POLLUX_OBJECT_KIND_WORDS(DataModel::IConstCaptureParam, "read only parameter");
POLLUX_OBJECT_KIND_WORDS(DataModel::IConstCaptureCurve, "read only curve");
POLLUX_OBJECT_KIND_WORDS(DataModel::IConstCaptureSurface, "read only surface");
POLLUX_OBJECT_KIND_WORDS(DataModel::IConstCaptureString, "read only string");
POLLUX_OBJECT_KIND_WORDS(DataModel::IConstCollection, "read only collection");
POLLUX_OBJECT_KIND_WORDS(DataModel::Objects::IConstAction, "action");

#undef POLLUX_OBJECT_KIND_WORDS

// The entry under interfaceId of object, which was found under id (null:
// nothing is registered there). A missing object, and an object without that
// entry, are reported to log (may be null) as errors naming the id and, for
// the second, the kind words: "<id>: Unknown identifier (object does not
// exist)." and "<id>: Unknown <kind words> identifier (wrong object type).".
void* GetObjectInterface(Runtime::IDynamicObject* object, const char* id, const char* interfaceId,
                         const char* kindWords, Core::IMessageLog* log);

// The untyped lookup behind GetObjectAs: the entry under interfaceId of the
// object registered under id.
void* LookUpObject(const ISkinDynamicObjectsDictionary& dictionary, const char* id, const char* interfaceId,
                   const char* kindWords, bool report);

// I is one of the kinds above, for example DataModel::IConstCaptureCurve.
template <class I>
I* GetObjectAs(const ISkinDynamicObjectsDictionary& dictionary, const char* id, bool report) {
  return static_cast<I*>(
      LookUpObject(dictionary, id, DataModel::InterfaceIdOf<I>(), TObjectKindWords<I>::Get(), report));
}

}  // namespace AppEngine
}  // namespace Pollux
