// TOOLTIP and PARAM_TOOLTIP through the whole skin UI factory: the tooltips
// reach the skin UI, attach to the widget they are written in once the skin
// is complete, and take their kind, style, font and delays from the element.
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "core/system/ActivationContext.h"
#include "gui/skinwidgets/knobs/ImageParamKnob.h"
#include "gui/tooltips/Tooltip.h"
#include "gui/tooltips/ValueTooltips.h"
#include "skin/builder/UIElementRegistry.h"
#include "testdriver/ActivationContexts.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::DataModel::GUIWidgets::CGUIImageParamKnob;
using Pollux::DataModel::GUIWidgets::CGUISysParamTooltip;
using Pollux::DataModel::GUIWidgets::CGUISysStringTooltip;
using Pollux::GUI::Widgets::CTooltip;
using Pollux::GUI::Widgets::CTooltipBase;

// TEST_KNOB records the light widget the element before it placed.
CGUIImageParamKnob* g_knob = nullptr;
// The cast happens while recording, so g_knob is null if the element before the probe did not
// place a knob. The widget belongs to the skin UI, not to this pointer.
bool StartKnobProbe(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_knob = dynamic_cast<CGUIImageParamKnob*>(handler.GetLastClosedLightWidget());
  return true;
}
// Registered during static initialisation, before the first skin is parsed.
const CUIElementRegistration s_knobProbe(EUIPass::kParse, "TEST_KNOB", &StartKnobProbe);

// Skin data that keeps the tooltips it is handed.
class CRecordingSkinData : public Pollux::AppEngine::CGUISkinData {
 public:
  // The base gets null for its first two arguments; these tests use the log and the list of native
  // widgets.
  explicit CRecordingSkinData(Pollux::Core::IMessageLog* log) : CGUISkinData(nullptr, nullptr, log) {}
  // Picks the tooltips out of the native widgets and then passes every widget on to the base,
  // without which the skin UI would not get them. The list keeps the order of the calls, so tests
  // address tooltips by their place in the skin.
  void AddNativeWidget(Pollux::GUI::IChildCreate* widget) override {
    if (auto* tooltip = dynamic_cast<CTooltipBase*>(widget)) tooltips.push_back(tooltip);
    CGUISkinData::AddNativeWidget(widget);
  }
  // Borrowed pointers, for looking at the tooltips and not for deleting them.
  std::vector<CTooltipBase*> tooltips;
};

// Replaces the fake window's skin UI with the recorder. Both overloads of GetSkinUI must return
// the same object, or readers and writers would see different data.
class CRecordingWindow : public CFakeSkinWindow {
 public:
  explicit CRecordingWindow(Pollux::Core::IMessageLog* log) : CFakeSkinWindow(log), data(log) {}
  // Empties the skin data while the window part of this object still exists, since the base class
  // is destroyed after this body.
  ~CRecordingWindow() override { data.Clear(); }
  const Pollux::AppEngine::ISkinUI& GetSkinUI() const override { return data; }
  Pollux::AppEngine::ISkinUI& GetSkinUI() override { return data; }
  CRecordingSkinData data;
};

// The factory over a recording window shown in a frame.
class TooltipElementsTest : public ::testing::Test {
 protected:
  // The frame is created first because the window is made as its child. A constructor cannot use
  // the ASSERT macros, which return from the function, so failures are recorded with EXPECT.
  TooltipElementsTest() : parser(&log), window(&log), factory(&log, &parser, &window, nullptr) {
    frame.SetSize(Pollux::Core::C2DSize(400, 300));
    EXPECT_TRUE(frame.Create(nullptr));
    window.SetSize(Pollux::Core::C2DSize(200, 150));
    EXPECT_TRUE(window.CreateInWindow(frame));
  }
  ~TooltipElementsTest() override {
    // This body runs before the members are destroyed, so the adapters are released while the
    // factory, window and frame still exist.
    g_knob = nullptr;
    Pollux::GUI::ReleaseRegisteredAdapters();
  }
  bool Load(const std::string& body) {
    // The same scratch folder is named in two ways: the test writes the file by its Linux path and
    // the factory opens it by its Windows path.
    const std::string path = scratch.LinuxPath() + "/skin.xml";
    EXPECT_TRUE(Tests::WriteFileBytes(
        path, "<SKIN><MODEL><PARAM id='p'/><STRING id='s' default='from string'/></MODEL>" + body + "</SKIN>"));
    return factory.ParseFile((scratch.WindowsPath() + "\\skin.xml").c_str());
  }
  std::vector<CTooltipBase*>& Tooltips() { return window.data.tooltips; }
  static LRESULT Delay(CTooltipBase& tooltip, WPARAM which) {
    // Asks the tooltip control itself, so the tests see the delay in milliseconds that arrived
    // there and not a value stored in the wrapper.
    return SendMessageA(tooltip.GetHandle(), TTM_GETDELAYTIME, which, 0);
  }

