/*
 * These tests drive the factories that pass captured values between threads. On the input side
 * SetValue stores a counted item, marks a change and fires the event, while an older item stays
 * retired for as long as a reader still holds it. On the output side a factory refers to a value
 * owned elsewhere and GetValue hands back a fresh copy made under a lock. The caller owns what
 * GetValue returns, so the results go straight into a unique_ptr.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include "core/containers/ValueVector.h"
#include "core/threads/CriticalSection.h"
#include "datamodel/factories/MTCaptureObjectFactory.h"
#include "dsp/filters/EmptyDynamicPropertyValue.h"
#include "math/functions/ConstantFunction.h"
#include "tests/support/CaptureEventLog.h"

using namespace Pollux;
using namespace Pollux::Audio::Plugin;
using namespace Pollux::DataModel::Objects;
using Pollux::Testing::CCaptureEventLog;

namespace {

// A lock that counts how often it was taken and checks it is balanced.
class CCountingLock : public Core::ILock {
 public:
  // Nothing blocks here and the counters are plain ints, so this lock suits single-threaded tests
  // alone. taken keeps growing, while held falls back to zero once Unlock has been called as often
  // as Lock.
  void Lock() override {
    ++taken;
    ++held;
  }
  void Unlock() override { --held; }
  int taken = 0;
  int held = 0;
};

// A vector of descriptions over a few objects of one class.
template <class IInfo, class CInfo>
class CInfos : public Containers::IConstVector<IInfo> {
 public:
  std::vector<std::unique_ptr<CInfo>> infos;
  int GetCount() const override { return static_cast<int>(infos.size()); }
  // The index is not checked, so callers must stay between 0 and GetCount() - 1.
  const IInfo* GetAt(int index) const override { return infos[index].get(); }
};

// Takes over a text allocated with new[]; the array form of unique_ptr makes sure it is freed with
// delete[].
std::unique_ptr<char[]> Owned(char* text) { return std::unique_ptr<char[]>(text); }

}  // namespace

TEST(MTRefCountCaptureObjectFactory, EqualTextsChangeNothing) {
  CMTRefCountStringFactory input;
  input.SetValue("a");
  // Storing "a" raised the changed flag. Clearing it here lets the checks below see the effect of
  // the later calls alone.
  input.SetChanged(false);
  CCaptureEventLog events(input);

  input.SetValue("a");
  EXPECT_FALSE(input.IsChanged());
  EXPECT_EQ(0, events.Changed());

  input.SetValue("b");
  EXPECT_TRUE(input.IsChanged());
  EXPECT_EQ(1, events.Changed());
  EXPECT_STREQ("b", Owned(input.GetValue()).get());
}

TEST(MTRefCountCaptureObjectFactory, AReplacedItemLivesUntilItsLastHolderLetsGo) {
  CMTRefCountCurveFactory input;
  Math::CConstantFunction one(1.0), two(2.0), three(3.0);
  input.SetValue(one);

  // The audio side keeps the first item.
  Core::RefCountItemPtr<const Math::IFunction&> audio(input.GetCurrentItem());
  // The item with 1.0 is replaced while audio still refers to it, so it moves to the retired ones
  // instead of being freed.
  input.SetValue(two);
  EXPECT_EQ(1, input.GetRetiredCount());
  input.SetValue(three);  // the second item was held by nobody else: freed
  EXPECT_EQ(1, input.GetRetiredCount());
  EXPECT_EQ(1.0, audio->GetValue().Evaluate(0));  // still alive

  // Dropping the last outside reference makes the first item free to go. The following SetValue
  // stores nothing new, yet no retired item is left after it.
  audio.Set(nullptr);
  input.SetValue(input.GetCurrentItem()->GetValue());  // the held object itself: not new
  EXPECT_EQ(0, input.GetRetiredCount());
  std::unique_ptr<Math::IFunction> copy(input.GetValue());
  EXPECT_EQ(3.0, copy->Evaluate(0));
}

TEST(MTRefCountCaptureObjectFactory, CustomPropertiesCompareByTheirOwnEquality) {
  CMTRefCountPropertyFactory input;
  CCaptureEventLog events(input);
  CEmptyDynamicPropertyValue a, b;
  input.SetValue(a);
  // The first store replaced nothing and so counted as a change. b is another object but equals a,
  // which leaves the count at one.
  input.SetValue(b);  // equal
  EXPECT_EQ(1, events.Changed());
}

TEST(MTCaptureObjectFactory, OutputCopiesAreIndependentOfTheFiltersObject) {
  Containers::ValueVector<const char*, Core::CCharString> texts;
  texts.SetCount(1);
  texts.SetValue(0, "level");
  CInfos<IConstStringInfo, CStringInfo> infos;
  infos.infos.emplace_back(new CStringInfo("Level", nullptr, "none"));
  // There are two descriptions but one text: the size of the collection follows the descriptions,
  // and this second one has no value behind it.
  infos.infos.emplace_back(new CStringInfo("Unused", nullptr, "none"));
  CCountingLock lock;
  TConstMTCaptureObjectFactories<const char*, IConstStringInfo, CStringInfo> outputs(infos, texts, &lock);

  ASSERT_EQ(2, outputs.GetCount());
  EXPECT_TRUE(outputs.GetElement(0).IsChanged());
  EXPECT_STREQ("Level", outputs.GetAt(0)->GetInfo().GetName());
  auto copy = Owned(outputs.GetAt(0)->GetValue());
  // Writing into the returned text must reach neither the source vector nor the next copy; both
  // still read "level" below.
  copy[0] = 'L';
  EXPECT_STREQ("level", texts.GetValue(0));
  EXPECT_STREQ("level", Owned(outputs.GetAt(0)->GetValue()).get());
  // Two GetValue calls were made and two locks are expected, so reading the flag or the name must
  // not take it.
  EXPECT_EQ(2, lock.taken);
  EXPECT_EQ(0, lock.held);
  EXPECT_EQ(nullptr, outputs.GetAt(2));

  Math::CConstantFunction filterCurve(4.0);
  CMTCurveFactory curve;
  curve.SetLock(&lock);
  std::unique_ptr<Math::IFunction> none(curve.GetValue());  // nothing held yet: the description's default
  ASSERT_NE(nullptr, none);
  // filterCurve is declared before the factory and so outlives it, as an object that is referred
  // to must. The value read back has a different address but still evaluates to 4.0.
  curve.ReferTo(filterCurve);
  std::unique_ptr<Math::IFunction> held(curve.GetValue());
  EXPECT_NE(&filterCurve, held.get());
  EXPECT_EQ(4.0, held->Evaluate(0));
}

TEST(MTCaptureObjectFactory, InputCollectionStartsAtTheDefaults) {
  CInfos<IConstStringInfo, CStringInfo> infos;
  infos.infos.emplace_back(new CStringInfo("Title", nullptr, "untitled"));
  System::CCriticalSection lock;
  TMTRefCountCaptureObjectFactories<const char*, IConstStringInfo, CStringInfo> inputs(infos, &lock);
  ASSERT_EQ(1, inputs.GetCount());
  EXPECT_STREQ("untitled", Owned(inputs.GetAt(0)->GetValue()).get());
  EXPECT_EQ(&lock, inputs.GetElement(0).GetLock());
  inputs.GetAt(0)->SetValue("named");
  EXPECT_STREQ("named", inputs.GetElement(0).GetCurrentItem()->GetValue());
}

TEST(MTCaptureObjectFactory, TheGestureNotifiesTransitionsOnly) {
  CMTSurfaceFactory output;
  CCaptureEventLog events(output);
  // A release without a capture is ignored, and so is the second capture in a row, which leaves
  // one entry for each real transition.
  output.Release();
  output.Capture();
  output.Capture();
  output.Release();
  EXPECT_EQ((std::vector<std::string>{"captured", "released"}), events.entries);
}

TEST(MTCaptureObjectFactory, ConcurrentWritersAndReadersSeeWholeValues) {
  System::CCriticalSection lock;
  CMTRefCountStringFactory input;
  input.SetLock(&lock);
  input.SetValue("aaaa");
  std::thread writer([&input] {
    // The texts differ in length and letters, so a half-written value would match neither. The
    // last round has i = 1999, which is odd, so the final value is "aaaa".
    for (int i = 0; i < 2000; ++i) input.SetValue(i % 2 == 0 ? "bbbbbbbb" : "aaaa");
  });
  for (int i = 0; i < 2000; ++i) {
    // The lock must be held until audio has taken its reference, or the writer could replace and
    // free the item in between. After that the reference alone keeps the text alive, so it can be
    // read unlocked.
    lock.Lock();
    Core::RefCountItemPtr<const char*> audio(input.GetCurrentItem());
    lock.Unlock();
    const std::string seen = audio->GetValue();
    ASSERT_TRUE(seen == "aaaa" || seen == "bbbbbbbb") << seen;
    // The owned array lives until the end of this statement, long enough for the string to copy
    // it.
    const std::string copy = Owned(input.GetValue()).get();
    ASSERT_TRUE(copy == "aaaa" || copy == "bbbbbbbb") << copy;
  }
  writer.join();
  EXPECT_STREQ("aaaa", Owned(input.GetValue()).get());
}
