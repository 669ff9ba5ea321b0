/*
 * Steps a target object back and forth through a list of its saved states. SaveState serialises
 * the target into a new snapshot based on the current one and makes it current; Undo and Redo move
 * m_current by one and let Restore load the neighbour. Between calls m_current equals end()
 * exactly when the list is empty, which is how the methods recognise an empty history. Events go
 * out after the list and m_current have settled, so listeners asking CanUndo or CanRedo get the
 * new answer.
 */
#include "plugin/undo/IncrementalHistoryManager.h"

#include <iterator>

namespace Pollux {
namespace Serialization {

CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* target)
    : m_current(m_snapshots.end()), m_target(target) {}

// Listeners may already be gone: the snapshots go without notifying.
CIncrementalHistoryManager::~CIncrementalHistoryManager() { DropAll(); }

void CIncrementalHistoryManager::SetTarget(ISerializable* target) {
  // The old target's snapshots must go before the switch, or Undo would load them into the new
  // target.
  Clear();
  m_target = target;
}

bool CIncrementalHistoryManager::CanRedo() const {
  return m_current != m_snapshots.end() && std::next(m_current) != m_snapshots.end();
}

bool CIncrementalHistoryManager::CanUndo() const {
  return m_current != m_snapshots.end() && m_current != m_snapshots.begin();
}

void CIncrementalHistoryManager::Restore(SnapshotList::iterator position, const CIncrementalMemDataObject& other) {
  CIncrementalMemDataObject& snapshot = **position;
  if (m_incremental) {
    CIncrementalMemDataObject difference;
    if (MakeDifference(other, snapshot, difference)) {
      m_target->DeSerialize(difference);
      return;
    }
  }
  m_target->DeSerialize(snapshot);
}

void CIncrementalHistoryManager::Undo() {
  if (!CanUndo() || m_target == nullptr) return;
  const bool couldRedo = CanRedo();
  const SnapshotList::iterator old = m_current;
  --m_current;
  Restore(m_current, **old);
  // With states A, B, C and C current, the first Undo moves to B and raises only the redo event;
  // the second reaches A and raises only the undo event.
  if (!CanUndo()) m_canUndoChanged.Notify();
  if (!couldRedo) m_canRedoChanged.Notify();
}

void CIncrementalHistoryManager::Redo() {
  if (!CanRedo() || m_target == nullptr) return;
  const bool couldUndo = CanUndo();
  const SnapshotList::iterator old = m_current;
  ++m_current;
  Restore(m_current, **old);
  if (!CanRedo()) m_canRedoChanged.Notify();
  if (!couldUndo) m_canUndoChanged.Notify();
}

void CIncrementalHistoryManager::SaveState() {
  const bool couldRedo = CanRedo();
  const bool couldUndo = CanUndo();
  if (m_target == nullptr) return;
  CIncrementalMemDataObject* base = m_current != m_snapshots.end() ? m_current->get() : nullptr;
  std::unique_ptr<CIncrementalMemDataObject> snapshot(new CIncrementalMemDataObject(base, false));
  m_target->Serialize(*snapshot);
  // An unchanged target records nothing and leaves the states that could be redone in place.
  if (snapshot->IsIdenticalToBase()) return;

  // Recording from an earlier state drops the states that could be redone,
  // newest first, so no snapshot outlives its base.
  if (m_current != m_snapshots.end())
    while (std::next(m_current) != m_snapshots.end()) m_snapshots.pop_back();
  m_snapshots.push_back(std::move(snapshot));
  m_current = std::prev(m_snapshots.end());
  if (m_maxCount >= 0)
    while (GetCount() > m_maxCount) DropOldest();

  m_stateSaved.Notify();
  if (!couldUndo && CanUndo()) m_canUndoChanged.Notify();
  if (couldRedo) m_canRedoChanged.Notify();
}

void CIncrementalHistoryManager::DropOldest() {
  const bool wasCurrent = m_current == m_snapshots.begin();
  const SnapshotList::iterator next = std::next(m_snapshots.begin());
  // The new oldest keeps its items (shared buffers) but no longer refers to
  // the snapshot that goes.
  if (next != m_snapshots.end()) (*next)->SetBase(nullptr);
  m_snapshots.pop_front();
  // With a limit of 0 the snapshot just recorded goes too: begin() of the emptied list is its
  // end(), the mark of an empty history.
  if (wasCurrent) m_current = m_snapshots.begin();
}

void CIncrementalHistoryManager::UpdateState() {
  if (m_target == nullptr) return;
  if (m_current == m_snapshots.end()) {
    SaveState();
    return;
  }
  // The current snapshot is rewritten in place: the position and the count stay, and no event is
  // raised.
  CIncrementalMemDataObject& snapshot = **m_current;
  snapshot.Clear();
  snapshot.ResetIdentical();
  m_target->Serialize(snapshot);
}

void CIncrementalHistoryManager::DropAll() {
  // Newest first, so no snapshot outlives its base.
  while (!m_snapshots.empty()) m_snapshots.pop_back();
  m_current = m_snapshots.end();
}

void CIncrementalHistoryManager::Clear() {
  // Both answers are taken first because after DropAll they are always false.
  const bool couldRedo = CanRedo();
  const bool couldUndo = CanUndo();
  DropAll();
  if (couldRedo) m_canRedoChanged.Notify();
  if (couldUndo) m_canUndoChanged.Notify();
}

}  // namespace Serialization
}  // namespace Pollux
