/*
 * Drives a test card through the registers and calls that a DSP driver uses, and checks what the
 * test driver answers and records. A test offers a card, takes its record from GetDSPList, then
 * uses the addresses in that record or calls the shell functions. Replies, held bits and refusals
 * are set up beforehand through HostTestDriver. That state is shared by the whole process, so the
 * fixture puts it back around each test.
 */
#include "CardRegisters.h"
#include "DSI.h"
#include "DigiExt.h"
#include "HostRequests.h"
#include "hostdriver/Cards.h"
#include "hostdriver/Engine.h"
#include "hostdriver/Extension.h"
#include "testdriver/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using HostTestDriver::HostPortRegister;

class CardInterface : public ::testing::Test {
 protected:
  void SetUp() override { HostTestDriver::ResetCards(); }
  // SetUp clears only the cards, so the extension, mask answers, received requests and virtual
  // clock have to be undone here, or they would carry over into the next test.
  void TearDown() override {
    HostTestDriver::ResetCards();
    HostTestDriver::ResetExtension();
    HostTestDriver::SetDSPMaskAnswers({}, {});
    HostTestDriver::ClearReceivedRequests();
    Win32TestDriver::UseVirtualClock(false);
  }
  // Byte registers are reached by offset from the first address alone. The offsets used below (7,
  // 11, 15, 23, 27, 31) are each the last byte of a four-byte slot.
  static volatile UCHAR* Byte(DSIDSPRecord* dsp, uintptr_t offset) {
    return reinterpret_cast<volatile UCHAR*>(dsp->info.hostPortRegisters[0] + offset);
  }
  // Here the index picks a separate address from the table.
  static volatile ULONG* Word(DSIDSPRecord* dsp, int index) {
    return reinterpret_cast<volatile ULONG*>(dsp->info.hostPortRegisters[index]);
  }
};

TEST_F(CardInterface, RegistersAnswerAsAnIdleDSP) {
  HostTestDriver::OfferCards({{21, 1, 0, true}});
  DSIDSPRecord* dsp = GetDSPList();
  // Classic layout: a command is taken at once; the port is empty and ready.
  WRITE_REGISTER_UCHAR(Byte(dsp, 7), 0x97);
  // Taking the command clears bit 7, so 0x97 reads back as 0x17.
  EXPECT_EQ(READ_REGISTER_UCHAR(Byte(dsp, 7)), 0x17);
  EXPECT_EQ(READ_REGISTER_UCHAR(Byte(dsp, 11)), 0x06);
  HostTestDriver::QueueDSPReplyWords(dsp, {0x123456});
  EXPECT_EQ(READ_REGISTER_UCHAR(Byte(dsp, 11)) & 1, 1);  // receive-full
  // The word is read from its high byte down. Reading offset 31 removes it, so that read has to
  // come last.
  EXPECT_EQ(READ_REGISTER_UCHAR(Byte(dsp, 23)), 0x12);
  EXPECT_EQ(READ_REGISTER_UCHAR(Byte(dsp, 27)), 0x34);
  EXPECT_EQ(READ_REGISTER_UCHAR(Byte(dsp, 31)), 0x56);  // the low byte takes the word
  EXPECT_EQ(READ_REGISTER_UCHAR(Byte(dsp, 11)) & 1, 0);
  HostTestDriver::HoldHostPortBit(dsp, HostPortRegister::kCommandVector, 7, true);
  EXPECT_EQ(READ_REGISTER_UCHAR(Byte(dsp, 7)), 0x97);

  // Chip layout: the same through five words.
  WRITE_REGISTER_ULONG(Word(dsp, 2), 127);
  // In this layout bit 0 is the one that clears, so 127 becomes 126.
  EXPECT_EQ(READ_REGISTER_ULONG(Word(dsp, 2)), 126u);
  WRITE_REGISTER_ULONG(Word(dsp, 3), 0xABCDEF);
  EXPECT_EQ(READ_REGISTER_ULONG(Word(dsp, 1)), 0x03u);
  HostTestDriver::SetDSPHostBit(dsp, 8, true);  // the DSP's flag 4
  HostTestDriver::QueueDSPReplyWords(dsp, {-1});
  // The queued word and the flag add 0x04 and 0x10 to the idle 0x03, which makes 0x17.
  EXPECT_EQ(READ_REGISTER_ULONG(Word(dsp, 1)), 0x17u);
  // Words are 24 bits wide, so -1 arrives as 0xFFFFFF.
  EXPECT_EQ(READ_REGISTER_ULONG(Word(dsp, 4)), 0xFFFFFFu);
  EXPECT_EQ(READ_REGISTER_ULONG(Word(dsp, 4)), 0u);  // nothing more waits

  std::vector<std::string> calls;
  for (const auto& call : HostTestDriver::HostPortCalls(dsp)) calls.push_back(call.what);
  // One command came from each layout, and the data word is 0xABCDEF. Register reads leave no
  // entry.
  EXPECT_EQ(calls, (std::vector<std::string>{"command", "command", "data word"}));

  // The card's bus-sync register counts its reads; memory no card maps is memory.
  READ_REGISTER_ULONG(reinterpret_cast<volatile ULONG*>(dsp->card->busSyncAddress));
  READ_REGISTER_UCHAR(Byte(dsp, 15));
  EXPECT_EQ(HostTestDriver::HostPortSyncReads(dsp), 2);
  ULONG plain = 0;
  WRITE_REGISTER_ULONG(&plain, 42);
  EXPECT_EQ(READ_REGISTER_ULONG(&plain), 42u);
}

