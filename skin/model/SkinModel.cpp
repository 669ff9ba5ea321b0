/*
 * Fills, switches and empties the tables of a skin model. Values, actions and collections are each
 * wrapped in a dynamic object that refers to them without owning them, and that is registered in
 * m_objects. m_objects owns the dynamic objects, m_owned the adopted objects behind them, and
 * m_exposed and m_persistent only refer to entries of m_objects, so an id has to be registered
 * before Expose or MakePersistent. DisconnectAll stops links and listeners while everything still
 * lives; Clear then deletes, the referring side first.
 */
#include "skin/model/SkinModel.h"

#include <limits>
#include <string>
#include <type_traits>

#include "core/objects/DestroyAdapter.h"
#include "core/objects/DynamicObject.h"
#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "skin/model/ModelInterfaceIds.h"

namespace Pollux {
namespace AppEngine {

using namespace DataModel;
using namespace DataModel::Objects;

namespace {

// The writable part of a read-only registration.
constexpr std::nullptr_t* kNoWritable = nullptr;

// A dynamic object holding, unowned, the entries of a value: its
// value-changed provider, its read-only kind, and the writable kind and the
// refresh time when given.
template <class C, class W>
Runtime::CDynamicObject* MakeValueObject(C* constObject, W* writable, Core::IRefreshTime* refreshTime) {
  auto* object = new Runtime::CDynamicObject;
  // Each pointer is converted to its interface before it is stored, because readers such as
  // AttachPersistence cast the untyped result of GetProperty straight back to that interface.
  Core::IValueChangedEventProvider* events = constObject;
  object->AddObjectProperty(events, false, InterfaceIdOf<Core::IValueChangedEventProvider>());
  object->AddObjectProperty(constObject, false, InterfaceIdOf<C>());
  if constexpr (!std::is_same<W, std::nullptr_t>::value) {
    if (writable != nullptr) object->AddObjectProperty(writable, false, InterfaceIdOf<W>());
  }
  if (refreshTime != nullptr) object->AddRefreshTimeProperty(refreshTime, false);
  return object;
}

bool AddInfoObject(CDynamicObjectsDictionary& objects, const std::string& id, const IConstParamInfo& info) {
  auto* object = new Runtime::CDynamicObject;
  // The entry points at the description that the parameter, curve or surface returned, which has
  // to outlive it. A taken id destroys only the dynamic object.
  object->AddObjectProperty(&info, false, InterfaceIdOf<const IConstParamInfo>());
  return objects.AddObject(id.c_str(), object, true);
}

// The description companions: ".info" of a parameter, ".x_info" and
// ".y_info" of a curve, up to ".z_info" of a surface, each added only when
// the previous one was; texts and custom properties have none.
bool AddInfoCompanions(CDynamicObjectsDictionary& objects, const char* id, IConstCaptureParam* param) {
  return AddInfoObject(objects, std::string(id) + ".info", param->GetInfo());
}
bool AddInfoCompanions(CDynamicObjectsDictionary& objects, const char* id, IConstCaptureCurve* curve) {
  // A refused companion does not undo the earlier ones: with "c.y_info" taken, "c" and "c.x_info"
  // stay registered and the result is false.
  const IConstCurveInfo& info = curve->GetInfo();
  return AddInfoObject(objects, std::string(id) + ".x_info", info.GetXInfo()) &&
         AddInfoObject(objects, std::string(id) + ".y_info", info.GetYInfo());
}
bool AddInfoCompanions(CDynamicObjectsDictionary& objects, const char* id, IConstCaptureSurface* surface) {
  const IConstSurfaceInfo& info = surface->GetInfo();
  return AddInfoObject(objects, std::string(id) + ".x_info", info.GetXInfo()) &&
         AddInfoObject(objects, std::string(id) + ".y_info", info.GetYInfo()) &&
         AddInfoObject(objects, std::string(id) + ".z_info", info.GetZInfo());
}
// The overloads above win only for the exact read-only pointer type. A derived pointer would match
// this template better and get no descriptions, which is why callers cast to the read-only kind
// first.
template <class C>
bool AddInfoCompanions(CDynamicObjectsDictionary&, const char*, C*) {
  return true;
}

}  // namespace

// Besides handing log to m_objects, which reports duplicate ids there, this prepares a placeholder
// of each kind, named "?" and described as not found. The parameter and the axes of the curve and
// surface share a range of 0 to 0.
CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                       Core::IMessageLog* log)
    : m_timerProvider(timerProvider),
      m_threadInvoker(threadInvoker),
      m_objects(log),
      m_persistentChangeCommand(this, &CSkinModel::OnPersistentChanged),
      m_persistentNotifyCommand(this, &CSkinModel::OnPersistentNotify) {
  CParamInfo unknown(2, 0.0, 0.0, 0.0, "", "", "", nullptr, nullptr);
  unknown.SetMin(0.0);
  unknown.SetMax(0.0);
  unknown.SetUnit("?");
  unknown.SetName("?");

  m_missingParam.GetParamInfo().CopyFrom(unknown);
  m_missingParam.GetParamInfo().SetDescription("Parameter not found");
  m_missingParam.SetValue(0.0);

  CCurveInfo& curve = m_missingCurve.GetCurveInfo();
  curve.SetDescription("Curve not found");
  curve.SetXInfo(unknown);
  curve.SetYInfo(unknown);
  curve.SetName("?");

  CSurfaceInfo& surface = m_missingSurface.GetSurfaceInfo();
  surface.SetDescription("Surface not found");
  surface.SetXInfo(unknown);
  surface.SetYInfo(unknown);
  surface.SetZInfo(unknown);
  surface.SetName("?");

  m_missingString.GetStringInfo().SetDescription("String not found");
  m_missingString.GetStringInfo().SetName("?");
  m_missingString.SetValue("?");

  m_missingAction.GetActionInfo().SetName("?");
  m_missingAction.GetActionInfo().SetDescription("Action not found");
}

CSkinModel::~CSkinModel() {
  DisconnectAll();
  Clear();
}

template <class T>
void CSkinModel::Adopt(T* object) {
  // The adapter gives every type the same IDestroy handle, so one list can hold them all. The
  // order of that list matters, as Clear deletes from the back.
  m_owned.push_back(new CoreUtilities::TDestroyAdapter<T>(object));
}

// Registers a value: the object under its id (0x01), its description
// companions (0x02), adoption or destruction (ownership 1), and for a
// parameter its ".default", ".min" and ".max" companions (0x04 to 0x10).
template <class O, class C, class W>
bool CSkinModel::AddValue(const char* id, O* object, C* constObject, W* writable, Core::IRefreshTime* refreshTime,
                          int flags, int ownership) {
  // A failure stops the later steps but takes nothing back. For a parameter "speed", flags 0x07
  // give "speed", "speed.info" and "speed.default"; if "speed.info" is taken, "speed" stays, the
  // default is not tried and the result is false.
  bool result = true;
  if ((flags & kExposeObject) != 0)
    result = m_objects.AddObject(id, MakeValueObject(constObject, writable, refreshTime), true);
  if (result && (flags & kExposeInfo) != 0) result = AddInfoCompanions(m_objects, id, constObject);
  // Ownership passes whether or not the registration worked, so the caller must not delete an
  // owned object after a false. It is adopted even then, because an entry made before the failure
  // may point at it. With flags 0 no entry does, and the object is gone on return although the
  // result is true.
  if (ownership == 1) {
    if (flags != 0) {
      Adopt(object);
    } else {
      delete object;  // referenced nowhere
      return result;
    }
  }
  // This follows the adoption so that the companion wrappers stand behind the parameter in m_owned
  // and are deleted before it. Without a writable interface the companions are read-only as well.
  if constexpr (std::is_same<C, IConstCaptureParam>::value) {
    IParam* writableParam = nullptr;
    if constexpr (std::is_same<W, IParam>::value) writableParam = writable;
    for (int bit : {kExposeDefault, kExposeMin, kExposeMax}) {
      if (result && (flags & bit) != 0) result = AddValueCompanion(id, bit, constObject, writableParam) && result;
    }
  }
  return result;
}

// A ".default", ".min" or ".max" companion: a wrapper over the parameter's
// description publishing that field, with a renamed copy of the description
// (a writable one opened to every finite value).
bool CSkinModel::AddValueCompanion(const char* id, int bit, IConstParam* param, IParam* writable) {
  const char* suffix = bit == kExposeDefault ? ".default" : bit == kExposeMin ? ".min" : ".max";
  const char* nameSuffix = bit == kExposeDefault ? " Default" : bit == kExposeMin ? " Min" : " Max";
  IConstParamInfo& info = param->GetInfo();
  // Only the companion is described by this copy, so renaming it and changing its range leave the
  // parameter's own description alone. A parameter named "Gain" gives "Gain Min"; a null name
  // counts as empty, since std::string cannot be built from null.
  CParamInfo copy(info);
  copy.SetName((std::string(info.GetName() != nullptr ? info.GetName() : "") + nameSuffix).c_str());

  double (IConstParamInfo::*getter)() const = bit == kExposeDefault ? &IConstParamInfo::GetDefault
                                              : bit == kExposeMin   ? &IConstParamInfo::GetMin
                                                                    : &IConstParamInfo::GetMax;
  // A writable parameter whose description is not an IParamInfo yields null here and gets the
  // read-only wrapper, for there is no setter to call.
  IParamInfo* writableInfo = writable != nullptr ? dynamic_cast<IParamInfo*>(&writable->GetInfo()) : nullptr;
  Runtime::CDynamicObject* object;
  Core::IDestroy* adopted;
  if (writableInfo != nullptr) {
    // For a range of 0 to 10 with default 5, ".min" gets default 0, ".max" gets 10 and ".default"
    // keeps the copied 5.
    if (bit == kExposeMin) copy.SetDefault(info.GetMin());
    if (bit == kExposeMax) copy.SetDefault(info.GetMax());
    // lowest() is the most negative finite double; min() would be the smallest positive normal one
    // and shut out zero and negative limits.
    copy.SetMin(std::numeric_limits<double>::lowest());
    copy.SetMax(std::numeric_limits<double>::max());
    void (IParamInfo::*setter)(double) = bit == kExposeDefault ? &IParamInfo::SetDefault
                                         : bit == kExposeMin   ? &IParamInfo::SetMin
                                                               : &IParamInfo::SetMax;
    // The wrapper works on the parameter's live description through the two member pointers, so a
    // write to ".max" moves the parameter's own limit. It must be deleted before the parameter.
    TICaptureObjectWrapper<double, IConstParamInfo>* wrapper = MakeCaptureValueWrapper(
        writableInfo, copy, getter, setter, nullptr, nullptr, &writableInfo->GetChangedEventProvider());
    object = MakeValueObject<IConstCaptureParam, ICaptureParam>(wrapper, wrapper, nullptr);
    adopted = new CoreUtilities::TDestroyAdapter<TICaptureObjectWrapper<double, IConstParamInfo>>(wrapper);
  } else {
    // Nothing can be written, so the range closes on the present value: for 0 to 10, ".min" spans
    // 0 to 0 and ".max" 10 to 10, each with that value as default, while ".default" keeps 0 to 10.
    if (bit == kExposeMin) {
      copy.SetMax(info.GetMin());
      copy.SetDefault(info.GetMin());
    } else if (bit == kExposeMax) {
      copy.SetMin(info.GetMax());
      copy.SetDefault(info.GetMax());
    }
    TIConstCaptureObjectWrapper<double, IConstParamInfo>* wrapper =
        MakeConstCaptureValueWrapper(&info, copy, getter, &info.GetChangedEventProvider());
    object = MakeValueObject<IConstCaptureParam, std::nullptr_t>(wrapper, nullptr, nullptr);
    adopted = new CoreUtilities::TDestroyAdapter<TIConstCaptureObjectWrapper<double, IConstParamInfo>>(wrapper);
  }
  // On a refusal AddObject has already destroyed the dynamic object, but that held the wrapper
  // unowned, so the wrapper has to be deleted here.
  if (!m_objects.AddObject((std::string(id) + suffix).c_str(), object, true)) {
    delete adopted;  // the wrapper with it
    return false;
  }
  m_owned.push_back(adopted);
  return true;
}

bool CSkinModel::AddParam(const char* id, IParam* param, int flags, int ownership) {
  return AddValue(id, param, static_cast<IConstParam*>(param), param, nullptr, flags, ownership);
}

bool CSkinModel::AddDisconnectableParam(const char* id, TICaptureObjectWrapper<double, IConstParamInfo>* param,
                                        int flags, int ownership) {
  // Taken before AddValue, which deletes an owned parameter when flags is 0: converting its
  // pointer to a virtual base afterwards would read freed memory. For the same reason the list
  // takes the object only when flags is not 0.
  Core::IDisconnect* disconnect = param;
  const bool result =
      AddValue(id, param, static_cast<IConstParam*>(param), static_cast<IParam*>(param), nullptr, flags, ownership);
  if (result && flags != 0) m_disconnectables.push_back(disconnect);
  return result;
}

bool CSkinModel::AddTrackedParam(const char* id, TProxy<IConstParam, IParam>* param, int flags, int ownership) {
  IProxyValueUpdate* update = param;
  const bool result =
      AddValue(id, param, static_cast<IConstParam*>(param), static_cast<IParam*>(param), nullptr, flags, ownership);
  if (result && flags != 0) m_tracked.push_back(update);
  return result;
}

bool CSkinModel::AddTimedParam(const char* id, TTimerProxy<IConstParam, IParam>* param, int flags, int ownership) {
  // The proxy is its own refresh time and is published as such beside the value interfaces; it
  // joins neither m_tracked nor m_disconnectables.
  return AddValue(id, param, static_cast<IConstParam*>(param), static_cast<IParam*>(param),
                  static_cast<Core::IRefreshTime*>(param), flags, ownership);
}

bool CSkinModel::AddConstParam(const char* id, IConstParam* param, int flags, int ownership) {
  return AddValue(id, param, param, kNoWritable, nullptr, flags, ownership);
}

bool CSkinModel::AddDisconnectableConstParam(const char* id,
                                             TIConstCaptureObjectWrapper<double, IConstParamInfo>* param, int flags,
                                             int ownership) {
  Core::IDisconnect* disconnect = param;
  const bool result = AddValue(id, param, static_cast<IConstParam*>(param), kNoWritable, nullptr, flags, ownership);
  if (result && flags != 0) m_disconnectables.push_back(disconnect);
  return result;
}

bool CSkinModel::AddTrackedConstParam(const char* id, TConstProxy<IConstParam>* param, int flags, int ownership) {
  IProxyValueUpdate* update = param;
  const bool result = AddValue(id, param, static_cast<IConstParam*>(param), kNoWritable, nullptr, flags, ownership);
  if (result && flags != 0) m_tracked.push_back(update);
  return result;
}

bool CSkinModel::AddTimedConstParam(const char* id, TConstTimerProxy<IConstParam>* param, int flags, int ownership) {
  return AddValue(id, param, static_cast<IConstParam*>(param), kNoWritable, static_cast<Core::IRefreshTime*>(param),
                  flags, ownership);
}

// Curves, strings, surfaces and custom properties follow the same pattern.
#define POLLUX_SKIN_MODEL_KIND(Kind, IConstK, IK)                                                                     \
  bool CSkinModel::AddTracked##Kind(const char* id, TProxy<IConstK, IK>* object, int flags, int ownership) {          \
    IProxyValueUpdate* update = object;                                                                               \
    const bool result =                                                                                               \
        AddValue(id, object, static_cast<IConstK*>(object), static_cast<IK*>(object), nullptr, flags, ownership);     \
    if (result && flags != 0) m_tracked.push_back(update);                                                            \
    return result;                                                                                                    \
  }                                                                                                                   \
  bool CSkinModel::AddTimed##Kind(const char* id, TTimerProxy<IConstK, IK>* object, int flags, int ownership) {       \
    return AddValue(id, object, static_cast<IConstK*>(object), static_cast<IK*>(object),                              \
                    static_cast<Core::IRefreshTime*>(object), flags, ownership);                                      \
  }                                                                                                                   \
  bool CSkinModel::AddConst##Kind(const char* id, IConstK* object, int flags, int ownership) {                        \
    return AddValue(id, object, object, kNoWritable, nullptr, flags, ownership);                                      \
  }                                                                                                                   \
  bool CSkinModel::AddTrackedConst##Kind(const char* id, TConstProxy<IConstK>* object, int flags, int ownership) {    \
    IProxyValueUpdate* update = object;                                                                               \
    const bool result = AddValue(id, object, static_cast<IConstK*>(object), kNoWritable, nullptr, flags, ownership);  \
    if (result && flags != 0) m_tracked.push_back(update);                                                            \
    return result;                                                                                                    \
  }                                                                                                                   \
  bool CSkinModel::AddTimedConst##Kind(const char* id, TConstTimerProxy<IConstK>* object, int flags, int ownership) { \
    return AddValue(id, object, static_cast<IConstK*>(object), kNoWritable, static_cast<Core::IRefreshTime*>(object), \
                    flags, ownership);                                                                                \
  }

