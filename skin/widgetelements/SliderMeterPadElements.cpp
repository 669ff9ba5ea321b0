// The slider, meter and pad elements: IMAGE_PARAM_SLIDER,
// IMAGE_PARAM_METER, IMAGE_PARAM_LINEAR_METER, XYZ_PARAM_SCRATCH_PAD,
// XYZ_IMAGE_PARAM_JOYSTICK, XY_PARAM_PAD and XY_ZOOM_SELECT_PAD.
#include <initializer_list>
#include <memory>
#include <string>

#include "gui/skinwidgets/pads/ImageParamJoystick.h"
#include "gui/skinwidgets/pads/ParamMouseCoordinates.h"
#include "gui/skinwidgets/pads/ParamScratchPad.h"
#include "gui/skinwidgets/pads/XYZoomSelector.h"
#include "gui/skinwidgets/sliders/ImageParamLinearMeter.h"
#include "gui/skinwidgets/sliders/ImageParamMeter.h"
#include "gui/skinwidgets/sliders/LinearParamSlider.h"
#include "skin/attributes/AttributeReaders.h"
#include "skin/builder/LookImages.h"
#include "skin/builder/SkinUIElementsHandler.h"
#include "skin/builder/UIElementRegistry.h"
#include "skin/builder/UIVocabulary.h"
#include "skin/elements/LinkAttributeReaders.h"
#include "skin/widgetelements/ElementRules.h"

