// Holders that carry, beside a pointer, whether the holder owns the object.
#pragma once

#include <memory>
#include <utility>

#include "core/objects/Destroy.h"

namespace Pollux {
namespace Core {

// An owned holder of some object, reached as an untyped pointer. The reader
// knows (from where it found the holder) which type to convert it to.
class IVoid : public virtual IDestroy {
 public:
  virtual const void* GetPointer() const = 0;
  virtual void* GetPointer() = 0;
};

// Holds a T and a flag telling whether the holder destroys it. Deleter
// destroys an owned object (std::default_delete<X[]> for array-new buffers).
template <class T, class Deleter = std::default_delete<T>>
class TOwnership : public virtual IVoid {
 public:
  TOwnership() = default;
  TOwnership(T* object, bool owned) : m_object(object), m_owned(owned) {}
  TOwnership(const TOwnership&) = delete;
  TOwnership& operator=(const TOwnership&) = delete;
  TOwnership(TOwnership&& other) noexcept : m_object(other.m_object), m_owned(other.m_owned) {
    other.m_object = nullptr;
  }
  TOwnership& operator=(TOwnership&& other) noexcept {
    if (this != &other) {
      Set(other.m_object, other.m_owned);
      other.m_object = nullptr;
    }
    return *this;
  }
  ~TOwnership() override { Set(nullptr, true); }

  T* Get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  bool IsOwned() const { return m_owned; }

  // Takes the new object and flag. An owned current object is destroyed
  // first unless it is the new one (then only the flag changes).
  void Set(T* object, bool owned) {
    if (m_owned && m_object != nullptr && m_object != object) Deleter()(m_object);
    m_object = object;
    m_owned = owned;
  }

  // Hands the object to the caller; the holder is left empty.
  T* Detach() {
    T* object = m_object;
    m_object = nullptr;
    m_owned = true;
    return object;
  }

  const void* GetPointer() const override { return m_object; }
  void* GetPointer() override { return const_cast<void*>(static_cast<const void*>(m_object)); }

 private:
  T* m_object = nullptr;
  bool m_owned = true;
};

// An ownership holder whose copies hold, owned, a clone of the source's
// object (made by the object's Clone operation).
template <class T>
class TOwnershipWithClone : public TOwnership<T> {
 public:
  TOwnershipWithClone() = default;
  TOwnershipWithClone(T* object, bool owned) : TOwnership<T>(object, owned) {}
  TOwnershipWithClone(const TOwnershipWithClone& other) : TOwnership<T>() { this->Set(CloneOf(other), true); }
  TOwnershipWithClone& operator=(const TOwnershipWithClone& other) {
    if (this != &other) this->Set(CloneOf(other), true);
    return *this;
  }
  TOwnershipWithClone(TOwnershipWithClone&&) noexcept = default;
  TOwnershipWithClone& operator=(TOwnershipWithClone&&) noexcept = default;

 private:
  static T* CloneOf(const TOwnershipWithClone& other) {
    return other.Get() != nullptr ? other.Get()->Clone() : nullptr;
  }
};

}  // namespace Core
}  // namespace Pollux
