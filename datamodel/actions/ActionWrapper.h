#pragma once

// Actions made from member functions of an owner object, so that an owner
// offers its commands to skins and menus without one class per command.
//
// The owner's members: execute (no argument; required), is-enabled getter
// (returns bool), enabled-changed event getter (returns the owner's
// Core::IEventProvider&) and, for the writable wrapper, the set-enabled
// setter (takes a bool). They may be declared by the owner's class or any of
// its bases, const or not; every one but execute may be null.
//
// A wrapper owns its description, its commands and its event provider, never
// the owner, the invoker or the owner's event, which must outlive it. With
// an event getter, the wrapper listens to the owner's event from
// construction to destruction and passes every notification on through its
// own event. Executing never consults the enabled state: whoever executes an
// action tests IsEnabled first. No locks: construction, destruction and the
// enabled state belong to one thread.

#include <cstddef>
#include <memory>

#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/threads/AutoLock.h"
#include "core/threads/CriticalSection.h"
#include "core/threads/ThreadInvoker.h"
#include "datamodel/actions/Action.h"
#include "datamodel/wrappers/MemberBinding.h"

namespace Pollux {
namespace DataModel {
namespace Objects {

// Executing runs the owner's member at once on the calling thread. Without a
// getter the wrapper keeps the enabled flag itself (true at first); with a
// getter IsEnabled reads the owner and remembers what it read, and
// SetEnabled compares with that. SetEnabled hands a change to the setter
// when there is one and notifies, unless the owner has both a setter and an
// event: then the owner announces the change and the wrapper passes it on,
// so listeners hear it once.
template <class T>
class TActionWrapper : public virtual IAction {
 public:
  template <class Execute, class Getter = std::nullptr_t, class EventGetter = std::nullptr_t,
            class Setter = std::nullptr_t>
  TActionWrapper(T* owner, Execute execute, Getter isEnabled = nullptr, EventGetter enabledChangedEvent = nullptr,
                 Setter setEnabled = nullptr)
      : m_execute(owner, execute),
        m_isEnabled(Detail::TBind<bool>::Make(owner, isEnabled)),
        m_setEnabled(Detail::TBind<void, bool>::Make(owner, setEnabled)),
        m_ownerEvent(Detail::TBind<Core::IEventProvider&>::Make(owner, enabledChangedEvent)),
        m_forwarder(this, &TActionWrapper::NotifyEnabledChanged) {
    if (m_ownerEvent.IsBound()) m_ownerEvent.Call().AppendListener(m_forwarder);
  }
  TActionWrapper(const TActionWrapper&) = delete;
  TActionWrapper& operator=(const TActionWrapper&) = delete;
  ~TActionWrapper() override {
    if (m_ownerEvent.IsBound()) m_ownerEvent.Call().RemoveListener(m_forwarder);
  }

  bool IsEnabled() const override {
    if (m_isEnabled.IsBound()) m_enabled = m_isEnabled.Call();
    return m_enabled;
  }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }
  void SetEnabled(bool enabled) override {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (m_setEnabled.IsBound()) m_setEnabled.Call(enabled);
    if (!(m_setEnabled.IsBound() && m_ownerEvent.IsBound())) m_enabledChanged.Notify();
  }

  void Execute() override { m_execute.Execute(); }

  const IConstActionInfo& GetActionInfo() const override { return m_info; }
  // The description, for the owner to fill (the name is the menu text).
  CActionInfo& GetActionInfo() { return m_info; }

 private:
  void NotifyEnabledChanged() { m_enabledChanged.Notify(); }

