// The engine's render road: variable block lengths with their maximum, the
// render record and context handed to an instance's entry, and the audio
// thread that runs blocks in lock-step with the main thread.
#include "hostdriver/Engine.h"
#include "hostdriver/PlugInObjects.h"
#include "hostdriver/Render.h"
#include "testdriver/Modules.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int32_t> maximumQuantum{0};

int32_t GetMaximumRTASQuantum() { return maximumQuantum.load(); }

}  // namespace

extern "C" {
// Decorated names cannot be ELF symbols: the engine exports them through its
// name table, reached inside the library by a hidden name so that another
// stand-in library's table cannot take its place. A null address makes a name
// missing. Its own section keeps the address sanitizer from taking the card
// interface's table of the same exported name for a second definition.
__attribute__((visibility("hidden"), section(".data.tracewell_engine_names")))
Win32NamedExport TracewellEngineNameTable[] = {
    {kFicMaximumRTASQuantumName, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GetMaximumRTASQuantum))},
    {nullptr, nullptr},
};
__attribute__((visibility("default"), alias("TracewellEngineNameTable"))) extern Win32NamedExport
    Win32StandInNameTable[sizeof TracewellEngineNameTable / sizeof TracewellEngineNameTable[0]];
}

namespace HostTestDriver {

void OfferVariableQuanta(int32_t maximum) {
  maximumQuantum = maximum < 0 ? maximum : (maximum == 0 ? kFicFixedRTASQuantum : maximum);
  if (maximum == 0) {
    RemoveGestaltAnswer(kFicVariableQuantaGestalt);
  } else {
    SetGestaltAnswer(kFicVariableQuantaGestalt, 1);
  }
}

void WithholdMaximumQuantumEntry(bool withheld) {
  TracewellEngineNameTable[0].address =
      withheld ? nullptr : reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GetMaximumRTASQuantum));
}

bool FindPublishedWorker(PublishedWorker& found) {
  const std::vector<ObjectServiceCall> calls = ObjectServiceCalls();
  for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
    if (call->call != ObjectCall::kPublish || call->kind != kPlugInObjectWorker) continue;
    // 1, the entry, 4, then the lists of data, inputs, outputs and extras,
    // each its count and then its elements.
    const std::vector<uintptr_t>& w = call->words;
    size_t at = 3;
    int32_t counts[3] = {};
    const void* firstData = nullptr;
    for (int list = 0; list < 3; ++list) {
      if (at >= w.size() || w[at] > w.size() - at - 1) return false;
      counts[list] = static_cast<int32_t>(w[at]);
      if (list == 0 && counts[0] > 0) firstData = reinterpret_cast<const void*>(w[at + 1]);
      at += 1 + w[at];
    }
    if (w.size() < 3 || w[0] != 1 || w[1] == 0 || firstData == nullptr) return false;
    found.worker = call->object;
    found.entry = reinterpret_cast<PlugInRenderProc>(w[1]);
    found.customData = HostDataBufferAddress(const_cast<void*>(firstData));
    found.inputs = counts[1];
    found.outputs = counts[2];
    if (found.customData == nullptr) return false;
    // The quanta flag follows the three pointer-sized words and three counts.
    int32_t quanta = 0;
    const std::vector<uint8_t> data = HostDataBuffer(const_cast<void*>(firstData));
    const size_t flagAt = 3 * sizeof(uintptr_t) + 3 * sizeof(int32_t);
    if (data.size() >= flagAt + sizeof quanta) std::memcpy(&quanta, data.data() + flagAt, sizeof quanta);
    found.variableBlocks = quanta != 0;
    return true;
  }
  return false;
}

RTASRenderer::RTASRenderer(const PublishedWorker& worker, int32_t maximumBlock)
    : entry_(worker.entry), maximumBlock_(std::max(maximumBlock, 1)) {
  inputs_ = std::clamp(worker.inputs, 0, kMaximumChannels);
  outputs_ = std::clamp(worker.outputs, 0, kMaximumChannels - inputs_);
  // A plug-in without variable blocks renders 32 samples whatever it is
  // given, so no buffer is shorter than that.
  const size_t length = static_cast<size_t>(std::max(maximumBlock_, kFicFixedRTASQuantum));
  buffers_.assign(inputs_ + outputs_, EngineSamples(length, 0.0f));
  channels_.assign(inputs_ + outputs_, nullptr);
  fallback_.assign(length, 0.0f);
  record_.customData = worker.customData;
  record_.channels = channels_.data();
  context_.fallbackBuffer = fallback_.data();
}

bool RTASRenderer::Render(const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount,
                          int32_t n) {
  if (entry_ == nullptr || n < 1 || n > maximumBlock_) return false;
  const size_t bytes = sizeof(float) * static_cast<size_t>(n);
  for (int32_t channel = 0; channel < inputs_ + outputs_; ++channel) channels_[channel] = buffers_[channel].data();
  for (int32_t channel = 0; channel < inputs_; ++channel) {
    const float* source = channel < inputCount ? inputs[channel] : nullptr;
    if (source != nullptr) {
      std::memcpy(buffers_[channel].data(), source, bytes);
    } else {
      std::memset(buffers_[channel].data(), 0, bytes);
    }
  }
  // Outputs start as silence, so that nothing of the last block stays behind
  // in a channel the plug-in does not write.
  for (int32_t channel = inputs_; channel < inputs_ + outputs_; ++channel) {
    std::memset(buffers_[channel].data(), 0, bytes);
  }
  std::fill(fallback_.begin(), fallback_.begin() + n, 0.0f);
  context_.blockLength = n;
  context_.midiBlockPosition = static_cast<int32_t>(position_);
  entry_(&record_, &context_);
  position_ += n;

  bool rendered = true;
  for (int32_t output = 0; output < outputs_; ++output) {
    const float* result = channels_[inputs_ + output];
    if (result == fallback_.data()) rendered = false;
    if (output < outputCount && outputs[output] != nullptr) std::memmove(outputs[output], result, bytes);
  }
  return rendered;
}

