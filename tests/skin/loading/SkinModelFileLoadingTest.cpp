/*
 * Loads model files from a scratch folder into a real model and checks the result, the log and the
 * objects left behind. The fixture writes each document to the same file name, so a second write
 * replaces the first.
 */
#include "skin/loading/SkinModelFileLoading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/system/MemMessageLog.h"
#include "testdriver/Paths.h"
#include "tests/support/ManualTimerProvider.h"

using namespace Pollux;
using namespace Pollux::AppEngine;

namespace {

class SkinModelFileLoadingTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& content) {
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the loader opens the file.
    std::ofstream(scratch.LinuxPath() + "/plain.model") << content;
    return scratch.WindowsPath() + "\\plain.model";
  }
  Win32TestDriver::ScratchFolder scratch;
  CoreUtilities::CMemMessageLog log;
  Testing::CManualTimerProvider timers;
  // Declared last because it holds pointers to the timers and the log, and so is destroyed before
  // them.
  CSkinModel model{&timers, nullptr, &log};
};

TEST_F(SkinModelFileLoadingTest, BuildsTheModelSectionOfAFile) {
  const std::string path = Write("<MODEL id='shared'><PARAM id='common' persistent='true'/></MODEL>");
  EXPECT_TRUE(LoadSkinModelFile(path.c_str(), model, log));
  EXPECT_EQ(log.CountMessages(0), 0);
  EXPECT_STREQ(model.GetId(), "shared");
  EXPECT_NE(model.GetObjects().GetObject("common"), nullptr);
}

TEST_F(SkinModelFileLoadingTest, ReportsAFailedParseInTheLogAndKeepsTheModel) {
  ASSERT_TRUE(LoadSkinModelFile(Write("<MODEL><PARAM id='first' persistent='true'/></MODEL>").c_str(), model, log));
  // The document breaks off inside MODEL.
  EXPECT_FALSE(LoadSkinModelFile(Write("<MODEL><PARAM id='second'").c_str(), model, log));
  EXPECT_GT(log.CountMessages(0), 0);
  EXPECT_NE(model.GetObjects().GetObject("first"), nullptr);
  EXPECT_FALSE(LoadSkinModelFile((scratch.WindowsPath() + "\\absent.model").c_str(), model, log));
}

}  // namespace
