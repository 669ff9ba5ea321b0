#include "DAE.h"
#include "DAERender.h"
#include "hostdriver/Engine.h"
#include "hostdriver/PlugInObjects.h"
#include "hostdriver/Render.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <sched.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

int32_t AskMaximumQuantum(bool* found) {
  FARPROC address = GetProcAddress(GetModuleHandleA("DAE.DLL"), kFicMaximumRTASQuantumName);
  auto entry = reinterpret_cast<FicGetMaximumRTASQuantumProc>(reinterpret_cast<void (*)()>(address));
  *found = entry != nullptr;
  return entry != nullptr ? entry() : 0;
}

LONG_PTR AskVariableQuanta() {
  LONG_PTR answer = 0;
  FicGestalt(kFicVariableQuantaGestalt, &answer);
  return answer;
}

TEST(RenderEngine, VariableQuantaAndTheirMaximum) {
  bool found = false;
  HostTestDriver::OfferVariableQuanta(0);
  EXPECT_EQ(AskVariableQuanta(), 0);
  EXPECT_EQ(AskMaximumQuantum(&found), 32);
  EXPECT_TRUE(found);

  HostTestDriver::OfferVariableQuanta(1024);
  EXPECT_EQ(AskVariableQuanta(), 1);
  EXPECT_EQ(AskMaximumQuantum(&found), 1024);

  HostTestDriver::WithholdMaximumQuantumEntry(true);
  AskMaximumQuantum(&found);
  EXPECT_FALSE(found);
  HostTestDriver::WithholdMaximumQuantumEntry(false);
  HostTestDriver::OfferVariableQuanta(0);
}

// A render entry as a plug-in writes one: output j = 2 * input j over the
// block (32 samples unless the custom data's one word says the length
// varies), or, when told to fail, every output on the fallback buffer.
struct EntrySeen {
  const void* customData = nullptr;
  int32_t blockLength = 0;
  int32_t position = 0;
  bool fail = false;
};
EntrySeen seen;
constexpr int32_t kInputs = 2;

void DoublingEntry(void* instanceRecord, void* blockContext) {
  auto* record = static_cast<SPlugInInstanceRecord*>(instanceRecord);
  auto* context = static_cast<SPlugInBlockContext*>(blockContext);
  seen.customData = record->customData;
  seen.blockLength = context->blockLength;
  seen.position = context->midiBlockPosition;
  const int32_t n = *static_cast<const int32_t*>(record->customData) != 0 ? context->blockLength : 32;
  for (int32_t j = 0; j < 2; ++j) {
    if (seen.fail) {
      record->channels[kInputs + j] = context->fallbackBuffer;
      continue;
    }
    for (int32_t k = 0; k < n; ++k) record->channels[kInputs + j][k] = 2.0f * record->channels[j][k];
  }
}

const int32_t variable = 1;

HostTestDriver::PublishedWorker Worker(int32_t inputs = kInputs, int32_t outputs = 2) {
  HostTestDriver::PublishedWorker worker;
  worker.entry = &DoublingEntry;
  worker.customData = &variable;
  worker.inputs = inputs;
  worker.outputs = outputs;
  return worker;
}

TEST(RenderEngine, HandsTheEntryItsBlockAndCopiesWhatItsOutputsDesignate) {
  seen = {};
  HostTestDriver::RTASRenderer renderer(Worker(), 64);
  std::vector<float> left(48, 0.25f), right(48, -0.5f), outLeft(48, 9.0f), outRight(48, 9.0f);
  const float* inputs[] = {left.data(), right.data()};
  float* outputs[] = {outLeft.data(), outRight.data()};
  EXPECT_TRUE(renderer.Render(inputs, 2, outputs, 2, 48));
  EXPECT_EQ(seen.customData, &variable);
  EXPECT_EQ(seen.blockLength, 48);
  EXPECT_EQ(seen.position, 0);
  EXPECT_EQ(outLeft[47], 0.5f);
  EXPECT_EQ(outRight[0], -1.0f);

  // The next block is placed after the first; a missing input is silence.
  EXPECT_TRUE(renderer.Render(inputs, 1, outputs, 2, 16));
  EXPECT_EQ(seen.position, 48);
  EXPECT_EQ(outRight[0], 0.0f);
  EXPECT_EQ(renderer.Position(), 64);
  // Every buffer the entry is handed starts on a cache line.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(reinterpret_cast<uintptr_t>(renderer.Record().channels[c]) % 64, 0u) << c;
  EXPECT_EQ(reinterpret_cast<uintptr_t>(renderer.Context().fallbackBuffer) % 64, 0u);

  // Blocks outside 1 ... maximum never reach the entry.
  seen.blockLength = -1;
  EXPECT_FALSE(renderer.Render(inputs, 2, outputs, 2, 65));
  EXPECT_FALSE(renderer.Render(inputs, 2, outputs, 2, 0));
  EXPECT_EQ(seen.blockLength, -1);
}

