// The slider, meter and pad elements through the real factory: the sizing
// of sliders and linear meters (computed, with a width, with a pixel range),
// the meters' frames and published value, the bound axes of the pads with
// their warnings, the scratch pad's pixel-range properties and z dialog,
// the joystick's per-axis enabling, and the zoom selector's colour.
#include "gui/skinwidgets/pads/ImageParamJoystick.h"
#include "gui/skinwidgets/pads/ParamMouseCoordinates.h"
#include "gui/skinwidgets/pads/ParamScratchPad.h"
#include "gui/skinwidgets/pads/XYZoomSelector.h"
#include "gui/skinwidgets/sliders/ImageParamLinearMeter.h"
#include "gui/skinwidgets/sliders/ImageParamMeter.h"
#include "gui/skinwidgets/sliders/LinearParamSlider.h"
#include "skin/builder/UIElementRegistry.h"
#include "tests/skin/builder/support/ElementsHandlerHarness.h"

#include <string>

namespace {

using namespace BuilderTest;
using Pollux::AppEngine::CUIElementRegistration;
using Pollux::AppEngine::EUIPass;
using Pollux::Core::C2DSize;
using Pollux::DataModel::GUIWidgets::CGUIImageParamJoystick;
using Pollux::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Pollux::DataModel::GUIWidgets::CGUIImageParamMeter;
using Pollux::DataModel::GUIWidgets::CGUIParamMouseCoordinates;
using Pollux::DataModel::GUIWidgets::CGUIXYZoomSelector;
using Pollux::DataModel::GUIWidgets::CParamScratchPad;
using Pollux::DataModel::GUIWidgets::CSkinLinearParamSlider;

// TEST_LAST_WIDGET (a name of its own in this program) records the light widget the element before it placed.
Pollux::GUI::ILightWidget* g_last = nullptr;
// The probe element is written right after the element under test, so by the time this runs that
// element has closed and its widget is the handler's latest one. The pointer is borrowed: it goes
// stale as soon as the harness that built the widget is replaced or destroyed.
bool StartLast(CSkinUIElementsHandler& handler, const IConstNamedAttributes&) {
  g_last = handler.GetLastClosedLightWidget();
  return true;
}
// Built during static initialisation, so the element is known to the factory before a test body
// parses its first skin.
const CUIElementRegistration s_last(EUIPass::kParse, "TEST_LAST_WIDGET", &StartLast);

// Each test starts with a new harness. A test that loads a second skin replaces h itself and must
// then fetch its widget again through Last, because the old pointer belonged to the old harness.
class SliderMeterPadElementsTest : public ::testing::Test {
 protected:
  // g_last is global and outlives the fixture, so it is cleared here; a skin that fails before its
  // probe then yields null and not a widget of an earlier test.
  void SetUp() override { g_last = nullptr; }
  void TearDown() override {
    // The widgets go with the harness, and the pointer is cleared after them so that it does not
    // dangle into the next test.
    h.reset();
    g_last = nullptr;
  }
  // The element inside a skin with parameters p, x, y and z (0..1).
  bool Load(const std::string& element, const std::string& more = "") {
    // The probe stands directly behind the element, before the extra markup, so nothing in that
    // markup can become the recorded widget. The extra markup comes last because its links name
    // properties of the element, such as m.value, which has to be declared by then.
    return h->Load(
        "<SKIN><MODEL><PARAM id='p' min='0' max='1'/><PARAM id='x' min='0' max='1'/>"
        "<PARAM id='y' min='0' max='1'/><PARAM id='z' min='0' max='1'/></MODEL>" +
        element + "<TEST_LAST_WIDGET/>" + more + "</SKIN>");
  }
  template <class Widget>
  Widget* Last() {
    // The cast gives null both when nothing was recorded and when the widget is of another class.
    // The expectation reports this but does not stop the test, so callers assert on the result
    // before they use it.
    auto* widget = dynamic_cast<Widget*>(g_last);
    EXPECT_NE(widget, nullptr);
    return widget;
  }
  // Track 200 x 20 with margins 10 and 15, thumb 31 x 24 centred 5 pixels
  // beyond margin before: 205 x 24 in all.
  void WriteSliderPictures() {
    // The thumb's left edge lies at 10 - 15 = -5, five pixels outside the track, which makes the
    // width 200 + 5 = 205. The height is the larger of 20 and 24. Call this on the current harness
    // before Load, since the skin refers to the pictures by file name.
    h->WritePicture("track.bmp", 200, 20, 0x800000);
    h->WritePicture("track_selected.bmp", 200, 20, 0x008000);
    h->WritePicture("thumb.bmp", 31, 24, 0x000080);
  }
  // Width and pixel_range are left out so that each case can add its own. The two margins take 10
  // + 15 = 25 pixels off the track's length to give the drag range.
  const std::string kSliderPictures =
      "image='track.bmp' image_selected='track_selected.bmp' thumb_image='thumb.bmp' orientation='horizontal' "
      "margin_before='10' margin_after='15' thumb_h_center='15'";

