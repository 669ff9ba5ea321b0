/*
 * Exercises the elements that tie model objects together: plain, animated and multi-source links,
 * and two-way connections. A document is parsed, the link phase binds each element to the objects
 * it names and carries the first values over, and later writes to a source show up at the target.
 * The tests read results through read-only interfaces and drive changes through writable ones.
 * They also cover attributes, faulty elements and the companion parameters that publish a link's
 * settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datamodel/capture/CaptureParam.h"
#include "skin/factory/ModelVocabulary.h"
#include "tests/skin/support/ModelFactoryHarness.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using Tests::CModelFactoryHarness;
using Strings = std::vector<std::string>;

namespace {

class LinkElementsTest : public ::testing::Test {
 protected:
  double Param(const char* id) {
    auto* param = h.Find<DataModel::IConstCaptureParam>(id);
    EXPECT_NE(param, nullptr) << id;
    return param != nullptr ? param->GetValue() : -1;
  }
  std::string Text(const char* id) {
    auto* text = h.Find<DataModel::IConstCaptureString>(id);
    EXPECT_NE(text, nullptr) << id;
    return text != nullptr ? text->GetValue() : "?";
  }
  // Unlike the two readers above, this dereferences at once: the id must name an existing,
  // writable parameter.
  DataModel::ICaptureParam& Writable(const char* id) { return *h.Find<DataModel::ICaptureParam>(id); }

  CModelFactoryHarness h;
};

TEST_F(LinkElementsTest, EveryElementConnectsItsEndsInTheLinkPhase) {
  // The links stand ahead of the objects they name, so the parse succeeds only because ends are
  // looked up after everything is built.
  const char* doc =
      "<MODEL>"
      "<PARAM_LINK from='a' to='b' normalized='true'/>"
      "<PARAM_TO_STRING_LINK from='a' to='text' value_format='.1' content='{value} {unit}'/>"
      "<STRING_LINK from='text' to='copy'/>"
      "<CURVE_LINK from='c1' to='c2'/>"
      "<PARAM_CONNECTION id1='p' id2='q'/>"
      "<PARAM_MULTI_LINK from='a;b' to='max' mux_function='max'/>"
      "<STRING_MULTI_LINK from='text;copy' to='joined' separator=' | '/>"
      "<CURVE_MULTI_LINK from='c1;c2' to='sum'/>"
      "<PARAM_ANIMATED_LINK from='a' to='glide' duration_ms='0'/>"
      "<PARAM id='a' min='0' max='10' default='8' unit='V'/><PARAM id='b' min='0' max='5'/>"
      "<PARAM id='p' min='0' max='1' default='0.25'/><PARAM id='q' min='0' max='1'/>"
      "<PARAM id='max' min='0' max='10'/><PARAM id='glide' min='0' max='10'/>"
      "<STRING id='text'/><STRING id='copy'/><STRING id='joined'/>"
      "<CURVE id='c1' y_min='0' y_max='10' y_default='3'/><CURVE id='c2'/><CURVE id='sum'/>"
      "</MODEL>";
  ASSERT_TRUE(h.factory.ParseText(doc, false)) << testing::PrintToString(h.Messages(0));
  // A normalized link carries the position within the range: 8 of 10 is 0.8, and 0.8 of 5 is 4.
  EXPECT_EQ(Param("b"), 4);
  EXPECT_EQ(Text("text"), "8.0 V");
  EXPECT_EQ(Text("copy"), "8.0 V");
  EXPECT_EQ(Param("q"), 0.25);
  EXPECT_EQ(Param("max"), 8);
  EXPECT_EQ(Text("joined"), "8.0 V | 8.0 V");
  // c1 is 3 throughout and c2 copies it, so the default mix of the two gives 3 + 3 = 6.
  EXPECT_EQ(h.Find<DataModel::IConstCaptureCurve>("sum")->GetValue().Evaluate(0), 6);
  // With a duration of 0 the glide arrives at once, without a timer tick.
  EXPECT_EQ(Param("glide"), 8);

  Writable("a").SetValue(2);
  EXPECT_EQ(Param("b"), 1);
  EXPECT_EQ(Text("joined"), "2.0 V | 2.0 V");
  // A connection works both ways: q first took its value from p, and now p follows q.
  Writable("q").SetValue(0.5);
  EXPECT_EQ(Param("p"), 0.5);

  h.model.SetEnabled(false);  // the model pauses its links
  // The write to a is taken while the links are paused, but b stays at 1. Enabling the model again
  // catches up with it: 6 of 10 becomes 3 of 5.
  Writable("a").SetValue(6);
  EXPECT_EQ(Param("b"), 1);
  h.model.SetEnabled(true);
  EXPECT_EQ(Param("b"), 3);
}

// PARAM_LINK from a (0..10, at 4) to t (0..100, at 50), with extra attributes.
TEST_F(LinkElementsTest, ParamLinkAttributes) {
  // Reading the results: reverse mirrors within the target's range, 100 - 4 = 96; normalized turns
  // 4 of 10 into 40 of 100. Attribute values are matched exactly, so 'no' does not disable and
  // 'True' does not reverse. A formula wins over a response curve: 4 / 2 = 2, with no squaring.
  // The diff mode and the modify trigger write nothing at link time, which leaves t at its default
  // of 50.
  struct Case {
    const char* attributes;
    double expected;
  } cases[] = {
      {"", 4},
      {"enabled='no'", 4},
      {"enabled='false'", 50},
      {"reverse='true'", 96},
      {"reverse='True'", 4},
      {"normalized='true'", 40},
      {"response_curve='square'", 16},
      {"formula='x*x+1'", 17},
      {"formula='y/2' variable='y' response_curve='square'", 2},
      {"mode='diff'", 50},
      {"trigger_condition='modify'", 50},
  };
  for (const Case& c : cases) {
    CModelFactoryHarness harness;
    const std::string doc = std::string("<MODEL><PARAM_LINK from='a' to='t' ") + c.attributes +
                            "/><PARAM id='a' min='0' max='10' default='4'/>"
                            "<PARAM id='t' min='0' max='100' default='50'/></MODEL>";
    EXPECT_TRUE(harness.factory.ParseText(doc.c_str(), false)) << c.attributes;
    EXPECT_EQ(harness.Find<DataModel::IConstCaptureParam>("t")->GetValue(), c.expected) << c.attributes;
  }
}

TEST_F(LinkElementsTest, FaultyElementsAreReportedAndFailTheParse) {
  // In the last case the empty piece between the two semicolons is looked up as an id of its own,
  // which is why its message starts with a bare colon.
  struct Case {
    const char* element;
    const char* message;
  } cases[] = {
      {"<PARAM_LINK from='a'/>", "PARAM_LINK: invalid link, missing to attribute."},
      {"<STRING_MULTI_LINK to='s'/>", "STRING_MULTI_LINK: invalid link, missing from attribute."},
      {"<PARAM_CONNECTION id1='a'/>", "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
      // An empty end is missing; with both missing, the second is named.
      {"<PARAM_LINK from='' to='b'/>", "PARAM_LINK: invalid link, missing from attribute."},
      {"<CURVE_LINK from='a' to=''/>", "CURVE_LINK: invalid link, missing to attribute."},
      {"<PARAM_LINK/>", "PARAM_LINK: invalid link, missing to attribute."},
      {"<PARAM_MULTI_LINK from='' to=''/>", "PARAM_MULTI_LINK: invalid link, missing to attribute."},
      {"<PARAM_CONNECTION id1='' id2='b'/>", "PARAM_CONNECTION: invalid connection, missing id1 attribute."},
      {"<PARAM_CONNECTION/>", "PARAM_CONNECTION: invalid connection, missing id2 attribute."},
      {"<PARAM_LINK from='a' to='b' formula='x+'/>", "Cannot create curve for link, invalid formula."},
      {"<PARAM_LINK from='a' to='nowhere'/>", "nowhere: Unknown identifier (object does not exist)."},
      {"<PARAM_MULTI_LINK from='a;;b' to='b'/>", ": Unknown identifier (object does not exist)."},
  };
  for (const Case& c : cases) {
    CModelFactoryHarness harness;
    const std::string doc = std::string("<MODEL>") + c.element + "<PARAM id='a'/><PARAM id='b'/></MODEL>";
    // The sound objects a and b do not rescue the document: one faulty element makes the whole
    // parse fail.
    EXPECT_FALSE(harness.factory.ParseText(doc.c_str(), false)) << c.element;
    EXPECT_TRUE(harness.Logged(c.message)) << c.element << ": " << testing::PrintToString(harness.Messages(0));
  }
}

TEST_F(LinkElementsTest, AWritableEndMustBeWritable) {
  auto* readOnly = new DataModel::Objects::CCaptureParam;
  h.model.AddConstParam("ro", readOnly, kExposeObject, 1);
  EXPECT_FALSE(
      h.factory.ParseText("<MODEL><PARAM id='a'/><PARAM_LINK from='ro' to='a'/>"
                          "<PARAM_LINK from='a' to='ro'/></MODEL>",
                          false));
  EXPECT_EQ(h.Messages(0).size(), 2u) << testing::PrintToString(h.Messages(0));
  // An id held only as a read-only parameter is reported in the same words as one that does not
  // exist.
  EXPECT_NE(h.Messages(0).front().find("ro: Unknown"), std::string::npos);
}

TEST_F(LinkElementsTest, CompanionsPublishTheSettingsOfLinksWithAnId) {
  // The links into w exist only to mention companion ids. Under the pre-parse a companion is built
  // only if something refers to it, so the settings left unmentioned have no parameter.
  const char* doc =
      "<MODEL>"
      "<PARAM_LINK id='l' from='a' to='b' enabled='false' mode='diff'/>"
      "<PARAM_ANIMATED_LINK id='g' from='a' to='c' refresh_time_ms='20'/>"
      "<PARAM_CONNECTION id='k' id1='a' id2='c' reverse='true'/>"
      "<PARAM_LINK from='a' to='b'/>"
      "<PARAM id='a' max='10' default='4'/><PARAM id='b' max='10'/><PARAM id='c' max='10'/><PARAM id='w'/>"
      "<PARAM_LINK from='l.enabled' to='w'/><PARAM_LINK from='l.mode' to='w'/>"
      "<PARAM_LINK from='g.refresh_time_ms' to='w'/><PARAM_LINK from='k.reverse' to='w'/>"
      "<PARAM_LINK from='k.enabled' to='w'/>"
      "</MODEL>";
  ASSERT_TRUE(h.factory.ParseText(doc, true)) << testing::PrintToString(h.Messages(0));
  EXPECT_EQ(Param("l.enabled"), 0);
  EXPECT_EQ(Param("l.mode"), 1);
  EXPECT_EQ(Param("k.reverse"), 1);
  EXPECT_EQ(Param("k.enabled"), 1);
  EXPECT_FALSE(h.Has("l.reverse"));  // not referred to
  EXPECT_FALSE(h.Has("g.enabled"));

  auto* refresh = h.Find<DataModel::IConstCaptureParam>("g.refresh_time_ms");
  ASSERT_NE(refresh, nullptr);
  EXPECT_EQ(refresh->GetValue(), 20);
  // The attribute sets the companion's value to 20, while its default stays 50.
  EXPECT_EQ(refresh->GetInfo().GetDefault(), 50);
  const std::vector<int> intervals = h.timers.Intervals();
  // The setting reaches the link too, which has asked for a timer at that interval.
  EXPECT_NE(std::find(intervals.begin(), intervals.end(), 20), intervals.end());

  char* label = nullptr;
  h.Find<DataModel::IConstCaptureParam>("l.mode")->GetInfo().GetValueToText()->ValueToText(1, label);
  EXPECT_STREQ(label, "diff");
  // ValueToText hands back an array that the caller must free.
  delete[] label;

  // Writing a companion drives its link: l (diff mode) starts following a.
  Writable("l.enabled").SetValue(1);
  // The plain link already brought b to 4, and a rises by 2. The order counts here: l adds 2 and
  // the plain link then writes 6, whereas the reverse order would end at 8.
  Writable("a").SetValue(6);
  EXPECT_EQ(Param("b"), 6);  // l moves b by the difference, the plain link then agrees
}

TEST_F(LinkElementsTest, MultiLinkDefaults) {
  const char* doc =
      "<MODEL>"
      "<PARAM_MULTI_LINK from='x;y' to='mean' mux_function='median'/>"
      "<CURVE_MULTI_LINK from='f;g' to='curve' mux_function='%'/>"
      "<PARAM_MULTI_LINK from='x' to='low;high' trigger_min='0.5' normalized='true'/>"
      "<PARAM id='x' max='1' default='0.8'/><PARAM id='y' max='1' default='0.2'/><PARAM id='mean' max='1'/>"
      "<PARAM id='low' max='10' default='1'/><PARAM id='high' max='10' default='7'/>"
      "<CURVE id='f' y_max='10' y_default='1'/><CURVE id='g' y_max='10' y_default='2'/><CURVE id='curve'/>"
      "</MODEL>";
  ASSERT_TRUE(h.factory.ParseText(doc, false)) << testing::PrintToString(h.Messages(0));
  // The 'median' of 0.8 and 0.2 comes out as their average, 0.5; for the curves, '%' gives the
  // sum, 1 + 2 = 3.
  EXPECT_DOUBLE_EQ(Param("mean"), 0.5);
  EXPECT_EQ(h.Find<DataModel::IConstCaptureCurve>("curve")->GetValue().Evaluate(0), 3);
  // In normalized terms low starts at 0.1, under trigger_min, and takes 0.8 of its range; high
  // starts at 0.7, above it, and keeps its value.
  EXPECT_EQ(Param("low"), 8);   // below the window: written
  EXPECT_EQ(Param("high"), 7);  // inside it: left alone
}

}  // namespace