TEST_F(CardInterface, ShellsLoadAndResetWhileEveryCallIsRecorded) {
  HostTestDriver::OfferCards({{18, 1, 0}});
  DSIDSPRecord* dsp = GetDSPList();
  DSIShellRecord* standard = GetShellList();
  ASSERT_EQ(standard, HostTestDriver::StandardShell());
  EXPECT_EQ(standard->isStandard, 1);
  EXPECT_EQ(DsiLoadShell(dsp, standard, nullptr), 0);
  EXPECT_EQ(dsp->shell, standard);
  EXPECT_EQ(ResetDSP(dsp), 0);
  EXPECT_EQ(dsp->shell, nullptr);
  HostTestDriver::SetDSIFunctionAnswer("DsiLoadShell", -3);
  EXPECT_EQ(DsiLoadShell(dsp, standard, nullptr), -3);
  EXPECT_EQ(dsp->shell, nullptr);  // a refused shell does not load
  HostTestDriver::SetDSPCodeName("Scope");
  unsigned char name[256] = {};
  EXPECT_EQ(SGetDSPCodeInfo(dsp, 1, name), 0);
  // The name is a Pascal string: its length is in the first byte and the text follows.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name) + 1, name[0]), "Scope");
  EXPECT_EQ(SChangeYBits(dsp, 1, 2, 3), 0);
  const auto calls = HostTestDriver::DSIShellCalls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[4].function, "SChangeYBits");
  EXPECT_EQ(calls[4].arguments, (std::vector<intptr_t>{1, 2, 3}));
}

TEST_F(CardInterface, TheTimeCounterCanMoveTheVirtualClock) {
  Win32TestDriver::UseVirtualClock(true);
  HostWideCounter counter{};
  const uint64_t start = Win32TestDriver::NowMilliseconds();
  DigiExt::ReadTimeCounter()(&counter);
  EXPECT_EQ(Win32TestDriver::NowMilliseconds(), start);
  // Until this call a read leaves the clock alone; after it, two reads of 10 ms each give start +
  // 20.
  HostTestDriver::AdvanceClockOnEachTimeCounterRead(10);
  DigiExt::ReadTimeCounter()(&counter);
  DigiExt::ReadTimeCounter()(&counter);
  EXPECT_EQ(Win32TestDriver::NowMilliseconds(), start + 20);
}

TEST_F(CardInterface, TheHostWritesTheMasksItIsAskedFor) {
  HostCallbackProc callback = HostTestDriver::HostCallback();
  // Copies the record into a block, passes it to the callback and frees it. Answers must therefore
  // go through pointers inside the record, since the block is gone on return.
  const auto send = [&](int16_t code, const auto& record) {
    Handle block = DigiExt::NewBlock()(static_cast<int32_t>(sizeof record));
    std::memcpy(*block, &record, sizeof record);
    const OSErr result = callback(code, nullptr, block);
    DigiExt::FreeBlock()(block);
    return result;
  };
  // The nonzero start value shows whether the words were left alone or overwritten with zero.
  int32_t masks[2] = {0xFC00, 0xFC00};
  int32_t mask = 0;
  send(HostRequest::kValuesAndPointer, HostRequestWithPointer{1, 2, 2, masks});
  send(HostRequest::kThreeValues, HostRequestFourValues{{1, 2, reinterpret_cast<intptr_t>(&mask), 0}});
  EXPECT_EQ(masks[0], 0xFC00);  // nothing set: the words stay
  EXPECT_EQ(mask, 0);
  HostTestDriver::SetDSPMaskAnswers({0x11, 0x22}, {0x33});
  send(HostRequest::kValuesAndPointer, HostRequestWithPointer{1, 2, 2, masks});
  send(HostRequest::kThreeValues, HostRequestFourValues{{1, 2, reinterpret_cast<intptr_t>(&mask), 0}});
  EXPECT_EQ(masks[0], 0x11);
  EXPECT_EQ(masks[1], 0x22);
  EXPECT_EQ(mask, 0x33);
}

}  // namespace
