// Tooltips on the stand-in's "tooltips_class32", driven by injected pointer
// input on the virtual clock: the tip after the initial delay and its text
// following the value (own text, string, parameter), presses with and
// without show-on-click, a light widget's tip hiding on its neighbour, the
// delays with their limits, style, font and colours, and served widgets
// (native and light) destroyed before their tooltip.
#include "gui/tooltips/Tooltip.h"
#include "gui/tooltips/ValueTooltips.h"

#include "datamodel/capture/CaptureString.h"
#include "testdriver/Controls.h"
#include "tests/datamodel/support/ControlFakes.h"
#include "tests/graphics/text/support/FontTestSupport.h"
#include "tests/gui/lightwidgets/support/AdapterTestSupport.h"

#include <commctrl.h>

#include <memory>
#include <string>

namespace {

using AdapterTest::C2DPoint;
using AdapterTest::C2DSize;
using AdapterTest::CRGBColor;
using Pollux::DataModel::GUIWidgets::CGUISysParamTooltip;
using Pollux::DataModel::GUIWidgets::CGUISysStringTooltip;
using Pollux::DataModel::Objects::CCaptureString;
using Pollux::GUI::Widgets::CTooltip;
using Pollux::GUI::Widgets::CTooltipBase;
using Pollux::Testing::CCountingParam;
using Win32TestDriver::MouseButton;
using Win32TestDriver::TooltipFacts;

// A window of light widgets (see AdapterFixture) holding two neighbours,
// "left" at (10, 10) and "right" at (120, 10), each 100 x 50, in a root
// that covers the adapter. The adapter, a native widget, serves the
// native cases.
class TooltipTest : public AdapterTest::AdapterFixture {
 protected:
  // The pointer is parked outside the window at the end, so each test starts with no tip pending
  // and its first move enters the window.
  void SetUp() override {
    AdapterFixture::SetUp();
    root = new LightWidgetTest::CProbeWidget(C2DPoint(0, 0), C2DSize(300, 200));
    left = new LightWidgetTest::CProbeWidget(C2DPoint(10, 10), C2DSize(100, 50));
    right = new LightWidgetTest::CProbeWidget(C2DPoint(120, 10), C2DSize(100, 50));
    root->AddChild(left, true);
    root->AddChild(right, true);
    Show(root);
    // Nowhere near the window.
    Win32TestDriver::MovePointer(POINT{5, 5});
    Pump();
  }
  static void MoveTo(POINT screen) {
    Win32TestDriver::MovePointer(screen);
    Pump();
  }
  static void Advance(uint32_t ms) {
    Win32TestDriver::AdvanceVirtualClock(ms);
    Pump();
  }
  // Reads the native control's own state, so the tests see what reached it and not what the
  // tooltip object remembers.
  static TooltipFacts Facts(const CTooltipBase& tooltip) {
    TooltipFacts facts;
    EXPECT_TRUE(Win32TestDriver::ReadTooltip(tooltip.GetHandle(), facts));
    return facts;
  }
  // Rests the pointer on a point of the adapter until the tip is due.
  void RestOn(int x, int y) {
    // The pointer ends one pixel right of the given point, at x + 1. The 500 ms match the
    // control's default initial delay, so a tooltip with a longer delay would not be due yet.
    MoveTo(Screen(x, y));
    MoveTo(Screen(x + 1, y));
    Advance(500);
  }

