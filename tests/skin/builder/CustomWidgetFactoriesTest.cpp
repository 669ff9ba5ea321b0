// Widget types added by the application, over small skins: through both
// passes of the elements handler, the widget's size and interactivity and
// the handler's entries; through the whole skin UI factory, the probe of the
// pre-parse, the connection in the link step, failures and the unload.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/drawers/ColorDrawer.h"
#include "gui/lightwidgets/GraphicsLightWidget.h"
#include "skin/customwidgets/CustomWidgetWrapper.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"
#include "tests/skin/customwidgets/support/RecordingCustomWidget.h"

using namespace CustomWidgetTest;
using BuilderTest::CHandlerHarness;
using Pollux::AppEngine::CCustomWidgetWrapper;
using Pollux::AppEngine::CSkinUIElementsHandler;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;

namespace {

// The wrapper of a widget, known once the widget connected.
CCustomWidgetWrapper* WrapperOf(const CRecordingWidget* widget) {
  return dynamic_cast<CCustomWidgetWrapper*>(widget->notifier);
}

// A handler whose base state has a root light widget as light parent, in
// light mode, and the recording factory registered, owned, as DIAL.
class CustomWidgetFactoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root.reset(new Pollux::GUI::LightWidgets::CGraphicsLightWidget(
        new Pollux::Graphics::CColorDrawer(Pollux::Graphics::CRGBColor(255, 255, 255), false), true));
    root->SetSize(C2DSize(400, 300));
    h.reset(new CHandlerHarness);
    CSkinUIElementsHandler::CHandlerState state = h->handler.GetBaseState();
    state.lightParent = root.get();
    h->handler.SetBaseState(state);
    factory = new CRecordingFactory(journal);
    ASSERT_TRUE(h->handler.AddCustomWidgetFactory("DIAL", factory, true));
  }
  void TearDown() override { h.reset(); }

  // The pre-parse pass, then the parse pass and the completion of the skin,
  // over the body inside SKIN, as the skin UI factory runs them.
  bool Load(const std::string& body) {
    const std::string text = "<SKIN>" + body + "</SKIN>";
    h->parser.ResetElementHandlers();
    h->handler.RegisterPreParseHandlers();
    if (!h->parser.ParseText(text.c_str())) return false;
    h->parser.ResetElementHandlers();
    h->handler.RegisterParseHandlers();
    if (!h->parser.ParseText(text.c_str())) return false;
    return h->handler.FinishSkin();
  }
  CJournal journal;
  std::unique_ptr<Pollux::GUI::ILightWidget> root;
  std::unique_ptr<CHandlerHarness> h;
  CRecordingFactory* factory = nullptr;
};

TEST_F(CustomWidgetFactoriesTest, TheSizeComesFromWidthAndHeightElseFromTheViewAndAnOpenDimensionFitsTheContent) {
  struct Case {
    const char* attributes;
    C2DSize expected;
  };
  // Each widget holds a 10 x 30 cell: a fitted dimension takes its size.
  const Case cases[] = {
      {"width='120' natural_width='30' natural_height='40'", C2DSize(120, 40)},
      {"width='120' height='60' natural_width='-1' natural_height='-1'", C2DSize(120, 60)},
      {"natural_width='30' natural_height='-1'", C2DSize(30, 30)},
      {"natural_width='-1' natural_height='-1'", C2DSize(10, 30)},
      {"natural_width='-1' natural_height='20' width='50'", C2DSize(50, 20)},
      // Without a view the widget has no size of its own: both fit.
      {"no_view='1' width='-1'", C2DSize(10, 30)},
      {"no_view='1' width='50'", C2DSize(50, 30)},
  };
  std::string body;
  for (const Case& c : cases)
    body += std::string("<ROW><DIAL ") + c.attributes + "><CELL width='10' height='30'/></DIAL></ROW>";
  ASSERT_TRUE(Load(body));
  h->root.LayoutAt(C2DPoint(0, 0));

  const size_t count = sizeof(cases) / sizeof(cases[0]);
  ASSERT_EQ(2 * count, factory->widgets.size());
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].attributes);
    CCustomWidgetWrapper* wrapper = WrapperOf(factory->widgets[count + i]);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(cases[i].expected, wrapper->GetSize());
  }
  // The views were given the laid-out sizes.
  EXPECT_EQ("width 120", journal.Starting("width ").front());
}

TEST_F(CustomWidgetFactoriesTest, AWidgetIsMouseSensitiveByItsInteractivityUnlessMouseSensitiveSaysOtherwise) {
  struct Case {
    const char* attributes;
    bool sensitive;
  };
  const Case cases[] = {
      {"", false},
      {"mouse_sensitive='true'", true},
      {"mouse_sensitive='false'", false},
      {"interactive='true'", true},
      {"interactive='true' mouse_sensitive='false'", false},
      {"interactive='true' mouse_sensitive='yes'", true},
  };
  std::string body;
  for (const Case& c : cases) body += std::string("<DIAL ") + c.attributes + "/>";
  ASSERT_TRUE(Load(body));
  const size_t count = sizeof(cases) / sizeof(cases[0]);
  ASSERT_EQ(2 * count, factory->widgets.size());
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(cases[i].attributes);
    CCustomWidgetWrapper* wrapper = WrapperOf(factory->widgets[count + i]);
    ASSERT_NE(nullptr, wrapper);
    EXPECT_EQ(cases[i].sensitive, wrapper->IsMouseSensitive());
  }
}

