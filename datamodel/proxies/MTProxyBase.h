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
//
// A source may leave before the proxy (an object of a collection item of the
// source's model, when the item goes): told so on the source thread, while
// the source still lives, the proxy detaches from it at once and from then on
// touches it no more. It keeps its last value, capture state and
// description; a write to it changes nothing, and its gestures reach nothing
// beyond its own events. A proxy given its source's entry in the source's
// model checks and watches that entry in the source-thread step that
// connects it, so that the source cannot leave unheard in between; a source
// that left before that step is never read, and the proxy is lost from the
// start, with its default value and description.

#include <atomic>
#include <memory>

#include "core/events/CallCommand.h"
#include "core/events/Command.h"
#include "core/events/EventProvider.h"
#include "core/events/ValueChangedEventProvider.h"
#include "core/objects/Capture.h"
#include "core/objects/Disconnect.h"
#include "core/threads/ThreadInvoker.h"
#include "datamodel/proxies/ProxyInterfaces.h"

namespace Pollux {
namespace DataModel {

// The entry a proxy's source is registered under in its model. Asked only
// in the step that connects the proxy (on the source thread, or here when
// that thread has ended), and not kept.
class IMTProxySourceEntry {
 public:
  // Whether the entry still holds the source the proxy was made for; when it
  // does not, the source may be gone.
  virtual bool HoldsSource() const = 0;
  // A watch on the entry, owned by the caller, that runs leave (owned by the
  // watch) once, while the source still lives, when the source leaves the
  // entry; null (leave destroyed) when nothing tells that.
  virtual Core::IDisconnect* Watch(Core::ICommand* leave) const = 0;

 protected:
  ~IMTProxySourceEntry() = default;
};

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

  // Source thread, while the source still lives: the source leaves. The
  // proxy detaches from it now and never reaches it again. Once only.
  void LoseSource();
  // Any thread.
  bool HasLostSource() const { return m_sourceLost.load(); }

 protected:
  // Neither invoker is owned; both must outlive the proxy.
  CMTProxyBase(System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker);
  ~CMTProxyBase() override;

  // Runs connect (an owned command) on the source thread and waits for it;
  // afterwards notifies captured when the source was captured. With an entry
  // (null for none), the same step first checks that the entry still holds
  // the source (when it does not, the proxy is lost and connect does not
  // run) and afterwards watches it: its watch is kept until the proxy goes,
  // and the source leaving loses it. When the source thread has ended, only
  // the check runs, here.
  void Connect(const IMTProxySourceEntry* entry, Core::ICommand* connect);
  // The first step of destruction: withdraws the queued steps and, on the
  // source thread, lets go of the source watch and detaches from a source
  // that has not left. When the source's invoker no longer runs commands,
  // its thread has ended and the step runs here instead, so no listener
  // outlives the proxy. Safe to call twice; the derived proxy calls it from
  // its destructor, while its detach step still lives.
  void Disconnect();
  // The step that takes every listener the proxy put on the source off it
  // (a member command of the derived proxy, set while it is constructed; run
  // on the source thread, and never called virtually, so that a source
  // leaving while the proxy is being destroyed meets no half-destroyed
  // object).
  void SetDetachStep(Core::ICommand& detach) { m_detach = &detach; }

  // Source thread: listeners of the source's capture events, and the
  // capture state read while connecting.
  void AttachCaptureListeners(Core::IConstCapture& source);
  void DetachCaptureListeners(Core::IConstCapture& source);
  // Source thread: puts on (or takes off) every listener a proxy keeps on
  // its source C: its capture events, and value and description to its
  // value-changed event and its description's changed event.
  template <class C>
  void FollowSource(C& source, Core::ICommand& value, Core::ICommand& description, bool follow) {
    Core::IEventProvider& values = source.GetValueChangedEvent();
    Core::IEventProvider& descriptions = source.GetInfo().GetChangedEventProvider();
    if (follow) {
      AttachCaptureListeners(source);
      values.AppendListener(value);
      descriptions.AppendListener(description);
    } else {
      DetachCaptureListeners(source);
      values.RemoveListener(value);
      descriptions.RemoveListener(description);
    }
  }
  void TakeSourceCaptureState(bool captured);
  // Source thread: queue an update or a capture synchronisation.
  void PostUpdate() { Post(&CMTProxyBase::RunUpdate); }
  void PostCaptureSync() { Post(&CMTProxyBase::SyncCapture); }
  void PostDescriptionUpdate() { Post(&CMTProxyBase::RunDescriptionUpdate); }
  // Target thread: takes over the source's changed description.
  virtual void UpdateDescription() = 0;

  // Target thread: the gestures of a writable proxy.
  // The source W is reached only on its thread, and only while it has not
  // left: even seeing it as its capture interface reads the object.
  template <class W>
  void ForwardCapture(W* source) {
    ForwardGesture(true, Core::MakeCallCommand([source] { source->Capture(); }));
  }
  template <class W>
  void ForwardRelease(W* source) {
    ForwardGesture(false, Core::MakeCallCommand([source] { source->Release(); }));
  }
  // Runs command (owned) on the source thread and waits, unless the source
  // has left by then; false when it did not run.
  bool SendToSource(Core::ICommand* command);
  void NotifyValueChanged() { m_valueChangedEvent.Notify(); }

 private:
  struct CToken {
    std::atomic<CMTProxyBase*> proxy;
  };
  class CPostedStep;

  class CSourceStep;

  void Post(void (CMTProxyBase::*step)());
  void RunUpdate() { UpdateValue(); }
  void RunDescriptionUpdate() { UpdateDescription(); }
  // Sets the proxy's captured flag, sends step (owned) to the source and
  // notifies when the flag changed.
  void ForwardGesture(bool capture, Core::ICommand* step);
  void DisconnectOnSourceThread();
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
  std::atomic<bool> m_sourceLost{false};
  // What tells the proxy that its source leaves; disconnected and destroyed
  // on the source thread when the proxy goes.
  std::unique_ptr<Core::IDisconnect> m_sourceWatch;  // source thread
  Core::ICommand* m_detach = nullptr;
};

}  // namespace DataModel
}  // namespace Pollux
