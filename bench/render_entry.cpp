// One 32-sample block through an instance of the product as the host's engine
// runs it: the render entry the instance published, with the host's record
// and block context, stereo and mono, on a loud signal and on silence, with
// and without a control change arriving before the block (the change itself,
// made on the host's main thread, is not timed). Beside each, the
// same work of the product's DSP object alone behind the bypass manager: the
// same audio, the same silent path, the same parameter ramp. At the end a
// table gives both in nanoseconds per block (real time, fastest run) and
// their ratio: what the adapter adds.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dsp/filters/FilterBypassManager.h"
#include "dsp/filters/FilterProperties.h"
#include "dsp/filters/FilterPropertiesVariations.h"
#include "bench/support/ProductDSP.h"
#include "bench/support/RatioReporter.h"
#include "dsp/scope/ScopePluginDescription.h"
#include "dsp/streams/AudioStreams.h"
#include "dsp/streams/EmptyStreams.h"
#include "host/adapter/group/RTASProcessGroup.h"
#include "host/adapter/process/RTASEffectProcess.h"
#include "host/library/entry/LibraryEntry.h"
#include "host/library/types/ProcessType.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "hostdriver/Render.h"
#include "testdriver/Paths.h"

namespace {

using namespace Pollux::Audio::DSP;
using PolluxExt::RTASPlugin::CRTASEffectProcess;

constexpr int kBlock = 32;
constexpr double kRate = 44100.0;
constexpr int kSignalLength = 44100;
// "Delay" among the filter's parameters, and among the instance's controls.
constexpr int kDelayParam = 3;
constexpr int kDelayControl = 5;

struct CSignal {
  CSignal() : left(kSignalLength), right(kSignalLength), silence(kSignalLength, 0.0f) {
    for (int t = 0; t < kSignalLength; ++t) {
      left[size_t(t)] = float(0.8 * std::sin(2.0 * M_PI * 220.0 * t / kRate));
      right[size_t(t)] = float(0.5 * std::sin(2.0 * M_PI * 331.0 * t / kRate + 1.0));
    }
  }
  std::vector<float> left, right, silence;
};

const CSignal& Signal() {
  static const CSignal s_signal;
  return s_signal;
}

// The library opened as the host opens the module, its resource file read
// from the module built beside it.
class CLibrary {
 public:
  CLibrary() {
    char program[1024];
    GetModuleFileNameA(nullptr, program, sizeof program);
    HostTestDriver::RedirectResourceFile(std::string(program) + ".rsr",
                                         Win32TestDriver::ToWindowsPath(TRACEWELL_PLUGIN_MODULE ".rsr"));
    SetProcessGroupFactory(&PolluxExt::RTASPlugin::CreateProcessGroup);
    OpenPlugInLibrary();
    GetLibraryGroup()->SetHostCallback(HostTestDriver::HostCallback());
  }
};

void OpenLibrary() { static CLibrary s_library; }

struct CCase {
  bool mono;
  bool silent;
  bool change;
};

CCase CaseOf(const benchmark::State& state) { return {state.range(0) != 0, state.range(1) != 0, state.range(2) != 0}; }

// The start of a block timed by hand; the other cases leave the clock alone,
// so that reading it is in neither side's figure.
std::chrono::steady_clock::time_point Start(const CCase& c) {
  return c.change ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state) {
  state.counters["time/block"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Through the render entry of a new instance.
void BM_RenderEntry(benchmark::State& state) {
  const CCase c = CaseOf(state);
  OpenLibrary();
  auto* group = dynamic_cast<CProcessGroup*>(GetLibraryGroup());
  CProcessType& type = group->FindProcessType(c.mono ? 1 : 0);
  int32_t reference = 0;
  if (type.CreateInstance(&reference) != 0) {
    state.SkipWithError("no instance");
    return;
  }
  auto& process = dynamic_cast<CRTASEffectProcess&>(*type.FindProcess(reference));
  HostTestDriver::PublishedWorker worker;
  HostTestDriver::FindPublishedWorker(worker);
  const int channels = c.mono ? 1 : 2;
  std::vector<float> out0(kBlock), out1(kBlock), fallback(kBlock);
  float* ports[4] = {};
  SPlugInInstanceRecord record{worker.customData, ports};
  SPlugInBlockContext context{};
  context.fallbackBuffer = fallback.data();
  context.blockLength = kBlock;
  auto& delay = process.GetInputParams().GetAdapter(kDelayControl - 1);

  const CSignal& signal = Signal();
  int position = 0;
  int step = 0;
  for (auto _ : state) {
    // The host's main thread sets the control between two blocks; with a
    // change only the block is timed (by hand, on both sides).
    if (c.change) delay.SetHostValue(delay.ValueToHostValue(10.0 + (++step & 1)));
    const auto start = Start(c);
    const float* left = (c.silent ? signal.silence : signal.left).data() + position;
    const float* right = (c.silent ? signal.silence : signal.right).data() + position;
    ports[0] = const_cast<float*>(left);
    ports[1] = channels == 2 ? const_cast<float*>(right) : out0.data();
    ports[channels] = out0.data();
    if (channels == 2) ports[3] = out1.data();
    worker.entry(&record, &context);
    if (c.change) state.SetIterationTime(Seconds(start));
    position += kBlock;
    if (position + kBlock > kSignalLength) position = 0;
  }
  benchmark::DoNotOptimize(out0.data());
  type.DeleteInstance(reference);
  Report(state);
}

// The DSP object alone behind the bypass manager, on the channels the
// instance gives it.
void BM_DSPAlone(benchmark::State& state) {
  const CCase c = CaseOf(state);
  Bench::CProductDSP product(kRate, kBlock);
  IFilter* dsp = product.dsp.get();
  CFilterBypassManager& bypass = product.bypass;
  CFilterPropertiesVariations variations;
  variations.SizeForFilter(*dsp, 8);

  const int inputs = dsp->GetCurrentIOConfiguration()->GetInputs().GetCount();
  const CSignal& signal = Signal();
  float* channels[2] = {nullptr, nullptr};
  CAudioStreams streams(channels, inputs);
  CEmptyStreams outputs(0, 0);
  CProcessBlock block;
  block.inputs = &streams;
  block.outputs = &outputs;
  block.sampleCount = kBlock;

  int position = 0;
  int step = 0;
  for (auto _ : state) {
    const auto start = Start(c);
    const float* left = (c.silent ? signal.silence : signal.left).data() + position;
    const float* right = (c.silent || c.mono ? signal.silence : signal.right).data() + position;
    channels[0] = const_cast<float*>(left);
    channels[1] = const_cast<float*>(right);
    streams.SetStreamChannels(channels, kBlock);
    block.variations = nullptr;
    if (c.change) {
      variations.GetEnd().GetParamsValues().SetValue(kDelayParam, 10.0 + (++step & 1));
      variations.GetEnd().GetChanges(kParamsGroup).GetAt(kDelayParam)->SetDirty();
      variations.PrepareRamps(kBlock);
      block.variations = &variations;
    }
    if (c.silent)
      bypass.ProcessSilentInput(block);
    else
      bypass.Process(block);
    if (c.change) variations.Flip();
    product.PublishWhenDue();
    if (c.change) state.SetIterationTime(Seconds(start));
    position += kBlock;
    if (position + kBlock > kSignalLength) position = 0;
  }
  Report(state);
}

void Cases(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{0, 1}, {0, 1}, {0}})->ArgNames({"mono", "silent", "change"});
}
void ChangeCases(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{0, 1}, {0, 1}, {1}})->ArgNames({"mono", "silent", "change"})->UseManualTime();
}
BENCHMARK(BM_RenderEntry)->Apply(Cases);
BENCHMARK(BM_DSPAlone)->Apply(Cases);
BENCHMARK(BM_RenderEntry)->Apply(ChangeCases);
BENCHMARK(BM_DSPAlone)->Apply(ChangeCases);

}  // namespace

// The console output, then per case the render entry's time per block as a
// ratio to the DSP object's alone.
int main(int argc, char** argv) {
  return Bench::RunWithRatios(argc, argv, {{"BM_RenderEntry", "BM_DSPAlone"}}, "block");
}
