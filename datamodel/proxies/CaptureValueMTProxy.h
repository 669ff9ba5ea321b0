#pragma once

// Cross-thread proxies of parameters and strings (see MTProxyBase.h). The
// proxy keeps two holders: its own value (target thread) and the value the
// source last had (written on the source thread). A change of the source
// records the new value and, when it differs from the proxy's, posts an
// update; the update takes the latest recorded value, so a burst of changes
// between two runs of the target invoker reaches the proxy as one
// notification with the source's last value.

#include "core/text/CharString.h"
#include "core/threads/AutoLock.h"
#include "core/threads/CriticalSection.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/proxies/MTProxyBase.h"
#include "datamodel/proxies/MTProxyDescription.h"

namespace Pollux {
namespace DataModel {

// A parameter value shared between the two threads: one indivisible 64-bit
// value. Values differ unless they compare equal (a NaN always differs).
class CParamFloatValueHolder {
 public:
  double Get() const { return m_value.load(); }
  void Set(double value) { m_value.store(value); }
  bool Differs(double value) const { return !(m_value.load() == value); }
  // Takes value when it differs; true when it did.
  bool Assign(double value) {
    if (!Differs(value)) return false;
    m_value.store(value);
    return true;
  }
  bool Assign(const CParamFloatValueHolder& other) { return Assign(other.Get()); }
  bool Differs(const CParamFloatValueHolder& other) const { return Differs(other.Get()); }

 private:
  std::atomic<double> m_value{0.0};
};

// A text shared between the two threads, under its own lock. A null text
// is the empty text. Get answers the text unlocked: only for the thread that
// is the holder's sole writer.
class CStringValueHolder {
 public:
  const char* Get() const { return m_text.GetCString(); }
  void Set(const char* text) {
    Core::CAutoLock lock(m_lock);
    m_text.SetText(text);
  }
  bool Differs(const char* text) const {
    Core::CAutoLock lock(m_lock);
    return m_text.NotEqualsText(text);
  }
  bool Assign(const char* text) {
    Core::CAutoLock lock(m_lock);
    if (m_text.EqualsText(text)) return false;
    m_text.SetText(text);
    return true;
  }
  // Copies the other's text under its lock, then takes it under this one.
  bool Assign(const CStringValueHolder& other) { return Assign(other.Copy().GetCString()); }
  // Under both locks, the other's first.
  bool Differs(const CStringValueHolder& other) const {
    Core::CAutoLock lock(other.m_lock);
    return Differs(other.m_text.GetCString());
  }
  Core::CCharString Copy() const {
    Core::CAutoLock lock(m_lock);
    return m_text;
  }

 private:
  Core::CCharString m_text;
  mutable System::CCriticalSection m_lock;
};

// C: the source's read-only interface (TIConstCaptureObject<T, Info>); the
// source must outlive the proxy, or tell it that it leaves (LoseSource, or
// through the watch made from its entry).
template <class C, class Info, class T, class Holder>
class TConstCaptureValueMTProxy : public virtual TIConstCaptureObjectProxy<C>, public CMTProxyBase {
 public:
  // Connects on the source thread: listens to the source and its
  // description and reads its value, description and capture state. With
  // entry (may be null), checks and watches the source's entry in the same
  // step (MTProxyBase.h). S is C or a writable interface derived from it:
  // seen as C only once the source is known to be there, since that
  // conversion reads the object.
  template <class S>
  TConstCaptureValueMTProxy(S* source, System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker,
                            const IMTProxySourceEntry* entry = nullptr)
      : CMTProxyBase(targetInvoker, sourceInvoker),
        m_valueListener(this, &TConstCaptureValueMTProxy::OnSourceValueChanged),
        m_descriptionListener(this, &TConstCaptureValueMTProxy::OnSourceDescriptionChanged),
        m_detachStep(this, &TConstCaptureValueMTProxy::DetachFromSource) {
    SetDetachStep(m_detachStep);
    auto follow = [this, source] {
      m_source = source;
      FollowSource(*m_source, m_valueListener, m_descriptionListener, true);
      const T value = m_source->GetValue();
      m_value.Set(value);
      m_recorded.Set(value);
      m_description.Take(m_source->GetInfo());
      TakeSourceCaptureState(m_source->IsCaptured());
    };
    Connect(entry, Core::MakeCallCommand(follow));
    // Unconnected, the source's thread has ended: its description is read
    // here.
    if (!IsConnected() && !HasLostSource()) {
      m_source = source;
      m_description.Take(m_source->GetInfo());
    }
  }
  ~TConstCaptureValueMTProxy() override { Disconnect(); }

