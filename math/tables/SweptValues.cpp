/*
 * Records numbers at rising times and interpolates between them. Each number sits in m_values at
 * the place the ring gave to its time, so the two are sized, read and dropped together. Evaluate
 * asks the ring where the time falls and then only picks or blends values; while no ring is sized
 * it returns the default value.
 */
#include "math/tables/SweptValues.h"

#include "core/serialization/DataStream.h"
#include "core/serialization/ObjectFactory.h"
#include "core/serialization/VectorSerializer.h"

namespace Pollux {
namespace Math {

CSweptValues::CSweptValues() : m_defaultValue(0.0) {}

CSweptValues::CSweptValues(const CSweptValues& other)
    : Serialization::ISerialize(),
      Serialization::IDeSerialize(),
      Serialization::ISerializable(),
      Serialization::ITypeSerializable(),
      IFunction(),
      m_defaultValue(other.m_defaultValue),
      m_values(other.m_values),
      m_ring(other.m_ring) {}

CSweptValues::~CSweptValues() = default;

void CSweptValues::SetCapacity(int n) {
  m_ring.Resize(n);
  // The ring may round n, 200 to 256 for example, so the values take its size rather than n.
  const int size = m_ring.GetSize();
  m_values.SetSize(size, true);
  for (int i = 0; i < size; ++i) m_values[i] = 0.0;
}

void CSweptValues::Clear() {
  m_values.SetSize(0, true);
  m_ring.Empty();
}

bool CSweptValues::AddPoint(double time, double value) {
  if (m_values.size != m_ring.GetSize()) return false;
  const int place = m_ring.Advance(time);
  // Nothing has been stored yet when the ring refuses the time.
  if (place < 0) return false;
  m_values[place] = value;
  return true;
}

double CSweptValues::Evaluate(double t) const {
  if (m_values.size != m_ring.GetSize()) return m_defaultValue;
  const CSweepRing::SLocation location = m_ring.Locate(t);
  switch (location.kind) {
    case CSweepRing::SLocation::kNewest:
      return m_values[location.place];
    case CSweepRing::SLocation::kBetween: {
      const double e = m_values[location.place];
      const double d = m_values[location.next];
      // With e = 10, d = 20 and a fraction of 0.25 the result is 12.5.
      return e + (d - e) * location.fraction;
    }
    default:
      return m_defaultValue;
  }
}

IFunction* CSweptValues::Clone() const { return new CSweptValues(*this); }

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const {
  bool result = stream.WriteInt("version", 1);
  Serialization::TVectorSerializer<Core::TDynamicVector<double>> values(m_values, "value");
  // The call stands before && result so that the items after a failed one are still written.
  result = stream.WriteObject("values", values) && result;
  result = m_ring.Write(stream) && result;
  result = stream.WriteDouble("defaultValue", m_defaultValue) && result;
  return result;
}

bool CSweptValues::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  int version = 0;
  stream.ReadInt("version", version);

  Serialization::TDynamicVectorDeSerializer<Core::TDynamicVector<double>> values(m_values, "value");
  bool result = stream.ReadObject("values", values);
  if (!result && !incremental) m_values.SetSize(0, true);
  result = m_ring.Read(stream) && result;
  if (!stream.ReadDouble("defaultValue", m_defaultValue)) {
    // An incremental reader does not reset the default value set earlier.
    if (!incremental) m_defaultValue = 0.0;
    result = false;
  }

  // A mismatch drops the default value along with the history, so Evaluate returns 0 until a new
  // one is set.
  if (!m_ring.IsConsistent(m_values.size)) {
    m_values.SetSize(0, true);
    m_ring.Discard();
    m_defaultValue = 0.0;
    return incremental;
  }
  return result || incremental;
}

}  // namespace Math
}  // namespace Pollux

template class Pollux::Runtime::TStaticFactory<Pollux::Math::CSweptValues, Pollux::Math::IFunction>;
