/*
 * Checks how the library makes and deletes its one process group, with the test program in the
 * role of both the loader and the library's module. A group comes from the counted pair
 * OpenPlugInLibrary and ClosePlugInLibrary, from NewPlugIn, or from HandleLibraryEntry, which
 * either registers that pair with the host or opens at once. The group and the open count belong
 * to the process and not to a test, so each test has to close what it opened, and TearDown puts
 * the host driver's settings back.
 */
#include "host/library/entry/LibraryEntry.h"

#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "tests/host/library/support/TestGroups.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

CProcessGroupInterface* MakeNoGroup() { return nullptr; }
CProcessGroupInterface* ThrowLibraryError() { throw CDAEError(-7125); }
CProcessGroupInterface* ThrowForeign() { throw std::runtime_error("no"); }

// The tests play the loader: the library's module is this test program.
class LibraryEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordingGroup::initialized = 0;
    // A group left alive by an earlier test would spoil the counts, so the test body does not run
    // in that case.
    ASSERT_EQ(RecordingGroup::liveCount, 0);
  }
  void TearDown() override {
    // The offer and the procs registered for this module outlive the fixture; left in place, they
    // would change what the next test's attach does.
    HostTestDriver::OfferOpenAndCloseRegistration(true);
    HostTestDriver::ForgetOpenAndCloseProcs(GetModuleHandleA(nullptr));
    HostTestDriver::ResetExtension();
    EXPECT_EQ(GetLibraryGroup(), nullptr);
  }

  static HINSTANCE Program() { return GetModuleHandleA(nullptr); }
  // As a member it exists from before SetUp until after TearDown, so it covers the opens of the
  // whole test.
  RecordingGroupFactory factory;
};

}  // namespace

TEST_F(LibraryEntry, OpensCountAndOnlyTheLastCloseDeletesTheGroup) {
  ASSERT_EQ(OpenPlugInLibrary(), 0);
  ASSERT_NE(GetLibraryGroup(), nullptr);
  CProcessGroupInterface* group = GetLibraryGroup();
  EXPECT_EQ(RecordingGroup::initialized, 1);
  EXPECT_EQ(OpenPlugInLibrary(), 0);  // counts only
  EXPECT_EQ(GetLibraryGroup(), group);
  EXPECT_EQ(RecordingGroup::initialized, 1);
  EXPECT_EQ(ClosePlugInLibrary(), 0);
  EXPECT_EQ(GetLibraryGroup(), group);
  EXPECT_EQ(ClosePlugInLibrary(), 0);
  EXPECT_EQ(GetLibraryGroup(), nullptr);
  EXPECT_EQ(RecordingGroup::liveCount, 0);
  EXPECT_EQ(ClosePlugInLibrary(), 0);  // one close too many changes nothing

  ASSERT_EQ(OpenPlugInLibrary(), 0);  // the next first open starts again
  EXPECT_EQ(RecordingGroup::initialized, 2);
  ClosePlugInLibrary();
}

TEST_F(LibraryEntry, TheResourceFileIsTheLibraryPathWithRsr) {
  ASSERT_EQ(OpenPlugInLibrary(), 0);
  char program[1024];
  GetModuleFileNameA(nullptr, program, sizeof program);
  EXPECT_STREQ(GetLibraryPath(), program);
  EXPECT_EQ(std::string(GetResourcePath()), std::string(program) + ".rsr");

  const HostFileSpec& spec = GetLibraryFileSpec();
  EXPECT_EQ(spec.volume, 0);
  // A counted string: name[0] holds the length and the path starts at name + 1. The length is
  // passed to std::string, so no closing zero is needed.
  EXPECT_EQ(spec.name[0], std::string(program).size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]), program);
  ClosePlugInLibrary();

  char counted[256];
  // One byte holds the length, so 300 characters are cut to 255, which fill the 256 bytes together
  // with it. Without the cast below, a signed char would give -1 instead of 255.
  CopyPathAsCountedString(std::string(300, 'p').c_str(), counted);
  EXPECT_EQ(static_cast<unsigned char>(counted[0]), 255);
}

