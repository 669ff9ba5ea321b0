#pragma once

#include "core/containers/Count.h"

#include <algorithm>

namespace Pollux {
namespace Core {

// A ring of a power-of-two number of elements. The owner keeps a position in
// it and moves it with the mask: a write at the next position is
// index = (index + 1) & mask, then data[index] = value (Push does that).
template <class T>
class TCircularBuffer : public virtual Containers::ICount {
 public:
  explicit TCircularBuffer(int size = 0) : m_data(nullptr), m_mask(0), m_index(0), m_size(0) { SetCount(size); }

  TCircularBuffer(const TCircularBuffer& other)
      : Containers::IConstCount(),
        Containers::ICount(),
        m_data(other.m_size > 0 ? new T[other.m_size] : nullptr),
        m_mask(other.m_mask),
        m_index(other.m_index),
        m_size(other.m_size) {
    std::copy(other.m_data, other.m_data + other.m_size, m_data);
  }

  TCircularBuffer& operator=(const TCircularBuffer& other) {
    if (this != &other) {
      TCircularBuffer copy(other);
      std::swap(m_data, copy.m_data);
      std::swap(m_mask, copy.m_mask);
      std::swap(m_index, copy.m_index);
      std::swap(m_size, copy.m_size);
    }
    return *this;
  }

  ~TCircularBuffer() override { delete[] m_data; }

  int GetCount() const override { return m_size; }

  // Sizes the ring to n rounded up to a power of two (a size below 2 or not a
  // power of two becomes 2 to the bit length of n: 0 gives 1, 1 gives 2, 3
  // gives 4, 44100 gives 65536). A new size drops the contents (new elements
  // are value-initialised); the position is kept and used through the mask.
  void SetCount(int n) override {
    const int size = RoundSize(n);
    if (size == m_size) return;
    T* fresh = new T[size]();
    delete[] m_data;
    m_data = fresh;
    m_size = size;
    m_mask = size - 1;
  }

  // The ring size the buffer takes for a requested size n.
  static int RoundSize(int n) {
    if (n >= 2 && (n & (n - 1)) == 0) return n;
    if (n <= 0) return 1;
    int size = 1;
    while (size <= n && size < (1 << 30)) size <<= 1;
    return size;
  }

  T* GetData() { return m_data; }
  const T* GetData() const { return m_data; }
  int GetMask() const { return m_mask; }
  int GetIndex() const { return m_index; }
  void SetIndex(int index) { m_index = index; }

  // Advances the position and writes the value there.
  void Push(T value) {
    m_index = (m_index + 1) & m_mask;
    m_data[m_index] = value;
  }

  // The same as Push of values[0], ..., values[n - 1] in turn.
  void Push(const T* values, int n) {
    if (n <= 0) return;
    if (n > m_size) {
      // Only the last m_size values stay.
      m_index = (m_index + (n - m_size)) & m_mask;
      values += n - m_size;
      n = m_size;
    }
    const int first = (m_index + 1) & m_mask;
    const int before = std::min(n, m_size - first);
    std::copy(values, values + before, m_data + first);
    std::copy(values + before, values + n, m_data);
    m_index = (m_index + n) & m_mask;
  }

  // The n elements from ring position `from` (taken through the mask) on,
  // n at most the size: where they lie in one piece, a pointer to them in
  // the ring; otherwise out, holding a copy.
  const T* Read(int from, T* out, int n) const {
    const int position = from & m_mask;
    if (n <= m_size - position) return m_data + position;
    const int before = m_size - position;
    std::copy(m_data + position, m_data + m_size, out);
    std::copy(m_data, m_data + (n - before), out + before);
    return out;
  }

  // Where the next n writes go (0 <= n <= size) when they lie in one piece
  // of the ring, null otherwise: the owner writes them there itself and
  // then moves the position on with Skip(n).
  T* GetRun(int n) {
    const int first = (m_index + 1) & m_mask;
    return n <= m_size - first ? m_data + first : nullptr;
  }
  void Skip(int n) { m_index = (m_index + n) & m_mask; }

  // n writes of zero (n = the size clears the whole ring).
  void PushZeros(int n) {
    for (int i = 0; i < n; ++i) Push(T());
  }

  // Every element set to value, the position kept.
  void Fill(T value) { std::fill(m_data, m_data + m_size, value); }

 private:
  T* m_data;
  int m_mask;
  int m_index;
  int m_size;
};

}  // namespace Core
}  // namespace Pollux
