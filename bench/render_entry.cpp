// One 32-sample block through an instance of the product as the host's engine
// runs it: the render entry the instance published, with the host's record
// and block context, stereo and mono, on a loud signal and on silence, with
// and without a control change arriving before the block (the change itself,
// made on the host's main thread, is not timed). Beside each, the
// same work of the product's DSP object alone behind the bypass manager: the
// same audio, the same silent path, the same parameter ramp. At the end the
// tables give both in nanoseconds per block (real time, fastest run) and
// their ratio: what the adapter adds (BM_RenderEntry against BM_DSPAlone,
// BM_RenderEntryAfterChange against BM_DSPAloneAfterChange); and what a
// control change costs the instance, a block after a change against a block
// without one through the same entry and with the same delay setting
// (BM_RenderEntryAfterChange against BM_RenderEntryUnchanged, both timed by
// hand around the block alone, so that reading the clock weighs on both
// sides alike).
#include <benchmark/benchmark.h>

#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// The signals, and the outputs below, in the engine's kind of buffer: each
// 32-sample block of them starts on a cache line, as the engine's own do.
struct CSignal {
  CSignal() : left(kSignalLength), right(kSignalLength), silence(kSignalLength, 0.0f) {
    for (int t = 0; t < kSignalLength; ++t) {
      left[size_t(t)] = float(0.8 * std::sin(2.0 * M_PI * 220.0 * t / kRate));
      right[size_t(t)] = float(0.5 * std::sin(2.0 * M_PI * 331.0 * t / kRate + 1.0));
    }
  }
  HostTestDriver::EngineSamples left, right, silence;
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
  bool byHand;  // each block timed by hand (always with a change)
};

CCase CaseOf(const benchmark::State& state, bool change, bool byHand) {
  return {state.range(0) != 0, state.range(1) != 0, change, byHand || change};
}

