/*
 * Maps the pointer's pixel inside a size source to positions of two controls, x first and then y,
 * and passes the event on to the delegate. The widget is watched across both writes, since either
 * may destroy it.
 */
#include "gui/skinwidgets/pads/ParamMouseCoordinates.h"

#include "gui/lightwidgets/LightWidget.h"

namespace Pollux {
namespace DataModel {
namespace GUIWidgets {

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* delegate,
                                                             const Graphics::IConst2DSize& sizeSource,
                                                             Controls::IParamControl& x, Controls::IParamControl& y,
                                                             const GUI::ILightWidget* widget)
    : CMouseTarget(delegate), m_sizeSource(&sizeSource), m_widget(widget), m_x(&x), m_y(&y) {}

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event) {
  const Core::C2DSize size = m_sizeSource->GetSize();
  const Core::C2DPoint point = event.GetPosition();
  // Moves outside the rectangle write nothing but are still forwarded below.
  if (point.x >= 0 && point.x < size.width && point.y >= 0 && point.y < size.height) {
    const GUI::CLightWidgetWatch self(m_widget);
    // Dividing by size - 1 lets the last column reach exactly 1: with width 101, column 25 gives
    // 0.25 and column 100 gives 1. The check above 1 also prevents a division by zero.
    if (size.width > 1) m_x->SetPosition(static_cast<double>(point.x) / (size.width - 1));
    if (self.Gone()) return;
    if (size.height > 1) m_y->SetPosition(static_cast<double>(size.height - 1 - point.y) / (size.height - 1));
    if (self.Gone()) return;
  }
  CMouseTarget::OnMouseMove(event);
}

// The graphics serves as the size source, and this widget is passed to be watched.
CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(ICaptureParam& x, ICaptureParam& y)
    : m_xControl(x),
      m_yControl(y),
      m_mouse(&CLightWidget::GetMouseHandler(), m_graphics, m_xControl, m_yControl, this) {
  // The empty graphics never asks for a redraw; the link carries its size
  // changes to the widget's own size event.
  ConnectGraphics();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates() { DisconnectGraphics(); }

}  // namespace GUIWidgets
}  // namespace DataModel
}  // namespace Pollux
