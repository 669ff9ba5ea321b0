#pragma once

// The object model a skin's model section builds and its widgets bind to:
// every skin-visible value, action, collection and link under a text id.
//
// A registered object is a dynamic object whose entries map interface id
// texts to the object seen as that interface (never owning it): a read-only
// value answers for the value-changed event provider and its read-only kind,
// a writable value also for its writable kind, a timed value also for the
// refresh time; an action for the action, a collection for one or both
// collection interfaces, a description companion for the parameter
// description alone.
//
// The model owns what is registered with ownership 1 (and what it is handed
// to own) and destroys those objects in Clear, in the reverse order of
// adoption, so that no object outlives one it listens to. Links, wrappers
// and proxies it holds in its lists are disconnected by DisconnectAll before
// anything is destroyed. Single-threaded: everything runs on the thread that
// owns the model; other threads reach it through its thread invoker.

#include <vector>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/objects/Destroy.h"
#include "core/objects/Disconnect.h"
#include "core/objects/Enable.h"
#include "core/serialization/Serializable.h"
#include "core/system/MessageLog.h"
#include "core/text/CharString.h"
#include "core/threads/ThreadInvoker.h"
#include "core/timers/TimerProvider.h"
#include "datamodel/actions/Action.h"
#include "datamodel/capture/CaptureFunction.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureString.h"
#include "datamodel/links/LinkInterfaces.h"
#include "datamodel/proxies/ProxyInterfaces.h"
#include "skin/model/DynamicObjectsDictionary.h"
#include "skin/model/SkinModelExposure.h"

namespace Pollux {
namespace AppEngine {

// Registration flags: the bits of the exposure masks (kExposeObject ...).
// Ownership: 1 hands the object to the model, anything else leaves it with
// the caller. Every registration returns true on success.
class ISkinModel : public virtual Core::IEnable {
 public:
  template <class C>
  using TConstProxy = DataModel::TIConstCaptureObjectProxy<C>;
  template <class C, class W>
  using TProxy = DataModel::TICaptureObjectProxy<C, W>;
  template <class C>
  using TConstTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<C>;
  template <class C, class W>
  using TTimerProxy = DataModel::TICaptureObjectTimerProxy<C, W>;
  using IConstParam = DataModel::IConstCaptureParam;
  using IParam = DataModel::ICaptureParam;
  using IConstCurve = DataModel::IConstCaptureCurve;
  using ICurve = DataModel::ICaptureCurve;
  using IConstSurface = DataModel::IConstCaptureSurface;
  using ISurface = DataModel::ICaptureSurface;
  using IConstString = DataModel::IConstCaptureString;
  using IString = DataModel::ICaptureString;
  using IConstProperty = DataModel::IConstCaptureProperty;
  using IProperty = DataModel::ICaptureProperty;

  virtual const char* GetId() const = 0;
  virtual void SetId(const char* id) = 0;
  // The placeholders that stand for ids that are not registered.
  virtual DataModel::Objects::CCaptureParam& GetMissingParam() = 0;
  virtual DataModel::Objects::CCaptureCurve& GetMissingCurve() = 0;
  virtual DataModel::Objects::CCaptureString& GetMissingString() = 0;
  virtual DataModel::Objects::CCaptureSurface& GetMissingSurface() = 0;
  virtual DataModel::Objects::CAction& GetMissingAction() = 0;
  virtual System::ITimerProvider* GetTimerProvider() const = 0;
  virtual System::IThreadInvoker* GetThreadInvoker() const = 0;

  virtual bool AddParam(const char* id, IParam* param, int flags, int ownership) = 0;
  virtual bool AddDisconnectableParam(
      const char* id, DataModel::TICaptureObjectWrapper<double, DataModel::Objects::IConstParamInfo>* param, int flags,
      int ownership) = 0;
  virtual bool AddTrackedParam(const char* id, TProxy<IConstParam, IParam>* param, int flags, int ownership) = 0;
  virtual bool AddTimedParam(const char* id, TTimerProxy<IConstParam, IParam>* param, int flags, int ownership) = 0;
  virtual bool AddConstParam(const char* id, IConstParam* param, int flags, int ownership) = 0;
  virtual bool AddDisconnectableConstParam(
      const char* id, DataModel::TIConstCaptureObjectWrapper<double, DataModel::Objects::IConstParamInfo>* param,
      int flags, int ownership) = 0;
  virtual bool AddTrackedConstParam(const char* id, TConstProxy<IConstParam>* param, int flags, int ownership) = 0;
  virtual bool AddTimedConstParam(const char* id, TConstTimerProxy<IConstParam>* param, int flags, int ownership) = 0;

