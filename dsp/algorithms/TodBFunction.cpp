/*
 * Converts a linear magnitude to decibels held between two limits, and writes and reads those
 * limits as named items so that a restored function evaluates as it did before.
 */
#include "dsp/algorithms/TodBFunction.h"

#include "core/serialization/DataStream.h"
#include "dsp/algorithms/StoredItems.h"
#include "math/functions/FunctionsLibrary.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

double CTodBFunction::Evaluate(double x) const {
  double v = m_mindB;
  if (x > 0.0) {
    const double d = Math::FunctionsLibrary::TodB(x);
    if (!(m_mindB > d)) v = d;
  }
  return v > m_maxdB ? m_maxdB : v;
}

bool CTodBFunction::Serialize(Serialization::IWriteDataStream& stream) const {
  const bool ok = stream.WriteDouble("mindB", m_mindB);
  return stream.WriteDouble("maxdB", m_maxdB) && ok;
}

bool CTodBFunction::DeSerialize(Serialization::IReadDataStream& stream) {
  const bool ok = ReadDoubleItem(stream, "mindB", m_mindB, 0.0);
  // The read stands before "&& ok", so maxdB is read, or reset, even when mindB failed.
  return ReadDoubleItem(stream, "maxdB", m_maxdB, 0.0) && ok;
}

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio

template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CTodBFunction, Math::IFunction>;

}  // namespace Pollux
