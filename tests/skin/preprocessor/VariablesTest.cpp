/*
 * Declares variables in small skins and looks at the text that later elements receive in place of
 * $name$. Values and formula results are both stored as text, and a name that is not set stays in
 * the attribute as written. Variables declared by one parse are gone in the next, while those set
 * on the parser beforehand are visible in it. Substitution is metered by a bounds object, per
 * value and in total, and passing either limit stops the parse.
 */
#include "tests/skin/support/GrowingVariables.h"
#include "tests/skin/support/SkinParserHarness.h"

#include <clocale>

namespace Tests {
namespace {

class VariablesTest : public SkinParserHarness {
 protected:
  // The value the element V receives for "v" after the given variables.
  std::string ValueAfter(const std::string& declarations) {
    std::string value;
    HandleStart("V", [&](const Pollux::Containers::IConstNamedAttributes& attributes) {
      const char* text = attributes.GetAttribute("v");
      value = text != nullptr ? text : "(none)";
      return true;
    });
    Parse("<SKIN>" + declarations + "<V v='$x$'/></SKIN>");
    return value;
  }
};

TEST_F(VariablesTest, ValuesAndFormulasBecomeTexts) {
  // A formula wins over a value in the same element. Results are written without an exponent and
  // with up to 20 digits, so 1/3 shows the digits of the nearest double, and 30000000000 does not
  // overflow an int.
  const struct {
    const char* declarations;
    const char* expected;
  } cases[] = {
      {"<VARIABLE id='x' value='abc'/>", "abc"},
      {"<VARIABLE id='x'/>", ""},
      {"<VARIABLE id='w' value='10'/><VARIABLE id='x' formula='$w$*2'/>", "20"},
      {"<VARIABLE id='x' formula='5/2' value='ignored'/>", "2.5"},
      {"<VARIABLE id='x' formula='1/3'/>", "0.33333333333333331483"},
      {"<VARIABLE id='x' formula='-12'/>", "-12"},
      {"<VARIABLE id='x' formula='30000*1000000'/>", "30000000000"},
  };
  for (const auto& c : cases) {
    log.Clear();
    EXPECT_EQ(c.expected, ValueAfter(c.declarations)) << c.declarations;
    EXPECT_TRUE(Errors().empty()) << c.declarations;
  }
}

TEST_F(VariablesTest, ErrorsAndRedefinitions) {
  // A failing formula leaves the old value in place, although the warning about overwriting has
  // already been logged.
  EXPECT_EQ("old", ValueAfter("<VARIABLE id='x' value='old'/><VARIABLE id='x' formula='2+'/>"));
  EXPECT_EQ(std::vector<std::string>{"x:'2+' is an invalid formula."}, Errors());
  EXPECT_EQ(std::vector<std::string>{"x variable already in use. New definition will overwrite previous one."},
            Warnings());

  log.Clear();
  // The "old" of the parse above is not seen here, so $x$ stays unreplaced.
  EXPECT_EQ("$x$", ValueAfter("<VARIABLE id='x' formula='0/0'/>"));  // no number: refused, never converted
  EXPECT_EQ(std::vector<std::string>{"x:'0/0' is an invalid formula."}, Errors());

  log.Clear();
  EXPECT_FALSE(Parse("<SKIN><VARIABLE value='1'/><VARIABLE id='' value='1'/></SKIN>"));
  EXPECT_EQ(2u, Errors().size());
  EXPECT_EQ("mandatory id for VARIABLE attribute empty or missing", Errors()[0]);

  log.Clear();
  EXPECT_EQ("b", ValueAfter("<VARIABLE id='x' value='a'/><VARIABLE id='x' value='b' override='true'/>"));
  EXPECT_TRUE(Warnings().empty());
  // Only the lower-case 'true' silences the warning; with 'TRUE' the value is still overwritten.
  EXPECT_EQ("b", ValueAfter("<VARIABLE id='x' value='a'/><VARIABLE id='x' value='b' override='TRUE'/>"));
  EXPECT_EQ(1u, Warnings().size());
}

TEST_F(VariablesTest, VariablesSetBeforeTheParseAreVisibleInIt) {
  parser.SetVariable("x", "PLUGIN");
  // An empty name must not disturb the variable set before it.
  parser.SetVariable("", "ignored");
  EXPECT_EQ("PLUGIN", ValueAfter(""));
}

TEST_F(VariablesTest, NumbersReadTheSameUnderACommaLocale) {
  // setlocale returns storage that a later call may overwrite, hence the copy.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no comma locale installed";
  const std::string value = ValueAfter("<VARIABLE id='x' formula='0.25*3'/>");
  // The locale is global to the process, so it is restored before the check and later tests do not
  // run under it.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ("0.75", value);
}

TEST_F(VariablesTest, LocalVariablesEndWithTheirParent) {
  Handle({"V"});
  // A name that ended with its group is no error afterwards: the second V simply receives the text
  // $l$.
  EXPECT_TRUE(
      Parse("<SKIN><VARIABLE id='g' value='global'/>"
            "<GROUP><LOCAL_VARIABLE id='l' value='local'/><LOCAL_VARIABLE id='g' value='changed'/>"
            "<V a='$l$' b='$g$'/></GROUP>"
            "<V a='$l$' b='$g$'/></SKIN>"));
  // The new name is gone after the group; the global it overwrote stays overwritten.
  EXPECT_EQ("<V a=local b=changed> </V> <V a=$l$ b=changed> </V>", Trace());
}

TEST_F(VariablesTest, SubstitutedTextIsBoundedPerValueAndInAll) {
  Handle({"V"});
  Pollux::AppEngine::SSkinLimits limits;
  limits.substitutedValueBytes = 1000;
  limits.substitutedTextBytes = 5000;
  parser.SetBounds(std::make_shared<Pollux::AppEngine::CSkinBounds>(limits));
  // v3 would hold 10,000 bytes.
  EXPECT_FALSE(Parse("<SKIN>" + GrowingVariables(3) + "<V/></SKIN>"));
  EXPECT_EQ(std::vector<std::string>{"VARIABLE: the value of 'value' is refused, past the skin's bound of 1000 bytes "
                                     "in one substituted value; skin parsing stopped."},
            Errors());
  EXPECT_EQ("", Trace());

  // v1 and v2 take 1,100 bytes, each V 1,000 more: the fourth passes 5,000.
  log.Clear();
  // The old object has already counted the text of the first parse, so a new one starts again from
  // zero.
  parser.SetBounds(std::make_shared<Pollux::AppEngine::CSkinBounds>(limits));
  EXPECT_FALSE(
      Parse("<SKIN>" + GrowingVariables(2) + "<REPEAT count='10'><V v='$v2$'/></REPEAT><V k='after'/></SKIN>"));
  EXPECT_EQ(std::vector<std::string>{"V: substituted text is refused, past the skin's bound of 5000 bytes of "
                                     "substituted text; skin parsing stopped."},
            Errors());
  // 1,100 + 3 * 1,000 = 4,100 still fits and the next V would make 5,100. Three elements with a
  // start and an end each give 6 entries.
  EXPECT_EQ(6u, trace.size());
  EXPECT_EQ(std::string::npos, Trace().find("after"));
}

TEST_F(VariablesTest, ExponentialVariablesStopAtTheDefaultBound) {
  // Up to v7 would be a gigabyte; v5 passes 1 MiB and is refused as it grows.
  Handle({"V"});
  // The refusal falls on a VARIABLE, so the parse stops before V is reached and the trace stays
  // empty.
  EXPECT_FALSE(Parse("<SKIN>" + GrowingVariables(7) + "<V v='$v7$'/></SKIN>"));
  EXPECT_EQ(std::vector<std::string>{"VARIABLE: the value of 'value' is refused, past the skin's bound of 1 MiB in "
                                     "one substituted value; skin parsing stopped."},
            Errors());
  EXPECT_EQ("", Trace());
}

}  // namespace
}  // namespace Tests
