/*
 * Checks that the object chosen for a DSP card sends the right commands, messages and data to the
 * host port and reads replies properly. A test installs simulated cards, builds an object for one
 * of the returned records, queues replies or holds register bits, and compares the calls recorded
 * for that record. Calls, debugger messages and the clock belong to the test driver, so several
 * tests clear them or count from a starting point. Replies are queued before the call that reads
 * them.
 */
#include "host/tdm/ProcessDSP.h"

#include "DigiExt.h"
#include "host/tdm/OnyxChipDSP.h"
#include "tests/host/tdm/DSPFixture.h"
#include "testdriver/Clock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace {

using HostTestDriver::HostPortRegister;
using Words = std::vector<int32_t>;

class ProcessDSPTest : public DSPFixture {
 protected:
  void TearDown() override {
    // The clock setting belongs to the driver, so it is undone here even when a test stops early.
    Win32TestDriver::UseVirtualClock(false);
    DSPFixture::TearDown();
  }
  // A DSP object of the class the card calls for, attached to its DSP.
  static std::unique_ptr<CProcessDSP> Attached(DSIDSPRecord* dsp) {
    std::unique_ptr<CProcessDSP> object(GetNewCProcessDSP(dsp));
    object->Attach(dsp);
    return object;
  }
  static std::vector<std::string> Debugger() { return HostTestDriver::DebuggerMessages(); }
};

TEST_F(ProcessDSPTest, TheCardPicksTheClass) {
  // The class depends on the first and third numbers together: 25 with 0x200 gives C321ChipDSP,
  // while 25 with 0 is refused just like 10.
  const std::vector<DSIDSPRecord*> dsps =
      Install({{18, 1, 0x200}, {21, 1, 0}, {28, 1, 0}, {25, 1, 0x200}, {10, 1, 0}, {25, 1, 0}});
  struct Case {
    DSIDSPRecord* dsp;
    const std::type_info& type;
  };
  const Case cases[] = {{dsps[0], typeid(CProcessDSP)},
                        {dsps[1], typeid(COnyxChipDSP)},
                        {dsps[2], typeid(CPrestoChipDSP)},
                        {dsps[3], typeid(C321ChipDSP)}};
  for (const Case& c : cases) {
    std::unique_ptr<CProcessDSP> object(GetNewCProcessDSP(c.dsp));
    const CProcessDSP& made = *object;
    EXPECT_EQ(typeid(made), c.type);
  }
  for (DSIDSPRecord* unknown : {dsps[4], dsps[5]}) {
    try {
      delete GetNewCProcessDSP(unknown);
      ADD_FAILURE() << "no class for the card";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "unrecognized card type in GetNewCProcessDSP()");
    }
  }
}

TEST_F(ProcessDSPTest, EachClassAddsItsBaseToTheHostCommand) {
  const std::vector<DSIDSPRecord*> dsps = Install({{18, 1, 0}, {25, 1, 0x200}, {21, 1, 0}, {26, 1, 0}});
  // The class's base is added to the vector, then the port's own form applied. For the second card
  // 5 + 58 = 63 goes out as 128 + 63 = 191; for the last, 5 + 74 = 79 goes out doubled plus one,
  // 159.
  const char* const expected[] = {"command 151", "command 191", "command 127", "command 159"};
  for (size_t i = 0; i < dsps.size(); ++i) {
    std::unique_ptr<CProcessDSP> object = Attached(dsps[i]);
    object->HostCommand(5);
    EXPECT_EQ(PortCalls(dsps[i]), std::vector<std::string>{expected[i]}) << i;
  }
}

