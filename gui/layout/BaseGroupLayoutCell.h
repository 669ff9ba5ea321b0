// The base of every group cell: margins, base size, fit to content, internal
// alignment and the content size; and the record a group keeps per child.
#pragma once

#include "core/events/Command.h"
#include "gui/layout/LayoutCell.h"
#include "gui/layout/LayoutOptions.h"

#include <cstdint>

namespace Pollux {
namespace Layout {

// One child of a group or of a table row: the child (null once it left or
// was destroyed while the record lives on), the group's private copy of its
// options, and whether the group owns it.
struct CLayoutChildRecord {
  CLayoutChildRecord(ILayoutCell* cell, const CLayoutOptions& options, bool owned)
      : cell(cell), options(options), owned(owned) {}

  ILayoutCell* cell;
  CLayoutOptions options;
  bool owned;
  // A pass suspended the child's notifications, which were on: the pass
  // that ends first resumes them.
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
  // A walk over the children that calls out (a child's step, which may
  // notify). While one runs, a child that leaves keeps its record, without
  // its cell, so that the place of every walk stays valid; those records go
  // when the last walk of the group ends (EraseLeftRecords). A walk asks
  // GroupGone after every call out and ends at once when its group went.
  class CChildWalk {
   public:
    explicit CChildWalk(CBaseGroupLayoutCell& group);
    ~CChildWalk();
    CChildWalk(const CChildWalk&) = delete;
    CChildWalk& operator=(const CChildWalk&) = delete;

    bool GroupGone() const { return m_watch.Gone(); }
    // The group lives and no pass of it began since pass (BeginPlace).
    bool PassGoesOn(unsigned pass) const { return !m_watch.Gone() && m_group.m_passes == pass; }

   private:
    CBaseGroupLayoutCell& m_group;
    CLayoutCellWatch m_watch;
  };

  // Takes a child's record out of the group: the child is released (and
  // destroyed when destroy is set and the group owns it) and the record is
  // erased, or, while a walk runs, left without its cell. A child whose
  // notifications a pass suspended gets them back as it leaves. False when
  // the group went meanwhile.
  template <class List>
  bool Unlist(List& list, typename List::iterator record, bool destroy);
  // Erases the records (and table rows) left by cells that went while
  // walks ran.
  virtual void EraseLeftRecords() = 0;
  // Erases the records of one list left without their cell; a cursor on
  // one of them moves on past it.
  template <class List>
  static void EraseRecordsLeft(List& list, typename List::iterator& cursor);
  // Records were left since the last walk ended.
  bool m_recordsLeft = false;
  bool IsWalked() const { return m_walks > 0; }

  // Each displayed child computes its size, which may call out: false when
  // the group went meanwhile. Measuring afterwards calls nothing out.
  virtual bool ComputeChildren(const CChildWalk& walk) = 0;
  // The child's size as measured: with computeChildren an axis the child
  // sizes relatively counts 0.
  static Core::C2DSize MeasuredSize(const CLayoutChildRecord& record, bool computeChildren);

  // The start of every Place: counts the pass (pass: its number), records
  // its arguments and returns the group's origin, pos + offset. The position
  // event it may notify can destroy the group or begin another pass of it:
  // the caller goes on only while its walk's PassGoesOn. (Nothing of a group
  // that went is called, not even a member that would read nothing.)
  Core::C2DPoint BeginPlace(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent, unsigned& pass);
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

 private:
  int m_walks = 0;
  unsigned m_passes = 0;
};

template <class List>
void CBaseGroupLayoutCell::EraseRecordsLeft(List& list, typename List::iterator& cursor) {
  for (typename List::iterator record = list.begin(); record != list.end();) {
    if (record->cell != nullptr) {
      ++record;
      continue;
    }
    if (cursor == record) ++cursor;
    record = list.erase(record);
  }
}

template <class List>
bool CBaseGroupLayoutCell::Unlist(List& list, typename List::iterator record, bool destroy) {
  ILayoutCell* cell = record->cell;
  const bool resume = record->resumeNotifications && !(destroy && record->owned);
  record->resumeNotifications = false;
  Release(*record, destroy);
  record->cell = nullptr;
  if (IsWalked()) {
    m_recordsLeft = true;
  } else {
    list.erase(record);
  }
  if (!resume || cell == nullptr) return true;
  const CLayoutCellWatch self(*this);
  cell->EnableNotifications(true);
  return !self.Gone();
}

}  // namespace Layout
}  // namespace Pollux
