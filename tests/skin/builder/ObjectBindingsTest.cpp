// Binding by id through the real factory: a widget target connects to the
// object its attribute names at the link (also one declared later in the
// document), stays on its placeholder with the lookup's message when the
// id is unknown or names another kind, and is put back on the placeholder
// once when the skin is disconnected.
#include "datamodel/controls/ParamControl.h"
#include "datamodel/controls/StringViewer.h"
#include "skin/builder/UIElementRegistry.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

#include <memory>
#include <vector>

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::DataModel::Controls::CParamControl;
using Pollux::DataModel::Controls::CParamViewerConfig;
using Pollux::DataModel::Controls::CStringViewer;

// What TEST_BIND elements built: one parameter control, one display mapping
// (its description through "x_param_info_id") and one string viewer each.
struct CTargets {
  std::vector<std::unique_ptr<CParamControl>> controls;
  std::vector<std::unique_ptr<CParamViewerConfig>> configs;
  std::vector<std::unique_ptr<CStringViewer>> strings;
};
CTargets* g_targets = nullptr;

bool StartBind(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  auto& model = handler.GetSkinModel();
  g_targets->controls.emplace_back(new CParamControl(model.GetMissingParam()));
  handler.ConnectParam(*g_targets->controls.back(), attributes, nullptr);
  g_targets->configs.emplace_back(new CParamViewerConfig(model.GetMissingParam().GetParamInfo()));
  handler.ConnectParamInfo(*g_targets->configs.back(), attributes, "x_");
  g_targets->strings.emplace_back(new CStringViewer(model.GetMissingString()));
  handler.ConnectConstString(*g_targets->strings.back(), attributes, nullptr);
  return true;
}

// The model keeps only the objects a skin refers to.
bool ReferenceBound(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.ReferenceParamId(attributes);
  handler.ReferenceStringId(attributes);
  handler.GetModelFactory().AddReferencedIdFromAttribute(attributes, "x_param_info_id");
  return true;
}

const CUIElementRegistration s_bind(EUIPass::kParse, "TEST_BIND", &StartBind);
const CUIElementRegistration s_bindReferences(EUIPass::kPreParse, "TEST_BIND", &ReferenceBound);

class ObjectBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_targets = &targets; }
  // The targets go after the skin let go of them and before its model.
  void TearDown() override {
    h->window.skinUI.Disconnect();
    targets = CTargets();
    h.reset();
    g_targets = nullptr;
  }

  CTargets targets;
  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

TEST_F(ObjectBindingsTest, TargetsConnectAtTheLinkAndFallBackToThePlaceholdersOnDisconnection) {
  const bool loaded = h->Load(
      "<SKIN><TEST_BIND param_id='p' x_param_info_id='p.info' string_id='s'/>"
      "<MODEL><PARAM id='p' min='0' max='8' default='2'/><STRING id='s' default='text'/></MODEL></SKIN>");
  ASSERT_TRUE(loaded);
  auto& model = h->Model();
  CParamControl& control = *targets.controls[0];
  EXPECT_EQ(&control.GetControlledParam(), h->Param("p"));
  EXPECT_DOUBLE_EQ(targets.configs[0]->GetParamInfo().GetMax(), 8.0);
  EXPECT_STREQ(targets.strings[0]->GetValue(), "text");
  EXPECT_TRUE(h->Messages(0).empty());

  h->window.skinUI.Disconnect();
  EXPECT_EQ(&control.GetControlledParam(), &model.GetMissingParam());
  EXPECT_EQ(&targets.configs[0]->GetParamInfo(), &model.GetMissingParam().GetParamInfo());
  // A second disconnection runs nothing again.
  control.Connect(h->Param("p"));
  h->window.skinUI.Disconnect();
  EXPECT_EQ(&control.GetControlledParam(), h->Param("p"));
}

TEST_F(ObjectBindingsTest, UnknownIdsAndObjectsOfAnotherKindLeaveThePlaceholder) {
  // The link fails, and the load with it.
  h->Load("<SKIN><MODEL><STRING id='s'/></MODEL><TEST_BIND param_id='s' x_param_info_id='nope'/></SKIN>");
  auto& model = h->Model();
  EXPECT_EQ(&targets.controls[0]->GetControlledParam(), &model.GetMissingParam());
  EXPECT_EQ(&targets.configs[0]->GetParamInfo(), &model.GetMissingParam().GetParamInfo());
  EXPECT_TRUE(h->Logged("s: Unknown parameter identifier (wrong object type)."));
  EXPECT_TRUE(h->Logged("nope: Unknown identifier (object does not exist)."));
}

}  // namespace