TEST_F(ProcessDSPTest, MessagesCarryTheClassesAddressOffsetAndDefaults) {
  const std::vector<DSIDSPRecord*> dsps = Install({{26, 1, 0}, {25, 1, 0x200}});  // accessor mode
  std::unique_ptr<CProcessDSP> presto = Attached(dsps[0]);
  int16_t a = 0, b = 0;
  // Both values read -1 before the first Message8. Message8 keeps its plain arguments for this
  // call, while the message carries them added to 0x801800.
  presto->GetMessage8Values(&a, &b);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
  presto->Message8(5, 6);
  presto->GetMessage8Values(&a, &b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  presto->Message7Address(3);
  EXPECT_EQ(Messages(dsps[0]), (std::vector<Words>{{8, -1, -1, 0x801805, 0x801806}, {7, -1, -1, 0x801803}}));
  // The message vector 13 with the Presto base, doubled.
  EXPECT_EQ(HostTestDriver::HostPortCalls(dsps[0])[0].arguments[0], (13 + 74) * 2);

  std::unique_ptr<CProcessDSP> chip = Attached(dsps[1]);
  // The default forms append a fixed last address, offset 511 or 510. The true given to Message6
  // becomes a 24-bit word of ones.
  chip->Message1Default(1, 2, 3);
  chip->Message2Default(1, 2, 3);
  chip->Message6(4, 5, true);
  EXPECT_EQ(Messages(dsps[1]),
            (std::vector<Words>{{1, 1, 2, 3, 0x801800 + 511}, {2, 1, 2, 3, 0x801800 + 510}, {6, 4, 5, 0xFFFFFF}}));
  EXPECT_EQ(HostTestDriver::HostPortCalls(dsps[1])[0].arguments[0], 13 + 58);
}

TEST_F(ProcessDSPTest, RepliesMakeTheTimeOfDayAndThePairedValue) {
  DSIDSPRecord* dsp = Install({{25, 1, 0x200}})[0];
  std::unique_ptr<CProcessDSP> object = Attached(dsp);
  int64_t time = 0;
  HostTestDriver::QueueDSPReplyWords(dsp, {1, 5});
  object->GetCurrentTimeOfDay(&time);
  EXPECT_EQ(time, (int64_t{1} << 24) + 5);
  EXPECT_TRUE(Debugger().empty());
  // The high word is signed and the low one is not: -2 * 16777216 + 16777215 = -16777217. A
  // negative time is reported to the debugger yet still returned.
  HostTestDriver::QueueDSPReplyWords(dsp, {-2, 0xFFFFFF});
  object->GetCurrentTimeOfDay(&time);
  EXPECT_EQ(time, -2 * (int64_t{1} << 24) + 0xFFFFFF);
  EXPECT_EQ(Debugger(), std::vector<std::string>{"CProcessDSP::GetCurrentTimeOfDay TODHi is negative!;g"});
  // Without a place for the result nothing is sent: the list below holds only two messages 16.
  object->GetCurrentTimeOfDay(nullptr);

  uint32_t pair = 0;
  object->Message15Pair(true, 3, -1, &pair);  // nothing to ask
  // The first reply gives only its low eight bits as the top byte, 0x1AB becoming 0xAB; the second
  // fills the lower 24 bits.
  HostTestDriver::QueueDSPReplyWords(dsp, {0x1AB, 0x123456});
  object->Message15Pair(true, 3, 4, &pair);
  EXPECT_EQ(pair, 0xAB123456u);
  EXPECT_EQ(Messages(dsp), (std::vector<Words>{{16, -1, -1}, {16, -1, -1}, {15, 3, 4}, {15, 3, 4, 1}}));
}

TEST_F(ProcessDSPTest, Message11NeedsTheAnswerOfMessage12) {
  DSIDSPRecord* dsp = Install({{25, 1, 0x200}})[0];
  std::unique_ptr<CProcessDSP> object = Attached(dsp);
  // A reply of -1 to message 12 ends the call with -7433 before message 11 goes out.
  HostTestDriver::QueueDSPReplyWords(dsp, {-1});
  EXPECT_EQ(object->Message11(0x12345678, 2, 3), -7433);
  EXPECT_EQ(Messages(dsp), (std::vector<Words>{{12, -1, -1}}));
  HostTestDriver::ClearHostPortCalls(dsp);
  HostTestDriver::QueueDSPReplyWords(dsp, {0});
  EXPECT_EQ(object->Message11(0x12345678, 2, 3), 0);
  // The 32-bit value is split into its top 8 and lower 24 bits, and the last two arguments go out
  // in reverse order.
  EXPECT_EQ(Messages(dsp), (std::vector<Words>{{12, -1, -1}, {11, -1, -1, 3, 2, 0x12, 0x345678}}));
}

TEST_F(ProcessDSPTest, TheLockIsTheInformationServicesAndNamedAfterTheCode) {
  DSIDSPRecord* dsp = Install({{25, 1, 0x200}})[0];
  struct Case {
    int32_t version;
    std::string codeName;
    std::vector<std::string> locks;
  };
  // The lock name is cut at 127 characters: the 12 of "CProcessDSP<" leave room for 115 of the
  // 200, and the closing part is lost.
  const Case cases[] = {
      {2, "Scope", {"CProcessDSP<Scope> cr"}},
      {2, "", {"CProcessDSP <unknown> cr"}},
      {2, std::string(200, 'x'), {"CProcessDSP<" + std::string(115, 'x')}},
      {1, "Scope", {""}},  // unnamed
      {0, "Scope", {}},    // no service: no lock
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    HostTestDriver::ResetEngineServices();
    HostTestDriver::OfferPlugInInfoService(c.version);
    ForgetHostPisiService();
    // The service and the code name must be set before the object is built, because the lock has
    // been requested by the time Attached returns.
    HostTestDriver::SetDSPCodeName(c.codeName);
    const auto before = HostTestDriver::RequestedLockNames().size();
    const int live = HostTestDriver::LiveLockCount();
    {
      std::unique_ptr<CProcessDSP> object = Attached(dsp);
      const auto names = HostTestDriver::RequestedLockNames();
      EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(before), names.end()), c.locks);
      EXPECT_TRUE(object->Lock());
      // A second Lock returns false instead of nesting. This holds without a service lock too, so
      // the busy state does not depend on one.
      EXPECT_FALSE(object->Lock());  // inside an exchange already
      EXPECT_TRUE(object->IsBusy());
      object->Unlock();
      EXPECT_FALSE(object->IsBusy());
      object->Unlock();
    }
    EXPECT_EQ(HostTestDriver::LiveLockCount(), live);
  }
}

