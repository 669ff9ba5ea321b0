#pragma once

// A spline lookup table used as a ring. Samples are streamed in one after the
// other, the write position wrapping at the end, and evaluation reads the ring
// from a movable offset, so that the abscissa range always shows a chosen
// stretch of the latest samples: the scope's display table.
//
// The ring lives in the member LUT function's table: sample k is entry k + 1,
// between the spline guards (entry 0, entries count + 1 and count + 2). The
// owner streams samples with Write (or writes entries itself following the
// same protocol) and places the window with the four integers:
//   offset        the sample shown at the minimum abscissa;
//   currentIndex  where the next sample goes (the newest is currentIndex - 1);
//   count         the ring length, the table's sample count;
//   limit         the end of the valid window: positions on the way up from
//                 currentIndex to limit (wrapping) are valid, the others read
//                 the sample at currentIndex. limit = currentIndex makes every
//                 position valid.
// Window settings in use: offset = limit = currentIndex shows the ring from
// the oldest to the newest sample (flow); offset 0 and limit = currentIndex
// shows it in storage order (loop); FindTrigger puts offset and limit just
// after a crossing, so that the picture reads from the oldest sample up to
// the crossing at its right end, the later samples showing flat at the
// oldest value.
//
// Saved as the object item "function" (the LUT function) and the integers
// "offset", "currentIndex", "count" and "limit". A saved ring is outside
// input: one whose count differs from its table or whose positions lie
// outside [0, count) is refused, and the ring is left empty. Evaluation,
// writing and the trigger search never leave the table, also on an empty or
// inconsistent ring.

#include "core/containers/Count.h"
#include "core/serialization/DataStream.h"
#include "core/containers/LookupTable.h"
#include "core/serialization/ObjectFactory.h"
#include "math/functions/FunctionInterfaces.h"
#include "math/tables/LUTFunction.h"

#include <algorithm>
#include <cmath>

namespace Pollux {
namespace Math {

template <class Table>
class TCircularLUTFunction : public virtual IFunction, public virtual Containers::ICount {
 public:
  typedef Table TableType;
  typedef typename Table::ElementType T;
  typedef TLUTFunction<Table> FunctionType;

  // Trigger directions.
  enum { kTriggerUp = 0, kTriggerDown = 1 };

  // Defined for the float and the double spline table.
  static const char* ClassId();

  explicit TCircularLUTFunction(int count = 0, typename Table::FillFunction fill = nullptr, T min = T(0), T max = T(0))
      : m_function(count, fill, min, max), m_count(m_function.GetTable().GetCount()) {}
  TCircularLUTFunction(const TCircularLUTFunction& other)
      : m_function(other.m_function),
        m_offset(other.m_offset),
        m_currentIndex(other.m_currentIndex),
        m_count(other.m_count),
        m_limit(other.m_limit) {}
  TCircularLUTFunction& operator=(const TCircularLUTFunction& other) {
    m_function.GetTable().Assign(other.m_function.GetTable());
    m_offset = other.m_offset;
    m_currentIndex = other.m_currentIndex;
    m_count = other.m_count;
    m_limit = other.m_limit;
    return *this;
  }

  FunctionType& GetFunction() { return m_function; }
  const FunctionType& GetFunction() const { return m_function; }
  Table& GetTable() { return m_function.GetTable(); }
  const Table& GetTable() const { return m_function.GetTable(); }

  int GetOffset() const { return m_offset; }
  int GetCurrentIndex() const { return m_currentIndex; }
  int GetLimit() const { return m_limit; }
  void SetOffset(int offset) { m_offset = offset; }
  void SetCurrentIndex(int index) { m_currentIndex = index; }
  void SetLimit(int limit) { m_limit = limit; }

  int GetCount() const override { return m_count; }
  // Resizes the ring and its table (a negative count counts as 0). The
  // positions stay as they are: an owner that shrinks the ring resets them.
  void SetCount(int count) override {
    if (count < 0) count = 0;
    m_count = count;
    m_function.GetTable().SetCount(count);
  }

