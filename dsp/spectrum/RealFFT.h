// The size and work tables of the forward real DFT (dsp/fft/FFT.h) that a
// spectrum analysis runs on each of its frames.
//
// SetCount sizes the tables for the new size and marks them as not built, so
// that the next transform builds them; the storage keeps its capacity when
// the size falls, so that coming back to an earlier size allocates nothing.
#pragma once

#include <cmath>
#include <type_traits>

#include "core/containers/Count.h"
#include "core/containers/DynamicVector.h"
#include "dsp/fft/FFT.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

template <class T>
class TFFT : public virtual Containers::ICount {
  static_assert(std::is_same<T, double>::value, "the FFT package transforms doubles");

 public:
  TFFT() = default;
  // Copies the size and both work tables.
  TFFT(const TFFT& other) : m_count(other.m_count), m_table(other.m_table), m_work(other.m_work) {}
  TFFT& operator=(const TFFT& other) {
    m_count = other.m_count;
    m_table = other.m_table;
    m_work = other.m_work;
    return *this;
  }

  int GetCount() const override { return m_count; }

  void SetCount(int count) override {
    if (count == m_count) return;
    m_count = count;
    m_work.SetSize(int(std::sqrt(double(count))) + 2, false);
    m_table.SetSize(count, false);
    m_work.data[0] = 0;
  }

  // RealDFT (forward) of GetCount() values in place.
  void Forward(T* data) { RealDFT(m_count, 1, data, m_work.data, m_table.data); }

  const Core::TDynamicVector<T>& GetTable() const { return m_table; }
  const Core::TDynamicVector<int>& GetWorkArea() const { return m_work; }

 private:
  int m_count = 0;
  // Twiddles and cosines.
  Core::TDynamicVector<T> m_table;
  // The table sizes and the bit-reversal table.
  Core::TDynamicVector<int> m_work;
};

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
