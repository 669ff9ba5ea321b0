/*
 * Parses small skins whose DEFINE blocks create new element names, then compares what the KNOB
 * handler received and what was logged. A used name is followed through its base_type links until
 * a name with a handler is reached, collecting default attributes on the way. Trace and log belong
 * to the fixture and grow with every parse, so a test that parses twice clears them in between.
 */
#include "tests/skin/support/SkinParserHarness.h"

namespace Tests {
namespace {

class DefinitionsTest : public SkinParserHarness {
 protected:
  void SetUp() override { Handle({"KNOB"}); }
};

// An attribute on the element beats the definition's default, so size='20' replaces 40. HUGEKNOB
// reaches the KNOB handler through BIGKNOB and inherits size=40, but keeps its own base_type,
// BIGKNOB.
TEST_F(DefinitionsTest, DefinedElementsReachTheirBaseWithDefaults) {
  EXPECT_TRUE(
      Parse("<SKIN><VARIABLE id='s' value='40'/>"
            "<DEFINE><BIGKNOB base_type='KNOB' size='$s$'/><HUGEKNOB base_type='BIGKNOB' color='red'/></DEFINE>"
            "<BIGKNOB/><BIGKNOB size='20'/><HUGEKNOB/></SKIN>"));
  EXPECT_EQ(
      "<KNOB base_type=KNOB size=40> </KNOB> <KNOB base_type=KNOB size=20> </KNOB> "
      "<KNOB base_type=BIGKNOB color=red size=40> </KNOB>",
      Trace());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(DefinitionsTest, RefusedDefinitions) {
  EXPECT_FALSE(Parse("<SKIN><DEFINE><KNOB base_type='X'/></DEFINE></SKIN>"));
  EXPECT_EQ(std::vector<std::string>{"KNOB: you cannot redefine reserved elements. Please choose another name for your "
                                     "definition"},
            Errors());

  log.Clear();
  trace.clear();
  // C and D are accepted because their bases are still unknown when they are made; E closes the
  // loop C, D, E and is the one refused.
  Parse(
      "<SKIN><DEFINE><A size='1'/><B base_type='B'/><C base_type='D'/><D base_type='E'/><E base_type='C'/></DEFINE>"
      "<A/><B/><C/></SKIN>");
  EXPECT_EQ((std::vector<std::string>{
                "A: invalid definition, the mandatory 'base_type' attribute is not defined",
                "B: base_type cannot be the same as the defined element name.",
                "E: base_type leads back to the defined element name through other definitions.",
            }),
            Errors());
  EXPECT_EQ("", Trace());  // C ends at E, which has no handler
}

TEST_F(DefinitionsTest, LongChainsAreRefused) {
  std::string definitions = "<DEFINE><D0 base_type='KNOB' depth='0'/>";
  for (int i = 1; i <= 300; ++i) {
    definitions += "<D" + std::to_string(i) + " base_type='D" + std::to_string(i - 1) + "'/>";
  }
  // D255 passes through 256 definitions, D255 down to D0, and is accepted; D256 would be the
  // 257th.
  Parse("<SKIN>" + definitions + "</DEFINE><D255/><D256/></SKIN>");
  EXPECT_EQ("<KNOB base_type=D254 depth=0> </KNOB>", Trace());
  ASSERT_FALSE(Errors().empty());
  EXPECT_EQ("D256: base_type leads through too many other definitions.", Errors()[0]);
}

TEST_F(DefinitionsTest, ChainsGrownInFrontAreBoundedWhereTheyAreUsed) {
  // Each definition names one made after it, so none is refused where it is
  // made: D0 leads through every one.
  const auto chain = [](int length) {
    // For length 3 this gives D0 to D1, D1 to D2 and D2 to KNOB.
    std::string definitions = "<DEFINE>";
    for (int i = 0; i + 1 < length; ++i) {
      definitions += "<D" + std::to_string(i) + " base_type='D" + std::to_string(i + 1) + "'/>";
    }
    return definitions + "<D" + std::to_string(length - 1) + " base_type='KNOB' end='yes'/></DEFINE>";
  };
  const int bound = Pollux::AppEngine::CDefineParser::kMaxChainLength;
  EXPECT_TRUE(Parse("<SKIN>" + chain(bound) + "<D0/></SKIN>"));
  EXPECT_EQ("<KNOB base_type=D1 end=yes> </KNOB>", Trace());

  const std::string refused =
      "D0: its definition leads through more than " + std::to_string(bound) + " definitions; the element is skipped";
  // One past the bound, then far past it. Only the D0 element is skipped: its child and its next
  // sibling are still dispatched.
  for (const int length : {bound + 1, 100001}) {
    trace.clear();
    log.Clear();
    EXPECT_FALSE(Parse("<SKIN>" + chain(length) + "<D0><KNOB k='inside'/></D0><KNOB k='after'/></SKIN>")) << length;
    EXPECT_EQ("<KNOB k=inside> </KNOB> <KNOB k=after> </KNOB>", Trace()) << length;
    EXPECT_EQ(std::vector<std::string>{refused}, Errors()) << length;
  }
}

TEST_F(DefinitionsTest, RedefiningWarnsAndUndefineForgets) {
  // The later definition wins, hence size=2. Undefining an unknown name is silent, and the last
  // BIG has no handler left to reach.
  EXPECT_TRUE(
      Parse("<SKIN><DEFINE><BIG base_type='KNOB' size='1'/><BIG base_type='KNOB' size='2'/></DEFINE>"
            "<BIG/><UNDEFINE><BIG/><NEVER_DEFINED/></UNDEFINE><BIG/></SKIN>"));
  EXPECT_EQ("<KNOB base_type=KNOB size=2> </KNOB>", Trace());
  EXPECT_EQ(
      std::vector<std::string>{"BIG: this element has already been defined. The new definition overrides the previous "
                               "one."},
      Warnings());
}

}  // namespace
}  // namespace Tests