  virtual bool AddCurve(const char* id, ICurve* curve, int flags, int ownership) = 0;
  virtual bool AddTrackedCurve(const char* id, TProxy<IConstCurve, ICurve>* curve, int flags, int ownership) = 0;
  virtual bool AddTimedCurve(const char* id, TTimerProxy<IConstCurve, ICurve>* curve, int flags, int ownership) = 0;
  virtual bool AddConstCurve(const char* id, IConstCurve* curve, int flags, int ownership) = 0;
  virtual bool AddDisconnectableConstCurve(
      const char* id,
      DataModel::TIConstCaptureObjectWrapper<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>* curve,
      int flags, int ownership) = 0;
  virtual bool AddTrackedConstCurve(const char* id, TConstProxy<IConstCurve>* curve, int flags, int ownership) = 0;
  virtual bool AddTimedConstCurve(const char* id, TConstTimerProxy<IConstCurve>* curve, int flags, int ownership) = 0;

  virtual bool AddString(const char* id, IString* text, int flags, int ownership) = 0;
  virtual bool AddDisconnectableString(
      const char* id, DataModel::TICaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>* text,
      int flags, int ownership) = 0;
  virtual bool AddTrackedString(const char* id, TProxy<IConstString, IString>* text, int flags, int ownership) = 0;
  virtual bool AddTimedString(const char* id, TTimerProxy<IConstString, IString>* text, int flags, int ownership) = 0;
  virtual bool AddConstString(const char* id, IConstString* text, int flags, int ownership) = 0;
  virtual bool AddDisconnectableConstString(
      const char* id, DataModel::TIConstCaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>* text,
      int flags, int ownership) = 0;
  virtual bool AddTrackedConstString(const char* id, TConstProxy<IConstString>* text, int flags, int ownership) = 0;
  virtual bool AddTimedConstString(const char* id, TConstTimerProxy<IConstString>* text, int flags, int ownership) = 0;

  virtual bool AddTrackedSurface(const char* id, TProxy<IConstSurface, ISurface>* surface, int flags,
                                 int ownership) = 0;
  virtual bool AddTimedSurface(const char* id, TTimerProxy<IConstSurface, ISurface>* surface, int flags,
                               int ownership) = 0;
  virtual bool AddConstSurface(const char* id, IConstSurface* surface, int flags, int ownership) = 0;
  virtual bool AddDisconnectableConstSurface(
      const char* id,
      DataModel::TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>*
          surface,
      int flags, int ownership) = 0;
  virtual bool AddTrackedConstSurface(const char* id, TConstProxy<IConstSurface>* surface, int flags,
                                      int ownership) = 0;
  virtual bool AddTimedConstSurface(const char* id, TConstTimerProxy<IConstSurface>* surface, int flags,
                                    int ownership) = 0;

  virtual bool AddProperty(const char* id, IProperty* property, int flags, int ownership) = 0;
  virtual bool AddTrackedProperty(const char* id, TProxy<IConstProperty, IProperty>* property, int flags,
                                  int ownership) = 0;
  virtual bool AddTimedProperty(const char* id, TTimerProxy<IConstProperty, IProperty>* property, int flags,
                                int ownership) = 0;
  virtual bool AddConstProperty(const char* id, IConstProperty* property, int flags, int ownership) = 0;
  virtual bool AddTrackedConstProperty(const char* id, TConstProxy<IConstProperty>* property, int flags,
                                       int ownership) = 0;
  virtual bool AddTimedConstProperty(const char* id, TConstTimerProxy<IConstProperty>* property, int flags,
                                     int ownership) = 0;

