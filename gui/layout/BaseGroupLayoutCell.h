// The base of every group cell: margins, base size, fit to content, internal
// alignment and the content size; and the record a group keeps per child.
#pragma once

#include "core/events/Command.h"
#include "gui/layout/LayoutCell.h"
#include "gui/layout/LayoutOptions.h"

#include <cstdint>
#include <list>

namespace Pollux {
namespace Layout {

// One child of a group or of a table row: the child (null once it left or
// was destroyed while a walk stands on the record), the group's private copy
// of its options, and whether the group owns it.
struct CLayoutChildRecord {
  CLayoutChildRecord(ILayoutCell* cell, const CLayoutOptions& options, bool owned)
      : cell(cell), options(options), owned(owned) {}

  ILayoutCell* cell;
  CLayoutOptions options;
  bool owned;
  // A pass of the group suspended the child's notifications, which were on:
  // the pass that ends first resumes them (CBaseGroupLayoutCell counts these
  // records).
  bool resumeNotifications = false;
  // The group's own suspension (passed on to its children) turned the
  // child's notifications off, which were on: resuming the group resumes
  // them.
  bool resumeWithGroup = false;
};

// The children of a group, or the cells of a table row, in order.
typedef std::list<CLayoutChildRecord> CLayoutChildList;

// A group's size is its content size in each axis that fits its content and
// its base size in the others; it is recomputed only while the cell is dirty.
// Every setter relayouts on a real change only.
class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell {
 public:
  CBaseGroupLayoutCell(int hMargin, int vMargin);
  ~CBaseGroupLayoutCell() override;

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
  // notify). The walk stands on the record it visits (and, in a table, in
  // the row of that record): a child that leaves meanwhile keeps that
  // record, without its cell, and a row removed keeps its place, until the
  // walks that stood there end. Every other record and row goes at once, so
  // what left costs later walks, searches and removals nothing. A walk asks
  // GroupGone after every call out and ends at once when its group went.
  // The walks of a group nest, as locals of its steps; a walk that visits
  // nothing is the cheapest watch of the group's life.
  class CChildWalk {
   public:
    explicit CChildWalk(CBaseGroupLayoutCell& group) : m_group(group), m_outer(group.m_innermostWalk) {
      group.m_innermostWalk = this;
    }
    ~CChildWalk() {
      if (GroupGone()) return;
      m_group.m_innermostWalk = m_outer;
      if (m_kept) m_group.EraseKept();
    }
    CChildWalk(const CChildWalk&) = delete;
    CChildWalk& operator=(const CChildWalk&) = delete;

    bool GroupGone() const { return (m_stop & kGroupGone) != 0; }
    // For the walk of a pass (BeginPlace): the group lives and no other pass
    // of it began since.
    bool PassGoesOn() const { return m_stop == 0; }

    // Loops over a list of records: for (i = First(list); i != list.end();
    // i = Next()), with no Next once the group went. A loop that takes out
    // the record it visits moves on to the next one first.
    CLayoutChildList::iterator First(CLayoutChildList& list) {
      m_list = &list;
      m_record = list.begin();
      return m_record;
    }
    CLayoutChildList::iterator Next() { return ++m_record; }
    // Stands on one record of list until the next First, Next, StandOn or
    // StandIn.
    void StandOn(CLayoutChildList& list, CLayoutChildList::iterator record) {
      m_list = &list;
      m_record = record;
    }
    // Stands in a table's row (null: in none), and on none of its records.
    void StandIn(const ITableLayoutRow* row) {
      m_row = row;
      m_list = nullptr;
    }

   private:
    friend class CBaseGroupLayoutCell;

    enum : unsigned char { kGroupGone = 1, kPassBegun = 2 };

    CBaseGroupLayoutCell& m_group;
    CChildWalk* m_outer;
    // The record it stands on, in *m_list (none while m_list is null or
    // m_record is its end).
    CLayoutChildList* m_list = nullptr;
    CLayoutChildList::iterator m_record;
    const ITableLayoutRow* m_row = nullptr;
    unsigned char m_stop = 0;
    // A record or row was kept for the walk: it goes as the walk ends.
    bool m_kept = false;
  };

  // The first step of the destructors of the groups and tables: as the
  // cell's (CLayoutCell), and the walks of the group end there. From then
  // on the group takes no new cell.
  void BeginDestruction();
  bool IsBeingDestroyed() const { return m_destroying; }

