/*
 * Checks that pushing the library's resource file opens it and makes it current, that nested
 * pushes share one open, and that the pops close it and restore what was current before. Each push
 * returns the file number its matching pop needs, so pops run in reverse order. The tests that
 * push build a scratch resource file first, which also opens the library, so they compare open
 * counts with a baseline taken afterwards.
 */
#include "host/library/resources/PlugInResourceFile.h"

#include "DigiExt.h"
#include "host/library/errors/DAEError.h"
#include "hostdriver/Extension.h"
#include "tests/host/library/support/PlugInResources.h"

#include <gtest/gtest.h>

namespace {

class PlugInResourceFile : public ::testing::Test {
 protected:
  // The current file and the driver's settings outlast a test, so both are put back here, even
  // after a failed assertion.
  void TearDown() override {
    DigiExt::UseResourceFile()(0);
    HostTestDriver::ResetExtension();
  }
};

TEST_F(PlugInResourceFile, NestedPushesOpenOnceAndThePopsRestoreTheFileCurrentBefore) {
  ScratchPlugInResources resources({PixelPatternResource(1001), {MakeOSType('P', 'g', 'T', 'L'), 1, "swCl", {1}}});
  const int opensBefore = HostTestDriver::OpenCountOf(resources.Path());  // the library's own open
  const int openCallsBefore = HostTestDriver::ResourceFileOpens();
  ASSERT_EQ(DigiExt::CurrentResourceFile()(), 0);

  const int16_t outer = PushPlugInResourceFile();
  EXPECT_EQ(outer, 0);
  const int16_t plugInFile = DigiExt::CurrentResourceFile()();
  EXPECT_GT(plugInFile, 0);
  EXPECT_EQ(DigiExt::CountResources()(MakeOSType('P', 'g', 'T', 'L')), 1);
  Handle pattern = DigiExt::GetResource()(MakeOSType('p', 'p', 'a', 't'), 1001);
  EXPECT_NE(pattern, nullptr);  // read from the plug-in's file
  DigiExt::ReleaseResource()(pattern);
  const int16_t inner = PushPlugInResourceFile();
  EXPECT_EQ(inner, plugInFile);  // already current: nothing switched
  EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), opensBefore + 1);
  EXPECT_EQ(HostTestDriver::ResourceFileOpens(), openCallsBefore + 1);

  PopPlugInResourceFile(inner);
  EXPECT_EQ(DigiExt::CurrentResourceFile()(), plugInFile);
  EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), opensBefore + 1);
  PopPlugInResourceFile(outer);
  EXPECT_EQ(DigiExt::CurrentResourceFile()(), 0);
  EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), opensBefore);

  PopPlugInResourceFile(outer);  // one pop too many closes nothing
  EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), opensBefore);
  {
    CPlugInResourceFileScope scope;  // and the next push opens the file again
    EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), opensBefore + 1);
  }
  // Two opens in all: one for the nested pair and one for the scope. Neither the inner push nor
  // the extra pop added any.
  EXPECT_EQ(HostTestDriver::ResourceFileOpens(), openCallsBefore + 2);
  EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), opensBefore);
}

TEST_F(PlugInResourceFile, AFailedOpenThrowsAndTheNextPushTriesAgain) {
  ScratchPlugInResources resources({});
  const int opensBefore = HostTestDriver::OpenCountOf(resources.Path());
  HostTestDriver::SetResourceOpenResult(-43);
  try {
    PushPlugInResourceFile();
    FAIL() << "the push did not throw";
  } catch (const CDAEError& error) {
    // The host's result -43 is not passed on; the push throws the library's own code.
    EXPECT_EQ(error.GetCode(), -7400);
  }
  EXPECT_EQ(DigiExt::CurrentResourceFile()(), 0);  // nothing changed
  // With the host opening files again, the scope must really open one: a failed push may not leave
  // the file counted as open.
  HostTestDriver::SetResourceOpenResult(0);
  {
    CPlugInResourceFileScope scope;
    EXPECT_GT(DigiExt::CurrentResourceFile()(), 0);
  }
  EXPECT_EQ(DigiExt::CurrentResourceFile()(), 0);
  EXPECT_EQ(HostTestDriver::OpenCountOf(resources.Path()), opensBefore);
}

TEST_F(PlugInResourceFile, TheModuleRecordHoldsTheLibrarysModule) {
  // Starts from a made-up handle, so the check passes only if the call overwrites the record.
  SPlugInModuleRecord record{reinterpret_cast<HMODULE>(1)};
  GetPlugInModuleHandle(&record);
  EXPECT_EQ(record.module, GetLibraryModule());
}

}  // namespace
