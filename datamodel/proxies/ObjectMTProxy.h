#pragma once

// Cross-thread proxies of curves and surfaces (see MTProxyBase.h). Each
// change of the source costs one clone on the source thread, which becomes
// the pending copy; an update is posted only when nothing was pending, so
// at most one update per proxy is queued however fast the source changes,
// and the update takes the newest copy.

#include <memory>

#include "core/threads/AutoLock.h"
#include "core/threads/CriticalSection.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/proxies/MTProxyBase.h"
#include "datamodel/proxies/MTProxyDescription.h"

namespace Pollux {
namespace DataModel {

// C: the source's read-only interface (TIConstCaptureObject<const F&,
// Info>), F the function type (Math::IFunction or Math::IBinaryFunction).
template <class C, class Info, class F>
class TConstObjectMTProxy : public virtual TIConstCaptureObjectProxy<C>, public CMTProxyBase {
 public:
  // With entry (may be null), checks and watches the source's entry in the
  // connect step (MTProxyBase.h). S is C or a writable interface derived
  // from it: seen as C only once the source is known to be there, since
  // that conversion reads the object.
  template <class S>
  TConstObjectMTProxy(S* source, System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker,
                      const IMTProxySourceEntry* entry = nullptr)
      : CMTProxyBase(targetInvoker, sourceInvoker),
        m_valueListener(this, &TConstObjectMTProxy::OnSourceValueChanged),
        m_descriptionListener(this, &TConstObjectMTProxy::OnSourceDescriptionChanged),
        m_detachStep(this, &TConstObjectMTProxy::DetachFromSource) {
    SetDetachStep(m_detachStep);
    auto follow = [this, source] {
      m_source = source;
      FollowSource(*m_source, m_valueListener, m_descriptionListener, true);
      m_current.reset(m_source->GetValue().Clone());
      m_description.Take(m_source->GetInfo());
      TakeSourceCaptureState(m_source->IsCaptured());
    };
    Connect(entry, Core::MakeCallCommand(follow));
    // Unconnected, the source's thread has ended: the description is read
    // here, and the proxy stands for its default (so does a proxy whose
    // source left before it connected).
    if (!IsConnected() && !HasLostSource()) {
      m_source = source;
      m_description.Take(m_source->GetInfo());
    }
    if (!m_current) m_current.reset(m_description.Get().GetDefaultValue().Clone());
  }
  ~TConstObjectMTProxy() override {
    Disconnect();
    Core::CAutoLock lock(m_lock);
    delete m_pending;
    m_pending = nullptr;
  }

  // Target thread; valid until the value changes.
  const F& GetValue() const override { return *m_current; }
  // The proxy's own copy of the source's description (MTProxyDescription.h).
  const Info& GetInfo() const override { return m_description.Get(); }
  Info& GetInfo() override { return m_description.Get(); }

  // Target thread: makes the pending copy current and notifies.
  void UpdateValue() override {
    F* taken = nullptr;
    {
      Core::CAutoLock lock(m_lock);
      taken = m_pending;
      m_pending = nullptr;
    }
    if (taken == nullptr) return;
    m_current.reset(taken);
    NotifyValueChanged();
  }

 protected:
  // Target thread: a clone of function becomes current (cloned before the
  // current copy goes: function may be it).
  const F& StoreCurrent(const F& function) {
    m_current.reset(function.Clone());
    return *m_current;
  }

 private:
  // Source thread.
  void OnSourceValueChanged() {
    F* copy = m_source->GetValue().Clone();
    F* replaced = nullptr;
    {
      Core::CAutoLock lock(m_lock);
      replaced = m_pending;
      m_pending = copy;
    }
    delete replaced;
    if (replaced == nullptr) PostUpdate();
  }
  void OnSourceDescriptionChanged() {
    if (m_description.Record(m_source->GetInfo())) PostDescriptionUpdate();
  }
  void DetachFromSource() { FollowSource(*m_source, m_valueListener, m_descriptionListener, false); }
  // Target thread.
  void UpdateDescription() override { m_description.Update(); }

  C* m_source = nullptr;  // set where the source is first read
  System::CCriticalSection m_lock;
  std::unique_ptr<F> m_current;
  F* m_pending = nullptr;  // guarded by m_lock
  TMTProxyDescription<Info> m_description;
  Core::TCommand<TConstObjectMTProxy> m_valueListener;
  Core::TCommand<TConstObjectMTProxy> m_descriptionListener;
  Core::TCommand<TConstObjectMTProxy> m_detachStep;
};

// W: the source's writable interface.
template <class W, class C, class Info, class F>
class TObjectMTProxy : public virtual TICaptureObjectProxy<C, W>, public TConstObjectMTProxy<C, Info, F> {
  using Base = TConstObjectMTProxy<C, Info, F>;

 public:
  TObjectMTProxy(W* source, System::IThreadInvoker* targetInvoker, System::IThreadInvoker* sourceInvoker,
                 const IMTProxySourceEntry* entry = nullptr)
      : Base(source, targetInvoker, sourceInvoker, entry), m_writableSource(source) {}

  // Target thread: keeps a clone and sends it to the source. Nothing is
  // notified here: the source's change comes back as a posted update. Once
  // the source has left, nothing changes.
  void SetValue(const F& function) override {
    if (this->HasLostSource()) return;
    const F* current = &this->StoreCurrent(function);
    W* source = m_writableSource;
    this->SendToSource(Core::MakeCallCommand([source, current] { source->SetValue(*current); }));
  }
  void Capture() override { this->ForwardCapture(m_writableSource); }
  void Release() override { this->ForwardRelease(m_writableSource); }

 private:
  W* m_writableSource;
};

using CConstCaptureCurveMTProxy = TConstObjectMTProxy<IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction>;
using CCaptureCurveMTProxy =
    TObjectMTProxy<ICaptureCurve, IConstCaptureCurve, Objects::IConstCurveInfo, Math::IFunction>;
using CConstCaptureSurfaceMTProxy =
    TConstObjectMTProxy<IConstCaptureSurface, Objects::IConstSurfaceInfo, Math::IBinaryFunction>;
using CCaptureSurfaceMTProxy =
    TObjectMTProxy<ICaptureSurface, IConstCaptureSurface, Objects::IConstSurfaceInfo, Math::IBinaryFunction>;

}  // namespace DataModel
}  // namespace Pollux
