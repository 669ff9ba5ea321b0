// The layout engine's interfaces. A layout cell is a rectangle with a size, a
// placement and a parent; group cells hold child cells and place them. Cells
// belong to the GUI thread and lock nothing.
//
// The interfaces derive from their bases virtually, so one cell object
// implements all of them once (a widget cell is also a size, a group is also
// a cell).
#pragma once

#include "core/events/EventProvider.h"
#include "core/geometry/Geometry2D.h"
#include "graphics/sizes/Size2D.h"

namespace Pollux {
namespace Core {
namespace Align {

enum EHAlign { kLeft = 0, kHCenter = 1, kRight = 2 };
enum EVAlign { kTop = 0, kVCenter = 1, kBottom = 2 };

}  // namespace Align
}  // namespace Core

namespace Layout {

// Horizontal: children side by side, left to right. Vertical: one below the
// other, top to bottom. Stack: on top of each other.
enum ELayoutType { kHorizontal = 0, kVertical = 1, kStack = 2 };

class CLayoutOptions;
class IGroupLayoutCell;

// How a parent treats one of its children. Alignments are stored as ints and
// compared against EHAlign / EVAlign; other values are kept as given.
class ILayoutOptions {
 public:
  virtual void SetVAlign(int align) = 0;
  virtual void SetHAlign(int align) = 0;
  // An explicit position, relative to the parent's outer edge; setting one
  // marks it as set (there is no way to unset it).
  virtual void SetHPosition(int x) = 0;
  virtual void SetVPosition(int y) = 0;
  // Fractions of the parent's inner size; negative means unset.
  virtual void SetRelativeWidth(float fraction) = 0;
  virtual void SetRelativeHeight(float fraction) = 0;
  // Weight for sharing the parent's free space along its flow; 0 is none.
  virtual void SetFlex(float flex) = 0;
  virtual int GetVAlign() const = 0;
  virtual int GetHAlign() const = 0;
  virtual int GetHPosition() const = 0;
  virtual int GetVPosition() const = 0;
  virtual float GetRelativeWidth() const = 0;
  virtual float GetRelativeHeight() const = 0;
  virtual float GetFlex() const = 0;
  // Notified after any of the values changed.
  virtual Core::IEventProvider& GetChangedEvent() const = 0;
  virtual ~ILayoutOptions() = default;
};

class ILayoutCell : public virtual Graphics::I2DSize {
 public:
  // Removes every child cell (groups), destroying those the cell owns.
  virtual void ClearCells() = 0;
  // Lays the cell out again at its stored placement position.
  virtual void Relayout() = 0;
  // Computes the size, then places the cell at pos with position (0, 0).
  virtual void LayoutAt(const Core::C2DPoint& pos) = 0;
  // Computes the cell's own size (groups: from their content).
  virtual void ComputeSize() = 0;
  // pos is in the coordinates of the enclosing widget; positionInParent is
  // relative to the parent's content box.
  virtual void Place(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent) = 0;
  virtual bool HasParent() const = 0;
  // Stores the owning group (null detaches); the group is not owned.
  virtual void SetParent(IGroupLayoutCell* parent) = 0;
  // Asks the parent to drop this cell without destroying it, then detaches.
  virtual void RemoveFromParent() = 0;
  // A cell that is not displayed takes no room.
  virtual void SetDisplayed(bool displayed) = 0;
  virtual bool IsDisplayed() const = 0;
  // Displayed, and the parent (if any) visible.
  virtual bool IsVisible() const = 0;
  virtual void EnableAutoLayout(bool enable) = 0;
  virtual bool IsAutoLayoutEnabled() const = 0;
  // Reacts to a change of this cell: recompute and place, or hand up.
  virtual void UpdateLayout() = 0;
  // Suspends or resumes the size and position events; returns the previous
  // state. Resuming fires at most one event of each, and none for a value
  // that came back to where it was. Suspending calls nothing out.
  virtual bool EnableNotifications(bool enable) = 0;
  // The position in the parent's content box given by the last Place.
  virtual Core::C2DPoint GetPosition() const = 0;
  virtual Core::IEventProvider& GetPositionChangedEvent() const = 0;
  virtual void SetFixedSize(const Core::C2DSize& size) = 0;
  // Uses only the height of size.
  virtual void SetFixedHeight(const Core::C2DSize& size) = 0;
  // Uses only the width of size.
  virtual void SetFixedWidth(const Core::C2DSize& size) = 0;
  // Added to every placement.
  virtual Core::C2DVector GetOffset() const = 0;
  virtual void SetOffset(const Core::C2DVector& offset) = 0;
  // The owning group, null for a root.
  virtual IGroupLayoutCell* GetParent() const = 0;
};

// Both internal alignments of a group, horizontal first.
struct CInternalAlign {
  int hAlign;
  int vAlign;
};

class IGroupLayoutCell : public virtual ILayoutCell {
 public:
  // Inserts child at the insertion cursor with a copy of options and leaves
  // the cursor after it. Returns the stored copy, through which later option
  // changes go; null when nothing was added.
  virtual ILayoutOptions* AddCell(ILayoutCell* child, const CLayoutOptions& options, bool owned) = 0;
  // Drops child; destroys it when the group owns it and destroy is true.
  virtual void RemoveCell(ILayoutCell* child, bool destroy) = 0;
  // Moves the insertion cursor just after child; null: before the first.
  virtual void MoveToNextCell(ILayoutCell* child) = 0;
  // The child just before the insertion cursor, null if none.
  virtual ILayoutCell* GetCurrentCell() const = 0;
  virtual void SetFitWidthToContent(bool fit) = 0;
  virtual void SetFitHeightToContent(bool fit) = 0;
  // The size used in each axis that does not fit its content.
  virtual void SetBaseSize(const Core::C2DSize& size) = 0;
  virtual void SetInternalAlign(const CInternalAlign& align) = 0;
  // Alignment of the whole block of children inside the group.
  virtual void SetInternalHAlign(int align) = 0;
  virtual int GetInternalHAlign() const = 0;
  virtual void SetInternalVAlign(int align) = 0;
  virtual int GetInternalVAlign() const = 0;
  virtual void SetHMargin(int margin) = 0;
  virtual int GetHMargin() const = 0;
  virtual void SetVMargin(int margin) = 0;
  virtual int GetVMargin() const = 0;
};

// A row of a table.
class ITableLayoutRow {
 public:
  // Removes the row from its table, which destroys it.
  virtual void RemoveFromTable() = 0;
  virtual ~ITableLayoutRow() = default;
};

}  // namespace Layout
}  // namespace Pollux
