// The text elements through the real factory: TEXT on a string or on its
// value, TEXT_FIELD bound and opening its editor on a click, the two native
// edit boxes (default size, live update, a clamped entry), PARAM_TEXT sized
// by its text and placed by its cell, and PARAM_TEXT_CONTROL with its
// colour chain and drag settings.
#include "gui/lightwidgets/TextLightWidget.h"
#include "gui/skinwidgets/native/ParamTextEditBox.h"
#include "gui/skinwidgets/native/StringEditBox.h"
#include "gui/skinwidgets/text/ParamTextControl.h"
#include "gui/skinwidgets/text/ParamTextWidget.h"
#include "gui/skinwidgets/text/StringTextWidgets.h"
#include "skin/builder/UIElementRegistry.h"
#include "testdriver/Clock.h"
#include "testdriver/IdleScript.h"
#include "testdriver/Input.h"
#include "testdriver/User.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

#include <string>

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Graphics::CRGBColor;
namespace GW = Pollux::DataModel::GUIWidgets;
namespace Looks = GW::PushableWidget;

// TEST_LAST_TEXT records the widgets the element before it placed.
Pollux::GUI::ILightWidget* g_light = nullptr;
// The edit boxes are native widgets and are read from here through Native; the other text elements
// are light widgets and are read from g_light.
Pollux::GUI::IWidget* g_native = nullptr;
// Records both kinds, since the probe does not know which one the element before it made. Neither
// pointer is owned, and both go stale when the harness is reset.
bool StartLastText(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_light = handler.GetLastClosedLightWidget();
  g_native = handler.GetLastClosedNativeWidget();
  return true;
}
// Registered during static initialisation, under a name different from the probes of the other
// test programs' files, so that each probe keeps its own handler.
const CUIElementRegistration s_lastText(EUIPass::kParse, "TEST_LAST_TEXT", &StartLastText);

// Handles all messages waiting for this thread and returns when the queue is empty; PeekMessageA
// does not wait, as GetMessageA would. TranslateMessage matters for the edit boxes, because it
// turns key presses into the WM_CHAR messages that carry typed text.
void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Adds control over clock, pointer and keys to the harness, because these tests click and type
// into real windows.
class TextElementsTest : public ::testing::Test {
 protected:
  // The driver is put into a known state before the harness creates its windows, so that no
  // pointer position or held key from an earlier test affects them.
  void SetUp() override {
    Win32TestDriver::UseVirtualClock(true);
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::SetNeverBlocking(true);
    h.reset(new CFactoryHarness);
  }
  // The windows go first, then Pump clears what their destruction left in the queue, while the
  // driver still runs in its never-blocking mode. After that the stale pointers are dropped and
  // the driver's settings are put back for the tests that follow.
  void TearDown() override {
    h.reset();
    Pump();
    g_light = nullptr;
    g_native = nullptr;
    Win32TestDriver::SetNeverBlocking(false);
    Win32TestDriver::ResetPointer();
    Win32TestDriver::ReleaseAllKeys();
    Win32TestDriver::UseVirtualClock(false);
  }
  // The element inside a skin with a parameter p (0..10 at 5), a string s
  // ("text") and the text colour #102030.
  bool Load(const std::string& element) {
    // The default of 5 lies inside the range, so a test can tell an untouched value from one
    // clamped to 0 or 10. The colour stands on SKIN to show that text elements take it over from
    // there.
    return h->Load(
        "<SKIN text_color='#102030'><MODEL><PARAM id='p' min='0' max='10' default='5'/>"
        "<STRING id='s' default='text'/></MODEL>" +
        element + "<TEST_LAST_TEXT/></SKIN>");
  }
  // Gives null without a test failure when the last light widget is missing or of another class,
  // so each caller asserts on the result.
  template <class Widget>
  Widget* Light() {
    return dynamic_cast<Widget*>(g_light);
  }
  template <class Widget>
  Widget* Native() {
    return dynamic_cast<Widget*>(g_native);
  }
  std::string String(const char* id) {
    auto* string = Pollux::AppEngine::GetObjectAs<Pollux::DataModel::IConstCaptureString>(h->Model().GetObjects(),
                                                                                           id, false);
    return string != nullptr ? string->GetValue() : "<none>";
  }
  // Types at the end of the box's text.
  static void TypeAtEnd(Pollux::GUI::IWidget& box, const char* text) {
    // The focus change is pumped through before any typing, so that the keys reach this box and
    // what the box does on gaining focus is over before the caret is moved.
    box.SetFocus(true);
    Pump();
    const int end = GetWindowTextLengthA(box.GetHandle());
    // Equal start and end select nothing and place the caret behind the last character, so typing
    // "xy" after "text" gives "textxy" and replaces nothing.
    SendMessageA(box.GetHandle(), EM_SETSEL, static_cast<WPARAM>(end), end);
    Win32TestDriver::TypeText(text);
    Pump();
  }