namespace Pollux {
namespace AppEngine {

namespace {

namespace W = UIWords;
using DataModel::Controls::CParamControl;
using DataModel::GUIWidgets::CGUIImageParamJoystick;
using DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using DataModel::GUIWidgets::CGUIImageParamMeter;
using DataModel::GUIWidgets::CGUIParamMouseCoordinates;
using DataModel::GUIWidgets::CGUIXYZoomSelector;
using DataModel::GUIWidgets::CMultiBitmapLinearDrawer;
using DataModel::GUIWidgets::CParamScratchPad;
using DataModel::GUIWidgets::CSkinLinearParamSlider;
using DataModel::GUIWidgets::TGUISkinParamLinearMeterGraphics;

// ----------------------------------------------------------------- pictures

// The four looks of a light widget's visual state.
const std::initializer_list<CLookImage> kWidgetLooks = {
    {"", 1}, {W::kDisabledSuffix, 0}, {W::kHoverSuffix, 3}, {W::kFocusSuffix, 2}};
// Disabled and enabled.
const std::initializer_list<CLookImage> kMeterLooks = {{"", 1}, {W::kDisabledSuffix, 0}};

// The plain, selected and thumb pictures of a linear slider or meter.
template <class TState, int N, class TWidgetState>
bool LoadTrackImages(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes,
                     TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>& graphics,
                     std::initializer_list<CLookImage> looks) {
  // Fills three catalogs with the same looks: the plain track from the image attribute, the
  // selected track from that name plus the selected suffix, and the thumb from its own attribute.
  // Each load stands left of &&, so one failure does not keep the others from loading. The slider
  // and linear meter handlers ignore the answer, so a missing picture does not fail the element.
  const std::string image = W::kImageAttribute;
  bool result = LoadLookImages(handler, attributes, image, looks, graphics.GetTrack().GetFirstCatalog());
  result = LoadLookImages(handler, attributes, image + W::kSelectedSuffix, looks,
                          graphics.GetTrack().GetSecondCatalog()) &&
           result;
  result = LoadLookImages(handler, attributes, W::kThumbImage, looks, graphics.GetThumb().GetCatalog()) && result;
  return result;
}

// ---------------------------------------------------------------- placement

// The track's margins, then the pictures: the drawers fit them and the
// graphics takes the size its track needs, with width and height from the
// skin (-1: absent) in their place; the widget is placed at that size.
template <class TState, int N, class TWidgetState>
bool PlaceLinearMeter(CSkinUIElementsHandler& handler, GUI::ILightWidget* widget,
                      TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>& graphics,
                      const IConstNamedAttributes& attributes, bool interactive) {
  // The order matters: the drawers are fitted first because the computed size starts from the
  // track's size, and that size must exist before the skin's width or height can replace a side of
  // it. If the computed size is 20 x 150 and the skin gives height="200", the graphics is set to
  // 20 x 200.
  graphics.FitToImages();
  Core::C2DSize size = graphics.ComputeSize(graphics.GetTrack().GetSize());
  const int width = GetIntAttribute(attributes, W::kWidth, -1);
  const int height = GetIntAttribute(attributes, W::kHeight, -1);
  if (width != -1) size.width = width;
  if (height != -1) size.height = height;
  graphics.SetSize(size);
  // The size is read back from the graphics, so the widget is placed with the extent the graphics
  // holds. Both fit flags are false because the size is already settled.
  return handler.PlaceWidget(widget, attributes, interactive, graphics.GetSize(), false, false, true);
}

// The track's orientation ("horizontal", else vertical), margins and
// centres, and the thumb's centre.
template <class TState, int N, class TWidgetState>
void ApplyTrackAttributes(TGUISkinParamLinearMeterGraphics<TState, N, TWidgetState>& graphics,
                          const IConstNamedAttributes& attributes) {
  // Both callers run this before PlaceLinearMeter, so that the orientation, margins and centres
  // are in place when the size is computed. Missing margins become 0 and missing centre
  // coordinates are passed on as -1.
  CMultiBitmapLinearDrawer& track = graphics.GetTrack();
  track.SetHorizontal(AttributeEquals(attributes, W::kOrientation, W::kHorizontal));
  track.SetStartMargin(GetIntAttribute(attributes, W::kMarginBefore, 0));
  track.SetEndMargin(GetIntAttribute(attributes, W::kMarginAfter, 0));
  graphics.SetTrackCentre(
      Core::C2DPoint(GetIntAttribute(attributes, W::kHCenter, -1), GetIntAttribute(attributes, W::kVCenter, -1)));
  graphics.SetThumbCentre(Core::C2DPoint(GetIntAttribute(attributes, W::kThumbHCenter, -1),
                                         GetIntAttribute(attributes, W::kThumbVCenter, -1)));
}

// ------------------------------------------------------------ the elements

bool StartImageParamSliderElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  // The slider starts on the missing parameter and ConnectParam then works from the skin's
  // attributes, so the control has a parameter from construction on.
  auto* slider = new CSkinLinearParamSlider(handler.GetSkinModel().GetMissingParam());
  handler.ConnectParam(slider->GetControl(), attributes, nullptr);
  // No limit unless the skin gives one.
  slider->GetControl().SetPositionsCount(GetIntAttribute(attributes, W::kPositionsCount, -1));
  // Runs after the parameter is connected and the positions count is set. Its answer starts the
  // result that the later placement is combined with.
  bool result = handler.ApplyParamControlAttributes(slider->GetControl(), attributes, nullptr);
  slider->GetMouseControl().SetResetModifierKey(CSkinUIElementsHandler::ReadResetModifierKey(attributes));

