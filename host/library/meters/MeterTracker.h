// The meters of an effect process and what was last reported of them. Values
// are fetched from the owner at most every two host ticks; a peak one reader
// has not seen is held for it, so that two readers polling in turn (the
// process's own read and the host's per-meter queries) both get every peak.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"

// What a meter remembers between reads.
struct SMeterSlot {
  int32_t heldValue = 0;
  uint8_t reader = 'a';
  uint8_t clip = 0;
};

// One meter of the plug-in; the tracker deletes it.
class CMeter {
 public:
  CMeter(EMeterType type, EMeterOrientation orientation) : type_(type), orientation_(orientation) {}
  virtual ~CMeter() = default;

  EMeterType GetType() const { return type_; }
  EMeterOrientation GetOrientation() const { return orientation_; }
  int32_t GetHeldValue() const { return state_.heldValue; }
  void SetHeldValue(int32_t value) { state_.heldValue = value; }
  uint8_t GetClip() const { return state_.clip; }
  void SetClip(uint8_t clip) { state_.clip = clip; }
  uint8_t GetReader() const { return state_.reader; }
  void SetReader(uint8_t reader) { state_.reader = reader; }
  SMeterSlot& State() { return state_; }

 private:
  EMeterType type_;
  EMeterOrientation orientation_;
  SMeterSlot state_;
};

// Where the values come from: the owning process.
class CMeterOwner {
 public:
  // The kind of the owner's process type (3 for real-time types), 0 without one.
  virtual int32_t GetMeterOwnerKind() = 0;
  // Set after every processed audio block; the tracker clears it after a fetch.
  virtual uint8_t GetMetersUpdated() const = 0;
  virtual void SetMetersUpdated(uint8_t updated) = 0;
  // Fills one value and one clip byte per meter.
  virtual void FetchMeterValues(int32_t* values, uint8_t* clips) = 0;

 protected:
  ~CMeterOwner() = default;
};

class CMeterTracker {
 public:
  // The object-list form: empty, no owner.
  CMeterTracker() = default;
  // The fixed-array form with that many slots.
  CMeterTracker(CMeterOwner* owner, int16_t slotCount);
  CMeterTracker(const CMeterTracker&) = delete;
  CMeterTracker& operator=(const CMeterTracker&) = delete;
  ~CMeterTracker();

  void SetOwner(CMeterOwner* owner);
  // Takes ownership; a null meter throws -7053.
  void AddMeter(CMeter* meter);
  int32_t GetNumMeters() const;
  // 1-based; null outside 1..count.
  CMeter* GetMeter(int32_t index) const;
  int32_t CountMetersOfType(EMeterType type) const;
  // The 1-based position of the n-th meter of that type, 0 when there is none.
  int32_t FindMeterOfType(EMeterType type, int32_t n) const;

  // Index -1: every meter into the arrays; 1..count: that meter into
  // `single` (the arrays still serve to fetch and hold one entry per meter).
  // With `reset`, fetches and clears what is held. Another index writes 0 to
  // `single` and answers -7300; otherwise 0.
  int32_t ReadMeters(uint8_t reader, int32_t* values, uint8_t* clips, int32_t index, int32_t* single, bool reset);

 private:
  SMeterSlot& Slot(int32_t position);
  bool ShouldFetch(uint32_t now) const;
  void Fetch(int32_t* values, uint8_t* clips);

  int32_t lastRefresh_ = 0;
  int16_t slotCount_ = 0;
  CMeterOwner* owner_ = nullptr;
  std::vector<SMeterSlot> slots_;
  int32_t ownerKind_ = 0;
  bool objectList_ = true;
  std::vector<CMeter*> meters_;
};
