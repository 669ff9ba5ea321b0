#include "gui/skinwidgets/pads/XYZoomSelector.h"

#include <climits>
#include <cmath>

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

namespace {

// The coordinate limited to [low, high] (whole numbers, low <= high), then
// to the int range.
int ClampCoordinate(int value, double low, double high) {
  double clamped = value < low ? low : static_cast<double>(value);
  clamped = clamped > high ? high : clamped;
  if (clamped < INT_MIN) return INT_MIN;
  if (clamped > INT_MAX) return INT_MAX;
  return static_cast<int>(clamped);
}

// An offset that places the centre u (a fraction of the range) in the middle
// of the view at zoom z, within 0..1; NaN when there is none.
double CentredOffset(double zoom, double centre) {
  const double offset = (zoom * centre - 0.5) / (zoom - 1.0);
  if (std::isnan(offset)) return offset;
  return offset < 0.0 ? 0.0 : offset > 1.0 ? 1.0 : offset;
}

void WriteOffset(ICaptureParam& offsetParam, double zoom, double centre) {
  if (zoom == 1.0) return;  // the offset moves nothing at zoom 1
  const double offset = CentredOffset(zoom, centre);
  if (!std::isnan(offset)) offsetParam.SetValue(offset);
}

}  // namespace

// ---------------------------------------------------------------- graphics

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics()
    : m_outlineRedrawCommand(this, &CGUIXYZoomSelectorGraphics::OnOutlineRedraw) {
  m_outline.GetRedrawEvent().AddListener(m_outlineRedrawCommand);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics() {
  m_outline.GetRedrawEvent().RemoveListener(m_outlineRedrawCommand);
}

void CGUIXYZoomSelectorGraphics::SetRectangle(const Core::C2DRectangle& rectangle) {
  const Core::C2DRectangle previous = GetRectangle();
  const Core::C2DPoint origin(rectangle.x, rectangle.y);
  const Core::C2DSize size(rectangle.width, rectangle.height);
  const bool moved = origin != m_origin;
  const bool resized = size != m_outline.GetSize();
  if (!moved && !resized) return;
  m_origin = origin;
  // A redraw may destroy the widget, and this graphics with it.
  const Graphics::CGraphicsWatch self(*this);
  if (resized) m_outline.SetSize(size);
  if (self.Gone()) return;
  InvalidateRect(previous);
  if (self.Gone()) return;
  InvalidateRect(GetRectangle());
}

void CGUIXYZoomSelectorGraphics::OnOutlineRedraw(const Core::C2DRectangle& area) {
  Core::C2DRectangle moved = area;
  moved += Core::C2DVector(m_origin.x, m_origin.y);
  InvalidateRect(moved);
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
  surface.SaveState();
  surface.OffsetOrigin(Core::C2DVector(m_origin.x, m_origin.y));
  m_outline.Draw(surface, nullptr);
  surface.RestoreState();
}

// ---------------------------------------------------------------- mouse

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* delegate,
                                                               CGUIXYZoomSelector& owner)
    : CMouseCoordinatesMouseControl(delegate, owner.GetSelectorGraphics(), owner.GetXControl(), owner.GetYControl(),
                                    &owner),
      m_owner(&owner) {}

CGUIXYZoomSelectorMouseControl::~CGUIXYZoomSelectorMouseControl() {
  // A selector destroyed mid-selection ends the gesture.
  if (m_dragging) ReleaseAll();
}

// Every call out (the controls' values and captures, the selection drawn)
// may destroy the widget, and this handler with it: the steps after one
// watch the widget and end at once when it has gone.

template <class Step>
bool ForEachRangeControl(CGUIXYZoomSelector& owner, Step step) {
  const GUI::CLightWidgetWatch self(&owner);
  for (Controls::CParamControl* control : {&owner.GetXZoomControl(), &owner.GetYZoomControl(),
                                           &owner.GetXOffsetControl(), &owner.GetYOffsetControl()}) {
    step(*control);
    if (self.Gone()) return false;
  }
  return true;
}

bool CGUIXYZoomSelectorMouseControl::CaptureAll() {
  return ForEachRangeControl(*m_owner, [](Controls::CParamControl& control) { control.Capture(); });
}

bool CGUIXYZoomSelectorMouseControl::ResetAll() {
  return ForEachRangeControl(*m_owner, [](Controls::CParamControl& control) { control.ResetToDefault(); });
}

