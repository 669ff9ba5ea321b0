// A filter on the base class that records every hook call, for tests of the
// filter base and of what is built around filters. Recording never allocates
// (a fixed log), so the probe can run under the allocation counter.
#pragma once

#include <array>
#include <memory>

#include "dsp/filters/BaseCoreDSPFilter.h"
#include "dsp/filters/OutputDataSync.h"

namespace TestSupport {

class CProbeFilter : public Pollux::Audio::DSP::CBaseCoreDSPFilter {
 public:
  enum EHook { kParamsChanged, kSilence, kBeforeUpdate, kUpdate, kInitialize, kReset, kAfterProcess, kProcess };

  struct CCall {
    EHook hook;
    int sampleCount;
    // kParamsChanged: the first values; kProcess and kAfterProcess: the
    // inputs seen.
    std::array<double, 6> params;
    int paramCount;
    const Pollux::Containers::IConstVector<Pollux::Audio::DSP::IAudioStream>* inputs;
    int inputCount;
    int inputLength;
    float firstInputSample;
    bool hasVariations;
  };

  // A process info with that many inputs and outputs, or none at all when
  // inputs is negative.
  explicit CProbeFilter(int inputs = 1, int outputs = 1);
  CProbeFilter(const CProbeFilter& other);

  IFilter* Clone() const override { return new CProbeFilter(*this); }
  const Pollux::Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
  const Pollux::Audio::DSP::IProcessInfo* GetProcessInfo() const override { return m_processInfo.get(); }
  Pollux::Audio::DSP::IOutputDataSync* GetOutputDataSync() override { return m_hasSync ? &m_sync : nullptr; }

  using CBaseCoreDSPFilter::AddInputCurvesInfo;
  using CBaseCoreDSPFilter::AddInputCustomPropertiesInfo;
  using CBaseCoreDSPFilter::AddInputParamsInfo;
  using CBaseCoreDSPFilter::AddInputStringsInfo;
  using CBaseCoreDSPFilter::AddInputSurfacesInfo;
  using CBaseCoreDSPFilter::AddOutputCurvesInfo;
  using CBaseCoreDSPFilter::AddOutputParamsInfo;
  using CBaseCoreDSPFilter::AddOutputStringsInfo;
  using CBaseCoreDSPFilter::AddOutputSurfacesInfo;

  void SetTailLength(int samples) { m_tailLength = samples; }
  void SetWantsSilentInput(bool wants) { m_wantsSilentInput = wants; }
  void SetProcessInfo(std::shared_ptr<Pollux::Audio::DSP::IProcessInfo> info) { m_processInfo = std::move(info); }
  // Gives the probe a sync of its own (returned by GetOutputDataSync).
  Pollux::Audio::DSP::COutputDataSync& EnableSync() {
    m_hasSync = true;
    return m_sync;
  }

  int GetCallCount() const { return m_callCount; }
  const CCall& GetCall(int index) const { return m_calls[index]; }
  int Count(EHook hook) const;
  // Index of the first call of hook at or after from, -1 when none.
  int Find(EHook hook, int from = 0) const;
  void ClearCalls() { m_callCount = 0; }

 protected:
  void OnInputParamsChanged(const Pollux::Containers::IConstValueVector<double>& values) override;
  void ProcessSilence(int sampleCount) override;
  void BeforeUpdateOutputs() override { Record(kBeforeUpdate); }
  void OnUpdateOutputs() override { Record(kUpdate); }
  void OnInitialize(const Pollux::Audio::DSP::CFilterSetup&) override { Record(kInitialize); }
  void OnReset() override { Record(kReset); }
  void AfterProcess(const Pollux::Audio::DSP::CProcessBlock& block) override;
  bool WantsSilentInput() override { return m_wantsSilentInput; }
  void OnProcess(const Pollux::Containers::IConstVector<Pollux::Audio::DSP::IAudioStream>& inputs,
                 Pollux::Containers::IVector<Pollux::Audio::DSP::IAudioStream>& outputs, int sampleCount,
                 const Pollux::Audio::DSP::IConstFilterPropertiesVariations* variations) override;

 private:
  CCall& Record(EHook hook, int sampleCount = 0);
  void RecordInputs(CCall& call, const Pollux::Containers::IConstVector<Pollux::Audio::DSP::IAudioStream>* inputs);

  std::shared_ptr<Pollux::Audio::DSP::IProcessInfo> m_processInfo;
  bool m_wantsSilentInput = false;
  bool m_hasSync = false;
  Pollux::Audio::DSP::COutputDataSync m_sync;
  std::array<CCall, 256> m_calls{};
  int m_callCount = 0;
};

}  // namespace TestSupport