// The start of a block timed by hand; the other cases leave the clock alone,
// so that reading it is in neither side's figure.
std::chrono::steady_clock::time_point Start(const CCase& c) {
  return c.byHand ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state) {
  state.counters["time/block"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Through the render entry of a new instance.
void RenderEntry(benchmark::State& state, const CCase c) {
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
  HostTestDriver::EngineSamples out0(kBlock), out1(kBlock), fallback(kBlock);
  float* ports[4] = {};
  SPlugInInstanceRecord record{worker.customData, ports};
  SPlugInBlockContext context{};
  context.fallbackBuffer = fallback.data();
  context.blockLength = kBlock;
  // As the host's engine says when no MIDI event waits for the instance.
  context.midiNothingQueued = 1;
  auto& delay = process.GetInputParams().GetAdapter(kDelayControl - 1);

  const CSignal& signal = Signal();
  int position = 0;
  const auto render = [&]() {
    const float* left = (c.silent ? signal.silence : signal.left).data() + position;
    const float* right = (c.silent ? signal.silence : signal.right).data() + position;
    ports[0] = const_cast<float*>(left);
    ports[1] = channels == 2 ? const_cast<float*>(right) : out0.data();
    ports[channels] = out0.data();
    if (channels == 2) ports[3] = out1.data();
    worker.entry(&record, &context);
    position += kBlock;
    if (position + kBlock > kSignalLength) position = 0;
  };
  // The plain blocks that the blocks after a change are measured against run
  // with the delay those move about (10 ms, set by one untimed block): what
  // a delay costs the scope's capture is the setting's, not the change's.
  if (c.byHand && !c.change) {
    delay.SetHostValue(delay.ValueToHostValue(10.0));
    render();
  }
  int step = 0;
  for (auto _ : state) {
    // The host's main thread sets the control between two blocks; with a
    // change only the block is timed (by hand, on both sides).
    if (c.change) delay.SetHostValue(delay.ValueToHostValue(10.0 + (++step & 1)));
    const auto start = Start(c);
    render();
    if (c.byHand) state.SetIterationTime(Seconds(start));
  }
  benchmark::DoNotOptimize(out0.data());
  type.DeleteInstance(reference);
  Report(state);
}

// One block of the DSP object alone: what the render entry's block is
// measured against. Not inlined, so that callgrind can count its
// instructions per call (bench/render_entry_instructions.sh).
struct CDSPBlock {
  Bench::CProductDSP& product;
  CFilterPropertiesVariations& variations;
  CAudioStreams& streams;
  CProcessBlock& block;
  float** channels;
};

__attribute__((noinline)) void RunDSPBlock(CDSPBlock& b, const CCase& c, const float* left, const float* right,
                                           double delay) {
  b.channels[0] = const_cast<float*>(left);
  b.channels[1] = const_cast<float*>(right);
  b.streams.SetStreamChannels(b.channels, kBlock);
  b.block.variations = nullptr;
  if (c.change) {
    b.variations.GetEnd().GetParamsValues().SetValue(kDelayParam, delay);
    b.variations.GetEnd().GetChanges(kParamsGroup).GetAt(kDelayParam)->SetDirty();
    b.variations.PrepareRamps(kBlock);
    b.block.variations = &b.variations;
  }
  if (c.silent)
    b.product.bypass.ProcessSilentInput(b.block);
  else
    b.product.bypass.Process(b.block);
  if (c.change) b.variations.Flip();
  b.product.PublishWhenDue();
}

// The DSP object alone behind the bypass manager, on the channels the
// instance gives it.
void DSPAlone(benchmark::State& state, const CCase c) {
  Bench::CProductDSP product(kRate, kBlock);
  IFilter* dsp = product.dsp.get();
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
  CDSPBlock dspBlock{product, variations, streams, block, channels};

  int position = 0;
  int step = 0;
  for (auto _ : state) {
    const auto start = Start(c);
    const float* left = (c.silent ? signal.silence : signal.left).data() + position;
    const float* right = (c.silent || c.mono ? signal.silence : signal.right).data() + position;
    RunDSPBlock(dspBlock, c, left, right, c.change ? 10.0 + (++step & 1) : 0.0);
    if (c.byHand) state.SetIterationTime(Seconds(start));
    position += kBlock;
    if (position + kBlock > kSignalLength) position = 0;
  }
  Report(state);
}

void BM_RenderEntry(benchmark::State& state) { RenderEntry(state, CaseOf(state, false, false)); }
void BM_RenderEntryUnchanged(benchmark::State& state) { RenderEntry(state, CaseOf(state, false, true)); }
void BM_RenderEntryAfterChange(benchmark::State& state) { RenderEntry(state, CaseOf(state, true, true)); }
void BM_DSPAlone(benchmark::State& state) { DSPAlone(state, CaseOf(state, false, false)); }
void BM_DSPAloneAfterChange(benchmark::State& state) { DSPAlone(state, CaseOf(state, true, true)); }

// blocks > 0: every case runs exactly that many blocks once, for counting
// instructions; otherwise Google Benchmark chooses, as usual.
void Register(long blocks) {
  typedef void (*CFunction)(benchmark::State&);
  const struct {
    const char* name;
    CFunction function;
    bool byHand;
  } sides[] = {
      {"BM_RenderEntry", BM_RenderEntry, false},
      {"BM_DSPAlone", BM_DSPAlone, false},
      {"BM_RenderEntryAfterChange", BM_RenderEntryAfterChange, true},
      {"BM_DSPAloneAfterChange", BM_DSPAloneAfterChange, true},
      {"BM_RenderEntryUnchanged", BM_RenderEntryUnchanged, true},
  };
  for (const auto& side : sides) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(side.name, side.function);
    b->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"mono", "silent"});
    if (side.byHand) b->UseManualTime();
    if (blocks > 0) b->Iterations(blocks)->Repetitions(1);
  }
}

}  // namespace

// The console output, then per case the render entry's time per block as a
// ratio to the DSP object's alone. --blocks=N (ours, taken out before Google
// Benchmark reads the rest) runs each case N blocks once.
int main(int argc, char** argv) {
  long blocks = 0;
  int kept = 1;
  for (int k = 1; k < argc; ++k) {
    if (std::strncmp(argv[k], "--blocks=", 9) == 0)
      blocks = std::strtol(argv[k] + 9, nullptr, 10);
    else
      argv[kept++] = argv[k];
  }
  Register(blocks);
  return Bench::RunWithRatios(kept, argv,
                              {{"BM_RenderEntry", "BM_DSPAlone"},
                               {"BM_RenderEntryAfterChange", "BM_DSPAloneAfterChange"},
                               {"BM_RenderEntryAfterChange", "BM_RenderEntryUnchanged"}},
                              "block");
}
