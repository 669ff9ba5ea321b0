/*
 * Serves meter reads from held slots and asks the owner for new values only when enough ticks have
 * passed. ReadMeters drives it: after checking the index it resets, answers from the slots, or
 * fetches and then updates them. Slot hides whether that state lives in the listed meters or in
 * the fixed array, so one loop serves both forms.
 */
#include "host/library/meters/MeterTracker.h"

#include "host/library/errors/DAEError.h"
#include "host/library/types/ProcessType.h"

namespace {
constexpr int32_t kRealTimeKind = 3;
}

CMeterTracker::CMeterTracker(CMeterOwner* owner, int16_t slotCount)
    : slotCount_(slotCount < 0 ? 0 : slotCount), objectList_(false) {
  slots_.resize(static_cast<size_t>(slotCount_));
  SetOwner(owner);
}

CMeterTracker::~CMeterTracker() {
  for (CMeter* meter : meters_) delete meter;
}

// The kind is sampled once here and ShouldFetch relies on that copy, so an owner whose kind
// changes must be set again.
void CMeterTracker::SetOwner(CMeterOwner* owner) {
  owner_ = owner;
  if (owner_ != nullptr) ownerKind_ = owner_->GetMeterOwnerKind();
}

void CMeterTracker::AddMeter(CMeter* meter) {
  ThrowDAEErrorIfNull(meter);
  meters_.push_back(meter);
}

int32_t CMeterTracker::GetNumMeters() const { return objectList_ ? static_cast<int32_t>(meters_.size()) : slotCount_; }

CMeter* CMeterTracker::GetMeter(int32_t index) const {
  if (index < 1 || static_cast<size_t>(index) > meters_.size()) return nullptr;
  return meters_[static_cast<size_t>(index) - 1];
}

int32_t CMeterTracker::CountMetersOfType(EMeterType type) const {
  int32_t count = 0;
  for (const CMeter* meter : meters_) count += meter->GetType() == type ? 1 : 0;
  return count;
}

// `seen` moves only on a matching type. For types A, B, A, asking for the second A gives position
// 3; an `n` below 1 never matches and gives 0.
int32_t CMeterTracker::FindMeterOfType(EMeterType type, int32_t n) const {
  int32_t seen = 0;
  for (size_t i = 0; i < meters_.size(); ++i) {
    if (meters_[i]->GetType() == type && ++seen == n) return static_cast<int32_t>(i) + 1;
  }
  return 0;
}

SMeterSlot& CMeterTracker::Slot(int32_t position) {
  return objectList_ ? meters_[static_cast<size_t>(position)]->State() : slots_[static_cast<size_t>(position)];
}

bool CMeterTracker::ShouldFetch(uint32_t now) const {
  // At least two ticks later, counted so that the tick count may wrap.
  if (static_cast<int32_t>(now - static_cast<uint32_t>(lastRefresh_)) <= 1) return false;
  // A real-time owner must also have processed a block since the last fetch; until then the held
  // values are repeated.
  if (ownerKind_ == kRealTimeKind) return owner_ != nullptr && owner_->GetMetersUpdated() != 0;
  return true;
}

void CMeterTracker::Fetch(int32_t* values, uint8_t* clips) {
  if (owner_ != nullptr && GetNumMeters() > 0) owner_->FetchMeterValues(values, clips);
}

int32_t CMeterTracker::ReadMeters(uint8_t reader, int32_t* values, uint8_t* clips, int32_t index, int32_t* single,
                                  bool reset) {
  const int32_t count = GetNumMeters();
  if (index != -1 && (index < 1 || index > count)) {
    if (single != nullptr) *single = 0;
    return DAEErrorCode::kIndexOutOfRange;
  }
  if (reset) {
    Fetch(values, clips);
    for (int32_t i = 0; i < count; ++i) {
      if (objectList_) {
        Slot(i).heldValue = 0;
        Slot(i).clip = 0;
      } else {
        values[i] = 0;
        clips[i] = 0;
      }
    }
    return 0;
  }
  if (index != -1) *single = 0;

  const uint32_t now = HostTickCount();
  if (!ShouldFetch(now)) {
    if (index == -1) {
      for (int32_t i = 0; i < count; ++i) {
        values[i] = Slot(i).heldValue;
        clips[i] = Slot(i).clip;
      }
    } else {
      *single = Slot(index - 1).heldValue;
    }
    return 0;
  }

  lastRefresh_ = static_cast<int32_t>(now);
  Fetch(values, clips);
  // Clearing the flag after the fetch makes a real-time owner wait for its next block before
  // values are fetched again.
  if (owner_ != nullptr) owner_->SetMetersUpdated(0);
  if (index != -1) *single = values[index - 1];
  for (int32_t i = 0; i < count; ++i) {
    SMeterSlot& slot = Slot(i);
    const int32_t fetched = values[i];
    const bool holdApplies = index == -1 || i == index - 1;
    // The slot remembers who fetched last. If reader a fetched 90 and reader b now fetches 40, b
    // is told 90 while the slot keeps 40 under b; b's next fetch reports the plain value.
    if (holdApplies && slot.reader != reader && fetched < slot.heldValue) {
      // A peak this reader has not seen: report it once.
      if (index == -1) {
        values[i] = slot.heldValue;
      } else {
        *single = slot.heldValue;
      }
    }
    slot.heldValue = fetched;
    slot.reader = reader;
    slot.clip = clips[i];
  }
  return 0;
}
