// The base of every group cell: margins, base size, fit to content, internal
// alignment and the content size; and the record a group keeps per child.
#pragma once

#include "core/events/Command.h"
#include "gui/layout/LayoutCell.h"
#include "gui/layout/LayoutOptions.h"

#include <cstdint>

namespace Pollux {
namespace Layout {

// One child of a group or of a table row: the child (null once destroyed
// while the record lives on), the group's private copy of its options, and
// whether the group owns it.
struct CLayoutChildRecord {
  CLayoutChildRecord(ILayoutCell* cell, const CLayoutOptions& options, bool owned)
      : cell(cell), options(options), owned(owned) {}

  ILayoutCell* cell;
  CLayoutOptions options;
  bool owned;
  // The child's notification state before a pass suspended it.
  bool resumeNotifications = false;
};

// A group's size is its content size in each axis that fits its content and
// its base size in the others; it is recomputed only while the cell is dirty.
// Every setter relayouts on a real change only.
class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell {
 public:
  CBaseGroupLayoutCell(int hMargin, int vMargin);

  void ComputeSize() override;

  void SetFitWidthToContent(bool fit) override;
  void SetFitHeightToContent(bool fit) override;
  virtual void SetFitToContent(bool fit);
  void SetBaseSize(const Core::C2DSize& size) override;
  void SetInternalAlign(const CInternalAlign& align) override;
  void SetInternalHAlign(int align) override;
  int GetInternalHAlign() const override { return m_internalHAlign; }
  void SetInternalVAlign(int align) override;
  int GetInternalVAlign() const override { return m_internalVAlign; }
  void SetHMargin(int margin) override;
  int GetHMargin() const override { return m_hMargin; }
  void SetVMargin(int margin) override;
  int GetVMargin() const override { return m_vMargin; }

  // Measures the children into the content size; with computeChildren each
  // child computes its own size first.
  virtual void ComputeContentSize(bool computeChildren) = 0;

 protected:
  // The child's size; with computeChildren the child computes it first, and
  // an axis the child sizes relatively counts 0.
  static Core::C2DSize GetChildSize(const CLayoutChildRecord& record, bool computeChildren);

  // The start of every Place: records its arguments and returns the group's
  // origin, pos + offset.
  Core::C2DPoint BeginPlace(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent);
  // What turns a point in the coordinates of pos into a position in the
  // parent: the way from there to the group's content box.
  Core::C2DVector ToContentBox(const Core::C2DPoint& origin) const;

  // Where the block of children starts: inside the margins, moved by the
  // internal alignment when the content does not fill the group.
  void GetBlockStart(const Core::C2DPoint& origin, std::int64_t& x, std::int64_t& y) const;
  // In a flow, a child that takes no room: none, or one not displayed, which
  // is placed at 0 with position 0.
  static bool SetAsideIfHidden(ILayoutCell* cell);

  // Stores value and relayouts, when it differs from field.
  template <class T>
  void SetAndRelayout(T& field, const T& value) {
    if (field == value) return;
    field = value;
    UpdateLayout();
  }
  // Gives a child a new size (its fixed axes stay); true when its size changed.
  static bool ResizeChild(ILayoutCell& cell, const Core::C2DSize& size);

  // Refuses null, this group and its ancestors (adding one would close a
  // loop); a cell still in a group is taken out of it first.
  bool PrepareToAdopt(ILayoutCell* child);
  // Starts listing a child: parent and relayout listener.
  void Adopt(CLayoutChildRecord& record);
  // Stops listing a child: the relayout listener goes, the child is detached
  // and, when destroy is set and the group owns it, destroyed.
  void Release(CLayoutChildRecord& record, bool destroy);

  Core::TCommand<CBaseGroupLayoutCell> m_relayout;
  int m_hMargin;
  int m_vMargin;
  Core::C2DSize m_baseSize;
  int m_internalHAlign = Core::Align::kLeft;
  int m_internalVAlign = Core::Align::kTop;
  bool m_fitWidth = true;
  bool m_fitHeight = true;
  // Written only by ComputeContentSize.
  Core::C2DSize m_contentSize;
};

}  // namespace Layout
}  // namespace Pollux
