// Growable owning arrays with a pluggable growth strategy.
//
// TNCDynamicVector may drop its elements when it reallocates; TDynamicVector
// keeps them (through its copier) and can be copied. Neither checks ranges
// nor locks: the owner reads data/size/capacity directly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace Pollux {
namespace Core {

// Grows to the requested count, by at least `step` elements; shrinks only
// when the count falls more than `step` below the capacity.
class CStepGrowthStrategy {
 public:
  explicit CStepGrowthStrategy(int step = 1) : m_step(step) {}

  int ComputeCapacity(int count, int capacity) const {
    if (count > capacity) {
      const std::int64_t stepped = std::int64_t(capacity) + m_step;
      return count > stepped ? count : int(stepped);
    }
    if (count < std::int64_t(capacity) - m_step) return count;
    return capacity;
  }

  int GetStep() const { return m_step; }

 private:
  int m_step;
};

// Grows by half the capacity, keeps the buffer until the count falls below
// two thirds of it, and rounds every new capacity up to a multiple of 4.
class CExpGrowthStrategy {
 public:
  int ComputeCapacity(int count, int capacity) const {
    if (count > capacity) {
      const std::int64_t grown = std::int64_t(capacity) * 3 / 2;
      return RoundUp4(count > grown ? count : grown);
    }
    if (count >= 2 * std::int64_t(capacity) / 3) return capacity;
    return RoundUp4(count);
  }

 private:
  static int RoundUp4(std::int64_t n) {
    if (n <= 0) return 0;
    const std::int64_t rounded = ((n - 1) / 4) * 4 + 4;
    return rounded > INT32_MAX ? int(n) : int(rounded);
  }
};

// Copies elements one by one with their assignment operator.
template <class T>
struct TEqualOperatorCopier {
  static void Copy(T* target, const T* source, int count) {
    for (int i = 0; i < count; ++i) target[i] = source[i];
  }
};

// Copies elements as raw bytes; for plain types only.
template <class T>
struct TMemoryCopier {
  static_assert(std::is_trivially_copyable<T>::value, "TMemoryCopier needs a trivially copyable type");
  static void Copy(T* target, const T* source, int count) {
    if (count > 0) std::memmove(target, source, sizeof(T) * std::size_t(count));
  }
};

template <class T, class Growth = CStepGrowthStrategy>
class TNCDynamicVector {
 public:
  explicit TNCDynamicVector(int count = 0) { Allocate(count); }

  // count elements, assigned from values when given, otherwise left as
  // array new makes them (unset for plain types).
  TNCDynamicVector(int count, const T* values) {
    Allocate(count);
    if (values != nullptr) std::copy(values, values + count, data);
  }

  TNCDynamicVector(const TNCDynamicVector&) = delete;
  TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;

  virtual ~TNCDynamicVector() {
    delete[] data;
    data = nullptr;
    size = 0;
    capacity = 0;
  }

  // Sets the size to count. Reallocates when the strategy asks for more room,
  // or for less and allowShrink is set; the elements are then dropped.
  virtual void SetSize(int count, bool allowShrink) {
    const int newCapacity = growth.ComputeCapacity(count, capacity);
    if (newCapacity > capacity || (newCapacity < capacity && allowShrink)) {
      T* fresh = newCapacity > 0 ? new T[newCapacity] : nullptr;
      delete[] data;
      data = fresh;
      capacity = newCapacity;
    }
    size = count;
  }

  int GetSize() const { return size; }
  int GetCapacity() const { return capacity; }
  T* GetData() { return data; }
  const T* GetData() const { return data; }
  T& operator[](int index) { return data[index]; }
  const T& operator[](int index) const { return data[index]; }

  // Frees the current array and adopts an array-new buffer of `bufferCapacity`
  // elements of which the first `bufferSize` are in use.
  void AttachBuffer(T* buffer, int bufferSize, int bufferCapacity) {
    if (buffer != data) delete[] data;
    data = buffer;
    size = buffer != nullptr ? bufferSize : 0;
    capacity = buffer != nullptr ? bufferCapacity : 0;
  }

  // Hands the array (possibly null) to the caller, who frees it with array
  // delete; the vector is left empty.
  T* DetachBuffer() {
    T* buffer = data;
    data = nullptr;
    size = 0;
    capacity = 0;
    return buffer;
  }

  void Swap(TNCDynamicVector& other) {
    std::swap(data, other.data);
    std::swap(size, other.size);
    std::swap(capacity, other.capacity);
    std::swap(growth, other.growth);
  }

  T* data = nullptr;
  int size = 0;
  int capacity = 0;
  Growth growth;

 private:
  void Allocate(int count) {
    if (count > 0) data = new T[count];
    size = capacity = count > 0 ? count : 0;
  }
};

template <class T, class Growth = CStepGrowthStrategy, class Copier = TEqualOperatorCopier<T>>
class TDynamicVector : public TNCDynamicVector<T, Growth> {
  using Base = TNCDynamicVector<T, Growth>;

 public:
  explicit TDynamicVector(int count = 0) : Base(count) {}
  TDynamicVector(int count, const T* values) : Base(count, values) {}

  TDynamicVector(const TDynamicVector& other) : Base(other.size) { Copier::Copy(this->data, other.data, other.size); }

  TDynamicVector& operator=(const TDynamicVector& other) {
    if (this != &other) {
      SetSize(other.size, true);
      Copier::Copy(this->data, other.data, other.size);
    }
    return *this;
  }

  // Sets the size to count. On reallocation the first min(old size, new
  // capacity) elements move to the new array.
  void SetSize(int count, bool allowShrink) override {
    const int newCapacity = this->growth.ComputeCapacity(count, this->capacity);
    if (newCapacity > this->capacity || (newCapacity < this->capacity && allowShrink)) {
      std::unique_ptr<T[]> fresh(newCapacity > 0 ? new T[newCapacity] : nullptr);
      Copier::Copy(fresh.get(), this->data, std::min(this->size, newCapacity));
      delete[] this->data;
      this->data = fresh.release();
      this->capacity = newCapacity;
    }
    this->size = count;
  }
};

}  // namespace Core
}  // namespace Pollux
