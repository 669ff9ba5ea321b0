// The common base of every layout cell: size, fixed sizes, offset, display
// flag, automatic relayout, the dirty state and the size and position events.
#pragma once

#include "core/objects/Dirty.h"
#include "core/objects/LifeWatch.h"
#include "gui/layout/LayoutInterfaces.h"

namespace Pollux {
namespace Layout {

// A new cell is detached, dirty (its size may be stale), displayed, without
// auto layout and with notifications on. With auto layout on, a change of
// the cell relayouts the smallest subtree it affects: it climbs to the parent
// while sizes keep changing and re-places the first ancestor whose size
// stayed. Subclasses compute the size and place the cell.
//
// A cell must leave its group (RemoveFromParent or the group's RemoveCell)
// before it is destroyed, unless the group destroys it itself.
//
// Whatever a cell's step calls out to (its size and position events, a
// widget it moves, a child, its group) may add, remove, move or destroy any
// cell, the cell itself, its group and its ancestors included: a listener
// sees an ordinary, whole tree. Every step that calls out watches the cells
// it touches afterwards (CLayoutCellWatch) and touches only those still
// alive; a step whose own cell has gone ends there. A cell being destroyed
// lays nothing out.
class CLayoutCellWatch;

class CLayoutCell : public virtual ILayoutCell {
 public:
  CLayoutCell();
  CLayoutCell(const CLayoutCell&) = delete;
  CLayoutCell& operator=(const CLayoutCell&) = delete;
  ~CLayoutCell() override;

  // A cell's size and position are those stored here: no subclass computes
  // them otherwise.
  Core::C2DSize GetSize() const final { return m_size; }
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
  // Takes each axis that is not fixed; marks the cell dirty and notifies on a
  // real change, and relayouts nothing.
  void SetSize(const Core::C2DSize& size) override;

  void Relayout() override;
  void LayoutAt(const Core::C2DPoint& pos) override;
  bool HasParent() const override { return m_parent != nullptr; }
  void SetParent(IGroupLayoutCell* parent) override { m_parent = parent; }
  IGroupLayoutCell* GetParent() const override { return m_parent; }
  void RemoveFromParent() override;
  void SetDisplayed(bool displayed) override;
  bool IsDisplayed() const override { return m_displayed; }
  bool IsVisible() const override;
  void EnableAutoLayout(bool enable) override;
  bool IsAutoLayoutEnabled() const override { return m_autoLayout; }
  void UpdateLayout() override;
  bool EnableNotifications(bool enable) override;
  Core::C2DPoint GetPosition() const final { return m_positionInParent; }
  Core::IEventProvider& GetPositionChangedEvent() const override { return m_positionChanged; }
  void SetFixedSize(const Core::C2DSize& size) override;
  void SetFixedHeight(const Core::C2DSize& size) override;
  void SetFixedWidth(const Core::C2DSize& size) override;
  Core::C2DVector GetOffset() const override { return m_offset; }
  // Places the cell again with the new offset.
  void SetOffset(const Core::C2DVector& offset) override;

  // The first argument of the last Place.
  Core::C2DPoint GetPlacementPosition() const { return m_placement; }
  bool IsDirty() const { return m_dirty.IsDirty(); }

 protected:
  // After a fixed size changed the size: marks dirty, notifies, and with auto
  // layout on hands up to the parent or re-places a root.
  virtual void OnSizeChanged();

  // Every Place records its arguments through these two.
  void SetPlacementPosition(const Core::C2DPoint& pos) { m_placement = pos; }
  // Notifies the position event when the point differs.
  void SetPositionInParent(const Core::C2DPoint& position);

  void SetDirty() { m_dirty.SetDirty(); }
  void ClearDirty() { m_dirty.ClearDirty(); }

  // The first step of every destructor of the cell's classes (each calls
  // it; the first call counts): the watches hear that the cell goes, and
  // from then on it lays nothing out, so that what its destruction releases
  // calls nothing out.
  void BeginDestruction();

 private:
  friend class CLayoutCellWatch;

  Core::CDirty m_dirty;
  Core::C2DVector m_offset;
  Core::C2DPoint m_placement;
  Core::C2DPoint m_positionInParent;
  Core::C2DSize m_size;
  Core::C2DPoint m_savedPosition;
  Core::C2DSize m_savedSize;
  IGroupLayoutCell* m_parent = nullptr;
  mutable Core::CEventProvider m_sizeChanged;
  mutable Core::CEventProvider m_positionChanged;
  bool m_notificationsEnabled = true;
  bool m_autoLayout = false;
  bool m_displayed = true;
  bool m_parentRelayoutNeeded = false;
  bool m_widthFixed = false;
  bool m_heightFixed = false;
  Core::CWatchedLife m_life;
};

// Tells whether a layout cell has been destroyed since the watch began (a
// cell already being destroyed then counts as alive). A null cell is never
// gone.
class CLayoutCellWatch {
 public:
  explicit CLayoutCellWatch(const CLayoutCell& cell) : m_watch(&cell.m_life) {}
  explicit CLayoutCellWatch(const ILayoutCell* cell) : m_watch(LifeOf(cell)) {}
  CLayoutCellWatch(const CLayoutCellWatch&) = delete;
  CLayoutCellWatch& operator=(const CLayoutCellWatch&) = delete;

  bool Gone() const { return m_watch.Gone(); }

 private:
  static const Core::CWatchedLife* LifeOf(const ILayoutCell* cell);

  Core::CLifeWatch m_watch;
};

}  // namespace Layout
}  // namespace Pollux