TEST_F(LibraryEntry, AFailedFirstOpenLeavesNoGroupAndCountsForNothing) {
  // A null group gives -7003, a CDAEError its own code, and an exception of another type -7401;
  // none of them leaves the open call as an exception.
  const struct {
    ProcessGroupFactory factory;
    OSErr expected;
  } cases[] = {{&MakeNoGroup, -7003}, {&ThrowLibraryError, -7125}, {&ThrowForeign, -7401}};
  for (const auto& c : cases) {
    // Put back at the end of each round, so the open after the loop gets a working factory. The
    // checks in between are EXPECTs, which let the round reach that line even when one fails.
    ProcessGroupFactory previous = SetProcessGroupFactory(c.factory);
    EXPECT_EQ(OpenPlugInLibrary(), c.expected);
    EXPECT_EQ(GetLibraryGroup(), nullptr);
    EXPECT_EQ(ClosePlugInLibrary(), 0);  // deletes nothing
    SetProcessGroupFactory(previous);
  }
  // The failed opens were not counted: this open is a first open again.
  ASSERT_EQ(OpenPlugInLibrary(), 0);
  EXPECT_NE(GetLibraryGroup(), nullptr);
  ClosePlugInLibrary();
  EXPECT_EQ(GetLibraryGroup(), nullptr);
}

TEST_F(LibraryEntry, WithTheHostsRegistrationTheHostDrivesOpenAndClose) {
  EXPECT_EQ(HandleLibraryEntry(Program(), DLL_PROCESS_ATTACH, nullptr), 1);
  EXPECT_EQ(GetLibraryGroup(), nullptr);  // nothing opened yet
  HostTestDriver::OpenAndCloseProcs procs;
  ASSERT_TRUE(HostTestDriver::RegisteredOpenAndClose(Program(), procs));
  EXPECT_EQ(procs.open, &OpenPlugInLibrary);
  EXPECT_EQ(procs.close, &ClosePlugInLibrary);

  ASSERT_EQ(procs.open(), 0);
  EXPECT_NE(GetLibraryGroup(), nullptr);
  EXPECT_EQ(HandleLibraryEntry(Program(), DLL_PROCESS_DETACH, nullptr), 1);
  EXPECT_NE(GetLibraryGroup(), nullptr);  // the detach closes nothing: the host does
  procs.close();
  EXPECT_EQ(GetLibraryGroup(), nullptr);
}

TEST_F(LibraryEntry, WithoutTheRegistrationTheLibraryOpensWhileLoading) {
  HostTestDriver::OfferOpenAndCloseRegistration(false);
  EXPECT_EQ(HandleLibraryEntry(Program(), DLL_PROCESS_ATTACH, nullptr), 1);
  EXPECT_NE(GetLibraryGroup(), nullptr);
  // A thread attach leaves the group as it is. The process detach closes here because the process
  // attach did the opening.
  EXPECT_EQ(HandleLibraryEntry(Program(), DLL_THREAD_ATTACH, nullptr), 1);
  EXPECT_EQ(HandleLibraryEntry(Program(), DLL_PROCESS_DETACH, nullptr), 1);
  EXPECT_EQ(GetLibraryGroup(), nullptr);

  // A failing open fails the library's part of the entry; the DLL entry still succeeds.
  ProcessGroupFactory previous = SetProcessGroupFactory(&MakeNoGroup);
  EXPECT_EQ(HandleLibraryEntry(Program(), DLL_PROCESS_ATTACH, nullptr), 0);
  EXPECT_EQ(DllMain(Program(), DLL_PROCESS_ATTACH, nullptr), TRUE);
  SetProcessGroupFactory(previous);
  // The failed attach left nothing to close, and the detach still answers 1.
  EXPECT_EQ(HandleLibraryEntry(Program(), DLL_PROCESS_DETACH, nullptr), 1);
  EXPECT_EQ(GetLibraryGroup(), nullptr);
}

TEST_F(LibraryEntry, NewPlugInKeepsOneGroupAndTheServerEntriesDoNothing) {
  ASSERT_EQ(NewPlugIn(), 0);
  CProcessGroupInterface* group = GetLibraryGroup();
  EXPECT_EQ(NewPlugIn(), 0);
  EXPECT_EQ(GetLibraryGroup(), group);
  EXPECT_EQ(RecordingGroup::liveCount, 1);
  // Two NewPlugIn calls left one live group, so the two calls here must bring the count to 0
  // without deleting that group twice.
  DestroyProcessGroup();
  DestroyProcessGroup();
  EXPECT_EQ(RecordingGroup::liveCount, 0);
  EXPECT_EQ(DllRegisterServer(), 0);
  EXPECT_EQ(DllUnregisterServer(), 0);
  EXPECT_FALSE(IsNoUserInterfaceMode());
}
