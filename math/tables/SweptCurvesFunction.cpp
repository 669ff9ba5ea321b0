/*
 * Records clones of a curve at rising times and evaluates the surface they form. The ring decides
 * which place a curve goes to and which places a time falls between; this class keeps the curves
 * at the same places in m_curves, so the two sizes must stay equal. It owns the recorded curves
 * and the default function, which Evaluate uses without a null test. SetCapacity must come before
 * AddCurve, and reading fills both parts and then checks that they fit together.
 */
#include "math/tables/SweptCurvesFunction.h"

#include "core/serialization/DataStream.h"
#include "core/serialization/ObjectFactory.h"
#include "core/serialization/TypeSerializer.h"
#include "core/serialization/VectorSerializer.h"
#include "math/functions/ConstantFunction.h"

namespace Pollux {
namespace Math {

CSweptCurvesFunction::CSweptCurvesFunction() : m_defaultFunction(new CConstantFunction(0.0)) {}

// The bases named here are virtual, so this class constructs them itself, without passing other
// on. Curves are cloned one by one, since a copied pointer would be deleted by both objects; empty
// places stay null.
CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other)
    : Serialization::ISerialize(),
      Serialization::IDeSerialize(),
      Serialization::ISerializable(),
      Serialization::ITypeSerializable(),
      IBinaryFunction(),
      m_defaultFunction(other.m_defaultFunction->Clone()),
      m_curves(other.m_curves.size),
      m_ring(other.m_ring) {
  for (int i = 0; i < m_curves.size; ++i)
    m_curves[i] = other.m_curves[i] != nullptr ? other.m_curves[i]->Clone() : nullptr;
}

CSweptCurvesFunction::~CSweptCurvesFunction() {
  DestroyCurves(0);
  delete m_defaultFunction;
}

void CSweptCurvesFunction::DestroyCurves(int first) {
  for (int i = first; i < m_curves.size; ++i) {
    delete m_curves[i];
    m_curves[i] = nullptr;
  }
}

void CSweptCurvesFunction::ResetDefaultFunction() {
  delete m_defaultFunction;
  m_defaultFunction = new CConstantFunction(0.0);
}

void CSweptCurvesFunction::SetCapacity(int n) {
  DestroyCurves(0);
  m_ring.Resize(n);
  const int size = m_ring.GetSize();
  m_curves.SetSize(size, true);
  for (int i = 0; i < size; ++i) m_curves[i] = nullptr;
}

void CSweptCurvesFunction::SetDefaultFunction(const IFunction* function) {
  // Cloned before the old default is deleted, so passing this object's own GetDefaultFunction()
  // works.
  IFunction* copy = function != nullptr ? function->Clone() : new CConstantFunction(0.0);
  delete m_defaultFunction;
  m_defaultFunction = copy;
}

void CSweptCurvesFunction::Clear() {
  DestroyCurves(0);
  m_curves.SetSize(0, true);
  m_ring.Empty();
}

bool CSweptCurvesFunction::AddCurve(double time, const IFunction* function) {
  // Tested before Advance, which already moves the ring on; refusing after it would leave a point
  // without its curve.
  if (function == nullptr || m_curves.size != m_ring.GetSize()) return false;
  const int place = m_ring.Advance(time);
  if (place < 0) return false;
  // A full ring hands back its oldest place, whose curve goes here; an unused place holds null,
  // which delete ignores.
  delete m_curves[place];
  m_curves[place] = function->Clone();
  return true;
}

const IFunction& CSweptCurvesFunction::CurveAt(int place) const {
  return m_curves[place] != nullptr ? *m_curves[place] : *m_defaultFunction;
}

double CSweptCurvesFunction::Evaluate(double t, double x) const {
  if (m_curves.size != m_ring.GetSize()) return m_defaultFunction->Evaluate(x);
  const CSweepRing::SLocation location = m_ring.Locate(t);
  switch (location.kind) {
    case CSweepRing::SLocation::kNewest:
      return CurveAt(location.place).Evaluate(x);
    case CSweepRing::SLocation::kBetween: {
      const double r = CurveAt(location.place).Evaluate(x);
      const double s = CurveAt(location.next).Evaluate(x);
      return r + (s - r) * location.fraction;
    }
    default:
      return m_defaultFunction->Evaluate(x);
  }
}

IBinaryFunction* CSweptCurvesFunction::Clone() const { return new CSweptCurvesFunction(*this); }

bool CSweptCurvesFunction::Serialize(Serialization::IWriteDataStream& stream) const {
  bool result = stream.WriteInt("version", 1);
  Core::TDynamicVector<Serialization::CTypeSerializer> writers(m_curves.size);
  // Unused places are written too, so that the saved vector has the ring's size, which
  // IsConsistent asks for on reading.
  for (int i = 0; i < m_curves.size; ++i) writers[i].SetObject(m_curves[i]);
  Serialization::TVectorSerializer<Core::TDynamicVector<Serialization::CTypeSerializer>> values(writers, "value");
  result = stream.WriteObject("values", values) && result;
  result = m_ring.Write(stream) && result;
  result = Serialization::SerializeTypedObject(stream, "defaultValue", m_defaultFunction) && result;
  return result;
}

bool CSweptCurvesFunction::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool incremental = stream.IsIncremental();
  int version = 0;
  stream.ReadInt("version", version);

