#pragma once

// Timer proxies of strings, curves, surfaces and custom properties: they
// carry a value published by a capture-object factory (typically written on
// the audio side) to the thread of a timer. The source's change only sets a
// flag; at the next tick the proxy takes one fresh copy, keeps it as its own
// value and raises its value-changed event, so its listeners see at most one
// change per tick whatever the source's rate. Writes and gestures through a
// writable proxy go to the source at once.

#include <memory>
#include <type_traits>

#include "core/objects/Ownership.h"
#include "datamodel/capture/CaptureKinds.h"
#include "datamodel/factories/CaptureObjectFactory.h"
#include "datamodel/proxies/TimerProxyBase.h"

namespace Pollux {
namespace DataModel {

namespace Detail {

// The proxy's own copy of the value.
template <class T>
class TProxyCopy;

template <>
class TProxyCopy<const char*> {
 public:
  // May be null.
  const char* Get() const { return m_text.get(); }
  // Takes a new[] text (null allowed); the previous one is freed.
  void Adopt(char* text) { m_text.reset(text); }
  void Store(const char* text) { m_text.reset(TFactoryCopy<const char*>::Copy(text)); }

 private:
  std::unique_ptr<char[]> m_text;
};

template <class X>
class TProxyCopy<const X&> {
 public:
  const X& Get() const { return *m_object.Get(); }
  bool IsEmpty() const { return m_object.Get() == nullptr; }
  // Takes an owned object; null keeps the previous copy.
  void Adopt(X* object) {
    if (object != nullptr) m_object.Set(object, true);
  }
  void Store(const X& value) {
    // Cloned before the held copy goes: value may be it.
    const X* copy = value.Clone();
    m_object.Set(copy, true);
  }

 private:
  Core::TOwnership<const X> m_object;
};

template <class T, class Info>
void TakeFirstCopy(TProxyCopy<T>& copy, const TIConstCaptureObjectFactory<T, Info>& source) {
  copy.Adopt(source.GetValue());
  if constexpr (!std::is_same<T, const char*>::value) {
    // A factory that holds nothing yet stands for its description's default.
    if (copy.IsEmpty()) copy.Adopt(CopyDefaultValue(source.GetInfo()));
  }
}

}  // namespace Detail

template <class T, class Info>
class TConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<T, Info>>,
                                      public CTimerProxyBase {
 public:
  // Listens to source, takes its first copy and starts a timer of 50 ms.
  // The source and the timer provider must outlive the proxy.
  TConstCaptureObjectTimerProxy(TIConstCaptureObjectFactory<T, Info>& source, System::ITimerProvider& timerProvider)
      : CTimerProxyBase(source, source, timerProvider), m_source(&source) {
    Detail::TakeFirstCopy(m_value, source);
    Start();
  }
  ~TConstCaptureObjectTimerProxy() override { Stop(); }

  // The proxy's copy; the source is not read.
  T GetValue() const override { return m_value.Get(); }
  const Info& GetInfo() const override { return m_source->GetInfo(); }
  Info& GetInfo() override { return m_source->GetInfo(); }

  // When the source changed: one fresh copy, then the value-changed event
  // (always, values are not compared).
  void UpdateValue() override {
    // Cleared before reading: a change signalled during the read is taken
    // at the next tick.
    if (!TakeSourceChanged()) return;
    m_value.Adopt(m_source->GetValue());
    NotifyValueChanged();
  }

 protected:
  Detail::TProxyCopy<T> m_value;

 private:
  TIConstCaptureObjectFactory<T, Info>* m_source;
};

template <class T, class Info>
class TCaptureObjectTimerProxy
    : public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<T, Info>, TICaptureObject<T, Info>>,
      public TConstCaptureObjectTimerProxy<T, Info> {
 public:
  TCaptureObjectTimerProxy(TICaptureObjectFactory<T, Info>& source, System::ITimerProvider& timerProvider)
      : TConstCaptureObjectTimerProxy<T, Info>(source, timerProvider), m_writableSource(&source) {}

  // Keeps a copy, hands the value to the source, and notifies at once; the
  // next tick does not read back what was just written.
  void SetValue(T value) override {
    this->m_value.Store(value);
    m_writableSource->SetValue(this->m_value.Get());
    this->ClearSourceChanged();
    this->NotifyValueChanged();
  }
  void Capture() override { this->ForwardCapture(*m_writableSource); }
  void Release() override { this->ForwardRelease(*m_writableSource); }

 private:
  TICaptureObjectFactory<T, Info>* m_writableSource;
};

using CConstCaptureStringTimerProxy = TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
using CCaptureStringTimerProxy = TCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
using CConstCaptureCurveTimerProxy = TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
using CCaptureCurveTimerProxy = TCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
using CConstCaptureSurfaceTimerProxy =
    TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using CCaptureSurfaceTimerProxy = TCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using CConstCapturePropertyTimerProxy =
    TConstCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
using CCapturePropertyTimerProxy =
    TCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;

}  // namespace DataModel
}  // namespace Pollux