  // Left empty here because SetUp must prepare the driver before a harness exists.
  std::unique_ptr<CFactoryHarness> h;
};

TEST_F(TextElementsTest, TextShowsItsStringOrWithoutOneItsValue) {
  // Both attributes are given to show that string_id wins over value. The class differs too: a
  // bound text is a string viewer, a fixed one a plain text widget.
  ASSERT_TRUE(Load("<TEXT string_id='s' value='fixed'/>"));
  auto* viewer = Light<GW::CGUIStringViewer>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_STREQ(viewer->GetStringViewer().GetValue(), "text");
  EXPECT_EQ(viewer->GetTextDrawer().GetTextColor(), CRGBColor(0x10, 0x20, 0x30));
  EXPECT_FALSE(viewer->IsMouseSensitive());

  h.reset(new CFactoryHarness);
  ASSERT_TRUE(Load("<TEXT value='fixed'/>"));
  auto* text = Light<Pollux::GUI::LightWidgets::CTextLightWidget>();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->GetText().GetValue(), "fixed");
  EXPECT_TRUE(text->GetTextDrawer().IsTransparent());
  // Measured on one line, the preferred size of its cell.
  const C2DSize measured = text->GetTextDrawer().MeasureText(0);
  // Keeps the size comparison below from passing with two empty sizes.
  EXPECT_GT(measured.width, 0);
  EXPECT_EQ(text->GetSize(), measured);
}

TEST_F(TextElementsTest, ATextShowsItsValueInTheLocalCodePageWhateverTheSkinsEncoding) {
  struct Case {
    const char* declaration;
    const char* value;  // in the declared encoding
    const char* shown;  // code page 1252
  };
  // Without a declaration XML is read as UTF-8. The three bytes E2 80 93 are an en dash, which
  // code page 1252 holds as 96. In the last case the note takes four bytes and still becomes one
  // question mark, not one per byte or per 16-bit half. The literals are split before the final e
  // because e is a hexadecimal digit and would otherwise be read as part of the escape.
  const Case cases[] = {
      {"", "caf\xC3\xA9 \xE2\x80\x93 na\xC3\xAFve Gr\xC3\xB6\xC3\x9F" "e", "caf\xE9 \x96 na\xEFve Gr\xF6\xDF" "e"},
      // The same text in Latin-1 (which has no dash) and in UTF-8.
      {"<?xml version='1.0' encoding='ISO-8859-1'?>", "caf\xE9 na\xEFve Gr\xF6\xDF" "e", "caf\xE9 na\xEFve Gr\xF6\xDF" "e"},
      {"", "caf\xC3\xA9 na\xC3\xAFve Gr\xC3\xB6\xC3\x9F" "e", "caf\xE9 na\xEFve Gr\xF6\xDF" "e"},
      // What 1252 lacks: a Greek letter, a note beyond the 16-bit plane.
      {"", "\xCE\xA9 \xF0\x9F\x8E\xB5!", "? ?!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    h.reset(new CFactoryHarness);
    // Bypasses the fixture's Load, because an XML declaration must stand at the very start of the
    // document and Load puts its own SKIN tag first.
    ASSERT_TRUE(h->Load(std::string(c.declaration) + "<SKIN><TEXT value='" + c.value + "'/><TEST_LAST_TEXT/></SKIN>"));
    auto* text = Light<Pollux::GUI::LightWidgets::CTextLightWidget>();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText().GetValue(), c.shown);
  }
}

