/*
 * Runs the listener and talker routines against the host driver's log of connection calls, and
 * checks the slot table and stream format helpers on local memory. A fixture test calls a routine,
 * then compares the whole log, so an extra or reordered call fails too. Log and preset results
 * live in the driver, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "hostdriver/Connections.h"
#include "host/library/connections/ConnectionSlotTable.h"
#include "host/library/connections/ConversantInfo.h"

namespace {

struct Conversant : SConversantInfo {
  Conversant(int32_t inputs, int32_t outputs, int32_t sideChain) {
    inputCount = inputs;
    outputCount = outputs;
    // A channel of 0 or below means no side chain; 3 sets the flag to 1.
    hasSideChain = sideChain > 0 ? 1 : 0;
    sideChainChannel = sideChain;
    api = &GetPIFicConnectionsAPI();
  }
  uint8_t IsChannelLinked(int32_t) override { return 0; }
};

class ConversantRoutines : public ::testing::Test {
 protected:
  void SetUp() override { HostTestDriver::ResetConnections(); }
  void TearDown() override { HostTestDriver::ResetConnections(); }

  static std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const auto& call : HostTestDriver::ConnectionCalls())
      out.push_back(call.call + " " + std::to_string(call.value));
    return out;
  }
};

TEST_F(ConversantRoutines, ListenersIncludeTheSideChainAndTalkersTheOutputs) {
  Conversant info(2, 2, 3);
  EXPECT_EQ(DeactivateListeners(info), 0);
  EXPECT_EQ(DeactivateTalkers(info), 0);
  // Two inputs plus side chain channel 3 make listeners 1 to 3; the talkers stop at output 2.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"deactivate listener 1", "deactivate listener 2",
                                               "deactivate listener 3", "deactivate talker 1", "deactivate talker 2"}));
}

TEST_F(ConversantRoutines, AFailureRollsBackTheChannelsUpToTheFailingOne) {
  Conversant info(2, 3, 0);
  // Talker 2 of 3 fails, so talker 3 is not tried, and the undo covers talker 2 itself as well as
  // talker 1.
  HostTestDriver::SetConnectionResult("deactivate talker", 2, -7090);
  EXPECT_EQ(DeactivateTalkers(info), -7090);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"deactivate talker 1", "deactivate talker 2", "reactivate talker 1",
                                               "reactivate talker 2"}));

  HostTestDriver::ResetConnections();
  // Already being in the wanted state counts as success: channel 2 still follows and nothing is
  // undone.
  HostTestDriver::SetConnectionResult("reactivate listener", 1, kConnectionAlreadyInState);
  EXPECT_EQ(ReactivateListeners(info), 0);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"reactivate listener 1", "reactivate listener 2"}));
}

TEST(ConnectionSlotTableTest, IndexesFromOneWithTheirOwnErrors) {
  int a = 0, b = 0;
  void* table[2] = {nullptr, nullptr};
  uint8_t flag = 9;
  // The 9 in flag shows that the call writes it. Slot 3 of 2 is simply not free here, without an
  // error.
  EXPECT_EQ(ConnectionSlotTable::IsFree(table, 2, 3, &flag), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(ConnectionSlotTable::IsFree(table, 2, 2, &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ConnectionSlotTable::IsUsed(table, 2, 0, &flag), -7106);
  EXPECT_EQ(ConnectionSlotTable::Clear(table, 2, 1), -7107);
  EXPECT_EQ(ConnectionSlotTable::SetLink(table, 2, 1, &a), 0);
  // Slot 1 holds &a, so a second link and a different connection are refused, each with its own
  // code, while null empties the slot.
  EXPECT_EQ(ConnectionSlotTable::SetLink(table, 2, 1, &b), -7100);
  EXPECT_EQ(ConnectionSlotTable::SetConnection(table, 2, 1, &b), -7101);
  EXPECT_EQ(ConnectionSlotTable::SetConnection(table, 2, 1, nullptr), 0);
  EXPECT_EQ(table[0], nullptr);
  EXPECT_EQ(ConnectionSlotTable::SetConnection(table, 2, 3, &a), -7106);
}

TEST(ConnectionSlotTableTest, OutputsTakeTheFirstInputsTiming) {
  SFicConnectionRecord input{}, output{};
  input.timing[0] = 5;
  input.timing[1] = 6;
  input.length = 32;
  SFicConnectionRecord* outputs[2] = {nullptr, &output};
  // The null entry is skipped, and length stays 0 because only the timing is copied.
  ConnectionSlotTable::CopyTiming(outputs, 2, &input);
  EXPECT_EQ(output.timing[0], 5);
  EXPECT_EQ(output.timing[1], 6);
  EXPECT_EQ(output.length, 0);
  ConnectionSlotTable::CopyTiming(outputs, 2, nullptr);
}

TEST(DefaultStreamFormatTest, WritesAndChecksTheDefault) {
  char format[12] = {0x7f, 0x7f};
  DefaultStreamFormat::Write(format);
  EXPECT_EQ(format[0], 0x7f);
  EXPECT_EQ(DefaultStreamFormat::Check(format), 0);
  format[4] = 1;  // two channels become one
  EXPECT_EQ(DefaultStreamFormat::Check(format), -7104);
  DefaultStreamFormat::Write(format);
  const float zero = 0;
  std::memcpy(format + 8, &zero, 4);
  EXPECT_EQ(DefaultStreamFormat::Check(format), -7104);
}

}  // namespace