  // Each place is read with a typed-object reader that starts from the
  // place's curve: a curve of the stored class is read in place, another
  // one is replaced.
  typedef Serialization::TRuntimeDeSerializer<IFunction> Reader;
  const int oldCount = m_curves.size;
  Core::TDynamicVector<Reader> readers(oldCount);
  for (int i = 0; i < oldCount; ++i) readers[i].SetObject(m_curves[i]);
  Serialization::TDynamicVectorDeSerializer<Core::TDynamicVector<Reader>> values(readers, "value");
  bool result = stream.ReadObject("values", values);
  const int count = readers.size;
  // Curves beyond the new count are deleted while m_curves can still reach them.
  if (count < oldCount) DestroyCurves(count);
  m_curves.SetSize(count, true);
  // New places start as null so that the comparison and delete below have a defined pointer to
  // work on.
  for (int i = oldCount; i < count; ++i) m_curves[i] = nullptr;
  for (int i = 0; i < count; ++i) {
    IFunction* curve = readers[i].GetObject();
    if (curve != m_curves[i]) {
      delete m_curves[i];
      m_curves[i] = curve;
    }
  }
  if (!result && !incremental) {
    DestroyCurves(0);
    m_curves.SetSize(0, true);
  }

  result = m_ring.Read(stream) && result;

  // A copy of the pointer is passed, so that a replaced object shows up as a difference and the
  // old one can then be deleted.
  IFunction* defaultFunction = m_defaultFunction;
  const bool defaultRead = Serialization::DeSerializeRuntimeObject<IFunction>(stream, "defaultValue", &defaultFunction);
  if (defaultFunction != m_defaultFunction) {
    delete m_defaultFunction;
    m_defaultFunction = defaultFunction;
  }
  if (!defaultRead) {
    result = false;
    if (!incremental) ResetDefaultFunction();
  }
  if (m_defaultFunction == nullptr) m_defaultFunction = new CConstantFunction(0.0);

  // Curves and ring were read as separate items and can disagree in size, so this test comes after
  // both.
  if (!m_ring.IsConsistent(m_curves.size)) {
    DestroyCurves(0);
    m_curves.SetSize(0, true);
    m_ring.Discard();
    ResetDefaultFunction();
    return incremental;
  }
  // With an incremental reader, items that could not be read do not count as a failure.
  return result || incremental;
}

}  // namespace Math
}  // namespace Pollux

template class Pollux::Runtime::TStaticFactory<Pollux::Math::CSweptCurvesFunction, Pollux::Math::IBinaryFunction>;