  // The order of the members matters. The log comes before the parser, window and factory that
  // hold its address, and the factory comes last because it uses the others; destruction runs the
  // other way round.
  Win32TestDriver::ScratchFolder scratch;
  Pollux::CoreUtilities::CMemMessageLog log;
  Pollux::AppEngine::CSkinParser parser;
  Pollux::GUI::CFrameWindow frame;
  CRecordingWindow window;
  Pollux::AppEngine::CSkinUIFactory factory;
};

TEST_F(TooltipElementsTest, TooltipsInAKnobAttachToItOnceTheSkinIsComplete) {
  // The tooltips are parsed while the knob is still open, and the probe comes after it has closed.
  // The attachment is checked when the whole parse is over.
  ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id='p'><TOOLTIP text='one'/><TOOLTIP text='two' tip_style='balloon'/>"
                   "</IMAGE_PARAM_KNOB><TEST_KNOB/>"));
  ASSERT_NE(g_knob, nullptr);
  ASSERT_EQ(Tooltips().size(), 2u);
  for (CTooltipBase* tooltip : Tooltips()) {
    ASSERT_NE(dynamic_cast<CTooltip*>(tooltip), nullptr);
    EXPECT_NE(tooltip->GetHandle(), nullptr);
    // Both sides are compared as the shared base class, since a pointer to a base part can differ
    // from the pointer to the whole knob.
    EXPECT_EQ(tooltip->GetServedWidget(), static_cast<Pollux::GUI::IWidgetBase*>(g_knob));
  }
  EXPECT_EQ(GetWindowLongPtrA(Tooltips()[0]->GetHandle(), GWL_STYLE) & TTS_BALLOON, 0);
  EXPECT_NE(GetWindowLongPtrA(Tooltips()[1]->GetHandle(), GWL_STYLE) & TTS_BALLOON, 0);
}

TEST_F(TooltipElementsTest, AStringIdWinsOverTextAndBalloonHoldsForEveryKind) {
  ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id='p'><TOOLTIP string_id='s' text='ignored' tip_style='balloon'/>"
                   "<PARAM_TOOLTIP param_id='p' tip_style='balloon'/><TOOLTIP tip_style='Balloon'/>"
                   "</IMAGE_PARAM_KNOB>"));
  ASSERT_EQ(Tooltips().size(), 3u);
  auto* byString = dynamic_cast<CGUISysStringTooltip*>(Tooltips()[0]);
  ASSERT_NE(byString, nullptr);
  EXPECT_STREQ(byString->GetStringViewer().GetValue(), "from string");
  EXPECT_NE(dynamic_cast<CGUISysParamTooltip*>(Tooltips()[1]), nullptr);
  // The style is matched by case: "balloon" works for the string and the parameter tooltip, while
  // "Balloon" leaves the third one plain. That third one has no text at all and is still made.
  const bool balloons[] = {true, true, false};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ((GetWindowLongPtrA(Tooltips()[i]->GetHandle(), GWL_STYLE) & TTS_BALLOON) != 0, balloons[i]) << i;
}

