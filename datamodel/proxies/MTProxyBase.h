#pragma once

// What every cross-thread proxy shares. A cross-thread proxy is a capture
// object of one thread (the target thread: the proxy's owner and its
// consumers) standing for a capture object of another (the source thread).
// It keeps its own copy of the source's value and capture state, follows the
// source through steps posted to the target thread, and sends the target's
// writes and gestures to the source thread, waiting for them.
//
// Threads: the source thread only posts and never waits for the target
// thread; the target thread waits for the source thread (connect,
// disconnect, writes, gestures). The flags and values both threads read are
// atomics or guarded by locks held only to copy or swap, never while
// notifying.
//
// A posted step carries a shared token instead of the proxy's address: the
// proxy empties the token when it goes, so a step still queued on the target
// invoker runs nothing. The proxy is destroyed on the target thread.

#include <atomic>
#include <memory>

#include "core/events/CallCommand.h"
#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/events/ValueChangedEventProvider.h"
#include "core/objects/Capture.h"
#include "core/threads/ThreadInvoker.h"
#include "datamodel/proxies/ProxyInterfaces.h"

namespace Pollux {
namespace DataModel {

class CMTProxyBase : public virtual Core::IValueChangedEventProvider,
                     public virtual Core::IConstCapture,
                     public virtual IProxyValueUpdate {
 public:
  CMTProxyBase(const CMTProxyBase&) = delete;
  CMTProxyBase& operator=(const CMTProxyBase&) = delete;

  // The proxy's own events, raised on the target thread.
  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChangedEvent; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }
  bool IsCaptured() const override { return m_proxyCaptured.load(); }

  System::IThreadInvoker* GetTargetInvoker() const { return m_targetInvoker; }
  System::IThreadInvoker* GetSourceInvoker() const { return m_sourceInvoker; }
  // False when the source thread could not run the connect step (its
  // invoker no longer runs commands): the proxy then follows nothing.
  bool IsConnected() const { return m_connected; }

  // Target thread: takes the source's recorded capture state when it differs
  // from the proxy's, notifying captured or released.
  void SyncCapture();

 protected:
  // Neither invoker is owned; both must outlive the proxy.
  CMTProxyBase(System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker);
  ~CMTProxyBase() override;

  // Runs connect (an owned command) on the source thread and waits for it;
  // afterwards notifies captured when the source was captured.
  void Connect(Core::ICommand* connect);
  // The first step of destruction: withdraws the queued steps and runs
  // disconnect (an owned command) on the source thread. When the source's
  // invoker no longer runs commands, its thread has ended and the step runs
  // here instead, so no listener outlives the proxy. Safe to call twice.
  void Disconnect(Core::ICommand* disconnect);

  // Source thread: listeners of the source's capture events, and the
  // capture state read while connecting.
  void AttachCaptureListeners(Core::IConstCapture& source);
  void DetachCaptureListeners(Core::IConstCapture& source);
  void TakeSourceCaptureState(bool captured);
  // Source thread: queue an update or a capture synchronisation.
  void PostUpdate() { Post(&CMTProxyBase::RunUpdate); }
  void PostCaptureSync() { Post(&CMTProxyBase::SyncCapture); }

  // Target thread: the gestures of a writable proxy.
  void ForwardCapture(Core::ICapture& source);
  void ForwardRelease(Core::ICapture& source);
  // Runs command (owned) on the source thread and waits; false when it did
  // not run.
  bool SendToSource(Core::ICommand* command) { return m_sourceInvoker->InvokeSync(command, true); }
  void NotifyValueChanged() { m_valueChangedEvent.Notify(); }

 private:
  struct CToken {
    std::atomic<CMTProxyBase*> proxy;
  };
  class CPostedStep;

  void Post(void (CMTProxyBase::*step)());
  void RunUpdate() { UpdateValue(); }
  void OnSourceCaptured();
  void OnSourceReleased();

  mutable Core::CEventProvider m_valueChangedEvent;
  mutable Core::CEventProvider m_capturedEvent;
  mutable Core::CEventProvider m_releasedEvent;
  System::IThreadInvoker* m_targetInvoker;
  System::IThreadInvoker* m_sourceInvoker;
  std::atomic<bool> m_proxyCaptured{false};
  std::atomic<bool> m_recordedCaptured{false};
  std::shared_ptr<CToken> m_token;
  Core::TCommand<CMTProxyBase> m_capturedListener;
  Core::TCommand<CMTProxyBase> m_releasedListener;
  bool m_connected = false;
};

}  // namespace DataModel
}  // namespace Pollux
