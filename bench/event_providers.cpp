// Notifying an event provider with 1, 10 and 1,000 listeners, each a
// command that adds one to a counter: the single-threaded provider and the
// one carrying an argument. The floor calls the same commands through a
// plain vector of pointers, in the same order, with none of what the
// providers keep around each call (the running entry skipped by nested
// walks, the walk that survives listeners that add, remove or destroy). Goal: at most 4 times the
// floor per listener from 10 listeners on, where the per-listener cost is
// what counts (the floor's vector sits in one run of memory, the providers'
// list entries each in its own). One item is one listener called.
#include "bench/support/RatioReporter.h"
#include "core/events/ArgEventProvider.h"
#include "core/events/EventProvider.h"

#include <cstdint>
#include <vector>

namespace {

using Pollux::Core::CEventProvider;
using Pollux::Core::ICommand;
using Pollux::Core::TArgEventProvider;
using Pollux::Core::TIArgCommand;

struct CCount : ICommand {
  void Execute() override { ++count; }
  int64_t count = 0;
};

struct CArgCount : TIArgCommand<int> {
  void Execute(int step) override { count += step; }
  int64_t count = 0;
};

template <class Command>
std::vector<Command> MakeListeners(benchmark::State& state) {
  Bench::SetItemsPerIteration(state, double(state.range(0)));
  return std::vector<Command>(static_cast<size_t>(state.range(0)));
}

void BM_EventProvider(benchmark::State& state) {
  std::vector<CCount> listeners = MakeListeners<CCount>(state);
  CEventProvider provider;
  for (CCount& each : listeners) provider.AppendListener(each);
  for (auto _ : state) provider.Notify();
  benchmark::DoNotOptimize(listeners.front().count);
}

void BM_ArgEventProvider(benchmark::State& state) {
  std::vector<CArgCount> listeners = MakeListeners<CArgCount>(state);
  TArgEventProvider<int> provider;
  for (CArgCount& each : listeners) provider.AppendListener(each);
  for (auto _ : state) provider.Notify(1);
  benchmark::DoNotOptimize(listeners.front().count);
}

void BM_PlainCalls(benchmark::State& state) {
  std::vector<CCount> listeners = MakeListeners<CCount>(state);
  std::vector<ICommand*> commands;
  for (CCount& each : listeners) commands.push_back(&each);
  benchmark::DoNotOptimize(commands.data());
  for (auto _ : state) {
    for (ICommand* command : commands) command->Execute();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(listeners.front().count);
}

}  // namespace

BENCHMARK(BM_EventProvider)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(BM_ArgEventProvider)->Arg(1)->Arg(10)->Arg(1000);
BENCHMARK(BM_PlainCalls)->Arg(1)->Arg(10)->Arg(1000);

int main(int argc, char** argv) {
  return Bench::RunWithRatios(
      argc, argv, {{"BM_EventProvider", "BM_PlainCalls"}, {"BM_ArgEventProvider", "BM_PlainCalls"}}, "listener");
}
