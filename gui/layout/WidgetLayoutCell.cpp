#include "gui/layout/WidgetLayoutCell.h"

#include "graphics/drawers/Graphics2D.h"
#include "gui/layout/LayoutArithmetic.h"
#include "gui/services/WindowStyles.h"

#include <algorithm>
#include <cstdint>

namespace Pollux {
namespace GUI {

namespace {

// Negative components (a flexible cell shrunk below nothing) become 0.
Core::C2DSize NotNegative(const Core::C2DSize& size) {
  return Core::C2DSize(std::max(size.width, 0), std::max(size.height, 0));
}

Core::C2DPoint Shifted(const Core::C2DPoint& point, std::int64_t dx, std::int64_t dy) {
  return Layout::SaturatedPoint(std::int64_t(point.x) + dx, std::int64_t(point.y) + dy);
}

Core::C2DPoint Negated(const Core::C2DVector& offset) {
  return Layout::SaturatedPoint(-std::int64_t(offset.dx), -std::int64_t(offset.dy));
}

}  // namespace

// ------------------------------------------------------------ widget cell

CWidgetLayoutCell::CWidgetLayoutCell(IWidget& widget, int hMargin, int vMargin, int spacing, int layoutType)
    : Layout::CGroupLayoutCell(widget.GetSize(), 0, 0, 0, Layout::kVertical),
      m_widget(&widget),
      m_content(Core::C2DSize(0, 0), hMargin, vMargin, spacing, layoutType),
      m_widgetVisible(widget.IsVisible()) {
  m_fitWidth = false;
  m_fitHeight = false;
  const Core::C2DRectangle client = widget.GetClientRectangle();
  Layout::CLayoutOptions options;
  options.SetHPosition(client.x);
  options.SetVPosition(client.y);
  Layout::CGroupLayoutCell::AddCell(&m_content, options, false);
}

CWidgetLayoutCell::~CWidgetLayoutCell() {
  BeginDestruction();
  // The content group (a member) goes before the outer group, which must not
  // list it any more by then.
  Layout::CGroupLayoutCell::RemoveCell(&m_content, false);
}

void CWidgetLayoutCell::RemoveContentCell(Layout::ILayoutCell* cell) { m_content.RemoveCell(cell, true); }

void CWidgetLayoutCell::SetWidgetVisible(bool visible) {
  m_widgetVisible = visible;
  m_widget->SetVisible(visible && IsVisible());
}

Layout::ILayoutOptions* CWidgetLayoutCell::AddCell(Layout::ILayoutCell* child, const Layout::CLayoutOptions& options,
                                                   bool owned) {
  return m_content.AddCell(child, options, owned);
}

void CWidgetLayoutCell::ClearCells() { m_content.ClearCells(); }

void CWidgetLayoutCell::SetInternalAlign(const Layout::CInternalAlign& align) { m_content.SetInternalAlign(align); }

void CWidgetLayoutCell::SetBaseSize(const Core::C2DSize& size) {
  Layout::CGroupLayoutCell::SetBaseSize(size);
  m_baseSizeSet = true;
}

void CWidgetLayoutCell::ComputeSize() {
  const Layout::CLayoutCellWatch self(*this);
  if (!m_baseSizeSet) SetBaseSize(m_widget->GetSize());
  if (self.Gone()) return;
  Layout::CGroupLayoutCell::ComputeSize();
  if (self.Gone()) return;
  // The outer group covers the content and the left and top frame; add the
  // right and bottom frame.
  const Core::C2DSize widgetSize = m_widget->GetSize();
  const Core::C2DRectangle client = m_widget->GetClientRectangle();
  const Core::C2DSize computed = GetSize();
  const std::int64_t width =
      std::int64_t(computed.width) + widgetSize.width - std::int64_t(client.x) - client.width;
  const std::int64_t height =
      std::int64_t(computed.height) + widgetSize.height - std::int64_t(client.y) - client.height;
  SetSize(Core::C2DSize(m_fitWidth ? Layout::SaturateToInt(width) : computed.width,
                        m_fitHeight ? Layout::SaturateToInt(height) : computed.height));
}

void CWidgetLayoutCell::Place(const Core::C2DPoint& givenPos, const Core::C2DPoint& positionInParent) {
  // Copied: Relayout and SetOffset pass the stored placement, which the outer
  // group's Place below overwrites.
  const Core::C2DPoint pos = givenPos;
  // Each step may call out (the position event, the widget's own moves and
  // their messages), and whatever it calls may destroy the cell.
  const Layout::CLayoutCellWatch self(*this);
  SetPositionInParent(positionInParent);
  if (self.Gone()) return;
  m_widget->SetVisible(IsVisible() && m_widgetVisible);
  if (self.Gone()) return;

  Core::C2DPoint place = pos;
  if (m_widget->GetHandle() && m_reference) {
    const Core::C2DPoint reference = m_reference->GetAbsolutePosition();
    place = Shifted(place, reference.x, reference.y);
  }
  // Layout positions are relative to the parent window's outer corner,
  // window positions to its client area.
  if (IWidget* parent = m_widget->GetParent()) {
    const Core::C2DRectangle parentClient = parent->GetClientRectangle();
    place = Shifted(place, -std::int64_t(parentClient.x), -std::int64_t(parentClient.y));
  }
  const Core::C2DVector offset = GetOffset();
  m_widget->SetPosition(Shifted(place, offset.dx, offset.dy));
  if (self.Gone()) return;

  Core::C2DSize size = NotNegative(GetSize());
  HWND window = m_widget->GetHandle();
  if (window && !IsChildWindow(window)) {
    // A top-level widget takes a client size: leave its frame out.
    const Core::C2DSize outer = m_widget->GetSize();
    const Core::C2DSize client = m_widget->GetClientSize();
    size = NotNegative(Core::C2DSize(size.width - (outer.width - client.width),
                                     size.height - (outer.height - client.height)));
  }
  m_widget->SetSize(size);
  if (self.Gone()) return;

  m_content.SetSize(m_widget->GetClientSize());
  if (self.Gone()) return;
  Layout::CGroupLayoutCell::Place(Negated(offset), GetPosition());
  if (!self.Gone()) SetPlacementPosition(pos);
}

// ------------------------------------------------------ light-widget cell

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget& widget, int hMargin, int vMargin, int spacing,
                                               int layoutType)
    : Layout::CGroupLayoutCell(OwnGraphicsSize(widget), hMargin, vMargin, spacing, layoutType),
      m_widget(&widget),
      m_widgetVisible(widget.IsVisible()) {
  m_fitWidth = false;
  m_fitHeight = false;
}

Core::C2DSize CLightWidgetLayoutCell::OwnGraphicsSize(ILightWidget& widget) {
  const Graphics::I2DGraphics* graphics = widget.GetOwnGraphics();
  return graphics ? graphics->GetSize() : Core::C2DSize(0, 0);
}

void CLightWidgetLayoutCell::SetWidgetVisible(bool visible) {
  m_widgetVisible = visible;
  m_widget->SetVisible(visible && IsVisible());
}

void CLightWidgetLayoutCell::SetBaseSize(const Core::C2DSize& size) {
  Layout::CGroupLayoutCell::SetBaseSize(size);
  m_baseSizeSet = true;
}

void CLightWidgetLayoutCell::ComputeSize() {
  const Layout::CLayoutCellWatch self(*this);
  if (!m_baseSizeSet) SetBaseSize(OwnGraphicsSize(*m_widget));
  if (!self.Gone()) Layout::CGroupLayoutCell::ComputeSize();
}

void CLightWidgetLayoutCell::Place(const Core::C2DPoint& givenPos, const Core::C2DPoint& positionInParent) {
  const Core::C2DPoint pos = givenPos;  // may be the stored placement (see CWidgetLayoutCell::Place)
  // As for a native widget's cell, any step may destroy the cell.
  const Layout::CLayoutCellWatch self(*this);
  SetPositionInParent(positionInParent);
  if (self.Gone()) return;
  m_widget->SetVisible(IsVisible() && m_widgetVisible);
  if (self.Gone()) return;
  const Core::C2DVector offset = GetOffset();
  m_widget->SetPosition(Shifted(pos, offset.dx, offset.dy));
  if (self.Gone()) return;
  if (Graphics::I2DGraphics* graphics = m_widget->GetOwnGraphics()) graphics->SetSize(NotNegative(GetSize()));
  if (self.Gone()) return;
  // The children are laid out in the widget's own coordinates.
  Layout::CGroupLayoutCell::Place(Negated(offset), GetPosition());
  if (!self.Gone()) SetPlacementPosition(pos);
}

}  // namespace GUI
}  // namespace Pollux
