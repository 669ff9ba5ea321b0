// The audio thread's cost of handing one output value to the host: one push
// into the edit queue's ring (RTASEditQueue.h), against the floor of what the
// adapters did before, one atomic exchange of a 64-bit word into a mailbox.
// Goal: the push at most 2.0 times the floor, both measured in this run.
// The main thread empties the ring outside the timing every 4,000 values,
// before it fills.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>

#include "host/adapter/params/RTASEditQueue.h"
#include "host/adapter/params/RTASParamAdapter.h"

namespace {

using namespace PolluxExt::RTASPlugin;

class CNoHost : public IRTASControlHost {
 public:
  void SetControlHostValue(int32_t, int32_t) override {}
  void SetControlValue(int32_t, int32_t value) override { benchmark::DoNotOptimize(value); }
  void BeginControlTouch(int32_t) override {}
  void EndControlTouch(int32_t) override {}
};

constexpr int kValuesBetweenIdles = 4000;

void BM_MailboxExchangeFloor(benchmark::State& state) {
  std::atomic<uint64_t> mailbox{0};
  uint64_t value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mailbox.exchange((uint64_t(1) << 33) | (++value & 0xFFFFFFFFu),
                                              std::memory_order_acq_rel));
  }
}
BENCHMARK(BM_MailboxExchangeFloor);

void BM_OutputValuePush(benchmark::State& state) {
  CRTASEditQueue queue;
  CRTASParamAdapter adapter;
  adapter.SetControlIndex(1);
  adapter.SetEditQueue(&queue);
  CNoHost host;
  int32_t value = 0;
  int pushed = 0;
  for (auto _ : state) {
    queue.PushOutputValue(adapter, ++value);
    if (++pushed == kValuesBetweenIdles) {
      state.PauseTiming();
      queue.Deliver(host);
      pushed = 0;
      state.ResumeTiming();
    }
  }
  if (queue.GetOverflowCount() != 0) state.SkipWithError("the ring overflowed");
  adapter.SetEditQueue(nullptr);
}
BENCHMARK(BM_OutputValuePush);

}  // namespace
