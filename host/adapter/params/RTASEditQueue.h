// The ordered road of one instance's parameter edits to the host: values the
// host records, values it only shows, and the touches and releases that
// bracket a gesture. None is merged with another.
//
// - A request made on the host's main thread is delivered at once, after
//   everything queued before it.
// - Requests from other threads (the plug-in's model thread) wait in a
//   queue under a mutex.
// - Output values from the audio thread wait in a fixed ring with one
//   producer: no lock, no allocation. When the ring is full, the newest value
//   of each parameter is kept in the parameter's slot and the overflow is
//   counted; a value older than one already delivered is not delivered.
// The main thread delivers what waits at idle (Deliver) and before any
// request of its own: the queue first, then the ring, then the slots, so
// each parameter's edits reach the host in the order they were made.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "HostTypes.h"

namespace PolluxExt {
namespace RTASPlugin {

class CRTASParamAdapter;
class IRTASControlHost;

class CRTASEditQueue {
 public:
  enum EKind : uint8_t {
    kRecordedValue,  // SetControlHostValue: the host records it
    kShownValue,     // SetControlValue: the host's control only
    kTouch,
    kRelease,
  };
  static constexpr size_t kDefaultRingCapacity = 4096;

  // The ring holds capacity values (rounded up to a power of two).
  explicit CRTASEditQueue(size_t ringCapacity = kDefaultRingCapacity);
  CRTASEditQueue(const CRTASEditQueue&) = delete;
  CRTASEditQueue& operator=(const CRTASEditQueue&) = delete;
  ~CRTASEditQueue();

  // The thread whose requests go to host at once. Until both are set, every
  // request waits for Deliver.
  void SetMainThread(DWORD thread) {
    mainThread_ = thread;
    hasMainThread_ = true;
  }
  void SetHost(IRTASControlHost* host) { host_ = host; }
  bool IsMainThread() const;

  // Adapters whose output values may reach the ring (main thread, before the
  // audio thread runs): their slots are read after an overflow.
  void Register(CRTASParamAdapter& adapter);
  void Unregister(CRTASParamAdapter& adapter);

  // A request of the plug-in side (any thread but the audio thread).
  void Request(CRTASParamAdapter& adapter, EKind kind, int32_t controlValue);
  // An output value from the audio thread (the ring's one producer).
  void PushOutputValue(CRTASParamAdapter& adapter, int32_t controlValue);

  // Hands what waits to host, in order (main thread). Requests of an
  // adapter without a control index wait until it has one.
  void Deliver(IRTASControlHost& host);
  // Forgets what waits (main thread; the instance is going away).
  void Drop();

  // Output values that found the ring full.
  uint64_t GetOverflowCount() const { return overflowCount_.load(std::memory_order_relaxed); }
  size_t GetRingCapacity() const { return ringMask_ + 1; }

 private:
  struct SRequest {
    CRTASParamAdapter* adapter;
    EKind kind;
    int32_t controlValue;
  };
  struct SOutputValue {
    CRTASParamAdapter* adapter;
    uint32_t sequence;
    int32_t controlValue;
  };

  // False (the request is kept) while the adapter has no control index.
  static bool DeliverOne(IRTASControlHost& host, const SRequest& request);
  void DeliverOutput(IRTASControlHost& host, CRTASParamAdapter& adapter, uint32_t sequence, int32_t controlValue);
  void DeliverWaiting(IRTASControlHost& host);

  DWORD mainThread_ = 0;
  bool hasMainThread_ = false;
  IRTASControlHost* host_ = nullptr;
  bool delivering_ = false;

  std::mutex mutex_;
  std::vector<SRequest> waiting_;  // under mutex_
  // Requests of adapters without a control index yet (main thread).
  std::vector<SRequest> held_;
  std::vector<SRequest> scratch_;

  // The ring: the audio thread writes at tail_, the main thread reads at head_.
  std::unique_ptr<SOutputValue[]> ring_;
  size_t ringMask_;
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
  // The producer's own.
  uint32_t nextSequence_ = 1;
  alignas(64) std::atomic<bool> slotsPending_{false};
  std::atomic<uint64_t> overflowCount_{0};
  std::vector<CRTASParamAdapter*> registered_;
};

}  // namespace RTASPlugin
}  // namespace PolluxExt
