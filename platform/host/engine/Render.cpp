// The engine's render road: variable block lengths with their maximum, the
// render record and context handed to an instance's entry, and the audio
// thread that runs blocks in lock-step with the main thread.
#include "hostdriver/Engine.h"
#include "hostdriver/Render.h"
#include "testdriver/Modules.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<int32_t> maximumQuantum{0};

int32_t GetMaximumRTASQuantum() { return maximumQuantum.load(); }

}  // namespace

extern "C" {
// Decorated names cannot be ELF symbols: the engine exports them through its
// name table, reached inside the library by a hidden name so that another
// stand-in library's table cannot take its place. A null address makes a name
// missing.
__attribute__((visibility("hidden"))) Win32NamedExport TracewellEngineNameTable[] = {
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

RTASRenderer::RTASRenderer(FicRenderProc entry, const SFicRTASBlockDescription* description, int32_t maximumBlock)
    : entry_(entry), maximumBlock_(std::max(maximumBlock, 1)) {
  const int32_t side = description->fSideChainChannel != 0 ? 1 : 0;
  inputs_ = std::clamp(description->fInputCount + side, 0, kFicRenderChannelEntries);
  outputs_ = std::clamp(description->fOutputCount, 0, kFicRenderChannelEntries - inputs_);
  buffers_.assign(inputs_ + outputs_, std::vector<float>(maximumBlock_, 0.0f));
  channelPointers_.assign(inputs_ + outputs_, nullptr);
  fallback_.assign(maximumBlock_, 0.0f);
  record_.fBlockDescription = description;
  for (int32_t channel = 0; channel < inputs_ + outputs_; ++channel)
    record_.fChannels[channel] = &channelPointers_[channel];
  context_.fFallbackBuffer = fallback_.data();
}

bool RTASRenderer::Render(const float* const* inputs, int32_t inputCount, float* const* outputs, int32_t outputCount,
                          int32_t n) {
  if (n < 1 || n > maximumBlock_) return false;
  const size_t bytes = sizeof(float) * static_cast<size_t>(n);
  for (int32_t channel = 0; channel < inputs_ + outputs_; ++channel)
    channelPointers_[channel] = buffers_[channel].data();
  for (int32_t channel = 0; channel < inputs_; ++channel) {
    const float* source = channel < inputCount ? inputs[channel] : nullptr;
    if (source != nullptr) {
      std::memcpy(buffers_[channel].data(), source, bytes);
    } else {
      std::memset(buffers_[channel].data(), 0, bytes);
    }
  }
  // Output buffers start as silence, so that a plug-in that writes nothing
  // leaves nothing of the last block behind.
  for (int32_t channel = inputs_; channel < inputs_ + outputs_; ++channel) {
    std::memset(buffers_[channel].data(), 0, bytes);
  }
  std::fill(fallback_.begin(), fallback_.begin() + n, 0.0f);
  context_.fSampleCount = n;
  context_.fMIDIBlockPosition = static_cast<int32_t>(position_);
  entry_(&record_, &context_);
  position_ += n;

  bool rendered = true;
  for (int32_t output = 0; output < outputs_; ++output) {
    const float* result = channelPointers_[inputs_ + output];
    if (result == fallback_.data()) rendered = false;
    if (output < outputCount && outputs[output] != nullptr) std::memmove(outputs[output], result, bytes);
  }
  return rendered;
}

LockStepAudioThread::LockStepAudioThread() : thread_([this] { Loop(); }) {}

LockStepAudioThread::~LockStepAudioThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void LockStepAudioThread::Run(void (*job)(void*), void* context) {
  std::unique_lock<std::mutex> lock(mutex_);
  job_ = job;
  context_ = context;
  changed_.notify_all();
  changed_.wait(lock, [this] { return job_ == nullptr; });
}

void LockStepAudioThread::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return job_ != nullptr || stopping_; });
    if (job_ == nullptr) return;
    void (*job)(void*) = job_;
    void* context = context_;
    // The job runs without the lock: only its caller waits for it.
    lock.unlock();
    job(context);
    lock.lock();
    job_ = nullptr;
    changed_.notify_all();
  }
}

}  // namespace HostTestDriver
