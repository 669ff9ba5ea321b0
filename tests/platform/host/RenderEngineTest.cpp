#include "DAE.h"
#include "DAERender.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Render.h"

#include <gtest/gtest.h>

#include <windows.h>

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

// A render entry as a plug-in writes one: output j = 2 * input j, or, when
// told to fail, every output pointer on the fallback buffer.
struct EntrySeen {
  const SFicRTASBlockDescription* description = nullptr;
  int32_t sampleCount = 0;
  int32_t position = 0;
  bool fail = false;
};
EntrySeen seen;

void DoublingEntry(SFicRenderRecord* record, SFicRenderContext* context) {
  const SFicRTASBlockDescription* block = record->fBlockDescription;
  seen.description = block;
  seen.sampleCount = context->fSampleCount;
  seen.position = context->fMIDIBlockPosition;
  const int32_t n = block->fVariableBlockLength ? context->fSampleCount : 32;
  for (int32_t j = 0; j < block->fOutputCount; ++j) {
    if (seen.fail) {
      *record->fChannels[block->fInputCount + j] = context->fFallbackBuffer;
      continue;
    }
    const float* in = *record->fChannels[j];
    float* out = *record->fChannels[block->fInputCount + j];
    for (int32_t k = 0; k < n; ++k) out[k] = 2.0f * in[k];
  }
}

TEST(RenderEngine, HandsTheEntryItsBlockAndCopiesWhatItsOutputsDesignate) {
  seen = {};
  const SFicRTASBlockDescription description{0, 0, 0, 2, 2, 0, 1};
  HostTestDriver::RTASRenderer renderer(&DoublingEntry, &description, 64);
  ASSERT_EQ(renderer.InputChannels(), 2);
  ASSERT_EQ(renderer.OutputChannels(), 2);

  std::vector<float> left(48, 0.25f), right(48, -0.5f), outLeft(48, 9.0f), outRight(48, 9.0f);
  const float* inputs[] = {left.data(), right.data()};
  float* outputs[] = {outLeft.data(), outRight.data()};
  EXPECT_TRUE(renderer.Render(inputs, 2, outputs, 2, 48));
  EXPECT_EQ(seen.description, &description);
  EXPECT_EQ(seen.sampleCount, 48);
  EXPECT_EQ(seen.position, 0);
  EXPECT_EQ(outLeft[47], 0.5f);
  EXPECT_EQ(outRight[0], -1.0f);

  // The next block is placed after the first; a missing input is silence.
  EXPECT_TRUE(renderer.Render(inputs, 1, outputs, 2, 16));
  EXPECT_EQ(seen.position, 48);
  EXPECT_EQ(outRight[0], 0.0f);
  EXPECT_EQ(renderer.Position(), 64);

  // Blocks outside 1 ... maximum never reach the entry.
  seen.sampleCount = -1;
  EXPECT_FALSE(renderer.Render(inputs, 2, outputs, 2, 65));
  EXPECT_FALSE(renderer.Render(inputs, 2, outputs, 2, 0));
  EXPECT_EQ(seen.sampleCount, -1);
}

TEST(RenderEngine, AFailedBlockLeavesItsOutputsOnTheSilentFallback) {
  seen = {};
  seen.fail = true;
  const SFicRTASBlockDescription description{0, 0, 0, 1, 1, 0, 0};
  HostTestDriver::RTASRenderer renderer(&DoublingEntry, &description, 32);
  std::vector<float> in(32, 1.0f), out(32, 7.0f);
  const float* inputs[] = {in.data()};
  float* outputs[] = {out.data()};
  EXPECT_FALSE(renderer.Render(inputs, 1, outputs, 1, 32));
  EXPECT_EQ(renderer.Record().fChannels[1][0], renderer.Context().fFallbackBuffer);
  EXPECT_EQ(out[0], 0.0f);

  seen.fail = false;
  EXPECT_TRUE(renderer.Render(inputs, 1, outputs, 1, 32));
  EXPECT_EQ(out[31], 2.0f);
}

TEST(RenderEngine, ChannelCountsAreClampedToTheRecord) {
  const SFicRTASBlockDescription sideChained{0, 0, 0, 2, 2, 3, 0};
  HostTestDriver::RTASRenderer withSide(&DoublingEntry, &sideChained, 32);
  EXPECT_EQ(withSide.InputChannels(), 3);

  const SFicRTASBlockDescription huge{0, 0, 0, 500, 500, 0, 0};
  HostTestDriver::RTASRenderer clamped(&DoublingEntry, &huge, 32);
  EXPECT_EQ(clamped.InputChannels() + clamped.OutputChannels(), kFicRenderChannelEntries);

  const SFicRTASBlockDescription negative{0, 0, 0, -4, -1, 0, 0};
  HostTestDriver::RTASRenderer none(&DoublingEntry, &negative, 32);
  EXPECT_EQ(none.InputChannels(), 0);
  EXPECT_EQ(none.OutputChannels(), 0);
}

struct Steps {
  std::vector<int> order;
  std::thread::id where;
};

TEST(RenderEngine, TheAudioThreadRunsEachJobWhileItsCallerWaits) {
  Steps steps;
  HostTestDriver::LockStepAudioThread audio;
  for (int block = 0; block < 3; ++block) {
    steps.order.push_back(-block);  // the main thread's automation
    audio.Run(
        [](void* context) {
          auto* s = static_cast<Steps*>(context);
          s->where = std::this_thread::get_id();
          s->order.push_back(static_cast<int>(s->order.size()));
        },
        &steps);
  }
  EXPECT_EQ(steps.order, (std::vector<int>{0, 1, -1, 3, -2, 5}));
  EXPECT_EQ(steps.where, audio.Id());
  EXPECT_NE(steps.where, std::this_thread::get_id());
}

}  // namespace
