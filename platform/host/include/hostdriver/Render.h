// Driving the engine's real-time render road from tests and the host program:
// variable block lengths, one instance's render entry called block by block
// with the engine's own buffers, and an audio thread run in lock-step with
// the caller.
#pragma once

#include "DAERender.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace HostTestDriver {

// Offers blocks of up to `maximum` samples: gestalt 'vqta' answers 1 and the
// engine's maximum quantum is `maximum`. 0 withdraws the offer (no 'vqta'
// answer; the maximum quantum answers 32). A negative maximum keeps 'vqta' but
// makes the maximum quantum answer it (an engine that misreports).
void OfferVariableQuanta(int32_t maximum);
// Takes "_FicGetMaximumRTASQuantum@0" out of the engine's exports (or puts it back).
void WithholdMaximumQuantumEntry(bool withheld);

// One instance's render entry as the engine calls it. The engine owns one
// buffer per channel, a fallback buffer, the record and the context; the
// constructor makes them all and a block allocates nothing.
class RTASRenderer {
 public:
  // The description's counts are clamped to what the record can carry; the
  // side-chain channel, when there is one, is an extra input.
  RTASRenderer(FicRenderProc entry, const SFicRTASBlockDescription* description, int32_t maximumBlock);
  RTASRenderer(const RTASRenderer&) = delete;
  RTASRenderer& operator=(const RTASRenderer&) = delete;

  int32_t InputChannels() const { return inputs_; }
  int32_t OutputChannels() const { return outputs_; }
  int32_t MaximumBlock() const { return maximumBlock_; }
  // Samples rendered so far: the next block's position.
  int64_t Position() const { return position_; }
  void SetMIDINodeWord(int32_t word) { context_.fMIDINodeWord = word; }

  // Renders one block of n samples (1 to the maximum block; otherwise false
  // and nothing runs): copies each given input channel into the engine's
  // buffer (missing or null inputs are zero), calls the entry and copies what
  // each output pointer designates afterwards into `outputs` (null entries are
  // skipped). Answers false when any output was left on the fallback buffer.
  bool Render(const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount, int32_t n);

  // The engine's side as the entry last saw it.
  const SFicRenderRecord& Record() const { return record_; }
  const SFicRenderContext& Context() const { return context_; }
  // The engine's own buffer of a channel (inputs first, then outputs).
  float* ChannelBuffer(int32_t entry) { return buffers_[entry].data(); }

 private:
  FicRenderProc entry_;
  int32_t inputs_ = 0;
  int32_t outputs_ = 0;
  int32_t maximumBlock_;
  int64_t position_ = 0;
  std::vector<std::vector<float>> buffers_;
  std::vector<float*> channelPointers_;
  std::vector<float> fallback_;
  SFicRenderRecord record_{};
  SFicRenderContext context_{};
};

// A thread that runs one job at a time for its caller, who waits for each:
// the engine's audio thread in lock-step with the main thread.
class LockStepAudioThread {
 public:
  LockStepAudioThread();
  ~LockStepAudioThread();
  LockStepAudioThread(const LockStepAudioThread&) = delete;
  LockStepAudioThread& operator=(const LockStepAudioThread&) = delete;

  // Runs job(context) on the audio thread; returns when it has returned.
  void Run(void (*job)(void*), void* context);
  std::thread::id Id() const { return thread_.get_id(); }

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable changed_;
  void (*job_)(void*) = nullptr;
  void* context_ = nullptr;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace HostTestDriver
