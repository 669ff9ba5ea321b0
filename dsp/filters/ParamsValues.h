// A fixed-size set of parameter values that tolerates indexes outside it.
#pragma once

#include "core/containers/ValueVector.h"

namespace Pollux {
namespace Audio {
namespace DSP {

class CParamsValues : public virtual Containers::IValueVector<double> {
 public:
  // count values copied from values, or zeros when values is null; a count
  // of 0 or below gives an empty set.
  explicit CParamsValues(int count = 0, const double* values = nullptr);
  explicit CParamsValues(const Containers::IConstValueVector<double>& source);
  CParamsValues(const CParamsValues& other);
  CParamsValues& operator=(const CParamsValues& other);
  ~CParamsValues() override;

  int GetCount() const override { return m_count; }
  // 0.0 outside the set.
  double GetValue(int index) const override;
  // Ignored outside the set.
  void SetValue(int index, double value) override;

  // Same count and every value equal.
  bool IsEqualTo(const Containers::IConstValueVector<double>& other) const;
  // Copies only when both counts are equal and positive; returns whether it
  // did.
  bool CopyValuesFrom(const Containers::IConstValueVector<double>& source);
  // Turns these end values into per-sample increments from start over n
  // samples: v[i] = (v[i] - start[i]) * (1 / n), with 0 as the factor when n
  // is 0. Only when both counts are equal and positive; returns whether it
  // did.
  bool MakeRampFrom(const Containers::IConstValueVector<double>& start, int n);

 private:
  int m_count = 0;
  double* m_values = nullptr;
};

}  // namespace DSP
}  // namespace Audio
}  // namespace Pollux