TEST_F(TextElementsTest, TextSizingReplacesTheGivenExtentsAndClearsWordWrapWithoutAWidth) {
  // Word wrap needs a width to wrap at. With just a height given, the flag is cleared, the width
  // is measured on one line and the height of 40 is kept.
  ASSERT_TRUE(Load("<TEXT value='some words' word_break='true' height='40'/>"));
  auto* text = Light<Pollux::GUI::LightWidgets::CTextLightWidget>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetTextDrawer().GetTextFormat().flags & Pollux::Graphics::kTextWordWrap, 0);
  EXPECT_EQ(text->GetSize(), C2DSize(text->GetTextDrawer().MeasureText(0).width, 40));

  h.reset(new CFactoryHarness);
  // Here the width is given, so wrapping stays on and the missing height is measured for text
  // wrapped at 33 pixels.
  ASSERT_TRUE(Load("<TEXT value='some words' word_break='true' multiline='true' width='33'/>"));
  text = Light<Pollux::GUI::LightWidgets::CTextLightWidget>();
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->GetTextDrawer().GetTextFormat().flags & Pollux::Graphics::kTextWordWrap, 0);
  EXPECT_EQ(text->GetSize(), C2DSize(33, text->GetTextDrawer().MeasureText(33).height));
}

TEST_F(TextElementsTest, ATextFieldIsBoundByIdAndAClickOpensItsEditor) {
  ASSERT_TRUE(Load("<TEXT_FIELD string_id='s'/>"));
  auto* field = Light<GW::CGUIStringEditableViewer>();
  ASSERT_NE(field, nullptr);
  EXPECT_STREQ(field->GetStringControl().GetValue(), "text");
  EXPECT_TRUE(field->IsMouseSensitive());
  EXPECT_EQ(field->GetSize(), field->GetTextDrawer().MeasureText(0));

  // The click goes two pixels inside the top left corner, in screen coordinates. The editor exists
  // after Pump has dispatched the mouse messages, so it must not be looked up earlier.
  const C2DPoint corner = field->GetScreenPosition();
  Win32TestDriver::ClickButton(Win32TestDriver::MouseButton::Left, POINT{corner.x + 2, corner.y + 2});
  Pump();
  ASSERT_NE(field->GetMouseEvents().GetEditor(), nullptr);
  EXPECT_TRUE(IsWindowVisible(field->GetMouseEvents().GetEditor()->GetHandle()));

  // Disconnecting rebinds the field to the model's missing string, so its reference stays usable
  // without the real string.
  h->window.skinUI.Disconnect();
  EXPECT_EQ(&field->GetStringControl().GetControlledString(), &h->Model().GetMissingString());
}

TEST_F(TextElementsTest, ATextEditBoxIs100By20AndWritesPerKeystrokeOnlyWhenAsked) {
  for (const bool live : {false, true}) {
    SCOPED_TRACE(live ? "change_on_type" : "default");
    h.reset(new CFactoryHarness);
    ASSERT_TRUE(Load(live ? "<TEXT_EDIT_BOX string_id='s' change_on_type='true'/>" : "<TEXT_EDIT_BOX string_id='s'/>"));
    auto* box = Native<GW::CGUISysStringEditBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize(), C2DSize(100, 20));
    EXPECT_EQ(box->IsLiveTextUpdate(), live);
    // By default typing changes the box alone and s stays "text" until Return commits it. With
    // change_on_type the string has followed already, and Return leaves it at "textxy".
    TypeAtEnd(*box, "xy");
    EXPECT_EQ(String("s"), live ? "textxy" : "text");
    Win32TestDriver::TapKey(VK_RETURN);
    Pump();
    EXPECT_EQ(String("s"), "textxy");
  }
}

TEST_F(TextElementsTest, AParamTextEditBoxClampsAnEntryToItsRange) {
  ASSERT_TRUE(Load("<PARAM_TEXT_EDIT_BOX param_id='p' content='{value}' value_format='.1'/>"));
  auto* box = Native<GW::CGUISysParamTextEditBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(&box->GetTextControl().GetControlledParam(), h->Param("p"));
  EXPECT_STREQ(box->GetTextControl().GetValue(), "5.0");
  box->SetFocus(true);
  Pump();
  // Start 0 and end -1 select the whole text, so the typed 12 replaces "5.0" instead of being
  // inserted into it.
  SendMessageA(box->GetHandle(), EM_SETSEL, 0, -1);
  Win32TestDriver::TypeText("12");
  Win32TestDriver::TapKey(VK_RETURN);
  Pump();
  // The entry of 12 is above the maximum of 10, so the parameter takes 10 and the text is
  // formatted anew from it with one decimal.
  EXPECT_DOUBLE_EQ(h->Param("p")->GetValue(), 10.0);
  EXPECT_STREQ(box->GetTextControl().GetValue(), "10.0");
}