TEST_F(CustomWidgetFactoriesTest, AnEntryWithoutFactoryRegistersNothingAndOnlyOwnedFactoriesGoWithTheHandler) {
  CRecordingFactory* kept = new CRecordingFactory(journal);
  ASSERT_TRUE(h->handler.AddCustomWidgetFactory("KNOB", kept, false));
  ASSERT_TRUE(h->handler.AddCustomWidgetFactory("GAUGE", nullptr, true));
  EXPECT_FALSE(h->handler.AddCustomWidgetFactory("", new CRecordingFactory(journal), true));
  EXPECT_FALSE(h->handler.AddCustomWidgetFactory(nullptr, new CRecordingFactory(journal), true));
  EXPECT_EQ(2, journal.factoriesAlive);  // the refused ones were destroyed

  ASSERT_TRUE(Load("<GAUGE/><KNOB/><DIAL/>"));
  EXPECT_TRUE(h->Logged("Skipping 'GAUGE': unknown tag"));
  EXPECT_EQ(2, kept->created);
  EXPECT_EQ(2, factory->created);

  h.reset();
  EXPECT_EQ(1, journal.factoriesAlive);
  delete kept;
}

// Through the whole skin UI factory, loading skin files.
class CustomWidgetSkinLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { Renew(); }
  void TearDown() override { h.reset(); }
  // A fresh window and skin UI factory with the recording factory, owned,
  // as DIAL.
  void Renew() {
    h.reset();
    journal = CJournal();
    h.reset(new BuilderTest::CFactoryHarness);
    factory = new CRecordingFactory(journal);
    ASSERT_TRUE(h->Handler().AddCustomWidgetFactory("DIAL", factory, true));
  }

  CJournal journal;
  std::unique_ptr<BuilderTest::CFactoryHarness> h;
  CRecordingFactory* factory = nullptr;
};

TEST_F(CustomWidgetSkinLoadTest, ThePreParseProbeMakesTheModelBuildWhatTheWidgetAsksForAndTheLinkConnectsIt) {
  // Nothing but the widget refers to "x".
  ASSERT_TRUE(h->Load("<SKIN><PARAM id='x'/><PARAM id='unused'/><DIAL needs='x'/></SKIN>"));
  EXPECT_TRUE(h->Model().GetObjects().GetObject("x") != nullptr);
  EXPECT_TRUE(h->Model().GetObjects().GetObject("unused") == nullptr);
  // The probe connected without log, was disconnected and destroyed; the
  // built widget connected with the model factory's log, given back after.
  EXPECT_EQ((std::vector<std::string>{"connect missing x", "disconnect", "destroyed", "connect found x logged"}),
            journal.Life());
  EXPECT_EQ(1, journal.widgetsAlive);
  ASSERT_EQ(2u, factory->widgets.size());
  CRecordingWidget* widget = factory->widgets.back();
  EXPECT_EQ(&h->log, widget->logAtConnect);
  EXPECT_EQ(nullptr, widget->GetLog());
  ASSERT_NE(nullptr, WrapperOf(widget));
  EXPECT_NE(nullptr, WrapperOf(widget)->GetParent());  // in the skin's background widget

  // Unload: the model disconnects the wrapper, then the light widget goes
  // with the widget, which is asked nothing in between.
  journal.entries.clear();
  h->window.skinUI.Clear();
  EXPECT_EQ((std::vector<std::string>{"disconnect", "destroyed"}), journal.entries);
  EXPECT_EQ(0, journal.widgetsAlive);
}

// A failing Connect says why through the widget's own log; a factory that
// answers null is said once, by the pass that met it.
TEST_F(CustomWidgetSkinLoadTest, AFailingConnectOrAFactoryAnsweringNullFailsTheSkin) {
  struct Case {
    const char* skin;
    const char* why;
    int refusals;  // lines that name the type
  };
  const Case cases[] = {
      {"<SKIN><DIAL needs='nowhere'/></SKIN>", "Connect finds nothing", 0},
      {"<SKIN><DIAL refuse='1'/></SKIN>", "no widget in either pass", 1},
      {"<SKIN><DIAL refuse_build='1'/></SKIN>", "a probe, then no widget", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Renew();
    EXPECT_FALSE(h->Load(c.skin));
    EXPECT_TRUE(h->Logged("Fatal error: skin parsing failed"));
    int refusals = 0;
    for (const std::string& message : h->Messages()) {
      if (message.find("DIAL") == std::string::npos) continue;
      EXPECT_EQ(message, "Cannot create widget of type DIAL: its factory made none.");
      ++refusals;
    }
    EXPECT_EQ(refusals, c.refusals);
  }
}

}  // namespace
