/*
 * Follows messages from their arrival in an in-memory log to their counting, removal and printing.
 * Each message has a type, a text and a level, and the log has a threshold that is applied both
 * when a message arrives and when stored ones are counted or printed. Removal by type ignores the
 * threshold.
 */
#include "core/system/MemMessageLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Pollux::Core::IMessageLog;
using Pollux::CoreUtilities::CMemMessageLog;

namespace {

// Runs the action with standard output captured and returns what it printed. Captures cannot be
// nested, so the action must not start one itself.
std::string Printed(const std::function<void()>& print) {
  testing::internal::CaptureStdout();
  print();
  return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(MemMessageLog, KeepsEveryLevelUntilAThresholdIsSet) {
  CMemMessageLog log;
  IMessageLog& sink = log;
  sink.AddMessage(IMessageLog::kError, "e", 0);
  sink.AddMessage(IMessageLog::kInfo, "detail", 2);
  // The largest 32-bit level is still kept, so a new log really has no upper limit.
  sink.AddMessage(IMessageLog::kWarning, "w", 0xFFFFFFFFu);
  EXPECT_EQ(log.CountAllMessages(), 3);

  log.SetLevel(1);
  sink.AddMessage(IMessageLog::kInfo, "dropped", 2);
  sink.AddMessage(IMessageLog::kWarning, "kept", 1);
  EXPECT_EQ(log.GetEntries().size(), 4u) << "the level-2 message was dropped on arrival";
  // With threshold 1, "e" at level 0 and "kept" at level 1 pass. "detail" at 2 and "w" at the
  // maximum stay stored but are not counted, giving 2 out of 4.
  EXPECT_EQ(log.CountAllMessages(), 2) << "entries stored before stop counting when their level fails";
  EXPECT_EQ(log.CountMessages(IMessageLog::kInfo), 0);
  EXPECT_EQ(log.CountMessages(IMessageLog::kWarning), 1);
  EXPECT_EQ(Printed([&] { log.PrintAll(); }), "Error: e\nWarning: kept\n");
}

TEST(MemMessageLog, RemovesOneTypeKeepingTheOrderOfTheRest) {
  CMemMessageLog log;
  log.AddMessage(IMessageLog::kWarning, "w1", 0);
  log.AddMessage(IMessageLog::kError, "e1", 5);
  log.AddMessage(IMessageLog::kWarning, "w2", 0);
  log.AddMessage(IMessageLog::kError, "e2", 0);
  log.SetLevel(1);
  log.RemoveMessages(IMessageLog::kError);  // whatever their level
  ASSERT_EQ(log.GetEntries().size(), 2u);
  EXPECT_STREQ(log.GetEntries()[0].text.GetCString(), "w1");
  EXPECT_STREQ(log.GetEntries()[1].text.GetCString(), "w2");
  EXPECT_EQ(log.CountMessages(IMessageLog::kError), 0);
  log.Clear();
  EXPECT_EQ(log.CountAllMessages(), 0);
}

TEST(MemMessageLog, PrintsTypeNamesAndPicksTheLastPassingEntry) {
  CMemMessageLog log;
  log.AddMessage(IMessageLog::kError, "x", 0);
  log.AddMessage(IMessageLog::kInfo, "y", 0);
  // A type without a name of its own is printed as "Message", and a null text prints as empty.
  log.AddMessage(7, "plain", 0);
  log.AddMessage(IMessageLog::kWarning, nullptr, 0);
  log.AddMessage(IMessageLog::kError, "late", 3);
  EXPECT_EQ(Printed([&] { log.PrintAll(); }), "Error: x\nInfo: y\nMessage: plain\nWarning: \nError: late\n");

  log.SetLevel(2);
  // "late" has level 3 and is passed over under threshold 2, so the entry before it is the last
  // one that counts.
  EXPECT_EQ(Printed([&] { log.PrintLast(); }), "Warning: \n");
  EXPECT_EQ(Printed([&] { log.PrintLastOfType(IMessageLog::kError); }), "Error: x\n");
  EXPECT_EQ(Printed([&] { log.PrintLastOfType(IMessageLog::kInfo); }), "Info: y\n");
  EXPECT_EQ(Printed([&] { log.PrintLastOfType(5); }), "");
}
