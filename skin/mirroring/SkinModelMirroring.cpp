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

EKind KindOf(Runtime::IDynamicObject& object, void*& entry) {
  const char* const ids[] = {
      InterfaceIdOf<ICaptureSurface>(),    InterfaceIdOf<IConstCaptureSurface>(), InterfaceIdOf<ICaptureCurve>(),
      InterfaceIdOf<IConstCaptureCurve>(), InterfaceIdOf<ICaptureParam>(),        InterfaceIdOf<IConstCaptureParam>(),
      InterfaceIdOf<ICaptureString>(),     InterfaceIdOf<IConstCaptureString>(),
  };
  for (int kind = 0; kind < static_cast<int>(EKind::kNone); ++kind) {
    entry = object.GetProperty(ids[kind]);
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

// Registers proxy (owned) with the function of target's matching its kind;
// the proxy, or null when the registration failed (and destroyed it).
template <class P, class O>
CMTProxyBase* Register(ISkinModel& target, bool (ISkinModel::*add)(const char*, O*, int, int), const char* key,
                       P* proxy, int flags) {
  return (target.*add)(key, proxy, flags, 1) ? proxy : nullptr;
}

CMTProxyBase* RegisterProxy(ISkinModel& target, const CExposedObject& item, int flags,
                            System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker) {
  const char* key = item.key.c_str();
  void* entry = item.entry;
  switch (item.kind) {
    case EKind::kSurface:
      return Register(target, &ISkinModel::AddTrackedSurface, key,
                      new CCaptureSurfaceMTProxy(static_cast<ICaptureSurface*>(entry), targetInvoker, sourceInvoker),
                      flags);
    case EKind::kConstSurface:
      return Register(
          target, &ISkinModel::AddTrackedConstSurface, key,
          new CConstCaptureSurfaceMTProxy(static_cast<IConstCaptureSurface*>(entry), targetInvoker, sourceInvoker),
          flags);
    case EKind::kCurve:
      return Register(target, &ISkinModel::AddTrackedCurve, key,
                      new CCaptureCurveMTProxy(static_cast<ICaptureCurve*>(entry), targetInvoker, sourceInvoker),
                      flags);
    case EKind::kConstCurve:
      return Register(
          target, &ISkinModel::AddTrackedConstCurve, key,
          new CConstCaptureCurveMTProxy(static_cast<IConstCaptureCurve*>(entry), targetInvoker, sourceInvoker), flags);
    case EKind::kParam:
      return Register(target, &ISkinModel::AddTrackedParam, key,
                      new CCaptureParamMTProxy(static_cast<ICaptureParam*>(entry), targetInvoker, sourceInvoker),
                      flags);
    case EKind::kConstParam:
      return Register(
          target, &ISkinModel::AddTrackedConstParam, key,
          new CConstCaptureParamMTProxy(static_cast<IConstCaptureParam*>(entry), targetInvoker, sourceInvoker), flags);
    case EKind::kString:
      return Register(target, &ISkinModel::AddTrackedString, key,
                      new CCaptureStringMTProxy(static_cast<ICaptureString*>(entry), targetInvoker, sourceInvoker),
                      flags);
    case EKind::kConstString:
      return Register(
          target, &ISkinModel::AddTrackedConstString, key,
          new CConstCaptureStringMTProxy(static_cast<IConstCaptureString*>(entry), targetInvoker, sourceInvoker),
          flags);
    case EKind::kNone:
      break;
  }
  return nullptr;
}

struct CMadeProxy {
  Runtime::IDynamicObject* object;  // the source object it stands for
  std::string id;                   // its id in the source's exposed objects
  CMTProxyBase* proxy;
};

// On the source thread: each proxy hears its source leave the source's
// exposed objects (an item of the source's model goes). A source already
// gone again is left alone: its proxy follows nothing that changes.
void WatchSources(ISkinModel& source, const std::vector<CMadeProxy>& made) {
  auto watch = [&source, &made] {
    ISkinDynamicObjectsDictionary& exposed = source.GetExposedObjects();
    for (const CMadeProxy& each : made) {
      if (exposed.GetObject(each.id.c_str()) != each.object) continue;
      CMTProxyBase* proxy = each.proxy;
      each.proxy->HoldSourceWatch(
          exposed.WatchEntry(each.id.c_str(), Core::MakeCallCommand([proxy] { proxy->LoseSource(); })));
    }
  };
  System::IThreadInvoker* invoker = source.GetThreadInvoker();
  if (invoker != nullptr) invoker->InvokeSync(Core::MakeCallCommand(watch), true);
}

}  // namespace

bool ProxySkinModelObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* filter) {
  System::IThreadInvoker* targetInvoker = target.GetThreadInvoker();
  System::IThreadInvoker* sourceInvoker = source.GetThreadInvoker();
  bool result = true;
  std::vector<CMadeProxy> made;
  for (const CExposedObject& item : CollectExposedObjects(source)) {
    if (item.kind == EKind::kNone) continue;
    const int flags = FlagsOf(item.kind, item.key, filter);
    if (flags == 0) continue;
    CMTProxyBase* proxy = RegisterProxy(target, item, flags, targetInvoker, sourceInvoker);
    result = proxy != nullptr && result;
    if (proxy != nullptr && proxy->IsConnected()) made.push_back(CMadeProxy{item.object, item.id, proxy});
  }
  if (!made.empty()) WatchSources(source, made);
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