// Each line defines five methods, for Curve AddTrackedCurve, AddTimedCurve, AddConstCurve,
// AddTrackedConstCurve and AddTimedConstCurve. Flags 0x04 to 0x10 register nothing for these kinds
// but, not being 0, still have an owned object adopted rather than deleted.
POLLUX_SKIN_MODEL_KIND(Curve, IConstCurve, ICurve)
POLLUX_SKIN_MODEL_KIND(String, IConstString, IString)
POLLUX_SKIN_MODEL_KIND(Surface, IConstSurface, ISurface)
POLLUX_SKIN_MODEL_KIND(Property, IConstProperty, IProperty)
#undef POLLUX_SKIN_MODEL_KIND

bool CSkinModel::AddCurve(const char* id, ICurve* curve, int flags, int ownership) {
  return AddValue(id, curve, static_cast<IConstCurve*>(curve), curve, nullptr, flags, ownership);
}

bool CSkinModel::AddDisconnectableConstCurve(
    const char* id, TIConstCaptureObjectWrapper<const Math::IFunction&, IConstCurveInfo>* curve, int flags,
    int ownership) {
  Core::IDisconnect* disconnect = curve;
  const bool result = AddValue(id, curve, static_cast<IConstCurve*>(curve), kNoWritable, nullptr, flags, ownership);
  if (result && flags != 0) m_disconnectables.push_back(disconnect);
  return result;
}

