/*
 * Parses skins with REPEAT elements and reads the k attributes that the replayed E elements
 * received, which shows both the number of rounds and the index text of each. Counts are formulas,
 * evaluated before the first round; a bad one is an error that carries its line. The number of
 * replayed elements is limited by a bounds object that keeps counting across parses until it is
 * replaced.
 */
#include "tests/skin/support/SkinParserHarness.h"

namespace Tests {
namespace {

class RepeatTest : public SkinParserHarness {
 protected:
  void SetUp() override { Handle({"E"}); }
  // The k attributes the elements E received, joined with ','.
  std::string Ks() const {
    std::string ks;
    for (const auto& event : trace) {
      // "<E k=k1>" has 8 characters: skipping 5 and taking 8 - 6 = 2 leaves "k1" without the
      // closing bracket. End events do not match the prefix.
      if (event.compare(0, 5, "<E k=") == 0) ks += (ks.empty() ? "" : ",") + event.substr(5, event.size() - 6);
    }
    return ks;
  }
};

TEST_F(RepeatTest, IteratesOverCountsAndIndexLists) {
  // Without start the index begins at 0. Zero and negative counts give no rounds and no error. The
  // brackets in the index_list case make the empty middle entry visible.
  const struct {
    const char* repeat;
    const char* expected;
  } cases[] = {
      {"<REPEAT count='3' start='1'><E k='k$index$'/></REPEAT>", "k1,k2,k3"},
      {"<REPEAT count='2*2'><E k='$index$'/></REPEAT>", "0,1,2,3"},
      {"<REPEAT count='0'><E k='$index$'/></REPEAT>", ""},
      {"<REPEAT count='-3'><E k='$index$'/></REPEAT>", ""},
      {"<REPEAT index_list='a;;b'><E k='[$index$]'/></REPEAT>", "[a],[],[b]"},
      {"<REPEAT count='2' index_name='i'><REPEAT count='2' index_name='j'><E k='$i$$j$'/></REPEAT></REPEAT>",
       "00,01,10,11"},
      {"<VARIABLE id='n' value='2'/><REPEAT count='$n$'><E k='$index$'/></REPEAT>", "0,1"},
  };
  for (const auto& c : cases) {
    trace.clear();
    log.Clear();
    EXPECT_TRUE(Parse(std::string("<SKIN>") + c.repeat + "</SKIN>")) << c.repeat;
    EXPECT_EQ(c.expected, Ks()) << c.repeat;
    EXPECT_TRUE(Errors().empty()) << c.repeat;
  }
}

TEST_F(RepeatTest, ElementsAfterARepeatAreDispatchedOnce) {
  // The inner E is replayed with its parent in each round, while the E behind the REPEAT must not
  // be taken into the recording.
  EXPECT_TRUE(Parse("<SKIN><REPEAT count='2'><E k='$index$'><E k='inner'/></E></REPEAT><E k='after'/></SKIN>"));
  EXPECT_EQ("0,inner,1,inner,after", Ks());
}

TEST_F(RepeatTest, InvalidCountsAreReportedWithTheirLine) {
  EXPECT_FALSE(Parse("<SKIN>\n\n<REPEAT count='3+'><E k='$index$'/></REPEAT></SKIN>"));
  EXPECT_EQ("", Ks());
  EXPECT_EQ(std::vector<std::string>{"Line 3:'3+' is an invalid formula."}, Errors());

  // A formula without a number is refused the same way, never converted.
  log.Clear();
  EXPECT_FALSE(Parse("<SKIN><REPEAT count='0/0'><E k='$index$'/></REPEAT></SKIN>"));
  EXPECT_EQ(std::vector<std::string>{"Line 1:'0/0' is an invalid formula."}, Errors());
}

TEST_F(RepeatTest, IndexListOverridesCountWithAWarning) {
  EXPECT_TRUE(Parse("<SKIN><REPEAT count='5' index_list='x;y'><E k='$index$'/></REPEAT></SKIN>"));
  EXPECT_EQ("x,y", Ks());
  EXPECT_EQ(std::vector<std::string>{"REPEAT: index_list attribute overrides count attribute"}, Warnings());
}

TEST_F(RepeatTest, HugeCountsSaturateAndStopAtTheReplayBudget) {
  Pollux::AppEngine::SSkinLimits limits;
  limits.replaysPerRun = 1000;
  parser.SetBounds(std::make_shared<Pollux::AppEngine::CSkinBounds>(limits));
  // The product is 10^18, far beyond a 32-bit int. If it wrapped to a negative number the REPEAT
  // would do nothing, and the bound would not be reached.
  EXPECT_FALSE(Parse("<SKIN><REPEAT count='1000000*1000000*1000000'><E k='$index$'/></REPEAT><E k='after'/></SKIN>"));
  ASSERT_EQ(1u, Errors().size());
  EXPECT_EQ("REPEAT: the replayed element is refused, past the skin's bound of 1000 replayed elements in one parse; skin "
            "parsing stopped.",
            Errors()[0]);
  EXPECT_EQ(std::string::npos, Ks().find("after"));  // the run stops there

  // Start plus index never overflows (within bounds of its own: the run
  // above exhausted those).
  trace.clear();
  log.Clear();
  parser.SetBounds(nullptr);
  // The second index is 2147483648, one more than a 32-bit int can hold.
  EXPECT_TRUE(Parse("<SKIN><REPEAT count='2' start='2147483647'><E k='$index$'/></REPEAT></SKIN>"));
  EXPECT_EQ("2147483647,2147483648", Ks());
}

}  // namespace
}  // namespace Tests