TEST(RenderEngine, AFailedBlockLeavesItsOutputsOnTheSilentFallback) {
  seen = {};
  seen.fail = true;
  HostTestDriver::RTASRenderer renderer(Worker(), 32);
  std::vector<float> in(32, 1.0f), out(32, 7.0f);
  const float* inputs[] = {in.data(), in.data()};
  float* outputs[] = {out.data()};
  EXPECT_FALSE(renderer.Render(inputs, 2, outputs, 1, 32));
  EXPECT_EQ(renderer.Record().channels[kInputs], renderer.Context().fallbackBuffer);
  EXPECT_EQ(out[0], 0.0f);

  seen.fail = false;
  EXPECT_TRUE(renderer.Render(inputs, 2, outputs, 1, 32));
  EXPECT_EQ(out[31], 2.0f);
}

TEST(RenderEngine, AShortBlockStillLeavesRoomForThe32AFixedPlugInRenders) {
  seen = {};
  const int32_t fixed = 0;
  HostTestDriver::PublishedWorker worker = Worker();
  worker.customData = &fixed;
  HostTestDriver::RTASRenderer renderer(worker, 16);
  std::vector<float> in(16, 0.5f), out(16);
  const float* inputs[] = {in.data(), in.data()};
  float* outputs[] = {out.data()};
  EXPECT_TRUE(renderer.Render(inputs, 2, outputs, 1, 16));  // the entry wrote 32 samples
  EXPECT_EQ(out[15], 1.0f);
}

TEST(RenderEngine, ChannelCountsAreClampedToWhatTheEngineServes) {
  HostTestDriver::RTASRenderer clamped(Worker(500, 500), 32);
  EXPECT_EQ(clamped.InputChannels(), HostTestDriver::RTASRenderer::kMaximumChannels);
  EXPECT_EQ(clamped.OutputChannels(), 0);
  HostTestDriver::RTASRenderer none(Worker(-4, -1), 32);
  EXPECT_EQ(none.InputChannels(), 0);
  EXPECT_EQ(none.OutputChannels(), 0);
}

// The engine's blocks, on the audio thread, allocate nothing once the
// renderer exists.
struct CountedBlocks {
  HostTestDriver::RTASRenderer* renderer;
  const float* const* inputs;
  float* const* outputs;
  int64_t allocations = -1;
  bool rendered = true;
};

TEST(RenderEngine, TenThousandBlocksAllocateNothing) {
  seen = {};
  HostTestDriver::RTASRenderer renderer(Worker(), 32);
  std::vector<float> in(32, 0.5f), out(32);
  const float* inputs[] = {in.data(), in.data()};
  float* outputs[] = {out.data(), out.data()};
  CountedBlocks blocks{&renderer, inputs, outputs};
  HostTestDriver::LockStepAudioThread audio;
  audio.Run(
      [](void* context) {
        auto* b = static_cast<CountedBlocks*>(context);
        TestSupport::CAllocationCounter counter;
        for (int block = 0; block < 10000; ++block) {
          b->rendered = b->renderer->Render(b->inputs, 2, b->outputs, 2, 32) && b->rendered;
        }
        b->allocations = counter.GetCount();
      },
      &blocks);
  EXPECT_EQ(blocks.allocations, 0);
  EXPECT_TRUE(blocks.rendered);
  EXPECT_EQ(out[31], 1.0f);
}

