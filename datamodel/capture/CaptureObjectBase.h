#pragma once

// What every capture object that owns its description shares: the
// description, the value-changed, captured and released events and the
// captured flag. Single-threaded: everything runs on the owner's thread.

#include "core/events/EventProvider.h"
#include "core/objects/Ownership.h"
#include "datamodel/capture/CaptureValue.h"

namespace Pollux {
namespace DataModel {

template <class T, class IInfo, class CInfo>
class TConstCaptureObjectBase : public virtual TIConstCaptureObject<T, IInfo> {
 public:
  TConstCaptureObjectBase() = default;
  TConstCaptureObjectBase(const TConstCaptureObjectBase&) = delete;
  TConstCaptureObjectBase& operator=(const TConstCaptureObjectBase&) = delete;

  const IInfo& GetInfo() const override { return m_info; }
  IInfo& GetInfo() override { return m_info; }

  Core::IEventProvider& GetValueChangedEvent() const override { return m_valueChanged; }
  Core::IEventProvider& GetCapturedEvent() const override { return m_capturedEvent; }
  Core::IEventProvider& GetReleasedEvent() const override { return m_releasedEvent; }
  bool IsCaptured() const override { return m_captured; }

 protected:
  void NotifyValueChanged() { m_valueChanged.Notify(); }
  // The gesture of the writable classes: each transition notifies once.
  void BeginCapture() {
    if (m_captured) return;
    m_captured = true;
    m_capturedEvent.Notify();
  }
  void EndCapture() {
    if (!m_captured) return;
    m_captured = false;
    m_releasedEvent.Notify();
  }

  CInfo m_info;

 private:
  mutable Core::CEventProvider m_valueChanged;
  mutable Core::CEventProvider m_capturedEvent;
  mutable Core::CEventProvider m_releasedEvent;
  bool m_captured = false;
};

// A capture object holding an object that is copied by its Clone operation
// (a function, a custom property value). Setting a value stores a clone of
// the given object and always notifies (such values are not compared).
template <class X, class IInfo, class CInfo>
class TConstCaptureClonedObject : public TConstCaptureObjectBase<const X&, IInfo, CInfo> {
 public:
  // Holds function with the given ownership; a null function is replaced by
  // an owned clone of fallback.
  TConstCaptureClonedObject(const X* function, bool owned, const X& fallback) : m_value(function, owned) {
    if (function == nullptr) m_value.Set(fallback.Clone(), true);
  }

  // Valid until the value changes.
  const X& GetValue() const override { return *m_value.Get(); }

 protected:
  void StoreClone(const X& function) {
    // Cloned before the held function is released: function may be it.
    const X* copy = function.Clone();
    m_value.Set(copy, true);
    this->NotifyValueChanged();
  }

 private:
  Core::TOwnershipWithClone<const X> m_value;
};

}  // namespace DataModel
}  // namespace Pollux
