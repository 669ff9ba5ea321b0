/*
 * Runs the same tests over curve and surface proxies that hold a copy of an object changed on
 * another thread. Changes go in through the source thread's Run, and the proxy on the test thread
 * shows them only once Tick runs the work posted to the target invoker. The tests therefore
 * compare the state before and after a Tick. They read results right after Run, so Run has to
 * return only when its callable is done.
 */
#include "datamodel/proxies/ObjectMTProxy.h"

#include <gtest/gtest.h>

#include <memory>

#include "datamodel/capture/CaptureFunction.h"
#include "math/functions/ConstantFunction.h"
#include "tests/support/CrossThreadTestSupport.h"
#include "tests/support/CaptureEventLog.h"

namespace {

using namespace Pollux;
using Testing::CCaptureEventLog;
using Testing::CSourceThread;
using Testing::CTickInvoker;

// Curves and surfaces follow the same rules; Kind adapts the test to each.
struct CurveKind {
  using Source = DataModel::Objects::CCaptureCurve;
  using Writable = DataModel::ICaptureCurve;
  using Proxy = DataModel::CCaptureCurveMTProxy;
  using ConstProxy = DataModel::CConstCaptureCurveMTProxy;
  using Function = Math::CConstantFunction;
  // A constant function has the same value everywhere, so one evaluation tells which copy the
  // proxy holds.
  static double Read(const Math::IFunction& f) { return f.Evaluate(0.5); }
};
struct SurfaceKind {
  using Source = DataModel::Objects::CCaptureSurface;
  using Writable = DataModel::ICaptureSurface;
  using Proxy = DataModel::CCaptureSurfaceMTProxy;
  using ConstProxy = DataModel::CConstCaptureSurfaceMTProxy;
  using Function = Math::CConstantBinaryFunction;
  static double Read(const Math::IBinaryFunction& f) { return f.Evaluate(0.5, 0.5); }
};

template <class Kind>
class ObjectMTProxyTest : public ::testing::Test {
 protected:
  // The value 1.0 is in place before a test body connects a proxy, so it is the first copy a proxy
  // takes.
  ObjectMTProxyTest() {
    source_.Run([this] { object_.SetValue(typename Kind::Function(1.0)); });
  }
  void SetOnSource(double value) {
    source_.Run([this, value] { object_.SetValue(typename Kind::Function(value)); });
  }
  // Members are destroyed in reverse order, so the source thread ends before the object that its
  // callables use.
  typename Kind::Source object_;
  CSourceThread source_;
  CTickInvoker target_;
};

using Kinds = ::testing::Types<CurveKind, SurfaceKind>;
TYPED_TEST_SUITE(ObjectMTProxyTest, Kinds);

// Fixture members need this-> here because the base class depends on the type parameter.
TYPED_TEST(ObjectMTProxyTest, ABurstOfChangesQueuesOneUpdateThatTakesTheNewestCopy) {
  typename TypeParam::ConstProxy proxy(&this->object_, &this->target_, &this->source_.Loop());
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 1.0);
  CCaptureEventLog log(proxy);

  this->SetOnSource(2.0);
  this->SetOnSource(3.0);
  this->SetOnSource(4.0);
  // Three writes share one post, and until the Tick the proxy keeps its old copy, 1.0.
  EXPECT_EQ(this->target_.Posted(), 1);
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 1.0);
  this->target_.Tick();
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 4.0);
  // The values 2.0 and 3.0 are skipped: listeners hear one change, straight from 1.0 to 4.0.
  EXPECT_EQ(log.Changed(), 1);

  // Once taken, the next change posts again.
  this->SetOnSource(5.0);
  // Posted counts over the whole test and does not drop at a Tick, hence 2 here.
  EXPECT_EQ(this->target_.Posted(), 2);
}