TEST_F(ProcessDSPTest, StateDataNeedsBlocksThatHoldTheirWords) {
  DSIDSPRecord* dsp = Install({{25, 1, 0x200}})[0];
  std::unique_ptr<CProcessDSP> object = Attached(dsp);
  // Copies no more than the words or the block hold. Seven bytes are one short of the two words
  // asked for below.
  const auto newBlock = [](std::vector<int32_t> words, int32_t size) {
    Handle block = DigiExt::NewBlock()(size);
    std::memcpy(*block, words.data(), std::min<size_t>(words.size() * 4, static_cast<size_t>(size)));
    return block;
  };
  Handle state = newBlock({10, 11}, 8);
  Handle extra = newBlock({20, 21, 22}, 12);
  Handle small = newBlock({1}, 7);
  const std::string null = "CProcessDSP::SetStateData anXStateMem == NULL.";
  const std::string tooSmall = "CProcessDSP::SetStateData anXStateMem valid, but too small!";
  struct Case {
    Handle state;
    Handle extra;
    std::string message;
  };
  for (const Case& c : {Case{nullptr, extra, null}, Case{small, extra, tooSmall}, Case{state, nullptr, null},
                        Case{state, small, tooSmall}}) {
    HostTestDriver::ResetExtension();
    EXPECT_EQ(object->SetStateData(c.state, 2, c.extra, 2, 7, 5, 3, 1, 2), -108);
    EXPECT_EQ(Debugger(), std::vector<std::string>{c.message});
    // Both blocks are checked before the first port call, so a bad second block leaves no
    // half-sent command.
    EXPECT_TRUE(PortCalls(dsp).empty());
  }

  // The command has vector 13 + 58 = 71 and a count of 6 for its data words. Then come the state
  // words, the single words 3 and 7, and last the extra words.
  EXPECT_EQ(object->SetStateData(state, 2, extra, 3, 7, 5, 3, 1, 2), 0);
  EXPECT_EQ(PortCalls(dsp), (std::vector<std::string>{
                                "_DsiDoHostCommandWithDataList@28 71 0 0 6 9 1 2 3 2 5",
                                "_DsiSendLo24of32Check@16 10 11 2 2000000000", "_DsiSendLo24of32@12 3 1000000000",
                                "_DsiSendLo24of32@12 7 1000000000", "_DsiSendLo24of32Check@16 20 21 22 3 2000000000"}));
  EXPECT_FALSE(object->IsBusy());
  for (Handle block : {state, extra, small}) DigiExt::FreeBlock()(block);
}

