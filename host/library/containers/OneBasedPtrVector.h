// A growable array of pointers that the host addresses by 1-based index
// (controls, chunks, types, meters, ports). It owns its elements only when
// DeleteAll is called.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "host/library/errors/DAEError.h"

template <class T>
class OneBasedPtrVector {
 public:
  typedef T* const* const_iterator;
  typedef T** iterator;

  OneBasedPtrVector() = default;
  OneBasedPtrVector(const OneBasedPtrVector&) = delete;
  OneBasedPtrVector& operator=(const OneBasedPtrVector&) = delete;

  // Appends; a null element is refused with -7053.
  void Add(T* element) {
    if (element == nullptr) throw CDAEError(DAEErrorCode::kNullPointer);
    PushBack(element);
  }
  void PushBack(T* element) {
    if (m_elements.size() == m_elements.capacity()) GrowCapacity(1);
    m_elements.push_back(element);
  }
  // n copies of value before position (0 to Size()).
  void InsertCopies(size_t position, size_t n, T* value) {
    if (position > m_elements.size()) throw CDAEError(DAEErrorCode::kIndexOutOfRange);
    if (m_elements.capacity() - m_elements.size() < n) GrowCapacity(n);
    m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(position), n, value);
  }

  bool IsValidIndex(int index) const { return index >= 1 && static_cast<size_t>(index) <= m_elements.size(); }
  // -7300 for an index outside 1..Size().
  void CheckIndex(int index) const {
    if (!IsValidIndex(index)) throw CDAEError(DAEErrorCode::kIndexOutOfRange);
  }
  T*& GetAt(int index) {
    CheckIndex(index);
    return m_elements[static_cast<size_t>(index) - 1];
  }
  T* GetAt(int index) const {
    CheckIndex(index);
    return m_elements[static_cast<size_t>(index) - 1];
  }
  // 0-based, unchecked.
  T* ElementAt(size_t index) const { return m_elements[index]; }

  size_t Size() const { return m_elements.size(); }
  size_t Capacity() const { return m_elements.capacity(); }
  iterator Begin() { return m_elements.data(); }
  iterator End() { return m_elements.data() + m_elements.size(); }
  const_iterator Begin() const { return m_elements.data(); }
  const_iterator End() const { return m_elements.data() + m_elements.size(); }
  // For range-based loops.
  iterator begin() { return Begin(); }
  iterator end() { return End(); }
  const_iterator begin() const { return Begin(); }
  const_iterator end() const { return End(); }

  // Takes the first occurrence of the element out, keeping the order of the
  // rest; false when it is not there.
  bool Remove(T* element) {
    auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it == m_elements.end()) return false;
    m_elements.erase(it);
    return true;
  }

  // Deletes every element that is not null, then releases the storage.
  void DeleteAll() {
    for (T* element : m_elements) delete element;
    std::vector<T*>().swap(m_elements);
  }

  // Room for n more elements: the capacity becomes size + max(size, n),
  // limited to the largest possible count; a request beyond that limit
  // throws std::length_error("vector").
  void GrowCapacity(size_t n) {
    const size_t size = m_elements.size();
    const size_t maximum = m_elements.max_size();
    if (n > maximum - size) throw std::length_error("vector");
    size_t capacity = size + std::max(size, n);
    if (capacity > maximum || capacity < size) capacity = maximum;
    m_elements.reserve(capacity);
  }

 private:
  std::vector<T*> m_elements;
};
