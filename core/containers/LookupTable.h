#pragma once

// A table of samples of a function at evenly spaced abscissas between a
// minimum and a maximum, read back by interpolation. The interpolation policy
// fixes the guard entries kept around the samples, so that a lookup reads at
// most four consecutive entries and never leaves the table:
//   nearest            N entries
//   linear             N + 1 entries, entry N repeats the last sample
//   constrained spline N + 3 entries, entry 0 repeats the first sample,
//                      entries 1..N are the samples, N + 1 and N + 2 repeat
//                      the last one
// Owners may read and write the entries directly (GetEntries, Sample).

#include "core/containers/Count.h"
#include "core/containers/DynamicVector.h"

#include <cmath>

namespace Pollux {
namespace Core {

// Index of the entry at `position` sample steps, held to [0, last].
template <class T>
inline int TruncatedIndex(T position, int last) {
  if (!(position > T(0))) return 0;
  if (position >= T(last)) return last;
  return static_cast<int>(position);
}

// The policies take the abscissa in sample steps, already held to [0, N - 1].
template <class T, class X = T>
struct TNearestInterpolator {
  static constexpr int kGuardsBefore = 0;
  static constexpr int kGuardsAfter = 0;

  static T Interpolate(const T* entries, int count, T position) {
    return entries[TruncatedIndex(position + T(0.5), count - 1)];
  }
};

template <class T, class X = T>
struct TLinearInterpolator {
  static constexpr int kGuardsBefore = 0;
  static constexpr int kGuardsAfter = 1;

  static T Interpolate(const T* entries, int count, T position) {
    const int i = TruncatedIndex(position, count - 1);
    return entries[i] + (entries[i + 1] - entries[i]) * (position - T(i));
  }
};

// A cubic Hermite segment whose tangents are the harmonic mean of the two
// neighbouring differences, and zero where the data turns: no overshoot at
// local extremes.
template <class T, class X = T>
struct TConstrainedSplineInterpolator {
  static constexpr int kGuardsBefore = 1;
  static constexpr int kGuardsAfter = 2;

  static T Interpolate(const T* entries, int count, T position) {
    const int i = TruncatedIndex(position, count - 1) + 1;
    return Segment(entries + i - 1, position + T(1) - T(i));
  }

  // The segment between p[1] and p[2] at t in [0, 1], p[0] and p[3] being the
  // neighbours.
  static T Segment(const T* p, T t) {
    const T twoThirds = T(2) / T(3);
    const T d = p[2] - p[1];
    const T left = (p[1] - p[0]) * d;
    const T right = (p[3] - p[2]) * d;
    const T l = left > T(0) ? left * twoThirds / (p[2] - p[0]) : T(0);
    const T g = right > T(0) ? right * twoThirds / (p[3] - p[1]) : T(0);
    const T m1 = T(3) * l;
    const T m2 = T(3) * g;
    return p[1] + t * (m1 + t * ((T(3) * d - T(2) * m1 - m2) + t * (m1 + m2 - T(2) * d)));
  }
};

template <class T, class Interpolator>
class TLookupTable : public virtual Containers::ICount {
 public:
  typedef T ElementType;
  typedef T (*FillFunction)(T);
  static constexpr int kGuardsBefore = Interpolator::kGuardsBefore;
  static constexpr int kGuards = Interpolator::kGuardsBefore + Interpolator::kGuardsAfter;

  // count samples on [min, max], sampled from fill when given, else all 0.
  explicit TLookupTable(int count = 0, FillFunction fill = nullptr, T min = T(0), T max = T(0))
      : m_count(count > 0 ? count : 0) {
    m_entries.SetSize(m_count + kGuards, true);
    m_values = m_entries.data;
    if (fill) {
      Fill(min, max, fill);
    } else {
      SetMin(min);
      SetMax(max);
      for (int i = 0; i < m_entries.size; ++i) m_values[i] = T(0);
    }
  }

  TLookupTable(const TLookupTable& other) { Assign(other); }
  TLookupTable& operator=(const TLookupTable& other) {
    if (this != &other) Assign(other);
    return *this;
  }

  // Copies the count, every entry (guards included), the range and the scale.
  // Without allowShrink the storage is kept when the other table is smaller:
  // the copy then allocates only when it needs more room than it has.
  void Assign(const TLookupTable& other, bool allowShrink = true) {
    if (allowShrink) {
      m_entries = other.m_entries;
    } else {
      m_entries.SetSize(other.m_entries.size, false);
      TMemoryCopier<T>::Copy(m_entries.data, other.m_entries.data, other.m_entries.size);
    }
    m_count = other.m_count;
    m_values = m_entries.data;
    m_min = other.m_min;
    m_max = other.m_max;
    m_scale = other.m_scale;
  }

