/*
 * Checks how a stem list maps ports, counted from 1, to a stem and a channel counted from 0, keeps
 * a flag for each channel and fills in the host's stem records. The list tests start from the
 * fixture's two stems, which cover ports 1 to 3, and also probe ports and positions outside them.
 * Lookups by port answer neutral values there, while GetStem throws. The last test looks at single
 * stem records without a list.
 */
#include "host/library/stems/StemList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/library/errors/DAEError.h"

namespace {

// Runs the action and answers the code of the CDAEError it throws, or 0 if it throws nothing. Only
// lambdas without captures convert to this pointer type, which is why the list is passed along as
// an argument.
int32_t CodeOf(void (*action)(CStemList&), CStemList& list) {
  try {
    action(list);
  } catch (const CDAEError& error) {
    return error.GetCode();
  }
  return 0;
}

// Stereo from port 1 and mono from port 3.
class StemListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // AddStem answers the channels held so far: 2 after the stereo stem, then 2 + 1 = 3.
    EXPECT_EQ(2, list.AddStem(new CAOSInfo(1, 1, "Front", -1)));
    EXPECT_EQ(3, list.AddStem(new CAOSInfo(0, 3, "Centre", 0)));
  }
  CStemList list;
};

TEST_F(StemListTest, MapsPortsToStemAndChannel) {
  EXPECT_EQ(2, list.GetNumStems());
  EXPECT_EQ(3, list.GetTotalChannels());
  struct Case {
    int32_t port, stem, channel;
  } cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 1, 0}, {4, -1, -1}, {0, -1, -1}};
  for (const Case& c : cases) {
    // No case expects 7, so a port outside every stem must overwrite both outputs with -1.
    int32_t stem = 7, channel = 7;
    EXPECT_EQ(c.stem >= 0, list.FindPort(c.port, &stem, &channel)) << c.port;
    EXPECT_EQ(c.stem, stem) << c.port;
    EXPECT_EQ(c.channel, channel) << c.port;
  }
  EXPECT_TRUE(list.IsPortInStem(3));
  EXPECT_FALSE(list.IsPortInStem(4));
}

TEST_F(StemListTest, PortFlagsLiveInTheirStemsChannel) {
  EXPECT_EQ(0, list.GetPortFlag(2));
  EXPECT_EQ(0, list.SetPortFlag(2, 9));
  // No stem holds port 4: setting its flag still answers 0, but reading it below gives 1, not the
  // 9 set here.
  EXPECT_EQ(0, list.SetPortFlag(4, 9));
  EXPECT_EQ(9, list.GetPortFlag(2));
  EXPECT_EQ(9, list.GetStem(0)->GetChannelFlag(1));
  EXPECT_EQ(0, list.GetPortFlag(1));
  EXPECT_EQ(1, list.GetPortFlag(4));
  EXPECT_EQ(1, list.GetStem(1)->GetChannelFlag(-1));
  EXPECT_EQ(1, list.GetStem(1)->GetChannelFlag(1));
  list.GetStem(1)->SetChannelFlag(5, 3);  // outside the stem: ignored
}

TEST_F(StemListTest, ReportsEnabledStemsWholeAndDisabledOnesByTheirWordOnly) {
  SFicPlugInStemInfo info;
  // A field that still reads 0x55555555 afterwards was never written.
  std::memset(&info, 0x55, sizeof(info));
  list.GetStemInfo(0, &info);
  EXPECT_EQ(1, info.fEnabled);
  EXPECT_EQ(1, info.fFirstPort);
  EXPECT_EQ(1, info.fStemFormat);
  EXPECT_STREQ("Front", info.fName);

  std::memset(&info, 0x55, sizeof(info));
  list.GetStemInfo(1, &info);
  EXPECT_EQ(0, info.fEnabled);
  EXPECT_EQ(0x55555555, info.fFirstPort);

  std::memset(&info, 0x55, sizeof(info));
  // Positions just past the end and below zero leave the record untouched, the enabled word
  // included.
  list.GetStemInfo(2, &info);
  list.GetStemInfo(-1, &info);
  EXPECT_EQ(0x55555555, info.fEnabled);
}

TEST_F(StemListTest, OverlappingStemsGiveThePortToTheFirst) {
  // The new stem covers ports 2 and 3, already the second channel of stem 0 and the only channel
  // of stem 1.
  list.AddStem(new CAOSInfo(1, 2, "Over", 1));
  int32_t stem, channel;
  ASSERT_TRUE(list.FindPort(3, &stem, &channel));
  EXPECT_EQ(1, stem);
  ASSERT_TRUE(list.FindPort(2, &stem, &channel));
  EXPECT_EQ(0, stem);
  EXPECT_EQ(1, channel);
}

TEST_F(StemListTest, RefusesNullStemsPositionsOutsideAndFormatsWithoutChannels) {
  EXPECT_EQ(-7053, CodeOf([](CStemList& l) { l.AddStem(nullptr); }, list));
  EXPECT_EQ(-7103, CodeOf([](CStemList& l) { l.GetStem(2); }, list));
  EXPECT_EQ(-7103, CodeOf([](CStemList& l) { l.GetStem(-1); }, list));
  EXPECT_EQ(-7401, CodeOf([](CStemList& l) { l.AddStem(new CAOSInfo(11, 1, "", 1)); }, list));
  // The refused adds left the total at the fixture's 3 channels.
  EXPECT_EQ(3, list.GetTotalChannels());
}

TEST(AOSInfoTest, UnsetStemAndLongNames) {
  CAOSInfo unset;
  EXPECT_EQ(-1, unset.GetRecord().fEnabled);
  EXPECT_EQ(-100, unset.GetRecord().fStemFormat);
  EXPECT_EQ(0, unset.GetChannelCount());

  const std::string longName(300, 'n');
  CAOSInfo named(10, 5, longName.c_str(), 1);
  EXPECT_EQ(8, named.GetChannelCount());
  // The 300 characters are cut to 255 and still end in a terminator.
  EXPECT_EQ(255u, std::strlen(named.GetRecord().fName));
}

}  // namespace
