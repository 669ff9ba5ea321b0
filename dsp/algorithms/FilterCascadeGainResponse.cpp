/*
 * Multiplies the linear gains of a list of second-order sections and an optional first-order one
 * into a single curve over frequency, and saves and restores that set. Each section holds its own
 * inverse sample rate, so sections added after SetSampleRate need it set again. Loading probes the
 * section count first and only then touches the members.
 */
#include "dsp/algorithms/FilterCascadeGainResponse.h"

#include "core/serialization/DataStream.h"
#include "core/serialization/VectorSerializer.h"
#include "dsp/algorithms/StoredItems.h"

namespace Pollux {
namespace Audio {
namespace DSP {
namespace Algorithm {

namespace {

const char* const kPrefix = "filter";

// Looks at the section count a stream names, before anything is read.
class CSectionCountProbe : public Serialization::IDeSerialize {
 public:
  bool DeSerialize(Serialization::IReadDataStream& stream) override {
    found = stream.ReadInt(Serialization::Detail::CountName(kPrefix).GetCString(), count);
    return true;
  }

  bool found = false;
  int count = 0;
};

}  // namespace

void CFilterCascadeGainResponse::SetSampleRate(double sampleRate) {
  const double inverse = sampleRate != 0.0 ? 1.0 / sampleRate : 0.0;
  m_oddFilter.SetInvSampleRate(inverse);
  for (int i = 0; i < m_biquads.GetSize(); ++i) m_biquads[i].SetInvSampleRate(inverse);
}

double CFilterCascadeGainResponse::Evaluate(double x) const {
  double gain = m_useOddStage ? m_oddFilter.Evaluate(x) : 1.0;
  // Above half its sample rate a section gives 0, which zeroes the whole product; with no section
  // in use the result stays 1 there too.
  for (int i = 0; i < m_biquads.GetSize(); ++i) gain *= m_biquads[i].Evaluate(x);
  return gain;
}

bool CFilterCascadeGainResponse::Serialize(Serialization::IWriteDataStream& stream) const {
  Serialization::TVectorSerializer<CBiquads> biquads(m_biquads, kPrefix);
  bool ok = stream.WriteObject("biquads", biquads);
  // The call stands left of && so that a failed earlier item does not skip this write.
  ok = stream.WriteBool("useOddStage", m_useOddStage) && ok;
  return stream.WriteObject("oddFilter", m_oddFilter) && ok;
}

bool CFilterCascadeGainResponse::DeSerialize(Serialization::IReadDataStream& stream) {
  CSectionCountProbe probe;
  // Counts 0 to 64 pass; 65 or -1 is refused here. A list without a count goes on to the real read
  // below.
  if (stream.ReadObject("biquads", probe) && probe.found && (probe.count < 0 || probe.count > kMaxSections))
    return false;

  Serialization::TDynamicVectorDeSerializer<CBiquads> biquads(m_biquads, kPrefix);
  bool ok = stream.ReadObject("biquads", biquads);
  ok = ReadBoolItem(stream, "useOddStage", m_useOddStage, false) && ok;
  ok = stream.ReadObject("oddFilter", m_oddFilter) && ok;
  return ok || stream.IsIncremental();
}

}  // namespace Algorithm
}  // namespace DSP
}  // namespace Audio

template class Runtime::TStaticFactory<Audio::DSP::Algorithm::CFilterCascadeGainResponse, Math::IFunction>;

}  // namespace Pollux