  // A child on its way out: taken out of its record, detached.
  struct SLeaving {
    ILayoutCell* cell;
    bool owned;
    // A pass or the suspension of the group turned its notifications off.
    bool resume;
  };
  // Takes the child out of its record and detaches it, calling nothing out.
  // The record goes, unless a walk stands on it. No cell when the record
  // had none.
  SLeaving TakeOut(CLayoutChildList& list, CLayoutChildList::iterator record);
  // The child that left: destroyed when destroy is set and the group owned
  // it; otherwise its notifications come back as they were before the
  // group's passes and suspension took them. Either may call out.
  static void LetGo(const SLeaving& leaving, bool destroy);
  // TakeOut, then LetGo. False when the group went meanwhile.
  bool Unlist(CLayoutChildList& list, CLayoutChildList::iterator record, bool destroy);
  // Whether a walk stands on the record (or in the row): each that does
  // erases what was kept as it ends.
  bool KeepIfStoodOn(const CLayoutChildList& list, CLayoutChildList::const_iterator record);
  bool KeepIfStoodIn(const ITableLayoutRow* row);
  // Erases a record (a cursor on it moves on past it).
  virtual void EraseRecord(CLayoutChildList& list, CLayoutChildList::iterator record) = 0;
  // Erases the records without a cell, and the rows removed, that no walk
  // stands on any more.
  virtual void EraseKept() = 0;
  // The records whose child's notifications a pass suspended, to be resumed
  // (resumeNotifications): a pass with none to resume looks at no child.
  int m_suspendedByPasses = 0;

  // Each displayed child computes its size, as far as the layout type
  // measures its children, which may call out: false when the group went
  // meanwhile. Measuring afterwards calls nothing out.
  virtual bool ComputeChildren(CChildWalk& walk) = 0;
  // The child's size as measured: with computeChildren an axis the child
  // sizes relatively counts 0.
  static Core::C2DSize MeasuredSize(const CLayoutChildRecord& record, bool computeChildren) {
    Core::C2DSize size = record.cell->GetSize();
    if (!computeChildren) return size;
    if (record.options.HasRelativeWidth()) size.width = 0;
    if (record.options.HasRelativeHeight()) size.height = 0;
    return size;
  }

  // The start of every Place, with the walk of the pass: the passes begun
  // before end there (their walks' PassGoesOn fails); records its arguments
  // and returns the group's origin, pos + offset. The position event it may
  // notify can destroy the group or begin another pass of it: the caller
  // goes on only while its walk's PassGoesOn. (Nothing of a group that went
  // is called, not even a member that would read nothing.)
  Core::C2DPoint BeginPlace(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent, CChildWalk& walk);
  // What turns a point in the coordinates of pos into a position in the
  // parent: the way from there to the group's content box.
  Core::C2DVector ToContentBox(const Core::C2DPoint& origin) const;

  // Where the block of children starts: inside the margins, moved by the
  // internal alignment when the content does not fill the group.
  void GetBlockStart(const Core::C2DPoint& origin, std::int64_t& x, std::int64_t& y) const;
  // In a flow, a child that takes no room: none, or one not displayed, which
  // is placed at 0 with position 0 (which may call out).
  static bool SetAsideIfHidden(ILayoutCell* cell) {
    if (cell == nullptr) return true;
    if (cell->IsDisplayed()) return false;
    cell->Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
    return true;
  }

  // Stores value and relayouts, when it differs from field.
  template <class T>
  void SetAndRelayout(T& field, const T& value) {
    if (field == value) return;
    field = value;
    UpdateLayout();
  }
  // Gives a child a new size (its fixed axes stay), when it differs; changed
  // is set when the child's size changed. True when it was given one: its
  // size event may have called out.
  static bool ResizeChild(ILayoutCell& cell, const Core::C2DSize& size, bool& changed);

  // Refuses null, this group and its ancestors (adding one would close a
  // loop), and every cell once the group's destruction began, so that no
  // cell names a group that went; a cell still in a group is taken out of
  // it first.
  bool PrepareToAdopt(ILayoutCell* child);
  // Starts listing a child: parent and relayout listener.
  void Adopt(CLayoutChildRecord& record);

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
  // The newest walk of the group (null: none).
  CChildWalk* m_innermostWalk = nullptr;
  bool m_destroying = false;
};

}  // namespace Layout
}  // namespace Pollux
