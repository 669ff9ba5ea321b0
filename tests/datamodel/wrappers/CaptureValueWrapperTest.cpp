/*
 * Checks wrappers that present an owner's getter and setter as a capture parameter or string. A
 * write is converted to the owner's type and passed to its setter, and a read goes back through
 * the getter. Optional capture operations and source events decide whether the wrapper raises its
 * events and keeps the captured flag itself or follows the source. After Disconnect, or with a
 * null owner, reads give a default and the owner is left alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/geometry/Geometry2D.h"
#include "core/objects/Enable.h"
#include "core/objects/Value.h"
#include "datamodel/capture/CaptureParam.h"
#include "datamodel/proxies/CaptureParamTimerProxy.h"
#include "datamodel/wrappers/CaptureValueWrapper.h"
#include "tests/support/ManualTimerProvider.h"
#include "tests/support/CaptureEventLog.h"

using namespace Pollux;
using namespace Pollux::DataModel;
using namespace Pollux::DataModel::Objects;
using Pollux::Testing::CCaptureEventLog;

namespace {

// NaN is unequal even to itself, so tests of a stored NaN use std::isnan instead of EXPECT_EQ.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The fixed underlying type makes every int a valid value of the enum, so SetMode may cast
// 2147483647 although no enumerator has it.
enum EMode : int { kModeA = 0, kModeB = 1, kModeC = 2 };

// An owner with one value of every kind, counting its setter calls.
class COwner {
 public:
  bool GetBool() const { return b; }
  void SetBool(bool value) { b = value, ++sets; }
  int GetInt() const { return i; }
  void SetInt(int value) { i = value, ++sets; }
  float GetFloat() const { return f; }
  void SetFloat(float value) { f = value, ++sets; }
  double GetDouble() const { return d; }
  void SetDouble(double value) { d = value, ++sets; }
  EMode GetMode() const { return mode; }
  // The setter takes an int while the getter returns EMode, so the wrapper has to cope with two
  // different types for one value.
  void SetMode(int value) { mode = static_cast<EMode>(value), ++sets; }
  void BeginEdit() { ++begins; }
  void EndEdit() { ++ends; }

  Core::C2DPoint GetPosition() const { return position; }
  void SetPosition(const Core::C2DPoint& value) { position = value, ++sets; }

  bool b = false;
  int i = 0;
  float f = 0;
  double d = 0;
  EMode mode = kModeA;
  // The coordinates differ, so reading or writing the wrong one shows.
  Core::C2DPoint position{3, 4};
  // Every call counts, including repeated ones, which shows whether the wrapper forwards a second
  // Capture.
  int sets = 0, begins = 0, ends = 0;
};

// Tests vary only the range and the default. The range does not limit writes, and the default is
// what a disconnected wrapper reads.
CParamInfo Range(double min, double max, double def) {
  return CParamInfo(2, min, max, def, "Value", "", nullptr, nullptr, nullptr);
}

}  // namespace

TEST(CaptureValueWrapper, ConvertsWrittenDoublesWithoutUndefinedResults) {
  struct Case {
    double written;
    bool asBool;
    int asInt;
  };
  // As a bool, a value is compared with zero, not cut to an int first: 0.5 gives true but 0 as an
  // int. Ints are cut toward zero, so 2.9 gives 2 and -2.7 gives -2. NaN gives 0, and values
  // beyond the int range stop at its ends, because the plain C++ conversion would be undefined
  // there. The smallest int is written as a subtraction because 2147483648 does not fit an int
  // literal.
  const Case cases[] = {
      {0.0, false, 0},
      {-0.0, false, 0},
      {0.5, true, 0},
      {-3.0, true, -3},
      {2.9, true, 2},
      {-0.9, true, 0},
      {-2.7, true, -2},
      {kNaN, true, 0},
      {1e300, true, 2147483647},
      {-1e300, true, -2147483647 - 1},
      {kInf, true, 2147483647},
      {-kInf, true, -2147483647 - 1},
      {2147483647.9, true, 2147483647},
  };
  COwner owner;
  std::unique_ptr<ICaptureParam> asBool(
      MakeCaptureValueWrapper(&owner, Range(0, 1, 0), &COwner::GetBool, &COwner::SetBool));
  std::unique_ptr<ICaptureParam> asInt(
      MakeCaptureValueWrapper(&owner, Range(0, 1, 0), &COwner::GetInt, &COwner::SetInt));
  std::unique_ptr<ICaptureParam> asMode(
      MakeCaptureValueWrapper(&owner, Range(0, 2, 0), &COwner::GetMode, &COwner::SetMode));
  for (const Case& c : cases) {
    // Adds the written value to a failure message, since all cases share the same checks.
    SCOPED_TRACE(c.written);
    asBool->SetValue(c.written);
    EXPECT_EQ(c.asBool, owner.b);
    EXPECT_EQ(c.asBool ? 1.0 : 0.0, asBool->GetValue());
    asInt->SetValue(c.written);
    EXPECT_EQ(c.asInt, owner.i);
    EXPECT_EQ(double(c.asInt), asInt->GetValue());
    asMode->SetValue(c.written);
    // The mode follows the int column: 1e300 reads back as 2147483647, far outside the described
    // range of 0 to 2.
    EXPECT_EQ(double(c.asInt), asMode->GetValue());
  }
}

TEST(CaptureValueWrapper, FloatAndDoublePassUnlimited) {
  COwner owner;
  std::unique_ptr<ICaptureParam> asFloat(
      MakeCaptureValueWrapper(&owner, Range(0, 1, 0), &COwner::GetFloat, &COwner::SetFloat));
  std::unique_ptr<ICaptureParam> asDouble(
      MakeCaptureValueWrapper(&owner, Range(0, 1, 0), &COwner::GetDouble, &COwner::SetDouble));
  asFloat->SetValue(0.1);
  EXPECT_EQ(0.1f, owner.f);
  // The value read back is the float nearest to 0.1 widened to double, which is not equal to the
  // double 0.1.
  EXPECT_EQ(double(0.1f), asFloat->GetValue());
  asFloat->SetValue(1e300);
  // 1e300 is beyond the largest float, about 3.4e38, and arrives as infinity instead of being
  // limited as for an int.
  EXPECT_EQ(std::numeric_limits<float>::infinity(), owner.f);
  asDouble->SetValue(-50.0);  // outside the description's range: passed as it is
  EXPECT_EQ(-50.0, owner.d);
  asDouble->SetValue(kNaN);
  EXPECT_TRUE(std::isnan(asDouble->GetValue()));
}

TEST(CaptureValueWrapper, WithoutASourceEventItAnnouncesEveryWriteOfItsOwn) {
  COwner owner;
  std::unique_ptr<ICaptureParam> wrapper(
      MakeCaptureValueWrapper(&owner, Range(0, 10, 0), &COwner::GetInt, &COwner::SetInt));
  CCaptureEventLog events(*wrapper);
  wrapper->SetValue(1);
  wrapper->SetValue(1);
  // The second write of 1 changes nothing but still counts, as the wrapper does not compare
  // values.
  EXPECT_EQ(2, events.Changed());
  owner.i = 5;  // not through the wrapper: not announced
  EXPECT_EQ(2, events.Changed());
  EXPECT_EQ(5.0, wrapper->GetValue());
}

TEST(CaptureValueWrapper, WithASourceEventItReraisesTheSourcesNotifications) {
  Core::TValue<double> source(1.0);
  std::unique_ptr<ICaptureParam> wrapper(
      MakeCaptureValueWrapper(&source, Range(0, 10, 0), &Core::TValue<double>::GetValue,
                              &Core::TValue<double>::SetValue, nullptr, nullptr, &source.GetValueChangedEvent()));
  CCaptureEventLog events(*wrapper);
  wrapper->SetValue(1.0);  // unchanged: the source stays silent
  EXPECT_EQ(0, events.Changed());
  wrapper->SetValue(2.0);
  // One write gives one event: the wrapper leaves the announcement to the source, since raising
  // its own as well would make this 2.
  EXPECT_EQ(1, events.Changed());
  source.SetValue(3.0);  // directly
  EXPECT_EQ(2, events.Changed());
  EXPECT_EQ(3.0, wrapper->GetValue());
}

TEST(CaptureValueWrapper, TheGestureIsLocalWithoutACaptureOperation) {
  COwner owner;
  std::unique_ptr<ICaptureParam> wrapper(
      MakeCaptureValueWrapper(&owner, Range(0, 1, 0), &COwner::GetBool, &COwner::SetBool));
  CCaptureEventLog events(*wrapper);
  // No gesture is open yet, so this Release is silent. The second Capture below is silent too,
  // which leaves one event of each kind.
  wrapper->Release();
  wrapper->Capture();
  wrapper->Capture();
  EXPECT_TRUE(wrapper->IsCaptured());
  wrapper->Release();
  EXPECT_EQ((std::vector<std::string>{"captured", "released"}), events.entries);
}

TEST(CaptureValueWrapper, WithACaptureOperationAndSourceEventsTheSourceDrivesTheFlag) {
  CCaptureParam param;
  // The parameter has a description of its own besides the one given to the wrapper, and the 4
  // written below has to lie within its range.
  param.GetParamInfo().SetMax(10);
  // The value-set event is passed as the change event, so the wrapper announces repeated equal
  // writes too, unlike with an event that fires only on a change.
  std::unique_ptr<ICaptureParam> wrapper(MakeCaptureValueWrapper(
      &param, Range(0, 10, 0), &CCaptureParam::GetValue, &CCaptureParam::SetValue, &CCaptureParam::Capture,
      &CCaptureParam::Release, &param.GetValueSetEvent(), &param.GetCapturedEvent(), &param.GetReleasedEvent()));
  CCaptureEventLog events(*wrapper);
  wrapper->Capture();
  EXPECT_TRUE(param.IsCaptured());
  // The flag was set by the parameter's captured event, which came back during the Capture call.
  EXPECT_TRUE(wrapper->IsCaptured());
  wrapper->Capture();  // the parameter stays silent, so does the wrapper
  wrapper->SetValue(4);
  wrapper->SetValue(4);  // the value-set event fires at every write
  wrapper->Release();
  EXPECT_EQ((std::vector<std::string>{"captured", "changed", "changed", "released"}), events.entries);
  EXPECT_EQ(4.0, param.GetValue());
}

TEST(CaptureValueWrapper, ACaptureOperationWithoutSourceEventsKeepsTheFlagLocally) {
  COwner owner;
  std::unique_ptr<ICaptureParam> wrapper(MakeCaptureValueWrapper(
      &owner, Range(0, 1, 0), &COwner::GetBool, &COwner::SetBool, &COwner::BeginEdit, &COwner::EndEdit));
  CCaptureEventLog events(*wrapper);
  wrapper->Capture();
  wrapper->Capture();
  wrapper->Release();
  // Both Capture calls reach the owner, but only the first changes the local flag, so the captured
  // event fires once.
  EXPECT_EQ(2, owner.begins);
  EXPECT_EQ(1, owner.ends);
  EXPECT_EQ(1, events.Captured());
  EXPECT_EQ(1, events.Released());
}

TEST(CaptureValueWrapper, DisconnectedItReadsTheDefaultAndOnlyAnnounces) {
  Core::CEnable enable(true);
  // The cast makes the interface the owner type, so that it fits the getter from IConstEnable and
  // the setter from IEnable.
  std::unique_ptr<ICaptureParam> wrapper(
      MakeCaptureValueWrapper(static_cast<Core::IEnable*>(&enable), Range(0, 1, 0.5), &Core::IConstEnable::IsEnabled,
                              &Core::IEnable::SetEnabled, nullptr, nullptr, &enable.GetEnabledChangedEvent()));
  CCaptureEventLog events(*wrapper);
  wrapper->Capture();
  EXPECT_EQ(1.0, wrapper->GetValue());
  // ICaptureParam does not lead to Disconnect directly, so the cast asks the wrapper object for
  // it. The unique_ptr keeps ownership.
  auto* disconnect = dynamic_cast<Core::IDisconnect*>(wrapper.get());
  disconnect->Disconnect();
  // Disconnect also ends the gesture that the Capture above opened.
  EXPECT_FALSE(wrapper->IsCaptured());
  // A bool owner can only read as 0 or 1, so 0.5 can only come from the description.
  EXPECT_EQ(0.5, wrapper->GetValue());
  wrapper->SetValue(0);
  EXPECT_TRUE(enable.IsEnabled());  // the owner is not touched any more
  EXPECT_EQ(1, events.Changed());   // but the write is announced
  enable.SetEnabled(false);         // no longer listened to
  EXPECT_EQ(1, events.Changed());
  // The listener count belongs to the concrete provider, not to the interface, hence the cast.
  EXPECT_EQ(0, dynamic_cast<Core::CEventProvider&>(enable.GetEnabledChangedEvent()).GetListenerCount());
}

TEST(CaptureValueWrapper, ANullOwnerIsDisconnectedFromTheStart) {
  // A bare nullptr has no type to deduce the owner from, so it is cast to COwner first.
  std::unique_ptr<IConstCaptureParam> wrapper(
      MakeConstCaptureValueWrapper(static_cast<COwner*>(nullptr), Range(0, 1, 0.25), &COwner::GetDouble, nullptr));
  EXPECT_EQ(0.25, wrapper->GetValue());
  // The description stays usable without an owner.
  EXPECT_STREQ("Value", wrapper->GetInfo().GetName());
}

TEST(CaptureValueWrapper, ASubStructureWrapperWritesOnlyItsMember) {
  COwner owner;
  // The member is changed in a copy of the point that then goes back whole through SetPosition, so
  // X must survive each write.
  TCaptureValueSubStructWrapper<COwner, Core::C2DPoint> y(&owner, &COwner::GetPosition, &COwner::SetPosition,
                                                          &Core::C2DPoint::GetY, &Core::C2DPoint::SetY, nullptr,
                                                          nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(4.0, y.GetValue());
  y.SetValue(9.7);
  // Y takes 9.7 cut to 9, and X keeps its 3. NaN below becomes 0, as for a plain int.
  EXPECT_EQ(Core::C2DPoint(3, 9), owner.position);
  y.SetValue(kNaN);
  EXPECT_EQ(Core::C2DPoint(3, 0), owner.position);
  y.Disconnect();
  // No description was passed to this constructor, and the disconnected wrapper reads 0.0.
  EXPECT_EQ(0.0, y.GetValue());
}

TEST(CaptureValueWrapper, AReadOnlySubStructureWrapperFollowsItsOwnersMember) {
  // A point owned by a value that announces its changes.
  Core::TValue<Core::C2DPoint> point(Core::C2DPoint(3, 4));
  CParamInfo info = Range(-100, 100, 7);
  std::unique_ptr<IConstCaptureParam> x(MakeConstCaptureValueSubStructWrapper(
      &point, info, &Core::TValue<Core::C2DPoint>::GetValue, &Core::C2DPoint::GetX, &point.GetValueChangedEvent()));
  info.SetDefault(0);  // the wrapper keeps its own copy of the description
  EXPECT_EQ(7.0, x->GetInfo().GetDefault());
  CCaptureEventLog events(*x);
  EXPECT_EQ(3.0, x->GetValue());
  point.SetValue(Core::C2DPoint(-5, 4));
  EXPECT_EQ(-5.0, x->GetValue());
  // The event comes from the whole point, since a single member has none of its own.
  EXPECT_EQ(1, events.Changed());
  // Read only: nothing to write through.
  EXPECT_EQ(nullptr, dynamic_cast<ICaptureParam*>(x.get()));
  // The object itself must lack the writable interfaces. Hiding them behind a const pointer type
  // would not stop a cast.
  EXPECT_EQ(nullptr, dynamic_cast<Core::TIValue<double>*>(x.get()));
  // Without a member to read, the description's default.
  std::unique_ptr<IConstCaptureParam> none(MakeConstCaptureValueSubStructWrapper(
      &point, Range(0, 1, 0.5), &Core::TValue<Core::C2DPoint>::GetValue, nullptr, nullptr));
  EXPECT_EQ(0.5, none->GetValue());
  dynamic_cast<Core::IDisconnect&>(*x).Disconnect();
  // The copy made at creation still holds the default 7, although info was set to 0 in between.
  EXPECT_EQ(7.0, x->GetValue());
  EXPECT_EQ(0, dynamic_cast<Core::CEventProvider&>(point.GetValueChangedEvent()).GetListenerCount());
}

TEST(CaptureValueWrapper, AStringWrapperReadsTheOwnerOrTheDefaultText) {
  Core::TValue<const char*> text("hello");
  CStringInfo info("Title", nullptr, "untitled");
  std::unique_ptr<IConstCaptureString> wrapper(
      MakeConstCaptureStringWrapper(&text, info, &Core::TValue<const char*>::GetValue, &text.GetValueChangedEvent()));
  CCaptureEventLog events(*wrapper);
  EXPECT_STREQ("hello", wrapper->GetValue());
  text.SetValue("bye");
  // The source event is forwarded for strings just as for numbers.
  EXPECT_EQ(1, events.Changed());
  dynamic_cast<Core::IDisconnect&>(*wrapper).Disconnect();
  EXPECT_STREQ("untitled", wrapper->GetValue());
}

TEST(CaptureValueWrapper, PublishesAProxysPauseSwitch) {
  Testing::CManualTimerProvider timer;
  CCaptureParam source;
  // Locals are destroyed in reverse order, so the wrapper goes first, then the proxy, and the
  // source and timer last.
  CConstCaptureParamTimerProxy proxy(source, timer);
  CParamInfo info(0, 0, 1, 0, "Paused", "", nullptr, nullptr, nullptr);
  std::unique_ptr<ICaptureParam> paused(MakeCaptureValueWrapper(&proxy, info, &CConstCaptureParamTimerProxy::IsPaused,
                                                                &CConstCaptureParamTimerProxy::SetPaused));
  // The 1 reaches SetPaused as true, and IsPaused reads back as 1.0.
  paused->SetValue(1);
  EXPECT_TRUE(proxy.IsPaused());
  EXPECT_EQ(1.0, paused->GetValue());
}