  virtual bool AddAction(const char* id, DataModel::Objects::IConstAction* action, int ownership) = 0;
  // Registers only when flags has 0x01.
  virtual bool AddDisconnectableAction(const char* id, DataModel::Objects::IDisconnectableAction* action, int flags,
                                       int ownership) = 0;
  virtual bool AddConstCollection(const char* id, DataModel::IConstCollection* collection, int ownership) = 0;
  virtual bool AddCollection(const char* id, DataModel::ICollection* collection, int ownership) = 0;
  // Neither touches the enabled state.
  virtual bool AddLink(DataModel::IDisconnectAndPause* link, int ownership) = 0;
  virtual bool AddDisconnectable(Core::IDisconnect* object, int ownership) = 0;
  virtual bool AddOwnedObject(Core::IDestroy* object) = 0;

  virtual ISkinModelExposure& GetExposure() = 0;
  // Reports value changes of the object through the persistent events; false
  // for an id not registered or already persistent.
  virtual bool MakePersistent(const char* id, bool notify) = 0;
  // Publishes the object beyond the model; false for an id not registered or
  // already exposed.
  virtual bool Expose(const char* id) = 0;
  virtual const ISkinDynamicObjectsDictionary& GetExposedObjects() const = 0;
  virtual ISkinDynamicObjectsDictionary& GetExposedObjects() = 0;
  virtual const ISkinDynamicObjectsDictionary& GetPersistentObjects() const = 0;
  virtual ISkinDynamicObjectsDictionary& GetPersistentObjects() = 0;
  virtual const ISkinDynamicObjectsDictionary& GetObjects() const = 0;
  virtual ISkinDynamicObjectsDictionary& GetObjects() = 0;
  // Removes the id from every dictionary; an adopted object stays owned until
  // Clear.
  virtual bool RemoveObject(const char* id) = 0;
  virtual Core::IEventProvider& GetPersistentChangedEvent() const = 0;
  virtual Core::IEventProvider& GetPersistentNotifyEvent() const = 0;
};

class CSkinModel : public virtual ISkinModel, public virtual Serialization::ISerializable {
 public:
  // The saved values of the persistent objects (SkinModelState.h).
  class CState;

  // Neither the timer provider, the invoker nor the log is owned; the log
  // (may be null) receives the duplicate-id reports.
  CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, Core::IMessageLog* log);
  CSkinModel(const CSkinModel&) = delete;
  CSkinModel& operator=(const CSkinModel&) = delete;
  ~CSkinModel() override;

  // Disables the model, detaches the persistence listeners, disconnects the
  // disconnect list and then the links, and empties the link, disconnect and
  // tracked lists. Dictionaries and owned objects stay.
  virtual void DisconnectAll();
  // DisconnectAll, empties the dictionaries and the exposure, then destroys every adopted
  // object, the last adopted first.
  virtual void Clear();

  void SetMessageLog(Core::IMessageLog* log) { m_objects.SetMessageLog(log); }
  // The proxies registered through the tracked operations.
  const std::vector<DataModel::IProxyValueUpdate*>& GetTrackedObjects() const { return m_tracked; }

  // State (SkinModelState.cpp). GetState fills state with the values of the
  // persistent writable objects and the counts of the persistent
  // collections; SetState applies it with the model disabled, resetting
  // what it does not name unless incremental, and leaves the model enabled.
  void GetState(CState& state) const;
  void SetState(const CState& state, bool incremental);
  // The state as the object "state".
  bool Serialize(Serialization::IWriteDataStream& stream) const override;
  // An incremental reader changes only what it holds; a complete one without
  // a readable "state" resets every persistent object. True when "state"
  // was read.
  bool DeSerialize(Serialization::IReadDataStream& stream) override;

