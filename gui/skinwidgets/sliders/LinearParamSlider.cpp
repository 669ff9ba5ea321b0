/*
 * Connects one parameter control to the slider's drawing and to its mouse and keyboard handlers. A
 * press off the thumb becomes a position from the track's geometry, goes to the control, and is
 * then handed to the knob handler, which drags on from there. A change of the track's size runs
 * back through OnTrackSizeChanged to give both handlers a new pixel range.
 */
#include "gui/skinwidgets/sliders/LinearParamSlider.h"

#include <cstdint>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CSkinParamLinearSliderGraphics::CSkinParamLinearSliderGraphics(
    Controls::IParamViewer& viewer, const Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
    : TGUISkinParamLinearMeterGraphics(viewer, state) {
  // The look must be chosen here, once the override of StateToImageIndex is in place.
  OnStateChanged();
  Refresh();
}

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget* delegate, GUI::ILightWidget& widget,
                                                 CPushableWidgetState& pushedState, Controls::IParamControl& control,
                                                 CSkinParamLinearSliderGraphics& graphics)
    : CParamKnobMouseControl(delegate, widget, pushedState, control), m_graphics(&graphics) {}

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  const Core::C2DPoint point = event.GetPosition();
  const bool reset = event.IsKeyDown(static_cast<GUI::EModifierKey>(GetResetModifierKey()));
  // A press on the thumb, a reset press or one while editing is not allowed skips the jump and
  // goes straight to the knob handler.
  if (IsEditable() && !reset && !m_graphics->HitTestThumb(point)) {
    const CMultiBitmapLinearDrawer& track = m_graphics->GetTrack();
    const Core::C2DSize size = track.GetSize();
    const Core::C2DPoint offset = m_graphics->GetTrackOffset();
    // Margins come from skins: the sums run in 64 bits.
    const int64_t before = track.GetStartMargin(), after = track.GetEndMargin();
    double position = 0.0;
    if (track.IsHorizontal()) {
      const int64_t length = size.width - after - before;
      // With a width of 110, margins of 5 and no offset, the length is 100 and a press at x 30
      // gives 25 / 100 = 0.25.
      if (length > 0) position = static_cast<double>(point.x - before - offset.x) / static_cast<double>(length);
    } else {
      const int64_t length = size.height - after - before;
      // Pixel rows grow downwards while the value grows upwards, so the distance is counted from
      // the end margin at the top and inverted: 25 of 100 gives 0.75.
      if (length > 0) position = 1.0 - static_cast<double>(point.y - after - offset.y) / static_cast<double>(length);
    }
    // The drag's gesture begins with the jump; a listener of either may
    // destroy the widget, and this handler with it.
    const GUI::CLightWidgetWatch self(&GetWidget());
    if (!HoldCapture()) return;
    // The control keeps the position inside 0..1 and on its detents.
    GetControl().SetPosition(position);
    if (self.Gone()) return;
  }
  // The drag (or the reset) goes on from the value set.
  CParamKnobMouseControl::OnLeftButtonDown(event);
}

CSkinLinearParamSlider::CSkinLinearParamSlider(ICaptureParam& param)
    : m_control(param),
      m_pushedState(*this),
      m_graphics(m_control, GetVisualStateEvent()),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, m_pushedState, m_control, m_graphics),
      m_keyboard(&CLightWidget::GetKeyboardHandler(), *this, m_control),
      m_trackSizeCommand(this, &CSkinLinearParamSlider::OnTrackSizeChanged),
      m_gestureEnd(*this, m_mouse, m_keyboard) {
  SetFocusOnMouseOver(true);
  m_graphics.GetTrack().GetSizeChangedEvent().AddListener(m_trackSizeCommand);
  ConnectGraphics();
}

CSkinLinearParamSlider::~CSkinLinearParamSlider() {
  DisconnectGraphics();
  // m_trackSizeCommand is destroyed before m_graphics, so the track must drop it first.
  m_graphics.GetTrack().GetSizeChangedEvent().RemoveListener(m_trackSizeCommand);
}

void CSkinLinearParamSlider::SetPixelRange(int pixels) {
  // A range below 0 would drag backwards.
  if (pixels < 0) pixels = 0;
  m_mouse.SetPixelRange(pixels);
  m_keyboard.SetPixelRange(pixels);
}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal) {
  m_graphics.GetTrack().SetHorizontal(horizontal);
  m_mouse.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::UpdatePixelRange() {
  const CMultiBitmapLinearDrawer& track = m_graphics.GetTrack();
  const Core::C2DSize size = track.GetSize();
  const int64_t length = track.IsHorizontal() ? size.width : size.height;
  // A track 200 long with margins of 10 gives 180; margins that together exceed the track give a
  // negative number, which SetPixelRange turns into 0.
  SetPixelRange(Core::Geometry2DDetail::ClampToInt(length - track.GetStartMargin() - track.GetEndMargin()));
}

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