  // Target thread.
  T GetValue() const override { return m_value.Get(); }
  // The proxy's own copy of the source's description (MTProxyDescription.h).
  const Info& GetInfo() const override { return m_description.Get(); }
  Info& GetInfo() override { return m_description.Get(); }

  // Target thread: takes the recorded value when it differs from the
  // proxy's and notifies value-changed.
  void UpdateValue() override {
    if (m_value.Assign(m_recorded)) NotifyValueChanged();
  }

 protected:
  Holder m_value;

 private:
  // Source thread.
  void OnSourceValueChanged() {
    m_recorded.Set(m_source->GetValue());
    if (m_value.Differs(m_recorded)) PostUpdate();
  }
  void OnSourceDescriptionChanged() {
    if (m_description.Record(m_source->GetInfo())) PostDescriptionUpdate();
  }
  void DetachFromSource() { FollowSource(*m_source, m_valueListener, m_descriptionListener, false); }
  // Target thread.
  void UpdateDescription() override { m_description.Update(); }

  C* m_source = nullptr;  // set where the source is first read
  Holder m_recorded;
  TMTProxyDescription<Info> m_description;
  Core::TCommand<TConstCaptureValueMTProxy> m_valueListener;
  Core::TCommand<TConstCaptureValueMTProxy> m_descriptionListener;
  Core::TCommand<TConstCaptureValueMTProxy> m_detachStep;
};

// W: the source's writable interface (TICaptureObject<T, Info>).
template <class W, class C, class Info, class T, class Holder>
class TCaptureValueMTProxy : public virtual TICaptureObjectProxy<C, W>,
                             public TConstCaptureValueMTProxy<C, Info, T, Holder> {
  using Base = TConstCaptureValueMTProxy<C, Info, T, Holder>;

 public:
  TCaptureValueMTProxy(W* source, System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker,
                       const IMTProxySourceEntry* entry = nullptr)
      : Base(source, targetInvoker, sourceInvoker, entry), m_writableSource(source) {}

  // Target thread. Keeps the value when it differs, sends it to the source
  // (always, changed or not), then notifies when the proxy's value changed.
  // The source's own adjustment (a clamp) comes back as a posted update.
  // Once the source has left, nothing changes.
  void SetValue(T value) override {
    if (this->HasLostSource()) return;
    const bool changed = this->m_value.Assign(value);
    W* source = m_writableSource;
    this->SendToSource(Core::MakeCallCommand([source, value] { source->SetValue(value); }));
    if (changed) this->NotifyValueChanged();
  }
  void Capture() override { this->ForwardCapture(m_writableSource); }
  void Release() override { this->ForwardRelease(m_writableSource); }

 private:
  W* m_writableSource;
};

using CConstCaptureParamMTProxy =
    TConstCaptureValueMTProxy<IConstCaptureParam, Objects::IConstParamInfo, double, CParamFloatValueHolder>;
using CCaptureParamMTProxy =
    TCaptureValueMTProxy<ICaptureParam, IConstCaptureParam, Objects::IConstParamInfo, double, CParamFloatValueHolder>;
using CConstCaptureStringMTProxy =
    TConstCaptureValueMTProxy<IConstCaptureString, Objects::IConstStringInfo, const char*, CStringValueHolder>;
using CCaptureStringMTProxy = TCaptureValueMTProxy<ICaptureString, IConstCaptureString, Objects::IConstStringInfo,
                                                   const char*, CStringValueHolder>;

}  // namespace DataModel
}  // namespace Pollux