  // IEnable: enabling resumes every link, then notifies; disabling notifies,
  // then pauses every link. Nothing happens without a change.
  bool IsEnabled() const override { return m_enabled; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void SetEnabled(bool enabled) override;

  const char* GetId() const override { return m_id.GetCString(); }
  void SetId(const char* id) override { m_id.SetText(id); }
  DataModel::Objects::CCaptureParam& GetMissingParam() override { return m_missingParam; }
  DataModel::Objects::CCaptureCurve& GetMissingCurve() override { return m_missingCurve; }
  DataModel::Objects::CCaptureString& GetMissingString() override { return m_missingString; }
  DataModel::Objects::CCaptureSurface& GetMissingSurface() override { return m_missingSurface; }
  DataModel::Objects::CAction& GetMissingAction() override { return m_missingAction; }
  System::ITimerProvider* GetTimerProvider() const override { return m_timerProvider; }
  System::IThreadInvoker* GetThreadInvoker() const override { return m_threadInvoker; }

  bool AddParam(const char* id, IParam* param, int flags, int ownership) override;
  bool AddDisconnectableParam(const char* id,
                              DataModel::TICaptureObjectWrapper<double, DataModel::Objects::IConstParamInfo>* param,
                              int flags, int ownership) override;
  bool AddTrackedParam(const char* id, TProxy<IConstParam, IParam>* param, int flags, int ownership) override;
  bool AddTimedParam(const char* id, TTimerProxy<IConstParam, IParam>* param, int flags, int ownership) override;
  bool AddConstParam(const char* id, IConstParam* param, int flags, int ownership) override;
  bool AddDisconnectableConstParam(
      const char* id, DataModel::TIConstCaptureObjectWrapper<double, DataModel::Objects::IConstParamInfo>* param,
      int flags, int ownership) override;
  bool AddTrackedConstParam(const char* id, TConstProxy<IConstParam>* param, int flags, int ownership) override;
  bool AddTimedConstParam(const char* id, TConstTimerProxy<IConstParam>* param, int flags, int ownership) override;

  bool AddCurve(const char* id, ICurve* curve, int flags, int ownership) override;
  bool AddTrackedCurve(const char* id, TProxy<IConstCurve, ICurve>* curve, int flags, int ownership) override;
  bool AddTimedCurve(const char* id, TTimerProxy<IConstCurve, ICurve>* curve, int flags, int ownership) override;
  bool AddConstCurve(const char* id, IConstCurve* curve, int flags, int ownership) override;
  bool AddDisconnectableConstCurve(
      const char* id,
      DataModel::TIConstCaptureObjectWrapper<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>* curve,
      int flags, int ownership) override;
  bool AddTrackedConstCurve(const char* id, TConstProxy<IConstCurve>* curve, int flags, int ownership) override;
  bool AddTimedConstCurve(const char* id, TConstTimerProxy<IConstCurve>* curve, int flags, int ownership) override;

  bool AddString(const char* id, IString* text, int flags, int ownership) override;
  bool AddDisconnectableString(
      const char* id, DataModel::TICaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>* text,
      int flags, int ownership) override;
  bool AddTrackedString(const char* id, TProxy<IConstString, IString>* text, int flags, int ownership) override;
  bool AddTimedString(const char* id, TTimerProxy<IConstString, IString>* text, int flags, int ownership) override;
  bool AddConstString(const char* id, IConstString* text, int flags, int ownership) override;
  bool AddDisconnectableConstString(
      const char* id, DataModel::TIConstCaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo>* text,
      int flags, int ownership) override;
  bool AddTrackedConstString(const char* id, TConstProxy<IConstString>* text, int flags, int ownership) override;
  bool AddTimedConstString(const char* id, TConstTimerProxy<IConstString>* text, int flags, int ownership) override;

  bool AddTrackedSurface(const char* id, TProxy<IConstSurface, ISurface>* surface, int flags, int ownership) override;
  bool AddTimedSurface(const char* id, TTimerProxy<IConstSurface, ISurface>* surface, int flags,
                       int ownership) override;
  bool AddConstSurface(const char* id, IConstSurface* surface, int flags, int ownership) override;
  bool AddDisconnectableConstSurface(
      const char* id,
      DataModel::TIConstCaptureObjectWrapper<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>*
          surface,
      int flags, int ownership) override;
  bool AddTrackedConstSurface(const char* id, TConstProxy<IConstSurface>* surface, int flags, int ownership) override;
  bool AddTimedConstSurface(const char* id, TConstTimerProxy<IConstSurface>* surface, int flags,
                            int ownership) override;

  bool AddProperty(const char* id, IProperty* property, int flags, int ownership) override;
  bool AddTrackedProperty(const char* id, TProxy<IConstProperty, IProperty>* property, int flags,
                          int ownership) override;
  bool AddTimedProperty(const char* id, TTimerProxy<IConstProperty, IProperty>* property, int flags,
                        int ownership) override;
  bool AddConstProperty(const char* id, IConstProperty* property, int flags, int ownership) override;
  bool AddTrackedConstProperty(const char* id, TConstProxy<IConstProperty>* property, int flags,
                               int ownership) override;
  bool AddTimedConstProperty(const char* id, TConstTimerProxy<IConstProperty>* property, int flags,
                             int ownership) override;

  bool AddAction(const char* id, DataModel::Objects::IConstAction* action, int ownership) override;
  bool AddDisconnectableAction(const char* id, DataModel::Objects::IDisconnectableAction* action, int flags,
                               int ownership) override;
  bool AddConstCollection(const char* id, DataModel::IConstCollection* collection, int ownership) override;
  bool AddCollection(const char* id, DataModel::ICollection* collection, int ownership) override;
  bool AddLink(DataModel::IDisconnectAndPause* link, int ownership) override;
  bool AddDisconnectable(Core::IDisconnect* object, int ownership) override;
  bool AddOwnedObject(Core::IDestroy* object) override;

  ISkinModelExposure& GetExposure() override { return m_exposure; }
  bool MakePersistent(const char* id, bool notify) override;
  bool Expose(const char* id) override;
  const ISkinDynamicObjectsDictionary& GetExposedObjects() const override { return m_exposed; }
  ISkinDynamicObjectsDictionary& GetExposedObjects() override { return m_exposed; }
  const ISkinDynamicObjectsDictionary& GetPersistentObjects() const override { return m_persistent; }
  ISkinDynamicObjectsDictionary& GetPersistentObjects() override { return m_persistent; }
  const ISkinDynamicObjectsDictionary& GetObjects() const override { return m_objects; }
  ISkinDynamicObjectsDictionary& GetObjects() override { return m_objects; }
  bool RemoveObject(const char* id) override;
  Core::IEventProvider& GetPersistentChangedEvent() const override { return m_persistentChanged; }
  Core::IEventProvider& GetPersistentNotifyEvent() const override { return m_persistentNotify; }

 private:
  template <class T>
  void Adopt(T* object);
  template <class O, class C, class W>
  bool AddValue(const char* id, O* object, C* constObject, W* writable, Core::IRefreshTime* refreshTime, int flags,
                int ownership);
  bool AddValueCompanion(const char* id, int bit, IConstParam* param, IParam* writable);
  void AttachPersistence(Runtime::IDynamicObject& object, bool notify);
  void DetachPersistence(Runtime::IDynamicObject& object);
  void ApplyCollectionCounts(const CState& state);
  void ResetUnnamedObjects(const CState& state);
  void OnPersistentChanged() { m_persistentChanged.Notify(); }
  void OnPersistentNotify() { m_persistentNotify.Notify(); }

  std::vector<DataModel::IDisconnectAndPause*> m_links;
  std::vector<Core::IDisconnect*> m_disconnectables;
  std::vector<DataModel::IProxyValueUpdate*> m_tracked;
  std::vector<Core::IDestroy*> m_owned;
  DataModel::Objects::CCaptureParam m_missingParam;
  DataModel::Objects::CCaptureCurve m_missingCurve;
  DataModel::Objects::CCaptureSurface m_missingSurface;
  DataModel::Objects::CCaptureString m_missingString;
  DataModel::Objects::CAction m_missingAction;
  System::ITimerProvider* m_timerProvider;
  System::IThreadInvoker* m_threadInvoker;
  CDynamicObjectsDictionary m_persistent;
  CDynamicObjectsDictionary m_exposed;
  CDynamicObjectsDictionary m_objects;
  Core::CCharString m_id;
  mutable Core::CEventProvider m_persistentNotify;
  mutable Core::CEventProvider m_persistentChanged;
  mutable Core::CEventProvider m_enabledChanged;
  Core::TCommand<CSkinModel> m_persistentChangeCommand;
  Core::TCommand<CSkinModel> m_persistentNotifyCommand;
  bool m_enabled = false;
  CSkinModelExposure m_exposure;
};

}  // namespace AppEngine
}  // namespace Pollux