bool CSkinModel::AddString(const char* id, IString* text, int flags, int ownership) {
  // A text has no descriptions or value companions, so 0x01 is the only flag that registers
  // anything, though flags 0x07 succeed as well.
  return AddValue(id, text, static_cast<IConstString*>(text), text, nullptr, flags, ownership);
}

bool CSkinModel::AddDisconnectableString(const char* id, TICaptureObjectWrapper<const char*, IConstStringInfo>* text,
                                         int flags, int ownership) {
  Core::IDisconnect* disconnect = text;
  const bool result =
      AddValue(id, text, static_cast<IConstString*>(text), static_cast<IString*>(text), nullptr, flags, ownership);
  if (result && flags != 0) m_disconnectables.push_back(disconnect);
  return result;
}

bool CSkinModel::AddDisconnectableConstString(const char* id,
                                              TIConstCaptureObjectWrapper<const char*, IConstStringInfo>* text,
                                              int flags, int ownership) {
  Core::IDisconnect* disconnect = text;
  const bool result = AddValue(id, text, static_cast<IConstString*>(text), kNoWritable, nullptr, flags, ownership);
  if (result && flags != 0) m_disconnectables.push_back(disconnect);
  return result;
}

bool CSkinModel::AddDisconnectableConstSurface(
    const char* id, TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, IConstSurfaceInfo>* surface, int flags,
    int ownership) {
  Core::IDisconnect* disconnect = surface;
  // For a surface, flags 0x03 ask for four entries: the id itself, ".x_info", ".y_info" and
  // ".z_info". It joins m_disconnectables only when all of them were added.
  const bool result =
      AddValue(id, surface, static_cast<IConstSurface*>(surface), kNoWritable, nullptr, flags, ownership);
  if (result && flags != 0) m_disconnectables.push_back(disconnect);
  return result;
}

