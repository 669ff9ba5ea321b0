#include "datamodel/proxies/CaptureValueMTProxy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "datamodel/capture/CaptureParam.h"
#include "datamodel/capture/CaptureString.h"
#include "tests/support/CrossThreadTestSupport.h"
#include "tests/support/CaptureEventLog.h"

namespace {

using namespace Pollux;
using DataModel::CCaptureParamMTProxy;
using DataModel::CCaptureStringMTProxy;
using DataModel::CConstCaptureParamMTProxy;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using Testing::CCaptureEventLog;
using Testing::CEventLog;
using Testing::CLogListener;
using Testing::CSourceThread;
using Testing::CTickInvoker;

// The source parameter (range 0 to 10) lives on the source thread; the
// proxy and its listeners on the test's thread.
class ParamMTProxyTest : public ::testing::Test {
 protected:
  ParamMTProxyTest() {
    source_.Run([this] {
      param_.GetParamInfo().SetMin(0.0);
      param_.GetParamInfo().SetMax(10.0);
      param_.SetValue(4.0);
    });
  }
  CCaptureParam param_;
  CSourceThread source_;
  CTickInvoker target_;
};

TEST_F(ParamMTProxyTest, StartsWithTheSourceValueAndTakesOnlyTheLastOfABurstAtTheTick) {
  CConstCaptureParamMTProxy proxy(&param_, &target_, &source_.Loop());
  ASSERT_TRUE(proxy.IsConnected());
  EXPECT_EQ(proxy.GetValue(), 4.0);
  CCaptureEventLog log(proxy);

  source_.Run([this] {
    param_.SetValue(1.0);
    param_.SetValue(2.0);
    param_.SetValue(3.0);
  });
  EXPECT_EQ(proxy.GetValue(), 4.0) << "nothing before the tick";
  target_.Tick();
  EXPECT_EQ(proxy.GetValue(), 3.0);
  EXPECT_EQ(log.Changed(), 1);
}

TEST_F(ParamMTProxyTest, WritesReachTheSourceAndTheClampedValueComesBackAtTheTick) {
  CCaptureParamMTProxy proxy(&param_, &target_, &source_.Loop());
  CCaptureEventLog log(proxy);
  CEventLog setLog;
  CLogListener sourceSet(setLog, param_.GetValueSetEvent(), "set");

  proxy.SetValue(25.0);
  EXPECT_EQ(proxy.GetValue(), 25.0) << "the unclamped value first";
  EXPECT_EQ(param_.GetValue(), 10.0);
  EXPECT_EQ(log.Changed(), 1);
  target_.Tick();
  EXPECT_EQ(proxy.GetValue(), 10.0);
  EXPECT_EQ(log.Changed(), 2);

  // The same value still goes to the source; the proxy notifies nothing.
  proxy.SetValue(10.0);
  target_.Tick();
  EXPECT_EQ(setLog.Count("set"), 2);
  EXPECT_EQ(log.Changed(), 2);

  // A NaN always differs.
  proxy.SetValue(std::nan(""));
  EXPECT_EQ(log.Changed(), 3);
}

TEST_F(ParamMTProxyTest, GesturesNotifyOnceOnEachSide) {
  CCaptureParamMTProxy proxy(&param_, &target_, &source_.Loop());
  CCaptureEventLog log(proxy);
  CCaptureEventLog sourceLog(param_);

  proxy.Capture();
  target_.Tick();
  EXPECT_TRUE(proxy.IsCaptured());
  EXPECT_TRUE(param_.IsCaptured());
  EXPECT_EQ(log.Captured(), 1);
  EXPECT_EQ(sourceLog.Captured(), 1);
  EXPECT_EQ(target_.Posted(), 0) << "the source's echo finds the proxy captured";

  proxy.Release();
  target_.Tick();
  EXPECT_FALSE(param_.IsCaptured());
  EXPECT_EQ(log.Released(), 1);
  EXPECT_EQ(sourceLog.Released(), 1);
}

TEST_F(ParamMTProxyTest, SourceGesturesReachTheProxyAtTicksInTheSourcesOrder) {
  source_.Run([this] { param_.Capture(); });
  CConstCaptureParamMTProxy proxy(&param_, &target_, &source_.Loop());
  EXPECT_TRUE(proxy.IsCaptured()) << "captured from the start";
  source_.Run([this] { param_.Release(); });
  CCaptureEventLog log(proxy);

  // Captured, changed and released between two ticks: one change only.
  target_.Tick();
  EXPECT_FALSE(proxy.IsCaptured());
  log.Clear();
  source_.Run([this] {
    param_.Capture();
    param_.SetValue(5.0);
    param_.Release();
  });
  target_.Tick();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"changed"}));
  EXPECT_EQ(proxy.GetValue(), 5.0);

  // Captured before a tick, released after it.
  log.Clear();
  source_.Run([this] { param_.Capture(); });
  target_.Tick();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"captured"}));
  source_.Run([this] { param_.Release(); });
  target_.Tick();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"captured", "released"}));
}

