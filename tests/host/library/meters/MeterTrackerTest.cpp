/*
 * Drives a meter tracker with a scripted owner under a virtual clock, so ticks pass only when a
 * test moves the time. A test sets the owner's levels, advances the clock and reads; the read then
 * fetches from the owner or answers from what the meters hold. The owner's fetch count tells the
 * two apart. Readers are known by a letter, and which of them read last decides whether a peak is
 * still held.
 */
#include "host/library/meters/MeterTracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/library/errors/DAEError.h"
#include "testdriver/Clock.h"

namespace {

struct FakeOwner : CMeterOwner {
  int32_t GetMeterOwnerKind() override { return kind; }
  uint8_t GetMetersUpdated() const override { return updated; }
  void SetMetersUpdated(uint8_t u) override { updated = u; }
  // Both vectors need the same length, and the caller's arrays must have room for that many
  // entries.
  void FetchMeterValues(int32_t* values, uint8_t* clips) override {
    ++fetches;
    for (size_t i = 0; i < levels.size(); ++i) {
      values[i] = levels[i];
      clips[i] = clipsNow[i];
    }
  }
  int32_t kind = 1;
  uint8_t updated = 1;
  int fetches = 0;
  std::vector<int32_t> levels{0, 0};
  std::vector<uint8_t> clipsNow{0, 0};
};

class MeterTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::AdvanceVirtualClock(1000);
    tracker.AddMeter(new CMeter(5, 0));
    tracker.AddMeter(new CMeter(7, 1));
    tracker.SetOwner(&owner);
  }
  void TearDown() override { Win32TestDriver::UseVirtualClock(false); }
  static void NextTicks() { Win32TestDriver::AdvanceVirtualClock(100); }  // six ticks
  // The index counts from 1. The result starts at -1, so a read that stores nothing cannot pass
  // for a level of 0.
  int32_t ReadOne(uint8_t reader, int32_t index) {
    int32_t single = -1;
    EXPECT_EQ(0, tracker.ReadMeters(reader, values, clips, index, &single, false));
    return single;
  }

  FakeOwner owner;
  CMeterTracker tracker;
  int32_t values[2] = {};
  uint8_t clips[2] = {};
};

TEST_F(MeterTrackerTest, ReadsWithinATickAnswerWhatIsHeld) {
  owner.levels = {10, 20};
  owner.clipsNow = {0, 1};
  NextTicks();
  EXPECT_EQ(0, tracker.ReadMeters('i', values, clips, -1, nullptr, false));
  EXPECT_EQ(1, owner.fetches);
  EXPECT_EQ(0, owner.updated);
  // New levels and a raised flag are not enough: the clock has not moved, so the second read still
  // gives 10 and 20.
  owner.levels = {99, 99};
  owner.updated = 1;
  EXPECT_EQ(0, tracker.ReadMeters('i', values, clips, -1, nullptr, false));
  EXPECT_EQ(1, owner.fetches);
  EXPECT_EQ(10, values[0]);
  EXPECT_EQ(20, values[1]);
  EXPECT_EQ(1, clips[1]);
  EXPECT_EQ(20, ReadOne('e', 2));
}

TEST_F(MeterTrackerTest, HoldsAPeakForTheReaderThatHasNotSeenIt) {
  owner.levels = {100, 0};
  NextTicks();
  EXPECT_EQ(100, ReadOne('e', 1));
  owner.levels = {40, 0};
  NextTicks();
  EXPECT_EQ(0, tracker.ReadMeters('i', values, clips, -1, nullptr, false));
  // Reader 'e' has seen the 100 but 'i' has not, so 'i' gets the peak although the level is now
  // 40. After that the meter holds 40, with 'i' as its reader.
  EXPECT_EQ(100, values[0]);
  EXPECT_EQ(40, tracker.GetMeter(1)->GetHeldValue());
  EXPECT_EQ('i', tracker.GetMeter(1)->GetReader());

  // The reader that saw the peak gets the current level.
  owner.levels = {100, 0};
  NextTicks();
  ReadOne('e', 1);
  owner.levels = {40, 0};
  NextTicks();
  EXPECT_EQ(40, ReadOne('e', 1));
}

TEST_F(MeterTrackerTest, RealTimeOwnersAreFetchedOnlyAfterABlock) {
  owner.kind = 3;
  // SetUp handed the owner over with kind 1, so it is handed over again with kind 3.
  tracker.SetOwner(&owner);
  owner.updated = 0;
  for (int i = 0; i < 5; ++i) {
    NextTicks();
    ReadOne('e', 1);
  }
  EXPECT_EQ(0, owner.fetches);
  owner.updated = 1;
  NextTicks();
  ReadOne('e', 1);
  EXPECT_EQ(1, owner.fetches);
}

TEST_F(MeterTrackerTest, ResetClearsTheMetersInTheListFormAndTheArraysInTheFixedForm) {
  owner.levels = {30, 50};
  NextTicks();
  tracker.ReadMeters('i', values, clips, -1, nullptr, false);
  owner.levels = {31, 51};
  // The clock stands still, yet 31 and 51 arrive: a read that resets fetches anyway.
  EXPECT_EQ(0, tracker.ReadMeters('e', values, clips, -1, nullptr, true));
  EXPECT_EQ(31, values[0]);
  EXPECT_EQ(51, values[1]);
  EXPECT_EQ(0, tracker.GetMeter(2)->GetHeldValue());

  CMeterTracker fixed(&owner, 2);
  NextTicks();
  fixed.ReadMeters('i', values, clips, -1, nullptr, false);
  EXPECT_EQ(0, fixed.ReadMeters('e', values, clips, -1, nullptr, true));
  EXPECT_EQ(0, values[0]);
  EXPECT_EQ(0, values[1]);
  int32_t single = 0;
  fixed.ReadMeters('e', values, clips, 2, &single, false);  // same tick: what is held
  EXPECT_EQ(51, single);
}

TEST_F(MeterTrackerTest, FindsMetersByTypeAndRefusesIndexesOutside) {
  tracker.AddMeter(new CMeter(5, 0));
  // The types are now 5, 7, 5, so the second meter of type 5 has index 3. An answer of 0 means
  // none was found.
  EXPECT_EQ(2, tracker.CountMetersOfType(5));
  EXPECT_EQ(3, tracker.FindMeterOfType(5, 2));
  EXPECT_EQ(0, tracker.FindMeterOfType(5, 3));
  EXPECT_EQ(0, tracker.FindMeterOfType(9, 1));
  EXPECT_EQ(nullptr, tracker.GetMeter(4));

  int32_t single = 55;
  int32_t wide[3] = {};
  uint8_t wideClips[3] = {};
  // With three meters, 4 lies past the end and 0 before the start. Both clear the single result.
  EXPECT_EQ(-7300, tracker.ReadMeters('e', wide, wideClips, 4, &single, false));
  EXPECT_EQ(0, single);
  single = 55;
  EXPECT_EQ(-7300, tracker.ReadMeters('e', wide, wideClips, 0, &single, false));
  EXPECT_EQ(0, single);

  try {
    tracker.AddMeter(nullptr);
    ADD_FAILURE();
  } catch (const CDAEError& error) {
    EXPECT_EQ(-7053, error.GetCode());
  }
}

}  // namespace
