// Every walk of the layout tree that calls out (a child's step, a size or
// position event) against every change a listener may make meanwhile: the
// walked cell, a later sibling, the group, an ancestor or the whole tree
// removed and destroyed, a cell added, a cell moved to another group. The
// walk goes on over what is still there and never touches what went (the
// sanitizer builds tell), and afterwards the tree is whole and laid out.
#include "gui/layout/GroupLayoutCell.h"
#include "gui/layout/TableLayoutCell.h"

#include "tests/gui/layout/support/LayoutTestCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using Pollux::Core::C2DPoint;
using Pollux::Core::C2DSize;
using Pollux::Layout::CGroupLayoutCell;
using Pollux::Layout::CLayoutCellWatch;
using Pollux::Layout::CLayoutOptions;
using Pollux::Layout::CTableLayoutCell;
using Pollux::Layout::IGroupLayoutCell;
using Pollux::Layout::ILayoutCell;
using Pollux::Layout::kHorizontal;
using Pollux::Layout::kVertical;
using Pollux::Testing::CTestCell;

namespace {

// A leaf whose steps call out: each runs the hook, which may destroy the
// leaf, after the step's own work (which may have destroyed it already).
class CCallingCell : public CTestCell {
 public:
  using CTestCell::CTestCell;

  void ComputeSize() override {
    const CLayoutCellWatch self(*this);
    CTestCell::ComputeSize();
    if (!self.Gone()) Call("compute");
  }
  void Place(const C2DPoint& pos, const C2DPoint& positionInParent) override {
    const CLayoutCellWatch self(*this);
    CTestCell::Place(pos, positionInParent);
    if (!self.Gone()) Call("place");
  }
  void EnableAutoLayout(bool enable) override {
    const CLayoutCellWatch self(*this);
    CTestCell::EnableAutoLayout(enable);
    if (!self.Gone()) Call("auto layout");
  }
  bool EnableNotifications(bool enable) override {
    const CLayoutCellWatch self(*this);
    const bool previous = CTestCell::EnableNotifications(enable);
    if (enable && !self.Gone()) Call("resume");
    return previous;
  }
  void ClearCells() override {
    CTestCell::ClearCells();
    Call("clear");
  }

  std::function<void(const std::string&)> hook;

 private:
  void Call(const char* step) {
    // A copy: the hook may destroy the leaf, and the hook with it.
    const std::function<void(const std::string&)> call = hook;
    if (call) call(step);
  }
};

// A leaf that runs a hook as it is destroyed.
class CDyingCell : public CTestCell {
 public:
  using CTestCell::CTestCell;
  ~CDyingCell() override {
    if (onDestroy) onDestroy();
  }

  std::function<void()> onDestroy;
};

struct CListener : Pollux::Core::ICommand {
  explicit CListener(std::function<void()> run) : run(std::move(run)) {}
  void Execute() override { run(); }
  std::function<void()> run;
};

enum class EKind { kGroup, kTable };

// root (vertical) holds outer and other (horizontal); outer holds the
// walked group (a group or a table of one row) with the leaves a (which
// calls out), b (which may call out as it is destroyed) and c; other holds
// d. Every cell is owned by its parent; the tree watches each cell it made.
class CTree {
 public:
  CTree(EKind kind, bool autoLayout) {
    root = Track(new CGroupLayoutCell(0, 0, 2, 2, 1, kVertical));
    outer = Track(new CGroupLayoutCell(0, 0, 1, 1, 1, kHorizontal));
    other = Track(new CGroupLayoutCell(0, 0, 1, 1, 1, kHorizontal));
    if (kind == EKind::kGroup) {
      CGroupLayoutCell* made = Track(new CGroupLayoutCell(0, 0, 1, 1, 1, kHorizontal));
      group = made;
      groupMade = made;
    } else {
      CTableLayoutCell* table = Track(new CTableLayoutCell(0, 0, 1, 1, 1, 1));
      table->AddRow(CTableLayoutCell::CRowOptions());
      group = table;
      groupMade = table;
    }
    root->AddCell(outer, CLayoutOptions(), true);
    root->AddCell(other, CLayoutOptions(), true);
    outer->AddCell(group, CLayoutOptions(), true);
    a = Track(new CCallingCell(C2DSize(10, 10)));
    group->AddCell(a, CLayoutOptions(), true);
    b = Track(new CDyingCell(C2DSize(20, 12)));
    group->AddCell(b, CLayoutOptions(), true);
    c = Add(group, C2DSize(30, 8));
    d = Add(other, C2DSize(5, 5));
    if (autoLayout) root->EnableAutoLayout(true);
    root->LayoutAt(C2DPoint(0, 0));
    m_made = m_cells.size();
  }
  ~CTree() {
    if (!Gone(root)) delete root;
  }
  CTree(const CTree&) = delete;
  CTree& operator=(const CTree&) = delete;