TEST_F(TooltipElementsTest, TheFontStartsFromTheSystemTooltipFontNotTheEnclosingStyle) {
  // The column's size and weight would show in the first tooltip if the enclosing style were used.
  // The second adds a weight of its own.
  ASSERT_TRUE(Load("<COLUMN font_size='40' font_weight='bold'><IMAGE_PARAM_KNOB param_id='p'><TOOLTIP text='a'/>"
                   "<TOOLTIP text='b' font_weight='bold'/></IMAGE_PARAM_KNOB></COLUMN>"));
  ASSERT_EQ(Tooltips().size(), 2u);
  // What a plain tooltip control uses.
  CTooltip plain(false);
  // This tooltip gets no font settings, so its font is the reference for the two from the skin.
  ASSERT_TRUE(plain.Create(&window));
  Pollux::Graphics::IFont* system = plain.GetFont();
  Pollux::Graphics::IFont* first = Tooltips()[0]->GetFont();
  ASSERT_NE(system, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetHeight(), system->GetHeight());
  EXPECT_EQ(first->GetWeight(), system->GetWeight());
  EXPECT_STREQ(first->GetFaceName(), system->GetFaceName());
  // Bold is weight 700 in Windows, and it changes the weight alone; the height stays that of the
  // system font.
  EXPECT_EQ(Tooltips()[1]->GetFont()->GetWeight(), 700);
  EXPECT_EQ(Tooltips()[1]->GetFont()->GetHeight(), system->GetHeight());
}

TEST_F(TooltipElementsTest, TheFontProbeAndTheTooltipRunInsideTheLibrarysActivationContext) {
  // The fixture has already created windows by now, so the record is cleared to count just what
  // the load does.
  Win32TestDriver::ClearActivationRecord();
  ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id='p'><TOOLTIP text='a'/></IMAGE_PARAM_KNOB>"));
  ASSERT_EQ(Tooltips().size(), 1u);
  int initialisations = 0, tooltipWindows = 0;
  for (const auto& entry : Win32TestDriver::ActivationRecord()) {
    const bool tooltipWindow = entry.call == "CreateWindowExA" && entry.className == TOOLTIPS_CLASSA;
    // Other calls in the record, such as the creation of other window classes, are skipped.
    if (entry.call != "InitCommonControls" && !tooltipWindow) continue;
    (tooltipWindow ? tooltipWindows : initialisations) += 1;
    // Creating the control in another context could pick a different version of the common
    // controls library, so every counted call must run in the library's own.
    EXPECT_EQ(entry.context, Pollux::System::GetLibraryActivationContext()) << entry.call;
  }
  // The hidden window that reads the system's tooltip font, then the tooltip.
  EXPECT_EQ(tooltipWindows, 2);
  EXPECT_EQ(initialisations, 2);
}

TEST_F(TooltipElementsTest, DelaysReachTheControlAndAbsentOnesKeepItsDefaults) {
  ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id='p'><TOOLTIP text='a' delay_ms='800'/><TOOLTIP text='b'/>"
                   "<TOOLTIP text='c' show_time_ms='40000' show_on_click='true'/></IMAGE_PARAM_KNOB>"));
  ASSERT_EQ(Tooltips().size(), 3u);
  CTooltipBase& set = *Tooltips()[0];
  CTooltipBase& plain = *Tooltips()[1];
  // delay_ms sets both the first delay and the one between tooltips, but leaves the display time
  // at the control's default.
  EXPECT_EQ(Delay(set, TTDT_INITIAL), 800);
  EXPECT_EQ(Delay(set, TTDT_RESHOW), 800);
  EXPECT_EQ(Delay(set, TTDT_AUTOPOP), Delay(plain, TTDT_AUTOPOP));
  // Shows that 800 is not the default, without which the two checks on the first tooltip would
  // prove nothing.
  EXPECT_NE(Delay(plain, TTDT_INITIAL), 800);
  EXPECT_NE(Delay(plain, TTDT_RESHOW), 800);
  // The requested 40000 does not fit a signed 16-bit number, so it is held at the largest one,
  // 32767.
  EXPECT_EQ(Delay(*Tooltips()[2], TTDT_AUTOPOP), 32767);
  EXPECT_FALSE(set.IsShowOnClick());
  EXPECT_TRUE(Tooltips()[2]->IsShowOnClick());
}

TEST_F(TooltipElementsTest, ABadValueFormatWarnsAndTheElementStillSucceeds) {
  ASSERT_TRUE(Load("<IMAGE_PARAM_KNOB param_id='p'><PARAM_TOOLTIP param_id='p' value_format='q'/>"
                   "</IMAGE_PARAM_KNOB>"));
  // The bad format costs one warning in list 1; the tooltip is still created with the default
  // format.
  EXPECT_TRUE(InOrder(LoggedTexts(log, 1), {"PARAM_TOOLTIP, 'q' : Invalid value format. Using default."}));
  ASSERT_EQ(Tooltips().size(), 1u);
  EXPECT_NE(Tooltips()[0]->GetHandle(), nullptr);
}

}  // namespace
