/*
 * Checks a formatter that expands a text template with the fields of a parameter description, and
 * parses text back into a value. The tests give it a description through SetParamInfo, then
 * compare rendered text, parsed values, the state of a clone and the number of change
 * notifications.
 */
#include <memory>
#include <string>

#include "dsp/valuetext/EnumToText.h"
#include "dsp/valuetext/ParamDataToText.h"

#include <gtest/gtest.h>

namespace {

using namespace Pollux::DataModel::Objects;

// The formatter allocates the text and the caller frees it; held does so after the returned string
// has been built from it.
std::string Render(const IParamValueToText& formatter, double value) {
  char* text = nullptr;
  formatter.ValueToText(value, text);
  std::unique_ptr<char[]> held(text);
  return text;
}

TEST(ParamDataToText, ExpandsTheDescriptionsPlaceholders) {
  struct Case {
    const char* textTemplate;
    double value;
    const char* expected;
  } cases[] = {
      {"{{value}", 1, "{value}"},
      {"Gain: {value}{unit}", 3.26, "Gain: 3.3dB"},
      {"{foo} {value}", 2, "{foo} 2.0"},
      {"50{", 0, "50{"},
      {"a{b", 0, "a{b"},
      {"{min}..{max}", 0, "-1.0..1.0"},
      {"{name}: {default} ({comment})", 0, "Gain: 0.5 (input level)"},
      {"{text_value} {unit}", 0.25, "0.250 dB"},
  };
  // The description's own formatter uses three decimals and the tested one uses one, which tells
  // the placeholders apart: 3.26 through {value} gives 3.3, while 0.25 through {text_value} gives
  // 0.250. Unknown names and unclosed braces stay in the text as written.
  CParamInfo info(2, -1, 1, 0.5, "Gain", "dB", "input level", new CParamValueToText("%.3f", false, nullptr), nullptr);
  for (const Case& c : cases) {
    CParamDataToText formatter("%.1f", false, c.textTemplate);
    formatter.SetParamInfo(info);
    EXPECT_EQ(Render(formatter, c.value), c.expected) << c.textTemplate;
  }
}

TEST(ParamDataToText, ParsesWithTheOwnFormatterThenByType) {
  CParamInfo info(0, 0, 1, 0, "Switch", "", "", new CEnumToText("Off;On", 0), nullptr);
  CParamDataToText formatter("%.1f", false, "{text_value}");
  formatter.SetParamInfo(info);
  double value = -1;
  EXPECT_TRUE(formatter.TextToValue("On", value));
  EXPECT_EQ(value, 1);
  // The enum list has only "Off" and "On", so "no" is read by the fallback for type 0; "maybe"
  // fits neither.
  EXPECT_TRUE(formatter.TextToValue("no", value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(formatter.TextToValue("maybe", value));
  EXPECT_EQ(Render(formatter, 1), "On");
}

TEST(ParamDataToText, ACloneStartsWithAnEmptyDescription) {
  CParamDataToText formatter("%.1f", false, "{name}");
  // The description is a temporary, so the name rendered below must come from the formatter's own
  // copy.
  formatter.SetParamInfo(CParamInfo(2, 0, 1, 0, "Gain", "", "", nullptr, nullptr));
  std::unique_ptr<IParamValueToText> copy(formatter.Clone());
  EXPECT_EQ(Render(formatter, 0), "Gain");
  EXPECT_EQ(Render(*copy, 0), "");
}

TEST(ParamDataToText, NotifiesWhenItTakesADescription) {
  CParamDataToText formatter("%.1f", false, "{value}");
  int notified = 0;
  struct Counter : Pollux::Core::ICommand {
    int& count;
    explicit Counter(int& c) : count(c) {}
    void Execute() override { ++count; }
  } counter(notified);
  formatter.GetChangedEventProvider().AppendListener(counter);
  formatter.SetParamInfo(CParamInfo());
  EXPECT_EQ(notified, 1);
  // The counter is declared after the formatter and so is destroyed first; it must be off the
  // listener list by then.
  formatter.GetChangedEventProvider().RemoveListener(counter);
}

}  // namespace
