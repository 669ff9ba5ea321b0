/*
 * Lays children out in a row, a column or a stack: it measures them into a content size and later
 * places them. The children are records in a list, and AddCell inserts before m_cursor. A placing
 * pass suspends the children's notifications, resolves relative sizes, shares out the flex space,
 * measures again where sizes changed, positions the children and finally resumes them. Steps that
 * call out hold a walk and stop once the group went or, while placing, once a newer pass of the
 * same group began.
 */
#include "gui/layout/GroupLayoutCell.h"

#include "core/containers/FindFromBothEnds.h"

#include <algorithm>
#include <cstdint>

namespace Pollux {
namespace Layout {

namespace {

// Positions, sizes and margins are summed in 64 bits, so that 2147483647 + 10 stays exact until
// the result is turned back into an int.
typedef std::int64_t Wide;

}  // namespace

CGroupLayoutCell::CGroupLayoutCell(int baseWidth, int baseHeight, int hMargin, int vMargin, int spacing, int layoutType)
    : CGroupLayoutCell(Core::C2DSize(baseWidth, baseHeight), hMargin, vMargin, spacing, layoutType) {}

// m_cursor is initialised from m_children, so the class must declare m_children first.
CGroupLayoutCell::CGroupLayoutCell(const Core::C2DSize& baseSize, int hMargin, int vMargin, int spacing, int layoutType)
    : CBaseGroupLayoutCell(hMargin, vMargin), m_cursor(m_children.end()), m_spacing(spacing), m_layoutType(layoutType) {
  // Assigned directly, since SetBaseSize would start a relayout of a cell still under
  // construction.
  m_baseSize = baseSize;
}

CGroupLayoutCell::~CGroupLayoutCell() {
  // Must come first: from here PrepareToAdopt refuses every cell and older walks stop using the
  // group. The walk below begins afterwards, so its own flag stays clear.
  BeginDestruction();
  // What a child's destruction calls out to may take other children out;
  // no cell comes in any more.
  CChildWalk walk(*this);
  for (Children::iterator record = walk.First(m_children); record != m_children.end();) {
    const Children::iterator leaving = record;
    // Moving on first means this walk no longer stands on the leaving record, which can then be
    // erased at once. Erasing from a list leaves the iterators to other records valid.
    record = walk.Next();
    if (leaving->cell != nullptr) Unlist(m_children, leaving, true);
  }
}

void CGroupLayoutCell::SetSpacing(int spacing) { SetAndRelayout(m_spacing, spacing); }

void CGroupLayoutCell::SetLayoutType(int layoutType) { SetAndRelayout(m_layoutType, layoutType); }

// Returns null both when the child is refused and when it was listed but left again during the
// relayout. The options returned are the record's own copy, so the pointer is good only while the
// child stays listed.
ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* child, const CLayoutOptions& options, bool owned) {
  if (!PrepareToAdopt(child)) return nullptr;
  // Inserting before the cursor keeps successive children in the order they are added: with A, B
  // and the cursor on B, adding X and then Y gives A, X, Y, B.
  Children::iterator record = m_children.emplace(m_cursor, child, options, owned);
  Adopt(*record);
  m_cursor = std::next(record);
  // The record stays while the relayout calls out; the child may leave.
  CChildWalk walk(*this);
  walk.StandOn(m_children, record);
  UpdateLayout();
  // The group is asked first, because the record goes with it.
  if (walk.GroupGone() || record->cell != child) return nullptr;
  return &record->options;
}

// Records emptied while a walk stands on them are skipped; the result is end() when no child is
// listed.
CGroupLayoutCell::Children::iterator CGroupLayoutCell::FirstListed() {
  Children::iterator record = m_children.begin();
  while (record != m_children.end() && record->cell == nullptr) ++record;
  return record;
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* child, bool destroy) {
  // A null child names the first one. Cells leave in runs, oldest or newest
  // first, so the one leaving is near an end.
  const Children::iterator record =
      child == nullptr ? FirstListed()
                       : Containers::FindFromBothEnds(m_children.begin(), m_children.end(),
                                                      [child](const CLayoutChildRecord& r) { return r.cell == child; });
  // Reset even when the child is not found, so the next AddCell appends unless the cursor is moved
  // before. It is done before Unlist, after which the group may be gone.
  m_cursor = m_children.end();
  if (record == m_children.end()) return;
  // False means the group went, and then UpdateLayout must not be called on it.
  if (Unlist(m_children, record, destroy)) UpdateLayout();
}

void CGroupLayoutCell::EraseRecord(Children& list, Children::iterator record) {
  // Erasing would invalidate a cursor on this record. One step on, the insertion point keeps its
  // place among the remaining children.
  if (m_cursor == record) ++m_cursor;
  list.erase(record);
}

// Called as a walk ends, when that walk has already left the chain and no longer holds its record.
void CGroupLayoutCell::EraseKept() {
  for (Children::iterator record = m_children.begin(); record != m_children.end();) {
    const Children::iterator kept = record++;
    // An outer walk still standing on the record is flagged by this test, which hands the erasing
    // on to it.
    if (kept->cell == nullptr && !KeepIfStoodOn(m_children, kept)) EraseRecord(m_children, kept);
  }
}

void CGroupLayoutCell::ClearCells() {
  // Each child is detached before its subtree is emptied, so the emptying
  // does not climb back into this group half way through.
  {
    CChildWalk walk(*this);
    for (Children::iterator record = walk.First(m_children); record != m_children.end();) {
      const Children::iterator cleared = record;
      record = walk.Next();
      if (cleared->cell == nullptr) continue;
      const SLeaving leaving = TakeOut(m_children, cleared);
      // Emptying the child's subtree may run listeners that destroy the child itself, so its life
      // is watched before it is touched again.
      const CLayoutCellWatch watched(leaving.cell);
      leaving.cell->ClearCells();
      // The child is this clearing's to destroy, even once the group went,
      // unless a listener destroyed it or placed it again; one that stays
      // gets its notifications back.
      if (!watched.Gone()) LetGo(leaving, !leaving.cell->HasParent());
      if (walk.GroupGone()) return;
    }
    m_cursor = m_children.end();
  }
  // The block above has ended the walk, so records kept for it alone are erased before the
  // relayout. One relayout serves the whole clearing.
  UpdateLayout();
}

// Puts the cursor just after the child. With A, B, C and child A, the next cell added lands
// between A and B. Null moves the cursor to the front, and a child not in this group moves it to
// the end.
void CGroupLayoutCell::MoveToNextCell(ILayoutCell* child) {
  if (child == GetCurrentCell()) return;
  if (child == nullptr) {
    m_cursor = m_children.begin();
    return;
  }
  Children::iterator record = m_children.begin();
  while (record != m_children.end() && record->cell != child) ++record;
  m_cursor = record == m_children.end() ? record : std::next(record);
}

// The cursor stands one past the current cell, so the search runs backwards from it. Null means
// that no child lies before the cursor.
ILayoutCell* CGroupLayoutCell::GetCurrentCell() const {
  // Records left by cells that went while a walk runs are passed over.
  for (Children::const_iterator record = m_cursor; record != m_children.begin();) {
    --record;
    if (record->cell != nullptr) return record->cell;
  }
  return nullptr;
}

void CGroupLayoutCell::EnableAutoLayout(bool enable) {
  {
    CChildWalk walk(*this);
    for (Children::iterator record = walk.First(m_children); record != m_children.end(); record = walk.Next()) {
      if (record->cell != nullptr) record->cell->EnableAutoLayout(enable);
      if (walk.GroupGone()) return;
    }
  }
  // The group's own switch comes last, and is not reached when a child's step destroyed the group.
  CLayoutCell::EnableAutoLayout(enable);
}

bool CGroupLayoutCell::EnableNotifications(bool enable) {
  if (!enable) {
    // Suspending calls nothing out.
    for (CLayoutChildRecord& record : m_children) {
      // The call returns true when notifications were on. A repeated suspension gets false and
      // leaves the mark from the first one as it is.
      if (record.cell != nullptr && record.cell->EnableNotifications(false)) record.resumeWithGroup = true;
    }
    return CLayoutCell::EnableNotifications(false);
  }
  {
    CChildWalk walk(*this);
    for (Children::iterator record = walk.First(m_children); record != m_children.end(); record = walk.Next()) {
      ILayoutCell* cell = record->cell;
      if (cell == nullptr) continue;
      // Cleared before the call, so that a child removed during it is not marked by TakeOut for a
      // second resume.
      record->resumeWithGroup = false;
      cell->EnableNotifications(true);
      if (walk.GroupGone()) return false;
    }
  }
  return CLayoutCell::EnableNotifications(true);
}

bool CGroupLayoutCell::ComputeChildren(CChildWalk& walk) {
  if (!IsKnownLayoutType()) return true;
  for (Children::iterator record = walk.First(m_children); record != m_children.end(); record = walk.Next()) {
    if (record->cell != nullptr && record->cell->IsDisplayed()) record->cell->ComputeSize();
    if (walk.GroupGone()) return false;
  }
  return true;
}

// Runs in two modes. With computeChildren the children size themselves first and relative axes
// count 0, because they depend on the group size being worked out. Without it the sizes the
// children have now are taken as they are, which PlaceChildren needs after resizing them.
void CGroupLayoutCell::ComputeContentSize(bool computeChildren) {
  if (computeChildren) {
    CChildWalk walk(*this);
    if (!ComputeChildren(walk)) return;
  }
  const Wide hMargin = m_hMargin;
  const Wide vMargin = m_vMargin;
  // These starting values stand as the result when the layout type is none of the three handled
  // below.
  Wide width = hMargin;
  Wide height = vMargin;
  // Example for a row with margins 10 and 5, spacing 4 and children 30x20 and 50x40: the flow goes
  // 10, 44, 98, loses the last spacing to give 94 and gains the right margin to give 104. Across,
  // the larger of 20 + 10 and 40 + 10 is 50, so the content is 104x50.
  if (m_layoutType == kHorizontal || m_layoutType == kVertical) {
    const bool horizontal = m_layoutType == kHorizontal;
    // Along the flow: the running sum; across it: the largest child with its margins.
    Wide flow = horizontal ? width : height;
    Wide cross = 0;
    int count = 0;
    for (const CLayoutChildRecord& record : m_children) {
      if (record.cell == nullptr || !record.cell->IsDisplayed()) continue;
      ++count;
      const Core::C2DSize size = MeasuredSize(record, computeChildren);
      const CLayoutOptions& options = record.options;
      const Wide along = horizontal ? size.width : size.height;
      const Wide across = horizontal ? size.height : size.width;
      const bool alongSet = horizontal ? options.IsHPositionSet() : options.IsVPositionSet();
      const bool acrossSet = horizontal ? options.IsVPositionSet() : options.IsHPositionSet();
      const Wide alongPosition = horizontal ? options.GetHPosition() : options.GetVPosition();
      const Wide acrossPosition = horizontal ? options.GetVPosition() : options.GetHPosition();
      const Wide acrossMargin = horizontal ? vMargin : hMargin;
      // A set position replaces the running sum, and later children continue from there. In the
      // example above, position 100 on the second child gives 100 + 50 + 4, and a final width of
      // 160.
      flow = (alongSet ? alongPosition : flow) + along + m_spacing;
      // A set position counts from the group's edge and so already covers the near margin; only
      // the far one is added.
      cross = std::max(cross, acrossSet ? acrossPosition + across + acrossMargin : across + 2 * acrossMargin);
    }
    // Each child added a spacing after itself, so the last one is surplus. With no displayed child
    // there is none to take off, and the flow is just the two margins.
    if (count > 0) flow -= m_spacing;
    flow += horizontal ? hMargin : vMargin;
    width = horizontal ? flow : cross;
    height = horizontal ? cross : flow;
  } else if (m_layoutType == kStack) {
    // Stacked children overlap, so each axis takes its largest demand. With margin 10, a child 30
    // wide asks for 50, or for 25 + 30 + 10 = 65 when its position is set to 25. A stack with no
    // displayed child measures 0x0.
    width = 0;
    height = 0;
    for (const CLayoutChildRecord& record : m_children) {
      if (record.cell == nullptr || !record.cell->IsDisplayed()) continue;
      const Core::C2DSize size = MeasuredSize(record, computeChildren);
      const CLayoutOptions& options = record.options;
      width = std::max(width, options.IsHPositionSet() ? Wide(options.GetHPosition()) + size.width + hMargin
                                                       : size.width + 2 * hMargin);
      height = std::max(height, options.IsVPositionSet() ? Wide(options.GetVPosition()) + size.height + vMargin
                                                         : size.height + 2 * vMargin);
    }
  }
  m_contentSize = Core::C2DSize(SaturateToInt(width), SaturateToInt(height));
}

void CGroupLayoutCell::Place(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent) {
  CChildWalk walk(*this);
  const Core::C2DPoint origin = BeginPlace(pos, positionInParent, walk);
  // Nothing has been suspended yet, so a pass that ends here has nothing to resume.
  if (!walk.PassGoesOn()) return;
  PlaceChildren(origin, walk);
  // Asks only whether the group lives: a pass overtaken by a newer one still gets here, and the
  // count tells whether any child is left to resume.
  if (walk.GroupGone()) return;
  // Whatever the children's steps did, each child this group's passes
  // suspended hears its changes once now.
  for (Children::iterator record = walk.First(m_children); m_suspendedByPasses > 0 && record != m_children.end();
       record = walk.Next()) {
    if (record->cell == nullptr || !record->resumeNotifications) continue;
    // Flag and count are updated before the call, since it may remove the child or begin another
    // pass, and both rely on the two agreeing.
    record->resumeNotifications = false;
    --m_suspendedByPasses;
    record->cell->EnableNotifications(true);
    if (walk.GroupGone()) return;
  }
}

void CGroupLayoutCell::PlaceChildren(const Core::C2DPoint& origin, CChildWalk& walk) {
  const Core::C2DVector toContent = ToContentBox(origin);

  // Every child's notifications are suspended (which calls nothing out),
  // then, when it is displayed, a relative size becomes its fraction of the
  // group's size less the margins. Suspended, a child calls nothing out as
  // it is resized, unless it came in since.
  const Core::C2DSize inner = GetSize();
  // A group 200 wide with margin 10 leaves 180, of which a relative width of one half gets 90.
  const Wide innerWidth = Wide(inner.width) - 2 * Wide(m_hMargin);
  const Wide innerHeight = Wide(inner.height) - 2 * Wide(m_vMargin);
  float flexSum = 0.0f;
  bool changed = false;
  for (Children::iterator record = walk.First(m_children); record != m_children.end(); record = walk.Next()) {
    ILayoutCell* cell = record->cell;
    if (cell == nullptr) continue;
    // Only a child whose notifications were on is marked and counted, so one already suspended by
    // an outer pass is not counted twice.
    if (cell->EnableNotifications(false)) {
      record->resumeNotifications = true;
      ++m_suspendedByPasses;
    }
    if (!cell->IsDisplayed()) continue;
    const CLayoutOptions& options = record->options;
    // Summed before the test for relative sizes, as a child without any can still have flex.
    // Hidden children add nothing.
    flexSum += EffectiveFlex(options.GetFlex());
    if (!options.HasRelativeWidth() && !options.HasRelativeHeight()) continue;
    Core::C2DSize size = cell->GetSize();
    if (options.HasRelativeWidth()) size.width = ScaleToInt(innerWidth, options.GetRelativeWidth());
    if (options.HasRelativeHeight()) size.height = ScaleToInt(innerHeight, options.GetRelativeHeight());
    if (ResizeChild(*cell, size, changed) && !walk.PassGoesOn()) return;
  }
  // The flex step below divides what the content leaves free, so the content size must include the
  // relative sizes just given.
  if (changed) ComputeContentSize(false);
  if (!walk.PassGoesOn()) return;

  // Flex: the free space along the flow, shared by weight.
  const bool horizontal = m_layoutType == kHorizontal;
  // A sum of 0 is kept out because it is the divisor below. A stack has no flow direction and so
  // shares nothing.
  if ((horizontal || m_layoutType == kVertical) && flexSum != 0.0f) {
    // Negative when the content is larger than the group, in which case the shares shrink the
    // children: with 200 available and content 230, flex 1 and 2 give -10 and -20.
    const Wide free = horizontal ? Wide(inner.width) - m_contentSize.width : Wide(inner.height) - m_contentSize.height;
    if (free != 0) {
      const float per = static_cast<float>(free) / flexSum;
      float error = 0.0f;
      changed = false;
      for (Children::iterator record = walk.First(m_children); record != m_children.end(); record = walk.Next()) {
        if (record->cell == nullptr || !record->cell->IsDisplayed()) continue;
        const float flex = EffectiveFlex(record->options.GetFlex());
        if (flex == 0.0f) continue;
        // The rounding error is carried to the next child so that the shares add up to the free
        // space. Sharing 10 among three children of flex 1 gives 3, 4 and 3, where rounding each
        // alone would give 9.
        const float x = flex * per + error;
        const int share = RoundToNearest(x);
        error = x - static_cast<float>(share);
        Core::C2DSize size = record->cell->GetSize();
        if (horizontal) {
          size.width = SaturateToInt(Wide(size.width) + share);
        } else {
          size.height = SaturateToInt(Wide(size.height) + share);
        }
        if (ResizeChild(*record->cell, size, changed) && !walk.PassGoesOn()) return;
      }
      // Measured once more because GetBlockStart aligns the block by the content size.
      if (changed) ComputeContentSize(false);
      if (!walk.PassGoesOn()) return;
    }
  }

  if (m_layoutType == kHorizontal || m_layoutType == kVertical) {
    PlaceFlow(origin, toContent, horizontal, walk);
  } else if (m_layoutType == kStack) {
    PlaceStack(origin, toContent, walk);
  }
}

void CGroupLayoutCell::PlaceFlow(const Core::C2DPoint& origin, const Core::C2DVector& toContent, bool horizontal,
                                 CChildWalk& walk) {
  const Core::C2DSize inner = GetSize();
  Wide startX, startY;
  GetBlockStart(origin, startX, startY);
  // Only the start along the flow is used; across it each child is aligned by itself.
  Wide cursor = horizontal ? startX : startY;
  for (Children::iterator record = walk.First(m_children); record != m_children.end(); record = walk.Next()) {
    ILayoutCell* cell = record->cell;
    // A hidden child does not advance the cursor, so it takes neither room nor spacing.
    if (SetAsideIfHidden(cell)) {
      if (!walk.PassGoesOn()) return;
      continue;
    }
    const Core::C2DSize size = cell->GetSize();
    const CLayoutOptions& options = record->options;
    Wide x, y;
    if (horizontal) {
      // Mirrors the measuring: a set position counts from the group's origin and moves the cursor
      // with it. With origin 0 and spacing 4, a child 50 wide at position 100 makes the next one
      // start at 154.
      x = options.IsHPositionSet() ? Wide(origin.x) + options.GetHPosition() : cursor;
      y = options.IsVPositionSet() ? Wide(origin.y) + options.GetVPosition()
                                   : AlignInSpan(options.GetVAlign(), origin.y, inner.height, size.height, m_vMargin);
      cursor = x + size.width + m_spacing;
    } else {
      y = options.IsVPositionSet() ? Wide(origin.y) + options.GetVPosition() : cursor;
      x = options.IsHPositionSet() ? Wide(origin.x) + options.GetHPosition()
                                   : AlignInSpan(options.GetHAlign(), origin.x, inner.width, size.width, m_hMargin);
      cursor = y + size.height + m_spacing;
    }
    // Passes the same point twice, once in the coordinates of the origin and once relative to the
    // content box. The cursor was advanced beforehand, because the cell may be gone after this
    // call.
    cell->Place(SaturatedPoint(x, y), SaturatedPoint(x + toContent.dx, y + toContent.dy));
    if (!walk.PassGoesOn()) return;
  }
}

// Each child is placed on its own, by its set position or its alignment, with no cursor between
// them. Children not displayed are placed as well, though they are not measured.
void CGroupLayoutCell::PlaceStack(const Core::C2DPoint& origin, const Core::C2DVector& toContent, CChildWalk& walk) {
  const Core::C2DSize inner = GetSize();
  for (Children::iterator record = walk.First(m_children); record != m_children.end(); record = walk.Next()) {
    ILayoutCell* cell = record->cell;
    if (cell == nullptr) continue;
    const Core::C2DSize size = cell->GetSize();
    const CLayoutOptions& options = record->options;
    const Wide x = options.IsHPositionSet()
                       ? Wide(origin.x) + options.GetHPosition()
                       : AlignInSpan(options.GetHAlign(), origin.x, inner.width, size.width, m_hMargin);
    const Wide y = options.IsVPositionSet()
                       ? Wide(origin.y) + options.GetVPosition()
                       : AlignInSpan(options.GetVAlign(), origin.y, inner.height, size.height, m_vMargin);
    cell->Place(SaturatedPoint(x, y), SaturatedPoint(x + toContent.dx, y + toContent.dy));
    if (!walk.PassGoesOn()) return;
  }
}

}  // namespace Layout
}  // namespace Pollux
