/*
 * Keeps the state shared by layout cells and turns a change of it into a relayout of the smallest
 * part affected. A change marks the cell dirty; with auto layout on, UpdateLayout recomputes the
 * size and then either hands up to the parent or places the cell again where it last stood.
 * Subclasses supply the computing and placing. Steps that go on after calling out hold a watch and
 * stop once the cell has gone.
 */
#include "gui/layout/LayoutCell.h"

#include <cassert>

namespace Pollux {
namespace Layout {

CLayoutCell::CLayoutCell() { m_dirty.SetDirty(); }

CLayoutCell::~CLayoutCell() {
  BeginDestruction();
  // The group would keep a dangling child: it must be told first.
  assert(m_parent == nullptr && "a layout cell is destroyed while its group still lists it");
}

void CLayoutCell::BeginDestruction() {
  m_life.End();
  m_autoLayout = false;
}

// ILayoutCell is a virtual base, so only dynamic_cast leads down from it. Null, or a cell not
// built on CLayoutCell, gives null: there is then no life to watch.
const Core::CWatchedLife* CLayoutCellWatch::LifeOf(const ILayoutCell* cell) {
  const CLayoutCell* known = dynamic_cast<const CLayoutCell*>(cell);
  return known != nullptr ? &known->m_life : nullptr;
}

void CLayoutCell::SetSize(const Core::C2DSize& size) {
  Core::C2DSize next = m_size;
  if (!m_widthFixed) next.width = size.width;
  if (!m_heightFixed) next.height = size.height;
  if (next == m_size) return;
  m_size = next;
  m_dirty.SetDirty();
  // Comes last: a listener may destroy the cell, and nothing is read after it.
  m_sizeChanged.Notify();
}

// The flags go up even when the size stays, because they keep SetSize from changing the axes
// later.
void CLayoutCell::SetFixedSize(const Core::C2DSize& size) {
  m_widthFixed = true;
  m_heightFixed = true;
  if (size == m_size) return;
  m_size = size;
  OnSizeChanged();
}

void CLayoutCell::SetFixedWidth(const Core::C2DSize& size) {
  m_widthFixed = true;
  if (size.width == m_size.width) return;
  m_size.width = size.width;
  OnSizeChanged();
}

void CLayoutCell::SetFixedHeight(const Core::C2DSize& size) {
  m_heightFixed = true;
  if (size.height == m_size.height) return;
  m_size.height = size.height;
  OnSizeChanged();
}

void CLayoutCell::OnSizeChanged() {
  m_dirty.SetDirty();
  const CLayoutCellWatch self(*this);
  m_sizeChanged.Notify();
  if (self.Gone() || !m_autoLayout) return;
  if (m_parent != nullptr) {
    m_parent->UpdateLayout();
  } else {
    Place(m_placement, m_positionInParent);
  }
}

void CLayoutCell::SetOffset(const Core::C2DVector& offset) {
  if (offset == m_offset) return;
  m_offset = offset;
  Place(m_placement, m_positionInParent);
}

void CLayoutCell::SetPositionInParent(const Core::C2DPoint& position) {
  if (position == m_positionInParent) return;
  m_positionInParent = position;
  m_positionChanged.Notify();
}

void CLayoutCell::LayoutAt(const Core::C2DPoint& pos) {
  const CLayoutCellWatch self(*this);
  ComputeSize();
  if (!self.Gone()) Place(pos, Core::C2DPoint(0, 0));
}

void CLayoutCell::Relayout() { LayoutAt(m_placement); }

void CLayoutCell::SetDisplayed(bool displayed) {
  if (displayed == m_displayed) return;
  m_displayed = displayed;
  // Showing or hiding may leave the cell's own size alone, so the size comparison in UpdateLayout
  // could miss that the parent must make or close the gap. While auto layout is off the flag
  // waits.
  m_parentRelayoutNeeded = true;
  UpdateLayout();
}

bool CLayoutCell::IsVisible() const {
  if (!m_displayed) return false;
  return m_parent == nullptr || m_parent->IsVisible();
}

void CLayoutCell::EnableAutoLayout(bool enable) {
  m_autoLayout = enable;
  if (enable && m_dirty.IsDirty()) UpdateLayout();
}

void CLayoutCell::RemoveFromParent() {
  if (m_parent == nullptr) return;
  // Detached first: the group's relayout may call out, and a listener may
  // put the cell into a group again (or destroy it).
  IGroupLayoutCell* parent = m_parent;
  m_parent = nullptr;
  parent->RemoveCell(this, false);
}

void CLayoutCell::UpdateLayout() {
  m_dirty.SetDirty();
  if (!m_autoLayout) return;
  const CLayoutCellWatch self(*this);
  const bool previous = EnableNotifications(false);
  const Core::C2DSize before = GetSize();
  ComputeSize();
  if (self.Gone()) return;
  // A cell that goes from 100 to 120 wide hands up, since its siblings may have to move; with its
  // size unchanged it is placed again on the spot.
  if (m_parent != nullptr && (m_parentRelayoutNeeded || GetSize() != before)) {
    m_parentRelayoutNeeded = false;
    m_parent->UpdateLayout();
  } else {
    m_parentRelayoutNeeded = false;
    Place(m_placement, m_positionInParent);
  }
  if (!self.Gone() && previous) EnableNotifications(true);
}

bool CLayoutCell::EnableNotifications(bool enable) {
  const bool previous = m_notificationsEnabled;
  if (enable == previous) return previous;
  m_notificationsEnabled = enable;
  m_sizeChanged.SetEnabled(enable);
  m_positionChanged.SetEnabled(enable);
  if (!enable) {
    // Resuming compares with these: a width that went 100, 120, 100 meanwhile fires no event.
    m_savedPosition = GetPosition();
    m_savedSize = GetSize();
  } else {
    // A listener of the size may destroy the cell: the watch costs only
    // where one listens.
    if (GetSize() != m_savedSize && m_sizeChanged.GetListenerCount() > 0) {
      const CLayoutCellWatch self(*this);
      m_sizeChanged.Notify();
      if (self.Gone()) return previous;
    }
    if (GetPosition() != m_savedPosition) m_positionChanged.Notify();
  }
  return previous;
}

}  // namespace Layout
}  // namespace Pollux
