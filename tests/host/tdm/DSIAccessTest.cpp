/*
 * Checks the layer that reads and writes DSP, card and shell records either directly or through
 * functions bound by name from the card interface, together with helpers for channel formats,
 * fixed point, handles and client messages. The mode tests offer cards first and bind second,
 * because binding picks the mode from the cards it finds. Mode, bindings and driver state are
 * global, so the fixture resets them on both sides of a test. The count of bound calls shows which
 * way an access went.
 */
#include "host/tdm/DSIAccess.h"

#include "host/library/errors/DAEError.h"
#include "host/tdm/DSIUtilities.h"
#include "hostdriver/Cards.h"
#include "hostdriver/Extension.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <vector>

namespace {

class DSIAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
  }
  void TearDown() override {
    ResetDSIAccessLayer();
    HostTestDriver::ResetCards();
    HostTestDriver::ResetExtension();
  }

  // The DSPs of the card list in order.
  static std::vector<DSIDSPRecord*> DSPs() {
    std::vector<DSIDSPRecord*> dsps;
    for (DSIDSPRecord* dsp = GetDSPList(); dsp != nullptr; dsp = dsp->next) dsps.push_back(dsp);
    return dsps;
  }
};

TEST_F(DSIAccess, WithoutACardOfType18EveryAccessGoesThroughTheInterface) {
  // An entry gives the card type, its number of DSPs and their core bits.
  HostTestDriver::OfferCards({{25, 2, 0x200}});
  ASSERT_EQ(BindDSIFunctions(), 0);
  EXPECT_TRUE(IsDSIAccessorMode());
  EXPECT_NE(GetBoundDSIFunction("_DsiGetDSPClientVal@8"), nullptr);

  DSIDSPRecord* dsp = DSPs()[1];
  const int before = HostTestDriver::DSIBoundCallCount();
  ASSERT_EQ(SetDSPClientValue(dsp, 77), 0);
  intptr_t value = 0;
  ASSERT_EQ(GetDSPClientValue(dsp, &value), 0);
  EXPECT_EQ(value, 77);
  // One call for the write and one for the read, so neither went to the record directly.
  EXPECT_EQ(HostTestDriver::DSIBoundCallCount(), before + 2);
  EXPECT_TRUE(IsDSP321(dsp));
  EXPECT_TRUE(IsAnyDSPTDM2());
  // Starts at 1 to show that the call stores a 0 and does not just leave the variable alone.
  uintptr_t address = 1;
  EXPECT_EQ(GetDSPBusSyncAddress(dsp, &address), 0);
  EXPECT_EQ(address, 0u);

  // Binding again keeps the mode, even with a card of type 18 installed now.
  HostTestDriver::OfferCards({{18, 1, 0}});
  // Unbinding drops the functions but not the mode; it takes ResetDSIAccessLayer to make the layer
  // direct again.
  UnbindDSIFunctions();
  ASSERT_EQ(BindDSIFunctions(), 0);
  EXPECT_TRUE(IsDSIAccessorMode());
}

TEST_F(DSIAccess, ACardOfType18KeepsTheDirectReadsOfTheRecords) {
  HostTestDriver::OfferCards({{18, 1, 0}, {28, 4, 0}, {31, 4, 0x10}});
  ASSERT_EQ(BindDSIFunctions(), 0);
  EXPECT_FALSE(IsDSIAccessorMode());
  const int before = HostTestDriver::DSIBoundCallCount();

  const std::vector<DSIDSPRecord*> dsps = DSPs();
  // The list follows the order of the cards: index 0 is on type 18, 1 to 4 on type 28 and 5 to 8
  // on type 31.
  ASSERT_EQ(dsps.size(), 9u);
  EXPECT_FALSE(IsPrestoDSP(dsps[4]));  // type 28, index 3
  EXPECT_TRUE(IsPrestoDSP(dsps[3]));   // type 28, index 2
  EXPECT_TRUE(IsPrestoDSP(dsps[8]));   // type 31, index 3
  EXPECT_TRUE(IsDSPOnCardType18(dsps[0]));
  EXPECT_TRUE(HasDSPCoreBit4(dsps[5]));
  EXPECT_FALSE(IsDSP321(dsps[5]));
  EXPECT_TRUE(IsCardPresent(31));
  EXPECT_FALSE(IsCardPresent(20));
  EXPECT_TRUE(IsCardPresent(29));                          // a DSP of the TDM2 class
  EXPECT_EQ(HostTestDriver::DSIBoundCallCount(), before);  // nothing asked of the interface

  // A driver of -1 marks a card type that has none. The call still answers 0 for it, so a caller
  // has to look at the value and not only at the result.
  struct {
    int32_t card;
    int32_t driver;
  } const drivers[] = {{10, 0x430},  {18, 0xEE20}, {20, 0xEE80}, {21, 0xEE90}, {25, 0xEEC0},
                       {26, 0xEEC0}, {28, 0xEEC0}, {31, 0xEEC0}, {30, -1},     {22, -1}};
  for (const auto& row : drivers) {
    // These records are in no list; direct mode needs only their fields. They are filled by
    // position, so a change to either record's layout must be followed here.
    DSICardRecord card{nullptr, row.card, nullptr, 0};
    DSIDSPRecord dsp{nullptr, nullptr, 0, &card, 0, nullptr, {}, 0};
    int32_t type = 0;
    EXPECT_EQ(GetDSPDriverType(&dsp, &type), 0);
    EXPECT_EQ(type, row.driver) << row.card;
  }

  DSIShellRecord* shell = nullptr;
  ASSERT_EQ(CreateDSIShell(&shell), 0);
  // A new shell has no DSP code, so the flag must go from 0 to 1.
  uint8_t isNull = 0;
  EXPECT_EQ(IsShellDSPCodeNull(shell, &isNull), 0);
  EXPECT_EQ(isNull, 1);
  EXPECT_EQ(SetShellID(shell, 0x53484C4C), 0);
  uint32_t id = 0;
  EXPECT_EQ(GetShellID(shell, &id), 0);
  EXPECT_EQ(id, 0x53484C4Cu);
  EXPECT_EQ(DestroyDSIShell(shell), 0);
}

