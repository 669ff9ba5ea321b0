/*
 * Wires a curve and its two axis mappings to the listeners of the viewer base, which turn their
 * events into the viewer's own.
 */
#include "datamodel/controls/CurveViewer.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

CCurveViewer::CCurveViewer(IConstCaptureCurve& curve)
    : m_xAxis(curve.GetInfo().GetXInfo()), m_yAxis(curve.GetInfo().GetYInfo()) {
  // The axis listeners stay attached for the viewer's whole life; Connect swaps the curve's
  // listeners and only points the axes at another description.
  ListenToAxisChanges(m_xAxis);
  ListenToAxisChanges(m_yAxis);
  ListenToAxisZoom(m_xAxis);
  ListenToAxisZoom(m_yAxis);
  Connect(&curve);
}

CCurveViewer::~CCurveViewer() {
  StopListeningToObject();
  StopListeningToAxis(m_xAxis);
  StopListeningToAxis(m_yAxis);
}

void CCurveViewer::Connect(IConstCaptureCurve* curve) {
  if (curve == nullptr) return;
  ListenTo(*curve);
  m_xAxis.Connect(curve->GetInfo().GetXInfo());
  m_yAxis.Connect(curve->GetInfo().GetYInfo());
  m_changed.Notify();
}

void CCurveViewer::SetVertical(bool vertical) {
  if (vertical == m_vertical) return;
  m_vertical = vertical;
  m_axesChanged.Notify();
  m_changed.Notify();
}

void CCurveViewer::ResetAxesPositionsCount() {
  m_xAxis.ResetPositionsCount();
  m_yAxis.ResetPositionsCount();
}

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