TEST_F(TextElementsTest, AParamTextSizesToItsTextButIsPlacedByItsCell) {
  // The column is wider than the text, so a widget stretched to its cell would differ from one
  // sized by its text.
  ASSERT_TRUE(Load("<COLUMN width='200'><PARAM_TEXT param_id='p' content='{value} Hz' value_format='.2'"
                   " h_align='center'/></COLUMN>"));
  auto* text = Light<GW::CGUIParamTextWidget>();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->GetTextViewer().GetValue(), "5.00 Hz");
  EXPECT_FALSE(text->IsMouseSensitive());
  const C2DSize measured = text->GetTextDrawer().MeasureText(0);
  EXPECT_EQ(text->GetSize(), measured);
  // Centring shares the free width equally: a text 50 pixels wide would start at (200 - 50) / 2 =
  // 75.
  EXPECT_EQ(text->GetPosition().x, (200 - measured.width) / 2);

  h.reset(new CFactoryHarness);
  ASSERT_TRUE(Load("<PARAM_TEXT param_id='p' width='80'/>"));
  text = Light<GW::CGUIParamTextWidget>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetSize().width, 80);
}

TEST_F(TextElementsTest, AParamTextControlTakesTheHoverColourForFocusAndPushedToo) {
  // Normal comes from the skin and hover is the one colour given here. Each state without a colour
  // takes that of the state before it, in the order normal, disabled, hover, focused, pushed;
  // disabled therefore matches normal, while focused and pushed match hover.
  ASSERT_TRUE(Load("<PARAM_TEXT_CONTROL id='c' param_id='p' text_color_hover='#C06000' pixel_range='100'"
                   " orientation='horizontal' reset_modifier_key='ctrl'/>"));
  auto* control = Light<GW::CGUIParamTextControl>();
  ASSERT_NE(control, nullptr);
  // The drag control and the viewer share one parameter, so a drag shows in the text.
  EXPECT_EQ(&control->GetControl().GetControlledParam(), h->Param("p"));
  EXPECT_EQ(&control->GetTextViewer().GetParam(), h->ConstParam("p"));
  EXPECT_TRUE(control->IsMouseSensitive());
  const CRGBColor normal(0x10, 0x20, 0x30), hover(0xC0, 0x60, 0x00);
  const GW::CTextControlGraphics& graphics = control->GetTextGraphics();
  EXPECT_EQ(graphics.GetStateColor(Looks::kStateNormal), normal);
  EXPECT_EQ(graphics.GetStateColor(Looks::kStateDisabled), normal);
  EXPECT_EQ(graphics.GetStateColor(Looks::kStateMouseOver), hover);
  EXPECT_EQ(graphics.GetStateColor(Looks::kStateFocused), hover);
  EXPECT_EQ(graphics.GetStateColor(Looks::kStatePushed), hover);
  EXPECT_EQ(control->GetTextDrawer().GetTextColor(), normal);
  EXPECT_EQ(control->GetMouseControl().GetPixelRange(), 100);
  EXPECT_TRUE(control->GetMouseControl().IsHorizontal());
  EXPECT_EQ(control->GetMouseControl().GetResetModifierKey(), 2);
  EXPECT_EQ(control->GetSize(), control->GetTextDrawer().MeasureText(0));

  // Each colour given breaks the chain from there on.
  h.reset(new CFactoryHarness);
  // All colours but pushed are given, so pushed takes green from focused and not blue from hover.
  ASSERT_TRUE(Load("<PARAM_TEXT_CONTROL param_id='p' text_color='#000000' text_color_disabled='#808080'"
                   " text_color_hover='#0000FF' text_color_focus='#00FF00'/>"));
  control = Light<GW::CGUIParamTextControl>();
  ASSERT_NE(control, nullptr);
  const GW::CTextControlGraphics& chained = control->GetTextGraphics();
  EXPECT_EQ(chained.GetStateColor(Looks::kStateDisabled), CRGBColor(0x80, 0x80, 0x80));
  EXPECT_EQ(chained.GetStateColor(Looks::kStateFocused), CRGBColor(0, 0xFF, 0));
  EXPECT_EQ(chained.GetStateColor(Looks::kStatePushed), CRGBColor(0, 0xFF, 0));
  // A black text is black, whatever colour the drawer started with.
  EXPECT_EQ(control->GetTextDrawer().GetTextColor(), CRGBColor(0, 0, 0));
  // The orientation is left out this time, and the drag is then vertical.
  EXPECT_FALSE(control->GetMouseControl().IsHorizontal());
}

}  // namespace
