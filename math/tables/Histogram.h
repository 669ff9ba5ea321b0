#pragma once

// Counts how often recent values fell into each of a fixed number of bins,
// over a sliding window of the latest values, and shows the counts as a curve
// normalised to a peak of 1: the scope's "Histogram" output.
//
// The curve is an ordinary function object, the product of a constant scale
// (slot 0) and a nearest-lookup table of the bin counts (slot 1), so it
// clones and serialises like any other function. The histogram itself is
// never saved.
//
// The history ring holds the bin of each recent value (-1 for an empty
// place); adding a value counts it and uncounts the one added window + 1
// values earlier, so the bins count the last window + 1 values. The window
// therefore stays below the history size: ConfigureWindow sizes both. Bins and
// history change together: after SetCount or SetHistorySize the owner calls
// ClearCounts before adding again. Indices from the history that do not match
// the bins are ignored rather than trusted.

#include "core/containers/Count.h"
#include "core/containers/LookupTable.h"
#include "math/tables/CircularBuffer.h"
#include "math/functions/ConstantFunction.h"
#include "math/functions/FunctionsOperation.h"
#include "math/tables/LUTFunction.h"

#include <algorithm>
#include <cmath>

namespace Pollux {
namespace Math {

template <class Table>
class THistogram : public virtual Containers::ICount {
 public:
  typedef TLUTFunction<Table> CBinsFunction;
  typedef typename Table::ElementType T;

  // No bins on the range 0 to 0, scale 1, a history of one place, window 0.
  THistogram() : m_scale(1.0), m_curve(2, false), m_history(0) {
    ConstructTableFunction();
    m_history.Fill(-1);
  }
  // Copies the bins, the scale, the history and the window; the copy's curve
  // reads the copy's own bins and scale.
  THistogram(const THistogram& other)
      : m_bins(other.m_bins),
        m_scale(other.m_scale),
        m_curve(2, false),
        m_history(other.m_history),
        m_window(other.m_window) {
    ConstructTableFunction();
  }
  THistogram& operator=(const THistogram&) = delete;
  ~THistogram() override { DestroyTableFunction(); }

  // The number of bins.
  int GetCount() const override { return m_bins.GetTable().GetCount(); }
  // Resizes the bins and sets every bin to 0 (the history stays).
  void SetCount(int count) override {
    Table& table = m_bins.GetTable();
    table.SetCount(count);
    ClearBins();
  }

  // The bins' table: its range (SetMin, SetMax) is the value range covered.
  Table& GetBinsTable() { return m_bins.GetTable(); }
  const Table& GetBinsTable() const { return m_bins.GetTable(); }
  const CBinsFunction& GetBins() const { return m_bins; }
  const CConstantFunction& GetScale() const { return m_scale; }
  // scale * (the count of the bin nearest to x).
  const IFunction& GetCurve() const { return m_curve; }

  // Sizes the history (rounded up to a power of two) with every place empty;
  // returns the size. The window is held below it.
  int SetHistorySize(int size) {
    m_history.SetCount(size);
    m_history.Fill(-1);
    if (m_window > m_history.GetCount() - 1) m_window = m_history.GetCount() - 1;
    return m_history.GetCount();
  }
  int GetHistorySize() const { return m_history.GetCount(); }

  // How many earlier values stay counted, held to [0, history size - 1].
  void SetWindow(int window) {
    if (window < 0) window = 0;
    if (window > m_history.GetCount() - 1) window = m_history.GetCount() - 1;
    m_window = window;
  }
  int GetWindow() const { return m_window; }

  // Counts the last window + 1 values: the history becomes the smallest power
  // of two above window (so a window that is itself a power of two still
  // fits), emptied. Returns the history size.
  int ConfigureWindow(int window) {
    if (window < 0) window = 0;
    const int size = SetHistorySize(window + 1);
    SetWindow(window);
    return size;
  }

  // The bin of value v: NaN counts as the minimum, v is clamped to the range,
  // and the nearest bin centre wins (the end bins are half as wide). -1
  // without bins.
  int GetBinIndex(double v) const {
    const Table& table = m_bins.GetTable();
    const int count = table.GetCount();
    if (count < 1) return -1;
    const T min = table.GetMin();
    const T max = table.GetMax();
    T x;
    if (std::isnan(v))
      x = min;
    else if (v > double(max))
      x = max;
    else if (double(min) > v)
      x = min;
    else
      x = static_cast<T>(v);
    return Core::TruncatedIndex((x - min) * table.GetScale() + T(0.5), count - 1);
  }