bool CSkinModel::AddProperty(const char* id, IProperty* property, int flags, int ownership) {
  return AddValue(id, property, static_cast<IConstProperty*>(property), property, nullptr, flags, ownership);
}

bool CSkinModel::AddAction(const char* id, IConstAction* action, int ownership) {
  auto* object = new Runtime::CDynamicObject;
  object->AddObjectProperty(action, false, InterfaceIdOf<IConstAction>());
  // On a taken id the dictionary destroys the new dynamic object, while an owned action is still
  // adopted, so the caller's pointer stays valid until Clear either way.
  const bool result = m_objects.AddObject(id, object, true);
  if (ownership == 1) Adopt(action);
  return result;
}

bool CSkinModel::AddDisconnectableAction(const char* id, IDisconnectableAction* action, int flags, int ownership) {
  bool result = true;
  // Only 0x01 registers anything. Flags 0x02 alone give no entry, yet an owned action is adopted
  // and disconnected with the rest; flags 0 delete it and return before the list can take its
  // pointer.
  if ((flags & kExposeObject) != 0) {
    auto* object = new Runtime::CDynamicObject;
    object->AddObjectProperty(static_cast<IConstAction*>(action), false, InterfaceIdOf<IConstAction>());
    result = m_objects.AddObject(id, object, true);
  }
  if (ownership == 1) {
    if (flags == 0) {
      delete action;
      return result;
    }
    Adopt(action);
  }
  if (result && flags != 0) m_disconnectables.push_back(action);
  return result;
}

