/*
 * Owns a heap array whose length changes only by assignment. An empty set has count 0 and a null
 * array, which the loops, the index checks and the destructor handle without a special case. The
 * bulk operations check the counts before writing, so a refused call leaves the values untouched.
 */
#include "dsp/filters/ParamsValues.h"

namespace Pollux {
namespace Audio {
namespace DSP {

CParamsValues::CParamsValues(int count, const double* values) {
  if (count <= 0) return;
  m_values = new double[count];
  m_count = count;
  for (int i = 0; i < count; ++i) m_values[i] = values != nullptr ? values[i] : 0.0;
}

CParamsValues::CParamsValues(const Containers::IConstValueVector<double>& source) {
  const int count = source.GetCount();
  if (count <= 0) return;
  m_values = new double[count];
  m_count = count;
  for (int i = 0; i < count; ++i) m_values[i] = source.GetValue(i);
}

CParamsValues::CParamsValues(const CParamsValues& other) : CParamsValues(other.m_count, other.m_values) {}

CParamsValues& CParamsValues::operator=(const CParamsValues& other) {
  if (this != &other) {
    // Allocating before the delete keeps the old values intact if new throws.
    double* fresh = other.m_count > 0 ? new double[other.m_count] : nullptr;
    for (int i = 0; i < other.m_count; ++i) fresh[i] = other.m_values[i];
    delete[] m_values;
    m_values = fresh;
    m_count = other.m_count;
  }
  return *this;
}

CParamsValues::~CParamsValues() { delete[] m_values; }

double CParamsValues::GetValue(int index) const { return index >= 0 && index < m_count ? m_values[index] : 0.0; }

void CParamsValues::SetValue(int index, double value) {
  if (index >= 0 && index < m_count) m_values[index] = value;
}

bool CParamsValues::IsEqualTo(const Containers::IConstValueVector<double>& other) const {
  if (other.GetCount() != m_count) return false;
  for (int i = 0; i < m_count; ++i) {
    // A NaN equals nothing, so a set holding one differs even from itself.
    if (!(m_values[i] == other.GetValue(i))) return false;
  }
  return true;
}

bool CParamsValues::CopyValuesFrom(const Containers::IConstValueVector<double>& source) {
  if (m_count <= 0 || source.GetCount() != m_count) return false;
  for (int i = 0; i < m_count; ++i) m_values[i] = source.GetValue(i);
  return true;
}

bool CParamsValues::MakeRampFrom(const Containers::IConstValueVector<double>& start, int n) {
  if (m_count <= 0 || start.GetCount() != m_count) return false;
  // With end 10, start 2 and n 4 the factor is 0.25 and the increment 2. The end values are
  // overwritten, so a second call would treat increments as end values.
  const double factor = n != 0 ? 1.0 / n : 0.0;
  for (int i = 0; i < m_count; ++i) m_values[i] = (m_values[i] - start.GetValue(i)) * factor;
  return true;
}

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
