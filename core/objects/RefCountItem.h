// Reference-counted values shared without copying: texts, and objects such
// as functions that the item owns. The counts are atomic, so items may cross
// threads; the values themselves are not synchronised.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

#include "core/text/CharString.h"

namespace Pollux {
namespace Core {

// An owned pointer to an X, destroyed with its holder.
template <class X>
using OwnedPtr = std::unique_ptr<X>;

template <class T>
class IRefCountItem {
 public:
  virtual void AddRef() = 0;
  // Drops one reference; the last one deletes the item with its value.
  virtual void Release() = 0;
  virtual int GetRefCount() const = 0;
  virtual T GetValue() const = 0;
  virtual ~IRefCountItem() = default;
};

namespace Detail {
inline const char* RefCountValue(const CCharString& text) { return text.GetCString(); }
template <class X, class D>
const X& RefCountValue(const std::unique_ptr<X, D>& object) {
  return *object;
}
template <class S>
const S& RefCountValue(const S& value) {
  return value;
}
}  // namespace Detail

// A heap item with count 1 after construction. Storage is CCharString for
// T = const char* (the text is copied in) and OwnedPtr<X> for T = const X&
// (the object pointer is adopted).
template <class T, class Storage>
class RefCountItem : public virtual IRefCountItem<T> {
 public:
  template <class Arg>
  explicit RefCountItem(Arg&& value) : m_value(std::forward<Arg>(value)) {}
  RefCountItem(const RefCountItem&) = delete;
  RefCountItem& operator=(const RefCountItem&) = delete;

  void AddRef() override { m_count.fetch_add(1, std::memory_order_relaxed); }
  void Release() override {
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int GetRefCount() const override { return m_count.load(std::memory_order_acquire); }
  T GetValue() const override { return Detail::RefCountValue(m_value); }

 private:
  Storage m_value;
  std::atomic<int> m_count{1};
};

// Holds one reference to an item, or nothing.
template <class T>
class RefCountItemPtr {
 public:
  RefCountItemPtr() = default;
  // Takes a reference of its own on item.
  explicit RefCountItemPtr(IRefCountItem<T>* item) { Set(item); }
  RefCountItemPtr(const RefCountItemPtr& other) { Set(other.m_item); }
  RefCountItemPtr& operator=(const RefCountItemPtr& other) {
    Set(other.m_item);
    return *this;
  }
  RefCountItemPtr& operator=(IRefCountItem<T>* item) {
    Set(item);
    return *this;
  }
  ~RefCountItemPtr() { Set(nullptr); }

  // References the new item before releasing the old one, so storing the
  // item already held keeps it alive.
  void Set(IRefCountItem<T>* item) {
    if (item != nullptr) item->AddRef();
    IRefCountItem<T>* old = m_item;
    m_item = item;
    if (old != nullptr) old->Release();
  }

  IRefCountItem<T>* Get() const { return m_item; }
  IRefCountItem<T>* operator->() const { return m_item; }

 private:
  IRefCountItem<T>* m_item = nullptr;
};

}  // namespace Core
}  // namespace Pollux
