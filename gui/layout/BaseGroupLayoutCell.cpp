#include "gui/layout/BaseGroupLayoutCell.h"

#include "gui/layout/LayoutArithmetic.h"

#include <cstdint>

namespace Pollux {
namespace Layout {

CBaseGroupLayoutCell::CBaseGroupLayoutCell(int hMargin, int vMargin)
    : m_relayout(this, &CBaseGroupLayoutCell::UpdateLayout), m_hMargin(hMargin), m_vMargin(vMargin) {}

CBaseGroupLayoutCell::CChildWalk::CChildWalk(CBaseGroupLayoutCell& group) : m_group(group), m_watch(group) {
  ++group.m_walks;
}

CBaseGroupLayoutCell::CChildWalk::~CChildWalk() {
  if (m_watch.Gone() || --m_group.m_walks > 0 || !m_group.m_recordsLeft) return;
  m_group.m_recordsLeft = false;
  m_group.EraseLeftRecords();
}

void CBaseGroupLayoutCell::ComputeSize() {
  if (!IsDirty()) return;
  const CLayoutCellWatch self(*this);
  ComputeContentSize(true);
  if (self.Gone()) return;
  SetSize(Core::C2DSize(m_fitWidth ? m_contentSize.width : m_baseSize.width,
                        m_fitHeight ? m_contentSize.height : m_baseSize.height));
  if (!self.Gone()) ClearDirty();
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

Core::C2DSize CBaseGroupLayoutCell::MeasuredSize(const CLayoutChildRecord& record, bool computeChildren) {
  Core::C2DSize size = record.cell->GetSize();
  if (!computeChildren) return size;
  if (record.options.HasRelativeWidth()) size.width = 0;
  if (record.options.HasRelativeHeight()) size.height = 0;
  return size;
}

Core::C2DPoint CBaseGroupLayoutCell::BeginPlace(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent,
                                                unsigned& pass) {
  pass = ++m_passes;
  SetPlacementPosition(pos);
  const Core::C2DVector offset = GetOffset();
  const Core::C2DPoint origin = SaturatedPoint(std::int64_t(pos.x) + offset.dx, std::int64_t(pos.y) + offset.dy);
  SetPositionInParent(positionInParent);
  return origin;
}

Core::C2DVector CBaseGroupLayoutCell::ToContentBox(const Core::C2DPoint& origin) const {
  return Core::C2DVector(SaturateToInt(-(std::int64_t(origin.x) + m_hMargin)),
                         SaturateToInt(-(std::int64_t(origin.y) + m_vMargin)));
}

void CBaseGroupLayoutCell::GetBlockStart(const Core::C2DPoint& origin, std::int64_t& x, std::int64_t& y) const {
  const Core::C2DSize inner = GetSize();
  x = std::int64_t(origin.x) + m_hMargin + BlockShift(m_internalHAlign, inner.width, m_contentSize.width);
  y = std::int64_t(origin.y) + m_vMargin + BlockShift(m_internalVAlign, inner.height, m_contentSize.height);
}

bool CBaseGroupLayoutCell::SetAsideIfHidden(ILayoutCell* cell) {
  if (cell == nullptr) return true;
  if (cell->IsDisplayed()) return false;
  cell->Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
  return true;
}

bool CBaseGroupLayoutCell::ResizeChild(ILayoutCell& cell, const Core::C2DSize& size) {
  const Core::C2DSize before = cell.GetSize();
  if (size == before) return false;
  cell.SetSize(size);
  return cell.GetSize() != before;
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
  if (child == nullptr || IsAncestorOrSelf(child, this)) return false;
  if (child->GetParent() == nullptr) return true;
  // Leaving relayouts the old group, whose listeners may destroy either
  // cell, or place the child again.
  const CLayoutCellWatch self(*this), watched(child);
  child->RemoveFromParent();
  return !self.Gone() && !watched.Gone() && child->GetParent() == nullptr && !IsAncestorOrSelf(child, this);
}

void CBaseGroupLayoutCell::Adopt(CLayoutChildRecord& record) {
  record.cell->SetParent(this);
  record.options.GetChangedEvent().AddListener(m_relayout);
}

void CBaseGroupLayoutCell::Release(CLayoutChildRecord& record, bool destroy) {
  record.options.GetChangedEvent().RemoveListener(m_relayout);
  ILayoutCell* cell = record.cell;
  if (cell == nullptr) return;
  if (cell->GetParent() == static_cast<IGroupLayoutCell*>(this)) cell->SetParent(nullptr);
  if (destroy && record.owned) {
    record.cell = nullptr;
    delete cell;
  }
}

}  // namespace Layout
}  // namespace Pollux