bool CGUIXYZoomSelectorMouseControl::ReleaseAll() {
  return ForEachRangeControl(*m_owner, [](Controls::CParamControl& control) { control.Release(); });
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
  if (event.IsKeyDown(static_cast<GUI::EModifierKey>(m_resetModifierKey))) {
    if (!CaptureAll() || !ResetAll() || !ReleaseAll()) return;
  } else {
    const GUI::CLightWidgetWatch self(m_owner);
    m_dragging = true;
    m_pressPoint = event.GetPosition();
    m_owner->GetSelectorGraphics().SetRectangle(Core::C2DRectangle(m_pressPoint, m_pressPoint));
    if (self.Gone() || !CaptureAll()) return;
  }
  CMouseCoordinatesMouseControl::OnLeftButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
  if (m_dragging) {
    const GUI::CLightWidgetWatch self(m_owner);
    Core::C2DRectangle selection(m_pressPoint, event.GetPosition());
    selection.Normalize();
    m_owner->GetSelectorGraphics().SetRectangle(selection);
    if (self.Gone()) return;
  }
  CMouseCoordinatesMouseControl::OnMouseMove(event);
}

bool CGUIXYZoomSelectorMouseControl::ZoomInto(const Core::C2DPoint& end) {
  const GUI::CLightWidgetWatch self(m_owner);
  CGUIXYZoomSelectorGraphics& graphics = m_owner->GetSelectorGraphics();
  const Core::C2DSize size = graphics.GetSize();
  const double w = size.width;
  const double h = size.height;
  const Controls::IParamViewerConfig& xMapping = m_owner->GetXControl();
  const Controls::IParamViewerConfig& yMapping = m_owner->GetYControl();

  // The release point, kept within the columns and rows where the start and
  // the end of each range lie in the current view.
  const double ax = xMapping.GetZoom();
  const double bx = xMapping.GetOffset();
  const double sx = (ax - 1.0) * bx;
  const int endX = ClampCoordinate(end.x, std::trunc(0.5 - sx * (w - 1.0)), std::trunc((ax - sx) * (w - 1.0) + 0.5));
  const double ay = yMapping.GetZoom();
  const double by = yMapping.GetOffset();
  const double sy = (1.0 - by) * (ay - 1.0);  // rows count downward
  const int endY = ClampCoordinate(end.y, std::trunc(0.5 - sy * (h - 1.0)), std::trunc((ay - sy) * (h - 1.0) + 0.5));

  Core::C2DRectangle selection(m_pressPoint, Core::C2DPoint(endX, endY));
  selection.Normalize();
  graphics.SetRectangle(selection);
  if (self.Gone()) return false;

  // The selection's centre as a fraction of each range (y from the bottom).
  const double x0 = selection.x;
  const double y0 = selection.y;
  const double ux = ((x0 + (x0 + selection.width)) * 0.5 / (w - 1.0) + (ax - 1.0) * bx) / ax;
  const double uy = (1.0 - (y0 + (y0 + selection.height)) * 0.5 / (h - 1.0) + (ay - 1.0) * by) / ay;
  const double kx = selection.width > 1 ? w / selection.width : 1.0;
  const double ky = selection.height > 1 ? h / selection.height : 1.0;

  ICaptureParam& xZoom = m_owner->GetXZoomControl().GetControlledParam();
  ICaptureParam& yZoom = m_owner->GetYZoomControl().GetControlledParam();
  xZoom.SetValue(ax * kx);
  if (self.Gone()) return false;
  yZoom.SetValue(ay * ky);
  if (self.Gone()) return false;
  // What the parameters took, which their ranges may have limited.
  WriteOffset(m_owner->GetXOffsetControl().GetControlledParam(), xZoom.GetValue(), ux);
  if (self.Gone()) return false;
  WriteOffset(m_owner->GetYOffsetControl().GetControlledParam(), yZoom.GetValue(), uy);
  return !self.Gone();
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
  if (m_dragging) {
    m_dragging = false;
    const Core::C2DSize size = m_owner->GetSelectorGraphics().GetSize();
    if (size.width > 1 && size.height > 1 && !ZoomInto(event.GetPosition())) return;
    if (!ReleaseAll()) return;
    const GUI::CLightWidgetWatch self(m_owner);
    m_owner->GetSelectorGraphics().SetRectangle(Core::C2DRectangle(event.GetPosition(), Core::C2DSize(0, 0)));
    if (self.Gone()) return;
  }
  CMouseCoordinatesMouseControl::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent&) { CaptureAll(); }

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent&) {
  // Framed also when the press came before the selector was there.
  if (CaptureAll() && ResetAll()) ReleaseAll();
}

// ---------------------------------------------------------------- widget

CGUIXYZoomSelector::CGUIXYZoomSelector(ICaptureParam& x, ICaptureParam& y, ICaptureParam& xZoom,
                                       ICaptureParam& xOffset, ICaptureParam& yZoom, ICaptureParam& yOffset)
    : m_xControl(x),
      m_yControl(y),
      m_xZoomControl(xZoom),
      m_yZoomControl(yZoom),
      m_xOffsetControl(xOffset),
      m_yOffsetControl(yOffset),
      m_mouse(&CLightWidget::GetMouseHandler(), *this) {
  ConnectGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
