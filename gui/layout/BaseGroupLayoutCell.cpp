/*
 * Holds what group cells have in common: how children enter and leave, how the group's size
 * follows from its content, and where the block of children starts. Calls to a child can run
 * listeners that remove cells, destroy the group or begin another layout pass, so a walk is put on
 * the stack before such a call and asked afterwards. The walks form a chain from m_innermostWalk
 * outwards, which removal and destruction go through to tell the walks what happened. Derived
 * groups supply the lists and the measuring.
 */
#include "gui/layout/BaseGroupLayoutCell.h"

#include "gui/layout/LayoutArithmetic.h"

#include <cstdint>

namespace Pollux {
namespace Layout {

CBaseGroupLayoutCell::CBaseGroupLayoutCell(int hMargin, int vMargin)
    : m_relayout(this, &CBaseGroupLayoutCell::UpdateLayout), m_hMargin(hMargin), m_vMargin(vMargin) {}

CBaseGroupLayoutCell::~CBaseGroupLayoutCell() { BeginDestruction(); }

// Runs from the destructor of CGroupLayoutCell and again from the base destructor, by which time
// the chain of walks is empty again.
void CBaseGroupLayoutCell::BeginDestruction() {
  CLayoutCell::BeginDestruction();
  m_destroying = true;
  // These walks are locals of calls further up the stack and outlive the group. The flag keeps
  // their destructors from touching it.
  for (CChildWalk* walk = m_innermostWalk; walk != nullptr; walk = walk->m_outer)
    walk->m_stop |= CChildWalk::kGroupGone;
  m_innermostWalk = nullptr;
}

// ------------------------------------------------------------------ walks

bool CBaseGroupLayoutCell::KeepIfStoodOn(const CLayoutChildList& list, CLayoutChildList::const_iterator record) {
  // The search goes on after a match, since nested walks can stand on the same record.
  bool kept = false;
  for (CChildWalk* walk = m_innermostWalk; walk != nullptr; walk = walk->m_outer) {
    // The list is compared first, because iterators of different lists must not be compared with
    // each other.
    if (walk->m_list != &list || walk->m_record != record) continue;
    walk->m_kept = true;
    kept = true;
  }
  return kept;
}

bool CBaseGroupLayoutCell::KeepIfStoodIn(const ITableLayoutRow* row) {
  bool kept = false;
  for (CChildWalk* walk = m_innermostWalk; walk != nullptr; walk = walk->m_outer) {
    if (walk->m_row != row) continue;
    walk->m_kept = true;
    kept = true;
  }
  return kept;
}

// ------------------------------------------------------- children leaving

CBaseGroupLayoutCell::SLeaving CBaseGroupLayoutCell::TakeOut(CLayoutChildList& list,
                                                             CLayoutChildList::iterator record) {
  // Copied before the flags are cleared and the record possibly erased below.
  const SLeaving leaving = {record->cell, record->owned, record->resumeNotifications || record->resumeWithGroup};
  record->options.GetChangedEvent().RemoveListener(m_relayout);
  record->cell = nullptr;
  // The count must match the flags, as Place uses it to decide whether any child is left to
  // resume.
  if (record->resumeNotifications) --m_suspendedByPasses;
  record->resumeNotifications = false;
  record->resumeWithGroup = false;
  if (!KeepIfStoodOn(list, record)) EraseRecord(list, record);
  // A child that already names another parent keeps it.
  if (leaving.cell != nullptr && leaving.cell->GetParent() == static_cast<IGroupLayoutCell*>(this)) {
    leaving.cell->SetParent(nullptr);
  }
  return leaving;
}

// Static because either call may end the group: nothing of it is read here.
void CBaseGroupLayoutCell::LetGo(const SLeaving& leaving, bool destroy) {
  if (leaving.cell == nullptr) return;
  if (destroy && leaving.owned) {
    delete leaving.cell;
  } else if (leaving.resume) {
    leaving.cell->EnableNotifications(true);
  }
}

bool CBaseGroupLayoutCell::Unlist(CLayoutChildList& list, CLayoutChildList::iterator record, bool destroy) {
  const SLeaving leaving = TakeOut(list, record);
  // Without a deletion or a resume nothing calls out, so no watch is needed.
  if (leaving.cell == nullptr || (!(destroy && leaving.owned) && !leaving.resume)) return true;
  const CChildWalk watch(*this);
  LetGo(leaving, destroy);
  return !watch.GroupGone();
}

// ------------------------------------------------------------------ sizes

void CBaseGroupLayoutCell::ComputeSize() {
  if (!IsDirty()) return;
  const CChildWalk self(*this);
  ComputeContentSize(true);
  if (self.GroupGone()) return;
  // With only the width fitted, content 120x40 and base size 200x30 give 120x30.
  SetSize(Core::C2DSize(m_fitWidth ? m_contentSize.width : m_baseSize.width,
                        m_fitHeight ? m_contentSize.height : m_baseSize.height));
  if (!self.GroupGone()) ClearDirty();
}

namespace {

template <class T>
bool Change(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void CBaseGroupLayoutCell::SetFitWidthToContent(bool fit) { SetAndRelayout(m_fitWidth, fit); }

void CBaseGroupLayoutCell::SetFitHeightToContent(bool fit) { SetAndRelayout(m_fitHeight, fit); }

void CBaseGroupLayoutCell::SetFitToContent(bool fit) {
  // Both fields are stored before the test, since a short-circuited || would skip the second. One
  // relayout then covers both.
  const bool width = Change(m_fitWidth, fit);
  const bool height = Change(m_fitHeight, fit);
  if (width || height) UpdateLayout();
}

void CBaseGroupLayoutCell::SetBaseSize(const Core::C2DSize& size) { SetAndRelayout(m_baseSize, size); }

void CBaseGroupLayoutCell::SetInternalAlign(const CInternalAlign& align) {
  const bool h = Change(m_internalHAlign, align.hAlign);
  const bool v = Change(m_internalVAlign, align.vAlign);
  if (h || v) UpdateLayout();
}

void CBaseGroupLayoutCell::SetInternalHAlign(int align) { SetAndRelayout(m_internalHAlign, align); }

void CBaseGroupLayoutCell::SetInternalVAlign(int align) { SetAndRelayout(m_internalVAlign, align); }

void CBaseGroupLayoutCell::SetHMargin(int margin) { SetAndRelayout(m_hMargin, margin); }

void CBaseGroupLayoutCell::SetVMargin(int margin) { SetAndRelayout(m_vMargin, margin); }

Core::C2DPoint CBaseGroupLayoutCell::BeginPlace(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent,
                                                CChildWalk& walk) {
  for (CChildWalk* other = m_innermostWalk; other != nullptr; other = other->m_outer) {
    if (other != &walk) other->m_stop |= CChildWalk::kPassBegun;
  }
  SetPlacementPosition(pos);
  const Core::C2DVector offset = GetOffset();
  const Core::C2DPoint origin = SaturatedPoint(std::int64_t(pos.x) + offset.dx, std::int64_t(pos.y) + offset.dy);
  // Comes last because its event may destroy the group; the origin is already in a local.
  SetPositionInParent(positionInParent);
  return origin;
}

Core::C2DVector CBaseGroupLayoutCell::ToContentBox(const Core::C2DPoint& origin) const {
  // With origin (30, 20) and margins 5 and 4 this is (-35, -24), so a child placed at x 50 gets
  // position 15 in its parent.
  return Core::C2DVector(SaturateToInt(-(std::int64_t(origin.x) + m_hMargin)),
                         SaturateToInt(-(std::int64_t(origin.y) + m_vMargin)));
}

void CBaseGroupLayoutCell::GetBlockStart(const Core::C2DPoint& origin, std::int64_t& x, std::int64_t& y) const {
  const Core::C2DSize inner = GetSize();
  x = std::int64_t(origin.x) + m_hMargin + BlockShift(m_internalHAlign, inner.width, m_contentSize.width);
  y = std::int64_t(origin.y) + m_vMargin + BlockShift(m_internalVAlign, inner.height, m_contentSize.height);
}

bool CBaseGroupLayoutCell::ResizeChild(ILayoutCell& cell, const Core::C2DSize& size, bool& changed) {
  const Core::C2DSize before = cell.GetSize();
  if (size == before) return false;
  cell.SetSize(size);
  // The size is read back because an axis that is fixed ignores the request.
  if (cell.GetSize() != before) changed = true;
  return true;
}

namespace {

bool IsAncestorOrSelf(const ILayoutCell* cell, const ILayoutCell* of) {
  for (const ILayoutCell* ancestor = of; ancestor != nullptr; ancestor = ancestor->GetParent()) {
    if (ancestor == cell) return true;
  }
  return false;
}

}  // namespace

bool CBaseGroupLayoutCell::PrepareToAdopt(ILayoutCell* child) {
  if (m_destroying || child == nullptr || IsAncestorOrSelf(child, this)) return false;
  if (child->GetParent() == nullptr) return true;
  // Leaving relayouts the old group, whose listeners may destroy either
  // cell, or place the child again.
  const CChildWalk self(*this);
  const CLayoutCellWatch watched(child);
  child->RemoveFromParent();
  // The order matters: the group, then the child, must be known to live before either is read. The
  // ancestor test is repeated because listeners may have put this group below the child meanwhile.
  return !self.GroupGone() && !watched.Gone() && child->GetParent() == nullptr && !IsAncestorOrSelf(child, this);
}

// TakeOut undoes both steps. The listener goes on the record's own copy of the options, so the
// record must already be in its list.
void CBaseGroupLayoutCell::Adopt(CLayoutChildRecord& record) {
  record.cell->SetParent(this);
  record.options.GetChangedEvent().AddListener(m_relayout);
}

}  // namespace Layout
}  // namespace Pollux