  auto& graphics = slider->GetSliderGraphics();
  ApplyTrackAttributes(graphics, attributes);
  // The slider keeps an orientation of its own besides the track's. Copying it from the track
  // after ApplyTrackAttributes keeps dragging and drawing on the same axis.
  slider->SetHorizontal(graphics.GetTrack().IsHorizontal());
  // A picture that cannot be loaded is logged and leaves its look empty.
  LoadTrackImages(handler, attributes, graphics, kWidgetLooks);
  result = PlaceLinearMeter(handler, slider, graphics, attributes, true) && result;
  // The drag spans the track, unless the skin says otherwise.
  slider->UpdatePixelRange();
  // The skin's range has to be applied after UpdatePixelRange, which would otherwise replace it
  // with the track's length. A value of -1 counts as not given and leaves the track's range in
  // force.
  if (attributes.GetAttribute(W::kPixelRange) != nullptr) {
    const int pixels = GetIntAttribute(attributes, W::kPixelRange, -1);
    if (pixels != -1) slider->SetPixelRange(pixels);
  }
  return result;
}

// The frames count of a film-strip widget: at least 1, with a warning.
int ReadImagesCount(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, const char* element) {
  // An absent count reads as 2 and passes without a warning. A count of 0 or less is logged under
  // the given element name and becomes 1, so the callers' graphics do not receive a count below 1.
  const int images = GetIntAttribute(attributes, W::kImagesCount, 2);
  if (images >= 1) return images;
  handler.Log(1, (std::string(element) + ", 'images_count' must be at least 1. Using 1.").c_str());
  return 1;
}

// A meter only shows its parameter, so it connects a viewer through ConnectConstParam instead of a
// control, and is placed as not interactive. It reads no width or height: the size comes from one
// frame of its strip.
bool StartImageParamMeterElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* meter = new CGUIImageParamMeter(handler.GetSkinModel().GetMissingParam());
  handler.ConnectConstParam(meter->GetViewer(), attributes);
  auto& graphics = meter->GetMeterGraphics();
  // The frame count and strip direction are set before FitSizeToFrame, since together they
  // determine which part of the picture is one frame. The pictures are loaded in between for the
  // same reason.
  graphics.SetImagesCount(ReadImagesCount(handler, attributes, W::kImageParamMeter));
  graphics.SetFilmStripVertical(!AttributeEquals(attributes, W::kImageOrientation, W::kHorizontal));
  bool result = handler.PublishMeterValue(meter->GetViewer(), attributes);
  // The answer is dropped, so a picture that fails to load does not make the element fail.
  LoadLookImages(handler, attributes, W::kImageAttribute, kMeterLooks, graphics);
  graphics.FitSizeToFrame();
  result = handler.PlaceWidget(meter, attributes, false, graphics.GetSize(), false, false, true) && result;
  return result;
}

// Shares the track steps with the slider, in the same order: attributes, pictures, placement. It
// differs in using a viewer instead of a control, in having only the enabled and disabled looks,
// and in setting up no dragging.
bool StartImageParamLinearMeterElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto* meter = new CGUIImageParamLinearMeter(handler.GetSkinModel().GetMissingParam());
  handler.ConnectConstParam(meter->GetViewer(), attributes);
  bool result = handler.PublishMeterValue(meter->GetViewer(), attributes);
  auto& graphics = meter->GetMeterGraphics();
  ApplyTrackAttributes(graphics, attributes);
  LoadTrackImages(handler, attributes, graphics, kMeterLooks);
  result = PlaceLinearMeter(handler, meter, graphics, attributes, false) && result;
  return result;
}

// The pixel ranges of the scratch pad, writable by the skin.
constexpr CElementProperty kPixelRangeProperties[] = {
    {".x_pixel_range", nullptr, 1, 2147483647.0, nullptr},
    {".y_pixel_range", nullptr, 1, 2147483647.0, nullptr},
    {".z_pixel_range", nullptr, 1, 2147483647.0, nullptr},
};

// Starts with a comma because FindBoundAxes appends it directly to the element's name in the
// warning.
constexpr const char* kNoXYZParam = ", not connected to any parameter (x, y or z)";

// The three controls of a pad: bound where their id is present (bits of
// bound), with their control attributes behind the axis prefixes.
bool BindAxes(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, CParamControl* const* controls,
              int axesCount, int bound) {
  // The controls array must be in x, y, z order and hold at least axesCount entries, because one
  // index selects the control, the prefix and the bit.
  bool result = true;
  for (int axis = 0; axis < axesCount; ++axis) {
    // Only bound axes are connected, but the control attributes are applied to each axis in the
    // count. With bound = 5, x and z are connected and y stays on the missing parameter, yet all
    // three take their prefixed attributes.
    if ((bound & (1 << axis)) != 0) handler.ConnectParam(*controls[axis], attributes, kAxisPrefixes[axis]);
    result = handler.ApplyParamControlAttributes(*controls[axis], attributes, kAxisPrefixes[axis]) && result;
  }
  return result;
}

// One axis's pixel range of a scratch pad: prefix + "pixel_range" when
// given (not -1), then the property that reads and writes it.
bool ApplyPixelRange(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes, CParamScratchPad& pad,
                     int axis, int (CParamScratchPad::*getter)() const, void (CParamScratchPad::*setter)(int)) {
  // For axis 0 the attribute is "x_" followed by the pixel range name. The getter and setter must
  // belong to the same axis as the index, which also picks the prefix and the published property.
  const std::string name = PrefixedAttributeName(kAxisPrefixes[axis], W::kPixelRange);
  const int pixels = GetIntAttribute(attributes, name.c_str(), -1);
  // The skin's value is set before the property is published, because PublishElementProperty
  // describes the property with what the getter returns at that point. With a range of 300 in the
  // skin, the property's default is 300 as well.
  if (attributes.GetAttribute(name.c_str()) != nullptr && pixels != -1) (pad.*setter)(pixels);
  return PublishElementProperty(handler, attributes, kPixelRangeProperties[axis], pad, getter, setter);
}

