// IMAGE_PARAM_KNOB through the real factory: the knob bound to its
// parameter at the link and back on the placeholder after disconnection,
// its frames count and strip orientation, its state pictures by look, its
// warnings and lookup errors, and only the properties the skin refers to.
#include "core/events/ListenerList.h"
#include "gui/skinwidgets/knobs/ImageParamKnob.h"
#include "skin/builder/UIElementRegistry.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

#include <string>
#include <vector>

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::Core::C2DSize;
using Pollux::DataModel::GUIWidgets::CGUIImageParamKnob;
namespace Looks = Pollux::DataModel::GUIWidgets::PushableWidget;

// TEST_LAST records the light widget the element before it placed.
CGUIImageParamKnob* g_knob = nullptr;
// Leaves null when the widget closed last is not a knob, so the tests check g_knob before using
// it.
bool StartLast(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_knob = dynamic_cast<CGUIImageParamKnob*>(handler.GetLastClosedLightWidget());
  return true;
}
const CUIElementRegistration s_last(EUIPass::kParse, "TEST_LAST", &StartLast);

// TEST_KNOBS collects the knob placed before it; TEST_KNOB_COUNTS records
// the link commands queued and the objects added so far.
struct CKnobSkin {
  std::vector<CGUIImageParamKnob*> knobs;
  // One sample per TEST_KNOB_COUNTS, taken together with the one in added, so equal indexes
  // describe the same point in the skin.
  std::vector<size_t> pending;
  std::vector<int> added;
  // Listens to the model's object-added event. It lives inside this struct, so it must be removed
  // from the event before the struct goes.
  CAddedCounter addedCounter;
};
// Set only while the fifty-knob test loads its skin; TEST_KNOBS and TEST_KNOB_COUNTS dereference
// it unchecked and cannot be used elsewhere without setting it.
CKnobSkin* g_knobSkin = nullptr;
bool StartKnobs(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  // A widget of another type is stored as null rather than skipped, which keeps index k matched to
  // the k-th knob.
  g_knobSkin->knobs.push_back(dynamic_cast<CGUIImageParamKnob*>(handler.GetLastClosedLightWidget()));
  return true;
}
bool StartKnobCounts(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_knobSkin->pending.push_back(handler.GetModelFactory().GetPendingCommandCount());
  g_knobSkin->added.push_back(g_knobSkin->addedCounter.count);
  return true;
}
const CUIElementRegistration s_knobs(EUIPass::kParse, "TEST_KNOBS", &StartKnobs);
const CUIElementRegistration s_knobCounts(EUIPass::kParse, "TEST_KNOB_COUNTS", &StartKnobCounts);

