// Where paints are pending: each window counts the windows below it whose
// update regions are not empty and keeps its children with such windows in
// their trees by z-order (the top-level windows are kept by the state), so
// that the next window to paint is found by going down those alone.
#include "platform/win32/user/UserState.h"

namespace Win32StandIn {
namespace {

// The windows of the tree at window (itself included) with a paint pending.
size_t Weight(const Window& window) { return (window.paintPending ? 1 : 0) + window.pendingBelow; }

// Brings the tree above node in line with a change of node's weight: its
// place among its parent's pending children and the counts of its ancestors.
// A window in no list counts for nothing above it.
void ChangeWeightLocked(Window& node, size_t before, size_t after) {
  for (Window* at = &node; before != after && at->list;) {
    Window* parent = FindWindowLocked(at->parent);
    std::set<Window*, HigherInZOrder>& pending = parent ? parent->pendingChildren : User().pendingTopLevel;
    if (before == 0) {
      pending.insert(at);
    } else if (after == 0) {
      pending.erase(at);
    }
    if (!parent) return;
    const size_t parentBefore = Weight(*parent);
    parent->pendingBelow = parent->pendingBelow - before + after;
    before = parentBefore;
    after = Weight(*parent);
    at = parent;
  }
}

}  // namespace

void SyncPendingPaintLocked(Window& window) {
  const size_t before = Weight(window);
  window.paintPending = !window.update.IsEmpty();
  ChangeWeightLocked(window, before, Weight(window));
}

void LeavePendingPaintsLocked(Window& window) { ChangeWeightLocked(window, Weight(window), 0); }

void JoinPendingPaintsLocked(Window& window) { ChangeWeightLocked(window, 0, Weight(window)); }

}  // namespace Win32StandIn