  // Every entry to 0 (guards included), offset and currentIndex to 0; the
  // limit stays until the owner places the window again.
  void Clear() {
    Table& table = m_function.GetTable();
    T* entries = table.GetEntries();
    for (int i = 0; i < table.GetEntriesCount(); ++i) entries[i] = T(0);
    m_offset = m_currentIndex = 0;
  }

  // Streams one sample into the ring: entry currentIndex + 1, and the guards
  // after the last sample when the last place is written; then the position
  // moves on, wrapping at count.
  void Write(T value) {
    if (!IsConsistent()) return;
    T* entries = m_function.GetTable().GetEntries();
    entries[m_currentIndex + 1] = value;
    if (m_currentIndex == m_count - 1 && m_currentIndex != 0) {
      entries[m_count + 1] = value;
      entries[m_count + 2] = value;
    }
    if (++m_currentIndex >= m_count) m_currentIndex -= m_count;
  }

  // The same as Write of values[0], ..., values[n - 1] in turn.
  void Write(const T* values, int n) {
    if (!IsConsistent()) return;
    T* entries = m_function.GetTable().GetEntries();
    const int count = m_count;
    int current = m_currentIndex;
    while (n > 0) {
      const int part = n < count - current ? n : count - current;
      std::copy(values, values + part, entries + current + 1);
      values += part;
      n -= part;
      current += part;
      if (current == count) {
        if (count > 1) entries[count + 1] = entries[count + 2] = values[-1];
        current = 0;
      }
    }
    m_currentIndex = current;
  }

  // Where the next n samples (n >= 0) go when Write would put them in one
  // piece short of the last place, so with no guard to set and no wrap;
  // null otherwise. The owner writes them there itself and then moves the
  // write position on with Skip(n).
  T* GetRun(int n) {
    if (!IsConsistent() || n >= m_count - m_currentIndex) return nullptr;
    return m_function.GetTable().GetEntries() + m_currentIndex + 1;
  }
  // Only after GetRun(n) gave a run.
  void Skip(int n) { m_currentIndex += n; }

  // The sample at ring index j, 0 <= j < count.
  T GetSample(int j) const { return m_function.GetTable().GetEntries()[j + 1]; }

  double Evaluate(double x) const override {
    if (!IsConsistent()) return 0.0;
    const Table& table = m_function.GetTable();
    const T* entries = table.GetEntries();
    const T min = table.GetMin();
    const T max = table.GetMax();
    T v;
    if (std::isnan(x))
      v = min;
    else if (x > double(max))
      v = max;
    else if (double(min) > x)
      v = min;
    else
      v = static_cast<T>(x);

    T d = (v - min) * table.GetScale() + T(m_offset);
    if (d >= T(m_count)) d -= T(m_count);
    if (!IsInWindow(d)) return entries[m_currentIndex + 1];

    const T s = d + T(1);
    int i = static_cast<int>(s);
    if (i > m_count) i = m_count;  // rounding just below the end
    T t = s - T(i);
    if (t > T(1)) t = T(1);
    return Core::TConstrainedSplineInterpolator<T, T>::Segment(entries + i - 1, t);
  }

  // Places the window at the most recent crossing of level: up (0) finds the
  // latest pair of samples at or below the level then above it, down (1) the
  // latest pair at or above then below; offset and limit become the second
  // sample of the pair. Without a crossing in the whole ring the window shows
  // the ring from its oldest sample (offset = limit = currentIndex). A newest
  // sample exactly at the level counts as below it for up and above it for
  // down, so the pair found is a completed crossing. Other directions change
  // nothing.
  void FindTrigger(T level, int direction) {
    if (direction != kTriggerUp && direction != kTriggerDown) return;
    if (!IsConsistent()) return;
    const int count = m_count;
    const T* samples = m_function.GetTable().GetEntries() + 1;
    int j = m_currentIndex - 1;
    if (j < 0) j += count;
    int steps = 0;
    // Walks back while the condition holds, at most until steps exceeds count.
    auto walkBack = [&](auto holds) {
      while (steps <= count && holds(samples[j])) {
        if (--j < 0) j = count - 1;
        ++steps;
      }
    };
    auto above = [level](T s) { return s > level; };
    auto atOrBelow = [level](T s) { return s <= level; };
    auto below = [level](T s) { return s < level; };
    auto atOrAbove = [level](T s) { return s >= level; };

    const T newest = samples[j];
    if (direction == kTriggerUp) {
      if (newest > level) {
        walkBack(above);
      } else {
        walkBack(atOrBelow);
        if (steps <= count) walkBack(above);
      }
    } else {
      if (newest < level) {
        walkBack(below);
      } else {
        walkBack(atOrAbove);
        if (steps <= count) walkBack(below);
      }
    }

    if (steps < count) {
      int offset = j + 1;
      if (offset >= count) offset -= count;
      m_offset = m_limit = offset;
    } else {
      m_offset = m_limit = m_currentIndex;
    }
  }