// All three axes start on the missing parameter, and the bits from FindBoundAxes then decide which
// are connected. With no bit set, a warning is logged and the pad is still built and placed.
bool StartXYZParamScratchPadElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto& missing = handler.GetSkinModel().GetMissingParam();
  auto* pad = new CParamScratchPad(missing, missing, missing);
  const int bound = FindBoundAxes(handler, attributes, W::kParamId, 3, kNoXYZParam);
  CParamControl* controls[] = {&pad->GetXControl(), &pad->GetYControl(), &pad->GetZControl()};
  bool result = BindAxes(handler, attributes, controls, 3, bound);
  // 4 is the z bit, so the z edit dialog is available only when the skin gives a z parameter id.
  pad->SetZEditDialogEnabled((bound & 4) != 0);
  pad->GetMouseControl().SetResetModifierKey(CSkinUIElementsHandler::ReadResetModifierKey(attributes));

  // Each call stands left of &&, so every axis gets its range and its property even if an earlier
  // one failed to publish.
  result = ApplyPixelRange(handler, attributes, *pad, 0, &CParamScratchPad::GetXPixelRange,
                           &CParamScratchPad::SetXPixelRange) &&
           result;
  result = ApplyPixelRange(handler, attributes, *pad, 1, &CParamScratchPad::GetYPixelRange,
                           &CParamScratchPad::SetYPixelRange) &&
           result;
  result = ApplyPixelRange(handler, attributes, *pad, 2, &CParamScratchPad::GetZPixelRange,
                           &CParamScratchPad::SetZPixelRange) &&
           result;
  result = PlaceExplicitSize(handler, pad, attributes, true) && result;
  return result;
}

// Binds its axes like the scratch pad, but adds an enabled state for each axis, thumb pictures and
// a published pushed state. It offers no pixel range attributes or properties.
bool StartXYZImageParamJoystickElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto& missing = handler.GetSkinModel().GetMissingParam();
  auto* joystick = new CGUIImageParamJoystick(missing, missing, missing);
  const int bound = FindBoundAxes(handler, attributes, W::kParamId, 3, kNoXYZParam);
  CParamControl* controls[] = {&joystick->GetXControl(), &joystick->GetYControl(), &joystick->GetZControl()};
  bool result = true;
  for (int axis = 0; axis < 3; ++axis) {
    // The enabled attribute is read for bound axes only; an axis without a parameter id is
    // skipped, so its enabled attribute has no effect here.
    if ((bound & (1 << axis)) == 0) continue;
    // A disabled axis stays where it is while the others move.
    result = ReadEnabledAttribute(handler.GetModelFactory(), *controls[axis], attributes, kAxisPrefixes[axis]) &&
             result;
  }
  result = BindAxes(handler, attributes, controls, 3, bound) && result;
  joystick->SetZEditDialogEnabled((bound & 4) != 0);
  joystick->GetMouseControl().SetResetModifierKey(CSkinUIElementsHandler::ReadResetModifierKey(attributes));

  auto& graphics = joystick->GetJoystickGraphics();
  // The answer is ignored, so a missing thumb picture does not fail the element.
  LoadLookImages(handler, attributes, W::kThumbImage, kPushableLooks, graphics);
  // The current margin serves as the fallback, so an absent attribute leaves the graphics' own
  // margin unchanged.
  graphics.SetHMargin(GetIntAttribute(attributes, W::kHMargin, graphics.GetHMargin()));
  graphics.SetVMargin(GetIntAttribute(attributes, W::kVMargin, graphics.GetVMargin()));
  result = handler.PublishPushedState(joystick->GetState(), attributes) && result;
  result = PlaceExplicitSize(handler, joystick, attributes, true) && result;
  return result;
}

