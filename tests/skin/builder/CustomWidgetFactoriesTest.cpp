// Widget types added by the application, over small skins run through both
// passes of the elements handler: the probe of the pre-parse, the widget's
// size and interactivity, its connection in the link step, failures, the
// handler's entries and the unload.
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
  // The wrapper of a widget, known once the widget connected.
  static CCustomWidgetWrapper* WrapperOf(const CRecordingWidget* widget) {
    return dynamic_cast<CCustomWidgetWrapper*>(widget->notifier);
  }

  CJournal journal;
  std::unique_ptr<Pollux::GUI::ILightWidget> root;
  std::unique_ptr<CHandlerHarness> h;
  CRecordingFactory* factory = nullptr;
};

TEST_F(CustomWidgetFactoriesTest, ThePreParseProbeMakesTheModelBuildWhatTheWidgetAsksForAndTheLinkConnectsIt) {
  // Nothing but the widget refers to "x".
  ASSERT_TRUE(Load("<PARAM id='x'/><PARAM id='unused'/><DIAL needs='x'/>"));
  EXPECT_TRUE(h->Has("x"));
  EXPECT_FALSE(h->Has("unused"));
  // The probe connected without log, was disconnected and destroyed; the
  // built widget connected with the model factory's log, given back after.
  EXPECT_EQ((std::vector<std::string>{"connect missing x", "disconnect", "destroyed", "connect found x logged"}),
            journal.Life());
  EXPECT_EQ(1, journal.widgetsAlive);
  ASSERT_EQ(2u, factory->widgets.size());
  CRecordingWidget* widget = factory->widgets.back();
  EXPECT_EQ(&h->log, widget->logAtConnect);
  EXPECT_EQ(nullptr, widget->GetLog());
  CCustomWidgetWrapper* wrapper = WrapperOf(widget);
  ASSERT_NE(nullptr, wrapper);
  EXPECT_EQ(root.get(), wrapper->GetParent());

  // Unload: the model disconnects the wrapper, then the light widget goes
  // with the widget, which is asked nothing in between.
  journal.entries.clear();
  h->skinUI.Clear();
  EXPECT_EQ((std::vector<std::string>{"disconnect", "destroyed"}), journal.entries);
  EXPECT_EQ(0, journal.widgetsAlive);
}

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
      {"no_view='1' width='-1'", C2DSize(0, 0)},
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

TEST_F(CustomWidgetFactoriesTest, AFailingConnectOrAFactoryAnsweringNullFailsTheSkin) {
  struct Case {
    const char* body;
    const char* why;
  };
  const Case cases[] = {
      {"<DIAL needs='nowhere'/>", "Connect finds nothing"},
      {"<DIAL refuse='1'/>", "no widget in either pass"},
      {"<DIAL refuse_build='1'/>", "a probe, then no widget"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TearDown();
    SetUp();
    EXPECT_FALSE(Load(c.body));
    for (const std::string& message : h->Messages()) EXPECT_EQ(std::string::npos, message.find("DIAL")) << message;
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

}  // namespace
