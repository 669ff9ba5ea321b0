// Observable typed values. SetValue stores the value and then notifies the
// value-changed event:
// - plain values (bool, double, enumerations): only when the new value does
//   not compare equal (a NaN never does, so NaN always notifies);
// - texts (const char*): a private copy is kept; only when the texts differ
//   (null equals only null);
// - objects (const X&, X with a Clone operation): a clone is kept; every time.
// EP is the embedded event provider: CEventProvider, or a thread-safe one for
// values shared between threads (the store itself is never locked).
#pragma once

#include <cstring>
#include <memory>

#include "core/events/EventProvider.h"
#include "core/objects/Ownership.h"
#include "core/events/ValueChangedEventProvider.h"

namespace Pollux {
namespace Core {

template <class T>
class TIConstValue : public virtual IValueChangedEventProvider {
 public:
  virtual T GetValue() const = 0;
};

template <class T>
class TIValue : public virtual TIConstValue<T> {
 public:
  virtual void SetValue(T value) = 0;
};

namespace Detail {

template <class T>
struct TValueSlot {
  using Stored = T;
  static void Init(Stored& stored, T value) { stored = value; }
  static T Get(const Stored& stored) { return stored; }
  static bool Store(Stored& stored, T value) {
    if (stored == value) return false;
    stored = value;
    return true;
  }
};

template <>
struct TValueSlot<const char*> {
  using Stored = std::unique_ptr<char[]>;
  static Stored Copy(const char* text) {
    if (text == nullptr) return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    Stored copy(new char[size]);
    std::memcpy(copy.get(), text, size);
    return copy;
  }
  static void Init(Stored& stored, const char* value) { stored = Copy(value); }
  static const char* Get(const Stored& stored) { return stored.get(); }
  static bool Store(Stored& stored, const char* value) {
    const char* current = stored.get();
    if (current == nullptr || value == nullptr) {
      if (current == value) return false;
    } else if (std::strcmp(current, value) == 0) {
      return false;
    }
    stored = Copy(value);
    return true;
  }
};

template <class X>
struct TValueSlot<const X&> {
  using Stored = TOwnership<const X>;
  static void Init(Stored& stored, const X& value) { stored.Set(value.Clone(), true); }
  static const X& Get(const Stored& stored) { return *stored.Get(); }
  static bool Store(Stored& stored, const X& value) {
    stored.Set(value.Clone(), true);
    return true;
  }
};

}  // namespace Detail

template <class T, class EP = CEventProvider>
class TValue : public virtual TIValue<T> {
  using Slot = Detail::TValueSlot<T>;

 public:
  // A default value: zero, null text, or no object (GetValue must then wait
  // for the first SetValue).
  TValue() : m_value() {}
  explicit TValue(T initial) : m_value() { Slot::Init(m_value, initial); }
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;

  IEventProvider& GetValueChangedEvent() const override { return m_event; }
  // The concrete provider (to disable it, for example).
  EP& GetEventProvider() const { return m_event; }

  T GetValue() const override { return Slot::Get(m_value); }
  void SetValue(T value) override {
    if (Slot::Store(m_value, value)) m_event.Notify();
  }

 private:
  typename Slot::Stored m_value;
  mutable EP m_event;
};

}  // namespace Core
}  // namespace Pollux