// The two-axis form of the same binding. Passing 2 to FindBoundAxes means a z parameter id is not
// looked at: x alone gives 1, y alone 2 and both 3.
bool StartXYParamPadElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto& missing = handler.GetSkinModel().GetMissingParam();
  auto* pad = new CGUIParamMouseCoordinates(missing, missing);
  const int bound =
      FindBoundAxes(handler, attributes, W::kParamId, 2, ", not connected to any parameter (x or y)");
  CParamControl* controls[] = {&pad->GetXControl(), &pad->GetYControl()};
  bool result = BindAxes(handler, attributes, controls, 2, bound);
  result = PlaceExplicitSize(handler, pad, attributes, true) && result;
  return result;
}

// Six parameters are connected here: position, zoom and offset for both x and y. Their prefixes go
// beyond the three axis prefixes, so the handler walks its own table instead of using
// FindBoundAxes and BindAxes, and it logs no warning itself when none is given.
bool StartXYZoomSelectPadElement(CSkinUIElementsHandler& handler, const IConstNamedAttributes& attributes) {
  handler.PushTextStyle(attributes);
  auto& missing = handler.GetSkinModel().GetMissingParam();
  auto* selector = new CGUIXYZoomSelector(missing, missing, missing, missing, missing, missing);
  // Each row must pair a prefix with its matching control, because the prefix selects both the
  // parameter id and the control attributes.
  const struct {
    const char* prefix;
    CParamControl* control;
  } parameters[] = {{"x_", &selector->GetXControl()},
                    {"y_", &selector->GetYControl()},
                    {"x_zoom_", &selector->GetXZoomControl()},
                    {"y_zoom_", &selector->GetYZoomControl()},
                    {"x_offset_", &selector->GetXOffsetControl()},
                    {"y_offset_", &selector->GetYOffsetControl()}};
  bool result = true;
  for (const auto& parameter : parameters) {
    // Each control is connected only when its own id is present: an id behind "x_zoom_" connects
    // the x zoom and leaves the other five on the missing parameter. The control attributes below
    // are applied either way.
    if (attributes.GetAttribute(PrefixedAttributeName(parameter.prefix, W::kParamId).c_str()) != nullptr)
      handler.ConnectParam(*parameter.control, attributes, parameter.prefix);
    result = handler.ApplyParamControlAttributes(*parameter.control, attributes, parameter.prefix) && result;
  }
  // The outline is white when the skin gives no colour.
  selector->GetSelectorGraphics().GetOutline().SetColor(
      GetColorAttribute(attributes, W::kColor, Graphics::CRGBColor(255, 255, 255)));
  selector->GetMouseControl().SetResetModifierKey(CSkinUIElementsHandler::ReadResetModifierKey(attributes));
  result = PlaceExplicitSize(handler, selector, attributes, true) && result;
  return result;
}

// One registration object for each element, constructed during static initialization. The handlers
// have internal linkage, so these objects are how they become reachable from outside; a new
// element here needs its own.
const CUIElementRegistration s_slider(EUIPass::kParse, W::kImageParamSlider, &StartImageParamSliderElement,
                                      &EndWidgetElement);
const CUIElementRegistration s_meter(EUIPass::kParse, W::kImageParamMeter, &StartImageParamMeterElement,
                                     &EndWidgetElement);
const CUIElementRegistration s_linearMeter(EUIPass::kParse, W::kImageParamLinearMeter,
                                           &StartImageParamLinearMeterElement, &EndWidgetElement);
const CUIElementRegistration s_scratchPad(EUIPass::kParse, W::kXYZParamScratchPad, &StartXYZParamScratchPadElement,
                                          &EndWidgetElement);
const CUIElementRegistration s_joystick(EUIPass::kParse, W::kXYZImageParamJoystick,
                                        &StartXYZImageParamJoystickElement, &EndWidgetElement);
const CUIElementRegistration s_xyPad(EUIPass::kParse, W::kXYParamPad, &StartXYParamPadElement, &EndWidgetElement);
const CUIElementRegistration s_zoomPad(EUIPass::kParse, W::kXYZoomSelectPad, &StartXYZoomSelectPadElement,
                                       &EndWidgetElement);

}  // namespace

}  // namespace AppEngine
}  // namespace Pollux
