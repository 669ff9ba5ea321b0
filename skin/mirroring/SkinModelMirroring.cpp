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
      CExposedObject item{prefix + ids->GetValue(), objects->GetCurrent(), EKind::kNone, nullptr};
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

bool RegisterProxy(ISkinModel& target, const CExposedObject& item, int flags, System::IThreadInvoker* targetInvoker,
                   System::IThreadInvoker* sourceInvoker) {
  const char* key = item.key.c_str();
  void* entry = item.entry;
  switch (item.kind) {
    case EKind::kSurface:
      return target.AddTrackedSurface(
          key, new CCaptureSurfaceMTProxy(static_cast<ICaptureSurface*>(entry), targetInvoker, sourceInvoker), flags,
          1);
    case EKind::kConstSurface:
      return target.AddTrackedConstSurface(
          key, new CConstCaptureSurfaceMTProxy(static_cast<IConstCaptureSurface*>(entry), targetInvoker, sourceInvoker),
          flags, 1);
    case EKind::kCurve:
      return target.AddTrackedCurve(
          key, new CCaptureCurveMTProxy(static_cast<ICaptureCurve*>(entry), targetInvoker, sourceInvoker), flags, 1);
    case EKind::kConstCurve:
      return target.AddTrackedConstCurve(
          key, new CConstCaptureCurveMTProxy(static_cast<IConstCaptureCurve*>(entry), targetInvoker, sourceInvoker),
          flags, 1);
    case EKind::kParam:
      return target.AddTrackedParam(
          key, new CCaptureParamMTProxy(static_cast<ICaptureParam*>(entry), targetInvoker, sourceInvoker), flags, 1);
    case EKind::kConstParam:
      return target.AddTrackedConstParam(
          key, new CConstCaptureParamMTProxy(static_cast<IConstCaptureParam*>(entry), targetInvoker, sourceInvoker),
          flags, 1);
    case EKind::kString:
      return target.AddTrackedString(
          key, new CCaptureStringMTProxy(static_cast<ICaptureString*>(entry), targetInvoker, sourceInvoker), flags, 1);
    case EKind::kConstString:
      return target.AddTrackedConstString(
          key, new CConstCaptureStringMTProxy(static_cast<IConstCaptureString*>(entry), targetInvoker, sourceInvoker),
          flags, 1);
    case EKind::kNone:
      break;
  }
  return true;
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
    result = RegisterProxy(target, item, flags, targetInvoker, sourceInvoker) && result;
  }
  return result;
}

bool ShareSkinModelObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* filter) {
  bool result = true;
  for (const CExposedObject& item : CollectExposedObjects(source)) {
    if (filter != nullptr && filter->GetCurveMask(item.key.c_str()) == 0) continue;
    result = target.GetObjects().AddObject(item.key.c_str(), item.object, false) && result;
  }
  return result;
}

}  // namespace AppEngine
}  // namespace Pollux
