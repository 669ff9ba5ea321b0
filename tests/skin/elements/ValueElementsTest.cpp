/*
 * Verifies how PARAM, STRING and CURVE attributes become ranges, defaults, descriptions and
 * displayed text. Most tests parse a MODEL body, fetch an object by id and compare its info, or
 * the text its formatter makes of a value. The harness log is part of the result: level 0 holds
 * errors and level 1 warnings, and the tests compare the messages themselves or their number. The
 * last test needs no model and calls the attribute word parsers directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/NamedAttributes.h"
#include "dsp/valuetext/EnumToText.h"
#include "tests/skin/support/ModelFactoryHarness.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using namespace Pollux::DataModel;
using Strings = std::vector<std::string>;
using Tests::CModelFactoryHarness;

namespace {

// The formatter hands back an array through the reference argument and the caller must free it, so
// the text is copied before the delete. A null result becomes an empty string.
std::string Text(const Objects::IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText()->ValueToText(value, text);
  std::string result = text != nullptr ? text : "";
  delete[] text;
  return result;
}

class ValueElementsTest : public ::testing::Test {
 protected:
  // Parses one MODEL body with every declared object built.
  bool Parse(const std::string& body) { return h.factory.ParseText(("<MODEL>" + body + "</MODEL>").c_str(), false); }
  // The id must name a parameter that has been built, because the lookup result is dereferenced at
  // once.
  const Objects::IConstParamInfo& Info(const char* id) { return h.Find<ICaptureParam>(id)->GetInfo(); }

  CModelFactoryHarness h;
};

TEST_F(ValueElementsTest, ParamRangeDefaultsAndClamping) {
  ASSERT_TRUE(
      Parse("<PARAM id='plain'/><PARAM id='flag' type='boolean'/>"
            "<PARAM id='gain' min='-6' max='6' default='2' unit='dB' name='Gain' comment='Output gain'/>"));
  auto* plain = h.Find<ICaptureParam>("plain");
  // With neither min nor max given, the upper bound is 0, so 5 comes back as 0.
  plain->SetValue(5);
  EXPECT_EQ(plain->GetValue(), 0);
  // The boolean type supplies the maximum of 1 by itself; no max attribute is given.
  EXPECT_EQ(Info("flag").GetMax(), 1);
  EXPECT_EQ(Info("flag").GetType(), 0);
  auto* gain = h.Find<ICaptureParam>("gain");
  EXPECT_EQ(gain->GetValue(), 2);
  EXPECT_STREQ(Info("gain").GetName(), "Gain");
  EXPECT_STREQ(Info("gain").GetUnit(), "dB");
  EXPECT_STREQ(Info("gain").GetDescription(), "Output gain");
  EXPECT_EQ(Text(Info("gain"), 1.26), "1.3");  // "%.1f" unless told otherwise
  gain->SetValue(10);
  EXPECT_EQ(gain->GetValue(), 6);
}

TEST_F(ValueElementsTest, EnumerationLabelsFollowTheMinimumAndTheirString) {
  ASSERT_TRUE(
      Parse("<PARAM id='mode' type='enumeration' min='0' enum_values='Flow;Loop;Trigger'/>"
            "<PARAM id='wide' type='enumeration' min='0' max='5' enum_values='a;b;c'/>"
            "<PARAM id='one' type='enumeration' min='1' enum_values='x;y;z'/>"
            "<PARAM id='bare' type='enumeration' max='3'/>"));
  // Without a max attribute the maximum follows from the labels: min + count - 1, here 0 + 3 - 1 =
  // 2.
  EXPECT_EQ(Info("mode").GetMax(), 2);
  EXPECT_EQ(Info("mode").GetType(), 1);
  EXPECT_EQ((Strings{Text(Info("mode"), 0), Text(Info("mode"), 1), Text(Info("mode"), 2)}),
            (Strings{"Flow", "Loop", "Trigger"}));
  // The single warning belongs to the parameter "wide", whose max of 5 does not fit three labels.
  // The labels win, so its maximum becomes 2.
  EXPECT_EQ(h.Messages(1),
            (Strings{"the number of values in the enumeration list is different from specified min/max range"}));
  EXPECT_EQ(Info("wide").GetMax(), 2);
  // Labels are counted from the minimum, not from 0: with min 1, value 1 shows the first label and
  // 3 the third.
  EXPECT_EQ(Text(Info("one"), 1), "x");
  EXPECT_EQ(Text(Info("one"), 3), "z");
  // An enumeration without labels falls back to the number format.
  EXPECT_EQ(Text(Info("bare"), 2), "2.0");

  // The label list is a string object of its own, and setting it changes the displayed text
  // without another parse.
  auto* labels = h.Find<ICaptureString>("mode.enum_values");
  ASSERT_NE(labels, nullptr);
  EXPECT_STREQ(labels->GetInfo().GetName(), "Enum Values");
  labels->SetValue("Off;On;Auto");
  EXPECT_EQ(Text(Info("mode"), 2), "Auto");
}

TEST_F(ValueElementsTest, EnumerationLabelsAreBoundedPerListAndForTheWholeSkin) {
  const int most = DataModel::Objects::CEnumToText::kMaxLabels;
  std::string labels = "first";
  // "first" plus one "x" for each pass makes 65537 labels, one more than the 65536 that are kept.
  for (int i = 0; i < most; ++i) labels += ";x";  // one label too many
  // The list is cut and the skin goes on: a warning.
  EXPECT_TRUE(Parse("<PARAM id='many' type='enumeration' min='1' enum_values='" + labels + "'/>"));
  EXPECT_EQ(h.Messages(1), (Strings{"PARAM: an enumeration list of 65537 labels is refused, past the skin's bound of "
                                    "65536 enumeration labels; the first 65536 are used."}));
  EXPECT_TRUE(h.Messages(0).empty());
  // With min 1 and 65536 labels kept, the maximum is 1 + 65536 - 1, the same number as the bound.
  // One step further has no label left.
  EXPECT_EQ(Info("many").GetMax(), most);
  EXPECT_EQ(Text(Info("many"), 1), "first");
  EXPECT_EQ(Text(Info("many"), most), "x");
  EXPECT_EQ(Text(Info("many"), most + 1), "Out Of Bounds");

  // The lists of one skin share the bound, however they are repeated.
  AppEngine::SSkinLimits limits;
  limits.enumerationLabels = 10;
  auto bounds = std::make_shared<AppEngine::CSkinBounds>(limits, &h.log);
  // The new bounds start their own count, so the labels used by the first parse do not weigh on
  // this one.
  h.parser.SetBounds(bounds);
  EXPECT_TRUE(Parse("<REPEAT count='5'><PARAM id='p$index$' type='enumeration' enum_values='a;b;c'/></REPEAT>"));
  // Of the ten labels, p0 to p2 take three each, nine in all. One is left for p3, which keeps only
  // "a" and so has the range 0 to 0, and p4 finds the count already at ten.
  EXPECT_EQ(Info("p2").GetMax(), 2);
  EXPECT_EQ(Info("p3").GetMax(), 0);
  EXPECT_EQ(Text(Info("p3"), 0), "a");
  EXPECT_EQ(bounds->GetEnumerationLabels(), 10);
  EXPECT_EQ(Info("p4").GetMax(), 0);
  // Said once, though two lists were cut: the line after the first bounds'.
  EXPECT_EQ(h.Messages(1), (Strings{"PARAM: an enumeration list of 65537 labels is refused, past the skin's bound of "
                                    "65536 enumeration labels; the first 65536 are used.",
                                    "PARAM: an enumeration list of 3 labels is refused, past the skin's bound of 10 "
                                    "enumeration labels; the first 1 are used."}));
}

TEST_F(ValueElementsTest, ValueFormatAttributes) {
  struct Case {
    const char* attributes;
    double value;
    const char* text;
    bool warned;
  } cases[] = {
      {"value_format='.3'", 1.23456, "1.235", false},
      {"value_format='x3'", 1.26, "1.3", true},    // not a number format
      {"value_format='.123'", 1.26, "1.3", true},  // refused by the formatter
      {"value_format='.0' content='{value} Hz'", 440, "440 Hz", false},
      {"value_format='.2' drop_trailing_zeros='true'", 1.5, "1.5", false},
      {"value_format='.0' value_suffix='true'", 2000, "2k", false},
  };
  for (const Case& c : cases) {
    // A fresh harness makes the warning count belong to this case alone.
    CModelFactoryHarness local;
    const std::string doc = std::string("<MODEL><PARAM id='p' max='100000' ") + c.attributes + "/></MODEL>";
    ASSERT_TRUE(local.factory.ParseText(doc.c_str(), false)) << c.attributes;
    EXPECT_EQ(Text(local.Find<ICaptureParam>("p")->GetInfo(), c.value), c.text) << c.attributes;
    EXPECT_EQ(local.Messages(1).size(), c.warned ? 1u : 0u) << c.attributes;
  }
  CModelFactoryHarness local;
  ASSERT_TRUE(local.factory.ParseText("<MODEL><PARAM id='p' value_format='x'/></MODEL>", false));
  EXPECT_EQ(local.Messages(1), (Strings{"PARAM, 'x' : Invalid value format. Using default."}));
}

TEST_F(ValueElementsTest, MissingIdsAndTakenIds) {
  // A failing element does not stop the ones after it: each missing or empty id logs its own
  // error, and the overall failure comes last.
  EXPECT_FALSE(Parse("<PARAM/><STRING id=''/><CURVE/>"));
  EXPECT_EQ(h.Messages(0),
            (Strings{"Cannot create parameter, id field is empty.", "Cannot create string, id field is empty.",
                     "Cannot create curve, id field is empty.", "Fatal error: model parsing failed"}));
  CModelFactoryHarness taken;
  // The two kinds treat a taken id differently: a second PARAM fails the parse, a second STRING
  // does not.
  EXPECT_FALSE(taken.factory.ParseText("<MODEL><PARAM id='p'/><PARAM id='p'/></MODEL>", false));
  CModelFactoryHarness strings;
  EXPECT_TRUE(strings.factory.ParseText("<MODEL><STRING id='s'/><STRING id='s'/></MODEL>", false));
}

TEST_F(ValueElementsTest, StringAndCurveDescriptions) {
  ASSERT_TRUE(
      Parse("<STRING id='title' default='Scope' name='Title' comment='Shown on top'/>"
            "<CURVE id='trace' x_min='-1' x_max='0' x_name='Time' x_unit='s' y_min='-1' y_max='1' y_default='0.5'"
            " x_type='enumeration' x_enum_values='a;b' value_format='.2'/>"));
  auto* title = h.Find<ICaptureString>("title");
  EXPECT_STREQ(title->GetValue(), "Scope");
  EXPECT_STREQ(title->GetInfo().GetDefaultValue(), "Scope");
  EXPECT_STREQ(title->GetInfo().GetName(), "Title");
  EXPECT_STREQ(title->GetInfo().GetDescription(), "Shown on top");

  auto* trace = h.Find<ICaptureCurve>("trace");
  ASSERT_NE(trace, nullptr);
  const Objects::IConstCurveInfo& info = trace->GetInfo();
  EXPECT_STREQ(info.GetXInfo().GetName(), "Time");
  EXPECT_STREQ(info.GetXInfo().GetUnit(), "s");
  EXPECT_EQ(info.GetXInfo().GetMax(), 0);  // min + one separator
  EXPECT_EQ(info.GetYInfo().GetMin(), -1);
  // The curve has been given no points, so it evaluates to y_default, even at an x beyond its
  // maximum of 0.
  EXPECT_EQ(trace->GetValue().Evaluate(0.3), 0.5);
  // The unprefixed value_format applies to y, while x shows its labels, counted from x_min: -1 is
  // "a".
  EXPECT_EQ(Text(info.GetYInfo(), 0.126), "0.13");
  EXPECT_EQ(Text(info.GetXInfo(), -1), "a");
  // The adjacent literals join into "tracex_.enum_values": the curve id and the axis prefix meet
  // without a dot.
  EXPECT_TRUE(
      h.Has("trace"
            "x_.enum_values"));
}

TEST(ModelAttributeWords, TypesAndValueCurves) {
  Containers::CNamedAttributes attributes;
  struct {
    const char* word;
    int type;
    int curve;
  } cases[] = {{"boolean", 0, 6}, {"integer", 1, 6}, {"enumeration", 1, 6}, {"Boolean", 2, 6}, {"log3", 2, 0},
               {"log2", 2, 1},    {"log1", 2, 2},    {"square_root", 2, 4}, {"log", 2, 5},     {"exp", 2, 7},
               {"square", 2, 8},  {"exp1", 2, 10},   {"exp2", 2, 11},       {"exp3", 2, 12},   {"linear", 2, 6}};
  // Each word goes through both parsers, so a type word also shows the default curve 6 and a curve
  // word the default type 2. Matching is case sensitive: "Boolean" is taken as an unknown word and
  // gets type 2.
  for (const auto& c : cases) {
    attributes.SetAttribute("w", c.word);
    EXPECT_EQ(CSkinModelFactory::ParseParamType(attributes, "w"), c.type) << c.word;
    EXPECT_EQ(CSkinModelFactory::ParseValueCurve(attributes, "w"), c.curve) << c.word;
  }
  EXPECT_EQ(CSkinModelFactory::ParseParamType(attributes, "absent"), 2);
  EXPECT_EQ(CSkinModelFactory::ParseValueCurve(attributes, "absent"), 6);
}

}  // namespace