bool CSkinModel::AddConstCollection(const char* id, IConstCollection* collection, int ownership) {
  auto* object = new Runtime::CDynamicObject;
  object->AddObjectProperty(collection, false, InterfaceIdOf<IConstCollection>());
  const bool result = m_objects.AddObject(id, object, true);
  if (ownership == 1) Adopt(collection);
  // A collection adopted under a taken id lives on with its items, whose
  // links listen to the model's objects: it is disconnected with the rest.
  if (result || ownership == 1) m_disconnectables.push_back(collection);
  return result;
}

bool CSkinModel::AddCollection(const char* id, ICollection* collection, int ownership) {
  auto* object = new Runtime::CDynamicObject;
  // The read-only entry is needed on a writable collection too: AttachPersistence finds the
  // count-changed event only through it.
  object->AddObjectProperty(static_cast<IConstCollection*>(collection), false, InterfaceIdOf<IConstCollection>());
  object->AddObjectProperty(collection, false, InterfaceIdOf<ICollection>());
  const bool result = m_objects.AddObject(id, object, true);
  if (ownership == 1) Adopt(collection);
  if (result || ownership == 1) m_disconnectables.push_back(collection);
  return result;
}

bool CSkinModel::AddLink(IDisconnectAndPause* link, int ownership) {
  // SetEnabled and DisconnectAll reach the link through this raw pointer, so an unowned one must
  // live until DisconnectAll. Adding neither pauses nor resumes it: the next change of the enabled
  // state is the first to do so.
  m_links.push_back(link);
  if (ownership == 1) Adopt(link);
  return true;
}