  // The same as AddValue(GetBinIndex(v)) for each of values[0], ...,
  // values[n - 1] in turn.
  void AddValues(const T* values, int n) {
    const Table& table = m_bins.GetTable();
    const int count = table.GetCount();
    // Without a window or bins AddValue does nothing.
    if (m_window <= 0 || count < 1) return;
    const T top = T(count - 1);
    if (static_cast<long long>(top) != count - 1) {
      // More bins than the element type counts exactly.
      for (int i = 0; i < n; ++i) AddValue(GetBinIndex(double(values[i])));
      return;
    }
    const CBinning binning = {table.GetMin(), table.GetMax(), table.GetScale(), top};
    const bool ordered = binning.min <= binning.max;
    // A value read from the history before a part's values are pushed is
    // the one AddValue would read as long as the part is at most window + 1
    // long.
    const int longest = m_window < kPart ? m_window + 1 : kPart;
    const int size = m_history.GetCount();
    int scratch[kPart];
    for (int start = 0; start < n; start += longest) {
      const int length = n - start < longest ? n - start : longest;
      // The part's bins go straight to the history places they take when
      // those lie in one piece and none of them is read as a leaving value
      // of the same part (a leaving value lies window + 1 places before the
      // value it leaves with, so a part shorter than size - window - 1 never
      // reaches one); otherwise through a scratch array and a push.
      const int first = (m_history.GetIndex() + 1) & m_history.GetMask();
      const bool inPlace = first + length <= size && length < size - m_window;
      int* bins = inPlace ? m_history.GetData() + first : scratch;
      Bin(binning, ordered, values + start, bins, length);
      CountPart(bins, length, count, inPlace);
    }
  }

  // Counts bin b and uncounts the value that leaves the window. Nothing
  // happens with window 0 or for a bin outside the table.
  void AddValue(int b) {
    const int count = GetCount();
    if (m_window <= 0 || b < 0 || b >= count) return;
    T* bins = m_bins.GetTable().GetEntries();
    bins[b] += T(1);
    int* history = m_history.GetData();
    const int mask = m_history.GetMask();
    const int position = m_history.GetIndex();
    const int leaving = history[(position - m_window) & mask];
    if (leaving >= 0 && leaving < count && bins[leaving] > T(0)) bins[leaving] -= T(1);
    m_history.Push(b);
  }

  // The scale becomes 1 / (largest count), or 0 when nothing is counted.
  void Normalize() {
    const Table& table = m_bins.GetTable();
    const T* bins = table.GetEntries();
    const int count = table.GetCount();
    // Independent running maxima over interleaved bins, so that the compiler
    // can take them side by side; the largest of them is the largest bin (a
    // NaN bin is passed over either way).
    T lanes[kMaxLanes];
    for (int k = 0; k < kMaxLanes; ++k) lanes[k] = T(0);
    int i = 0;
    for (; i + kMaxLanes <= count; i += kMaxLanes)
      for (int k = 0; k < kMaxLanes; ++k) lanes[k] = bins[i + k] > lanes[k] ? bins[i + k] : lanes[k];
    T largest = T(0);
    for (int k = 0; k < kMaxLanes; ++k) largest = lanes[k] > largest ? lanes[k] : largest;
    for (; i < count; ++i) largest = bins[i] > largest ? bins[i] : largest;
    m_scale.SetValue(largest > T(0) ? 1.0 / double(largest) : 0.0);
  }

  // Every bin to 0 and every history place empty; position, window and
  // scale stay.
  void ClearCounts() {
    ClearBins();
    m_history.Fill(-1);
  }

 private:
  // The curve multiplies the scale by the bins; it owns neither.
  void ConstructTableFunction() {
    m_curve.SetFunction(0, &m_scale);
    m_curve.SetFunction(1, &m_bins);
  }
  void DestroyTableFunction() {
    m_curve.SetFunction(0, nullptr);
    m_curve.SetFunction(1, nullptr);
  }

  // One unsigned comparison: a negative b wraps past any count.
  static bool IsBin(int b, int count) { return static_cast<unsigned>(b) < static_cast<unsigned>(count); }

