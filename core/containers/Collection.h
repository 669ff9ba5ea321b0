// A fixed-size array of owned objects of a concrete class C, shown through
// the vector interface Base (IConstVector<I> or IVector<I>).
#pragma once

#include <utility>

#include "core/containers/Vector.h"

namespace Pollux {
namespace CoreUtilities {

template <class C, class I, class Base = Containers::IConstVector<I>>
class TCollection : public Containers::TVectorAccess<TCollection<C, I, Base>, I, Base> {
 public:
  // count items, copied from source[i] when a source array is given,
  // default-constructed otherwise.
  explicit TCollection(int count = 0, const C* source = nullptr) {
    Build(count, [source](int i) { return source != nullptr ? new C(source[i]) : new C(); });
  }
  TCollection(const TCollection& other) {
    Build(other.m_count, [&other](int i) { return new C(*other.m_items[i]); });
  }
  TCollection& operator=(const TCollection& other) {
    if (this != &other) {
      TCollection copy(other);
      std::swap(m_count, copy.m_count);
      std::swap(m_items, copy.m_items);
    }
    return *this;
  }
  ~TCollection() override { Destroy(); }

  int GetCount() const override { return m_count; }
  // GetAt (both forms) gives null outside 0..count - 1.

  C* GetItem(int index) { return m_items[index]; }
  const C* GetItem(int index) const { return m_items[index]; }

  // Replaces item index with a new C copied from value (which may be the
  // item itself).
  void SetAt(int index, const I& value) {
    C* fresh = new C(value);
    delete m_items[index];
    m_items[index] = fresh;
  }

 private:
  friend class Containers::TVectorAccess<TCollection, I, Base>;
  bool InRange(int index) const { return index >= 0 && index < m_count; }
  I* ElementAt(int index) const { return InRange(index) ? m_items[index] : nullptr; }

  template <class Make>
  void Build(int count, Make make) {
    if (count <= 0) return;
    m_items = new C*[count]();
    m_count = count;
    try {
      for (int i = 0; i < count; ++i) m_items[i] = make(i);
    } catch (...) {
      Destroy();
      throw;
    }
  }

  void Destroy() {
    for (int i = 0; i < m_count; ++i) {
      delete m_items[i];
      m_items[i] = nullptr;
    }
    delete[] m_items;
    m_items = nullptr;
    m_count = 0;
  }

  int m_count = 0;
  C** m_items = nullptr;
};

}  // namespace CoreUtilities
}  // namespace Pollux