TEST_F(DSIAccess, MissingNamesLeaveTheirAccessorsUnbound) {
  HostTestDriver::OfferCards({{26, 2, 0}});
  // Withheld before binding, since that is when names are looked up. The binding still succeeds,
  // and the accessor without a function answers false instead of falling back to the record.
  HostTestDriver::WithholdDSIName("_DsiIsPresto@8");
  ASSERT_EQ(BindDSIFunctions(), 0);
  ASSERT_TRUE(IsDSIAccessorMode());
  for (DSIDSPRecord* dsp : DSPs()) EXPECT_FALSE(IsPrestoDSP(dsp));  // type 26 would be Presto
  EXPECT_EQ(GetBoundDSIFunction("_DsiIsPresto@8"), nullptr);

  // Without the last name the layer stays direct.
  ResetDSIAccessLayer();
  // This name decides the whole binding: without it the call answers -7053 and the mode stays off,
  // although no card of type 18 is installed.
  HostTestDriver::WithholdDSIName("_DsiSetShellHostCodeHandler@8");
  EXPECT_EQ(BindDSIFunctions(), -7053);
  EXPECT_FALSE(IsDSIAccessorMode());
}

TEST_F(DSIAccess, ADriverThatCannotStartIsThrown) {
  // Nothing is bound yet, so the first query has to start the driver itself, and the driver's
  // result comes out as the code of the exception.
  HostTestDriver::SetInitSADriverResult(-36);
  try {
    IsCardPresent(18);
    FAIL() << "nothing was thrown";
  } catch (const CDAEError& error) {
    EXPECT_EQ(error.GetCode(), -36);
  }
}

TEST(DSIUtilities, ChannelFormatCounts) {
  // Indexed by format code. Some codes share a count, such as 3 and 4 with four channels, so a
  // count does not lead back to a single code.
  const int16_t counts[] = {1, 2, 3, 4, 4, 5, 6, 6, 7, 7, 8};
  for (int16_t code = 0; code <= 10; ++code) EXPECT_EQ(GetFormatChannelCount(code), counts[code]) << code;
  for (int16_t code : {int16_t{-1}, int16_t{11}}) {
    try {
      GetFormatChannelCount(code);
      // ADD_FAILURE does not leave the test, so the second code is tried even if the first one
      // fails.
      ADD_FAILURE() << code;
    } catch (const CDAEError& error) {
      EXPECT_EQ(error.GetCode(), -7401);
    }
  }
  EXPECT_TRUE(IsFormatWithExtraChannel(8));
  EXPECT_FALSE(IsFormatWithExtraChannel(7));
}

