/*
 * Checks which message box ShowSkinParseReport raises for a given log and what it leaves in that
 * log. Each test fills the memory log, scripts the answer to the box it expects, calls the
 * function with its switches for warnings and information, then reads back the recorded box calls
 * and the log entries.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "core/system/MemMessageLog.h"
#include "skin/parser/SkinParseReport.h"
#include "testdriver/ModalScript.h"

namespace Tests {
namespace {

using Pollux::AppEngine::ShowSkinParseReport;
using Pollux::Core::IMessageLog;
using Win32TestDriver::GetModalCalls;

class SkinParseReportTest : public ::testing::Test {
 protected:
  void SetUp() override { Win32TestDriver::ResetModalScript(); }
  void TearDown() override {
    // An answer left over means that a box the test scripted never came up.
    EXPECT_EQ(0u, Win32TestDriver::CountScriptedAnswers());
    Win32TestDriver::ResetModalScript();
  }
  void Add(int type, const char* text) { log.AddMessage(type, text, 0); }

  Pollux::CoreUtilities::CMemMessageLog log;
};

TEST_F(SkinParseReportTest, ErrorsAreListedInAnErrorBox) {
  Add(IMessageLog::kInfo, "i");
  Add(IMessageLog::kError, "e1");
  Add(IMessageLog::kWarning, "w");
  Add(IMessageLog::kError, "e2");
  const struct {
    bool warnings, information;
    const char* text;
  } cases[] = {
      {false, false, "There were errors while parsing the skin:\n- error: e1\n- error: e2"},
      {true, false, "There were errors while parsing the skin:\n- error: e1\n- warning: w\n- error: e2"},
      {true, true, "There were errors while parsing the skin:\n- info: i\n- error: e1\n- warning: w\n- error: e2"},
  };
  for (const auto& c : cases) {
    // Starts each pass with no recorded calls, so that the checks below can expect a count of 1
    // and read index 0.
    Win32TestDriver::ResetModalScript();
    Win32TestDriver::ScriptMessageBoxAnswer(IDOK, "Skin Parsing Error");
    ShowSkinParseReport(log, nullptr, c.warnings, c.information);
    ASSERT_EQ(1u, GetModalCalls().size());
    EXPECT_TRUE(GetModalCalls()[0].answered);
    EXPECT_EQ(c.text, GetModalCalls()[0].text);
    EXPECT_EQ(unsigned(MB_OK | MB_ICONERROR), GetModalCalls()[0].flags);
  }
  EXPECT_EQ(4u, log.GetEntries().size());  // nothing added
}

TEST_F(SkinParseReportTest, WarningsAreShownOnlyWhenAskedFor) {
  Add(IMessageLog::kWarning, "w");
  Add(IMessageLog::kInfo, "i");
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK, "Skin Parsing Warning");
  ShowSkinParseReport(log, nullptr, true, true);
  ASSERT_EQ(1u, GetModalCalls().size());
  EXPECT_EQ("There were warnings while parsing the skin:\n- warning: w\n- info: i", GetModalCalls()[0].text);
  EXPECT_EQ(unsigned(MB_OK | MB_ICONWARNING), GetModalCalls()[0].flags);
  EXPECT_EQ(2u, log.GetEntries().size());

  // Warnings off and information off: no box, only the success entry.
  ShowSkinParseReport(log, nullptr, false, false);
  // The script was not reset after the first call, so a count still at 1 means that the second
  // call raised no box.
  EXPECT_EQ(1u, GetModalCalls().size());
  ASSERT_EQ(3u, log.GetEntries().size());
  EXPECT_STREQ("Skin parsing successful", log.GetEntries()[2].text.GetCString());
  EXPECT_EQ(IMessageLog::kInfo, log.GetEntries()[2].type);
}

TEST_F(SkinParseReportTest, InformationBoxEndsWithTheSuccessLine) {
  Add(IMessageLog::kWarning, "hidden");
  Add(IMessageLog::kInfo, "Skipping 'X': unknown tag");
  Win32TestDriver::ScriptMessageBoxAnswer(IDOK, "Skin Parsing Info");
  ShowSkinParseReport(log, nullptr, false, true);
  ASSERT_EQ(1u, GetModalCalls().size());
  // The hidden warning neither picks the box nor appears in it. The success entry has to be logged
  // before the text is built, as it is the last line, and lines here carry no "info: " prefix,
  // unlike those of the error and warning boxes.
  EXPECT_EQ("Information logged during skin parsing:\n- Skipping 'X': unknown tag\n- Skin parsing successful",
            GetModalCalls()[0].text);
  EXPECT_EQ(unsigned(MB_OK | MB_ICONINFORMATION), GetModalCalls()[0].flags);
}

}  // namespace
}  // namespace Tests
