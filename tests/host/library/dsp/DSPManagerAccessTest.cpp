/*
 * Checks that the manager's interface is asked for again after each refusal and kept once
 * obtained. The kept pointer outlasts a test, so it is forgotten at both ends.
 */
#include "host/library/dsp/DSPManagerAccess.h"

#include <gtest/gtest.h>

#include "hostdriver/DSPManager.h"

namespace {

TEST(DSPManagerAccessTest, AsksUntilTheInterfaceIsObtainedThenKeepsIt) {
  HostTestDriver::ResetDSPManager();
  HostLibraryTesting::ForgetDSPManagerInterface();  // an earlier test in this process may have found it
  const int references = HostTestDriver::DSPManagerReferenceCount();

  HostTestDriver::RefuseDSPManagerInterface(true);
  EXPECT_EQ(GetDSPManagerInterface(), nullptr);
  EXPECT_EQ(GetDSPManagerInterface(), nullptr);
  // A failure is not remembered: two calls, two requests to the manager.
  EXPECT_EQ(HostTestDriver::DSPManagerGetCount(), 2);
  EXPECT_EQ(HostTestDriver::DSPManagerReferenceCount(), references);  // the manager given back each time

  HostTestDriver::RefuseDSPManagerInterface(false);
  IUnknown* found = GetDSPManagerInterface();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(GetDSPManagerInterface(), found);
  // The first success was the third request; the call after it was answered from the kept pointer.
  EXPECT_EQ(HostTestDriver::DSPManagerGetCount(), 3);
  EXPECT_EQ(HostTestDriver::DSPManagerReferenceCount(), references);  // no reference kept
  HostTestDriver::ResetDSPManager();
  HostLibraryTesting::ForgetDSPManagerInterface();
}

}  // namespace
