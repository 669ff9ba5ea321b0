// Table layout: cells in rows and columns.
#pragma once

#include "core/containers/DynamicVector.h"
#include "gui/layout/BaseGroupLayoutCell.h"
#include "gui/layout/LayoutArithmetic.h"

#include <list>
#include <memory>

namespace Pollux {
namespace Layout {

// Cells are added row by row (AddRow, then AddCell for each of its cells).
// Within a row the displayed cells fill columns 0, 1, 2 ... from the left;
// hidden cells take no column. A column is as wide as its widest cell, a row
// as high as its highest cell unless the row has a fixed height (which wins)
// or a relative height (a fraction of the table's inner height). Free height
// is shared among rows by their flex, free width among columns by the largest
// flex of their cells; a flexible cell becomes its column's natural width
// scaled by its flex against that largest flex, plus its share. Cells are
// aligned inside their column and row (margins and spacing are not added
// around them), and the whole block inside the table. Explicit positions in
// a cell's options play no part here.
//
// A pass asks each displayed cell its size once (none while the table has no
// column), with the cells' notifications suspended; as in a group (see
// CGroupLayoutCell), a cell that leaves during any pass, with its row or the
// table's clearing included, gets them back as they were before.
class CTableLayoutCell : public CBaseGroupLayoutCell {
 public:
  // A fixed height (0 or more) wins over a relative one; negative values are
  // unset.
  struct CRowOptions {
    CRowOptions(float relativeHeight = -1.0f, int fixedHeight = -1, float flex = 0.0f)
        : relativeHeight(relativeHeight), fixedHeight(fixedHeight), flex(flex) {}

    float relativeHeight;
    int fixedHeight;
    float flex;
  };

  // A row owns the records of its cells. Removing it destroys the cells the
  // table owns and detaches the others.
  class CRow : public ITableLayoutRow {
   public:
    ~CRow() override;
    CRow(const CRow&) = delete;
    CRow& operator=(const CRow&) = delete;

    void RemoveFromTable() override;

   private:
    friend class CTableLayoutCell;

    CRow(const CRowOptions& options, CTableLayoutCell* table);

    bool HasFixedHeight() const { return m_fixedHeight >= 0; }
    bool HasRelativeHeight() const { return !HasFixedHeight() && m_relativeHeight >= 0.0f; }

    CLayoutChildList m_cells;
    float m_relativeHeight;
    int m_fixedHeight;
    float m_flex;
    int m_cellCount = 0;
    CTableLayoutCell* m_table;
    // Removed: its cells go, and it is passed over until it goes, once no
    // walk stands in it.
    bool m_left = false;
  };

  CTableLayoutCell(int baseWidth, int baseHeight, int hMargin, int vMargin, int hSpacing, int vSpacing);
  CTableLayoutCell(const Core::C2DSize& baseSize, int hMargin, int vMargin, int hSpacing, int vSpacing);
  // Turns auto layout off (for the table and its cells), then destroys
  // every row with the cells the table owns; from its start the table takes
  // no new cell or row.
  ~CTableLayoutCell() override;

  // Destroys every row with the cells the table owns.
  void ClearCells() override;
  void Place(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent) override;
  // The table first, then every cell.
  void EnableAutoLayout(bool enable) override;
  bool EnableNotifications(bool enable) override;

  // Into the current row, at the cell cursor. Null without a current row, for
  // a null cell, the table itself or one of its ancestors; a cell already in
  // a group leaves it first.
  ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) override;
  // Searches every row; a cell not found changes nothing.
  void RemoveCell(ILayoutCell* cell, bool destroy) override;
  void MoveToNextCell(ILayoutCell* cell) override;
  ILayoutCell* GetCurrentCell() const override;

  void ComputeContentSize(bool computeChildren) override;

  // Inserts a row at the row cursor and makes it the current row.
  void AddRow(const CRowOptions& options);
  // Destroys the row when it belongs to the table; the cursors go to the end.
  virtual void RemoveRow(ITableLayoutRow* row);
  // Makes the row current (null: before the first row, so none is current).
  virtual void MoveToNextRow(ITableLayoutRow* row);
  virtual ITableLayoutRow* GetCurrentRow() const;

  void SetHSpacing(int spacing);
  int GetHSpacing() const { return m_hSpacing; }
  void SetVSpacing(int spacing);
  int GetVSpacing() const { return m_vSpacing; }
  int GetColumnCount() const { return m_columnCount; }
  int GetRowCount() const { return m_rowCount; }
  // Valid after a layout pass; one entry per column and per row.
  const Core::TDynamicVector<int>& GetColumnWidths() const { return m_columnWidths; }
  const Core::TDynamicVector<int>& GetRowHeights() const { return m_rowHeights; }

 private:
  typedef std::list<std::unique_ptr<CRow>> Rows;
  typedef CLayoutChildList Cells;

  CRow* CurrentRow() const;
  // The cell cursor at the end of the last row's cells (when there is one),
  // the row cursor at the end.
  void MoveCursorsToEnd();
  void UpdateColumnCount();
  // Calls f for each record with a cell, the walk standing on it; false
  // when the table went.
  template <class F>
  bool ForEachCell(CChildWalk& walk, F&& f);
  // Marks the row removed and takes each of its cells out (destroying those
  // the table owns); false when the table went meanwhile. The row goes once
  // no walk stands in it.
  bool ReleaseRow(Rows::iterator row);
  bool ComputeChildren(CChildWalk& walk) override;
  void EraseRecord(Cells& list, Cells::iterator record) override;
  void EraseKept() override;
  // Erases a removed row (the row cursor moves on past it).
  void EraseRow(Rows::iterator row);
  // Once the pass began: sizes and places the cells, while the pass goes
  // on (PassGoesOn).
  void PlaceCells(const Core::C2DPoint& origin, CChildWalk& walk);

  int m_hSpacing;
  int m_vSpacing;
  int m_columnCount = 0;
  int m_rowCount = 0;
  Core::TDynamicVector<int> m_columnWidths;
  Core::TDynamicVector<int> m_rowHeights;
  // The largest flex per column during a pass.
  Core::TDynamicVector<float> m_columnFlex;
  Rows m_rows;
  // Meaningful only while there is a current row: a position in its cells.
  Cells::iterator m_cellCursor;
  Rows::iterator m_rowCursor;
};

}  // namespace Layout
}  // namespace Pollux