TEST(DSIUtilities, FixedPointRoundingAndBitStrings) {
  EXPECT_DOUBLE_EQ(Fixed24ToFloat(0x400000), 0.5);
  // Input past 24 bits is held to the 24-bit limits before the division, which gives just under 1
  // above and exactly -1 below.
  EXPECT_DOUBLE_EQ(Fixed24ToFloat(0x7FFFFFFF), 0x7FFFFF / 8388608.0);
  EXPECT_DOUBLE_EQ(Fixed24ToFloat(-0x7FFFFFFF), -1.0);
  EXPECT_EQ(FloatToFixed24(0.5, 1.0, -1.0), 0x400000);
  // 1.0 would scale to 0x800000, one more than 24 signed bits can hold, so it becomes 0x7FFFFF.
  // -1.0 fits as -0x800000, which is also where -1.5 ends.
  EXPECT_EQ(FloatToFixed24(1.0, 1.0, -1.0), 0x7FFFFF);
  EXPECT_EQ(FloatToFixed24(-1.5, 1.0, -1.0), -0x800000);
  EXPECT_EQ(FloatToFixed24(-0.1), static_cast<int32_t>(-0.1 * 8388608.0));  // truncated
  EXPECT_EQ(FloatToFixed24(1e300), 0x7FFFFF);
  EXPECT_EQ(FloatToFixed24(std::nan("")), INT32_MIN);  // never an undefined conversion
  // 2.5 gives 2, where rounding halves away from zero would give 3.
  EXPECT_EQ(RoundToInt(2.5), 2);
  EXPECT_EQ(RoundToInt(-2.6), -3);
  EXPECT_EQ(RoundToInt(7.49), 7);
  // a and b are equal but separate objects, so comparing addresses shows that a reference comes
  // back and that a tie goes to the first argument.
  const int32_t a = 3, b = 3, c = 1;
  EXPECT_EQ(&MinByValue(a, b), &a);
  EXPECT_EQ(&MinByValue(a, c), &c);

  // The highest bit comes first, and the width of 6 puts two zeros before 1011.
  EXPECT_EQ(FormatBitString(0b1011, 6), "001011");
  EXPECT_EQ(ParseBitString("001011"), 0b1011u);
  EXPECT_THROW(ParseBitString("0120"), CDAEError);
}

TEST(DSIUtilities, FloatingPointTrapsChangeOnlyTheirTwoMasks) {
  const unsigned before = _mm_getcsr();
  UnmaskFloatingPointTraps();
  // In the SSE control register bit 8 masks the denormal trap and bit 11 the underflow trap,
  // together 0x0900. A set bit holds the trap back, so unmasking clears both.
  EXPECT_EQ(_mm_getcsr(), before & ~0x0900u);
  MaskFloatingPointTraps();
  EXPECT_EQ(_mm_getcsr(), before | 0x0900u);
  // The register belongs to the thread, so later tests would otherwise run with the changed masks.
  _mm_setcsr(before);
}

TEST(DSIUtilities, BadHandlesAreReportedToTheHostsDebugger) {
  HostTestDriver::ResetExtension();
  char* data = nullptr;
  // A null master pointer is as bad as a null handle. Each reports one message, hence two below,
  // and the valid handle reports none.
  EXPECT_FALSE(IsValidHandle(&data));
  EXPECT_FALSE(IsValidHandle(nullptr));
  alignas(8) static char block[8];
  char* master = block;
  EXPECT_TRUE(IsValidHandle(&master));
  const std::vector<std::string> messages = HostTestDriver::DebuggerMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], ";printf \"IsValidHandle bad handle:%d\" rd0");
  EXPECT_EQ(messages[0].size(), 41u);
  HostTestDriver::ResetExtension();
}

TEST(DSIUtilities, ClientMessagesGoToLoggersThatListenUntilOneFails) {
  HostTestDriver::ResetCards();
  const uint32_t logger = 0x4C677250;               // 'LgrP'
  HostTestDriver::AddDSIClient(logger, 1, -1);      // -1 counts as success
  HostTestDriver::AddDSIClient(0x41424344, 1, -5);  // not a logger
  HostTestDriver::AddDSIClient(logger, 0, -5);      // takes no messages
  HostTestDriver::AddDSIClient(logger, 1, -9);
  HostTestDriver::AddDSIClient(logger, 1, 0);  // not reached
  EXPECT_EQ(SendDSIClientMessage(42), -9);
  // Two of the five clients got the message: the walk went on after -1, and -9 ended it and became
  // the answer.
  const auto sent = HostTestDriver::SentDSIMessages();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].what, 1002);
  EXPECT_EQ(sent[1].size, 4);
  EXPECT_EQ(sent[1].argument, 42);

  DsiPrintfFormatted("dsp %d of %s", 3, "card");
  EXPECT_EQ(HostTestDriver::DSIPrintedTexts(), std::vector<std::string>{"dsp 3 of card"});
  EXPECT_EQ(GetDAEIACFUnknown(1), -1);  // the engine offers no component object
  WaitTimeUnits(5);                     // ends on any clock
  HostTestDriver::ResetCards();
}

}  // namespace
