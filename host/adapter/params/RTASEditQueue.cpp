/*
 * Carries parameter edits from several threads to the host, which is called on the main thread.
 * Requests pass through vectors, audio output values through a lock-free ring with one overflow
 * slot per adapter. DeliverWaiting empties them in a fixed order, and requests whose adapter has
 * no control index go back to held_ for the next pass. Sequence numbers keep a late slot value
 * from replacing a newer one.
 */
#include "host/adapter/params/RTASEditQueue.h"

#include <algorithm>

#include "host/adapter/params/RTASParamAdapter.h"

namespace PolluxExt {
namespace RTASPlugin {

namespace {

// 5 becomes 8, while 64 stays 64. A power of two lets ringMask_ reduce the free-running head and
// tail counters to ring indices.
size_t PowerOfTwoAtLeast(size_t count) {
  size_t power = 1;
  while (power < count) power <<= 1;
  return power;
}

// Sequences go round; 0 means none.
bool IsNewer(uint32_t sequence, uint32_t than) {
  // The signed difference survives wrap-around: 2 after 0xFFFFFFFF differs by 3 and counts as
  // newer.
  return than == 0 || static_cast<int32_t>(sequence - than) > 0;
}

}  // namespace

CRTASEditQueue::CRTASEditQueue(size_t ringCapacity)
    : ring_(new SOutputValue[PowerOfTwoAtLeast(std::max<size_t>(ringCapacity, 1))]),
      ringMask_(PowerOfTwoAtLeast(std::max<size_t>(ringCapacity, 1)) - 1) {}

CRTASEditQueue::~CRTASEditQueue() = default;

bool CRTASEditQueue::IsMainThread() const { return hasMainThread_ && GetCurrentThreadId() == mainThread_; }

void CRTASEditQueue::Register(CRTASParamAdapter& adapter) {
  if (std::find(registered_.begin(), registered_.end(), &adapter) == registered_.end())
    registered_.push_back(&adapter);
}

void CRTASEditQueue::Unregister(CRTASParamAdapter& adapter) {
  registered_.erase(std::remove(registered_.begin(), registered_.end(), &adapter), registered_.end());
  // Requests hold a plain pointer to their adapter, so those in held_ and waiting_ must go with
  // it.
  const auto references = [&adapter](const SRequest& request) { return request.adapter == &adapter; };
  held_.erase(std::remove_if(held_.begin(), held_.end(), references), held_.end());
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), references), waiting_.end());
}

