/*
 * Takes a MIDI client and its nodes through their life with a simulated host. The client registers
 * first, nodes then connect through it and take slots, and events reach them by block reads into a
 * buffer or by a delivery function, while output nodes collect events for the host to take. The
 * host's node list, attempt log and client count show what it was told. Its state is global, so it
 * is reset before and after each test, and nodes are detached before the fixture unregisters the
 * client.
 */
#include "host/library/midi/MIDINodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hostdriver/MIDI.h"

namespace {

using HostTestDriver::MIDINodeKind;

// Builds a three-byte control change on the first channel. Controller(7, 100, 12) has time 12, the
// number 7 in fData[1] and the value 100 in fData[2].
SFicMIDIEvent Controller(uint8_t number, uint8_t value, int32_t time = 0) {
  return SFicMIDIEvent{time, 3, {0xB0, number, value, 0, 0, 0}};
}

class MIDINodesTest : public ::testing::Test {
 protected:
  void SetUp() override { HostTestDriver::ResetDirectMIDI(); }
  void TearDown() override {
    // Some tests end with the client unregistered, and unregistering it again answers an error.
    if (client.IsRegistered()) UnregisterDirectMIDIClient(client);
    HostTestDriver::ResetDirectMIDI();
  }
  int16_t Register(int32_t instance = 1) {
    // The instance number has to be set before nodes connect, since the host shows it after their
    // names: "Tracewell" with instance 2 appears as "Tracewell 2".
    client.instanceNumber = instance;
    return RegisterDirectMIDIClient(client, kFicDirectMIDIVersion, info);
  }
  // The pointer leads into the fixture's copy of the node list. The next call replaces that copy,
  // so use the result before asking for another name.
  const HostTestDriver::MIDINodeView* NodeNamed(const std::string& name) {
    nodes = HostTestDriver::DirectMIDINodes();
    for (const auto& node : nodes) {
      if (node.name == name) return &node;
    }
    return nullptr;
  }

