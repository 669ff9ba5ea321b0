// Layout cells bound to widgets: placing the cell moves, sizes, shows and
// hides its widget. CWidgetLayoutCell binds a native widget and lays its
// cells out in the window's client area; CLightWidgetLayoutCell binds a
// light widget and lays its cells out in the widget's own coordinates.
#pragma once

#include "gui/interfaces/LightWidget.h"
#include "gui/interfaces/Widget.h"
#include "gui/layout/GroupLayoutCell.h"

namespace Pollux {
namespace GUI {

// A native widget's cell: an outer vertical group (no margins, no spacing,
// not fitting its content unless told to) whose one child is the content
// group, placed at the window's client origin; the cells added to the widget
// cell go into the content group. Fitting its content, the cell sizes the
// whole window, frame included, around the content group; otherwise it keeps
// the widget's own size, taken as its base size at the first computation.
//
// Layout positions are relative to the parent window's outer corner; the
// widget is moved in the parent's client coordinates. A top-level widget is
// given the cell's size less its frame, as it takes a client size.
class CWidgetLayoutCell : public Layout::CGroupLayoutCell {
 public:
  // The content group has the given margins, spacing and layout type and
  // fits its content. The widget must outlive the cell.
  CWidgetLayoutCell(IWidget& widget, int hMargin, int vMargin, int spacing, int layoutType);
  // The content group goes first, with its owned children, then the outer
  // group.
  ~CWidgetLayoutCell() override;

  // The content group's.
  virtual void RemoveContentCell(Layout::ILayoutCell* cell);
  // Stores the flag and shows the widget when it is set and the cell is
  // visible; hides it otherwise.
  virtual void SetWidgetVisible(bool visible);
  virtual bool IsWidgetVisible() const { return m_widgetVisible; }

  // Its absolute position is added to the placement while the widget's
  // window exists (null: none).
  void SetReferenceWidget(IWidgetBase* reference) { m_reference = reference; }

  Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* child, const Layout::CLayoutOptions& options,
                                  bool owned) override;
  void ClearCells() override;
  void SetInternalAlign(const Layout::CInternalAlign& align) override;
  void SetBaseSize(const Core::C2DSize& size) override;
  void ComputeSize() override;
  void Place(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent) override;

  Layout::CGroupLayoutCell& GetContentGroup() { return m_content; }

 private:
  IWidget* m_widget;
  IWidgetBase* m_reference = nullptr;
  Layout::CGroupLayoutCell m_content;
  bool m_baseSizeSet = false;
  bool m_widgetVisible;
};

// A light widget's cell: a group whose base size is the size of the widget's
// own graphics, taken again at the first computation and kept afterwards.
// Placing it moves the widget in its light parent's coordinates, gives its
// own graphics the cell's size and lays the children out in the widget's own
// coordinates.
class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell {
 public:
  // The widget must outlive the cell.
  CLightWidgetLayoutCell(ILightWidget& widget, int hMargin, int vMargin, int spacing, int layoutType);

  virtual void SetWidgetVisible(bool visible);
  virtual bool IsWidgetVisible() const { return m_widgetVisible; }

  void SetBaseSize(const Core::C2DSize& size) override;
  void ComputeSize() override;
  void Place(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent) override;

 private:
  // (0, 0) for a widget without own graphics.
  static Core::C2DSize OwnGraphicsSize(ILightWidget& widget);

  ILightWidget* m_widget;
  bool m_baseSizeSet = false;
  bool m_widgetVisible;
};

}  // namespace GUI
}  // namespace Pollux