  // GetBinIndex's rule without branches, for a table whose last bin index
  // the element type holds exactly: NaN as the minimum, clamped, the
  // position held to [0, top] before it is truncated.
  struct CBinning {
    T min;
    T max;
    T scale;
    T top;
    int Bin(T v) const {
      const T low = v > min ? v : min;
      const T x = v > max ? max : low;
      const T position = (x - min) * scale + T(0.5);
      const T above = position > T(0) ? position : T(0);
      return static_cast<int>(above < top ? above : top);
    }
    // Bin for a range with min <= max, where the same rule reads as plain
    // minima and maxima: the value first held to at least min (NaN gives
    // min) is above max exactly when the value is; the position is held
    // below top first, then to at least 0 (a NaN position gives 0 either
    // way).
    int BinOrdered(T v) const {
      const T low = v > min ? v : min;
      const T x = max < low ? max : low;
      const T position = (x - min) * scale + T(0.5);
      const T below = top < position ? top : position;
      return static_cast<int>(below > T(0) ? below : T(0));
    }
  };
  // AddValues bins a fixed number of values at a time, so that the compiler
  // can bin them side by side, and counts parts of at most kPart values.
  static constexpr int kBinningGroup = 8;
  static constexpr int kPart = 128;
  // Normalize's running maxima.
  static constexpr int kMaxLanes = 8;
  static void BinGroup(const CBinning& binning, const T* __restrict values, int* __restrict bins) {
    for (int i = 0; i < kBinningGroup; ++i) bins[i] = binning.Bin(values[i]);
  }
  static void BinGroupOrdered(const CBinning& binning, const T* __restrict values, int* __restrict bins) {
    for (int i = 0; i < kBinningGroup; ++i) bins[i] = binning.BinOrdered(values[i]);
  }

  static void Bin(const CBinning& binning, bool ordered, const T* values, int* bins, int n) {
    int i = 0;
    if (ordered) {
      for (; i + kBinningGroup <= n; i += kBinningGroup) BinGroupOrdered(binning, values + i, bins + i);
    } else {
      for (; i + kBinningGroup <= n; i += kBinningGroup) BinGroup(binning, values + i, bins + i);
    }
    for (; i < n; ++i) bins[i] = binning.Bin(values[i]);
  }

  // AddValue of n bins inside the table, n at most window + 1: the counts
  // first (each value leaving the window read from the history as it stands
  // before the part), then the part pushed into the history, or only the
  // position moved on when the values already lie in their places there.
  void CountPart(const int* values, int n, int count, bool inPlace) {
    T* bins = m_bins.GetTable().GetEntries();
    const int* history = m_history.GetData();
    const int mask = m_history.GetMask();
    const int leavingFrom = (m_history.GetIndex() - m_window) & mask;
    if (leavingFrom + n <= m_history.GetCount()) {
      // The leaving values lie in one piece of the ring.
      const int* leaving = history + leavingFrom;
      Count(bins, values, n, count, [leaving](int i) { return leaving[i]; });
    } else {
      Count(bins, values, n, count, [history, leavingFrom, mask](int i) { return history[(leavingFrom + i) & mask]; });
    }
    if (inPlace)
      m_history.SetIndex((m_history.GetIndex() + n) & mask);
    else
      m_history.Push(values, n);
  }
  // Counts each value and uncounts Leaving(i), the value leaving the window
  // as values[i] comes in.
  template <class Leaving>
  static void Count(T* bins, const int* values, int n, int count, Leaving leavingAt) {
    auto step = [bins, count](int value, int leaving) {
      bins[value] += T(1);
      if (IsBin(leaving, count) && bins[leaving] > T(0)) bins[leaving] -= T(1);
    };
    // Four values a turn, in order: a quarter of the loop's own steps.
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      step(values[i], leavingAt(i));
      step(values[i + 1], leavingAt(i + 1));
      step(values[i + 2], leavingAt(i + 2));
      step(values[i + 3], leavingAt(i + 3));
    }
    for (; i < n; ++i) step(values[i], leavingAt(i));
  }

  void ClearBins() {
    Table& table = m_bins.GetTable();
    T* entries = table.GetEntries();
    for (int i = 0; i < table.GetEntriesCount(); ++i) entries[i] = T(0);
  }

  CBinsFunction m_bins;
  CConstantFunction m_scale;
  CFunctionsProduct m_curve;
  Core::TCircularBuffer<int> m_history;
  int m_window = 0;
};

typedef THistogram<Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>> CHistogram;

}  // namespace Math
}  // namespace Pollux
