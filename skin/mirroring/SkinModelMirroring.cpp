#include "skin/mirroring/SkinModelMirroring.h"

#include <memory>
#include <string>
#include <vector>

#include "core/events/CallCommand.h"
#include "datamodel/proxies/CaptureValueMTProxy.h"
#include "datamodel/proxies/ObjectMTProxy.h"

namespace Pollux {
namespace AppEngine {

using namespace DataModel;

namespace {

// The kinds a cross-thread proxy exists for, in the order they are tried.
enum class EKind {
  kSurface,
  kConstSurface,
  kCurve,
  kConstCurve,
  kParam,
  kConstParam,
  kString,
  kConstString,
  kNone,
};

struct CExposedObject {
  std::string key;
  std::string id;  // in the source's exposed objects
  Runtime::IDynamicObject* object;
  EKind kind;
  void* entry;  // the object seen as its kind's interface
};

// The id of the interface an object of kind is seen as.
const char* InterfaceIdOfKind(EKind kind) {
  static const char* const ids[] = {
      InterfaceIdOf<ICaptureSurface>(),    InterfaceIdOf<IConstCaptureSurface>(), InterfaceIdOf<ICaptureCurve>(),
      InterfaceIdOf<IConstCaptureCurve>(), InterfaceIdOf<ICaptureParam>(),        InterfaceIdOf<IConstCaptureParam>(),
      InterfaceIdOf<ICaptureString>(),     InterfaceIdOf<IConstCaptureString>(),
  };
  return ids[static_cast<int>(kind)];
}

EKind KindOf(Runtime::IDynamicObject& object, void*& entry) {
  for (int kind = 0; kind < static_cast<int>(EKind::kNone); ++kind) {
    entry = object.GetProperty(InterfaceIdOfKind(static_cast<EKind>(kind)));
    if (entry != nullptr) return static_cast<EKind>(kind);
  }
  return EKind::kNone;
}

// The exposed objects of source with their keys, walked on source's thread
// (here when its invoker no longer runs commands: its thread has ended).
std::vector<CExposedObject> CollectExposedObjects(ISkinModel& source) {
  std::vector<CExposedObject> found;
  auto walk = [&source, &found] {
    ISkinDynamicObjectsDictionary& exposed = source.GetExposedObjects();
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(exposed.CreateIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(exposed.CreateIdIterator());
    std::string prefix = source.GetId();
    if (!prefix.empty()) prefix += '.';
    objects->Reset();
    ids->Reset();
    for (; !objects->IsDone() && !ids->IsDone(); objects->Next(), ids->Next()) {
      CExposedObject item{prefix + ids->GetValue(), ids->GetValue(), objects->GetCurrent(), EKind::kNone, nullptr};
      item.kind = KindOf(*item.object, item.entry);
      found.push_back(std::move(item));
    }
  };
  System::IThreadInvoker* invoker = source.GetThreadInvoker();
  if (invoker == nullptr || !invoker->InvokeSync(Core::MakeCallCommand(walk), true)) walk();
  return found;
}

// The registration flags of an object of kind under key; 0 skips it.
int FlagsOf(EKind kind, const std::string& key, const ISkinModelExposure* filter) {
  const int all = kExposeObject | kExposeInfo | kExposeDefault;
  if (filter == nullptr) return all;
  switch (kind) {
    case EKind::kSurface:
    case EKind::kConstSurface:
      return filter->GetSurfaceMask(key.c_str());
    case EKind::kCurve:
    case EKind::kConstCurve:
      return filter->GetCurveMask(key.c_str());
    case EKind::kParam:
    case EKind::kConstParam:
      return filter->GetParamMask(key.c_str());
    case EKind::kString:
    case EKind::kConstString:
      return filter->GetStringMask(key.c_str()) != 0 ? all : 0;
    case EKind::kNone:
      break;
  }
  return 0;
}

// The entry an exposed object was collected from in the source's exposed
// objects, checked and watched by its proxy in the step that connects it.
// It holds the source while it holds the same object, still seen as the same
// interface (a new object in the place of one that went may share its
// address).
class CExposedEntry : public IMTProxySourceEntry {
 public:
  CExposedEntry(ISkinModel& source, const CExposedObject& item) : m_source(source), m_item(item) {}
  bool HoldsSource() const override {
    Runtime::IDynamicObject* object = m_source.GetExposedObjects().GetObject(m_item.id.c_str());
    return object != nullptr && object == m_item.object &&
           object->GetProperty(InterfaceIdOfKind(m_item.kind)) == m_item.entry;
  }
  Core::IDisconnect* Watch(Core::ICommand* leave) const override {
    return m_source.GetExposedObjects().WatchEntry(m_item.id.c_str(), leave);
  }

 private:
  ISkinModel& m_source;
  const CExposedObject& m_item;
};

// Makes the proxy of one exposed object.
struct CProxyMaker {
  void* object;  // seen as its kind's interface
  System::IThreadInvoker* targetInvoker;
  System::IThreadInvoker* sourceInvoker;
  const IMTProxySourceEntry* sourceEntry;
  // A new proxy P of the object seen as I.
  template <class P, class I>
  P* New() const {
    return new P(static_cast<I*>(object), targetInvoker, sourceInvoker, sourceEntry);
  }
};

// Registers the proxy of item (owned by target) with the function of
// target's matching its kind; false when the registration failed (and
// destroyed it).
bool RegisterProxy(ISkinModel& target, const CExposedObject& item, int flags, const CProxyMaker& make) {
  const char* key = item.key.c_str();
  switch (item.kind) {
    case EKind::kSurface:
      return target.AddTrackedSurface(key, make.New<CCaptureSurfaceMTProxy, ICaptureSurface>(), flags, 1);
    case EKind::kConstSurface:
      return target.AddTrackedConstSurface(key, make.New<CConstCaptureSurfaceMTProxy, IConstCaptureSurface>(), flags,
                                           1);
    case EKind::kCurve:
      return target.AddTrackedCurve(key, make.New<CCaptureCurveMTProxy, ICaptureCurve>(), flags, 1);
    case EKind::kConstCurve:
      return target.AddTrackedConstCurve(key, make.New<CConstCaptureCurveMTProxy, IConstCaptureCurve>(), flags, 1);
    case EKind::kParam:
      return target.AddTrackedParam(key, make.New<CCaptureParamMTProxy, ICaptureParam>(), flags, 1);
    case EKind::kConstParam:
      return target.AddTrackedConstParam(key, make.New<CConstCaptureParamMTProxy, IConstCaptureParam>(), flags, 1);
    case EKind::kString:
      return target.AddTrackedString(key, make.New<CCaptureStringMTProxy, ICaptureString>(), flags, 1);
    case EKind::kConstString:
      return target.AddTrackedConstString(key, make.New<CConstCaptureStringMTProxy, IConstCaptureString>(), flags, 1);
    case EKind::kNone:
      break;
  }
  return false;
}

}  // namespace

bool ProxySkinModelObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* filter) {
  System::IThreadInvoker* targetInvoker = target.GetThreadInvoker();
  System::IThreadInvoker* sourceInvoker = source.GetThreadInvoker();
  bool result = true;
  for (const CExposedObject& item : CollectExposedObjects(source)) {
    if (item.kind == EKind::kNone) continue;
    const int flags = FlagsOf(item.kind, item.key, filter);
    if (flags == 0) continue;
    const CExposedEntry entry(source, item);
    result =
        RegisterProxy(target, item, flags, CProxyMaker{item.entry, targetInvoker, sourceInvoker, &entry}) && result;
  }
  return result;
}

bool ShareSkinModelObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* filter) {
  bool result = true;
  for (const CExposedObject& item : CollectExposedObjects(source)) {
    if (filter != nullptr && filter->GetCurveMask(item.key.c_str()) == 0) continue;
    const bool added = target.GetObjects().AddObject(item.key.c_str(), item.object, false);
    result = added && result;
    if (!added) continue;
    // When the object leaves the source (an item of it goes), its entry
    // leaves the target too, and whatever bound it there lets go.
    ISkinModel* shared = &target;
    const std::string key = item.key;
    CObjectWatch* watch = source.GetExposedObjects().WatchEntry(
        item.id.c_str(), Core::MakeCallCommand([shared, key] { shared->RemoveObject(key.c_str()); }));
    if (watch != nullptr) target.AddDisconnectable(watch, 1);
  }
  return result;
}

}  // namespace AppEngine
}  // namespace Pollux