  SDirectMIDIClient client;
  uint8_t info[kFicConversantInfoSize] = {};
  std::vector<HostTestDriver::MIDINodeView> nodes;
  std::vector<SFicMIDIEvent> buffer = std::vector<SFicMIDIEvent>(kFicMIDIBufferEvents);
};

TEST_F(MIDINodesTest, RegistersAtTheHighestVersionTheHostOffers) {
  HostTestDriver::SetDirectMIDIVersionCap(3);
  ASSERT_EQ(0, Register());
  // Registration starts at version 7 and goes down by one after each refusal, so a cap of 3 takes
  // five attempts.
  EXPECT_EQ(std::vector<int32_t>({7, 6, 5, 4, 3}), HostTestDriver::DirectMIDIRegistrationAttempts());
  EXPECT_EQ(3, client.version);

  // Naming needs version 6 for direct nodes, 2 for buffered ones.
  CEffectMIDIDirectDeliveryNode direct(&client, 0, nullptr, 0, 0, "Direct");
  CEffectMIDIRTASBufferedNode buffered(&client, 0, "Buffered", buffer.data());
  ASSERT_EQ(0, direct.Connect(0xFFFF, true));
  ASSERT_EQ(0, buffered.Connect(0xFFFF, true));
  EXPECT_EQ(MIDINodeError::kRefused, direct.SetName("Other"));
  EXPECT_EQ(0, buffered.SetName("Renamed"));
  // The instance number is added to a new name as well.
  EXPECT_NE(nullptr, NodeNamed("Renamed 1"));
  // Outputs need version 7.
  CEffectMIDIRTASBufferedOutputNode output(&client, "Out", 8);
  EXPECT_EQ(MIDINodeError::kRefused, output.Connect(0xFFFF));
  direct.Detach();
  buffered.Detach();
}

TEST_F(MIDINodesTest, AHostThatRefusesEveryVersionLeavesTheClientUnregistered) {
  HostTestDriver::SetDirectMIDIVersionCap(0);
  EXPECT_EQ(kFicDirectMIDIVersionRefused, Register());
  // Versions 7 down to 1 are each tried once before registration gives up.
  EXPECT_EQ(7u, HostTestDriver::DirectMIDIRegistrationAttempts().size());
  EXPECT_FALSE(client.IsRegistered());
  CEffectMIDIRTASBufferedNode node(&client, 0, "In", buffer.data());
  // Without a registered client, connecting and reading are refused and the event count stays 0.
  EXPECT_EQ(MIDINodeError::kRefused, node.Connect(0xFFFF, true));
  EXPECT_EQ(MIDINodeError::kRefused, node.ReadBlockEvents(0, 64));
  EXPECT_EQ(0, node.GetEventCount());
}

TEST_F(MIDINodesTest, NodesAreShownWithTheInstanceNumberAndTheSeventeenthIsRefused) {
  ASSERT_EQ(0, Register(2));
  std::vector<std::unique_ptr<CEffectMIDIOtherBufferedNode>> inputs;
  // The sixteen nodes fill slots 0 to 15 in order of connection. They may share one name and one
  // buffer, as no events are read here.
  for (int i = 0; i < 16; ++i) {
    inputs.push_back(std::make_unique<CEffectMIDIOtherBufferedNode>(&client, 9, 0, "Tracewell", buffer.data()));
    ASSERT_EQ(0, inputs.back()->Connect(0xFFFF, true)) << i;
    EXPECT_EQ(i, inputs.back()->GetSlot());
  }
  CEffectMIDIOtherBufferedNode extra(&client, 9, 0, "Tracewell", buffer.data());
  EXPECT_EQ(MIDINodeError::kRefused, extra.Connect(0xFFFF, true));
  // A refused node stays uncreated, which lets the same object connect later once a slot is free.
  EXPECT_FALSE(extra.IsCreated());

  const auto* shown = NodeNamed("Tracewell 2");
  ASSERT_NE(nullptr, shown);
  EXPECT_EQ(MIDINodeKind::kBufferedInput, shown->kind);
  EXPECT_EQ(0xFFFFu, shown->mask);
  EXPECT_EQ(9, shown->nodeWord);
  EXPECT_EQ(0, inputs[3]->SetNodeWord(12));
  // The word 9 was given at construction; a later change has to reach the host's record too.
  EXPECT_EQ(12, HostTestDriver::DirectMIDINodes()[3].nodeWord);

  // A freed slot is taken again.
  EXPECT_EQ(0, inputs[5]->Detach());
  EXPECT_EQ(0, extra.Connect(0xFFFF, true));
  EXPECT_EQ(5, extra.GetSlot());
  // This also detaches node 5 a second time, and its result is not looked at.
  for (auto& node : inputs) node->Detach();
  extra.Detach();
  EXPECT_TRUE(HostTestDriver::DirectMIDINodes().empty());
}

TEST_F(MIDINodesTest, BlockReadsFillTheBufferWithInjectedEvents) {
  ASSERT_EQ(0, Register());
  CEffectMIDIOtherBufferedNode input(&client, 0, 0, "Scope", buffer.data());
  ASSERT_EQ(0, input.Connect(0xFFFF, true));
  // Events are injected by the name the host shows, with the instance number, not by the name
  // given to the node.
  ASSERT_TRUE(HostTestDriver::InjectMIDIEvent("Scope 1", Controller(7, 100, 12)));
  ASSERT_TRUE(HostTestDriver::InjectMIDIEvent("Scope 1", Controller(10, 64)));
  EXPECT_FALSE(HostTestDriver::InjectMIDIEvent("Nobody", Controller(1, 1)));

  EXPECT_EQ(0, input.ReadBlockEvents(0, 512));
  ASSERT_EQ(2, input.GetEventCount());
  EXPECT_EQ(buffer.data(), input.GetEventBuffer());
  // Events keep the order in which they were queued, not that of their times: the one at 12 comes
  // before the one at 0.
  EXPECT_EQ(12, buffer[0].fTime);
  EXPECT_EQ(100, buffer[0].fData[2]);
  EXPECT_EQ(10, buffer[1].fData[1]);
  // Nothing was queued since the last read, so the count must drop from 2 to 0 rather than keep
  // its old value.
  EXPECT_EQ(0, input.ReadBlockEvents(512, 512));
  EXPECT_EQ(0, input.GetEventCount());

  // A host that reports more events than the buffer holds is held to the buffer.
  HostTestDriver::ForceReportedMIDIEventCount(5000);
  input.ReadBlockEvents(0, 512);
  EXPECT_EQ(kFicMIDIBufferEvents, input.GetEventCount());
  // A count of -1 lifts the forced value.
  HostTestDriver::ForceReportedMIDIEventCount(-1);

  // A disabled node gets nothing.
  EXPECT_EQ(0, input.SetEnabled(0));
  // The disabled node keeps its place in the host's list, but an injection to it is turned down.
  EXPECT_FALSE(HostTestDriver::DirectMIDINodes()[0].enabled);
  EXPECT_FALSE(HostTestDriver::InjectMIDIEvent("Scope 1", Controller(7, 1)));
  input.Detach();
}

// Reads with nothing queued anywhere take the host's quick way; what comes
// after them still arrives, and a forced count, once lifted, is cleared.
TEST_F(MIDINodesTest, EventsQueuedAfterQuietReadsArriveAtTheNextRead) {
  ASSERT_EQ(0, Register());
  CEffectMIDIOtherBufferedNode input(&client, 0, 0, "Scope", buffer.data());
  ASSERT_EQ(0, input.Connect(0xFFFF, true));
  for (int block = 0; block < 3; ++block) {
    EXPECT_EQ(0, input.ReadBlockEvents(0, 32));
    EXPECT_EQ(0, input.GetEventCount());
  }
  ASSERT_TRUE(HostTestDriver::InjectMIDIEvent("Scope 1", Controller(7, 90)));
  EXPECT_EQ(0, input.ReadBlockEvents(0, 32));
  ASSERT_EQ(1, input.GetEventCount());
  EXPECT_EQ(90, buffer[0].fData[2]);
  EXPECT_EQ(0, input.ReadBlockEvents(0, 32));
  EXPECT_EQ(0, input.GetEventCount());

  // The forced count is reported although nothing is queued, so the 3 comes from the host's number
  // alone.
  HostTestDriver::ForceReportedMIDIEventCount(3);
  EXPECT_EQ(0, input.ReadBlockEvents(0, 32));
  EXPECT_EQ(3, input.GetEventCount());
  HostTestDriver::ForceReportedMIDIEventCount(-1);
  EXPECT_EQ(0, input.ReadBlockEvents(0, 32));
  EXPECT_EQ(0, input.GetEventCount());
  input.Detach();
}

TEST_F(MIDINodesTest, DirectNodesReceiveEventsThroughTheirDeliveryFunction) {
  // A static vector can be reached by a lambda without captures. It outlives the test body, so it
  // is cleared first in case the test is repeated.
  static std::vector<std::pair<int32_t, int32_t>> received;  // (kind, context)
  received.clear();
  auto record = [](int32_t kind, const SFicMIDIEvent* event, int32_t context) {
    ASSERT_NE(nullptr, event);
    received.emplace_back(kind, context);
  };
  ASSERT_EQ(0, Register());
  CEffectMIDIDirectDeliveryNode a(&client, 5, record, 100, 0, "A");
  // The flag 1 makes this the node for all channels. A client can have one such node, so the next
  // is refused even with slots left.
  CEffectMIDIDirectDeliveryNode all(&client, 5, record, 300, 1, "");
  ASSERT_EQ(0, a.Connect(0xFFFF, true));
  ASSERT_EQ(0, all.Connect(0x00FF, true));
  EXPECT_EQ(0x00FFu | 4, all.GetChannelMask());
  CEffectMIDIDirectDeliveryNode secondAll(&client, 5, record, 400, 1, "");
  EXPECT_EQ(MIDINodeError::kRefused, secondAll.Connect(0xFFFF, true));

  ASSERT_TRUE(HostTestDriver::InjectMIDIEvent("A 1", Controller(1, 2)));
  const SFicMIDIEvent event = Controller(3, 4);
  DeliverDirectMIDI(0, &event, &client, kFicMIDIAllChannelSlot);
  DeliverDirectMIDI(1, &event, &client, 0);
  DeliverDirectMIDI(0, &event, &client, 9);  // an empty slot
  // The contexts 100 and 300 tell the two nodes apart. The single call with kind 1 names slot 0
  // but yields two records, one for each node, while the call for slot 9 adds none.
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{0, 100}, {0, 300}, {1, 100}, {1, 300}}), received);
  a.Detach();
  all.Detach();
}

