// VIEW_3D and its objects through the whole skin UI factory: the view's
// published viewpoint and driver texts, persistent viewpoints, nesting of
// objects, the objects' attributes and properties, and the failures that
// must leave the frame's stacks as they were.
#include <map>
#include <string>

#include "core/events/Command.h"
#include "gui/opengl/ColorSurface3D.h"
#include "gui/opengl/GL.h"
#include "gui/opengl/ObjectViewer3D.h"
#include "gui/opengl/XYZCurves3D.h"
#include "skin/builder/UIElementRegistry.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"
#include "testdriver/Wgl.h"

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::AppEngine::GetObjectAs;
using Pollux::DataModel::GUIWidgets::C3DColorSurface;
using Pollux::DataModel::GUIWidgets::C3DXYZCurves;
using Pollux::GUI::OpenGL::CGUI3DObjectViewer;
using Pollux::GUI::OpenGL::I3DObject;

// TEST_3D records, under its name, the current 3-D container, group cell and
// native parent.
struct CSeen {
  // Null for a probe that stands outside a view. The three pointers are borrowed from the skin
  // under test, so they may be read only while the harness that loaded it lives.
  I3DObject* container;
  Pollux::Layout::IGroupLayoutCell* group;
  Pollux::GUI::IWidget* parent;
};
// Shared by all tests of the fixture, which empty it before and after each one. Lookups with at()
// throw when the probe never ran, where [] would quietly insert an entry of nulls; a second probe
// of the same name replaces the first.
std::map<std::string, CSeen> g_seen;
// Reads the handler's state at the moment the element starts, so what it records depends on where
// TEST_3D stands in the skin.
bool Start3DProbe(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  const char* name = attributes.GetAttribute("name");
  g_seen[name != nullptr ? name : ""] =
      CSeen{handler.GetCurrent3DContainer(), handler.GetCurrentGroupCell(), handler.GetCurrentNativeParent()};
  return true;
}
// Constructed during static initialisation, so the element is registered before a test loads a
// skin.
const CUIElementRegistration s_probe(EUIPass::kParse, "TEST_3D", &Start3DProbe);

class View3DElementsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_seen.clear(); }
  void TearDown() override {
    // The harness goes first, while the records are still there; clearing them afterwards leaves
    // no pointer into a destroyed skin for the next test.
    h.reset();
    g_seen.clear();
  }
  bool Load(const std::string& body) { return h->Load("<SKIN>" + body + "</SKIN>"); }
  // ValueToText hands back an array that the caller must free with delete[], so the text is copied
  // before it goes. A null result becomes an empty string, since a std::string cannot be built
  // from null.
  std::string Label(Pollux::DataModel::IConstCaptureParam& param, double value) {
    char* text = nullptr;
    param.GetInfo().GetValueToText()->ValueToText(value, text);
    const std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
  }

  // Held by pointer so that a test can swap in a fresh harness halfway and TearDown can destroy it
  // ahead of the records.
  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

const char* const kTransforms[] = {"transform.rx", "transform.ry", "transform.rz",
                                   "transform.tx", "transform.ty", "transform.tz"};

TEST_F(View3DElementsTest, AViewWithoutTransformsLooksFromMinusTwoAndPublishesIt) {
  // References come before the load, because a plain view publishes just the properties that
  // something refers to; transform.ry, left out here, is expected to be missing at the end.
  h->Refer("v.transform.tz");
  h->Refer("v.transform.rx");
  h->Refer("v.x_ratio");
  ASSERT_TRUE(Load("<VIEW_3D id='v' width='60' height='40' x_ratio='0.5'><TEST_3D name='in'/></VIEW_3D>"));
  auto* view = dynamic_cast<CGUI3DObjectViewer*>(g_seen.at("in").parent);
  ASSERT_NE(view, nullptr);
  // Inside VIEW_3D the current container is the viewer's own root object, and the current native
  // parent is the viewer itself.
  EXPECT_EQ(g_seen["in"].container, &view->GetObject());
  EXPECT_NE(view->GetHandle(), nullptr);
  EXPECT_EQ(view->GetTranslationZ(), -2.0f);
  EXPECT_EQ(view->GetAngleX(), 0.0f);

  auto* tz = h->Param("v.transform.tz");
  ASSERT_NE(tz, nullptr);
  EXPECT_EQ(tz->GetValue(), -2.0);
  EXPECT_EQ(tz->GetInfo().GetMin(), -20.0);
  EXPECT_EQ(tz->GetInfo().GetMax(), 0.0);
  EXPECT_STREQ(tz->GetInfo().GetName(), "v.transform.tz");
  // Writes reach the view, limited to the range.
  tz->SetValue(-5);
  EXPECT_EQ(view->GetTranslationZ(), -5.0f);
  tz->SetValue(3);
  EXPECT_EQ(view->GetTranslationZ(), 0.0f);
  EXPECT_EQ(h->Param("v.x_ratio")->GetValue(), 0.5);
  // Turning the view is a gesture of the whole skin, not of the properties.
  view->GetCapture().Capture();
  EXPECT_TRUE(h->window.skinUI.IsCaptured());
  EXPECT_FALSE(h->Param("v.transform.rx")->IsCaptured());
  view->GetCapture().Release();
  EXPECT_FALSE(h->Param("v.transform.ry") != nullptr);  // never referred to
}