bool CSkinModel::AddDisconnectable(Core::IDisconnect* object, int ownership) {
  m_disconnectables.push_back(object);
  if (ownership == 1) Adopt(object);
  return true;
}

bool CSkinModel::AddOwnedObject(Core::IDestroy* object) {
  m_owned.push_back(object);
  return true;
}

void CSkinModel::AttachPersistence(Runtime::IDynamicObject& object, bool notify) {
  // Values are followed through their value-changed event, collections through their item count.
  // An action or a description has neither entry, so nothing is attached, and MakePersistent still
  // succeeds.
  Core::IEventProvider* event = nullptr;
  if (auto* value = static_cast<Core::IValueChangedEventProvider*>(
          object.GetProperty(InterfaceIdOf<Core::IValueChangedEventProvider>()))) {
    event = &value->GetValueChangedEvent();
  } else if (auto* collection = static_cast<IConstCollection*>(object.GetProperty(InterfaceIdOf<IConstCollection>()))) {
    event = &collection->GetCountChangedEvent();
  }
  if (event == nullptr) return;
  event->AppendListener(m_persistentChangeCommand);
  if (notify) event->AppendListener(m_persistentNotifyCommand);
}

void CSkinModel::DetachPersistence(Runtime::IDynamicObject& object) {
  // Has to choose the event as AttachPersistence does. Whether notify was asked for is not
  // recorded, and RemoveObject also passes objects never made persistent, so both removals rely on
  // RemoveListener accepting a listener that is not attached.
  Core::IEventProvider* event = nullptr;
  if (auto* value = static_cast<Core::IValueChangedEventProvider*>(
          object.GetProperty(InterfaceIdOf<Core::IValueChangedEventProvider>()))) {
    event = &value->GetValueChangedEvent();
  } else if (auto* collection = static_cast<IConstCollection*>(object.GetProperty(InterfaceIdOf<IConstCollection>()))) {
    event = &collection->GetCountChangedEvent();
  }
  if (event == nullptr) return;
  event->RemoveListener(m_persistentChangeCommand);
  event->RemoveListener(m_persistentNotifyCommand);
}