TEST_F(ParamMTProxyTest, AQueuedUpdateOfADestroyedProxyRunsNothingAndTheSourceIsLeftClean) {
  {
    CConstCaptureParamMTProxy proxy(&param_, &target_, &source_.Loop());
    EXPECT_EQ(Testing::ListenerCount(param_.GetValueChangedEvent()), 1);
    source_.Run([this] {
      param_.SetValue(7.0);
      param_.Capture();
    });
    EXPECT_EQ(target_.Queued(), 2);
  }
  target_.Tick();  // a use after free here is caught by the sanitizers
  EXPECT_EQ(Testing::ListenerCount(param_.GetValueChangedEvent()), 0);
  EXPECT_EQ(Testing::ListenerCount(param_.GetCapturedEvent()), 0);
  EXPECT_EQ(Testing::ListenerCount(param_.GetReleasedEvent()), 0);
}

TEST_F(ParamMTProxyTest, AProxyOutlivingTheSourceLoopDetachesWithoutWaiting) {
  auto proxy = std::make_unique<CCaptureParamMTProxy>(&param_, &target_, &source_.Loop());
  source_.Loop().Stop();
  proxy->SetValue(3.0);  // the loop runs nothing any more: the write is lost, nothing hangs
  EXPECT_EQ(param_.GetValue(), 4.0);
  proxy.reset();
  EXPECT_EQ(Testing::ListenerCount(param_.GetValueChangedEvent()), 0);
  EXPECT_EQ(Testing::ListenerCount(param_.GetCapturedEvent()), 0);

  // Created on a stopped loop: unconnected, and it follows nothing.
  CConstCaptureParamMTProxy late(&param_, &target_, &source_.Loop());
  EXPECT_FALSE(late.IsConnected());
  EXPECT_EQ(Testing::ListenerCount(param_.GetValueChangedEvent()), 0);
}

// The description the proxy answers is its own copy, taken on the source
// thread: the target thread reads nothing of the source's, and a change of
// the source's reaches the copy at the tick, as one notification.
TEST_F(ParamMTProxyTest, DescribesItselfWithACopyOfTheSourcesDescriptionUpdatedAtTheTick) {
  CConstCaptureParamMTProxy proxy(&param_, &target_, &source_.Loop());
  EXPECT_NE(&proxy.GetInfo(), &param_.GetInfo());
  EXPECT_EQ(proxy.GetInfo().GetMax(), 10.0);
  CEventLog described;
  CLogListener listener(described, proxy.GetInfo().GetChangedEventProvider(), "described");

  source_.Run([this] {
    param_.GetParamInfo().SetMax(20.0);
    param_.GetParamInfo().SetName("Gain");
  });
  EXPECT_EQ(proxy.GetInfo().GetMax(), 10.0) << "nothing before the tick";
  target_.Tick();
  EXPECT_EQ(proxy.GetInfo().GetMax(), 20.0);
  EXPECT_STREQ(proxy.GetInfo().GetName(), "Gain");
  EXPECT_EQ(described.entries, (std::vector<std::string>{"described"}));
}

// A source that leaves (an object of a collection item that goes) tells the
// proxy on its own thread and is freed: the proxy never reaches it again.
// Its value, description and gestures stay its own; writes change nothing.
TEST_F(ParamMTProxyTest, ASourceThatLeavesIsNeverReachedAgain) {
  std::unique_ptr<CCaptureParam> leaving;
  source_.Run([&] {
    leaving.reset(new CCaptureParam);
    leaving->GetParamInfo().SetMax(10.0);
    leaving->SetValue(4.0);
  });
  CCaptureParamMTProxy proxy(leaving.get(), &target_, &source_.Loop());
  CCaptureEventLog log(proxy);
  proxy.Capture();
  source_.Run([&] {
    leaving->SetValue(6.0);
    proxy.LoseSource();
    EXPECT_EQ(Testing::ListenerCount(leaving->GetValueChangedEvent()), 0);
    EXPECT_EQ(Testing::ListenerCount(leaving->GetInfo().GetChangedEventProvider()), 0);
    leaving.reset();
    proxy.LoseSource();  // once only
  });
  EXPECT_TRUE(proxy.HasLostSource());
  target_.Tick();  // the update posted before it left
  EXPECT_EQ(proxy.GetValue(), 6.0);
  proxy.SetValue(9.0);
  EXPECT_EQ(proxy.GetValue(), 6.0);
  EXPECT_EQ(proxy.GetInfo().GetMax(), 10.0);
  proxy.Release();
  EXPECT_EQ(log.Changed(), 1);
  EXPECT_EQ(log.Captured(), 1);
  EXPECT_EQ(log.Released(), 1);
}  // destroyed with its source long gone: the sanitizers see any reach