TEST_F(View3DElementsTest, APersistentViewpointPublishesTheSixTransformsUnreferenced) {
  // View w is the control: it has neither the attribute nor a reference, so the same six names
  // must be missing under its id.
  ASSERT_TRUE(Load("<VIEW_3D id='v' persistent_viewpoint='true'/><VIEW_3D id='w'/>"));
  for (const char* name : kTransforms) {
    EXPECT_NE(h->Param((std::string("v.") + name).c_str()), nullptr) << name;
    EXPECT_NE(h->Model().GetPersistentObjects().GetObject((std::string("v.") + name).c_str()), nullptr) << name;
    EXPECT_EQ(h->Param((std::string("w.") + name).c_str()), nullptr) << name;
  }
}

TEST_F(View3DElementsTest, TheDriverTextsAreThoseOfTheViewsContext) {
  h->Refer("v.vendor");
  h->Refer("v.renderer");
  h->Refer("v.version");
  ASSERT_TRUE(Load("<VIEW_3D id='v' width='20' height='20'><TEST_3D name='in'/></VIEW_3D>"));
  auto* view = dynamic_cast<CGUI3DObjectViewer*>(g_seen.at("in").parent);
  ASSERT_NE(view, nullptr);
  // A missing or null string reads as "?", which shows up as a failed comparison instead of
  // building a std::string from null.
  auto text = [&](const char* id) {
    auto* string = GetObjectAs<Pollux::DataModel::IConstCaptureString>(h->Model().GetObjects(), id, false);
    return string != nullptr && string->GetValue() != nullptr ? std::string(string->GetValue()) : std::string("?");
  };
  // glGetString needs a current context and returns null without one. The texts are copied into
  // strings before the context is released, as the driver owns the originals.
  view->MakeCurrent();
  const std::string vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  view->ReleaseCurrent();
  EXPECT_EQ(text("v.vendor"), vendor);
  EXPECT_EQ(text("v.renderer"), renderer);
  EXPECT_EQ(text("v.version"), version);
}

TEST_F(View3DElementsTest, ANestedViewFailsAndLeavesTheOuterViewItsCellAndParent) {
  // The load fails as a whole, yet parsing goes on past the refused view, so all four probes still
  // report.
  EXPECT_FALSE(Load("<VIEW_3D><TEST_3D name='before'/><VIEW_3D width='5'><TEST_3D name='inner'/></VIEW_3D>"
                    "<TEST_3D name='after'/></VIEW_3D><TEST_3D name='outside'/>"));
  EXPECT_TRUE(h->Logged("Cannot instantiate a 3D viewer within another"));
  const CSeen& before = g_seen.at("before");
  const CSeen& after = g_seen.at("after");
  // Without this check the equalities below would also hold if both probes had recorded null.
  EXPECT_NE(before.container, nullptr);
  EXPECT_EQ(after.container, before.container);
  EXPECT_EQ(after.group, before.group);
  EXPECT_EQ(after.parent, before.parent);
  // The refused view puts no container of its own in place, so its content sees the outer view's.
  EXPECT_EQ(g_seen.at("inner").container, before.container);
  EXPECT_EQ(g_seen.at("outside").container, nullptr);
}

TEST_F(View3DElementsTest, AViewLargerThanTheLargestDrawsNothingAndAsksForNoBuffer) {
  const size_t before = Win32TestDriver::GLBufferBytes();
  // The skin goes on without it: a warning.
  EXPECT_TRUE(Load("<VIEW_3D width='16384' height='16384'><GRID_3D/><TEST_3D name='in'/></VIEW_3D>"));
  // Comparing the whole list also shows that nothing else was reported at this level.
  EXPECT_EQ(h->Messages(1), (std::vector<std::string>{"VIEW_3D: a view of 16384 x 16384 pixels is larger than the "
                                                      "largest 3-D view, 8192 x 8192; it draws nothing while it is "
                                                      "that large."}));
  // Its objects still have a home: no error of theirs.
  EXPECT_NE(g_seen.at("in").container, nullptr);
  EXPECT_FALSE(h->Logged("Cannot create 3D Object outside of a 3D Viewer"));
  auto* view = dynamic_cast<CGUI3DObjectViewer*>(g_seen.at("in").parent);
  ASSERT_NE(view, nullptr);
  // UpdateWindow paints synchronously, but only if part of the window is invalid. Both calls are
  // needed for a paint to have been attempted before the buffer bytes are counted.
  view->Invalidate();
  UpdateWindow(view->GetHandle());
  EXPECT_EQ(Win32TestDriver::GLBufferBytes(), before);

  // Far beyond, and within the largest (one side at it).
  h.reset(new CFactoryHarness);
  // The sides multiply to 10^16 pixels, far beyond 32 bits, so a limit tested on a wrapped product
  // could let this size through. The old records now point into the destroyed harness; the skins
  // from here on hold no probe, and nothing reads the records again.
  EXPECT_TRUE(Load("<VIEW_3D width='100000000' height='100000000'><GRID_3D/></VIEW_3D>"));
  EXPECT_EQ(Win32TestDriver::GLBufferBytes(), before);
  h.reset(new CFactoryHarness);
  // A side of 8192 equals the limit named in the warning and is accepted, so the limit is
  // inclusive. The height of 4 keeps the view at 32768 pixels.
  EXPECT_TRUE(Load("<VIEW_3D width='8192' height='4'><GRID_3D/></VIEW_3D>"));
  EXPECT_TRUE(h->Messages(0).empty());
}