  IFunction* Clone() const override { return new TCircularLUTFunction(*this); }
  const char* GetClassId() const override { return ClassId(); }

  bool Serialize(Serialization::IWriteDataStream& stream) const override {
    bool ok = stream.WriteObject("function", m_function);
    ok = stream.WriteInt("offset", m_offset) && ok;
    ok = stream.WriteInt("currentIndex", m_currentIndex) && ok;
    ok = stream.WriteInt("count", m_count) && ok;
    ok = stream.WriteInt("limit", m_limit) && ok;
    return ok;
  }

  // Reads the LUT function and the four integers (a missing integer keeps
  // its value). Fails, leaving an empty ring, when the result is not a
  // consistent ring.
  bool DeSerialize(Serialization::IReadDataStream& stream) override {
    bool ok = stream.ReadObject("function", m_function);
    int offset = m_offset, currentIndex = m_currentIndex, count = m_count, limit = m_limit;
    ok = stream.ReadInt("offset", offset) && ok;
    ok = stream.ReadInt("currentIndex", currentIndex) && ok;
    ok = stream.ReadInt("count", count) && ok;
    ok = stream.ReadInt("limit", limit) && ok;
    const int samples = m_function.GetTable().GetCount();
    const bool inRing = count == 0 ? (offset == 0 && currentIndex == 0 && limit == 0)
                                   : (InRange(offset, count) && InRange(currentIndex, count) && InRange(limit, count));
    if (count != samples || !inRing) {
      m_function.GetTable().SetCount(0);
      m_offset = m_currentIndex = m_count = m_limit = 0;
      return false;
    }
    m_offset = offset;
    m_currentIndex = currentIndex;
    m_count = count;
    m_limit = limit;
    return ok || stream.IsIncremental();
  }

 private:
  static bool InRange(int value, int count) { return value >= 0 && value < count; }

  // The ring can be read and written: it has samples, its table holds them
  // all, and the write position lies in the ring.
  bool IsConsistent() const {
    return m_count > 0 && m_count <= m_function.GetTable().GetCount() && InRange(m_currentIndex, m_count);
  }

  // Whether ring position d (0 <= d < count expected) lies in the window.
  bool IsInWindow(T d) const {
    if (!(d >= T(0) && d < T(m_count))) return false;
    if (m_limit == m_currentIndex) return true;
    if (m_currentIndex < m_limit) return T(m_currentIndex) <= d && d < T(m_limit);
    return d >= T(m_currentIndex) || d < T(m_limit);
  }

  FunctionType m_function;
  int m_offset = 0;
  int m_currentIndex = 0;
  int m_count = 0;
  int m_limit = 0;
};

typedef TCircularLUTFunction<Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>>
    CFloatCircularLUTFunction;
typedef TCircularLUTFunction<Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>>
    CDoubleCircularLUTFunction;

template <>
const char* CFloatCircularLUTFunction::ClassId();
template <>
const char* CDoubleCircularLUTFunction::ClassId();

}  // namespace Math

extern template class Runtime::TStaticFactory<Math::CFloatCircularLUTFunction, Math::IFunction>;
extern template class Runtime::TStaticFactory<Math::CDoubleCircularLUTFunction, Math::IFunction>;

}  // namespace Pollux