namespace {

// Whether the other side of a hand-off can run while this one looks: the
// calling thread, and so the audio thread it starts, may run on more than
// one processor.
bool OtherProcessorAllowed() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::thread::hardware_concurrency() > 1;
  return CPU_COUNT(&allowed) > 1;
}

// Looks between two readings of the clock.
constexpr int kLooksPerReading = 32;

// The state's word is the futex both sides sleep on.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);

void SleepWhile(std::atomic<uint32_t>& word, uint32_t value) {
  syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void WakeSleeper(std::atomic<uint32_t>& word) { syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); }

}  // namespace

// The processors allowed are read once, before the audio thread starts: a
// render does not change them.
LockStepAudioThread::LockStepAudioThread() : looks_(OtherProcessorAllowed()), thread_([this] { Loop(); }) {}

LockStepAudioThread::~LockStepAudioThread() {
  Publish(kStopping);
  thread_.join();
}

void LockStepAudioThread::Publish(State state) {
  // Releases what this side wrote before (the job, or its results) to the
  // side that sees the new state; the system is asked to wake that side only
  // if it marked the old state as slept on.
  if ((state_.exchange(state << 1, std::memory_order_acq_rel) & kSleeping) != 0) WakeSleeper(state_);
}

LockStepAudioThread::State LockStepAudioThread::WaitWhile(State from) {
  // Looking costs the waiting side's processor, and is worth it only while
  // the other side runs on another one: never when the process has one
  // processor, nor while the other side last ran on this side's processor
  // (the system puts both sides on one when the machine's other work holds
  // the rest; the side waited for cannot run until this one sleeps), and not
  // while looking keeps failing (the other side is held up, or its work
  // takes longer): each failure halves the side's time to look, and once it
  // is down to nothing every kRetryAfter-th wait looks again, for twice as
  // long as the wait before it took, within kMostLookingMicros. A wait that
  // ends while looking keeps the time, so that a side whose waits include
  // the other's wake-up does not fall back to sleeping on every hand-off.
  const int side = from == kIdle ? 0 : 1;
  Looking& looking = looking_[side];
  std::chrono::steady_clock::time_point start;
  if (looks_) {
    start = std::chrono::steady_clock::now();
    const int here = sched_getcpu();
    processor_[side].store(here, std::memory_order_relaxed);
    auto elsewhere = [&] { return here < 0 || processor_[1 - side].load(std::memory_order_relaxed) != here; };
    if (looking.micros > 0 && elsewhere()) {
      const auto until = start + std::chrono::microseconds(looking.micros);
      for (;;) {
        for (int look = 0; look < kLooksPerReading; ++look) {
          const uint32_t now = state_.load(std::memory_order_acquire) >> 1;
          if (now != from) {
            looking.micros = std::max(looking.micros, static_cast<int>(kLookingMicros));
            return static_cast<State>(now);
          }
#if defined(__x86_64__) || defined(__i386__)
          __builtin_ia32_pause();
#endif
        }
        if (!elsewhere()) break;
        if (std::chrono::steady_clock::now() >= until) {
          looking.micros /= 2;
          break;
        }
      }
    }
  }
  // Marks the state as slept on before sleeping: a side that changes it
  // after the mark wakes this one, and one that changed it before makes
  // the mark (or the sleep) fail.
  uint32_t word = state_.load(std::memory_order_acquire);
  if ((word >> 1) == from) {
    do {
      if ((word & kSleeping) == 0 &&
          !state_.compare_exchange_weak(word, word | kSleeping, std::memory_order_acquire)) {
        continue;
      }
      SleepWhile(state_, word | kSleeping);
      word = state_.load(std::memory_order_acquire);
    } while ((word >> 1) == from);
    // The system may wake this side on another processor.
    if (looks_) processor_[side].store(sched_getcpu(), std::memory_order_relaxed);
  }
  if (looks_ && looking.micros == 0 && ++looking.skipped >= kRetryAfter) {
    looking.skipped = 0;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    looking.micros = took.count() < kMostLookingMicros / 2
                         ? std::max(static_cast<int>(2 * took.count()), static_cast<int>(kLookingMicros))
                         : kLookingMicros;
  }
  return static_cast<State>(word >> 1);
}

void LockStepAudioThread::Run(void (*job)(void*), void* context) {
  job_ = job;
  context_ = context;
  Publish(kJob);
  WaitWhile(kJob);
}

void LockStepAudioThread::Loop() {
  for (;;) {
    if (WaitWhile(kIdle) == kStopping) return;
    job_(context_);
    Publish(kIdle);
  }
}

}  // namespace HostTestDriver
