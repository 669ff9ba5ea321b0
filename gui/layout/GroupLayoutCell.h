// Group layout: children side by side (horizontal), one below the other
// (vertical) or on top of each other (stack).
#pragma once

#include "gui/layout/BaseGroupLayoutCell.h"
#include "gui/layout/LayoutArithmetic.h"

namespace Pollux {
namespace Layout {

// A group measures its displayed children into its content size (margins on
// every side, spacing between flowing children), gives children with a
// relative size their fraction of its inner size, shares the free space along
// its flow among children with a flex weight (each share rounded, the error
// carried to the next), aligns the block of children inside itself and each
// child across the flow, and places every child. An explicit position in an
// axis is relative to the group's outer edge and wins over flow and
// alignment; the flow continues after it. Centring centres in the whole cell
// and ignores the margins. Content larger than the group shrinks flexible
// children, below 0 if need be. A layout type the group does not know
// measures its margins only: it asks no child its size and places none.
//
// A pass computes each displayed child's size once and measures the content at most
// twice more while placing, with the children's notifications suspended.
// Whatever a child's step calls out to may change the group (see
// CLayoutCell): a pass of the group begun meanwhile places the children
// instead, with what it found, and the rest of the first is left out. A
// child that leaves, in whatever way and during whatever pass, gets back its
// notifications as they were before this group's passes and suspension took
// them.
class CGroupLayoutCell : public CBaseGroupLayoutCell {
 public:
  CGroupLayoutCell(int baseWidth, int baseHeight, int hMargin, int vMargin, int spacing, int layoutType);
  CGroupLayoutCell(const Core::C2DSize& baseSize, int hMargin, int vMargin, int spacing, int layoutType);
  // Destroys the children the group owns and detaches the others; from its
  // start the group takes no new cell.
  ~CGroupLayoutCell() override;

  // Empties every child's subtree and drops every child, destroying those the
  // group owns.
  void ClearCells() override;
  void Place(const Core::C2DPoint& pos, const Core::C2DPoint& positionInParent) override;
  // Children first, then the group.
  void EnableAutoLayout(bool enable) override;
  bool EnableNotifications(bool enable) override;

  // A cell already in a group leaves it first; the group itself or one of
  // its ancestors is refused (null).
  ILayoutOptions* AddCell(ILayoutCell* child, const CLayoutOptions& options, bool owned) override;
  // The child is detached (and destroyed when owned and destroy is set); the
  // insertion cursor goes to the end, also when the child is not listed.
  void RemoveCell(ILayoutCell* child, bool destroy) override;
  void MoveToNextCell(ILayoutCell* child) override;
  ILayoutCell* GetCurrentCell() const override;

  void ComputeContentSize(bool computeChildren) override;

  void SetSpacing(int spacing);
  int GetSpacing() const { return m_spacing; }
  void SetLayoutType(int layoutType);
  int GetLayoutType() const { return m_layoutType; }

 private:
  typedef CLayoutChildList Children;

  // Once the pass began: sizes and places the children, while the pass
  // goes on (PassGoesOn).
  void PlaceChildren(const Core::C2DPoint& origin, CChildWalk& walk);
  void PlaceFlow(const Core::C2DPoint& origin, const Core::C2DVector& toContent, bool horizontal, CChildWalk& walk);
  void PlaceStack(const Core::C2DPoint& origin, const Core::C2DVector& toContent, CChildWalk& walk);
  // A type the group knows measures and places its children; any other
  // measures its margins only and places nothing.
  bool IsKnownLayoutType() const {
    return m_layoutType == kHorizontal || m_layoutType == kVertical || m_layoutType == kStack;
  }
  bool ComputeChildren(CChildWalk& walk) override;
  void EraseRecord(Children& list, Children::iterator record) override;
  void EraseKept() override;
  // The first record that still has its cell.
  Children::iterator FirstListed();

  Children m_children;
  // Insertion goes just before it; begin() is "before the first child".
  Children::iterator m_cursor;
  int m_spacing;
  int m_layoutType;
};

}  // namespace Layout
}  // namespace Pollux
