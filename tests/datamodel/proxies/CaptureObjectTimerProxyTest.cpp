/*
 * Tests proxies that carry curve and string changes from a source to timer ticks. The source's
 * events merely leave a signal; the next tick fetches a fresh copy and notifies the proxy's
 * listeners, so many changes collapse into one event. Writes and gestures made on the proxy take
 * the opposite path, straight to the source, and notify immediately. A hand-driven timer makes the
 * ticks explicit, and the last test publishes from a real second thread.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "core/threads/CriticalSection.h"
#include "datamodel/factories/MTCaptureObjectFactory.h"
#include "datamodel/proxies/CaptureObjectTimerProxy.h"
#include "math/functions/ConstantFunction.h"
#include "tests/support/CaptureEventLog.h"
#include "tests/support/ManualTimerProvider.h"

using namespace Pollux;
using namespace Pollux::DataModel;
using namespace Pollux::Audio::Plugin;
using Pollux::Testing::CCaptureEventLog;
using Pollux::Testing::CManualTimerProvider;
using Strings = std::vector<std::string>;

namespace {

// An output curve published by "the audio side", proxied on a manual timer.
struct CurveFixture : public ::testing::Test {
  CManualTimerProvider timer;
  CMTCurveFactory source;
  std::unique_ptr<CCaptureCurveTimerProxy> proxy;
  std::unique_ptr<CCaptureEventLog> events;

  // The source gets its value first, since the proxy takes its initial copy on construction. The
  // log comes last because it listens to the proxy, and TearDown undoes the two in reverse.
  void SetUp() override {
    Publish(1.0);
    proxy.reset(new CCaptureCurveTimerProxy(source, timer));
    events.reset(new CCaptureEventLog(*proxy));
  }
  void TearDown() override {
    events.reset();
    proxy.reset();
  }
  void Publish(double value) { source.SetValue(Math::CConstantFunction(value)); }
  double Value() const { return proxy->GetValue().Evaluate(0); }
};

// A string source whose text can become null.
class CNullableStringSource : public IStringFactory {
 public:
  char* GetValue() const override { return TFactoryCopy<const char*>::Copy(text); }
  // Keeps the bare pointer, so callers must pass text that outlives the source, such as literals.
  // It notifies even when the text is unchanged.
  void SetValue(const char* value) override {
    text = value;
    changed.Notify();
  }
  const Objects::IConstStringInfo& GetInfo() const override { return info; }
  Objects::IConstStringInfo& GetInfo() override { return info; }
  Core::IEventProvider& GetValueChangedEvent() const override { return changed; }
  Core::IEventProvider& GetCapturedEvent() const override { return captured; }
  Core::IEventProvider& GetReleasedEvent() const override { return released; }
  bool IsCaptured() const override { return false; }
  // Calls are counted rather than turned into a state, which lets a test see how many reach the
  // source while IsCaptured stays false.
  void Capture() override { ++captures; }
  void Release() override { ++releases; }

  const char* text = "first";
  int captures = 0, releases = 0;
  Objects::CStringInfo info{"Label"};
  // Mutable because the const getters above hand out non-const references to these providers.
  mutable Core::CEventProvider changed, captured, released;
};

}  // namespace

TEST_F(CurveFixture, ManyChangesBetweenTicksBecomeOneEventWithTheNewestCopy) {
  EXPECT_EQ(1.0, Value());
  EXPECT_EQ(std::vector<int>{50}, timer.Intervals());
  Publish(2.0);
  Publish(3.0);
  Publish(4.0);
  EXPECT_EQ(1.0, Value());  // nothing before the tick
  EXPECT_EQ(0, events->Changed());
  timer.Tick();
  EXPECT_EQ(4.0, Value());
  EXPECT_EQ(1, events->Changed());
  timer.Tick();  // no change: nothing
  EXPECT_EQ(1, events->Changed());
}

// Within a tick the order is capture, change, release, so a listener always sees the last change
// of a gesture before its end, even if both happened since the previous tick.
TEST_F(CurveFixture, ACaptureSpanningTicksIsReportedAroundTheUpdates) {
  source.Capture();
  Publish(2.0);
  timer.Tick();
  EXPECT_EQ((Strings{"captured", "changed"}), events->entries);
  EXPECT_TRUE(proxy->IsCaptured());
  Publish(3.0);
  source.Release();
  timer.Tick();
  EXPECT_EQ((Strings{"captured", "changed", "changed", "released"}), events->entries);
  EXPECT_FALSE(proxy->IsCaptured());

  events->Clear();
  source.Capture();
  source.Release();
  timer.Tick();
  EXPECT_TRUE(events->entries.empty());  // began and ended between two ticks
}

TEST_F(CurveFixture, WhilePausedTheSignalsWaitForTheFirstTickAfterResuming) {
  proxy->SetPaused(true);
  EXPECT_TRUE(proxy->IsPaused());
  Publish(2.0);
  Publish(3.0);
  source.Capture();
  // Ticks during the pause must leave the signals in place rather than consume them. After
  // resuming, both changes arrive as one, with the newest value, 3.0.
  timer.Tick();
  timer.Tick();
  EXPECT_TRUE(events->entries.empty());
  EXPECT_EQ(1.0, Value());

  proxy->SetPaused(false);
  timer.Tick();
  EXPECT_EQ((Strings{"captured", "changed"}), events->entries);
  EXPECT_EQ(3.0, Value());
}

TEST_F(CurveFixture, WritesGoToTheSourceAndNotifyAtOnce) {
  proxy->SetValue(Math::CConstantFunction(5.0));
  EXPECT_EQ(5.0, Value());
  EXPECT_EQ(1, events->Changed());
  // The source's GetValue returns a new copy that the caller has to delete.
  std::unique_ptr<Math::IFunction> written(source.GetValue());
  EXPECT_EQ(5.0, written->Evaluate(0));
  timer.Tick();  // the write is not read back
  EXPECT_EQ(1, events->Changed());

  // The argument refers to the curve the proxy itself holds, so it must be copied before the old
  // one is freed.
  proxy->SetValue(proxy->GetValue());  // its own copy
  EXPECT_EQ(5.0, Value());
  EXPECT_EQ(2, events->Changed());
}

// Repeated captures and releases give one event each. The tick in between must not report the
// source's echo of a gesture that the proxy has already announced.
TEST_F(CurveFixture, GesturesGoToTheSourceAndTheNextTickFindsNoTransition) {
  proxy->Capture();
  proxy->Capture();
  EXPECT_TRUE(source.IsCaptured());
  timer.Tick();
  proxy->Release();
  proxy->Release();
  EXPECT_FALSE(source.IsCaptured());
  timer.Tick();
  EXPECT_EQ((Strings{"captured", "released"}), events->entries);
}

TEST_F(CurveFixture, TheRefreshTimeReplacesTheTimer) {
  proxy->SetRefreshTime(20);
  EXPECT_EQ(20, proxy->GetRefreshTime());
  EXPECT_EQ(std::vector<int>{20}, timer.Intervals());
  // The timer entry is replaced even while paused; pausing holds back the events, not the
  // registration.
  proxy->SetPaused(true);
  proxy->SetRefreshTime(0);  // the shortest period, never zero
  EXPECT_EQ(1, proxy->GetRefreshTime());
  EXPECT_EQ(std::vector<int>{1}, timer.Intervals());
  proxy->SetRefreshTime(-5);
  EXPECT_EQ(std::vector<int>{1}, timer.Intervals());
}

TEST_F(CurveFixture, DestructionLeavesTheSourceAndTheTimer) {
  // The casts reach the listener counts of the concrete provider. The proxy accounts for three
  // listeners across the source's value, capture and release events, and all must be gone after
  // its destruction.
  EXPECT_EQ(3, dynamic_cast<System::CMTEventProvider&>(source.GetValueChangedEvent()).GetListenerCount() +
                   dynamic_cast<System::CMTEventProvider&>(source.GetCapturedEvent()).GetListenerCount() +
                   dynamic_cast<System::CMTEventProvider&>(source.GetReleasedEvent()).GetListenerCount());
  // The log has to detach from the proxy before the proxy goes.
  events.reset();
  proxy.reset();
  EXPECT_EQ(0u, timer.Count());
  EXPECT_EQ(0, dynamic_cast<System::CMTEventProvider&>(source.GetValueChangedEvent()).GetListenerCount() +
                   dynamic_cast<System::CMTEventProvider&>(source.GetCapturedEvent()).GetListenerCount() +
                   dynamic_cast<System::CMTEventProvider&>(source.GetReleasedEvent()).GetListenerCount());
}

// Strings are not compared on a refresh: storing the same text again still produces an event at
// the tick.
TEST(StringTimerProxy, EveryRefreshingTickNotifiesAndANullTextIsKept) {
  CManualTimerProvider timer;
  CMTStringFactory output;  // notifies every store, also of the same text
  output.SetValue("same");
  CConstCaptureStringTimerProxy proxy(output, timer);
  CCaptureEventLog events(proxy);
  output.SetValue("same");
  timer.Tick();
  EXPECT_EQ(1, events.Changed());
  EXPECT_STREQ("same", proxy.GetValue());
  EXPECT_EQ(&output.GetInfo(), &proxy.GetInfo());  // the source's description

  CNullableStringSource nullable;
  CCaptureStringTimerProxy writable(nullable, timer);
  CCaptureEventLog nullableEvents(writable);
  EXPECT_STREQ("first", writable.GetValue());
  EXPECT_STREQ("Label", writable.GetInfo().GetName());
  // A null text is a value of its own here and must come through as null, not as an empty string.
  nullable.SetValue(nullptr);
  timer.Tick();
  EXPECT_EQ(nullptr, writable.GetValue());
  EXPECT_EQ(1, nullableEvents.Changed());

  // A second capture still goes to the source, without a second event.
  writable.Capture();
  writable.Capture();
  writable.Release();
  writable.Release();
  // Both calls of each kind arrive at the source, whereas the proxy's own listeners hear just the
  // first capture and one release.
  EXPECT_EQ(2, nullable.captures);
  EXPECT_EQ(2, nullable.releases);
  EXPECT_EQ(1, nullableEvents.Captured());
  EXPECT_EQ(1, nullableEvents.Released());
}

TEST(CurveTimerProxy, AnAudioThreadPublishingWhileTheTimerTicks) {
  // Declared before the source that uses it, so the lock outlives it.
  System::CCriticalSection lock;
  CMTCurveFactory output;
  output.SetLock(&lock);
  output.SetValue(Math::CConstantFunction(0.0));
  CManualTimerProvider timer;
  CConstCaptureCurveTimerProxy proxy(output, timer);
  CCaptureEventLog events(proxy);

  std::thread audio([&output] {
    // The published values only rise. The reader may skip some, but a value lower than the last
    // one would mean a stale or torn copy.
    for (int i = 1; i <= 2000; ++i) output.SetValue(Math::CConstantFunction(i));
  });
  double last = 0.0;
  for (int i = 0; i < 500; ++i) {
    timer.Tick();
    const double value = proxy.GetValue().Evaluate(0);
    ASSERT_GE(value, last);
    last = value;
  }
  audio.join();
  // With the thread joined, 2000 is certainly published, and this tick must deliver it.
  timer.Tick();
  EXPECT_EQ(2000.0, proxy.GetValue().Evaluate(0));
  // At most one event per tick: 500 in the loop and one after it.
  EXPECT_LE(events.Changed(), 501);
}
