// Indexed access to values, and ValueVector, a growable vector of values
// kept in a chosen storage type.
#pragma once

#include <type_traits>

#include "core/text/CharString.h"
#include "core/containers/Count.h"
#include "core/containers/DynamicVector.h"
#include "core/objects/RefCountItem.h"

namespace Pollux {
namespace Containers {

template <class V>
class IConstValueVector : public virtual IConstCount {
 public:
  virtual V GetValue(int index) const = 0;
};

template <class V>
class IValueVector : public virtual IConstValueVector<V> {
 public:
  virtual void SetValue(int index, V value) = 0;
};

// How a value V is read from and written to its storage. By default the
// storage is the value itself.
template <class V, class Storage>
struct TValueStorage {
  static V Get(const Storage& stored) { return stored; }
  static void Set(Storage& stored, V value) { stored = value; }
};

// Texts copied into strings: reading never gives null, writing null empties.
template <>
struct TValueStorage<const char*, Core::CCharString> {
  static const char* Get(const Core::CCharString& stored) { return stored.GetCString(); }
  static void Set(Core::CCharString& stored, const char* value) { stored.SetText(value); }
};

// Shared items, by reference: the slot must hold an item when read.
template <class X>
struct TValueStorage<Core::IRefCountItem<X>&, Core::RefCountItemPtr<X>> {
  static Core::IRefCountItem<X>& Get(const Core::RefCountItemPtr<X>& stored) { return *stored.Get(); }
  static void Set(Core::RefCountItemPtr<X>& stored, Core::IRefCountItem<X>& value) { stored.Set(&value); }
};

// Shared items, by pointer: an empty slot reads as null.
template <class X>
struct TValueStorage<Core::IRefCountItem<X>*, Core::RefCountItemPtr<X>> {
  static Core::IRefCountItem<X>* Get(const Core::RefCountItemPtr<X>& stored) { return stored.Get(); }
  static void Set(Core::RefCountItemPtr<X>& stored, Core::IRefCountItem<X>* value) { stored.Set(value); }
};

// Values in a step-growth vector of Storage: ValueVector<const char*> keeps
// the pointers, ValueVector<const char*, CCharString> copies of the texts,
// ValueVector<IRefCountItem<X>&, RefCountItemPtr<X>> one reference per slot
// (a new item is referenced before the old one is released).
template <class V, class Storage = std::remove_cv_t<std::remove_reference_t<V>>>
class ValueVector : public virtual IValueVector<V> {
 public:
  explicit ValueVector(int count = 0) : m_values(count) {}

  // Resizes, keeping the first values; new plain values are unset.
  virtual void SetCount(int count) { m_values.SetSize(count, true); }
  // The same, keeping the storage when the count falls unless allowShrink.
  void Resize(int count, bool allowShrink) { m_values.SetSize(count, allowShrink); }
  int GetCount() const override { return m_values.size; }
  V GetValue(int index) const override { return TValueStorage<V, Storage>::Get(m_values.data[index]); }
  void SetValue(int index, V value) override { TValueStorage<V, Storage>::Set(m_values.data[index], value); }

  Storage& GetStorage(int index) { return m_values.data[index]; }
  const Storage& GetStorage(int index) const { return m_values.data[index]; }

 private:
  Core::TDynamicVector<Storage> m_values;
};

}  // namespace Containers
}  // namespace Pollux
