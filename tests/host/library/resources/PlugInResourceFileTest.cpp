#include "host/library/resources/PlugInResourceFile.h"

#include "DigiExtDrawing.h"
#include "host/library/errors/DAEError.h"
#include "hostdriver/Drawing.h"
#include "tests/host/library/support/ScratchPlugInResources.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PlugInResourceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    HostTestDriver::ResetDrawing();
    resources_ =
        std::make_unique<ScratchPlugInResources>(std::vector<HostResources::Resource>{PixelPatternResource(1001)});
  }
  void TearDown() override { HostTestDriver::ResetDrawing(); }
  std::unique_ptr<ScratchPlugInResources> resources_;
};

int32_t PushFailure() {
  try {
    PushPlugInResourceFile();
  } catch (const CDAEError& error) {
    return error.GetCode();
  }
  return 0;
}

}  // namespace

TEST_F(PlugInResourceFile, NestedPushesOpenOnceAndThePopsRestoreThePreviousFile) {
  const int16_t first = PushPlugInResourceFile();
  EXPECT_EQ(first, 0);
  const int16_t plugInFile = HostTestDriver::CurrentResourceFile();
  EXPECT_GT(plugInFile, 0);
  Handle pattern = DigiExt::GetResource()(MakeOSType('p', 'p', 'a', 't'), 1001);
  EXPECT_NE(pattern, nullptr);  // read from the plug-in's file
  DigiExt::ReleaseResource()(pattern);

  // A push while the plug-in's file is current answers that file itself.
  EXPECT_EQ(PushPlugInResourceFile(), plugInFile);
  EXPECT_EQ(HostTestDriver::ResourceForkOpens(), 1);

  PopPlugInResourceFile(plugInFile);
  EXPECT_EQ(HostTestDriver::OpenResourceForkCount(), 1);
  EXPECT_EQ(HostTestDriver::CurrentResourceFile(), plugInFile);
  PopPlugInResourceFile(first);
  EXPECT_EQ(HostTestDriver::OpenResourceForkCount(), 0);
  EXPECT_EQ(HostTestDriver::CurrentResourceFile(), 0);

  // An unmatched pop closes nothing and the next push opens the file again.
  PopPlugInResourceFile(0);
  PlugInResourceFileScope scope;
  EXPECT_EQ(HostTestDriver::ResourceForkOpens(), 2);
}

TEST_F(PlugInResourceFile, AFailedOpenThrowsAndTheNextPushTriesAgain) {
  HostTestDriver::FailResourceForkOpen(true);
  EXPECT_EQ(PushFailure(), DAEErrorCode::kCheckFailed);
  EXPECT_EQ(HostTestDriver::CurrentResourceFile(), 0);

  HostTestDriver::FailResourceForkOpen(false);
  {
    PlugInResourceFileScope scope;
    EXPECT_GT(HostTestDriver::CurrentResourceFile(), 0);
  }
  EXPECT_EQ(HostTestDriver::OpenResourceForkCount(), 0);
}