// Given its source's entry, the proxy checks it and watches it on the source
// thread in the step that connects it, and otherwise connects as it would
// without; the entry's leave loses the source, and the watch stays until the
// proxy goes, left or not.
TEST_F(ParamMTProxyTest, AProxyGivenItsSourcesEntryWatchesItFromTheStepThatConnectsIt) {
  std::thread::id sourceThread;
  source_.Run([&] { sourceThread = std::this_thread::get_id(); });
  for (bool leaves : {false, true}) {
    SCOPED_TRACE(leaves ? "the source leaves" : "the source stays");
    Testing::CSourceEntryFake entry(true);
    {
      CCaptureParamMTProxy proxy(&param_, &target_, &source_.Loop(), &entry);
      EXPECT_EQ(entry.askedOn, sourceThread);
      EXPECT_EQ(entry.watchedOn, sourceThread);
      EXPECT_EQ(entry.watches, 1);
      EXPECT_EQ(proxy.GetValue(), 4.0);
      EXPECT_EQ(proxy.GetInfo().GetMax(), 10.0);
      EXPECT_EQ(Testing::ListenerCount(param_.GetValueChangedEvent()), 1);
      if (leaves) source_.Run([&] { entry.Leave(); });
      EXPECT_EQ(proxy.HasLostSource(), leaves);
      EXPECT_EQ(Testing::ListenerCount(param_.GetValueChangedEvent()), leaves ? 0 : 1);
      proxy.SetValue(6.0);
      EXPECT_EQ(param_.GetValue(), leaves ? 4.0 : 6.0);
      EXPECT_EQ(entry.watches, 1);
    }
    EXPECT_EQ(entry.watches, 0);
    EXPECT_EQ(Testing::ListenerCount(param_.GetValueChangedEvent()), 0);
    source_.Run([this] { param_.SetValue(4.0); });
  }
}

// A source that left its entry before the proxy connected may be gone: the
// proxy never reads it, on the source thread or, once that thread has
// ended, here. It is lost from the start, with the default value; writes
// and gestures reach nothing, and neither does its destruction.
TEST_F(ParamMTProxyTest, ASourceThatLeftBeforeItsProxyConnectedIsNeverRead) {
  for (bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "the source's thread has ended" : "the source's thread runs");
    CSourceThread source;
    DataModel::ICaptureParam* gone = nullptr;
    source.Run([&gone] {
      auto* param = new CCaptureParam;
      gone = param;
      delete param;
    });
    if (ended) source.Loop().Stop();
    Testing::CSourceEntryFake entry(false);
    CCaptureParamMTProxy proxy(gone, &target_, &source.Loop(), &entry);
    CCaptureEventLog log(proxy);
    EXPECT_TRUE(proxy.HasLostSource());
    EXPECT_EQ(proxy.IsConnected(), !ended);
    EXPECT_EQ(entry.watches, 0);
    proxy.SetValue(3.0);
    proxy.Capture();
    proxy.Release();
    EXPECT_EQ(proxy.GetValue(), 0.0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"captured", "released"}));
  }  // the sanitizers see any reach of the freed source
}

TEST(StringMTProxyTest, FollowsTheSourceTextAndSendsWrites) {
  CCaptureString text;
  CSourceThread source;
  CTickInvoker target;
  source.Run([&] { text.SetValue("alpha"); });
  CCaptureStringMTProxy proxy(&text, &target, &source.Loop());
  EXPECT_STREQ(proxy.GetValue(), "alpha");
  CCaptureEventLog log(proxy);

  source.Run([&] {
    text.SetValue("beta");
    text.SetValue("gamma");
  });
  target.Tick();
  EXPECT_STREQ(proxy.GetValue(), "gamma");
  EXPECT_EQ(log.Changed(), 1);

  proxy.SetValue("delta");
  EXPECT_STREQ(proxy.GetValue(), "delta");
  EXPECT_STREQ(text.GetValue(), "delta");
  EXPECT_EQ(log.Changed(), 2);
  target.Tick();
  EXPECT_EQ(log.Changed(), 2) << "the echo finds the same text";

  proxy.SetValue(nullptr);  // null is the empty text
  EXPECT_STREQ(proxy.GetValue(), "");
  EXPECT_STREQ(text.GetValue(), "");
}

}  // namespace
