// A growable vector of concrete elements C kept contiguous, shown through the
// vector interface Base (IVector<I> or IConstVector<I>). Element addresses
// stay valid until the collection is resized.
#pragma once

#include <type_traits>

#include "core/containers/DynamicVector.h"
#include "core/containers/Vector.h"

namespace Pollux {
namespace CoreUtilities {

template <class C, class I, class Base = Containers::IVector<I>, class Vector = Core::TDynamicVector<C>>
class TDynamicCollection : public Containers::TVectorAccess<TDynamicCollection<C, I, Base, Vector>, I, Base> {
 public:
  TDynamicCollection() = default;
  // count default elements.
  explicit TDynamicCollection(int count) : m_items(count) {}
  TDynamicCollection(const TDynamicCollection& other) : m_items(other.m_items) {}
  explicit TDynamicCollection(const Containers::IConstVector<I>& source) { Assign(source); }
  TDynamicCollection& operator=(const TDynamicCollection& other) {
    m_items = other.m_items;
    return *this;
  }

  int GetCount() const override { return m_items.size; }
  // GetAt (both forms) gives null outside 0..count - 1.

  C& GetItem(int index) { return m_items.data[index]; }
  const C& GetItem(int index) const { return m_items.data[index]; }

  // Resizes, keeping the first elements.
  void SetCount(int count) { m_items.SetSize(count, true); }
  // Appends a copy of item (which may be an element of this collection);
  // returns its index.
  int Add(const C& item) {
    C copy(item);
    const int index = m_items.size;
    m_items.SetSize(index + 1, true);
    m_items.data[index] = copy;
    return index;
  }

  // Makes this collection a copy of source, element by element, each element
  // assigned from the source's interface (or from a C built from it).
  void Assign(const Containers::IConstVector<I>& source) {
    const int count = source.GetCount();
    m_items.SetSize(count, true);
    for (int i = 0; i < count; ++i) {
      const I* element = source.GetAt(i);
      if (element == nullptr) continue;
      if constexpr (std::is_assignable<C&, const I&>::value)
        m_items.data[i] = *element;
      else
        m_items.data[i] = C(*element);
    }
  }

  Vector& GetVector() { return m_items; }
  const Vector& GetVector() const { return m_items; }

 private:
  friend class Containers::TVectorAccess<TDynamicCollection, I, Base>;
  bool InRange(int index) const { return index >= 0 && index < m_items.size; }
  I* ElementAt(int index) const { return InRange(index) ? &m_items.data[index] : nullptr; }

  Vector m_items;
};

}  // namespace CoreUtilities
}  // namespace Pollux