class KnobElementTest : public ::testing::Test {
 protected:
  void SetUp() override { g_knob = nullptr; }
  void TearDown() override {
    h.reset();
    g_knob = nullptr;
  }
  // The knob element inside a skin with a parameter p and a string s.
  bool Load(const std::string& knob, const std::string& more = "") {
    // TEST_LAST stands directly after the knob, ahead of the extra elements, so those cannot
    // change which widget is recorded. Whatever they declare comes after the knob in the document.
    return h->Load("<SKIN><MODEL><PARAM id='p' min='0' max='1' default='0.25'/><STRING id='s'/></MODEL>" + knob +
                   "<TEST_LAST/>" + more + "</SKIN>");
  }

  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

TEST_F(KnobElementTest, TheKnobIsBoundAtTheLinkWithItsStripAndFallsBackOnDisconnection) {
  h->WritePicture("strip.bmp", 10, 40, 0x336699);
  ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id='p' images_count='4' image='strip.bmp'/>"));
  ASSERT_NE(g_knob, nullptr);
  // Addresses are compared: the knob must control the model's own parameter object, not one with
  // equal values.
  EXPECT_EQ(&g_knob->GetControl().GetControlledParam(), h->Param("p"));
  EXPECT_EQ(g_knob->GetKnobGraphics().GetImagesCount(), 4);
  EXPECT_TRUE(g_knob->GetKnobGraphics().IsFilmStripVertical());
  // The strip is 10 x 40 with four frames stacked vertically, so one frame, and with it the knob,
  // is 10 x 10.
  EXPECT_EQ(g_knob->GetSize(), C2DSize(10, 10));
  EXPECT_TRUE(g_knob->IsMouseSensitive());
  h->window.skinUI.Disconnect();
  // The knob outlives the disconnection, so its control needs something to refer to: it goes back
  // to the model's missing parameter.
  EXPECT_EQ(&g_knob->GetControl().GetControlledParam(), &h->Model().GetMissingParam());
}

TEST_F(KnobElementTest, FramesCountAndStripOrientationFollowTheirAttributes) {
  struct Case {
    const char* attributes;
    int frames;
    bool vertical;
    bool warned;
    int frame;  // shown for p's 0.25
  };
  // Two vertical frames are the default. A count of 0 is raised to 1 with a warning. The
  // orientation is case-sensitive: 'Horizontal' is ignored without a warning and the strip stays
  // vertical. At p's 0.25 a strip of two shows frame 0 and a strip of eight shows frame 2.
  for (const Case& c : {Case{"", 2, true, false, 0}, Case{"images_count='0'", 1, true, true, 0},
                        Case{"image_orientation='Horizontal'", 2, true, false, 0},
                        Case{"image_orientation='horizontal' images_count='8'", 8, false, false, 2}}) {
    SCOPED_TRACE(c.attributes);
    h.reset(new CFactoryHarness);
    ASSERT_TRUE(Load(std::string("<IMAGE_PARAM_KNOB param_id='p' ") + c.attributes + "/>"));
    ASSERT_NE(g_knob, nullptr);
    EXPECT_EQ(g_knob->GetKnobGraphics().GetImagesCount(), c.frames);
    EXPECT_EQ(g_knob->GetKnobGraphics().IsFilmStripVertical(), c.vertical);
    EXPECT_EQ(h->Count("IMAGE_PARAM_KNOB, 'images_count' must be at least 1. Using 1."), c.warned ? 1 : 0);
    EXPECT_EQ(g_knob->GetKnobGraphics().GetDrawer().GetFrame(), c.frame);
  }
}

TEST_F(KnobElementTest, StatePicturesGoToTheirLooks) {
  const char* names[] = {"n.bmp", "d.bmp", "h.bmp", "f.bmp", "u.bmp"};
  // The widths run from 10 to 14 in the order of the names, so each look can be recognised by its
  // width alone.
  for (int i = 0; i < 5; ++i) h->WritePicture(names[i], 10 + i, 20, 0x808080);
  ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id='p' image='n.bmp' image_disabled='d.bmp' image_hover='h.bmp' "
                   "image_focus='f.bmp' image_pushed='u.bmp'/>"));
  ASSERT_NE(g_knob, nullptr);
  const auto& catalog = g_knob->GetKnobGraphics().GetDrawer().GetCatalog();
  EXPECT_EQ(catalog.GetImageSize(Looks::kStateNormal).width, 10);
  EXPECT_EQ(catalog.GetImageSize(Looks::kStateDisabled).width, 11);
  EXPECT_EQ(catalog.GetImageSize(Looks::kStateMouseOver).width, 12);
  EXPECT_EQ(catalog.GetImageSize(Looks::kStateFocused).width, 13);
  EXPECT_EQ(catalog.GetImageSize(Looks::kStatePushed).width, 14);
  // The largest picture, cut to one of its two frames.
  EXPECT_EQ(g_knob->GetSize(), C2DSize(14, 10));
}

TEST_F(KnobElementTest, AKnobOnAStringKeepsItsPlaceholderAndLogsTheWrongType) {
  // The wrong type fails the load, but the knob is still placed and can be inspected.
  EXPECT_FALSE(Load("<IMAGE_PARAM_KNOB param_id='s'/>"));
  ASSERT_NE(g_knob, nullptr);
  EXPECT_TRUE(h->Logged("s: Unknown parameter identifier (wrong object type)."));
  EXPECT_EQ(&g_knob->GetControl().GetControlledParam(), &h->Model().GetMissingParam());

  // A curve likewise.
  h.reset(new CFactoryHarness);
  // The curve is declared after the knob that names it. The error is still about its type, so the
  // lookup happens once the whole skin has been read.
  EXPECT_FALSE(Load("<IMAGE_PARAM_KNOB param_id='c'/>", "<MODEL><CURVE id='c'/></MODEL>"));
  ASSERT_NE(g_knob, nullptr);
  EXPECT_TRUE(h->Logged("c: Unknown parameter identifier (wrong object type)."));
  EXPECT_EQ(&g_knob->GetControl().GetControlledParam(), &h->Model().GetMissingParam());
}

