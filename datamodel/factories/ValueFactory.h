#pragma once

// A single-threaded value factory: an observable value whose reading hands
// out a new copy that the reader owns. Setting stores a copy and notifies
// only when the value differs: texts by content (null equals only null),
// custom property values by their own equality, function objects only when
// the given object is the one held (so a new object always replaces it).

#include <memory>

#include "core/events/EventProvider.h"
#include "datamodel/factories/CaptureObjectFactory.h"
#include "datamodel/factories/MTCaptureObjectFactory.h"

namespace Pollux {
namespace Core {

namespace Detail {

template <class T>
struct TFactorySlot;

template <>
struct TFactorySlot<const char*> {
  std::unique_ptr<char[]> held;
  char* Copy() const { return DataModel::TFactoryCopy<const char*>::Copy(held.get()); }
  bool Same(const char* value) const {
    if (held == nullptr || value == nullptr) return held.get() == value;
    return std::strcmp(held.get(), value) == 0;
  }
  void Store(const char* value) { held.reset(DataModel::TFactoryCopy<const char*>::Copy(value)); }
};

template <class X>
struct TFactorySlot<const X&> {
  std::unique_ptr<X> held;
  X* Copy() const { return held != nullptr ? held->Clone() : nullptr; }
  bool Same(const X& value) const { return held != nullptr && Audio::Plugin::Detail::SameValue(*held, value); }
  void Store(const X& value) { held.reset(value.Clone()); }
};

}  // namespace Detail

template <class T, class EP = CEventProvider>
class TValueFactory : public virtual DataModel::TIValueFactory<T> {
 public:
  // Null text, or no object (GetValue then answers null).
  TValueFactory() = default;
  TValueFactory(const TValueFactory&) = delete;
  TValueFactory& operator=(const TValueFactory&) = delete;

  IEventProvider& GetValueChangedEvent() const override { return m_event; }
  typename DataModel::TFactoryCopy<T>::Owned GetValue() const override { return m_slot.Copy(); }
  void SetValue(T value) override {
    if (m_slot.Same(value)) return;
    m_slot.Store(value);
    m_event.Notify();
  }

 private:
  Detail::TFactorySlot<T> m_slot;
  mutable EP m_event;
};

}  // namespace Core
}  // namespace Pollux