  // A new leaf at the group's insertion cursor, owned by the group.
  CTestCell* Add(IGroupLayoutCell* into, const C2DSize& size) {
    CTestCell* cell = Track(new CTestCell(size));
    into->AddCell(cell, CLayoutOptions(), true);
    return cell;
  }
  // Of a cell the tree made, by its address as made (most derived), which
  // is read without touching the cell: a pointer to a cell that went is
  // never converted to one of its bases.
  bool Gone(const void* made) const {
    for (const STracked& tracked : m_cells) {
      if (tracked.made == made) return tracked.watch->Gone();
    }
    return true;
  }
  // Of a live cell of the tree, or of one it names (its parent).
  bool GoneCell(const ILayoutCell* cell) const { return Gone(dynamic_cast<const void*>(cell)); }
  // The live cells, or those of them made with the tree (a cell starts
  // without auto layout).
  std::vector<ILayoutCell*> Live(bool madeWithTree = false) const {
    std::vector<ILayoutCell*> live;
    for (size_t i = 0; i < (madeWithTree ? m_made : m_cells.size()); ++i) {
      if (!m_cells[i].watch->Gone()) live.push_back(m_cells[i].cell);
    }
    return live;
  }

  CGroupLayoutCell* root;
  CGroupLayoutCell* outer;
  CGroupLayoutCell* other;
  IGroupLayoutCell* group;
  // The group as made.
  const void* groupMade;
  CCallingCell* a;
  CDyingCell* b;
  CTestCell* c;
  CTestCell* d;
  // A cell the group took while it was being destroyed.
  ILayoutCell* adoptedWhileDying = nullptr;

 private:
  struct STracked {
    const void* made;
    Pollux::Layout::CLayoutCell* cell;
    std::unique_ptr<CLayoutCellWatch> watch;
  };
  template <class Cell>
  Cell* Track(Cell* cell) {
    m_cells.push_back(STracked{cell, cell, std::unique_ptr<CLayoutCellWatch>(new CLayoutCellWatch(*cell))});
    return cell;
  }

