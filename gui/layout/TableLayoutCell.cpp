/*
 * Lays cells out in rows and columns: the n-th displayed cell of a row falls in column n.
 * ComputeContentSize measures column widths and row heights from the cells; Place then applies
 * relative sizes, shares free space by flex, measures again and puts each cell in its slot. The
 * measured vectors must match the row and column counts, so placing checks them after steps that
 * may call out. Rows and records that leave while a walk stands on them stay in their lists,
 * marked, and are passed over until they can be erased.
 */
#include "gui/layout/TableLayoutCell.h"

#include <algorithm>
#include <cstdint>

namespace Pollux {
namespace Layout {

namespace {

typedef std::int64_t Wide;

// Elements before from keep their values, which lets the row heights grow without losing those
// already known.
template <class T>
void Fill(Core::TDynamicVector<T>& vector, int from, T value) {
  for (int i = from; i < vector.GetSize(); ++i) vector[i] = value;
}

}  // namespace

CTableLayoutCell::CRow::CRow(const CRowOptions& options, CTableLayoutCell* table)
    : m_relativeHeight(options.relativeHeight),
      m_fixedHeight(options.fixedHeight),
      m_flex(options.flex),
      m_table(table) {}

// A row goes once the table took its cells out (ReleaseRow).
CTableLayoutCell::CRow::~CRow() = default;

// The row may be destroyed inside this call, so nothing may follow it.
void CTableLayoutCell::CRow::RemoveFromTable() { m_table->RemoveRow(this); }

CTableLayoutCell::CTableLayoutCell(int baseWidth, int baseHeight, int hMargin, int vMargin, int hSpacing, int vSpacing)
    : CTableLayoutCell(Core::C2DSize(baseWidth, baseHeight), hMargin, vMargin, hSpacing, vSpacing) {}

CTableLayoutCell::CTableLayoutCell(const Core::C2DSize& baseSize, int hMargin, int vMargin, int hSpacing, int vSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin), m_hSpacing(hSpacing), m_vSpacing(vSpacing), m_rowCursor(m_rows.end()) {
  m_baseSize = baseSize;
}

CTableLayoutCell::~CTableLayoutCell() {
  // Comes before the clearing: it turns auto layout off, so the UpdateLayout that ends ClearCells
  // marks the table dirty and lays nothing out.
  BeginDestruction();
  ClearCells();
}

// Calls f for each record that still has its cell, in rows that have not left. Standing in the row
// keeps it in the list if f gets it removed, so the iterator can still step on. False means that f
// destroyed the table and the caller must touch no member.
template <class F>
bool CTableLayoutCell::ForEachCell(CChildWalk& walk, F&& f) {
  for (Rows::iterator row = m_rows.begin(); row != m_rows.end(); ++row) {
    if ((*row)->m_left) continue;
    walk.StandIn(row->get());
    Cells& cells = (*row)->m_cells;
    for (Cells::iterator record = walk.First(cells); record != cells.end(); record = walk.Next()) {
      if (record->cell != nullptr) f(*record);
      if (walk.GroupGone()) return false;
    }
  }
  walk.StandIn(nullptr);
  return true;
}

// Takes every cell out of the row and then erases the row, or leaves it marked if a walk stands in
// it. The mark goes up first, so that a layout begun by a leaving cell already passes over the
// row. False means that the table has gone.
bool CTableLayoutCell::ReleaseRow(Rows::iterator row) {
  CRow& released = **row;
  released.m_left = true;
  released.m_cellCount = 0;
  CChildWalk walk(*this);
  walk.StandIn(&released);
  Cells& cells = released.m_cells;
  for (Cells::iterator record = walk.First(cells); record != cells.end();) {
    const Cells::iterator leaving = record;
    // The walk moves on before the cell is unlisted, since unlisting may erase the record it stood
    // on.
    record = walk.Next();
    if (leaving->cell != nullptr && !Unlist(cells, leaving, true)) return false;
  }
  walk.StandIn(nullptr);
  if (!KeepIfStoodIn(&released)) EraseRow(row);
  return true;
}

// Erasing invalidates iterators to the record, so a cursor on it moves on first. With cells A, B,
// C and the cursor at B, erasing B leaves it at C, and a new cell still goes between A and C.
// EraseRow does the same for rows.
void CTableLayoutCell::EraseRecord(Cells& list, Cells::iterator record) {
  if (m_cellCursor == record) ++m_cellCursor;
  list.erase(record);
}

void CTableLayoutCell::EraseRow(Rows::iterator row) {
  if (m_rowCursor == row) ++m_rowCursor;
  m_rows.erase(row);
}

// Sweeps out the rows and records that were kept for a walk. What another walk still stands on
// stays for a later sweep. Both loops step on before they erase.
void CTableLayoutCell::EraseKept() {
  for (Rows::iterator row = m_rows.begin(); row != m_rows.end();) {
    const Rows::iterator kept = row++;
    // A walk that stands on a record of a row stands in the row.
    if ((*kept)->m_left && !KeepIfStoodIn(kept->get())) {
      EraseRow(kept);
      continue;
    }
    Cells& cells = (*kept)->m_cells;
    for (Cells::iterator record = cells.begin(); record != cells.end();) {
      const Cells::iterator left = record++;
      if (left->cell == nullptr && !KeepIfStoodOn(cells, left)) EraseRecord(cells, left);
    }
  }
}

void CTableLayoutCell::SetHSpacing(int spacing) { SetAndRelayout(m_hSpacing, spacing); }

void CTableLayoutCell::SetVSpacing(int spacing) { SetAndRelayout(m_vSpacing, spacing); }

// The row cursor marks where the next row goes in, so the current row is the nearest one before it
// that has not left; null when there is none.
CTableLayoutCell::CRow* CTableLayoutCell::CurrentRow() const {
  // Rows being removed, or kept while a walk stands in them, are passed over.
  for (Rows::const_iterator row = m_rowCursor; row != m_rows.begin();) {
    --row;
    if (!(*row)->m_left) return row->get();
  }
  return nullptr;
}

ITableLayoutRow* CTableLayoutCell::GetCurrentRow() const { return CurrentRow(); }

void CTableLayoutCell::MoveCursorsToEnd() {
  m_rowCursor = m_rows.end();
  if (CRow* last = CurrentRow()) m_cellCursor = last->m_cells.end();
}

// The counts include hidden cells, while the layout loops number displayed ones only. A column
// index from those loops therefore stays below m_columnCount.
void CTableLayoutCell::UpdateColumnCount() {
  m_columnCount = 0;
  for (const std::unique_ptr<CRow>& row : m_rows) {
    if (!row->m_left) m_columnCount = std::max(m_columnCount, row->m_cellCount);
  }
}

void CTableLayoutCell::AddRow(const CRowOptions& options) {
  // Cells leaving a dying table may call out, and a row added then would come too late to be
  // cleared.
  if (IsBeingDestroyed()) return;
  Rows::iterator row = m_rows.insert(m_rowCursor, std::unique_ptr<CRow>(new CRow(options, this)));
  m_rowCursor = std::next(row);
  m_cellCursor = (*row)->m_cells.end();
  ++m_rowCount;
  // Cursors and counts are complete before this call, which may lay out, call out and even destroy
  // the table.
  UpdateLayout();
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row) {
  Rows::iterator found = m_rows.begin();
  while (found != m_rows.end() && (found->get() != row || (*found)->m_left)) ++found;
  if (found == m_rows.end()) {
    MoveCursorsToEnd();
    return;
  }
  // The count drops before any cell leaves: it must equal the number of unmarked rows whenever a
  // listener starts a layout.
  --m_rowCount;
  // Read before ReleaseRow sets the cell count to 0. With rows of 3, 5 and 2 cells, removing the 5
  // calls for a recount, which gives 3; removing the 2 does not.
  const bool widest = (*found)->m_cellCount >= m_columnCount;
  // The row is passed over from now on, and goes once its cells went and
  // no walk stands in it.
  if (!ReleaseRow(found)) return;
  MoveCursorsToEnd();
  if (widest) UpdateColumnCount();
  UpdateLayout();
}

// Null, or a row the table does not list, leaves the cursor before the first row. There is then no
// current row, and AddCell returns null until one is added or chosen. Naming the row that is
// already current keeps the cell cursor where it stands in it.
void CTableLayoutCell::MoveToNextRow(ITableLayoutRow* row) {
  if (row == GetCurrentRow()) return;
  m_rowCursor = m_rows.begin();
  if (row != nullptr) {
    Rows::iterator found = m_rows.begin();
    while (found != m_rows.end() && (found->get() != row || (*found)->m_left)) ++found;
    if (found != m_rows.end()) m_rowCursor = std::next(found);
  }
  if (CRow* current = CurrentRow()) m_cellCursor = current->m_cells.end();
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) {
  if (cell == nullptr || CurrentRow() == nullptr) return nullptr;
  if (!PrepareToAdopt(cell)) return nullptr;
  // Looked up again: PrepareToAdopt may take the cell out of another group, whose relayout can
  // change the rows here.
  CRow* row = CurrentRow();
  if (row == nullptr) return nullptr;
  Cells::iterator record = row->m_cells.emplace(m_cellCursor, cell, options, owned);
  Adopt(*record);
  ++row->m_cellCount;
  m_columnCount = std::max(m_columnCount, row->m_cellCount);
  m_cellCursor = std::next(record);
  // The record stays while the relayout calls out; the cell may leave.
  CChildWalk walk(*this);
  walk.StandIn(row);
  walk.StandOn(row->m_cells, record);
  UpdateLayout();
  // If the cell left during the relayout, its record no longer holds it, and a pointer to the
  // options would serve nobody.
  if (walk.GroupGone() || record->cell != cell) return nullptr;
  return &record->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool destroy) {
  if (cell == nullptr) return;
  // Rows being removed are searched too: their cells leave one by one.
  for (std::unique_ptr<CRow>& row : m_rows) {
    Cells::iterator record = row->m_cells.begin();
    while (record != row->m_cells.end() && record->cell != cell) ++record;
    if (record == row->m_cells.end()) continue;
    // A row being removed already has its count at 0, so only a row that stays is counted down.
    // This happens before Unlist, which may call out and must find the counts right.
    if (!row->m_left) {
      if (row.get() == CurrentRow()) m_cellCursor = row->m_cells.end();
      --row->m_cellCount;
      UpdateColumnCount();
    }
    if (Unlist(row->m_cells, record, destroy)) UpdateLayout();
    return;
  }
}

void CTableLayoutCell::MoveToNextCell(ILayoutCell* cell) {
  if (cell == GetCurrentCell()) return;
  // Null puts the cursor before the first cell of the current row; a cell found nowhere sends both
  // cursors to the end of the table.
  if (cell == nullptr) {
    if (CRow* current = CurrentRow()) m_cellCursor = current->m_cells.begin();
    return;
  }
  for (Rows::iterator row = m_rows.begin(); row != m_rows.end(); ++row) {
    if ((*row)->m_left) continue;
    Cells& cells = (*row)->m_cells;
    for (Cells::iterator record = cells.begin(); record != cells.end(); ++record) {
      if (record->cell != cell) continue;
      m_rowCursor = std::next(row);
      m_cellCursor = std::next(record);
      return;
    }
  }
  MoveCursorsToEnd();
}

ILayoutCell* CTableLayoutCell::GetCurrentCell() const {
  const CRow* row = CurrentRow();
  if (row == nullptr) return nullptr;
  // Records whose cell left while a walk stood on them have a null cell and are skipped.
  for (Cells::const_iterator record = m_cellCursor; record != row->m_cells.begin();) {
    --record;
    if (record->cell != nullptr) return record->cell;
  }
  return nullptr;
}

void CTableLayoutCell::ClearCells() {
  // Counts and measurements go first, so that a layout begun by a leaving cell finds an empty
  // table instead of sizes for rows that are on their way out.
  m_rowCount = 0;
  m_columnCount = 0;
  m_columnWidths.SetSize(0, true);
  m_rowHeights.SetSize(0, true);
  {
    // Every row goes, but not one that a listener adds meanwhile. The walk
    // stands in the row after the one going.
    CChildWalk walk(*this);
    // All rows are marked before the first is released, to agree with the row count of 0. A row
    // that a listener adds during the loop is unmarked, and so is told apart and kept.
    for (std::unique_ptr<CRow>& row : m_rows) row->m_left = true;
    for (Rows::iterator row = m_rows.begin(); row != m_rows.end();) {
      const Rows::iterator cleared = row++;
      walk.StandIn(row != m_rows.end() ? row->get() : nullptr);
      if (!(*cleared)->m_left) continue;
      if (!ReleaseRow(cleared)) return;
    }
  }
  // Finds the rows a listener may have added meanwhile; the cursors then go after the last of
  // them.
  MoveCursorsToEnd();
  UpdateLayout();
}

void CTableLayoutCell::EnableAutoLayout(bool enable) {
  CChildWalk walk(*this);
  // A dirty table lays itself out right here when auto layout goes on, and that may destroy it;
  // hence the check before the cells are touched.
  CLayoutCell::EnableAutoLayout(enable);
  if (walk.GroupGone()) return;
  ForEachCell(walk, [enable](CLayoutChildRecord& record) { record.cell->EnableAutoLayout(enable); });
}

bool CTableLayoutCell::EnableNotifications(bool enable) {
  if (!enable) {
    // Suspending calls nothing out.
    const bool previous = CLayoutCell::EnableNotifications(false);
    for (std::unique_ptr<CRow>& row : m_rows) {
      if (row->m_left) continue;
      for (CLayoutChildRecord& record : row->m_cells) {
        // Marks just the cells whose notifications were on until now; one that was already silent
        // was silenced by somebody else.
        if (record.cell != nullptr && record.cell->EnableNotifications(false)) record.resumeWithGroup = true;
      }
    }
    return previous;
  }
  CChildWalk walk(*this);
  const bool previous = CLayoutCell::EnableNotifications(true);
  if (walk.GroupGone()) return previous;
  ForEachCell(walk, [](CLayoutChildRecord& record) {
    // The flag goes down before the call, because a listener may make the cell leave during it.
    record.resumeWithGroup = false;
    record.cell->EnableNotifications(true);
  });
  return previous;
}

bool CTableLayoutCell::ComputeChildren(CChildWalk& walk) {
  return ForEachCell(walk, [](CLayoutChildRecord& record) {
    if (record.cell->IsDisplayed()) record.cell->ComputeSize();
  });
}

// Runs in two modes. With computeChildren the cells compute their sizes first and rows of relative
// height count as 0; without it the sizes and relative row heights set by PlaceCells are taken as
// they are. With no column it leaves the content size unchanged.
void CTableLayoutCell::ComputeContentSize(bool computeChildren) {
  if (m_columnCount == 0) return;
  if (computeChildren) {
    CChildWalk walk(*this);
    // A cell's step may have cleared the table, so the column count is tested a second time.
    if (!ComputeChildren(walk) || m_columnCount == 0) return;
  }
  m_columnWidths.SetSize(m_columnCount, false);
  Fill(m_columnWidths, 0, 0);
  // Old heights are kept because a relative row's height, set by PlaceCells, must survive the
  // measuring that follows it. Going from 2 rows to 3 zeroes just the third.
  if (m_rowHeights.GetSize() != m_rowCount) {
    const int kept = std::min(m_rowHeights.GetSize(), m_rowCount);
    m_rowHeights.SetSize(m_rowCount, false);
    Fill(m_rowHeights, kept, 0);
  }

  int r = 0;
  for (const std::unique_ptr<CRow>& row : m_rows) {
    if (row->m_left) continue;
    const bool measured = !row->HasFixedHeight() && !row->HasRelativeHeight();
    if (measured) m_rowHeights[r] = 0;
    int c = 0;
    for (const CLayoutChildRecord& record : row->m_cells) {
      if (record.cell == nullptr || !record.cell->IsDisplayed()) continue;
      const Core::C2DSize size = MeasuredSize(record, computeChildren);
      m_columnWidths[c] = std::max(m_columnWidths[c], size.width);
      if (measured) m_rowHeights[r] = std::max(m_rowHeights[r], size.height);
      ++c;
    }
    if (row->HasFixedHeight()) {
      m_rowHeights[r] = row->m_fixedHeight;
    } else if (row->HasRelativeHeight() && computeChildren) {
      m_rowHeights[r] = 0;
    }
    ++r;
  }

  // Margins of 10, three columns of 40, 60 and 50 and a spacing of 5 give 20 + 10 + 150 = 180. The
  // sums run in 64 bits and saturate at the end.
  Wide width = 2 * Wide(m_hMargin) + Wide(m_columnCount - 1) * m_hSpacing;
  for (int c = 0; c < m_columnCount; ++c) width += m_columnWidths[c];
  Wide height = 2 * Wide(m_vMargin) + Wide(m_rowCount - 1) * m_vSpacing;
  r = 0;
  for (const std::unique_ptr<CRow>& row : m_rows) {
    if (row->m_left) continue;
    // A relatively sized row counts only once the pass has given it its
    // height; one of relative height 0 never counts.
    if (!row->HasRelativeHeight()) {
      height += m_rowHeights[r];
    } else if (row->m_relativeHeight != 0.0f && !computeChildren) {
      height += m_rowHeights[r];
    }
    ++r;
  }
  m_contentSize = Core::C2DSize(SaturateToInt(width), SaturateToInt(height));
}

void CTableLayoutCell::Place(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent) {
  CChildWalk walk(*this);
  const Core::C2DPoint origin = BeginPlace(pos, positionInParent, walk);
  if (!walk.PassGoesOn()) return;
  PlaceCells(origin, walk);
  // Tests for the table alone, not for the pass: a pass cut short by a newer one must still resume
  // the cells it silenced. If the newer pass has done so already, the counter is 0 and the walk is
  // saved.
  if (walk.GroupGone()) return;
  // Whatever the cells' steps did, each cell this table's passes suspended
  // hears its changes once now.
  if (m_suspendedByPasses == 0) return;
  ForEachCell(walk, [this](CLayoutChildRecord& record) {
    if (!record.resumeNotifications) return;
    // Flag and counter are settled before the call, since a listener may remove the cell or start
    // another pass, which must not count this record again.
    record.resumeNotifications = false;
    --m_suspendedByPasses;
    record.cell->EnableNotifications(true);
  });
}

void CTableLayoutCell::PlaceCells(const Core::C2DPoint& origin, CChildWalk& walk) {
  const Core::C2DVector toContent = ToContentBox(origin);

  // Suspending calls nothing out.
  for (std::unique_ptr<CRow>& row : m_rows) {
    if (row->m_left) continue;
    for (CLayoutChildRecord& record : row->m_cells) {
      // A cell that was already silent returns false and is not marked, so whoever silenced it
      // decides when it resumes.
      if (record.cell == nullptr || !record.cell->EnableNotifications(false)) continue;
      record.resumeNotifications = true;
      ++m_suspendedByPasses;
    }
  }

  const auto inSync = [this] {
    return m_columnWidths.GetSize() == m_columnCount && m_rowHeights.GetSize() == m_rowCount;
  };
  if (!inSync()) {
    ComputeContentSize(true);
    if (!walk.PassGoesOn()) return;
  }
  // With the cells' notifications off, resizing them calls nothing out,
  // unless a cell came in since; the pass ends if what it measured changed.
  const auto goesOn = [&] { return walk.PassGoesOn() && inSync(); };
  // Still out of step when the table has rows but no cells: measuring stops early without columns,
  // and nothing is placed.
  if (inSync()) {
    // Relative sizes: rows from the table's inner height, cells' widths from
    // the table's inner width and their heights from their row.
    const Core::C2DSize inner = GetSize();
    const Wide innerWidth = Wide(inner.width) - 2 * Wide(m_hMargin);
    const Wide innerHeight = Wide(inner.height) - 2 * Wide(m_vMargin);
    float rowFlexSum = 0.0f;
    m_columnFlex.SetSize(m_columnCount, false);
    Fill(m_columnFlex, 0, 0.0f);
    bool changed = false;
    int r = 0;
    for (Rows::iterator row = m_rows.begin(); row != m_rows.end(); ++row) {
      if ((*row)->m_left) continue;
      walk.StandIn(row->get());
      if ((*row)->HasRelativeHeight()) {
        // A table 220 high with margins of 10 has an inner height of 200, so a fraction of 0.25
        // gives a row of 50.
        m_rowHeights[r] = ScaleToInt(innerHeight, (*row)->m_relativeHeight);
        changed = true;
      }
      rowFlexSum += EffectiveFlex((*row)->m_flex);
      int c = 0;
      Cells& cells = (*row)->m_cells;
      for (Cells::iterator record = walk.First(cells); record != cells.end(); record = walk.Next()) {
        if (record->cell == nullptr || !record->cell->IsDisplayed()) continue;
        const CLayoutOptions& options = record->options;
        // A column takes the largest flex among its displayed cells; the sum over the columns
        // divides the free width further down.
        m_columnFlex[c] = std::max(m_columnFlex[c], EffectiveFlex(options.GetFlex()));
        Core::C2DSize size = record->cell->GetSize();
        if (options.HasRelativeWidth()) size.width = ScaleToInt(innerWidth, options.GetRelativeWidth());
        if (options.HasRelativeHeight()) size.height = ScaleToInt(m_rowHeights[r], options.GetRelativeHeight());
        if (ResizeChild(*record->cell, size, changed) && !goesOn()) return;
        ++c;
      }
      ++r;
    }
    // The free space below is taken from the content size, which must first include the relative
    // sizes just given.
    if (changed) ComputeContentSize(false);
    changed = false;

    // Rows share the free height by their flex; the error runs down the table.
    if (inner.height != m_contentSize.height) {
      // Both heights include the margins, so their difference is the free height. It is negative
      // when the content is too tall, and the rows then shrink.
      const float per =
          rowFlexSum != 0.0f ? static_cast<float>(Wide(inner.height) - m_contentSize.height) / rowFlexSum : 0.0f;
      float error = 0.0f;
      r = 0;
      for (std::unique_ptr<CRow>& row : m_rows) {
        if (row->m_left) continue;
        const float flex = EffectiveFlex(row->m_flex);
        if (flex != 0.0f) {
          // With 10 pixels free and three rows of flex 1, per is 3.33: the shares are 3, then 4
          // (3.33 + 0.33 rounds up), then 3, which is 10 in all.
          const float x = flex * per + error;
          const int share = RoundToNearest(x);
          m_rowHeights[r] = SaturateToInt(Wide(m_rowHeights[r]) + share);
          error = x - static_cast<float>(share);
          changed = true;
        }
        ++r;
      }
    }

    // Columns share the free width by their largest flex; the error restarts
    // with every row.
    float columnFlexSum = 0.0f;
    for (int c = 0; c < m_columnCount; ++c) columnFlexSum += m_columnFlex[c];
    const float per =
        columnFlexSum != 0.0f ? static_cast<float>(Wide(inner.width) - m_contentSize.width) / columnFlexSum : 0.0f;
    r = 0;
    for (Rows::iterator row = m_rows.begin(); row != m_rows.end(); ++row) {
      if ((*row)->m_left) continue;
      walk.StandIn(row->get());
      float error = 0.0f;
      int c = 0;
      Cells& cells = (*row)->m_cells;
      for (Cells::iterator record = walk.First(cells); record != cells.end(); record = walk.Next()) {
        if (record->cell == nullptr || !record->cell->IsDisplayed()) continue;
        const CLayoutOptions& options = record->options;
        Core::C2DSize size = record->cell->GetSize();
        const float flex = EffectiveFlex(options.GetFlex());
        if (flex != 0.0f) {
          const float x = flex * per + error;
          const int share = RoundToNearest(x);
          error = x - static_cast<float>(share);
          // A cell with less flex than its column gets a matching part of the column's width. With
          // 10 pixels per unit of flex and a column of width 60 and flex 2, a cell of flex 1 gets
          // 10 + 30 = 40, and one of flex 2 gets 20 + 60 = 80.
          const int scaled = RoundToNearest(static_cast<float>(m_columnWidths[c]) / m_columnFlex[c] * flex);
          size.width = SaturateToInt(Wide(share) + scaled);
        }
        // Applied again because the row may have gained or lost height by flex since the first
        // time.
        if (options.HasRelativeHeight()) size.height = ScaleToInt(m_rowHeights[r], options.GetRelativeHeight());
        if (ResizeChild(*record->cell, size, changed) && !goesOn()) return;
        ++c;
      }
      ++r;
    }
    // Columns, rows and content size are taken anew from the cells' latest sizes, since the
    // placement below reads all three.
    if (changed) ComputeContentSize(false);

    // Placement: the block of rows and columns by the internal alignment,
    // each cell by its own inside its column and row.
    // A cell's step may add rows and cells that no measurement has seen
    // yet: they wait for the next pass, which their adding asked for. It
    // may also clear the table, and the columns and rows measured with it:
    // the placing ends where they do.
    Wide x0, y;
    GetBlockStart(origin, x0, y);
    r = 0;
    for (Rows::iterator row = m_rows.begin(); row != m_rows.end(); ++row) {
      if ((*row)->m_left) continue;
      if (r >= m_rowHeights.GetSize()) return;
      walk.StandIn(row->get());
      Wide x = x0;
      int c = 0;
      Cells& cells = (*row)->m_cells;
      for (Cells::iterator record = walk.First(cells); record != cells.end(); record = walk.Next()) {
        ILayoutCell* cell = record->cell;
        // A hidden cell does not advance c, so the next displayed cell takes its column.
        if (SetAsideIfHidden(cell)) {
          if (!walk.PassGoesOn() || r >= m_rowHeights.GetSize()) return;
          continue;
        }
        if (c >= m_columnWidths.GetSize()) break;
        const Core::C2DSize size = cell->GetSize();
        // In a column that starts at 100 and is 80 wide, a cell 50 wide goes to 100 for left, 115
        // for centre and 130 for right.
        const Wide cx = AlignInSpan(record->options.GetHAlign(), x, m_columnWidths[c], size.width, 0);
        const Wide cy = AlignInSpan(record->options.GetVAlign(), y, m_rowHeights[r], size.height, 0);
        cell->Place(SaturatedPoint(cx, cy), SaturatedPoint(cx + toContent.dx, cy + toContent.dy));
        // Placing may call out and clear the table, so the indexes are tested again before the
        // column width and row height are read.
        if (!walk.PassGoesOn() || r >= m_rowHeights.GetSize() || c >= m_columnWidths.GetSize()) return;
        x += Wide(m_columnWidths[c]) + m_hSpacing;
        ++c;
      }
      y += Wide(m_rowHeights[r]) + m_vSpacing;
      ++r;
    }
  }
}

}  // namespace Layout
}  // namespace Pollux
