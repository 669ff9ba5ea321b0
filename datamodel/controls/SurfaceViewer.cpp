/*
 * Wires three owned axis mappings to one unowned surface: construction hooks up the axis listeners
 * once, and each later Connect swaps only the surface and the axes' descriptions.
 */
#include "datamodel/controls/SurfaceViewer.h"

namespace Pollux {
namespace DataModel {
namespace Controls {

CSurfaceViewer::CSurfaceViewer(IConstCaptureSurface& surface)
    : m_xAxis(surface.GetInfo().GetXInfo()),
      m_yAxis(surface.GetInfo().GetYInfo()),
      m_zAxis(surface.GetInfo().GetZInfo()) {
  ListenToAxisChanges(m_xAxis);
  ListenToAxisChanges(m_yAxis);
  ListenToAxisChanges(m_zAxis);
  ListenToAxisZoom(m_xAxis);
  ListenToAxisZoom(m_yAxis);
  ListenToAxisZoom(m_zAxis);
  Connect(&surface);
}

// Detaches here because the axes, being members, are destroyed before the base class destructor
// runs.
CSurfaceViewer::~CSurfaceViewer() {
  StopListeningToObject();
  StopListeningToAxis(m_xAxis);
  StopListeningToAxis(m_yAxis);
  StopListeningToAxis(m_zAxis);
}

void CSurfaceViewer::Connect(IConstCaptureSurface* surface) {
  if (surface == nullptr) return;
  // The surface goes first, so that listeners notified by the axis refreshes below already
  // evaluate the new one.
  ListenTo(*surface);
  m_xAxis.Connect(surface->GetInfo().GetXInfo());
  m_yAxis.Connect(surface->GetInfo().GetYInfo());
  m_zAxis.Connect(surface->GetInfo().GetZInfo());
}

void CSurfaceViewer::ResetAxesPositionsCount() {
  m_xAxis.ResetPositionsCount();
  m_yAxis.ResetPositionsCount();
  m_zAxis.ResetPositionsCount();
}

}  // namespace Controls
}  // namespace DataModel
}  // namespace Pollux
