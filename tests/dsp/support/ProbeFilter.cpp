/*
 * Logs each hook call in a fixed array, so that a test can check afterwards which hooks ran, in
 * what order and with what arguments. The hooks take an entry from Record and fill in what they
 * received, and Count and Find then search the entries in call order. OnProcess is the one hook
 * that also acts on the outside: it fills the outputs with ones and, when the block has
 * variations, feeds their start values back through UpdateInputs.
 */
#include "tests/dsp/support/ProbeFilter.h"

#include "dsp/descriptions/ProcessInfo.h"

namespace TestSupport {

using namespace Pollux::Audio::DSP;
using Pollux::Containers::IConstValueVector;
using Pollux::Containers::IConstVector;
using Pollux::Containers::IVector;

CProbeFilter::CProbeFilter(int inputs, int outputs) {
  if (inputs >= 0) m_processInfo = std::make_shared<CProcessInfo>(inputs, outputs, nullptr, nullptr);
}

// The process info is shared with the source, but the log and the sync are not copied: a clone
// starts with no recorded calls and, if the source had sync enabled, returns a sync object of its
// own.
CProbeFilter::CProbeFilter(const CProbeFilter& other)
    : IFilter(),
      CBaseCoreDSPFilter(other),
      m_processInfo(other.m_processInfo),
      m_wantsSilentInput(other.m_wantsSilentInput),
      m_hasSync(other.m_hasSync) {}

const IConstFilterProductInfo& CProbeFilter::GetProductInfo() const {
  static const CFilterProductInfo s_info("Tests", "Probe", "1.0", "", "Records its hooks", 7, "");
  return s_info;
}

int CProbeFilter::Count(EHook hook) const {
  int count = 0;
  for (int i = 0; i < m_callCount; ++i) count += m_calls[i].hook == hook ? 1 : 0;
  return count;
}

int CProbeFilter::Find(EHook hook, int from) const {
  for (int i = from; i < m_callCount; ++i) {
    if (m_calls[i].hook == hook) return i;
  }
  return -1;
}

// Once all 256 entries are used, calls land in one static entry shared by every probe and
// m_callCount stays at 256, so Count and Find don't see them. ClearCalls only rewinds the count,
// which is why a reused entry is blanked first.
CProbeFilter::CCall& CProbeFilter::Record(EHook hook, int sampleCount) {
  static CCall s_overflow;
  CCall& call = m_callCount < int(m_calls.size()) ? m_calls[m_callCount++] : s_overflow;
  call = CCall{};
  call.hook = hook;
  call.sampleCount = sampleCount;
  return call;
}

// A null list gives inputCount -1 and an empty one 0; a first stream without data gives the sample
// -1. The list pointer is kept for comparison only and isn't owned.
void CProbeFilter::RecordInputs(CCall& call, const IConstVector<IAudioStream>* inputs) {
  call.inputs = inputs;
  call.inputCount = inputs != nullptr ? inputs->GetCount() : -1;
  if (call.inputCount > 0) {
    const IAudioStream* first = inputs->GetAt(0);
    call.inputLength = first->GetLength();
    call.firstInputSample = first->GetData() != nullptr ? first->GetData()[0] : -1.0f;
  }
}

void CProbeFilter::OnInputParamsChanged(const IConstValueVector<double>& values) {
  CCall& call = Record(kParamsChanged);
  call.paramCount = values.GetCount();
  // Values beyond the sixth are dropped, while paramCount still holds the full number.
  for (int i = 0; i < values.GetCount() && i < int(call.params.size()); ++i) call.params[i] = values.GetValue(i);
}

void CProbeFilter::ProcessSilence(int sampleCount) { Record(kSilence, sampleCount); }

void CProbeFilter::AfterProcess(const CProcessBlock& block) {
  CCall& call = Record(kAfterProcess, block.sampleCount);
  RecordInputs(call, block.inputs);
  call.hasVariations = block.variations != nullptr;
}

void CProbeFilter::OnProcess(const IConstVector<IAudioStream>& inputs, IVector<IAudioStream>& outputs, int sampleCount,
                             const IConstFilterPropertiesVariations* variations) {
  CCall& call = Record(kProcess, sampleCount);
  RecordInputs(call, &inputs);
  call.hasVariations = variations != nullptr;
  // Sounds while it processes: every output sample becomes 1.
  for (int c = 0; c < outputs.GetCount(); ++c) {
    IAudioStream* stream = outputs.GetAt(c);
    float* data = stream->GetData();
    if (data == nullptr) continue;
    for (int i = 0; i < sampleCount && i < stream->GetLength(); ++i) data[i * stream->GetStride()] = 1.0f;
  }
  // Comes last, when this call's entry is complete, so anything the update records follows it in
  // the log.
  if (variations != nullptr) UpdateInputs(variations->GetStartProperties());
}

}  // namespace TestSupport