TEST_F(KnobElementTest, FiftyKnobsOnFiveParametersQueueFiftyBindingsAndPublishNothing) {
  CKnobSkin skin;
  g_knobSkin = &skin;
  Pollux::AppEngine::ISkinDynamicObjectsDictionary& objects = h->Model().GetObjects();
  objects.GetObjectAddedEvent().AddListener(skin.addedCounter);
  std::string text = "<SKIN><MODEL>";
  for (int p = 0; p < 5; ++p) text += "<PARAM id='p" + std::to_string(p) + "'/>";
  // The first sample is taken after the parameters are declared and the second after the last
  // knob, so the difference between them is due to the knobs alone.
  text += "</MODEL><TEST_KNOB_COUNTS/>";
  // Knobs share the parameters in turn: knob 7, for instance, names p2. TEST_KNOBS must follow
  // each knob directly, as it collects the widget closed last.
  for (int k = 0; k < 50; ++k) text += "<IMAGE_PARAM_KNOB id='k" + std::to_string(k) + "' param_id='p" +
                                       std::to_string(k % 5) + "'/><TEST_KNOBS/>";
  text += "<TEST_KNOB_COUNTS/></SKIN>";
  // The result is kept rather than asserted here, since a failing ASSERT leaves the function at
  // once. That would skip the clean-up below, leaving the event with a listener and g_knobSkin
  // with a pointer into a destroyed local.
  const bool loaded = h->Load(text);
  objects.GetObjectAddedEvent().RemoveListener(skin.addedCounter);
  g_knobSkin = nullptr;
  ASSERT_TRUE(loaded);

  ASSERT_EQ(skin.pending.size(), 2u);
  EXPECT_EQ(skin.pending[1] - skin.pending[0], 50u);
  // The knobs have ids, but nothing in the skin refers to their properties, so no object may be
  // added for them.
  EXPECT_EQ(skin.added[1], skin.added[0]);
  ASSERT_EQ(skin.knobs.size(), 50u);
  for (int k = 0; k < 50; ++k) {
    ASSERT_NE(skin.knobs[k], nullptr);
    EXPECT_EQ(&skin.knobs[k]->GetControl().GetControlledParam(), h->Param(("p" + std::to_string(k % 5)).c_str()));
  }
  h->window.skinUI.Disconnect();
  for (CGUIImageParamKnob* knob : skin.knobs)
    EXPECT_EQ(&knob->GetControl().GetControlledParam(), &h->Model().GetMissingParam());
}

TEST_F(KnobElementTest, OnlyTheReferencedPropertiesArePublished) {
  ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB id='k' param_id='p'/>",
                   "<MODEL><PARAM id='a'/><PARAM id='b'/><PARAM_LINK from='k.value' to='a'/>"
                   "<PARAM_LINK from='k.mouse_over' to='b'/></MODEL>"));
  EXPECT_NE(h->Param("k.value"), nullptr);
  // The mouse-over property may be found through either lookup; the test asks only that it exists.
  EXPECT_TRUE(h->Param("k.mouse_over") != nullptr || h->ConstParam("k.mouse_over") != nullptr);
  // The knob's other properties have no link naming them and must be absent even from the const
  // lookup.
  EXPECT_EQ(h->ConstParam("k.pushed"), nullptr);
  EXPECT_EQ(h->ConstParam("k.focus"), nullptr);
}

// Thousands of knobs on one parameter: each binds to it and lets go of it
// looking at its own listener entries, not at every knob's before it.
TEST_F(KnobElementTest, ManyKnobsOnOneParameterBindAndLetGoInProportionToTheirNumber) {
  constexpr int kKnobs = 20000;
  std::string text = "<SKIN width='400' height='300'><MODEL><PARAM id='p'/></MODEL>";
  // One knob's text is 53 characters, so 64 per knob is enough to build the skin without the
  // string growing again.
  text.reserve(text.size() + kKnobs * 64);
  for (int k = 0; k < kKnobs; ++k) text += "<IMAGE_PARAM_KNOB param_id='p' width='2' height='2'/>";
  text += "</SKIN>";
  // The count is shared by the whole process, so it is cleared just before the step being
  // measured.
  Pollux::Core::ResetListenerEntriesVisited();
  ASSERT_TRUE(h->Load(text));
  // Allows 8 visits per knob, 160000 in all. If each knob walked the entries of those before it,
  // the total would be near 200 million. Counting visits instead of time keeps the result
  // independent of the machine.
  EXPECT_LE(Pollux::Core::CountListenerEntriesVisited(), 8u * kKnobs);
  // Cleared again so that letting go is measured on its own, without the visits made while
  // binding.
  Pollux::Core::ResetListenerEntriesVisited();
  h->window.skinUI.Disconnect();
  EXPECT_LE(Pollux::Core::CountListenerEntriesVisited(), 8u * kKnobs);
}

}  // namespace
