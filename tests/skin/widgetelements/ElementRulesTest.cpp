// The rules widget elements share, through the real factory: the bound
// axes of a multi-axis element with its warning when none is, and an
// element's own property (published only when referenced, described with
// its labels and the current value, writes limited to its range).
#include "skin/widgetelements/ElementRules.h"

#include "skin/builder/UIElementRegistry.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

#include <string>
#include <vector>

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::AppEngine::FindBoundAxes;

// What the test elements saw.
struct CSeen {
  // One entry per TEST_AXES element, in document order, so a test can compare the whole list at
  // once.
  std::vector<int> axes;
  // The owner of TEST_FLAG's property.
  struct CFlag {
    bool IsOn() const { return on; }
    void SetOn(bool value) { on = value; }
    // Starts on, which is where the property's expected default of 1.0 comes from.
    bool on = true;
  } flag;
};
// The start functions are plain functions with no access to the fixture, so they reach its CSeen
// through this pointer. It must be set before a skin with these elements is parsed.
CSeen* g_seen = nullptr;

bool StartAxes(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  // The result is a bit mask over the two axes asked for: x sets 1 and y sets 2.
  g_seen->axes.push_back(
      FindBoundAxes(handler, attributes, "param_info_id", 2, ", not connected to any parameter information (x or y)"));
  // Succeeds even when no axis is bound, so the warning case still lets the skin load.
  return true;
}

bool StartFlag(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  return Pollux::AppEngine::PublishElementProperty(handler, attributes, Pollux::AppEngine::kAntiAliasProperty,
                                                   g_seen->flag, &CSeen::CFlag::IsOn, &CSeen::CFlag::SetOn);
}

const CUIElementRegistration s_axes(EUIPass::kParse, "TEST_AXES", &StartAxes);
const CUIElementRegistration s_flag(EUIPass::kParse, "TEST_FLAG", &StartFlag);

// ValueToText hands over an array that the caller frees with delete[], so the text is copied into
// the string first. A null result reads as an empty string.
std::string Text(const Pollux::DataModel::Objects::IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText()->ValueToText(value, text);
  std::string result = text != nullptr ? text : "";
  delete[] text;
  return result;
}

class ElementRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { g_seen = &seen; }
  void TearDown() override {
    // The harness goes first, because a published property reads and writes seen.flag through
    // references into this fixture.
    h.reset();
    g_seen = nullptr;
  }

  CSeen seen;
  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

TEST_F(ElementRulesTest, BoundAxesAreThoseWithAnIdAndNoneWarns) {
  ASSERT_TRUE(h->Load("<SKIN><TEST_AXES y_param_info_id='a'/><TEST_AXES x_param_info_id='a' y_param_info_id='b'/>"
                      "<TEST_AXES z_param_info_id='a'/></SKIN>"));
  // Only y gives 2, x with y gives 1 + 2 = 3, and z lies outside the two axes, which leaves 0.
  EXPECT_EQ(seen.axes, (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(h->Count("TEST_AXES, not connected to any parameter information (x or y)"), 1);
}

TEST_F(ElementRulesTest, AnElementPropertyIsPublishedOnlyWhenReferencedWithItsLabelsAndRange) {
  ASSERT_TRUE(h->Load("<SKIN><TEST_FLAG id='g'/><TEST_FLAG id='h'/><PARAM_LINK from='g.anti_alias' to='x'/>"
                      "<MODEL><PARAM id='x'/></MODEL></SKIN>"));
  Pollux::DataModel::ICaptureParam* property = h->Param("g.anti_alias");
  ASSERT_NE(property, nullptr);
  // The link names g alone, so h, though declared the same way, must publish nothing.
  EXPECT_EQ(h->Param("h.anti_alias"), nullptr);
  const auto& info = property->GetInfo();
  EXPECT_EQ(info.GetType(), 0);
  EXPECT_STREQ(info.GetName(), "g.anti_alias");
  EXPECT_DOUBLE_EQ(info.GetMax(), 1.0);
  EXPECT_DOUBLE_EQ(info.GetDefault(), 1.0);
  EXPECT_EQ(Text(info, 0), "Off");
  EXPECT_EQ(Text(info, 1), "On");
  property->SetValue(0);
  EXPECT_FALSE(seen.flag.on);
  // The value lies above the maximum of 1. The write of 0 before it turned the flag off, so
  // finding it on shows that this write arrived.
  property->SetValue(7);
  EXPECT_TRUE(seen.flag.on);
}

}  // namespace