  int GetCount() const override { return m_count; }

  // Resizes to count samples keeping the existing entries; new entries are 0.
  // Nothing is resampled. A negative count counts as 0.
  void SetCount(int count) override { Resize(count, true); }

  // SetCount that, without allowShrink, keeps the storage when the table
  // shrinks, so that growing back to an earlier size does not allocate.
  void Resize(int count, bool allowShrink) {
    if (count < 0) count = 0;
    const int oldSize = m_entries.size;
    m_count = count;
    m_entries.SetSize(count + kGuards, allowShrink);
    m_values = m_entries.data;
    for (int i = oldSize; i < m_entries.size; ++i) m_values[i] = T(0);
    UpdateScale();
  }

  // Makes room for count samples without changing the table, so that a later
  // Resize or Assign up to that count allocates nothing.
  void Reserve(int count) {
    if (count + kGuards <= m_entries.capacity) return;
    const int size = m_entries.size;
    m_entries.SetSize(count + kGuards, false);
    m_entries.SetSize(size, false);
    m_values = m_entries.data;
  }

  T GetMin() const { return m_min; }
  T GetMax() const { return m_max; }
  // Sample steps per abscissa unit: (N - 1) / (max - min), kept as it was
  // while min equals max.
  T GetScale() const { return m_scale; }
  void SetMin(T min) {
    m_min = min;
    UpdateScale();
  }
  void SetMax(T max) {
    m_max = max;
    UpdateScale();
  }

  // Every entry, guards included: GetEntriesCount() of them.
  T* GetEntries() { return m_values; }
  const T* GetEntries() const { return m_values; }
  int GetEntriesCount() const { return m_count + kGuards; }
  // Sample k (0..N - 1), the entry kGuardsBefore + k.
  T& Sample(int k) { return m_values[kGuardsBefore + k]; }
  const T& Sample(int k) const { return m_values[kGuardsBefore + k]; }

  // Sets the range and samples fill at min + (max - min) i / (N - 1), guards
  // included.
  void Fill(T min, T max, FillFunction fill) {
    m_min = min;
    m_max = max;
    UpdateScale();
    if (!fill) return;
    const T step = m_count > 1 ? T(1) / T(m_count - 1) : T(0);
    for (int i = 0; i < m_count; ++i) Sample(i) = fill((max - min) * T(i) * step + min);
    if (Interpolator::kGuardsBefore > 0) m_values[0] = fill(min);
    for (int i = 0; i < Interpolator::kGuardsAfter; ++i) m_values[kGuardsBefore + m_count + i] = fill(max);
  }

  // Resizes to count samples and copies them in, guards rebuilt.
  void SetValues(const T* values, int count) {
    SetCount(count);
    if (m_count == 0) return;
    for (int i = 0; i < m_count; ++i) Sample(i) = values[i];
    RebuildGuards();
  }

  // Writes the guard entries from the first and the last sample.
  void RebuildGuards() {
    if (m_count == 0) return;
    if (Interpolator::kGuardsBefore > 0) m_values[0] = Sample(0);
    for (int i = 0; i < Interpolator::kGuardsAfter; ++i) m_values[kGuardsBefore + m_count + i] = Sample(m_count - 1);
  }

  // The interpolated value at x: NaN counts as min, x is clamped to [min, max].
  // An empty table gives 0.
  T Lookup(double x) const {
    if (m_count < 1) return T(0);
    // Clamped in double, so that a float table never converts an out-of-range
    // double.
    T v;
    if (std::isnan(x))
      v = m_min;
    else if (x > double(m_max))
      v = m_max;
    else if (double(m_min) > x)
      v = m_min;
    else
      v = static_cast<T>(x);
    T position = (v - m_min) * m_scale;
    const T last = T(m_count - 1);
    if (!(position > T(0)))
      position = T(0);
    else if (position > last)
      position = last;
    return Interpolator::Interpolate(m_values, m_count, position);
  }

 private:
  void UpdateScale() {
    if (m_max != m_min) m_scale = T(m_count - 1) / (m_max - m_min);
  }

  int m_count = 0;
  TDynamicVector<T, CStepGrowthStrategy, TMemoryCopier<T>> m_entries;
  T* m_values = nullptr;
  T m_min = T(0);
  T m_max = T(0);
  T m_scale = T(0);
};

}  // namespace Core
}  // namespace Pollux
