#include "gui/layout/TableLayoutCell.h"

#include <algorithm>
#include <cstdint>

namespace Pollux {
namespace Layout {

namespace {

typedef std::int64_t Wide;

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

CTableLayoutCell::CRow::~CRow() { ReleaseCells(); }

void CTableLayoutCell::CRow::ReleaseCells() {
  for (CLayoutChildRecord& record : m_cells) {
    m_table->Release(record, true);
    record.cell = nullptr;
  }
  m_cellCount = 0;
}

void CTableLayoutCell::CRow::RemoveFromTable() { m_table->RemoveRow(this); }

CTableLayoutCell::CTableLayoutCell(int baseWidth, int baseHeight, int hMargin, int vMargin, int hSpacing, int vSpacing)
    : CTableLayoutCell(Core::C2DSize(baseWidth, baseHeight), hMargin, vMargin, hSpacing, vSpacing) {}

CTableLayoutCell::CTableLayoutCell(const Core::C2DSize& baseSize, int hMargin, int vMargin, int hSpacing, int vSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin), m_hSpacing(hSpacing), m_vSpacing(vSpacing), m_rowCursor(m_rows.end()) {
  m_baseSize = baseSize;
}

CTableLayoutCell::~CTableLayoutCell() {
  BeginDestruction();
  Rows rows;
  rows.swap(m_rows);
  rows.clear();
}

template <class F>
bool CTableLayoutCell::ForEachCell(const CChildWalk& walk, F&& f) {
  for (std::unique_ptr<CRow>& row : m_rows) {
    if (row->m_left) continue;
    for (CLayoutChildRecord& record : row->m_cells) {
      if (record.cell != nullptr) f(record);
      if (walk.GroupGone()) return false;
    }
  }
  return true;
}

void CTableLayoutCell::EraseLeftRecords() {
  for (Rows::iterator row = m_rows.begin(); row != m_rows.end();) {
    if ((*row)->m_left) {
      if (m_rowCursor == row) ++m_rowCursor;
      row = m_rows.erase(row);
      continue;
    }
    EraseRecordsLeft((*row)->m_cells, m_cellCursor);
    ++row;
  }
}

void CTableLayoutCell::SetHSpacing(int spacing) { SetAndRelayout(m_hSpacing, spacing); }

void CTableLayoutCell::SetVSpacing(int spacing) { SetAndRelayout(m_vSpacing, spacing); }

CTableLayoutCell::CRow* CTableLayoutCell::CurrentRow() const {
  // Rows removed while a walk runs are passed over.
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

void CTableLayoutCell::UpdateColumnCount() {
  m_columnCount = 0;
  for (const std::unique_ptr<CRow>& row : m_rows) {
    if (!row->m_left) m_columnCount = std::max(m_columnCount, row->m_cellCount);
  }
}

void CTableLayoutCell::AddRow(const CRowOptions& options) {
  Rows::iterator row = m_rows.insert(m_rowCursor, std::unique_ptr<CRow>(new CRow(options, this)));
  m_rowCursor = std::next(row);
  m_cellCursor = (*row)->m_cells.end();
  ++m_rowCount;
  UpdateLayout();
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row) {
  Rows::iterator found = m_rows.begin();
  while (found != m_rows.end() && (found->get() != row || (*found)->m_left)) ++found;
  if (found == m_rows.end()) {
    MoveCursorsToEnd();
    return;
  }
  --m_rowCount;
  const bool widest = (*found)->m_cellCount >= m_columnCount;
  if (IsWalked()) {
    // The row stays, empty, until the walks end; its cells go now.
    (*found)->m_left = true;
    m_recordsLeft = true;
    (*found)->ReleaseCells();
  } else {
    std::unique_ptr<CRow> removed = std::move(*found);
    m_rows.erase(found);
    removed.reset();
  }
  MoveCursorsToEnd();
  if (widest) UpdateColumnCount();
  UpdateLayout();
}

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
  CRow* row = CurrentRow();
  if (row == nullptr) return nullptr;
  Cells::iterator record = row->m_cells.emplace(m_cellCursor, cell, options, owned);
  Adopt(*record);
  ++row->m_cellCount;
  m_columnCount = std::max(m_columnCount, row->m_cellCount);
  m_cellCursor = std::next(record);
  // The record stays while the relayout calls out; the cell may leave.
  const CChildWalk walk(*this);
  UpdateLayout();
  if (walk.GroupGone() || record->cell != cell) return nullptr;
  return &record->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool destroy) {
  if (cell == nullptr) return;
  for (std::unique_ptr<CRow>& row : m_rows) {
    Cells::iterator record = row->m_cells.begin();
    while (record != row->m_cells.end() && record->cell != cell) ++record;
    if (record == row->m_cells.end()) continue;
    if (row.get() == CurrentRow()) m_cellCursor = row->m_cells.end();
    --row->m_cellCount;
    UpdateColumnCount();
    if (Unlist(row->m_cells, record, destroy)) UpdateLayout();
    return;
  }
}

void CTableLayoutCell::MoveToNextCell(ILayoutCell* cell) {
  if (cell == GetCurrentCell()) return;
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
  for (Cells::const_iterator record = m_cellCursor; record != row->m_cells.begin();) {
    --record;
    if (record->cell != nullptr) return record->cell;
  }
  return nullptr;
}

void CTableLayoutCell::ClearCells() {
  m_rowCount = 0;
  m_columnCount = 0;
  m_columnWidths.SetSize(0, true);
  m_rowHeights.SetSize(0, true);
  if (IsWalked()) {
    // The rows stay, empty, until the walks end; their cells go now.
    for (std::unique_ptr<CRow>& row : m_rows) {
      row->m_left = true;
      row->ReleaseCells();
    }
    m_recordsLeft = true;
  } else {
    Rows rows;
    rows.swap(m_rows);
    rows.clear();
  }
  m_rowCursor = m_rows.end();
  UpdateLayout();
}

void CTableLayoutCell::EnableAutoLayout(bool enable) {
  const CLayoutCellWatch self(*this);
  CLayoutCell::EnableAutoLayout(enable);
  if (self.Gone()) return;
  const CChildWalk walk(*this);
  ForEachCell(walk, [enable](CLayoutChildRecord& record) { record.cell->EnableAutoLayout(enable); });
}

bool CTableLayoutCell::EnableNotifications(bool enable) {
  const CChildWalk walk(*this);
  const bool previous = CLayoutCell::EnableNotifications(enable);
  if (walk.GroupGone()) return previous;
  ForEachCell(walk, [enable](CLayoutChildRecord& record) { record.cell->EnableNotifications(enable); });
  return previous;
}

bool CTableLayoutCell::ComputeChildren(const CChildWalk& walk) {
  return ForEachCell(walk, [](CLayoutChildRecord& record) {
    if (record.cell->IsDisplayed()) record.cell->ComputeSize();
  });
}

void CTableLayoutCell::ComputeContentSize(bool computeChildren) {
  if (m_columnCount == 0) return;
  if (computeChildren) {
    const CChildWalk walk(*this);
    if (!ComputeChildren(walk) || m_columnCount == 0) return;
  }
  m_columnWidths.SetSize(m_columnCount, false);
  Fill(m_columnWidths, 0, 0);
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
  const CChildWalk walk(*this);
  unsigned pass = 0;
  const Core::C2DPoint origin = BeginPlace(pos, positionInParent, pass);
  if (!walk.PassGoesOn(pass)) return;
  PlaceCells(origin, walk, pass);
  if (walk.GroupGone()) return;
  // Whatever the cells' steps did, each cell this table's passes suspended
  // hears its changes once now.
  ForEachCell(walk, [](CLayoutChildRecord& record) {
    if (!record.resumeNotifications) return;
    record.resumeNotifications = false;
    record.cell->EnableNotifications(true);
  });
}

void CTableLayoutCell::PlaceCells(const Core::C2DPoint& origin, const CChildWalk& walk, unsigned pass) {
  const Core::C2DVector toContent = ToContentBox(origin);

  const bool suspended = ForEachCell(walk, [](CLayoutChildRecord& record) {
    if (record.cell->EnableNotifications(false)) record.resumeNotifications = true;
  });
  if (!suspended || !walk.PassGoesOn(pass)) return;

  const auto inSync = [this] {
    return m_columnWidths.GetSize() == m_columnCount && m_rowHeights.GetSize() == m_rowCount;
  };
  if (!inSync()) {
    ComputeContentSize(true);
    if (!walk.PassGoesOn(pass)) return;
  }
  // With the cells' notifications off, nothing below calls out before the
  // placement.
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
    for (std::unique_ptr<CRow>& row : m_rows) {
      if (row->m_left) continue;
      if (row->HasRelativeHeight()) {
        m_rowHeights[r] = ScaleToInt(innerHeight, row->m_relativeHeight);
        changed = true;
      }
      rowFlexSum += EffectiveFlex(row->m_flex);
      int c = 0;
      for (CLayoutChildRecord& record : row->m_cells) {
        if (record.cell == nullptr || !record.cell->IsDisplayed()) continue;
        const CLayoutOptions& options = record.options;
        Core::C2DSize size = record.cell->GetSize();
        if (options.HasRelativeWidth()) size.width = ScaleToInt(innerWidth, options.GetRelativeWidth());
        if (options.HasRelativeHeight()) size.height = ScaleToInt(m_rowHeights[r], options.GetRelativeHeight());
        changed = ResizeChild(*record.cell, size) || changed;
        m_columnFlex[c] = std::max(m_columnFlex[c], EffectiveFlex(options.GetFlex()));
        ++c;
      }
      ++r;
    }
    if (changed) ComputeContentSize(false);
    changed = false;

    // Rows share the free height by their flex; the error runs down the table.
    if (inner.height != m_contentSize.height) {
      const float per =
          rowFlexSum != 0.0f ? static_cast<float>(Wide(inner.height) - m_contentSize.height) / rowFlexSum : 0.0f;
      float error = 0.0f;
      r = 0;
      for (std::unique_ptr<CRow>& row : m_rows) {
        if (row->m_left) continue;
        const float flex = EffectiveFlex(row->m_flex);
        if (flex != 0.0f) {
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
    for (std::unique_ptr<CRow>& row : m_rows) {
      if (row->m_left) continue;
      float error = 0.0f;
      int c = 0;
      for (CLayoutChildRecord& record : row->m_cells) {
        if (record.cell == nullptr || !record.cell->IsDisplayed()) continue;
        const CLayoutOptions& options = record.options;
        Core::C2DSize size = record.cell->GetSize();
        const float flex = EffectiveFlex(options.GetFlex());
        if (flex != 0.0f) {
          const float x = flex * per + error;
          const int share = RoundToNearest(x);
          error = x - static_cast<float>(share);
          const int scaled = RoundToNearest(static_cast<float>(m_columnWidths[c]) / m_columnFlex[c] * flex);
          size.width = SaturateToInt(Wide(share) + scaled);
        }
        if (options.HasRelativeHeight()) size.height = ScaleToInt(m_rowHeights[r], options.GetRelativeHeight());
        changed = ResizeChild(*record.cell, size) || changed;
        ++c;
      }
      ++r;
    }
    if (changed) ComputeContentSize(false);

    // Placement: the block of rows and columns by the internal alignment,
    // each cell by its own inside its column and row.
    // A cell's step may add rows and cells that no measurement has seen
    // yet: they wait for the next pass, which their adding asked for.
    Wide x0, y;
    GetBlockStart(origin, x0, y);
    r = 0;
    for (std::unique_ptr<CRow>& row : m_rows) {
      if (row->m_left) continue;
      if (r >= m_rowHeights.GetSize()) return;
      Wide x = x0;
      int c = 0;
      for (CLayoutChildRecord& record : row->m_cells) {
        ILayoutCell* cell = record.cell;
        const bool hidden = SetAsideIfHidden(cell);
        if (!walk.PassGoesOn(pass)) return;
        if (hidden) continue;
        if (c >= m_columnWidths.GetSize()) break;
        const Core::C2DSize size = cell->GetSize();
        const Wide cx = AlignInSpan(record.options.GetHAlign(), x, m_columnWidths[c], size.width, 0);
        const Wide cy = AlignInSpan(record.options.GetVAlign(), y, m_rowHeights[r], size.height, 0);
        cell->Place(SaturatedPoint(cx, cy), SaturatedPoint(cx + toContent.dx, cy + toContent.dy));
        if (!walk.PassGoesOn(pass)) return;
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