TEST_F(ProcessDSPTest, ChipWaitsGiveUpAfterThirtyTicks) {
  // With the type 18 card in the set, calls are recorded as register writes; the set without it in
  // the last test gives _Dsi calls.
  const std::vector<DSIDSPRecord*> dsps = Install({{18, 1, 0}, {21, 1, 0}});
  DSIDSPRecord* dsp = dsps[1];
  COnyxChipDSP onyx;
  EXPECT_EQ(onyx.WaitStatus(1), -7201);  // no DSP yet
  onyx.Attach(dsp);
  EXPECT_EQ(onyx.WaitStatus(1), 0);
  Win32TestDriver::UseVirtualClock(true);
  // Each counter read moves the clock on, so the wait runs out without real time passing. Bit 2,
  // held off next, is the mask 4 given to WaitStatus.
  HostTestDriver::AdvanceClockOnEachTimeCounterRead(10);
  HostTestDriver::HoldHostPortBit(dsp, HostPortRegister::kChipStatus, 2, false);
  const uint32_t start = DigiExt::TickCount()();
  EXPECT_EQ(onyx.WaitStatus(4), -7218);
  EXPECT_GE(DigiExt::TickCount()() - start, 30u);
  EXPECT_EQ(onyx.ReadWord(), -1);

  // A DSP that never finishes its last command gets no other.
  HostTestDriver::HoldHostPortBit(dsp, HostPortRegister::kChipCommand, 0, true);
  onyx.HostCommand(5);
  EXPECT_TRUE(PortCalls(dsp).empty());
}

TEST_F(ProcessDSPTest, ChipWritesLoseNoWordWithoutRoom) {
  const std::vector<DSIDSPRecord*> dsps = Install({{18, 1, 0}, {21, 1, 0}});
  DSIDSPRecord* dsp = dsps[1];
  COnyxChipDSP onyx;
  onyx.Attach(dsp);
  const int32_t words[] = {1, 2, 3, 4, 5, 6, 7};
  for (bool room : {true, false}) {
    HostTestDriver::ClearHostPortCalls(dsp);
    // With the bit held off, the words still all go out, once and in order.
    HostTestDriver::HoldHostPortBit(dsp, HostPortRegister::kChipStatus, 1, room);
    onyx.WriteWords(words, 7);
    std::vector<std::string> expected;
    for (int32_t word : words) expected.push_back("data word " + std::to_string(word));
    EXPECT_EQ(PortCalls(dsp), expected) << room;
  }
  HostTestDriver::QueueDSPReplyWords(dsp, {0x800000});
  // A word has 24 bits and bit 23 is its sign, so 0x800000 reads as -2^23.
  EXPECT_EQ(onyx.ReadWord(), -8388608);

  onyx.SetHostFlags(COnyxChipDSP::kHostFlag0 | COnyxChipDSP::kHostFlag2);
  EXPECT_TRUE(onyx.GetHostFlag2());
  EXPECT_FALSE(onyx.GetHostFlag1());
  onyx.ClearHostFlag0();
  // 32 is bit 5 alone, left by kHostFlag2: clearing one flag keeps the other.
  EXPECT_EQ(HostTestDriver::HostPortRegisterValue(dsp, HostPortRegister::kChipControl), 32u);
}

TEST_F(ProcessDSPTest, InAccessorModeFlagsAreTheInterfacesHostBits) {
  const std::vector<DSIDSPRecord*> dsps = Install({{25, 1, 0x200}, {21, 1, 0}});
  std::unique_ptr<CProcessDSP> chip = Attached(dsps[0]);
  auto* c321 = dynamic_cast<C321ChipDSP*>(chip.get());
  ASSERT_NE(c321, nullptr);
  c321->SetHostFlag1();
  EXPECT_TRUE(c321->GetHostFlag1());
  EXPECT_EQ(PortCalls(dsps[0]), (std::vector<std::string>{"_DsiSetHostBit@12 5 1", "_DsiGetHostBit@12 5"}));

  COnyxChipDSP onyx;
  onyx.Attach(dsps[1]);
  // Each flag becomes a host bit call of its own, flag 0 as bit 4 and flag 1 as bit 5.
  onyx.SetHostFlags(COnyxChipDSP::kHostFlag0 | COnyxChipDSP::kHostFlag1);
  EXPECT_EQ(onyx.WaitStatus(4), kDSITimedOut);  // no word waits
  // The mask 3 gets -1 without a port call: the one wait in the list below comes from the mask 4.
  EXPECT_EQ(onyx.WaitStatus(3), -1);
  EXPECT_EQ(PortCalls(dsps[1]), (std::vector<std::string>{"_DsiSetHostBit@12 4 1", "_DsiSetHostBit@12 5 1",
                                                          "_DsiWaitHostBit@16 0 1 1000000000"}));
}

}  // namespace
