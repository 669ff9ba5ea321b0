#pragma once

#include "core/containers/DynamicVector.h"

namespace Pollux {
namespace Serialization {
class IReadDataStream;
class IWriteDataStream;
}  // namespace Serialization

namespace Math {

// The timing side of a swept history: a power-of-two ring of point times (in
// seconds, increasing from the oldest point to the newest), the place of the
// newest point, the number of points, the duration the owner wants to show and
// the recording rate measured over the points. The swept classes keep their
// values (or curves) in a vector of the same size beside it.
class CSweepRing {
 public:
  // The largest ring: a saved history of this size still reads back.
  static const int kMaxSize;

  // n below 2 or not a power of two becomes 2 to the power of its bit length
  // (0 gives 1, 3 gives 4, 200 gives 256), at most kMaxSize.
  static int RoundSize(int n);

  CSweepRing();

  // Sizes the ring to n places (as RoundSize gives) and forgets every
  // point; the times already held are kept.
  void Resize(int n);
  // No places at all.
  void Empty();
  // After a failed read: no places, mask 0, no point.
  void Discard();

  int GetSize() const { return m_times.size; }
  int GetMask() const { return m_mask; }
  int GetCurrentIndex() const { return m_currentIndex; }
  int GetPointsCount() const { return m_pointsCount; }
  double GetTime(int place) const { return m_times[place]; }
  double GetDuration() const { return m_duration; }
  void SetDuration(double seconds) { m_duration = seconds; }
  double GetPointsPerSecond() const { return m_pointsPerSecond; }

  // Takes a new newest point at time: the place it goes to, or -1 when the
  // ring has no place or the time does not come after the newest point
  // (non-finite times are refused too).
  int Advance(double time);

  // Shifts every time so that the newest point is at t.
  void SetNewestTime(double t);

  // Where the time t seconds before the newest point falls.
  struct SLocation {
    enum EKind {
      kDefault,  // outside the recorded history
      kNewest,   // at or after the newest point
      kBetween,  // between place and next, fraction of the way to next
    };
    EKind kind;
    int place;
    int next;
    double fraction;
  };
  SLocation Locate(double t) const;

  // "times", "currentIndex", "mask", "pointsCount", "duration",
  // "pointsPerSecond", in this order.
  bool Write(Serialization::IWriteDataStream& stream) const;
  // Reads the same items; a missing number becomes 0, and times that cannot
  // be read leave no places, unless the reader is incremental. True when
  // every item was read.
  bool Read(Serialization::IReadDataStream& stream);
  // Whether a ring just read can be used with a values vector of that size:
  // both of one power-of-two size of at least 2 equal to mask + 1, the
  // point count within the ring and the newest place inside it; or no
  // places, no points and mask 0.
  bool IsConsistent(int valuesSize) const;

 private:
  Core::TDynamicVector<double> m_times;
  int m_currentIndex;
  int m_mask;
  int m_pointsCount;
  double m_duration;
  double m_pointsPerSecond;
};

}  // namespace Math
}  // namespace Pollux
