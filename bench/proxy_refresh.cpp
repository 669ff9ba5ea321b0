// One refresh tick of the timer proxies through which the skin model sees the
// scope's published curves: the two oscilloscopes' "Waveform" and
// "Histogram" (four curves), each behind the plug-in's thread-safe output
// element. Per iteration the audio side announces a new curve and the
// proxy's tick clones it whole and raises its value-changed event. The
// display curves hold one second of samples, so the cost grows with the
// sample rate: 44.1, 96 and 192 kHz.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "core/threads/CriticalSection.h"
#include "datamodel/factories/MTCaptureObjectFactory.h"
#include "datamodel/proxies/CaptureObjectTimerProxy.h"
#include "dsp/scope/ScopePluginDescription.h"

namespace {

using namespace Pollux;

// Runs its commands when told to, like the model thread's timer.
class CTickingTimerProvider : public System::ITimerProvider {
 public:
  void AddTimer(int, Core::ICommand* command) override { m_command = command; }
  void RemoveTimer(Core::ICommand* command, bool deleteIt) override {
    if (m_command == command) m_command = nullptr;
    if (deleteIt) delete command;
  }
  void Tick() {
    if (m_command != nullptr) m_command->Execute();
  }

 private:
  Core::ICommand* m_command = nullptr;
};

void BM_CurveProxyTick(benchmark::State& state) {
  const double rate = double(state.range(0));
  const int curve = int(state.range(1));

  std::unique_ptr<Audio::DSP::IFilter> dsp(CreatePluginDSP());
  Audio::DSP::CFilterSetup setup;
  setup.maxBlockSize = 512;
  dsp->Initialize(rate, setup);
  dsp->UpdateOutputs();
  dsp->SyncOutputs();

  System::CCriticalSection outputLock;
  Audio::Plugin::CMTCurveFactory output;
  output.SetLock(&outputLock);
  output.SetInfo(*dsp->GetOutputCurvesInfo().GetAt(curve));
  output.ReferTo(dsp->GetOutputCurvesValues().GetValue(curve));

  CTickingTimerProvider timer;
  DataModel::CConstCaptureCurveTimerProxy proxy(output, timer);
  for (auto _ : state) {
    output.NotifyValueChanged();  // the publication's announcement
    timer.Tick();
    benchmark::DoNotOptimize(&proxy.GetValue());
  }
  state.SetLabel(output.GetInfo().GetName() != nullptr ? output.GetInfo().GetName() : "");
}

}  // namespace

BENCHMARK(BM_CurveProxyTick)
    ->ArgNames({"rate", "curve"})
    ->ArgsProduct({{44100, 96000, 192000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);
