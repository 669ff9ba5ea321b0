// A growable vector of parameter values.
#pragma once

#include "core/containers/DynamicVector.h"
#include "core/containers/ValueVector.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class CDynamicParamsValues : public virtual Containers::IValueVector<double> {
 public:
  // count values, copied from values when given, 0 otherwise.
  explicit CDynamicParamsValues(int count = 0, const double* values = nullptr);
  explicit CDynamicParamsValues(const Containers::IConstValueVector<double>& source);
  CDynamicParamsValues(const CDynamicParamsValues& other);
  CDynamicParamsValues& operator=(const CDynamicParamsValues& other);

  int GetCount() const override { return m_values.size; }
  // No range test.
  double GetValue(int index) const override { return m_values.data[index]; }
  void SetValue(int index, double value) override { m_values.data[index] = value; }

  // Takes the source's count and every value (keeping the storage when it
  // is large enough).
  void CopyFrom(const Containers::IConstValueVector<double>& source);
  // Changes the count without ever giving back storage, so that a vector
  // sized once is resized later without allocating. Values beyond the old
  // count are those left in the storage (0 when newly allocated).
  void SetCount(int count);

  double* GetData() { return m_values.data; }
  const double* GetData() const { return m_values.data; }

 private:
  Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier<double>> m_values;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