// The service as a plug-in reaches it: request 18 of the host callback.
IHostPlugInObjectService* Service() {
  IHostPlugInObjectService* service = nullptr;
  HostTestDriver::HostCallback()(kHostPlugInObjectServiceRequest, nullptr, reinterpret_cast<Handle>(&service));
  return service;
}

void Publish(void* object, const std::vector<uintptr_t>& words) {
  SPlugInObjectMessageBlock block{words.data(), nullptr, static_cast<int32_t>(words.size() * sizeof(uintptr_t))};
  Service()->PublishObject(object, &block);
}

TEST(RenderEngine, FindsTheLastPublishedWorkerWithItsDataBlockAndPorts) {
  HostTestDriver::ResetObjectService();
  HostTestDriver::PublishedWorker found;
  EXPECT_FALSE(HostTestDriver::FindPublishedWorker(found));

  int data = 0, worker = 0, in1 = 0, in2 = 0, in3 = 0, out1 = 0, context = 0;
  void* hostBuffer = nullptr;
  Service()->RegisterObject(&data, kPlugInObjectData);
  Service()->RegisterObject(&worker, kPlugInObjectWorker);
  Publish(&data, {1, 0, 40, reinterpret_cast<uintptr_t>(&hostBuffer)});
  const auto entry = reinterpret_cast<uintptr_t>(&DoublingEntry);
  const auto at = [](void* p) { return reinterpret_cast<uintptr_t>(p); };
  Publish(&worker, {1, entry, 4, 1, at(&data), 3, at(&in1), at(&in2), at(&in3), 1, at(&out1), 0, at(&context), 0});
  ASSERT_TRUE(HostTestDriver::FindPublishedWorker(found));
  EXPECT_EQ(found.worker, &worker);
  EXPECT_EQ(found.entry, &DoublingEntry);
  EXPECT_EQ(found.customData, hostBuffer);
  EXPECT_EQ(found.inputs, 3);
  EXPECT_EQ(found.outputs, 1);

  // A message whose list counts reach past its end is not taken.
  Publish(&worker, {1, entry, 4, 1, at(&data), 90});
  EXPECT_FALSE(HostTestDriver::FindPublishedWorker(found));
  HostTestDriver::ResetObjectService();
}

struct Steps {
  std::vector<int> order;
  std::thread::id where;
};

// While it lives, the calling thread (and every thread it starts) may run on
// its first allowed processor only.
class OneProcessor {
 public:
  OneProcessor() {
    CPU_ZERO(&before_);
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OneProcessor() { sched_setaffinity(0, sizeof before_, &before_); }

 private:
  cpu_set_t before_;
};

// The hand-off keeps its order whether the two sides may run at once or
// share one processor (where a waiting side sleeps at once), and whether a
// side's wait ends while it looks or only after it fell asleep: some jobs,
// and some of the main thread's turns, take long enough for the other side
// to stop looking.
TEST(RenderEngine, TheAudioThreadRunsEachJobWhileItsCallerWaitsOnAnyNumberOfProcessors) {
  for (const bool oneProcessor : {false, true}) {
    SCOPED_TRACE(oneProcessor ? "one processor" : "the processors allowed");
    std::unique_ptr<OneProcessor> pinned;
    if (oneProcessor) pinned = std::make_unique<OneProcessor>();
    Steps steps;
    HostTestDriver::LockStepAudioThread audio;
    for (int block = 0; block < 200; ++block) {
      if (block % 7 == 3) std::this_thread::sleep_for(std::chrono::microseconds(300));
      steps.order.push_back(-block);  // the main thread's automation
      audio.Run(
          [](void* context) {
            auto* s = static_cast<Steps*>(context);
            if (s->order.size() % 10 == 5) std::this_thread::sleep_for(std::chrono::microseconds(300));
            s->where = std::this_thread::get_id();
            s->order.push_back(static_cast<int>(s->order.size()));
          },
          &steps);
    }
    std::vector<int> expected;
    for (int block = 0; block < 200; ++block) {
      expected.push_back(-block);
      expected.push_back(2 * block + 1);
    }
    EXPECT_EQ(steps.order, expected);
    EXPECT_EQ(steps.where, audio.Id());
    EXPECT_NE(steps.where, std::this_thread::get_id());
  }
}

}  // namespace
