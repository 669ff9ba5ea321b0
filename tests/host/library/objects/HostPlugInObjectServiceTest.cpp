/*
 * Checks what plug-in objects tell the host's object service and when. Objects register as they
 * are built, publish messages and unregister as they are destroyed, and the simulated host logs
 * these calls in order. The service is asked for once and the answer is kept, whether it was
 * offered or refused, so the count of requests matters as much as the calls.
 */
#include "tests/host/library/objects/ObjectServiceFixture.h"

#include "HostTypes.h"
#include "host/library/objects/PlugIn.h"

namespace {

using HostTestDriver::ObjectCall;
using HostTestDriver::ObjectServiceAnswer;

const int32_t kTess = static_cast<int32_t>(MakeOSType('T', 'e', 's', 's'));
const int32_t kTrc2 = static_cast<int32_t>(MakeOSType('T', 'r', 'c', '2'));
const SPlugInIdentification kSpec{{7, kTess, kTrc2, 9}, 0};

TEST_F(ObjectServiceTest, RegistersAtTheEndOfConstructionAndUnregistersFirst) {
  {
    CPlugIn plugIn(kSpec);
    EXPECT_EQ(HostTestDriver::LiveObjectCount(), 1);
  }
  const auto calls = HostTestDriver::ObjectServiceCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].call, ObjectCall::kRegister);
  EXPECT_EQ(calls[0].kind, kPlugInObjectPlugIn);
  EXPECT_EQ(calls[1].call, ObjectCall::kUnregister);
  EXPECT_EQ(calls[0].object, calls[1].object);
  EXPECT_EQ(HostTestDriver::ObjectServiceRequestCount(), 1);
}

TEST_F(ObjectServiceTest, WithoutTheHostCallbackNothingIsAskedAndObjectsStillWork) {
  UseHostCallback(false);
  CPlugIn plugIn(kSpec);
  // The input adds itself to the plug-in it is given, so the new pointer is not kept here.
  new CPlugInInput(&plugIn, 0);
  plugIn.Publish();
  EXPECT_EQ(plugIn.GetNumInputs(), 1);
  EXPECT_EQ(HostTestDriver::ObjectServiceRequestCount(), 0);
  EXPECT_TRUE(HostTestDriver::ObjectServiceCalls().empty());
  // Asked as soon as the callback is known.
  RecordingGroup group;
  group.SetHostCallback(HostTestDriver::HostCallback());
  EXPECT_NE(GetHostPlugInObjectService(), nullptr);
  EXPECT_EQ(HostTestDriver::ObjectServiceRequestCount(), 1);
}

TEST_F(ObjectServiceTest, ARefusalIsFinalForTheLibrarysLife) {
  for (ObjectServiceAnswer answer : {ObjectServiceAnswer::kRefused, ObjectServiceAnswer::kSuccessWithoutService}) {
    UseHostCallback(true);
    HostTestDriver::SetObjectServiceAnswer(answer);
    {
      CPlugIn plugIn(kSpec);
      plugIn.Publish();
      // With no service to register with, the call does nothing and still answers 0.
      EXPECT_EQ(RegisterHostPlugInObject(&plugIn, kPlugInObjectPlugIn), 0);
    }
    HostTestDriver::SetObjectServiceAnswer(ObjectServiceAnswer::kOffered);
    // The service is on offer by now, but the earlier refusal is remembered and the host is not
    // asked again.
    EXPECT_EQ(GetHostPlugInObjectService(), nullptr);
    EXPECT_EQ(HostTestDriver::ObjectServiceRequestCount(), 1);
    EXPECT_TRUE(HostTestDriver::ObjectServiceCalls().empty());
  }
}

TEST_F(ObjectServiceTest, MessagesAreCopiedByTheHostWithListsAsCountAndElements) {
  CPlugIn plugIn(kSpec);
  CPlugInInput* first = new CPlugInInput(&plugIn, 0);
  CPlugInInput* second = new CPlugInInput(&plugIn, 0);
  CPlugInObjectMessage message;
  // This makes five words: the number, the list's count of 2, its two inputs and the plug-in.
  message.AppendNumber(-5).AppendList(plugIn.GetInputs()).AppendObject(&plugIn);
  message.Publish(&plugIn);
  const auto calls = HostTestDriver::ObjectServiceCalls();
  // The log is read while the objects are alive, so the message is its last entry and no
  // unregistering follows it.
  EXPECT_EQ(calls.back().words,
            (std::vector<uintptr_t>{static_cast<uintptr_t>(-5), 2, reinterpret_cast<uintptr_t>(first),
                                    reinterpret_cast<uintptr_t>(second), reinterpret_cast<uintptr_t>(&plugIn)}));
}

}  // namespace