void CRTASEditQueue::Request(CRTASParamAdapter& adapter, EKind kind, int32_t controlValue) {
  const SRequest request{&adapter, kind, controlValue};
  if (host_ != nullptr && IsMainThread()) {
    // A request made while delivering comes after everything being delivered.
    if (!delivering_) DeliverWaiting(*host_);
    if (!DeliverOne(*host_, request)) held_.push_back(request);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_.push_back(request);
}

void CRTASEditQueue::PushOutputValue(CRTASParamAdapter& adapter, int32_t controlValue) {
  uint32_t sequence = nextSequence_++;
  // 0 is skipped on wrap-around because it marks an empty slot and "nothing delivered yet".
  if (sequence == 0) sequence = nextSequence_++;
  const size_t tail = tail_.load(std::memory_order_relaxed);
  // The unsigned difference is the number of values waiting. With a mask of 63, 63 waiting still
  // leaves room and 64 sends the value to the slot. The acquire pairs with the reader's release of
  // head_, so an entry is reused only after it was read.
  if (tail - head_.load(std::memory_order_acquire) <= ringMask_) {
    ring_[tail & ringMask_] = SOutputValue{&adapter, sequence, controlValue};
    tail_.store(tail + 1, std::memory_order_release);
    return;
  }
  // Sequence 5 with value -1 packs to 0x00000005FFFFFFFF. The cast to uint32_t prevents sign
  // extension from overwriting the sequence.
  adapter.m_overflowSlot.store((uint64_t(sequence) << 32) | uint32_t(controlValue), std::memory_order_release);
  slotsPending_.store(true, std::memory_order_release);
  overflowCount_.fetch_add(1, std::memory_order_relaxed);
}

void CRTASEditQueue::Deliver(IRTASControlHost& host) {
  if (delivering_) return;
  DeliverWaiting(host);
}

void CRTASEditQueue::DeliverWaiting(IRTASControlHost& host) {
  delivering_ = true;
  // Requests held for want of an index, then the other threads' requests.
  scratch_.clear();
  // Held requests are older, so they go first. The swap also leaves held_ free to collect failures
  // while scratch_ is being walked.
  scratch_.swap(held_);
  {
    // The lock covers only the copy, so other threads are not kept waiting during the host calls.
    std::lock_guard<std::mutex> lock(mutex_);
    scratch_.insert(scratch_.end(), waiting_.begin(), waiting_.end());
    waiting_.clear();
  }
  for (const SRequest& request : scratch_) {
    if (!DeliverOne(host, request)) held_.push_back(request);
  }
  scratch_.clear();

  // The audio thread's values, up to where it had written.
  const size_t tail = tail_.load(std::memory_order_acquire);
  size_t head = head_.load(std::memory_order_relaxed);
  for (; head != tail; ++head) {
    const SOutputValue value = ring_[head & ringMask_];
    DeliverOutput(host, *value.adapter, value.sequence, value.controlValue);
  }
  // Published once after the loop; until then the producer still counts these entries as occupied.
  head_.store(head, std::memory_order_release);

  // The newest value of each parameter that found the ring full.
  if (slotsPending_.exchange(false, std::memory_order_acq_rel)) {
    for (CRTASParamAdapter* adapter : registered_) {
      // Reads and empties the slot in one step. The pending flag was cleared beforehand, so a
      // value stored later sets it again and is found by the next pass.
      const uint64_t slot = adapter->m_overflowSlot.exchange(0, std::memory_order_acq_rel);
      if (slot != 0) DeliverOutput(host, *adapter, uint32_t(slot >> 32), int32_t(uint32_t(slot)));
    }
  }
  delivering_ = false;
}

bool CRTASEditQueue::DeliverOne(IRTASControlHost& host, const SRequest& request) {
  CRTASParamAdapter& adapter = *request.adapter;
  const int32_t index = adapter.GetControlIndex();
  if (index < 1) return false;
  switch (request.kind) {
    case kRecordedValue:
      host.SetControlHostValue(index, request.controlValue);
      break;
    case kShownValue:
      host.SetControlValue(index, request.controlValue);
      break;
    case kTouch:
      // m_hostTouched records what the host was told, so a touch is begun once and ended only if
      // begun.
      if (!adapter.m_hostTouched) {
        adapter.m_hostTouched = true;
        host.BeginControlTouch(index);
      }
      break;
    case kRelease:
      if (adapter.m_hostTouched) {
        adapter.m_hostTouched = false;
        host.EndControlTouch(index);
      }
      break;
  }
  return true;
}

void CRTASEditQueue::DeliverOutput(IRTASControlHost& host, CRTASParamAdapter& adapter, uint32_t sequence,
                                   int32_t controlValue) {
  // If value 10 sits in a slot while 11 comes through the ring, 11 is delivered first and 10 is
  // dropped here.
  if (!IsNewer(sequence, adapter.m_lastOutputSequence)) return;
  const int32_t index = adapter.GetControlIndex();
  if (index < 1) {
    // Kept until the adapter has its index; only the newest matters.
    held_.push_back(SRequest{&adapter, kShownValue, controlValue});
  } else {
    host.SetControlValue(index, controlValue);
  }
  // Also recorded for a held value, so an older one cannot be queued behind it.
  adapter.m_lastOutputSequence = sequence;
}

void CRTASEditQueue::Drop() {
  held_.clear();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.clear();
  }
  // Moving head_ up to tail_ discards the ring's entries without reading them.
  head_.store(tail_.load(std::memory_order_acquire), std::memory_order_release);
  slotsPending_.store(false, std::memory_order_release);
  for (CRTASParamAdapter* adapter : registered_) adapter->m_overflowSlot.store(0, std::memory_order_release);
}

}  // namespace RTASPlugin
}  // namespace PolluxExt
