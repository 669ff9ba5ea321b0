/*
 * Keeps the times of recorded points in a ring and turns a time relative to the newest point into
 * places and a fraction, which the owner applies to its own values. Resize comes first, Advance
 * then hands out the place for each new point, and Locate searches the points held. After Read the
 * owner calls IsConsistent with the size of its own vector before using the ring, and Discard if
 * that fails.
 */
#include "math/tables/SweepRing.h"

#include "core/serialization/DataStream.h"
#include "core/serialization/VectorSerializer.h"

#include <cmath>

namespace Pollux {
namespace Math {

const int CSweepRing::kMaxSize = Serialization::kMaxSerializedVectorCount;

int CSweepRing::RoundSize(int n) {
  if (n >= kMaxSize) return kMaxSize;
  if (n >= 2 && (n & (n - 1)) == 0) return n;
  // Doubles once per bit of n: 5 is 101 in binary, so three passes give 8. A negative n skips the
  // loop and gives 1.
  int size = 1;
  while (n > 0) {
    size <<= 1;
    n >>= 1;
  }
  return size;
}

CSweepRing::CSweepRing() : m_currentIndex(-1), m_mask(0), m_pointsCount(0), m_duration(0.0), m_pointsPerSecond(0.0) {}

void CSweepRing::Resize(int n) {
  const int size = RoundSize(n);
  const int oldSize = m_times.size;
  m_times.SetSize(size, true);
  for (int i = oldSize; i < size; ++i) m_times[i] = 0.0;
  m_mask = size - 1;
  // With -1 here the first Advance lands on place 0. The measured rate is left as it was; Locate
  // does not use it until there is a second point, and Advance has measured it afresh by then.
  m_currentIndex = -1;
  m_pointsCount = 0;
}

void CSweepRing::Empty() {
  m_times.SetSize(0, true);
  m_mask = 0;
  m_currentIndex = -1;
  m_pointsCount = 0;
}

void CSweepRing::Discard() {
  m_times.SetSize(0, true);
  m_mask = 0;
  m_currentIndex = 0;
  m_pointsCount = 0;
}

int CSweepRing::Advance(double time) {
  const int size = m_times.size;
  if (size == 0 || size != m_mask + 1 || !std::isfinite(time)) return -1;
  // An equal time is refused too, since Locate divides by the gap between neighbours.
  if (m_pointsCount > 0 && !(time > m_times[m_currentIndex])) return -1;
  if (m_pointsCount < size) ++m_pointsCount;
  m_currentIndex = (m_currentIndex + 1) & m_mask;
  m_times[m_currentIndex] = time;
  if (m_pointsCount > 1) {
    // In a full ring of 4 with the newest point at place 1, 1 - 4 + 1 is -2, and -2 & 3 gives
    // place 2, the oldest.
    const int oldest = (m_currentIndex - m_pointsCount + 1) & m_mask;
    m_pointsPerSecond = (m_pointsCount - 1) / (time - m_times[oldest]);
  }
  return m_currentIndex;
}

void CSweepRing::SetNewestTime(double t) {
  if (m_pointsCount <= 0 || m_currentIndex < 0 || m_currentIndex >= m_times.size) return;
  const double shift = t - m_times[m_currentIndex];
  for (int i = 0; i < m_times.size; ++i) m_times[i] += shift;
}

CSweepRing::SLocation CSweepRing::Locate(double t) const {
  SLocation location = {SLocation::kDefault, 0, 0, 0.0};
  if (m_pointsCount <= 0 || m_times.size == 0 || m_times.size != m_mask + 1) return location;
  if (t >= 0) {
    location.kind = SLocation::kNewest;
    location.place = m_currentIndex;
    return location;
  }
  if (m_pointsCount == 1) return location;

  const int c = m_currentIndex;
  const int b = c - m_pointsCount;  // just before the oldest point, unwrapped
  const double target = m_times[c] + t;

  // The recording rate puts the first guess next to the answer; a guess out
  // of the recorded points (or not a number) starts from their ends.
  const double guess = c + std::trunc(m_pointsPerSecond * t + 0.5);
  // For c = 5, a rate of 10 and t = -0.25 the guess is 5 + trunc(-2.0) = 3. With points 0.1 s
  // apart, place 3 is only 0.2 s old, so the search steps back to 2 and the fraction becomes 0.5.
  int i;
  if (!(guess > b + 1))
    i = b + 1;
  else if (guess > c)
    i = c;
  else
    i = static_cast<int>(guess);

  while (i < c - 1 && target > m_times[i & m_mask]) ++i;
  // Walks back to the last point not later than target; reaching b means that target is older than
  // the oldest point.
  if (i > b) {
    while (m_times[i & m_mask] > target) {
      --i;
      if (i == b) break;
    }
  }
  if (i == b) return location;
  // Reached when t is so small that adding it to the newest time changes nothing.
  if (i >= c) {
    location.kind = SLocation::kNewest;
    location.place = c;
    return location;
  }
  location.kind = SLocation::kBetween;
  location.place = i & m_mask;
  location.next = (i + 1) & m_mask;
  const double start = m_times[location.place];
  location.fraction = (target - start) / (m_times[location.next] - start);
  return location;
}

bool CSweepRing::Write(Serialization::IWriteDataStream& stream) const {
  Serialization::TVectorSerializer<Core::TDynamicVector<double>> times(m_times, "time");
  bool result = stream.WriteObject("times", times);
  result = stream.WriteInt("currentIndex", m_currentIndex) && result;
  result = stream.WriteInt("mask", m_mask) && result;
  result = stream.WriteInt("pointsCount", m_pointsCount) && result;
  result = stream.WriteDouble("duration", m_duration) && result;
  result = stream.WriteDouble("pointsPerSecond", m_pointsPerSecond) && result;
  return result;
}

namespace {

template <typename T>
bool ReadNumber(Serialization::IReadDataStream& stream, const char* name, T& value,
                bool (Serialization::IReadDataStream::*read)(const char*, T&)) {
  if ((stream.*read)(name, value)) return true;
  if (!stream.IsIncremental()) value = 0;
  return false;
}

}  // namespace

bool CSweepRing::Read(Serialization::IReadDataStream& stream) {
  typedef Serialization::IReadDataStream Stream;
  Serialization::TDynamicVectorDeSerializer<Core::TDynamicVector<double>> times(m_times, "time");
  bool result = stream.ReadObject("times", times);
  if (!result && !stream.IsIncremental()) m_times.SetSize(0, true);
  result = ReadNumber(stream, "currentIndex", m_currentIndex, &Stream::ReadInt) && result;
  result = ReadNumber(stream, "mask", m_mask, &Stream::ReadInt) && result;
  result = ReadNumber(stream, "pointsCount", m_pointsCount, &Stream::ReadInt) && result;
  result = ReadNumber(stream, "duration", m_duration, &Stream::ReadDouble) && result;
  result = ReadNumber(stream, "pointsPerSecond", m_pointsPerSecond, &Stream::ReadDouble) && result;
  return result;
}

bool CSweepRing::IsConsistent(int valuesSize) const {
  const int size = m_times.size;
  // The newest place is not tested, because Empty leaves it at -1 and Discard at 0.
  if (size == 0 && valuesSize == 0) return m_mask == 0 && m_pointsCount == 0;
  if (valuesSize != size || size < 2 || (size & (size - 1)) != 0 || m_mask != size - 1) return false;
  if (m_pointsCount < 0 || m_pointsCount > size || m_currentIndex < -1 || m_currentIndex > m_mask) return false;
  // -1 is the state after Resize and is accepted only while there are no points, because Advance
  // and Locate index m_times with it.
  return m_pointsCount == 0 || m_currentIndex >= 0;
}

}  // namespace Math
}  // namespace Pollux