  Pollux::GUI::ILightWidget* root = nullptr;
  Pollux::GUI::ILightWidget* left = nullptr;
  Pollux::GUI::ILightWidget* right = nullptr;
};

TEST_F(TooltipTest, ShowsAfterTheInitialDelayWhatItsTextSays) {
  CTooltip tooltip(false);
  tooltip.SetText("Hello");
  // Switched off on purpose: creating the tooltip has to turn it on again, since a widget that
  // gets no mouse input could not drive a tip.
  adapter->SetMouseSensitive(false);
  ASSERT_TRUE(tooltip.Create(adapter.get()));
  EXPECT_TRUE(adapter->IsMouseSensitive());
  EXPECT_EQ(tooltip.GetToolWindow(), adapter->GetHandle());
  EXPECT_EQ(SendMessageA(tooltip.GetHandle(), TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_FALSE(IsWindowVisible(tooltip.GetHandle()));
  EXPECT_EQ(Facts(tooltip).maxWidth, 4096);

  MoveTo(Screen(200, 150));
  MoveTo(Screen(201, 150));
  // Both sides of the limit: nothing at 499 ms, the tip at 499 + 1 = 500 ms.
  Advance(499);
  EXPECT_FALSE(Facts(tooltip).showing);
  Advance(1);
  TooltipFacts facts = Facts(tooltip);
  EXPECT_TRUE(facts.showing);
  EXPECT_EQ(facts.text, "Hello");

  // A new text replaces the shown one in place, without hiding the tip or starting the delay
  // again.
  tooltip.SetText("Changed while shown");
  facts = Facts(tooltip);
  EXPECT_TRUE(facts.showing);
  EXPECT_EQ(facts.text, "Changed while shown");
}

TEST_F(TooltipTest, TheBalloonStyleIsAskedForByTheFlag) {
  struct SCase {
    bool balloon;
    // The two values differ by 0x40, the balloon style bit. The mask below keeps the low byte,
    // where these tooltip styles lie, and drops the general window styles in the upper bits.
    LONG_PTR style;
  } const cases[] = {{false, 0x03}, {true, 0x43}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.balloon);
    CTooltip tooltip(c.balloon);
    ASSERT_TRUE(tooltip.Create(adapter.get()));
    EXPECT_EQ(GetWindowLongPtrA(tooltip.GetHandle(), GWL_STYLE) & 0xFF, c.style);
  }
}

TEST_F(TooltipTest, APressHidesTheTipUntilTheReleaseOrWithShowOnClickShowsItAtOnce) {
  CTooltip tooltip(false);
  tooltip.SetText("Tip");
  ASSERT_TRUE(tooltip.Create(adapter.get()));

  // Without show-on-click: the shown tip goes and stays away while the
  // button is down.
  RestOn(200, 150);
  ASSERT_TRUE(Facts(tooltip).showing);
  // Pressed at 201 because that is where RestOn(200, 150) leaves the pointer.
  Win32TestDriver::PressButton(MouseButton::Left, Screen(201, 150));
  Pump();
  EXPECT_FALSE(Facts(tooltip).showing);
  MoveTo(Screen(205, 150));
  // Twice the initial delay, so the tip would be back by now if the held button did not keep it
  // off.
  Advance(1000);
  EXPECT_FALSE(Facts(tooltip).showing);
  Win32TestDriver::ReleaseButton(MouseButton::Left, Screen(205, 150));
  Pump();
  // Active means that the control may show a tip again, not that one is showing; that takes
  // another rest of the full delay.
  EXPECT_TRUE(Facts(tooltip).active);
  RestOn(210, 150);
  EXPECT_TRUE(Facts(tooltip).showing);

  // With it: a press shows the tip without waiting.
  tooltip.SetShowOnClick(true);
  // Leaves through the window's corner and lets time pass, so that nothing of the earlier tip
  // shortens the next wait.
  MoveTo(Screen(5, 5));
  MoveTo(POINT{5, 5});
  Advance(1000);
  MoveTo(Screen(200, 150));
  // No time passes between entering and pressing, so the tip seen after the press can come from
  // the press alone.
  EXPECT_FALSE(Facts(tooltip).showing);
  Win32TestDriver::PressButton(MouseButton::Left, Screen(200, 150));
  Pump();
  EXPECT_TRUE(Facts(tooltip).showing);
  Win32TestDriver::ReleaseButton(MouseButton::Left, Screen(200, 150));
  Pump();
}

TEST_F(TooltipTest, StringAndParameterTooltipsFollowTheirValueOnTheirOwn) {
  // Each value is declared before its tooltip and so outlives it.
  CCaptureString string;
  string.SetValue("first");
  CGUISysStringTooltip stringTip(string, 0);
  ASSERT_TRUE(stringTip.Create(adapter.get()));
  CCountingParam param(2, 0, 10, 5);
  CGUISysParamTooltip paramTip(param, 1);
  ASSERT_TRUE(paramTip.Create(adapter.get()));
  // The text registered with the control can be read without the tip being shown, which lets the
  // parameter's tooltip be checked while the other one is on the screen.
  const std::string paramText = Facts(paramTip).toolTexts.at(0);
  EXPECT_EQ(paramText, paramTip.GetTextViewer().GetValue());
  EXPECT_EQ(Facts(stringTip).toolTexts, (std::vector<std::string>{"first"}));

  RestOn(200, 150);
  string.SetValue("second");
  param.SetValue(7.5);
  TooltipFacts facts = Facts(stringTip);
  EXPECT_TRUE(facts.showing);
  EXPECT_EQ(facts.text, "second");
  facts = Facts(paramTip);
  // First the old text must be gone, then the new one must equal the viewer's. No call is made on
  // either tooltip in between.
  EXPECT_NE(facts.toolTexts.at(0), paramText);
  EXPECT_EQ(facts.toolTexts.at(0), paramTip.GetTextViewer().GetValue());
}

TEST_F(TooltipTest, ALightWidgetsTipHidesOnItsNeighbour) {
  CTooltip tooltip(false);
  tooltip.SetText("Left");
  left->SetMouseSensitive(false);
  ASSERT_TRUE(tooltip.CreateInLightWidget(*left));
  EXPECT_TRUE(left->IsMouseSensitive());
  // A light widget has no window of its own, so the tool is the adapter's window, shared by both
  // neighbours. Leaving "left" therefore does not leave the tool, and the hiding has to follow the
  // served widget.
  EXPECT_EQ(tooltip.GetToolWindow(), adapter->GetHandle());
  EXPECT_EQ(tooltip.GetServedWidget(), left);

  RestOn(50, 30);
  ASSERT_TRUE(Facts(tooltip).showing);
  MoveTo(Screen(150, 30));  // onto "right", inside the same window
  EXPECT_FALSE(Facts(tooltip).showing);
  EXPECT_TRUE(Facts(tooltip).active);

  // Belongs to no tree and so to no native window. Creation fails and leaves the tooltip with
  // neither a control nor a served widget.
  LightWidgetTest::CProbeWidget orphan(C2DPoint(0, 0), C2DSize(10, 10));
  CTooltip unhosted(false);
  EXPECT_FALSE(unhosted.CreateInLightWidget(orphan));
  EXPECT_EQ(unhosted.GetHandle(), nullptr);
  EXPECT_EQ(unhosted.GetServedWidget(), nullptr);
}

// SetDelay sets the initial and the reshow delay together, SetShowTime the time the tip stays.
// Values above the signed 16-bit maximum are cut to it, so 70000 becomes 32767. A negative value
// restores the defaults of 500, 100 and 5000 ms.
TEST_F(TooltipTest, DelaysAreKeptWithinTheControlsSignedField) {
  struct SCase {
    const char* name;
    void (*set)(CTooltipBase&);
    int initial;
    int reshow;
    int autopop;
  } const cases[] = {
      {"delay 500", [](CTooltipBase& t) { t.SetDelay(500); }, 500, 500, 5000},
      {"show time 2000", [](CTooltipBase& t) { t.SetShowTime(2000); }, 500, 100, 2000},
      {"delay 70000", [](CTooltipBase& t) { t.SetDelay(70000); }, 32767, 32767, 5000},
      {"show time 70000", [](CTooltipBase& t) { t.SetShowTime(70000); }, 500, 100, 32767},
      {"delay 800 then -1",
       [](CTooltipBase& t) {
         // A value other than the default comes first, so that the return to 500 and 100 can be
         // seen.
         t.SetDelay(800);
         t.SetDelay(-1);
       },
       500, 100, 5000},
      {"show time -5 after 900",
       [](CTooltipBase& t) {
         t.SetShowTime(900);
         t.SetShowTime(-5);
       },
       500, 100, 5000},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tooltip for each case, so no delay carries over from the case before.
    CTooltip tooltip(false);
    ASSERT_TRUE(tooltip.Create(adapter.get()));
    c.set(tooltip);
    const TooltipFacts facts = Facts(tooltip);
    EXPECT_EQ(facts.initialDelay, c.initial);
    EXPECT_EQ(facts.reshowDelay, c.reshow);
    EXPECT_EQ(facts.autopopDelay, c.autopop);
  }
}

TEST_F(TooltipTest, FontAndColoursReachTheControlAndSettingsBeforeItAreLost) {
  CTooltip tooltip(false);
  // Before the control: colours and delays go nowhere, the font is kept.
  tooltip.SetDelay(1500);
  tooltip.SetBackgroundColor(CRGBColor(1, 2, 3));
  const Pollux::Graphics::CFont big(FontTest::Described("Arial", -30));
  tooltip.SetFont(big);
  // Creation hands the stored font to the new control. The delay of 1500 and the colour set above
  // are not stored, so the control starts with 500 ms and the system's tooltip colours.
  ASSERT_TRUE(tooltip.Create(adapter.get()));
  TooltipFacts facts = Facts(tooltip);
  EXPECT_EQ(facts.initialDelay, 500);
  EXPECT_EQ(facts.background, GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(facts.textColor, GetSysColor(COLOR_INFOTEXT));
  ASSERT_NE(facts.font, nullptr);
  Pollux::Graphics::IFont* font = tooltip.GetFont();
  ASSERT_NE(font, nullptr);
  // With a font set, the tooltip and the control share one handle, unlike a tooltip that was never
  // given a font.
  EXPECT_EQ(font->GetHandle(), facts.font);
  EXPECT_STREQ(font->GetFaceName(), "Arial");
  EXPECT_EQ(font->GetHeight(), -30);

  // Now that the control exists, the same kind of call takes effect at once.
  tooltip.SetBackgroundColor(CRGBColor(0x10, 0x20, 0x30));
  tooltip.SetTextColor(CRGBColor(0xA0, 0xB0, 0xC0));
  facts = Facts(tooltip);
  EXPECT_EQ(facts.background, RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(facts.textColor, RGB(0xA0, 0xB0, 0xC0));
}

TEST_F(TooltipTest, WithoutAFontOfItsOwnItReadsTheControlsFont) {
  CTooltip tooltip(false);
  ASSERT_TRUE(tooltip.Create(adapter.get()));
  const HFONT controlFont = Facts(tooltip).font;
  ASSERT_NE(controlFont, nullptr);
  // With no font set, this builds one from the description of the control's font, here "Segoe UI"
  // at height -12.
  Pollux::Graphics::IFont* font = tooltip.GetFont();
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->GetFaceName(), "Segoe UI");
  EXPECT_EQ(font->GetHeight(), -12);
  // A font of the same description, the tooltip's own: the control's stays.
  EXPECT_NE(font->GetHandle(), controlFont);
  // The font is built once and kept: a second call returns the same object.
  EXPECT_EQ(tooltip.GetFont(), font);
  LOGFONTA described{};
  // GetObject still succeeds on the control's handle, so reading the font has not destroyed it.
  EXPECT_NE(GetObjectA(controlFont, sizeof described, &described), 0);
}

TEST_F(TooltipTest, TheServedWidgetMayGoFirst) {
  struct SCase {
    const char* name;
    bool light;
  } const cases[] = {{"light", true}, {"native", false}};  // the adapter goes last
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Held by pointer so that the test decides the moment it is destroyed, after the widget it
    // serves.
    auto tooltip = std::make_unique<CTooltip>(false);
    tooltip->SetText("Going");
    ASSERT_TRUE(c.light ? tooltip->CreateInLightWidget(*left) : tooltip->Create(adapter.get()));
    // The point lies in "left" and in the adapter, so it brings up the tip in both cases.
    RestOn(50, 30);
    EXPECT_TRUE(Facts(*tooltip).showing);
    if (c.light) {
      delete left;
      // The fixture's pointer would dangle otherwise. The native case does not use it.
      left = nullptr;
    } else {
      adapter.reset();
    }
    Pump();
    // The tooltip learns of the destruction by itself and forgets the widget. The calls below then
    // have to work without one, up to the tooltip's own destruction.
    EXPECT_EQ(tooltip->GetServedWidget(), nullptr);
    // Nothing reaches the widget that went.
    tooltip->SetText("Gone");
    tooltip->SetDelay(100);
    MoveTo(POINT{5, 5});
    Advance(1000);
    tooltip.reset();
    Pump();
  }
}

}  // namespace