bool CSkinModel::MakePersistent(const char* id, bool notify) {
  Runtime::IDynamicObject* object = m_objects.GetObject(id);
  if (object == nullptr) return false;
  // The table refuses an id it already holds before any listener is attached, so a second call for
  // "volume" returns false and adds no second listener.
  if (!m_persistent.AddObject(id, object, false)) return false;
  AttachPersistence(*object, notify);
  return true;
}

bool CSkinModel::Expose(const char* id) {
  Runtime::IDynamicObject* object = m_objects.GetObject(id);
  if (object == nullptr) return false;
  return m_exposed.AddObject(id, object, false);
}

bool CSkinModel::RemoveObject(const char* id) {
  // Listeners are detached and the two referring entries removed while the object lives, since the
  // last call destroys it. Companions such as "id.min" stay registered, and an adopted value lives
  // on until Clear.
  if (Runtime::IDynamicObject* object = m_objects.GetObject(id)) DetachPersistence(*object);
  m_exposed.RemoveObject(id);
  m_persistent.RemoveObject(id);
  return m_objects.RemoveObject(id);
}

void CSkinModel::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  // Links resume before listeners hear of enabling and pause only after they hear of disabling, so
  // they are running during both notifications. m_enabled changes before each one, so a listener
  // asking for the state sees the new value.
  if (enabled) {
    for (IDisconnectAndPause* link : m_links) link->Pause(false);
    m_enabled = true;
    m_enabledChanged.Notify();
  } else {
    m_enabled = false;
    m_enabledChanged.Notify();
    for (IDisconnectAndPause* link : m_links) link->Pause(true);
  }
}

void CSkinModel::DisconnectAll() {
  // The state change goes first, while links and listeners are intact. Persistence is detached
  // next, so a value that changes during the disconnects below does not reach the persistence
  // commands.
  SetEnabled(false);
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> persistent(m_persistent.CreateIterator());
  for (persistent->Reset(); !persistent->IsDone(); persistent->Next()) DetachPersistence(*persistent->GetCurrent());
  for (Core::IDisconnect* object : m_disconnectables) object->Disconnect();
  for (IDisconnectAndPause* link : m_links) link->Disconnect();
  m_links.clear();
  m_disconnectables.clear();
  m_tracked.clear();
}

void CSkinModel::Clear() {
  DisconnectAll();
  // The referring tables go before m_objects, which destroys the dynamic objects they point at.
  // The values in m_owned go after it, since those dynamic objects point at them.
  m_exposed.Clear();
  m_persistent.Clear();
  m_objects.Clear();
  // The next skin refers to its own ids only.
  m_exposure.Clear();
  // The last adopted first: an object never outlives one it listens to (a
  // parameter's value companions go before the parameter).
  std::vector<Core::IDestroy*> owned;
  // The swap keeps m_owned empty while destructors run, so one that calls back into the model
  // cannot change the list being walked. For a parameter adopted before its ".default" and ".min",
  // the order is ".min", ".default", parameter.
  owned.swap(m_owned);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) delete *it;
}

}  // namespace AppEngine
}  // namespace Pollux