  // Created with the fixture, so tests can write pictures before their first Load without a reset.
  std::unique_ptr<CFactoryHarness> h{new CFactoryHarness};
};

// Checks that a given width stretches the track inside the slider and that a given pixel range
// changes the drag distance alone.
TEST_F(SliderMeterPadElementsTest, ASliderTakesItsComputedSizeAWidthInPlaceAndTheTrackAsDragRange) {
  struct Case {
    const char* attributes;
    C2DSize size;
    C2DSize track;
    int pixelRange;
  };
  // Without attributes the range is 200 - 10 - 15 = 175. With width 300 the five pixels of thumb
  // overhang stay, so the track gets 300 - 5 = 295 and the range 295 - 25 = 270. With pixel_range
  // 50 both sizes remain as computed and just the range is replaced.
  for (const Case& c : {Case{"", C2DSize(205, 24), C2DSize(200, 20), 175},
                        Case{"width='300'", C2DSize(300, 24), C2DSize(295, 20), 270},
                        Case{"pixel_range='50'", C2DSize(205, 24), C2DSize(200, 20), 50}}) {
    SCOPED_TRACE(c.attributes);
    // Every case loads a whole skin, so it needs a harness without the objects of the case before;
    // the pictures are written again for the new one.
    h.reset(new CFactoryHarness);
    WriteSliderPictures();
    ASSERT_TRUE(Load("<IMAGE_PARAM_SLIDER param_id='p' " + kSliderPictures + " " + c.attributes + "/>"));
    auto* slider = Last<CSkinLinearParamSlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(&slider->GetControl().GetControlledParam(), h->Param("p"));
    EXPECT_EQ(slider->GetSize(), c.size);
    EXPECT_EQ(slider->GetSliderGraphics().GetTrack().GetSize(), c.track);
    EXPECT_EQ(slider->GetPixelRange(), c.pixelRange);
    EXPECT_TRUE(slider->IsHorizontal());
    // The element asks for no number of positions, and -1 is how the control reports that.
    EXPECT_EQ(slider->GetControl().GetPositionsCount(), -1);
    EXPECT_TRUE(slider->IsMouseSensitive());
  }
}

TEST_F(SliderMeterPadElementsTest, SliderPicturesGoToTheirLooksInTheirCatalogues) {
  // Each picture has a width of its own, 10 to 14, so a width read back from a catalogue tells
  // which file landed in that place.
  h->WritePicture("n.bmp", 10, 100, 0x808080);
  h->WritePicture("d.bmp", 11, 100, 0x808080);
  h->WritePicture("o.bmp", 12, 100, 0x808080);
  h->WritePicture("s.bmp", 13, 100, 0x808080);
  h->WritePicture("t.bmp", 14, 5, 0x808080);
  ASSERT_TRUE(Load("<IMAGE_PARAM_SLIDER param_id='p' image='n.bmp' image_disabled='d.bmp' image_hover='o.bmp' "
                   "image_selected_focus='s.bmp' thumb_image_disabled='t.bmp'/>"));
  auto* slider = Last<CSkinLinearParamSlider>();
  ASSERT_NE(slider, nullptr);
  auto& graphics = slider->GetSliderGraphics();
  EXPECT_FALSE(slider->IsHorizontal());
  // The plain picture belongs at index 1 of the first catalogue, the disabled one at 0 and the
  // hover one at 3. Pictures for the selected part go to the second catalogue, here the focus one
  // at 2. The thumb has a catalogue of its own with disabled at 0 again.
  EXPECT_EQ(graphics.GetTrack().GetFirstCatalog().GetImageSize(1).width, 10);
  EXPECT_EQ(graphics.GetTrack().GetFirstCatalog().GetImageSize(0).width, 11);
  EXPECT_EQ(graphics.GetTrack().GetFirstCatalog().GetImageSize(3).width, 12);
  EXPECT_EQ(graphics.GetTrack().GetSecondCatalog().GetImageSize(2).width, 13);
  EXPECT_EQ(graphics.GetThumb().GetCatalog().GetImageSize(0).width, 14);
}

TEST_F(SliderMeterPadElementsTest, AFilmStripMeterPublishesItsPositionAndWarnsOfTooFewFrames) {
  h->WritePicture("strip.bmp", 40, 10, 0x336699);
  // Four frames side by side in a 40 x 10 strip make each frame, and so the meter, 10 x 10.
  ASSERT_TRUE(Load("<IMAGE_PARAM_METER id='m' param_id='p' images_count='4' image_orientation='horizontal' "
                   "image='strip.bmp'/>",
                   "<MODEL><PARAM id='a'/><PARAM_LINK from='m.value' to='a'/></MODEL>"));
  auto* meter = Last<CGUIImageParamMeter>();
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(&meter->GetViewer().GetParam(), h->ConstParam("p"));
  EXPECT_EQ(meter->GetMeterGraphics().GetImagesCount(), 4);
  EXPECT_FALSE(meter->GetMeterGraphics().IsFilmStripVertical());
  EXPECT_EQ(meter->GetSize(), C2DSize(10, 10));
  EXPECT_FALSE(meter->IsMouseSensitive());
  auto* value = h->ConstParam("m.value");
  ASSERT_NE(value, nullptr);
  // Setting the bound parameter must reach the viewer, the published m.value and the drawn frame.
  // With frames 0 to 3, frame 2 agrees with 0.75 x (4 - 1) = 2.25 taken down to 2; scaling by 4
  // would give 3.
  h->Param("p")->SetValue(0.75);
  EXPECT_DOUBLE_EQ(value->GetValue(), meter->GetViewer().GetPosition());
  EXPECT_DOUBLE_EQ(value->GetValue(), 0.75);
  EXPECT_EQ(meter->GetMeterGraphics().GetDrawer().GetFrame(), 2);

  h.reset(new CFactoryHarness);
  // A count of zero is raised to 1 with a single warning, and the element still loads, even
  // without a picture.
  ASSERT_TRUE(Load("<IMAGE_PARAM_METER param_id='p' images_count='0'/>"));
  meter = Last<CGUIImageParamMeter>();
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(meter->GetMeterGraphics().GetImagesCount(), 1);
  EXPECT_EQ(h->Count("IMAGE_PARAM_METER, 'images_count' must be at least 1. Using 1."), 1);
}

TEST_F(SliderMeterPadElementsTest, ALinearMeterIsVerticalUnlessHorizontalAndSizedLikeTheSlider) {
  h->WritePicture("bar.bmp", 12, 100, 0x800000);
  h->WritePicture("bar_selected_disabled.bmp", 12, 100, 0x008000);
  // Only the height is given, so it replaces the picture's 100 while the width of 12 still comes
  // from the picture. The orientation is left out to show that vertical is the default.
  ASSERT_TRUE(Load("<IMAGE_PARAM_LINEAR_METER param_id='p' image='bar.bmp' "
                   "image_selected_disabled='bar_selected_disabled.bmp' height='80'/>"));
  auto* meter = Last<CGUIImageParamLinearMeter>();
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(&meter->GetViewer().GetParam(), h->ConstParam("p"));
  EXPECT_FALSE(meter->GetMeterGraphics().GetTrack().IsHorizontal());
  EXPECT_EQ(meter->GetSize(), C2DSize(12, 80));
  // The picture for the selected and disabled look sits at index 0 of the second catalogue, the
  // same layout as in the slider.
  EXPECT_EQ(meter->GetMeterGraphics().GetTrack().GetSecondCatalog().GetImageSize(0).width, 12);
  EXPECT_FALSE(meter->IsMouseSensitive());

  h.reset(new CFactoryHarness);
  ASSERT_TRUE(Load("<IMAGE_PARAM_LINEAR_METER param_id='p' orientation='horizontal'/>"));
  meter = Last<CGUIImageParamLinearMeter>();
  ASSERT_NE(meter, nullptr);
  EXPECT_TRUE(meter->GetMeterGraphics().GetTrack().IsHorizontal());
}

TEST_F(SliderMeterPadElementsTest, AnXYPadBindsThePresentAxesAndWarnsWhenNoneIs) {
  ASSERT_TRUE(Load("<XY_PARAM_PAD x_param_id='x' width='50' height='40'/>"));
  auto* pad = Last<CGUIParamMouseCoordinates>();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(&pad->GetXControl().GetControlledParam(), h->Param("x"));
  EXPECT_EQ(&pad->GetYControl().GetControlledParam(), &h->Model().GetMissingParam());
  // One connected axis is enough to keep both message lists empty.
  EXPECT_TRUE(h->Messages(0).empty());
  EXPECT_TRUE(h->Messages(1).empty());
  EXPECT_EQ(pad->GetSize(), C2DSize(50, 40));

  h.reset(new CFactoryHarness);
  // With no axis at all the skin still loads; the sole sign is one message, whose wording differs
  // between the two pads because the scratch pad also names z.
  ASSERT_TRUE(Load("<XY_PARAM_PAD/>"));
  EXPECT_EQ(h->Count("XY_PARAM_PAD, not connected to any parameter (x or y)"), 1);
  h.reset(new CFactoryHarness);
  ASSERT_TRUE(Load("<XYZ_PARAM_SCRATCH_PAD/>"));
  EXPECT_EQ(h->Count("XYZ_PARAM_SCRATCH_PAD, not connected to any parameter (x, y or z)"), 1);
}

TEST_F(SliderMeterPadElementsTest, AScratchPadWithoutZOpensNoZDialogAndPublishesItsPixelRangesWhenReferred) {
  // The link is what refers to p.x_pixel_range and so brings that property into being. The
  // target's maximum of 1000 leaves room for a range in pixels.
  ASSERT_TRUE(Load("<XYZ_PARAM_SCRATCH_PAD id='p' x_param_id='x' y_param_id='y' x_pixel_range='120'/>",
                   "<MODEL><PARAM id='a' max='1000'/><PARAM_LINK from='p.x_pixel_range' to='a'/></MODEL>"));
  auto* pad = Last<CParamScratchPad>();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(&pad->GetYControl().GetControlledParam(), h->Param("y"));
  EXPECT_FALSE(pad->GetMouseControl().IsZEditDialogEnabled());
  EXPECT_FALSE(pad->GetKeyboardControl().IsZEditDialogEnabled());
  EXPECT_EQ(pad->GetXPixelRange(), 120);
  // No y_pixel_range is given, so this is the pad's own default beside the explicit 120 for x.
  EXPECT_EQ(pad->GetYPixelRange(), 40);
  auto* range = h->Param("p.x_pixel_range");
  ASSERT_NE(range, nullptr);
  EXPECT_DOUBLE_EQ(range->GetValue(), 120);
  // The property works in both directions: it starts with the pad's 120, and writing 80 to it
  // changes the pad.
  range->SetValue(80);
  EXPECT_EQ(pad->GetXPixelRange(), 80);
  // Nothing refers to the y range, so no parameter is made for it.
  EXPECT_EQ(h->Param("p.y_pixel_range"), nullptr);

  h.reset(new CFactoryHarness);
  // Giving z_param_id is what enables the z dialog. Without a link this pad publishes no x range
  // either.
  ASSERT_TRUE(Load("<XYZ_PARAM_SCRATCH_PAD id='p' z_param_id='z'/>"));
  pad = Last<CParamScratchPad>();
  ASSERT_NE(pad, nullptr);
  EXPECT_TRUE(pad->GetKeyboardControl().IsZEditDialogEnabled());
  EXPECT_EQ(h->Param("p.x_pixel_range"), nullptr);
}

TEST_F(SliderMeterPadElementsTest, AJoystickAxisSwitchedOffStaysStillWhileTheOthersMove) {
  h->WritePicture("knob.bmp", 10, 10, 0x808080);
  h->WritePicture("knob_pushed.bmp", 12, 12, 0x808080);
  // The y axis is bound to its parameter but switched off, which differs from an axis with no
  // parameter. The two thumb pictures have different widths, 10 and 12, so they can be told apart.
  ASSERT_TRUE(Load("<XYZ_IMAGE_PARAM_JOYSTICK id='j' x_param_id='x' y_param_id='y' y_enabled='false' "
                   "thumb_image='knob.bmp' thumb_image_pushed='knob_pushed.bmp' h_margin='6' "
                   "width='100' height='80'/>",
                   "<MODEL><PARAM id='a'/><PARAM_LINK from='j.pushed' to='a'/></MODEL>"));
  auto* joystick = Last<CGUIImageParamJoystick>();
  ASSERT_NE(joystick, nullptr);
  // Both axes get the same position, so the sole difference between the results is y_enabled: x
  // follows to 0.7 and y keeps its starting 0.
  joystick->GetXControl().SetPosition(0.7);
  joystick->GetYControl().SetPosition(0.7);
  EXPECT_DOUBLE_EQ(h->Param("x")->GetValue(), 0.7);
  EXPECT_DOUBLE_EQ(h->Param("y")->GetValue(), 0.0);
  EXPECT_FALSE(joystick->GetMouseControl().IsZEditDialogEnabled());
  EXPECT_EQ(joystick->GetJoystickGraphics().GetHMargin(), 6);
  // Index 4 holds the pushed look, recognised by its width of 12.
  EXPECT_EQ(joystick->GetJoystickGraphics().GetThumbImages().GetImageSize(4).width, 12);
  EXPECT_EQ(joystick->GetSize(), C2DSize(100, 80));
  EXPECT_NE(h->ConstParam("j.pushed"), nullptr);
}

TEST_F(SliderMeterPadElementsTest, AZoomSelectorBindsItsSixParametersAndOutlinesInWhiteUnlessColoured) {
  // The z parameter is given to the x zoom and y to the y offset, so a binding that went to the
  // wrong control would show. The controls left out, such as plain y, fall back on the missing
  // parameter without a message in list 1.
  ASSERT_TRUE(Load("<XY_ZOOM_SELECT_PAD x_param_id='x' x_zoom_param_id='z' y_offset_param_id='y'/>"));
  auto* selector = Last<CGUIXYZoomSelector>();
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(&selector->GetXControl().GetControlledParam(), h->Param("x"));
  EXPECT_EQ(&selector->GetXZoomControl().GetControlledParam(), h->Param("z"));
  EXPECT_EQ(&selector->GetYOffsetControl().GetControlledParam(), h->Param("y"));
  EXPECT_EQ(&selector->GetYControl().GetControlledParam(), &h->Model().GetMissingParam());
  EXPECT_EQ(selector->GetSelectorGraphics().GetOutline().GetColor(), Pollux::Graphics::CRGBColor(255, 255, 255));
  EXPECT_TRUE(h->Messages(1).empty());

  h.reset(new CFactoryHarness);
  ASSERT_TRUE(Load("<XY_ZOOM_SELECT_PAD color='#102030' reset_modifier_key='ctrl'/>"));
  selector = Last<CGUIXYZoomSelector>();
  ASSERT_NE(selector, nullptr);
  // The hexadecimal pairs 10, 20 and 30 are 16, 32 and 48 in decimal.
  EXPECT_EQ(selector->GetSelectorGraphics().GetOutline().GetColor(), Pollux::Graphics::CRGBColor(16, 32, 48));
  EXPECT_EQ(selector->GetMouseControl().GetResetModifierKey(), 2);
}

}  // namespace
