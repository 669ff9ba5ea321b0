// Cells for layout tests and the layout benchmark: a leaf that keeps the size
// it is given and records its calls, groups and tables that count their size
// computations, and the three-level tree both measure.
#pragma once

#include "gui/layout/GroupLayoutCell.h"
#include "gui/layout/TableLayoutCell.h"

#include <vector>

namespace Pollux {
namespace Testing {

class CTestCell : public Layout::CLayoutCell {
 public:
  explicit CTestCell(const Core::C2DSize& size = Core::C2DSize(), int* destroyed = nullptr) : m_destroyed(destroyed) {
    SetSize(size);
  }
  ~CTestCell() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }

  void ClearCells() override { ++clearCalls; }
  void ComputeSize() override { ++computeCalls; }
  void Place(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent) override {
    SetPlacementPosition(pos);
    SetPositionInParent(positionInParent);
    ++placeCalls;
  }

  int computeCalls = 0;
  int placeCalls = 0;
  int clearCalls = 0;

 private:
  int* m_destroyed;
};

// A group or table that counts its ComputeSize calls (all, and those that
// found it dirty, i.e. really computed) and its content measurements.
template <class Base>
class TCountingGroup : public Base {
 public:
  using Base::Base;

  void ComputeSize() override {
    ++computeCalls;
    if (this->IsDirty()) ++computations;
    Base::ComputeSize();
  }
  void ComputeContentSize(bool computeChildren) override {
    ++contentCalls;
    Base::ComputeContentSize(computeChildren);
  }
  void ResetCounts() { computeCalls = computations = contentCalls = 0; }

  int computeCalls = 0;
  int computations = 0;
  int contentCalls = 0;
};

typedef TCountingGroup<Layout::CGroupLayoutCell> CCountingGroup;
typedef TCountingGroup<Layout::CTableLayoutCell> CCountingTable;

// A column of ten rows of ten cells with fixed, relative and flexible
// children at both levels, one of the cells being a table of four rows of
// five cells. Every cell is owned by its parent; auto layout is on and the
// tree has been laid out once.
class CCountingTree {
 public:
  CCountingTree() : root(new CCountingGroup(1000, 800, 4, 4, 2, Layout::kVertical)) {
    using Core::C2DSize;
    root->SetFitToContent(false);
    groups.push_back(root);
    for (int i = 0; i < 10; ++i) {
      CCountingGroup* row = new CCountingGroup(0, 0, 2, 2, 1, Layout::kHorizontal);
      Layout::CLayoutOptions rowOptions;
      if (i % 3 == 0) rowOptions.SetRelativeWidth(1.0f);
      if (i % 3 == 1) rowOptions.SetFlex(1.0f);
      if (i % 3 == 2) {
        rowOptions.SetFlex(2.0f);
        rowOptions.SetRelativeWidth(0.5f);
      }
      root->AddCell(row, rowOptions, true);
      groups.push_back(row);
      for (int j = 0; j < 10; ++j) {
        Layout::CLayoutOptions options;
        options.SetVAlign(j % 3);
        if (i == 5 && j == 9) {
          row->AddCell(MakeTable(), options, true);
          continue;
        }
        CTestCell* leaf = new CTestCell(C2DSize(20 + j, 10 + i));
        if (j % 3 == 0) leaf->SetFixedSize(C2DSize(20 + j, 10 + i));
        if (j % 3 == 1) options.SetRelativeHeight(0.8f);
        if (j % 3 == 2) options.SetFlex(1.0f + j % 2);
        row->AddCell(leaf, options, true);
        leaves.push_back(leaf);
      }
    }
    root->EnableAutoLayout(true);
    root->LayoutAt(Core::C2DPoint(0, 0));
  }
  ~CCountingTree() { delete root; }
  CCountingTree(const CCountingTree&) = delete;
  CCountingTree& operator=(const CCountingTree&) = delete;

  int CellCount() const { return static_cast<int>(groups.size() + leaves.size()) + 1; }
  int GroupCount() const { return static_cast<int>(groups.size()) + 1; }

  void ResetCounts() {
    for (CCountingGroup* group : groups) group->ResetCounts();
    table->ResetCounts();
    for (CTestCell* leaf : leaves) leaf->computeCalls = 0;
  }
  int ComputeSizeCalls() const {
    int calls = table->computeCalls;
    for (const CCountingGroup* group : groups) calls += group->computeCalls;
    for (const CTestCell* leaf : leaves) calls += leaf->computeCalls;
    return calls;
  }
  int ContentCalls() const {
    int calls = table->contentCalls;
    for (const CCountingGroup* group : groups) calls += group->contentCalls;
    return calls;
  }
  int MostContentCalls() const {
    int most = table->contentCalls;
    for (const CCountingGroup* group : groups) most = group->contentCalls > most ? group->contentCalls : most;
    return most;
  }

  // The pass after the root's size changed: the two sizes in turn.
  void ResizeRoot(bool large) { root->SetBaseSize(large ? Core::C2DSize(1000, 800) : Core::C2DSize(900, 700)); }
  // The pass after one leaf's size changed: taller than its row or not.
  void ResizeLeaf(bool tall) { leaves[33]->SetFixedSize(Core::C2DSize(23, tall ? 40 : 13)); }

  CCountingGroup* root;
  CCountingTable* table = nullptr;
  // The root and its ten rows.
  std::vector<CCountingGroup*> groups;
  // The leaves of the rows and of the table.
  std::vector<CTestCell*> leaves;

 private:
  Layout::CTableLayoutCell* MakeTable() {
    table = new CCountingTable(0, 0, 1, 1, 2, 2);
    for (int r = 0; r < 4; ++r) {
      table->AddRow(Layout::CTableLayoutCell::CRowOptions(r == 1 ? 0.1f : -1.0f, -1, r == 2 ? 1.0f : 0.0f));
      for (int c = 0; c < 5; ++c) {
        Layout::CLayoutOptions options;
        if (c == 4) options.SetFlex(1.0f);
        CTestCell* leaf = new CTestCell(Core::C2DSize(8 + c, 6 + r));
        table->AddCell(leaf, options, true);
        leaves.push_back(leaf);
      }
    }
    return table;
  }
};

}  // namespace Testing
}  // namespace Pollux