  std::vector<STracked> m_cells;
  size_t m_made = 0;
};

// What the listener does, once.
enum class EChange {
  kRemoveWalked,
  kRemoveLaterSibling,
  kRemoveGroup,
  kRemoveAncestor,
  kDeleteTree,
  kAdd,
  kMove,
  kAddToDyingGroup
};

const char* Name(EChange change) {
  switch (change) {
    case EChange::kRemoveWalked: return "removes the walked cell";
    case EChange::kRemoveLaterSibling: return "removes a later sibling";
    case EChange::kRemoveGroup: return "removes the group";
    case EChange::kRemoveAncestor: return "removes an ancestor";
    case EChange::kDeleteTree: return "deletes the tree";
    case EChange::kAdd: return "adds a cell";
    case EChange::kMove: return "moves a cell";
    case EChange::kAddToDyingGroup: return "removes the group, whose dying child adds a cell to it";
  }
  return "";
}

void Make(CTree& tree, EChange change) {
  switch (change) {
    case EChange::kRemoveWalked: tree.group->RemoveCell(tree.a, true); break;
    case EChange::kRemoveLaterSibling:
      if (!tree.Gone(tree.c)) tree.group->RemoveCell(tree.c, true);
      break;
    case EChange::kRemoveGroup: tree.outer->RemoveCell(tree.group, true); break;
    case EChange::kRemoveAncestor: tree.root->RemoveCell(tree.outer, true); break;
    case EChange::kDeleteTree: delete tree.root; break;
    case EChange::kAdd: tree.Add(tree.group, C2DSize(7, 14)); break;
    case EChange::kMove:
      if (!tree.Gone(tree.b)) tree.other->AddCell(tree.b, CLayoutOptions(), true);
      break;
    case EChange::kAddToDyingGroup:
      if (!tree.Gone(tree.b)) {
        // At the front, before the destruction's place in the children.
        tree.b->onDestroy = [&tree] {
          tree.group->MoveToNextCell(nullptr);
          CTestCell* cell = new CTestCell(C2DSize(3, 3));
          if (tree.group->AddCell(cell, CLayoutOptions(), true) != nullptr) {
            tree.adoptedWhileDying = cell;
          } else {
            delete cell;
          }
        };
      }
      tree.outer->RemoveCell(tree.group, true);
      break;
  }
}

// How the walk is set going, and what of the walked cell calls out in it: a
// step of its own, or its size or position event.
struct SWalk {
  const char* name;
  EKind kind;
  bool autoLayout;
  const char* step;  // null: the event below
  bool sizeEvent;
  std::function<void(CTree&)> run;
};

std::ostream& operator<<(std::ostream& out, const SWalk& walk) {
  return out << walk.name << (walk.kind == EKind::kTable ? " (table)" : " (group)");
}

std::vector<SWalk> Walks() {
  std::vector<SWalk> walks;
  for (EKind kind : {EKind::kGroup, EKind::kTable}) {
    const auto margin = [](CTree& tree) { tree.group->SetHMargin(3); };
    walks.push_back({"auto layout switched on", kind, false, "auto layout", false,
                     [](CTree& tree) { tree.root->EnableAutoLayout(true); }});
    walks.push_back({"notifications resumed", kind, true, "resume", false, [](CTree& tree) {
                       tree.group->EnableNotifications(false);
                       tree.group->EnableNotifications(true);
                     }});
    walks.push_back({"a pass computing sizes", kind, true, "compute", false, margin});
    walks.push_back({"a pass placing", kind, true, "place", false, margin});
    walks.push_back({"a pass resuming notifications", kind, true, "resume", false, margin});
    walks.push_back({"a size change notified", kind, true, nullptr, true,
                     [](CTree& tree) { tree.a->SetFixedSize(C2DSize(11, 10)); }});
    walks.push_back({"a position change notified", kind, true, nullptr, false, [](CTree& tree) {
                       tree.group->MoveToNextCell(nullptr);
                       tree.Add(tree.group, C2DSize(6, 6));
                     }});
    walks.push_back({"a cell added", kind, true, "place", false,
                     [](CTree& tree) { tree.Add(tree.group, C2DSize(4, 4)); }});
    walks.push_back({"a cell removed", kind, true, "place", false,
                     [](CTree& tree) { tree.group->RemoveCell(tree.b, true); }});
    walks.push_back({"the root laid out", kind, false, "place", false,
                     [](CTree& tree) { tree.root->LayoutAt(C2DPoint(3, 4)); }});
  }
  // (A table keeps a column, and its spacing, for a hidden cell.)
  walks.push_back({"a sibling hidden", EKind::kGroup, true, "place", false,
                   [](CTree& tree) { tree.c->SetDisplayed(false); }});
  walks.push_back({"cells cleared", EKind::kGroup, true, "clear", false,
                   [](CTree& tree) { tree.group->ClearCells(); }});
  return walks;
}

// The displayed children of a live group among the tree's cells, in flow
// order.
std::vector<ILayoutCell*> ChildrenOf(const CTree& tree, const ILayoutCell* group, bool horizontal) {
  std::vector<ILayoutCell*> children;
  for (ILayoutCell* cell : tree.Live()) {
    if (cell->GetParent() == group && cell->IsDisplayed()) children.push_back(cell);
  }
  std::sort(children.begin(), children.end(), [horizontal](ILayoutCell* x, ILayoutCell* y) {
    return horizontal ? x->GetPosition().x < y->GetPosition().x : x->GetPosition().y < y->GetPosition().y;
  });
  return children;
}

// The group's displayed children follow one another without gap or overlap
// from its margin, centred across the flow, and the group fits them: the
// positions are those its children ask for, each child counted once.
void ExpectLaidOut(const CTree& tree, const ILayoutCell* cell, bool horizontal, int spacing) {
  const auto* group = dynamic_cast<const IGroupLayoutCell*>(cell);
  const std::vector<ILayoutCell*> children = ChildrenOf(tree, cell, horizontal);
  const auto alongOf = [horizontal](const C2DSize& size) { return horizontal ? size.width : size.height; };
  const auto acrossOf = [horizontal](const C2DSize& size) { return horizontal ? size.height : size.width; };
  int across = 0;
  for (const ILayoutCell* child : children) across = std::max(across, acrossOf(child->GetSize()));
  int along = 0;
  for (const ILayoutCell* child : children) {
    const C2DPoint position = child->GetPosition();
    EXPECT_EQ(horizontal ? position.x : position.y, along);
    EXPECT_EQ(horizontal ? position.y : position.x, (across - acrossOf(child->GetSize())) / 2);
    along += alongOf(child->GetSize()) + spacing;
  }
  if (!children.empty()) along -= spacing;
  const int alongMargin = horizontal ? group->GetHMargin() : group->GetVMargin();
  const int acrossMargin = horizontal ? group->GetVMargin() : group->GetHMargin();
  const C2DSize size = cell->GetSize();
  EXPECT_EQ(horizontal ? size.width : size.height, along + 2 * alongMargin);
  // An empty group takes no room across.
  EXPECT_EQ(horizontal ? size.height : size.width, children.empty() ? 0 : across + 2 * acrossMargin);
}

void ExpectWhole(const CTree& tree) {
  for (ILayoutCell* cell : tree.Live(true)) EXPECT_TRUE(cell->IsAutoLayoutEnabled());
  for (ILayoutCell* cell : tree.Live()) {
    // Nothing is left suspended or switched off by a walk cut short.
    EXPECT_TRUE(cell->EnableNotifications(true));
    // Every live cell sits in a live group, or is the root.
    if (dynamic_cast<const void*>(cell) != static_cast<const void*>(tree.root)) {
      EXPECT_TRUE(cell->HasParent() && !tree.GoneCell(cell->GetParent()));
    }
  }
  if (tree.Gone(tree.root)) return;
  ExpectLaidOut(tree, tree.root, false, 1);
  if (!tree.Gone(tree.outer)) ExpectLaidOut(tree, tree.outer, true, 1);
  if (!tree.Gone(tree.other)) ExpectLaidOut(tree, tree.other, true, 1);
  if (!tree.Gone(tree.groupMade)) ExpectLaidOut(tree, tree.group, true, 1);
}

class LayoutWalkTest : public testing::TestWithParam<SWalk> {};

TEST_P(LayoutWalkTest, SurvivesEveryChangeOfItsListener) {
  const SWalk& walk = GetParam();
  for (EChange change : {EChange::kRemoveWalked, EChange::kRemoveLaterSibling, EChange::kRemoveGroup,
                         EChange::kRemoveAncestor, EChange::kDeleteTree, EChange::kAdd, EChange::kMove,
                         EChange::kAddToDyingGroup}) {
    SCOPED_TRACE(Name(change));
    CTree tree(walk.kind, walk.autoLayout);
    bool made = false;
    const auto once = [&] {
      if (made) return;
      made = true;
      Make(tree, change);
    };
    tree.a->hook = [&](const std::string& step) {
      if (walk.step != nullptr && step == walk.step) once();
    };
    CListener listener(once);
    if (walk.step == nullptr) {
      (walk.sizeEvent ? tree.a->GetSizeChangedEvent() : tree.a->GetPositionChangedEvent()).AddListener(listener);
    }
    walk.run(tree);
    EXPECT_TRUE(made);
    // A group whose destruction began takes no cell, which would name it
    // once it went.
    EXPECT_EQ(tree.adoptedWhileDying, nullptr);
    // A tree laid out by hand is checked once its layout runs by itself.
    if (!tree.Gone(tree.root) && !tree.root->IsAutoLayoutEnabled()) tree.root->EnableAutoLayout(true);
    if (!tree.Gone(tree.a)) {
      tree.a->hook = nullptr;
      if (walk.step == nullptr) {
        (walk.sizeEvent ? tree.a->GetSizeChangedEvent() : tree.a->GetPositionChangedEvent()).RemoveListener(listener);
      }
    }
    ExpectWhole(tree);
    // What a walk left behind lays out like any tree.
    if (!tree.Gone(tree.root)) {
      tree.root->SetHMargin(4);
      ExpectWhole(tree);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWalk, LayoutWalkTest, testing::ValuesIn(Walks()));

// A cell that leaves its group while a pass holds its notifications, in
// whatever way and whichever pass (and so whichever group or ancestor)
// suspended them, leaves with them as they were before: on, it hears its
// next change; off, it stays off.
TEST(LayoutWalkLeaving, ACellLeavesWithItsNotificationsAsTheyWereBeforeThePass) {
  struct SLeave {
    const char* name;
    bool tableOnly;
    // Into other, whose own resumption reaches it: only for a cell whose
    // notifications were on.
    bool moves;
    std::function<void(CTree&, CTestCell&)> leave;
  };
  const SLeave leaves[] = {
      {"removed", false, false, [](CTree& tree, CTestCell& kept) { tree.group->RemoveCell(&kept, false); }},
      {"taken out from its side", false, false, [](CTree&, CTestCell& kept) { kept.RemoveFromParent(); }},
      {"cleared", false, false, [](CTree& tree, CTestCell&) { tree.group->ClearCells(); }},
      {"its row removed", true, false,
       [](CTree& tree, CTestCell&) {
         CTableLayoutCell* table = dynamic_cast<CTableLayoutCell*>(tree.group);
         table->RemoveRow(table->GetCurrentRow());
       }},
      {"its group destroyed", false, false,
       [](CTree& tree, CTestCell&) { tree.outer->RemoveCell(tree.group, true); }},
      {"moved to another group", false, true,
       [](CTree& tree, CTestCell& kept) { tree.other->AddCell(&kept, CLayoutOptions(), false); }},
  };
  struct SPass {
    const char* name;
    bool autoLayout;
    std::function<void(CTree&)> run;
  };
  const SPass passes[] = {
      {"its group's own placing", false, [](CTree& tree) { tree.group->Relayout(); }},
      {"its group's relayout", true, [](CTree& tree) { tree.group->SetHMargin(3); }},
      {"the root laid out", false, [](CTree& tree) { tree.root->LayoutAt(C2DPoint(3, 4)); }},
  };
  for (EKind kind : {EKind::kGroup, EKind::kTable}) {
    for (const SLeave& leave : leaves) {
      if (leave.tableOnly && kind != EKind::kTable) continue;
      for (const SPass& pass : passes) {
        for (bool on : {true, false}) {
          if (leave.moves && !on) continue;
          SCOPED_TRACE(std::string(kind == EKind::kTable ? "table: " : "group: ") + leave.name + ", in " +
                       pass.name + (on ? ", on" : ", off"));
          CTestCell kept(C2DSize(6, 6));
          CTree tree(kind, pass.autoLayout);
          tree.group->AddCell(&kept, CLayoutOptions(), false);
          if (!on) kept.EnableNotifications(false);
          bool made = false;
          tree.a->hook = [&](const std::string& step) {
            if (step != "place" || made) return;
            made = true;
            leave.leave(tree, kept);
          };
          pass.run(tree);
          ASSERT_TRUE(made);
          if (!tree.Gone(tree.a)) tree.a->hook = nullptr;

          if (leave.moves) {
            EXPECT_EQ(kept.GetParent(), tree.other);
          } else {
            EXPECT_FALSE(kept.HasParent());
          }
          int heard = 0;
          CListener listener([&heard] { ++heard; });
          kept.GetSizeChangedEvent().AddListener(listener);
          kept.SetFixedSize(C2DSize(8, 7));
          kept.GetSizeChangedEvent().RemoveListener(listener);
          EXPECT_EQ(heard, on ? 1 : 0);
          EXPECT_EQ(kept.EnableNotifications(true), on);
        }
      }
    }
  }
}

}  // namespace
