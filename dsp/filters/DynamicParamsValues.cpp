/*
 * Stores parameter values in growable storage, with copying and resizing built on one routine. The
 * source constructor and assignment go through CopyFrom, which lets SetCount settle the size
 * before it writes the values.
 */
#include "dsp/filters/DynamicParamsValues.h"

namespace Pollux {
namespace Audio {
namespace DSP {

namespace {

void ZeroFrom(double* data, int first, int capacity) {
  for (int i = first; i < capacity; ++i) data[i] = 0.0;
}

}  // namespace

CDynamicParamsValues::CDynamicParamsValues(int count, const double* values) : m_values(count > 0 ? count : 0) {
  if (values != nullptr) {
    for (int i = 0; i < m_values.size; ++i) m_values.data[i] = values[i];
  } else {
    // Clears the whole capacity, not just the size, so that a later SetCount growing within this
    // storage uncovers zeros.
    ZeroFrom(m_values.data, 0, m_values.capacity);
  }
}

CDynamicParamsValues::CDynamicParamsValues(const Containers::IConstValueVector<double>& source) : m_values(0) {
  CopyFrom(source);
}

CDynamicParamsValues::CDynamicParamsValues(const CDynamicParamsValues& other)
    : Containers::IConstCount(),
      Containers::IConstValueVector<double>(),
      Containers::IValueVector<double>(),
      m_values(other.m_values) {}

CDynamicParamsValues& CDynamicParamsValues::operator=(const CDynamicParamsValues& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

void CDynamicParamsValues::CopyFrom(const Containers::IConstValueVector<double>& source) {
  SetCount(source.GetCount());
  for (int i = 0; i < m_values.size; ++i) m_values.data[i] = source.GetValue(i);
}

// A negative count becomes 0. Growing from 3 to 5 values with a reallocation keeps values 0 to 2
// and clears the storage from index 3 on.
void CDynamicParamsValues::SetCount(int count) {
  if (count < 0) count = 0;
  const int oldSize = m_values.size;
  // Kept only to compare addresses afterwards; it must not be read once SetSize has moved the
  // storage.
  const double* oldData = m_values.data;
  m_values.SetSize(count, false);
  // A reallocation keeps the old values; the fresh storage starts at 0.
  if (m_values.data != oldData)
    ZeroFrom(m_values.data, oldSize < m_values.capacity ? oldSize : m_values.capacity, m_values.capacity);
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
