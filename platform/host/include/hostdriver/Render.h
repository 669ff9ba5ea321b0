// Driving the engine's real-time render road from tests and the host program:
// variable block lengths, the render entry an instance published, called
// block by block with the engine's own buffers, and an audio thread run in
// lock-step with the caller.
#pragma once

#include "DAERender.h"
#include "PlugInObjectService.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

namespace HostTestDriver {

// The engine's sample buffers start on a cache line, as audio engines
// allocate them, so that the wide loads of a plug-in's block never split
// across two lines.
template <class T>
struct CacheLineAllocator {
  static constexpr std::size_t kAlignment = 64;
  using value_type = T;
  CacheLineAllocator() = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(kAlignment))); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t(kAlignment)); }
  template <class U>
  bool operator==(const CacheLineAllocator<U>&) const { return true; }
  template <class U>
  bool operator!=(const CacheLineAllocator<U>&) const { return false; }
};
// One channel's samples in the engine's own kind of buffer.
using EngineSamples = std::vector<float, CacheLineAllocator<float>>;

// Offers blocks of up to `maximum` samples: gestalt 'vqta' answers 1 and the
// engine's maximum quantum is `maximum`. 0 withdraws the offer (no 'vqta'
// answer; the maximum quantum answers 32). A negative maximum keeps 'vqta' and
// the maximum quantum answers it (an engine that misreports).
void OfferVariableQuanta(int32_t maximum);
// Takes "_FicGetMaximumRTASQuantum@0" out of the engine's exports (or puts it back).
void WithholdMaximumQuantumEntry(bool withheld);

// What the engine needs of a published worker: its render entry, the host's
// copy of its first data block (the instance's custom data) and its port
// counts (inputs with the side-chain, then outputs).
struct PublishedWorker {
  void* worker = nullptr;
  PlugInRenderProc entry = nullptr;
  const void* customData = nullptr;
  int32_t inputs = 0;
  int32_t outputs = 0;
  // The custom data's quanta flag: the entry takes the block length from the
  // context (else it renders 32 samples).
  bool variableBlocks = false;
};
// The last publication of a worker, read from what the object service
// recorded; false when no worker is published or its message is malformed.
bool FindPublishedWorker(PublishedWorker& found);

// One worker's render entry as the engine calls it. The engine owns one
// buffer per channel, a fallback buffer, the record and the context; the
// constructor makes them all and a block allocates nothing.
class RTASRenderer {
 public:
  // The most channels (inputs and outputs together) the engine serves.
  static constexpr int32_t kMaximumChannels = 96;

  // Port counts below 0 count as 0; together they are clamped to
  // kMaximumChannels, inputs first. Every buffer holds at least 32 samples.
  RTASRenderer(const PublishedWorker& worker, int32_t maximumBlock);
  RTASRenderer(const RTASRenderer&) = delete;
  RTASRenderer& operator=(const RTASRenderer&) = delete;

  int32_t InputChannels() const { return inputs_; }
  int32_t OutputChannels() const { return outputs_; }
  int32_t MaximumBlock() const { return maximumBlock_; }
  // Samples rendered so far: the next block's position.
  int64_t Position() const { return position_; }
  void SetMIDINodeWord(int32_t word) { context_.midiNodeWord = word; }

  // Renders one block of n samples (1 to the maximum block; otherwise false
  // and nothing runs): copies each given input channel into the engine's
  // buffer (missing or null inputs are silence), calls the entry and copies
  // what each output channel designates afterwards into `outputs` (null
  // entries are skipped). Answers false when any output was left on the
  // fallback buffer.
  bool Render(const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount, int32_t n);

  // The engine's side as the entry last saw it.
  const SPlugInInstanceRecord& Record() const { return record_; }
  const SPlugInBlockContext& Context() const { return context_; }

 private:
  PlugInRenderProc entry_;
  int32_t inputs_ = 0;
  int32_t outputs_ = 0;
  int32_t maximumBlock_;
  int64_t position_ = 0;
  std::vector<EngineSamples> buffers_;
  std::vector<float*> channels_;
  EngineSamples fallback_;
  SPlugInInstanceRecord record_{};
  SPlugInBlockContext context_{};
};

// A thread that runs one job at a time for its caller, who waits for each:
// the engine's audio thread in lock-step with the main thread. Each side
// waits for the other by looking for a short while before it sleeps, so that
// a job handed over while the thread is still looking starts without a
// wake-up through the system, and a side wakes the other only when that one
// sleeps; a process allowed only one processor sleeps at once, since there
// the side waited for cannot run while the other looks.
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
  // The state's word holds the state above its lowest bit, which a side
  // sets before it sleeps waiting for that state to change.
  enum State : uint32_t { kIdle, kJob, kStopping };
  static constexpr uint32_t kSleeping = 1;

  void Loop();
  // Waits until the state is no longer `from`; answers the new state.
  State WaitWhile(State from);
  void Publish(State state);

  // How long a side looks before it sleeps at first, and after a wait it
  // caught looking: about the main thread's usual work between two runs
  // (the idle, automation, the window's move).
  static constexpr int kLookingMicros = 20;
  // The longest a side looks: waking a sleeping side on a busy virtual
  // machine takes tens of microseconds, and a side whose waits take that
  // long looks for up to twice what such a wait took (below).
  static constexpr int kMostLookingMicros = 100;
  // Waits without looking before a side that stopped looking tries again.
  static constexpr int kRetryAfter = 32;
  // Each side's own: the audio thread's (waiting while idle) and the
  // caller's (waiting while a job runs).
  struct Looking {
    int micros = kLookingMicros;
    int skipped = 0;
  };
  Looking looking_[2];
  // Whether the process may run the two sides on two processors at once.
  const bool looks_;
  // The processor each side last ran on, or -1 when it cannot tell.
  std::atomic<int> processor_[2] = {{-1}, {-1}};

  std::atomic<uint32_t> state_{kIdle << 1};
  void (*job_)(void*) = nullptr;
  void* context_ = nullptr;
  std::thread thread_;
};

}  // namespace HostTestDriver