TYPED_TEST(ObjectMTProxyTest, AWriteIsNotifiedWhenTheSourcesChangeComesBack) {
  typename TypeParam::Proxy proxy(&this->object_, &this->target_, &this->source_.Loop());
  CCaptureEventLog log(proxy);

  // The proxy's own value handed back must stay valid through the write.
  proxy.SetValue(typename TypeParam::Function(6.0));
  proxy.SetValue(proxy.GetValue());
  // A write shows at once in both the proxy and the source, but the changed event waits for the
  // Tick.
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 6.0);
  EXPECT_EQ(TypeParam::Read(this->object_.GetValue()), 6.0);
  EXPECT_EQ(log.Changed(), 0);
  this->target_.Tick();
  // Both writes together give one notification.
  EXPECT_EQ(log.Changed(), 1);

  proxy.Capture();
  EXPECT_TRUE(this->object_.IsCaptured());
  proxy.Release();
  // Unlike the changed event, the gesture events arrive without another Tick.
  EXPECT_EQ(log.Captured(), 1);
  EXPECT_EQ(log.Released(), 1);
}

TYPED_TEST(ObjectMTProxyTest, APendingCopyOfADestroyedProxyIsReleased) {
  {
    typename TypeParam::ConstProxy proxy(&this->object_, &this->target_, &this->source_.Loop());
    this->SetOnSource(2.0);
    // The update is still queued when the proxy goes out of scope, so the Tick below runs after
    // its destruction.
    EXPECT_EQ(this->target_.Queued(), 1);
  }
  this->target_.Tick();  // leaks and late runs show under the sanitizers
  EXPECT_EQ(Testing::ListenerCount(this->object_.GetValueChangedEvent()), 0);
}

TYPED_TEST(ObjectMTProxyTest, ASourceThatLeavesIsNeverReachedAgain) {
  std::unique_ptr<typename TypeParam::Source> leaving;
  this->source_.Run([&] {
    leaving.reset(new typename TypeParam::Source);
    leaving->SetValue(typename TypeParam::Function(2.0));
  });
  typename TypeParam::Proxy proxy(leaving.get(), &this->target_, &this->source_.Loop());
  double described = 0.0;
  this->source_.Run([&] {
    // Read while the source is alive, as the proxy must still give this default at the end of the
    // test.
    described = TypeParam::Read(leaving->GetInfo().GetDefaultValue());
    // The proxy has to let go of the source before the source is deleted, and both happen on the
    // source thread.
    proxy.LoseSource();
    leaving.reset();
  });
  // The write of 7.0 is dropped, and the proxy keeps 2.0, the copy it took while connected.
  proxy.SetValue(typename TypeParam::Function(7.0));
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), 2.0);
  proxy.Capture();
  proxy.Release();
  EXPECT_EQ(TypeParam::Read(proxy.GetInfo().GetDefaultValue()), described);
}

// A source that left its entry before the proxy connected is never read: the
// proxy stands for its default description's default value, and writes and
// gestures change nothing.
TYPED_TEST(ObjectMTProxyTest, ASourceThatLeftBeforeItsProxyConnectedIsNeverRead) {
  typename TypeParam::Writable* gone = nullptr;
  this->source_.Run([&gone] {
    auto* object = new typename TypeParam::Source;
    // The conversion to the interface pointer is made while the object still exists.
    gone = object;
    delete object;
  });
  Testing::CSourceEntryFake entry(false);
  typename TypeParam::Proxy proxy(gone, &this->target_, &this->source_.Loop(), &entry);
  EXPECT_TRUE(proxy.HasLostSource());
  // The expected value comes from the proxy's own description, so the test holds for whatever
  // default each kind has.
  const double standing = TypeParam::Read(proxy.GetInfo().GetDefaultValue());
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), standing);
  proxy.SetValue(typename TypeParam::Function(7.0));
  proxy.Capture();
  proxy.Release();
  EXPECT_EQ(TypeParam::Read(proxy.GetValue()), standing);
}  // the sanitizers see any reach of the freed source

}  // namespace