  CActionInfo m_info;
  Core::TCommand<T> m_execute;
  Core::Detail::TBoundMember<bool> m_isEnabled;
  Core::Detail::TBoundMember<void, bool> m_setEnabled;
  Core::Detail::TBoundMember<Core::IEventProvider&> m_ownerEvent;
  mutable Core::CEventProvider m_enabledChanged;
  Core::TCommand<TActionWrapper> m_forwarder;
  mutable bool m_enabled = true;
};

// Executing posts the owner's member to the thread invoker and returns at
// once; the member runs later on the invoker's thread, once per execution,
// in order. Execute may be called on any thread. The enabled state is the
// owner's getter's answer, true without one.
//
// Each execution travels as a command of its own, owned by the invoker, that
// shares one pending record with the wrapper. Destroying the wrapper marks
// the record dead, so executions still queued then run nothing; one that is
// running meanwhile on another thread is waited for. An execution the invoker
// refuses (no window yet) is lost without a report.
template <class T>
class TConstAsyncActionWrapper : public virtual IConstAction {
 public:
  template <class Execute, class Getter = std::nullptr_t, class EventGetter = std::nullptr_t>
  TConstAsyncActionWrapper(System::IThreadInvoker* invoker, T* owner, Execute execute, Getter isEnabled = nullptr,
                           EventGetter enabledChangedEvent = nullptr)
      : m_invoker(invoker),
        m_execute(owner, execute),
        m_pending(std::make_shared<CPendingRecord>()),
        m_isEnabled(Detail::TBind<bool>::Make(owner, isEnabled)),
        m_ownerEvent(Detail::TBind<Core::IEventProvider&>::Make(owner, enabledChangedEvent)),
        m_forwarder(this, &TConstAsyncActionWrapper::NotifyEnabledChanged) {
    if (m_ownerEvent.IsBound()) m_ownerEvent.Call().AppendListener(m_forwarder);
  }
  TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
  TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;
  ~TConstAsyncActionWrapper() override {
    if (m_ownerEvent.IsBound()) m_ownerEvent.Call().RemoveListener(m_forwarder);
    Core::CAutoLock lock(m_pending->lock);
    m_pending->alive = false;
  }

  bool IsEnabled() const override { return m_isEnabled.IsBound() ? m_isEnabled.Call() : true; }
  Core::IEventProvider& GetEnabledChangedEvent() const override { return m_enabledChanged; }

  void Execute() override {
    if (m_invoker) m_invoker->InvokeAsync(new CPostedExecution(m_pending, m_execute), true);
  }

  const IConstActionInfo& GetActionInfo() const override { return m_info; }
  // The description, for the owner to fill (the name is the menu text).
  CActionInfo& GetActionInfo() { return m_info; }

  System::IThreadInvoker* GetInvoker() const { return m_invoker; }

 private:
  // Whether the wrapper still lives; shared by the wrapper and every
  // execution it posted.
  struct CPendingRecord {
    System::CCriticalSection lock;
    bool alive = true;
  };

  // One posted execution: runs the owner's member while the wrapper lives.
  // The lock is held while the member runs, so the wrapper's destructor on
  // another thread waits for it; on the same thread (the member destroys its
  // own action) the re-entrant lock lets it through and the record outlives
  // the wrapper.
  class CPostedExecution : public Core::ICommand {
   public:
    CPostedExecution(std::shared_ptr<CPendingRecord> record, const Core::TCommand<T>& command)
        : m_record(std::move(record)), m_command(command) {}
    void Execute() override {
      Core::CAutoLock lock(m_record->lock);
      if (m_record->alive) m_command.Execute();
    }

   private:
    std::shared_ptr<CPendingRecord> m_record;
    Core::TCommand<T> m_command;
  };

  void NotifyEnabledChanged() { m_enabledChanged.Notify(); }

  CActionInfo m_info;
  System::IThreadInvoker* m_invoker;
  Core::TCommand<T> m_execute;
  std::shared_ptr<CPendingRecord> m_pending;
  Core::Detail::TBoundMember<bool> m_isEnabled;
  Core::Detail::TBoundMember<Core::IEventProvider&> m_ownerEvent;
  mutable Core::CEventProvider m_enabledChanged;
  Core::TCommand<TConstAsyncActionWrapper> m_forwarder;
};

}  // namespace Objects
}  // namespace DataModel
}  // namespace Pollux