TEST_F(View3DElementsTest, AnObjectOutsideAViewIsRefusedAndALoadAfterAFatalErrorStartsClean) {
  EXPECT_FALSE(Load("<VIEW_3D><GRID_3D></VIEW_3D>"));  // not well-formed: VIEW_3D never ends
  EXPECT_EQ(h->Handler().GetStackDepths().containers3D, 0u);
  // Loaded through the same harness on purpose: a container left over from the broken skin would
  // give this surface a home and hide the error.
  EXPECT_FALSE(Load("<COLOR_SURFACE_3D><TEST_3D name='in'/></COLOR_SURFACE_3D>"));
  EXPECT_TRUE(h->Logged("Cannot create 3D Object outside of a 3D Viewer"));
  EXPECT_EQ(g_seen.at("in").container, nullptr);
}

TEST_F(View3DElementsTest, ObjectsNestTakeTheirAttributesAndPublishTheirProperties) {
  h->Refer("s.draw_style");
  h->Refer("c.positions_count");
  h->Refer("c.opacity");
  h->Refer("c.visible");
  // The grid's missing description fails the link; the rest stays built.
  EXPECT_FALSE(Load("<VIEW_3D text_color='#102030'><XY_CURVES_3D id='c' opacity='0.5'><TEST_3D name='curves'/>"
                   "<COLOR_SURFACE_3D id='s' draw_style='points' visible='false'><TEST_3D name='surface'/>"
                   "</COLOR_SURFACE_3D></XY_CURVES_3D><GRID_3D x_param_info_id='nothing'/></VIEW_3D>"));
  // A probe inside an object sees that object as its container, which gives the test the curves
  // and the surface nested in them.
  auto* curves = dynamic_cast<C3DXYZCurves*>(g_seen.at("curves").container);
  auto* surface = dynamic_cast<C3DColorSurface*>(g_seen.at("surface").container);
  ASSERT_NE(curves, nullptr);
  ASSERT_NE(surface, nullptr);
  // The curves set no colour themselves; they take the view's text_color, #102030, split into its
  // bytes 0x10, 0x20 and 0x30.
  EXPECT_EQ(curves->GetColor(), Pollux::Graphics::CRGBColor(0x10, 0x20, 0x30));
  EXPECT_EQ(curves->GetPositionsCount(), 1024);
  EXPECT_EQ(curves->GetOpacity(), 0.5f);
  EXPECT_FALSE(surface->IsVisible());

  // The surface is the curves' child: its changes reach the curves.
  CCounter changed;
  curves->GetChangedEvent().AddListener(changed);
  // The surface was loaded with visible='false', so this is a real change. The check asks for at
  // least one event, not an exact number.
  surface->SetVisible(true);
  EXPECT_GE(changed.count, 1);
  // The counter is a local while the curves live until TearDown, so it must be removed before the
  // test returns.
  curves->GetChangedEvent().RemoveListener(changed);

  EXPECT_EQ(surface->GetDrawStyle(), Pollux::DataModel::GUIWidgets::k3DDrawPoints);
  auto* style = h->Param("s.draw_style");
  ASSERT_NE(style, nullptr);
  // The parameter runs over 1 and 2, labelled wireframe and solid, so the points style set by the
  // attribute is neither of its labelled values.
  EXPECT_EQ(style->GetInfo().GetMin(), 1.0);
  EXPECT_EQ(style->GetInfo().GetMax(), 2.0);
  EXPECT_EQ(Label(*style, 1), "wireframe");
  EXPECT_EQ(Label(*style, 2), "solid");
  style->SetValue(2);
  EXPECT_EQ(surface->GetDrawStyle(), Pollux::DataModel::GUIWidgets::k3DDrawFilled);

  auto* count = h->Param("c.positions_count");
  ASSERT_NE(count, nullptr);
  // 2147483647 is 2^31 - 1, the largest 32-bit signed integer. A double holds it exactly, so the
  // write below must arrive unrounded and without overflow.
  EXPECT_EQ(count->GetInfo().GetMax(), 2147483647.0);
  count->SetValue(2147483647.0);
  EXPECT_EQ(curves->GetPositionsCount(), 2147483647);
  EXPECT_EQ(h->Param("c.opacity")->GetValue(), 0.5);
  h->Param("c.visible")->SetValue(0);
  EXPECT_FALSE(curves->IsVisible());
  EXPECT_TRUE(h->Logged("nothing: Unknown identifier (object does not exist)."));
}

}  // namespace
