/*
 * Parses small models whose parameters, curves and surfaces are computed from formulas, then
 * checks their values, their axis settings and the messages that faulty ones produce. Names inside
 * a formula bind to other objects of the model in the link phase, after the elements are built, so
 * a formula may stand ahead of what it names. The flag given to ParseText adds a pre-parse, which
 * checks formulas early and leaves out objects that nothing refers to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/capture/CaptureKinds.h"
#include "tests/skin/support/ModelFactoryHarness.h"

using namespace Pollux;
using namespace Pollux::AppEngine;
using Tests::CModelFactoryHarness;

namespace {

class FormulaElementsTest : public ::testing::Test {
 protected:
  bool Parse(const std::string& body, bool preParseFirst = false) {
    return h.factory.ParseText(("<MODEL>" + body + "</MODEL>").c_str(), preParseFirst);
  }

  CModelFactoryHarness h;
};

TEST_F(FormulaElementsTest, FormulaParameterFollowsTheParametersItNames) {
  // The formula comes before gain and level on purpose: the names are bound once the whole
  // document is built. With the defaults it gives 2 * 3 = 6.
  ASSERT_TRUE(
      Parse("<FORMULA_PARAM id='product' formula='gain * level' max='100' name='Product'/>"
            "<PARAM id='gain' max='10' default='2'/><PARAM id='level' max='10' default='3'/>"));
  auto* product = h.Find<DataModel::IConstCaptureParam>("product");
  ASSERT_NE(nullptr, product);
  EXPECT_DOUBLE_EQ(6.0, product->GetValue());
  EXPECT_STREQ("Product", product->GetInfo().GetName());
  EXPECT_EQ(nullptr, h.Find<DataModel::ICaptureParam>("product"));  // read-only
  // No new parse is needed: writing gain recomputes the product, 5 * 3 = 15.
  h.Find<DataModel::ICaptureParam>("gain")->SetValue(5.0);
  EXPECT_DOUBLE_EQ(15.0, product->GetValue());
}

TEST_F(FormulaElementsTest, CurveAndSurfaceFormulasUseTheirOwnVariablesAndAxes) {
  ASSERT_TRUE(
      Parse("<FORMULA_CURVE id='ramp' variable='t' formula='t * slope' x_name='time' y_max='4'/>"
            "<FORMULA_SURFACE id='plane' x_variable='u' y_variable='v' formula='ramp(u) + v'"
            " z_name='height'/>"
            "<PARAM id='slope' max='10' default='2'/>"));
  auto* ramp = h.Find<DataModel::IConstCaptureCurve>("ramp");
  ASSERT_NE(nullptr, ramp);
  // With t = 3 and slope at its default of 2, the curve gives 3 * 2 = 6.
  EXPECT_DOUBLE_EQ(6.0, ramp->GetValue().Evaluate(3.0));
  EXPECT_STREQ("time", ramp->GetInfo().GetXInfo().GetName());
  EXPECT_DOUBLE_EQ(4.0, ramp->GetInfo().GetYInfo().GetMax());
  auto* plane = h.Find<DataModel::IConstCaptureSurface>("plane");
  ASSERT_NE(nullptr, plane);
  // The surface calls the curve by its id: ramp(3) is 6, and v adds 1.
  EXPECT_DOUBLE_EQ(6.0 + 1.0, plane->GetValue().Evaluate(3.0, 1.0));
  EXPECT_STREQ("height", plane->GetInfo().GetZInfo().GetName());
  // The pre-parse reads "t" as a name; nothing is called that, so nothing
  // more is built or reported.
  EXPECT_FALSE(h.Has("t"));
}

TEST_F(FormulaElementsTest, UnknownNamesFailTheLinkPhaseButKeepTheObject) {
  EXPECT_FALSE(Parse("<FORMULA_PARAM id='f' formula='nowhere + 1'/>"));
  EXPECT_TRUE(h.Logged("nowhere: Unknown identifier (object does not exist)."));
  auto* f = h.Find<DataModel::IConstCaptureParam>("f");
  ASSERT_NE(nullptr, f);
  // The unresolved name counts as 0 in the sum, so 0 + 1 leaves 1.
  EXPECT_DOUBLE_EQ(1.0, f->GetValue());
}

TEST_F(FormulaElementsTest, MissingIdsAndBrokenFormulasAreReported) {
  struct Case {
    const char* element;
    const char* message;
  } cases[] = {
      {"<FORMULA_PARAM formula='1'/>", "Cannot create param, id field is empty."},
      {"<FORMULA_CURVE id='' formula='x'/>", "Cannot create curve, id field is empty."},
      {"<FORMULA_SURFACE formula='x'/>", "Cannot create surface, id field is empty."},
      {"<FORMULA_PARAM id='p' formula='1 +'/>", "Cannot create param, invalid formula."},
      {"<FORMULA_CURVE id='c' formula='x * (2'/>", "Cannot create curve, invalid formula."},
      {"<FORMULA_SURFACE id='s'/>", "Cannot create surface, invalid formula."},
  };
  // These run without the pre-parse, so the message comes from the building of the element. A
  // missing formula is reported just like a malformed one.
  for (const Case& c : cases) {
    // A harness per case keeps an earlier case's messages or objects from satisfying a later
    // check.
    CModelFactoryHarness fresh;
    EXPECT_FALSE(fresh.factory.ParseText((std::string("<MODEL>") + c.element + "</MODEL>").c_str(), false));
    EXPECT_TRUE(fresh.Logged(c.message)) << c.element;
  }
  // A broken formula already fails the pre-parse, which says which one, once.
  const Case preParsed[] = {
      {"<FORMULA_PARAM id='f' formula='x +'/>", "f:'x +' is an invalid formula."},
      {"<FORMULA_PARAM id='f' formula='((('/>", "f:'(((' is an invalid formula."},
      {"<FORMULA_PARAM id='f' formula='x % 2'/>", "f:'x % 2' is an invalid formula."},
      {"<FORMULA_CURVE id='c' formula='x * (2'/>", "c:'x * (2' is an invalid formula."},
      {"<FORMULA_SURFACE id='s' formula='x +* y'/>", "s:'x +* y' is an invalid formula."},
      {"<FORMULA_SURFACE id='s'/>", "s:'' is an invalid formula."},
  };
  for (const Case& c : preParsed) {
    CModelFactoryHarness fresh;
    EXPECT_FALSE(fresh.factory.ParseText((std::string("<MODEL>") + c.element + "</MODEL>").c_str(), true));
    // Comparing the whole list, rather than searching it, also proves that the formula is reported
    // once and that only the closing failure follows.
    EXPECT_EQ(fresh.Messages(0), (std::vector<std::string>{c.message, "Fatal error: model parsing failed"}))
        << c.element;
  }
  // A sound formula that nothing refers to is not built, and its names are
  // not looked up.
  CModelFactoryHarness quiet;
  ASSERT_TRUE(quiet.factory.ParseText("<MODEL><FORMULA_PARAM id='quiet' formula='absent * 2'/></MODEL>", true));
  EXPECT_FALSE(quiet.Has("quiet"));
}

}  // namespace