TEST_F(MIDINodesTest, OutputNodesHoldAtMostTheirCapacityPerBlock) {
  ASSERT_EQ(0, Register(4));
  CEffectMIDIRTASBufferedOutputNode output(&client, "Tracewell Out", 8);
  ASSERT_EQ(0, output.Connect(0xFFFF));
  ASSERT_NE(nullptr, NodeNamed("Tracewell Out 4"));
  // AddEvent answers the new number of events, here 1 to 8, until the capacity given at
  // construction is reached.
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(i, output.AddEvent(Controller(20, static_cast<uint8_t>(i))));
  EXPECT_EQ(MIDINodeError::kRefused, output.AddEvent(Controller(20, 9)));
  // SetEvent replaces an event by an index from 0, so 7 is the last of the eight. The replaced
  // event shows up below as taken[7] with number 21.
  EXPECT_EQ(0, output.SetEvent(Controller(21, 0), 7));
  EXPECT_EQ(MIDINodeError::kRefused, output.SetEvent(Controller(21, 0), 8));

  const std::vector<SFicMIDIEvent> taken = HostTestDriver::TakeMIDIOutput("Tracewell Out 4");
  ASSERT_EQ(8u, taken.size());
  EXPECT_EQ(1, taken[0].fData[2]);
  EXPECT_EQ(21, taken[7].fData[1]);
  // Taking the output empties the node, so the next event added is again the first.
  EXPECT_EQ(0, output.GetEventCount());
  EXPECT_EQ(1, output.AddEvent(Controller(20, 1)));
  output.Detach();
}

TEST_F(MIDINodesTest, UnregisteringClearsTheRecord) {
  ASSERT_EQ(0, Register(3));
  EXPECT_EQ(1, HostTestDriver::DirectMIDIClientCount());
  EXPECT_EQ(0, UnregisterDirectMIDIClient(client));
  EXPECT_EQ(0, HostTestDriver::DirectMIDIClientCount());
  // Clearing these fields returns the record to its unregistered state; a second call then finds
  // nothing to unregister and fails.
  EXPECT_EQ(nullptr, client.midi);
  EXPECT_EQ(0, client.version);
  EXPECT_EQ(0, client.instanceNumber);
  EXPECT_NE(0, UnregisterDirectMIDIClient(client));
}

}  // namespace
